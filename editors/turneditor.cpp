/*
 * Runs the modal editor for one turn's turn parts and, nested inside it, a chooser for moving a
 * turn part to another turn. openTurnEditor starts the edit in the engine, loads the panel into
 * addGroupPanel and blocks in RunUserInterface. Each control callback changes the working turn
 * through engine calls, marks an unconfirmed change and calls refreshTurnEditor, which rebuilds
 * the screen from editedTurn and selectedTurnPartId. Confirm calls confirmTurnEdit before quitting
 * the loop, while Quit only quits it; endTurnEdit runs after the panel is discarded in both cases.
 */
#include "editors/turneditor.h"

#include <string>

#include "editors/listitems.h"
#include "engine/courseedit.h"
#include "engine/turnedit.h"
#include "model/coursetree.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/dodaj_skupina.h"
#include "panels/sel_turn.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/guitools.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"

// Panel handles shared by the callbacks. openTurnEditor keeps the previous addGroupPanel and puts
// it back on return, and MoveTurnpartCallback resets selTurnPanel to 0 after discarding the
// chooser.
int addGroupPanel = 0;
int selTurnPanel = 0;

namespace {

// A turn part's list label is its display name when set and non-empty, else its position with a
// dot, so the third unnamed part reads "3.".
std::string turnPartLabel(const TurnPart *turnPart, int position)
{
    if (turnPart->display_name && !turnPart->display_name->empty())
        return *turnPart->display_name;
    return std::to_string(position) + ".";
}

// Dims or undims, all together, the controls that need a chosen turn part; refreshTurnEditor
// passes 1 when none is chosen.
void dimGroupControls(int dimmed)
{
    for (int control : {ADD_GROUP_ACT_STUD_NO, ADD_GROUP_USE_CUSTOM_NO, ADD_GROUP_SEL_STUD_NO, ADD_GROUP_SEL_GROUPS_NO,
                        ADD_GROUP_DEL_TURNPART, ADD_GROUP_ALL, ADD_GROUP_SELECTED, ADD_GROUP_ADD, ADD_GROUP_REMOVE,
                        ADD_GROUP_ADD_ALL, ADD_GROUP_REMOVE_ALL, ADD_GROUP_TURN_PARTS, ADD_GROUP_MOVE_TURNPART})
        SetCtrlAttribute(addGroupPanel, control, ATTR_DIMMED, dimmed);
}

// Up and down have no action; they only show where the choice stands.
void dimUpDown(int upDimmed, int downDimmed)
{
    SetCtrlAttribute(addGroupPanel, ADD_GROUP_TURNPART_UP, ATTR_DIMMED, upDimmed ? 1 : 0);
    SetCtrlAttribute(addGroupPanel, ADD_GROUP_TURNPART_DOWN, ATTR_DIMMED, downDimmed ? 1 : 0);
}

// The stored count is written even while the field is hidden, so turning the custom number on
// shows the current value.
void showCustomNumber(const TurnPart *turnPart)
{
    SetCtrlVal(addGroupPanel, ADD_GROUP_ACT_STUD_NO, turnPart->actual_students);
    SetCtrlAttribute(addGroupPanel, ADD_GROUP_ACT_STUD_NO, ATTR_VISIBLE, turnPart->use_cust_stud_num ? 1 : 0);
}

// A turn is named by its tutors; one without tutors yet by its place in the
// part, so that the chooser never offers an empty line.
std::string turnChoiceLabel(const Turn *turn)
{
    // A lecturerMode of 1 is passed on as 1, any other mode as 0.
    std::string tutors = formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
    if (!tutors.empty())
        return tutors;
    // The position is the turn's index in its course part plus one, so the first turn reads
    // ESC_TURN followed by "1".
    int position = getIndexFromId(&turn->coursePart->turns, turn->id) + 1;
    return ESC_TURN + " " + std::to_string(position);
}

void quitChooser()
{
    // Ends the innermost running loop, which is the chooser's in MoveTurnpartCallback, so control
    // returns there to discard the chooser while the editor's loop keeps running.
    QuitUserInterface(0);
}

// The turn as the editor holds it differs from the course screen's copy:
// Escape and the close box ask before it goes.
void noteTurnChanged()
{
    noteUnconfirmedChange(addGroupPanel);
}

} // namespace

