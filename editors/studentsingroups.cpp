/*
 * Lets the planner change which students belong to groups, either by hand for one group in the
 * add-students dialog or in bulk from the group editor's buttons. MapStudentsCallback opens the
 * dialog for the group editor's active staged group. It loads that group's members into
 * selectedStudents and keeps a sorted copy for the close guard. The select, deselect and range
 * callbacks change only selectedStudents and refill both lists from it. Confirm first snapshots
 * the old group lists of the students it is about to change, then applies the selection and can
 * copy the chosen count into the staged group's size. The bulk buttons act on the student records
 * at once and report how many students were placed.
 */
#include "editors/studentsingroups.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editors/groupeditor.h"
#include "editors/listitems.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/studentgroups.h"
#include "model/zmo.h"
#include "panels/dodaj_student.h"
#include "panels/skupine.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"
#include "ui/workspace.h"

IntList selectedStudents{};
int currentGroupId = 0;

namespace {

// Group lists of the students the add-students dialog changed since the
// group editor opened or last confirmed, as they were before: the group's
// size and its new groups go when the editor is cancelled, and so must the
// members put into them.
std::map<int, std::vector<int>> membershipsBefore;

// Snapshots only students whose membership in groupId is about to flip (in the group but not
// chosen, or chosen but not in it). A student already in the map keeps the earlier snapshot, so a
// cancel returns to the state at opening or last confirm. Example: a student in {3} is added to
// group 5 at one confirm and removed at the next; {3} is stored once and restored.
void rememberMemberships(const IntList *selected, int groupId)
{
    for (int s = 0; s < studentCount; s++) {
        const Student &student = studentArray[s];
        const bool inGroup = IntListContains(&student.group_id, groupId) != 0;
        const bool chosen = IntListContains(selected, student.id) != 0;
        // The count test is what keeps the first snapshot when several confirms touch the same
        // student.
        if (inGroup == chosen || membershipsBefore.count(student.id) > 0)
            continue;
        membershipsBefore[student.id].assign(student.group_id.items, student.group_id.items + student.group_id.count);
    }
}

// The group's students as the dialog showed them on opening: a student
// moved in or out since is a change that Escape and the close box ask about.
std::vector<int> studentsAtOpening;

// Sorting makes the comparison ignore order, so moving a student in and back out compares equal
// and the close guard does not ask.
std::vector<int> sortedIds(const IntList &list)
{
    std::vector<int> ids(list.items, list.items + list.count);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Used as the close guard: 1 when the member set differs from the one at opening.
int groupStudentsMoved()
{
    return sortedIds(selectedStudents) != studentsAtOpening ? 1 : 0;
}

// The group the dialog edits: the group editor's staged record (a group
// added in this opening of the editor has no other), else the stored one.
const Group *dialogGroup(int groupId)
{
    const Group *group = findStagedGroup(groupStaging, groupId);
    return group != nullptr ? group : getGroupById(groupId);
}

// Sorted by label in the program's collation, equal labels in student-array
// order; filled in one pass, so ten thousand students stay quick.
void fillStudentList(int list, const std::vector<const Student *> &students)
{
    // Labels are built once and then sorted. stable_sort keeps student-array order among equal
    // labels.
    std::vector<std::pair<std::string, int>> items;
    items.reserve(students.size());
    for (const Student *student : students)
        items.emplace_back(formatStudentFullLabel(student, STU_YEAR.c_str()), student->id);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return zmoStrCmp(a.first.c_str(), b.first.c_str()) < 0; });
    // The list is cleared and rebuilt, with each item appended at -1.
    ClearListCtrl(addStudentPanel, list);
    for (const auto &item : items)
        InsertListItem(addStudentPanel, list, -1, item.first, item.second);
}

