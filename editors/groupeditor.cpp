/*
 * Edits the groups of branches on a staging copy that start-up prepares and shut-down releases.
 * Opening redistributes the groups into per-branch slots, clears the typed texts and deleted ids,
 * and binds the programme, year and branch rings. The table shows the slots of the chosen branch,
 * or read-only rows of every matching branch when no branch is chosen. Edits are read back into
 * the slots at once, while Add and Delete change only the staging. OK commits the staging; Cancel
 * undoes membership changes and removes group ids that no group carries.
 */
#include "editors/groupeditor.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "editors/groupblocks.h"
#include "editors/studentsingroups.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/studentgroups.h"
#include "model/typedtexts.h"
#include "panels/skupine.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"
#include "ui/startup.h"
#include "ui/workspace.h"

GroupStaging groupStaging;

namespace {

// Names and notes as the planner typed them, through every redraw until OK.
TypedTexts typedGroupTexts;

// Column 4 holds the group id; typedGroupsElsewhere reads it to tell which groups are on screen.
enum GroupColumn { COL_NAME = 1, COL_SIZE = 2, COL_NOTE = 3, COL_ID = 4 };

int rowCount()
{
    int rows = 0;
    GetNumTableRows(groupsPanel, GROUPS_TABLE, rows);
    return rows;
}

int activeRow()
{
    Point cell;
    GetActiveTableCell(groupsPanel, GROUPS_TABLE, cell);
    // Gives 0 when the active cell lies outside the table, for example on an empty table.
    return cell.y >= 1 && cell.y <= rowCount() ? cell.y : 0;
}

void appendGroupRow(const Group &group)
{
    InsertTableRows(groupsPanel, GROUPS_TABLE, -1, 1);
    int row = rowCount();
    // Name and note show the typed text kept for this id when there is one, otherwise the stored
    // value.
    showTypedCell(groupsPanel, GROUPS_TABLE, MakePoint(COL_NAME, row), typedGroupTexts, group.id, group.name);
    SetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(COL_SIZE, row), group.size);
    showTypedCell(groupsPanel, GROUPS_TABLE, MakePoint(COL_NOTE, row), typedGroupTexts, group.id, group.note);
    SetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(COL_ID, row), group.id);
}

void fillGroupTable()
{
    const Branch *branch = chosenGroupBranch();
    if (branch != nullptr) {
        for (const Group &group : *stagedGroupsOfBranch(groupStaging, branch->id))
            appendGroupRow(group);
        return;
    }
    // With no branch chosen, each branch the filter admits is listed in array order; a branch
    // without slots adds no rows.
    for (int b = 0; b < branchCount; b++) {
        if (!filterBranchMatches(&groupsEditorFilter, &branchArray[b]))
            continue;
        const std::vector<Group> *slots = stagedGroupsOfBranch(groupStaging, branchArray[b].id);
        for (std::size_t i = 0; slots != nullptr && i < slots->size(); i++)
            appendGroupRow((*slots)[i]);
    }
    // Rows of many branches cannot be told apart when read back: the list
    // is for looking only.
    int rows = rowCount();
    if (rows > 0)
        SetTableCellRangeAttribute(groupsPanel, GROUPS_TABLE, MakeRect(1, COL_NAME, rows, COL_NOTE), ATTR_CELL_MODE,
                                   VAL_INDICATOR);
}

// Row r of the table is slot r of the chosen branch.
void readGroupTable()
{
    const Branch *branch = chosenGroupBranch();
    if (branch == nullptr)
        return;
    std::vector<Group> &slots = *stagedGroupsOfBranch(groupStaging, branch->id);
    // Only rows that have a slot are read; taking the minimum guards against a table longer than
    // the slot list.
    int rows = std::min(rowCount(), static_cast<int>(slots.size()));
    for (int row = 1; row <= rows; row++) {
        Group &group = slots[row - 1];
        readTypedCell(groupsPanel, GROUPS_TABLE, MakePoint(COL_NAME, row), typedGroupTexts, group.id, group.name);
        GetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(COL_SIZE, row), group.size);
        readTypedCell(groupsPanel, GROUPS_TABLE, MakePoint(COL_NOTE, row), typedGroupTexts, group.id, group.note);
    }
}