// The index is read before clearing, and an index past the new end, or none at all, becomes the
// last item. For example, with three parts and the third chosen, deleting it leaves two; index 2
// is past the last index 1, so the second part becomes chosen. selectedTurnPartId stays -1 only
// when the list is empty.
void fillTurnPartList()
{
    int index = -1;
    GetCtrlIndex(addGroupPanel, ADD_GROUP_TURN_PARTS, index);
    ClearListCtrl(addGroupPanel, ADD_GROUP_TURN_PARTS);
    int count = editedTurn ? editedTurn->turnParts.count : 0;
    for (int k = 0; k < count; ++k) {
        const TurnPart *turnPart = static_cast<TurnPart *>(GetElementByIndex(&editedTurn->turnParts, k));
        InsertListItem(addGroupPanel, ADD_GROUP_TURN_PARTS, -1, turnPartLabel(turnPart, k + 1), turnPart->id);
    }
    if (count > 0 && (index < 0 || index > count - 1))
        index = count - 1;
    selectedTurnPartId = -1;
    if (count > 0 && index >= 0) {
        GetValueFromIndex(addGroupPanel, ADD_GROUP_TURN_PARTS, index, selectedTurnPartId);
        SetCtrlIndex(addGroupPanel, ADD_GROUP_TURN_PARTS, index);
    }
}

void refreshTurnEditor()
{
    // The list goes first because it sets selectedTurnPartId, which everything below reads.
    fillTurnPartList();
    TurnPart *turnPart = getEditedTurnPart(selectedTurnPartId);
    dimGroupControls(turnPart ? 0 : 1);
    ClearListCtrl(addGroupPanel, ADD_GROUP_ALL);
    ClearListCtrl(addGroupPanel, ADD_GROUP_SELECTED);
    // With no turn part chosen both group lists stay empty and both totals read 0.
    if (!turnPart) {
        SetCtrlVal(addGroupPanel, ADD_GROUP_SEL_GROUPS_NO, 0);
        SetCtrlVal(addGroupPanel, ADD_GROUP_SEL_STUD_NO, 0);
        return;
    }
    showCustomNumber(turnPart);
    SetCtrlVal(addGroupPanel, ADD_GROUP_USE_CUSTOM_NO, turnPart->use_cust_stud_num ? 1 : 0);
    int groups = 0, students = 0;
    char label[GROUP_LABEL_SIZE];
    // A selectable group goes to SELECTED when the chosen part holds its id, else to ALL. Chosen
    // groups of 12 and 15 students give totals of 2 groups and 27 students.
    for (int i = 0; i < groupCount; ++i) {
        const Group *group = &groupArray[i];
        if (!isGroupSelectable(group))
            continue;
        formatGroupLabel(label, group);
        int chosen = IntListContains(&turnPart->groups, group->id);
        zmoInsertListItem(addGroupPanel, chosen ? ADD_GROUP_SELECTED : ADD_GROUP_ALL, label, group->id);
        if (chosen) {
            groups++;
            students += group->size;
        }
    }
    SetCtrlVal(addGroupPanel, ADD_GROUP_SEL_GROUPS_NO, groups);
    SetCtrlVal(addGroupPanel, ADD_GROUP_SEL_STUD_NO, students);
}

// Returns -1 without showing anything when beginTurnEdit fails or the panel does not load, else
// blocks until the editor's loop is quit and returns 0.
int openTurnEditor(Turn *turn, const std::string &tutorsText, int *counter, IntList *deletedIds)
{
    if (beginTurnEdit(turn, counter, deletedIds) < 0)
        return -1;
    int panel = loadLangPanel(0, "dodaj_skupina.uir", ADD_GROUP, uiLanguage);
    if (panel < 0) {
        // Undoes beginTurnEdit so a failed load leaves no edit open.
        endTurnEdit();
        return -1;
    }
    int outerPanel = addGroupPanel;
    addGroupPanel = panel;
    SetCtrlVal(addGroupPanel, ADD_GROUP_TUTORS, tutorsText);
    fillTurnPartList();
    // fillTurnPartList chose the last part on the fresh list; this puts the choice on the first
    // part, and refreshTurnEditor below reads index 0 back into selectedTurnPartId.
    if (editedTurn->turnParts.count > 0) {
        SetCtrlIndex(addGroupPanel, ADD_GROUP_TURN_PARTS, 0);
        SetActiveCtrl(addGroupPanel, ADD_GROUP_TURN_PARTS);
    }
    // Both arrows start dimmed; SelectTurnPartCallback sets them once a part is picked.
    dimUpDown(1, 1);
    refreshTurnEditor();
    // Filling the panel is not the planner's change, so the marks it left are dropped before the
    // popup shows.
    forgetUnconfirmedChanges(addGroupPanel);
    InstallPopup(addGroupPanel);
    // Callbacks run inside this loop until AddGroupConfirmCallback or QuitAddGroupCallback quits
    // it.
    RunUserInterface();
    RemovePopup(addGroupPanel);
    forgetUnconfirmedChanges(addGroupPanel);
    DiscardPanel(addGroupPanel);
    addGroupPanel = outerPanel;
    endTurnEdit();
    return 0;
}

