// Tutors of a turn: the dialog ADD_TUTOR ("dodaj_izvajalec.uir", handle
// addTutorPanel) chooses one to six tutors for a turn of the course screen's
// working copy. It works on its two lists only; CONFIRM writes the choice
// into the turn and refreshes the course screen. A popup served by the
// running loop; Escape and the close box ask before a changed choice goes.
#pragma once

struct Turn;

// At most this many tutors teach one turn.
constexpr int MAX_TURN_TUTORS = 6;

// Fills the lists for the turn (under the wait cursor) and shows the dialog.
void openTurnTutors(Turn *turn);
// ALL: every tutor not teaching the turn; SELECTED: its tutors. Both sorted.
void fillTutorSelectList();

void registerTurnTutorsCallbacks();
int AddCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RemoveCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddTutorConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// The dialog's panel callback: Enter is OK (or the button that has the
// focus), wherever in the dialog it is pressed; F1 the manual.
int DodajIzvajalecCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
