// Enter in a small dialog: a planner expects it to press the dialog's OK, or
// the command button that has the focus. Our panels are plain windows with
// no default button of their own, so such a dialog's panel callback asks
// here; the key reaches it before the field that has the focus acts on it.
#pragma once

#include <initializer_list>

using ButtonCallback = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);

struct DialogButton {
    int control;
    ButtonCallback callback;
};

// For a panel callback's event and first event data: on Enter, presses the
// focused button of `buttons`, else the first (the OK), through its callback
// as a click would (EVENT_COMMIT); a dimmed button is not pressed. 1 when
// the key was used (the caller returns 1 so that no field also takes it),
// else 0.
int enterPressesButton(int panel, int event, int key, std::initializer_list<DialogButton> buttons);
