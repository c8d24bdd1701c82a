/*
 * Edits which tutors teach one turn through two lists, ALL and SELECTED, on the addTutorPanel
 * popup. openTurnTutors records the turn's id, fills the lists from the turn and installs a close
 * guard. Add and Remove only move items between the lists. Confirm alone writes the SELECTED ids
 * into the turn, found again through dialogTurn, then refreshes the course screen and closes.
 */
#include "editors/turntutors.h"

#include <string>
#include <vector>

#include "editors/coursescreen.h"
#include "editors/listitems.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "panels/dodaj_izvajalec.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/help.h"
#include "ui/guitools.h"
#include "ui/panelhandles.h"
#include "ui/scheduledialog.h"
#include "ui/startup.h"

namespace {

// The turn the dialog was opened for, by its position: the working copy may
// be replaced while the dialog is open, so the turn is looked up again on
// confirm rather than kept as a pointer.
int editedTurnId = -1;

// Searches the selected course part for the recorded id; returns nullptr when no part is selected
// or the turn is not in it.
Turn *dialogTurn()
{
    const CoursePart *part = getSelectedCoursePart();
    for (int t = 0; part && t < part->turns.count; ++t) {
        Turn *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, t));
        if (turn->id == editedTurnId)
            return turn;
    }
    return nullptr;
}

std::string tutorLabel(const Tutor *tutor)
{
    return std::string(tutor->surname) + " " + tutor->name;
}

int listCount(int control)
{
    return listItemCount(addTutorPanel, control);
}

// The ids of SELECTED, in list order.
std::vector<int> chosenTutorIds()
{
    std::vector<int> ids;
    for (int i = 0; i < listCount(ADD_TUTOR_SELECTED); ++i) {
        int id = 0;
        GetValueFromIndex(addTutorPanel, ADD_TUTOR_SELECTED, i, id);
        ids.push_back(id);
    }
    return ids;
}

// A tutor moved between the lists that OK has not given the turn yet.
int turnTutorsHeld()
{
    const Turn *turn = dialogTurn();
    std::vector<int> chosen = chosenTutorIds();
    // Without a turn there is nothing to compare with, so the guard never holds the dialog.
    if (!turn)
        return 0;
    // Order is ignored: for a turn with tutors 4 and 7 and a list holding 7 and 4, the counts
    // match and every id is found, so nothing is held.
    if (static_cast<int>(chosen.size()) != turn->tutors.count)
        return 1;
    for (int id : chosen)
        if (!IntListContains(&turn->tutors, id))
            return 1;
    return 0;
}

} // namespace

void fillTutorSelectList()
{
    ClearListCtrl(addTutorPanel, ADD_TUTOR_ALL);
    ClearListCtrl(addTutorPanel, ADD_TUTOR_SELECTED);
    const Turn *turn = dialogTurn();
    for (int i = 0; i < tutorCount; ++i) {
        const Tutor *tutor = &tutorArray[i];
        // Without a turn every tutor goes to ALL.
        int chosen = turn && IntListContains(&turn->tutors, tutor->id);
        zmoInsertListItem(addTutorPanel, chosen ? ADD_TUTOR_SELECTED : ADD_TUTOR_ALL, tutorLabel(tutor), tutor->id);
    }
}

void openTurnTutors(Turn *turn)
{
    // A null turn leaves the dialog closed and editedTurnId unchanged.
    if (!turn)
        return;
    editedTurnId = turn->id;
    SetWaitCursor(1);
    fillTutorSelectList();
    SetWaitCursor(0);
    setCloseGuard(addTutorPanel, turnTutorsHeld);
    InstallPopup(addTutorPanel);
}

int AddCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || listCount(ADD_TUTOR_ALL) == 0)
        return 0;
    // With MAX_TURN_TUTORS, 6, already chosen, a seventh is refused with a warning and nothing
    // moves.
    if (listCount(ADD_TUTOR_SELECTED) >= MAX_TURN_TUTORS) {
        showMessage(scheduleMessageText("WARNING_TITLE"), scheduleMessageText("ATU_TOO_MANY_TUTORS"));
        return 0;
    }
    moveCurrentListItem(addTutorPanel, ADD_TUTOR_ALL, ADD_TUTOR_SELECTED);
    return 0;
}

int RemoveCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || listCount(ADD_TUTOR_SELECTED) == 0)
        return 0;
    moveCurrentListItem(addTutorPanel, ADD_TUTOR_SELECTED, ADD_TUTOR_ALL);
    return 0;
}

int AddTutorConfirmCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::vector<int> ids = chosenTutorIds();
    // An empty choice is refused and the dialog stays open.
    if (ids.empty()) {
        showMessage(scheduleMessageText("ERROR_TITLE"), scheduleMessageText("ECO_TUTOR_NEEDED"));
        return 0;
    }
    setTurnTutors(dialogTurn(), ids);
    refreshCourseScreen();
    RemovePopup(addTutorPanel);
    return 0;
}

int DodajIzvajalecCallback(int panel, int event, void *, int eventData1, int)
{
    // The close box is answered by the guard set in openTurnTutors.
    if (event == EVENT_CLOSE)
        return closeRefused(panel);
    // A list here moves a tutor on a double click only: Enter in it
    // confirms, so a planner who confirms from the keyboard gets no tutor
    // added unseen.
    if (enterPressesButton(panel, event, eventData1,
                           {{ADD_TUTOR_CONFIRM, AddTutorConfirmCallback},
                            {ADD_TUTOR_ADD, AddCallback},
                            {ADD_TUTOR_REMOVE, RemoveCallback},
                            {ADD_TUTOR_QUIT, QuitPopupCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

// Registers the dialog's panel callback and its three button callbacks.
void registerTurnTutorsCallbacks()
{
    REGISTER_CALLBACK(DodajIzvajalecCallback);
    REGISTER_CALLBACK(AddCallback);
    REGISTER_CALLBACK(RemoveCallback);
    REGISTER_CALLBACK(AddTutorConfirmCallback);
}
