/*
 * Sorts a panel's key events: Escape goes back to the caller, and any other key press goes to the
 * help handler.
 */
#include "ui/viewkeys.h"

#include "platform/userint.h"
#include "ui/help.h"

int viewKeyPressed(int event, int key)
{
    if (event != EVENT_KEYPRESS)
        return VIEW_KEY_NONE;
    if (key == KEY_ESCAPE)
        return VIEW_KEY_ESCAPE;
    helpKeyPressed(event, key);
    return VIEW_KEY_NONE;
}
