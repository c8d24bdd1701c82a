/*
 * Both loaders derive the label file from the panel file, call the platform's localized loader,
 * and on failure show fixed English messages and return -1; a loaded panel also gets the selection
 * colour as background.
 */
#include "ui/langpanels.h"

#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/resources.h"

namespace {

// The loaders' own messages, shown with the platform's plain message popup.
void reportLoadFailure(int status, const std::string &labelFile, const char *whatFailed,
                       const std::string &panelFile) {
    // A missing label file gives two popups in turn: this one, then the general failure message
    // below.
    if (status == UIE_LABEL_FILE_MISSING)
        MessagePopup("Error", formatMessage("Error loading panel.  Cannot find the language file '%s'.", labelFile));
    MessagePopup("Error", formatMessage(whatFailed, panelFile));
}

} // namespace

std::string langFileName(const std::string &panelFile, int language) {
    // The last four characters are dropped whatever they are; a name shorter than four is kept
    // whole.
    std::string stem = panelFile.size() >= 4 ? panelFile.substr(0, panelFile.size() - 4) : panelFile;
    return formatMessage("lng/%s_lng%d.lwl", stem, language);
}

int loadLangPanel(int parentPanel, const std::string &panelFile, int panelId, int language) {
    std::string labelFile = langFileName(panelFile, language);
    int panel = LoadLocalizedPanel(parentPanel, panelFile, panelId, labelFile);
    if (panel < 0) {
        reportLoadFailure(panel, labelFile, "   --------  Error loading %s\n", panelFile);
        return -1;
    }
    SetPanelAttribute(panel, ATTR_BACKCOLOR, selectionTextColor);
    return panel;
}

int loadLangMenuBar(int parentPanel, const std::string &panelFile, int menuBarId, int language) {
    std::string labelFile = langFileName(panelFile, language);
    int menuBar = LoadLocalizedMenuBar(parentPanel, panelFile, menuBarId, labelFile);
    // Unlike panels, a menu bar handle of 0 also counts as a failure.
    if (menuBar <= 0) {
        reportLoadFailure(menuBar, labelFile, "   --------  Error loading menu from %s\n", panelFile);
        return -1;
    }
    return menuBar;
}