int SelectGroupCallback(int panel, int, int event, void *, int, int)
{
    int groupId = 0;
    // Nothing happens when ALL has no current item to read.
    if (event != EVENT_COMMIT || currentItemValue(panel, ADD_GROUP_ALL, groupId) < 0)
        return 0;
    selectGroupForTurnPart(groupId);
    noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int DeselectGroupCallback(int panel, int, int event, void *, int, int)
{
    int groupId = 0;
    if (event != EVENT_COMMIT || currentItemValue(panel, ADD_GROUP_SELECTED, groupId) < 0)
        return 0;
    deselectGroupFromTurnPart(groupId);
    noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int SelectAllGroupCallback(int panel, int, int event, void *, int, int)
{
    // The count is taken before the loop and the list is only refreshed after it, so the indexes
    // read stay valid while groups move in the model.
    int count = listItemCount(panel, ADD_GROUP_ALL);
    if (event != EVENT_COMMIT || count == 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        int groupId = 0;
        GetValueFromIndex(panel, ADD_GROUP_ALL, i, groupId);
        selectGroupForTurnPart(groupId);
    }
    noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int DeselectAllGroupCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The change is marked only when the engine reports 0; the screen is rebuilt either way.
    if (deselectAllGroupsFromTurnPart() == 0)
        noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int AddTurnpartCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // A false result means no part was added; the message names the turn-part count as the reason.
    if (!addEditedTurnPart())
        showMessage(ERROR_TITLE, ECO_TURN_PART_COUNT);
    else
        noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int DeleteTurnpartCallback(int, int, int event, void *, int, int)
{
    // Ids below 1 mean no part is chosen, which fillTurnPartList reports as -1.
    if (event != EVENT_COMMIT || selectedTurnPartId < 1)
        return 0;
    if (deleteEditedTurnPart(selectedTurnPartId) == 0)
        noteTurnChanged();
    refreshTurnEditor();
    return 0;
}

int SelectTurnPartCallback(int panel, int control, int event, void *, int, int)
{
    // The up arrow is dimmed on the first item and the down arrow on the last: with three items,
    // index 0 dims up and index 2 dims down.
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) {
        int index = -1;
        GetCtrlIndex(panel, control, index);
        if (index >= 0)
            GetValueFromIndex(panel, control, index, selectedTurnPartId);
        dimUpDown(index < 1, index >= listItemCount(panel, control) - 1);
        refreshTurnEditor();
        return 0;
    }
    // A double click renames the chosen part; any other event, or no chosen part, does nothing.
    if (event != EVENT_LEFT_DOUBLE_CLICK || !getEditedTurnPart(selectedTurnPartId))
        return 0;
    // The prompt starts with the name the turn part has, so it can be
    // corrected or cleared.
    std::string name = getEditedTurnPart(selectedTurnPartId)->display_name.value_or("");
    // Cancelling the prompt keeps the old name; 32 is passed as the prompt's limit.
    if (!askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, name, 32))
        return 0;
    setTurnPartDisplayName(name.c_str());
    noteTurnChanged();
    int index = -1;
    GetCtrlIndex(panel, control, index);
    // Only this item is relabelled, without a full rebuild; an empty name falls back to the
    // position label.
    if (index >= 0)
        ReplaceListItem(panel, control, index, turnPartLabel(getEditedTurnPart(selectedTurnPartId), index + 1),
                        selectedTurnPartId);
    return 0;
}

int UseCustomStudNumCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    TurnPart *turnPart = getEditedTurnPart(selectedTurnPartId);
    if (!turnPart)
        return 0;
    int value = 0;
    GetCtrlVal(panel, control, value);
    setTurnPartCustomStudents(value);
    noteTurnChanged();
    showCustomNumber(turnPart);
    // Turning the custom number on moves focus to the count so it can be typed at once.
    if (value)
        SetActiveCtrl(panel, ADD_GROUP_ACT_STUD_NO);
    return 0;
}