// Typed names and notes of the groups of branches not shown now.
std::vector<TypedLetterLoss> typedGroupsElsewhere()
{
    // Ids in column 4 mark the groups on screen. For any other id, the lambda supplies the stored
    // name or note by column, or null when the id is no longer staged or the column holds neither.
    std::set<int> shown;
    for (int row = 1; row <= rowCount(); row++) {
        int id = 0;
        GetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(COL_ID, row), id);
        shown.insert(id);
    }
    return typedElsewhere(
        groupsPanel, GROUPS_TABLE, typedGroupTexts,
        [](int id, int column) -> const char * {
            const Group *group = findStagedGroup(groupStaging, id);
            if (group == nullptr)
                return nullptr;
            return column == COL_NAME ? group->name : column == COL_NOTE ? group->note : nullptr;
        },
        shown);
}

void setActiveGroupRow(int row)
{
    // Out-of-range rows are ignored, so callers may pass rowCount() of an empty table.
    if (row < 1 || row > rowCount())
        return;
    SetActiveTableCell(groupsPanel, GROUPS_TABLE, MakePoint(COL_NAME, row));
    SetTableSelection(groupsPanel, GROUPS_TABLE, MakeRect(row, COL_NAME, 1, 1));
}

const std::string &allocatedVerb(int index)
{
    static const std::string *verbs[] = {&MAIN_IS_ALLOCATED_1, &MAIN_IS_ALLOCATED_2, &MAIN_IS_ALLOCATED_3,
                                         &MAIN_IS_ALLOCATED_4};
    // The index must be 1 to 4; it comes from studentCountWordIndex and picks one of four
    // wordings.
    return *verbs[index - 1];
}

const std::string &studentNoun(int index)
{
    static const std::string *nouns[] = {&MAIN_STUDENT_1, &MAIN_STUDENT_2, &MAIN_STUDENT_3, &MAIN_STUDENT_4};
    return *nouns[index - 1];
}

}  // namespace

Branch *chosenGroupBranch()
{
    // A branchId of 0 means no branch is chosen; a branch that is gone or has no staging slots
    // also counts as none.
    if (groupsEditorFilter.branchId == 0)
        return nullptr;
    Branch *branch = getBranchById(branchArray, branchCount, groupsEditorFilter.branchId);
    if (branch == nullptr || stagedGroupsOfBranch(groupStaging, branch->id) == nullptr)
        return nullptr;
    return branch;
}

Group *activeStagedGroup()
{
    const Branch *branch = chosenGroupBranch();
    int row = activeRow();
    if (branch == nullptr || row == 0)
        return nullptr;
    std::vector<Group> &slots = *stagedGroupsOfBranch(groupStaging, branch->id);
    // Active row r maps to slot r-1; a row beyond the slots gives null.
    return row <= static_cast<int>(slots.size()) ? &slots[row - 1] : nullptr;
}

void tellGroupRoomRefusal(int result)
{
    // Only the three refusals are told; any other result, GROUP_ROOM_OK included, shows nothing.
    if (result == GROUP_ROOM_BRANCH_FULL)
        showMessage(ERROR_TITLE, formatMessage(MAIN_GROUPS_BRANCH_FULL, GROUPS_PER_BRANCH));
    else if (result == GROUP_ROOM_ARRAY_FULL)
        showMessage(ERROR_TITLE, formatMessage(MAIN_GROUPS_FULL, GROUP_CAPACITY));
    else if (result == GROUP_NO_FREE_ID)
        tellNoFreeId();
}

void updateGroupCounters()
{
    const Branch *branch = chosenGroupBranch();
    // Without a chosen branch, both counters show 0 and are dimmed.
    int students = branch != nullptr ? branch->students : 0;
    int notAllocated = branch != nullptr ? notAllocatedStudents(groupStaging, branch->id) : 0;
    SetCtrlVal(groupsPanel, GROUPS_STUDENTS, students);
    SetCtrlVal(groupsPanel, GROUPS_NOT_ALLOCATED, notAllocated);
    SetCtrlAttribute(groupsPanel, GROUPS_STUDENTS, ATTR_DIMMED, branch == nullptr);
    SetCtrlAttribute(groupsPanel, GROUPS_NOT_ALLOCATED, ATTR_DIMMED, branch == nullptr);
}

