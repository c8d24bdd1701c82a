/*
 * Turns Enter into a button press: it takes the focused button from the list, or the first one,
 * and calls its callback with a commit unless that button is dimmed or has no callback.
 */
#include "ui/enterkey.h"

#include "platform/userint.h"

int enterPressesButton(int panel, int event, int key, std::initializer_list<DialogButton> buttons)
{
    if (event != EVENT_KEYPRESS || key != KEY_ENTER || buttons.size() == 0)
        return 0;
    int focus = 0;
    GetActiveCtrl(panel, focus);
    // The first button is the default when the focus is on no listed button, for example on a text
    // field.
    const DialogButton *pressed = buttons.begin();
    for (const DialogButton &button : buttons)
        if (button.control == focus)
            pressed = &button;
    int dimmed = 0;
    GetCtrlAttribute(panel, pressed->control, ATTR_DIMMED, dimmed);
    if (dimmed || !pressed->callback)
        return 0;
    pressed->callback(panel, pressed->control, EVENT_COMMIT, nullptr, 0, 0);
    return 1;
}
