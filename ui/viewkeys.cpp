#include "ui/viewkeys.h"

#include <cstdio>

#include "platform/toolbox.h"
#include "platform/userint.h"
#include "ui/langtexts.h"

int viewKeyPressed(int event, int key)
{
    if (event != EVENT_KEYPRESS)
        return VIEW_KEY_NONE;
    if (key == KEY_ESCAPE)
        return VIEW_KEY_ESCAPE;
    if (key == KEY_F1) {
        char path[64];
        std::snprintf(path, sizeof path, "Help/TulvoDuzudoderHelp_lng%d.chm", uiLanguage);
        if (FileExists(path))
            ShowHtmlHelp(path, HELP_SHOW_INDEX);
    }
    return VIEW_KEY_NONE;
}
