// The three modal popups through which the program asks and tells the
// planner everything, and the room chooser of the course screen. Button
// captions come from the message table; titles and texts from the caller.
// Each returns only after the planner has answered.
#pragma once

#include <string>

// Buttons "YES_TEXT" (focus, Enter) and "NO_TEXT" (Escape): 1 for the first,
// else 0.
int askYesNo(const std::string &title, const std::string &text);
// The same two buttons for a question whose Yes throws work away (unsaved
// changes, a deletion): the focus and Enter on "NO_TEXT", so a planner who
// presses Enter out of habit keeps the work; Yes is one Tab away. Escape
// also answers No. 1 for Yes, else 0.
int askYesNoKeepingWork(const std::string &title, const std::string &text);
// One button "CLOSE_TEXT", chosen by Enter and by Escape.
void showMessage(const std::string &title, const std::string &text);
// The refusal every new record gets when no id is left (NO_FREE_ID,
// model/newid.h): "MAIN_NO_FREE_ID" under "ERROR_TITLE".
void tellNoFreeId();
// A text input (focus, at most maxLength characters, 0 for no limit,
// starting with the answer passed in) above "CONFIRM_TEXT" (Enter) and "CANCEL_TEXT"
// (Escape). 1 when confirmed, with the typed text in `answer`; 0 when
// cancelled, `answer` unchanged. An empty answer is the caller's to judge.
int askForText(const std::string &title, const std::string &text, std::string &answer, int maxLength);

// The room chooser "room_selector.uir": every room, with the no-room entry
// (value 0) on top, set to *roomId. A chosen room is written to *roomId
// (0 = no room); closing leaves it as it was. 0 when the chooser ran, -1
// when it could not be loaded (the loader has told the planner).
int runRoomSelector(int *roomId);

// The callbacks of these dialogs' panels, by name (see ui/callbacks.h).
void registerDialogCallbacks();
int RmSlctrSelectCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RmSlctrCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int RmSlctrCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