int ActualStudNumCallback(int panel, int control, int event, void *, int, int)
{
    // Value changes are stored as well as commits, so each step of the number reaches the working
    // turn.
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED)
        return 0;
    int value = 0;
    GetCtrlVal(panel, control, value);
    if (setTurnPartActualStudents(value) == 0)
        noteTurnChanged();
    return 0;
}

int MoveTurnpartCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || selectedTurnPartId < 1)
        return 0;
    int panel = loadLangPanel(0, "sel_turn.uir", SEL_TURN, uiLanguage);
    // A chooser that fails to load returns -1 and leaves the editor as it was.
    if (panel < 0)
        return -1;
    selTurnPanel = panel;
    // Only the other turns of the same course part are offered, each carrying its turn id as the
    // item value.
    for (const Turn *turn : otherTurnsOfPart())
        InsertListItem(selTurnPanel, SEL_TURN_TURNS, -1, turnChoiceLabel(turn), turn->id);
    InstallPopup(selTurnPanel);
    RunUserInterface();
    RemovePopup(selTurnPanel);
    DiscardPanel(selTurnPanel);
    selTurnPanel = 0;
    // Rebuilt after the chooser closes, whether or not a part was moved.
    refreshTurnEditor();
    return 0;
}

int SelectTurnCallback(int panel, int, int event, void *, int, int)
{
    int targetId = 0;
    if (event != EVENT_COMMIT || currentItemValue(panel, SEL_TURN_TURNS, targetId) < 0)
        return 0;
    // The target is looked up among the turns of sourceTurn's course part; with no sourceTurn, or
    // an id not found there, the chooser stays open.
    const Turn *target = getTurnOfCoursePart(sourceTurn ? sourceTurn->coursePart : nullptr, targetId);
    if (!target)
        return 0;
    SetWaitCursor(1);
    int free = canMoveTurnPartToTurn(selectedTurnPartId, &target->tutors);
    SetWaitCursor(0);
    // A zero result means the target's tutors are not free for the part; answering No keeps the
    // chooser open for another choice.
    if (!free && !askYesNo(WARNING_TITLE, ESC_TUTOR_ALLOCATED))
        return 0;
    if (moveEditedTurnPart(selectedTurnPartId, targetId) == 0)
        noteTurnChanged();
    // The chooser closes after a move attempt, though the change is marked only on a result of 0.
    quitChooser();
    return 0;
}

int CancelSelectTurnCallback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        quitChooser();
    return 0;
}

int AddGroupConfirmCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The working turn is written back before the loop ends.
    confirmTurnEdit();
    QuitUserInterface(0);
    return 0;
}

int QuitAddGroupCallback(int, int, int event, void *, int, int)
{
    // Quits without calling confirmTurnEdit.
    if (event == EVENT_COMMIT)
        QuitUserInterface(0);
    return 0;
}

void registerTurnEditorCallbacks()
{
    // Registers the fourteen callbacks of both the editor and the chooser.
    REGISTER_CALLBACK(SelectGroupCallback);
    REGISTER_CALLBACK(DeselectGroupCallback);
    REGISTER_CALLBACK(SelectAllGroupCallback);
    REGISTER_CALLBACK(DeselectAllGroupCallback);
    REGISTER_CALLBACK(AddTurnpartCallback);
    REGISTER_CALLBACK(DeleteTurnpartCallback);
    REGISTER_CALLBACK(SelectTurnPartCallback);
    REGISTER_CALLBACK(UseCustomStudNumCallback);
    REGISTER_CALLBACK(ActualStudNumCallback);
    REGISTER_CALLBACK(MoveTurnpartCallback);
    REGISTER_CALLBACK(AddGroupConfirmCallback);
    REGISTER_CALLBACK(QuitAddGroupCallback);
    REGISTER_CALLBACK(SelectTurnCallback);
    REGISTER_CALLBACK(CancelSelectTurnCallback);
}