void refreshGroupTable()
{
    DeleteTableRows(groupsPanel, GROUPS_TABLE, 1, -1);
    fillGroupTable();
    // The editing buttons are dimmed when no single branch is chosen, which matches the read-only
    // table.
    int none = chosenGroupBranch() == nullptr;
    for (int control : {GROUPS_EDIT, GROUPS_ADD, GROUPS_DELETE, GROUPS_PROPOSE, GROUPS_MAP_STUDENTS})
        SetCtrlAttribute(groupsPanel, control, ATTR_DIMMED, none);
    updateGroupCounters();
    ProcessDrawEvents();
}

int applyGroupChanges()
{
    // Every way of storing the groups (OK, and the placing of students,
    // which stores them first) asks about the letters they would lose.
    if (confirmTypedLetters(groupsPanel, typedGroupsElsewhere()) != 0)
        return 0;
    int students = 0;
    int notAllocated = 0;
    GetCtrlVal(groupsPanel, GROUPS_STUDENTS, students);
    GetCtrlVal(groupsPanel, GROUPS_NOT_ALLOCATED, notAllocated);
    // A negative count means more students are allocated than the branch has, a positive one
    // fewer. For example, -2 uses the wording for 2 and the too-many text, and the planner may
    // still go ahead.
    if (notAllocated != 0) {
        int index = studentCountWordIndex(std::abs(notAllocated));
        std::string text = formatMessage(MAIN_WRONG_NUM_OF_STUDENTS, allocatedVerb(index), std::abs(notAllocated),
                                         studentNoun(index), notAllocated < 0 ? MAIN_TOO_MANY : MAIN_TOO_FEW);
        if (!askYesNo(WARNING_TITLE, text))
            return 0;
    }
    // The table is read into the slots just before the commit, so the last edit is included.
    readGroupTable();
    if (commitGroupChanges(groupStaging) != 0) {
        // Every change checks the limits, so only a staging the editor did
        // not make could get here; the group array stays as it was.
        showMessage(ERROR_TITLE, formatMessage(MAIN_GROUPS_FULL, GROUP_CAPACITY));
        return 0;
    }
    // After a commit, the typed texts are dropped and the workspace, document flag and change
    // trackers follow the stored groups.
    typedGroupTexts.clear();
    refreshWorkspace();
    setDocumentModified(1);
    forgetUnconfirmedChanges(groupsPanel);
    forgetMembershipUndo();
    return 1;
}

void SelectGroupsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    distributeGroups(groupStaging);
    typedGroupTexts.clear();
    // The branch chosen last time may have been deleted or moved to another
    // programme or year since; the rings would not show it.
    if (groupsEditorFilter.branchId != 0 && !filterBranchIdMatches(&groupsEditorFilter, groupsEditorFilter.branchId))
        groupsEditorFilter.branchId = 0;
    bindSelectionFilter(&groupsEditorFilter, groupsPanel, GROUPS_PROGRAM, GROUPS_YEAR, GROUPS_BRANCH, -1, -1, -1);
    refreshGroupTable();
    // The deleted ids and the unconfirmed-change mark start empty for this opening, and so does
    // the membership undo.
    ClearIntList(&groupStaging.deletedGroupIds);
    forgetUnconfirmedChanges(groupsPanel);
    forgetMembershipUndo();
    InstallPopup(groupsPanel);
}

int GroupSelectBranchCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The filter takes the new ring value first, so refreshGroupTable sees the new branch.
    selectionFilterChanged(panel, control);
    refreshGroupTable();
    return 0;
}

int GroupTableValueChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    // Each change is read back at once, so the not-allocated counter follows the sizes as they are
    // typed.
    readGroupTable();
    updateGroupCounters();
    noteUnconfirmedChange(groupsPanel);
    return 0;
}

int AddGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    const Branch *branch = chosenGroupBranch();
    if (event != EVENT_COMMIT || branch == nullptr)
        return 0;
    // Room for one more group is checked before newGroupRecord runs; a refusal returns before
    // anything is created here.
    int room = checkGroupRoom(groupStaging, branch->id, 1);
    if (room != GROUP_ROOM_OK) {
        tellGroupRoomRefusal(room);
        return 0;
    }
    // A null record is told to the planner as having no free id.
    if (newGroupRecord(groupStaging, branch->id) == nullptr) {
        tellGroupRoomRefusal(GROUP_NO_FREE_ID);
        return 0;
    }
    noteUnconfirmedChange(groupsPanel);
    refreshGroupTable();
    setActiveGroupRow(rowCount());
    // The keys go to the new row's name, not to the button: typing names
    // the group, and Enter or Space adds no further nameless rows.
    SetActiveCtrl(groupsPanel, GROUPS_TABLE);
    return 0;
}

int DeleteGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    const Group *group = activeStagedGroup();
    if (group == nullptr)
        return 0;
    // The question names the group as it was typed, even when that name is not stored yet.
    const std::string name = typedGroupTexts.shown(group->id, COL_NAME, group->name);
    if (!askYesNoKeepingWork(DELETE_TITLE, formatMessage(MAIN_DELETE_GROUP, name)))
        return 0;
    // The row is taken before the delete, so the matching table row can be removed without a
    // redraw.
    int row = activeRow();
    // The students and the courses lose the group only when the changes
    // are confirmed, so a cancelled editor leaves every membership intact.
    const int id = group->id;
    // Only a successful staged delete removes the row and its typed texts; the counters are
    // updated either way.
    if (deleteStagedGroup(groupStaging, group->branch_id, id) == 0) {
        typedGroupTexts.forget(id);
        DeleteTableRows(groupsPanel, GROUPS_TABLE, row, 1);
        noteUnconfirmedChange(groupsPanel);
    }
    updateGroupCounters();
    return 0;
}

int EditGroupBlockCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    Group *group = activeStagedGroup();
    if (group != nullptr) {
        // What the blocked-period editor confirms lands in the staged group.
        noteUnconfirmedChange(groupsPanel);
        openGroupBlocksEditor(group);
    }
    return 0;
}

int ConfirmGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // The popup stays when applyGroupChanges returns 0, which happens after a declined question or
    // a refused commit.
    if (event == EVENT_COMMIT && applyGroupChanges() == 1)
        RemovePopup(groupsPanel);
    return 0;
}

int QuitGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    QuitPopupCallback(panel, control, event, callbackData, eventData1, eventData2);
    // Members chosen in this opening leave with the rest of its work; and
    // students put into a group that was never confirmed would keep an id
    // that names nothing.
    int restored = undoMembershipChanges();
    // Both repairs always run; the document is marked modified only when their counts add up to
    // more than 0.
    if (removeUnknownGroupsFromStudents() + restored > 0) {
        setDocumentModified(1);
        refreshWorkspace();
    }
    return 0;
}

void prepareGroupStaging()
{
    // Any earlier deleted-id list is freed before a new one is made, so preparing twice leaves a
    // single list.
    initGroupsByBranch(groupStaging);
    DiscardIntList(&groupStaging.deletedGroupIds);
    groupStaging.deletedGroupIds = NewIntList(5, 5);
}

void releaseGroupStaging()
{
    // Leaves the per-branch slots reset and the deleted-id list freed; prepareGroupStaging must
    // run again before the editor is used.
    initGroupsByBranch(groupStaging);
    DiscardIntList(&groupStaging.deletedGroupIds);
}

void registerGroupEditorCallbacks()
{
    REGISTER_CALLBACK(SelectGroupsCallback);
    REGISTER_CALLBACK(GroupSelectBranchCallback);
    REGISTER_CALLBACK(GroupTableValueChangedCallback);
    REGISTER_CALLBACK(AddGroupCallback);
    REGISTER_CALLBACK(DeleteGroupCallback);
    REGISTER_CALLBACK(EditGroupBlockCallback);
    REGISTER_CALLBACK(ConfirmGroupsCallback);
    REGISTER_CALLBACK(QuitGroupsCallback);
}
