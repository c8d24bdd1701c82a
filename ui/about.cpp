/*
 * Shows the About box as a popup. AboutCallback loads the panel in the interface language, fills
 * its four messages and installs it. AboutCloseCallback removes and discards it, and
 * AboutLinkCallback opens the same web address that the fourth message shows. aboutPanel is the
 * shared state: while it is non-zero, another menu click does nothing, so only one copy is loaded.
 */
#include "ui/about.h"

#include "panels/about.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "ui/help.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"

int aboutPanel = 0;

void AboutCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (aboutPanel > 0)
        return;  // already shown
    int loaded = loadLangPanel(0, "about.uir", ABOUT, uiLanguage);
    // A failed load leaves aboutPanel at 0, so the next click tries again.
    if (loaded < 0)
        return;
    aboutPanel = loaded;
    SetCtrlVal(aboutPanel, ABOUT_TEXTMSG_1, PRODUCT_NAME);
    SetCtrlVal(aboutPanel, ABOUT_TEXTMSG_2,
               ABO_VERSION_TEXT + " " + PRODUCT_VERSION + "." + PRODUCT_SUBVERSION);
    SetCtrlVal(aboutPanel, ABOUT_TEXTMSG_3, ABO_RIGHTS_RESERVED);
    // The link shows the address it opens, whatever the build set.
    SetCtrlVal(aboutPanel, ABOUT_TEXTMSG_4, webPageAddress());
    InstallPopup(aboutPanel);
}

int AboutCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    RemovePopup(panel);
    DiscardPanel(panel);
    // Any panel bound to this callback is discarded, but only the About panel clears the guard.
    if (panel == aboutPanel)
        aboutPanel = 0;
    return 0;
}

int AboutLinkCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_LEFT_CLICK)
        InetLaunchDefaultWebBrowser(webPageAddress());
    return 0;
}

void registerAboutCallbacks()
{
    REGISTER_CALLBACK(AboutCallback);
    REGISTER_CALLBACK(AboutCloseCallback);
    REGISTER_CALLBACK(AboutLinkCallback);
}
