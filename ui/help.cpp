#include "ui/help.h"

#include <filesystem>

#include "platform/toolbox.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "platform/msgformat.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"

std::string helpIndexPath(int language)
{
    return "Help/TulvoDuzudoderHelp_lng" + std::to_string(language) + "/index.html";
}

std::string findHelpIndex(int language, int fallBackLanguage)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::current_path(ec);
    for (int tried : {language, fallBackLanguage}) {
        if (tried < 0)
            continue;
        std::string path = helpIndexPath(tried);
        if (FileExists(path))
            // The viewer may start elsewhere: it gets the whole path.
            return (folder / path).string();
    }
    return std::string();
}

namespace {

// The planner is told when the manual cannot be shown, and where its pages
// are, so a desktop without a browser set up does not leave F1 silent.
int openIndex(const std::string &path, int language)
{
    if (path.empty()) {
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::current_path(ec) / helpIndexPath(language);
        showMessage(ERROR_TITLE, formatMessage(HLP_NO_MANUAL, pathForDisplay(folder.parent_path().string())));
        return -1;
    }
    auto viewerEnded = [path](int status) {
        if (status != 0)
            showMessage(ERROR_TITLE, formatMessage(HLP_VIEWER_FAILED, status, pathForDisplay(path)));
    };
    if (ShowHtmlHelp(path, HELP_SHOW_INDEX, viewerEnded) != 0) {
        showMessage(ERROR_TITLE, formatMessage(HLP_VIEWER_MISSING, pathForDisplay(path)));
        return -1;
    }
    return 0;
}

}  // namespace

int openHelpIndex(int language)
{
    return openIndex(findHelpIndex(language, -1), language);
}

int openHelpContents(int language)
{
    return openIndex(findHelpIndex(language, HELP_FALLBACK_LANGUAGE), language);
}

int helpKeyPressed(int event, int key)
{
    if (event == EVENT_KEYPRESS && key == KEY_F1)
        openHelpIndex(uiLanguage);
    return 0;
}

const char *webPageAddress()
{
    return QUOREL_WEB_ADDRESS;
}
