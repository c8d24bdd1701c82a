#include "ui/help.h"

#include <filesystem>

#include "platform/toolbox.h"
#include "platform/userint.h"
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

int openIndex(const std::string &path)
{
    if (path.empty())
        return -1;
    return ShowHtmlHelp(path, HELP_SHOW_INDEX) == 0 ? 0 : -1;
}

}  // namespace

int openHelpIndex(int language)
{
    return openIndex(findHelpIndex(language, -1));
}

int openHelpContents(int language)
{
    return openIndex(findHelpIndex(language, HELP_FALLBACK_LANGUAGE));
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