void fillStudentsSelList(int groupId, int onlyUngrouped)
{
    const Group *group = dialogGroup(groupId);
    // A group that cannot be found counts as size 0, so the missing number becomes minus the
    // chosen count.
    int size = group != nullptr ? group->size : 0;
    std::vector<const Student *> chosen;
    std::vector<const Student *> candidates;
    // A chosen student is listed only as chosen, whatever the filter says; the filter and the
    // only-ungrouped flag narrow just the candidates.
    for (int s = 0; s < studentCount; s++) {
        const Student *student = &studentArray[s];
        if (IntListContains(&selectedStudents, student->id))
            chosen.push_back(student);
        else if (isStudentCandidate(student, &addStudentsFilter, &selectedStudents, onlyUngrouped))
            candidates.push_back(student);
    }
    fillStudentList(ADD_STUD_SELECTED, chosen);
    fillStudentList(ADD_STUD_ALL, candidates);
    int count = static_cast<int>(chosen.size());
    SetCtrlVal(addStudentPanel, ADD_STUD_ALL_NO, size);
    SetCtrlVal(addStudentPanel, ADD_STUD_SEL_NO, count);
    // Example: size 20 with 23 chosen writes -3. Confirm later reads this control and asks the
    // too-full question for a negative value.
    SetCtrlVal(addStudentPanel, ADD_STUD_MISSING_NO, size - count);
}

int listCount(int list)
{
    return listItemCount(addStudentPanel, list);
}

// The student of the list's current item, or 0.
int currentStudentOf(int list)
{
    int id = 0;
    // A failed lookup gives 0, which the callers take as no student.
    return currentItemValue(addStudentPanel, list, id) < 0 ? 0 : id;
}

// After a change of the student records: the lists that show the students'
// groups, and the unsaved state.
void studentsChanged(int changed)
{
    // A count of zero or less leaves the document unmodified and the workspace as it is.
    if (changed <= 0)
        return;
    setDocumentModified(1);
    refreshWorkspace();
}

template <typename F>
int withWaitCursor(F work)
{
    SetWaitCursor(1);
    int result = work();
    SetWaitCursor(0);
    return result;
}

// Students who found no place are no less waiting than before: the planner
// hears how many were placed and why the rest were not.
void tellPlacement(const PlacementReport &report)
{
    // When no reason for failure is counted, only the placed and waiting numbers are shown.
    if (report.groupsFull == 0 && report.noGroups == 0) {
        showMessage(MESSAGE_TITLE, formatMessage(AST_STUDENTS_PLACED, report.placed, report.waiting));
        return;
    }
    std::string why;
    // With both reasons present, each is named with its count. With one, only its name is given,
    // because the message already carries the numbers.
    if (report.groupsFull > 0 && report.noGroups > 0)
        why = AST_GROUPS_FULL + " (" + std::to_string(report.groupsFull) + "), " + AST_BRANCH_WITHOUT_GROUPS + " (" +
              std::to_string(report.noGroups) + ")";
    else
        why = report.groupsFull > 0 ? AST_GROUPS_FULL : AST_BRANCH_WITHOUT_GROUPS;
    showMessage(MESSAGE_TITLE, formatMessage(AST_STUDENTS_PLACED_NOT_ALL, report.placed, report.waiting, why));
}

}  // namespace

void forgetMembershipUndo()
{
    membershipsBefore.clear();
}

// Puts back each stored group list. A student no longer found is skipped and not counted, and the
// map is emptied in either case.
int undoMembershipChanges()
{
    int restored = 0;
    for (const auto &[id, groups] : membershipsBefore) {
        Student *student = getStudentById(studentArray, studentCount, id);
        if (student == nullptr)
            continue;
        ClearIntList(&student->group_id);
        for (int group : groups)
            AddToIntList(&student->group_id, group);
        restored++;
    }
    membershipsBefore.clear();
    return restored;
}

void createStudentSelection()
{
    // The old list is discarded first, so creating the selection again does not leave the previous
    // one behind.
    DiscardIntList(&selectedStudents);
    selectedStudents = NewIntList(100, 1);
}

void discardStudentSelection()
{
    DiscardIntList(&selectedStudents);
}

int refreshStudentSelList(int groupId)
{
    int onlyUngrouped = 0;
    // The only-ungrouped checkbox is read again on each refresh, so every caller gets its current
    // state.
    GetCtrlVal(addStudentPanel, ADD_STUD_CHECKBOX_2, onlyUngrouped);
    SetWaitCursor(1);
    fillStudentsSelList(groupId, onlyUngrouped);
    SetWaitCursor(0);
    return 1;
}

int MapStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Without an active staged group the dialog does not open.
    const Group *group = activeStagedGroup();
    if (group == nullptr)
        return 0;
    SetCtrlAttribute(addStudentPanel, ADD_STUD_CHECKBOX_2, ATTR_DIMMED, 0);
    // The dialog's filter starts from the group editor's program, year and branch.
    addStudentsFilter.programId = groupsEditorFilter.programId;
    addStudentsFilter.year = groupsEditorFilter.year;
    addStudentsFilter.branchId = groupsEditorFilter.branchId;
    currentGroupId = group->id;
    collectGroupStudents(&selectedStudents, currentGroupId);
    // The snapshot is taken after the members are collected and before any change, and
    // groupStudentsMoved compares against it.
    studentsAtOpening = sortedIds(selectedStudents);
    setCloseGuard(addStudentPanel, groupStudentsMoved);
    bindSelectionFilter(&addStudentsFilter, addStudentPanel, ADD_STUD_PROGRAM, ADD_STUD_YEAR, ADD_STUD_BRANCH, -1,
                        -1, -1);
    refreshStudentSelList(currentGroupId);
    // The dialog opens as a popup. Confirm removes it again.
    InstallPopup(addStudentPanel);
    return 0;
}

int GroupSelectStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The filter is updated from the changed control before the lists are refilled with it.
    selectionFilterChanged(panel, control);
    refreshStudentSelList(currentGroupId);
    return 0;
}

int ShowOnlyUnallocatedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event == EVENT_COMMIT)
        refreshStudentSelList(currentGroupId);
    return 0;
}

int SelectStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || listCount(ADD_STUD_ALL) == 0)
        return 0;
    const Group *group = dialogGroup(currentGroupId);
    int size = group != nullptr ? group->size : 0;
    // At or over the group's size the planner is asked before adding. A group of size 0 (or one
    // not found) therefore asks every time. Example: size 20 with 20 chosen asks.
    if (listCount(ADD_STUD_SELECTED) >= size && !askYesNo(WARNING_TITLE, AST_GROUP_FULL))
        return 0;
    int id = currentStudentOf(ADD_STUD_ALL);
    if (id == 0)
        return 0;
    AddToIntListIN(&selectedStudents, id);
    refreshStudentSelList(currentGroupId);
    return 0;
}

int DeselectStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || listCount(ADD_STUD_SELECTED) == 0)
        return 0;
    int id = currentStudentOf(ADD_STUD_SELECTED);
    if (id == 0)
        return 0;
    DeleteIntByValue(&selectedStudents, id);
    refreshStudentSelList(currentGroupId);
    return 0;
}

int SelectStudentsPopupCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    std::string from;
    std::string to;
    // Both bounds are required. The range test runs over the candidate list as currently filtered,
    // so hidden students are never added.
    GetCtrlVal(addStudentPanel, ADD_STUD_FROM, from);
    GetCtrlVal(addStudentPanel, ADD_STUD_TO, to);
    if (from.empty() || to.empty()) {
        showMessage("Napaka", "Polji 'Od' in 'Do' ne smeta biti prazni");
        return 0;
    }
    // Walks the list items by index, reading each item's label for the range test and its value as
    // the student id.
    int items = listCount(ADD_STUD_ALL);
    for (int i = 0; i < items; i++) {
        std::string label;
        int id = 0;
        GetLabelFromIndex(addStudentPanel, ADD_STUD_ALL, i, label);
        GetValueFromIndex(addStudentPanel, ADD_STUD_ALL, i, id);
        if (isLabelInRange(label, from, to))
            AddToIntListIN(&selectedStudents, id);
    }
    refreshStudentSelList(currentGroupId);
    return 0;
}

int AddStudnetsConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int missing = 0;
    // Uses the number the last refresh wrote rather than counting again.
    GetCtrlVal(addStudentPanel, ADD_STUD_MISSING_NO, missing);
    if (missing != 0 && !askYesNo(WARNING_TITLE, missing < 0 ? MAIN_GROUP_TOO_FULL : MAIN_GROUP_NOT_FULL))
        return 0;
    Point active;
    // The active cell is saved because refreshGroupTable rebuilds the table. It is restored only
    // for a real row (y of 1 or more).
    GetActiveTableCell(groupsPanel, GROUPS_TABLE, active);
    // Must come before the apply: afterwards memberships already match the selection and nothing
    // would be snapshotted.
    rememberMemberships(&selectedStudents, currentGroupId);
    studentsChanged(applyStudentSelection(&selectedStudents, currentGroupId));
    noteUnconfirmedChange(groupsPanel);
    int setSize = 0;
    GetCtrlVal(addStudentPanel, ADD_STUD_CHECKBOX, setSize);
    Group *group = findStagedGroup(groupStaging, currentGroupId);
    // Only a staged record takes the new size. A group without one keeps its stored size.
    if (setSize && group != nullptr)
        GetCtrlVal(addStudentPanel, ADD_STUD_SEL_NO, group->size);
    // Rebuilds the group table so it shows the new membership and any new size.
    refreshGroupTable();
    if (active.y >= 1)
        SetActiveTableCell(groupsPanel, GROUPS_TABLE, active);
    RemovePopup(addStudentPanel);
    return 0;
}

int GroupAllStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || !askYesNo(CONFIRMATION_TITLE, MAIN_APPLY_GROUP_CHANGES))
        return 0;
    // Placement runs only when the staged group changes were applied successfully (1). Otherwise
    // nothing is placed and no report is shown.
    if (applyGroupChanges() == 1) {
        PlacementReport report;
        studentsChanged(withWaitCursor([&] { return groupAllStudents(&report); }));
        tellPlacement(report);
    }
    return 0;
}

int GroupBranchStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT || !askYesNo(CONFIRMATION_TITLE, MAIN_APPLY_GROUP_CHANGES))
        return 0;
    if (applyGroupChanges() == 1) {
        // A copy of the filter is taken, and the lambda reads that copy.
        SelectionFilter f = groupsEditorFilter;
        PlacementReport report;
        studentsChanged(
            withWaitCursor([&] { return groupStudentsByFilter(f.programId, f.year, f.branchId, &report); }));
        tellPlacement(report);
    }
    return 0;
}

int ReleaseAllGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || !askYesNoKeepingWork(CONFIRMATION_TITLE, MAIN_RELEASE_ALL_GROUPS))
        return 0;
    // Releasing acts at once and is not undone by cancel. Older snapshots would otherwise put back
    // memberships on cancel that this release removed.
    forgetMembershipUndo();
    studentsChanged(withWaitCursor([] { return releaseAllStudents(); }));
    return 0;
}

int ReleaseBranchGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT || !askYesNoKeepingWork(CONFIRMATION_TITLE, MAIN_RELEASE_GROUPS))
        return 0;
    // Clears the undo snapshots for the same reason as the release of all groups.
    forgetMembershipUndo();
    SelectionFilter f = groupsEditorFilter;
    studentsChanged(withWaitCursor([&] { return releaseStudentsByFilter(f.programId, f.year, f.branchId); }));
    return 0;
}

// Registers the eleven callbacks of this file for the dialog and the group editor's buttons.
void registerStudentsInGroupsCallbacks()
{
    REGISTER_CALLBACK(MapStudentsCallback);
    REGISTER_CALLBACK(GroupSelectStudentsCallback);
    REGISTER_CALLBACK(ShowOnlyUnallocatedCallback);
    REGISTER_CALLBACK(SelectStudentCallback);
    REGISTER_CALLBACK(DeselectStudentCallback);
    REGISTER_CALLBACK(SelectStudentsPopupCallback);
    REGISTER_CALLBACK(AddStudnetsConfirmCallback);
    REGISTER_CALLBACK(GroupAllStudentsCallback);
    REGISTER_CALLBACK(GroupBranchStudentsCallback);
    REGISTER_CALLBACK(ReleaseAllGroupsCallback);
    REGISTER_CALLBACK(ReleaseBranchGroupsCallback);
}
