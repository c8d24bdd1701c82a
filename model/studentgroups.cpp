/*
 * Reads and changes the group lists of the global student array against the group and branch
 * arrays, scanning every student for each call. A student belongs to a branch by code and year
 * (isOfBranch), while a group names its branch by id. The filter helpers turn a programme, year
 * and branch-id choice into a test on a branch. dealOut carries both grouping entry points: it
 * fills the groups in array order, then, when a report is asked for, counts which students of the
 * dealt branches are still waiting.
 */
#include "model/studentgroups.h"

#include <cstring>
#include <vector>

#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/zmo.h"

namespace {

int isOfBranch(const Student &student, const Branch &branch)
{
    return student.year == branch.year && std::strcmp(student.code, branch.code) == 0;
}

// Whether the groups of this branch are dealt out by the filter's choice.
int branchMatchesChoice(const Branch &branch, int programId, int year, int branchId)
{
    // A chosen branch decides alone: the filter's year and programme are not checked against it.
    if (branchId != 0)
        return branch.id == branchId;
    if (branch.year != year)
        return 0;
    return programId == 0 || branch.program_id == programId;
}

// Whether the branch's groups are dealt out by this call.
int branchIsDealt(const Branch &branch, int programId, int year, int branchId, int everyGroup)
{
    return everyGroup || branchMatchesChoice(branch, programId, year, branchId);
}

// A student placed once holds a group and is skipped by every later group, so each student lands
// in at most one group per call.
int dealOut(int programId, int year, int branchId, int everyGroup, PlacementReport *report)
{
    int placed = 0;
    for (int g = 0; g < groupCount; g++) {
        const Group &group = groupArray[g];
        const Branch *branch = getBranchById(branchArray, branchCount, group.branch_id);
        if (branch == nullptr)
            continue;
        if (!branchIsDealt(*branch, programId, year, branchId, everyGroup))
            continue;
        // Existing members count toward the size. Example: a group of size 4 that already has 3
        // members takes only the first eligible ungrouped student in array order, and a group
        // already at or above its size takes nobody.
        int members = countGroupMembers(group.id);
        for (int s = 0; s < studentCount && members < group.size; s++) {
            Student &student = studentArray[s];
            if (student.group_id.count == 0 && isOfBranch(student, *branch)) {
                AddToIntList(&student.group_id, group.id);
                members++;
                placed++;
            }
        }
    }
    if (report == nullptr)
        return placed;
    // Who is still waiting, and why: counted after dealing, so the numbers
    // are what the planner now finds in the groups.
    *report = PlacementReport();
    report->placed = placed;
    // Marks every branch that has at least one group in the array, whether it was dealt out or
    // not.
    std::vector<int> branchHasGroup(branchCount, 0);
    for (int g = 0; g < groupCount; g++) {
        int b = getBranchIndexFromId(branchArray, branchCount, groupArray[g].branch_id);
        if (b >= 0)
            branchHasGroup[b] = 1;
    }
    for (int s = 0; s < studentCount; s++) {
        const Student &student = studentArray[s];
        if (student.group_id.count != 0)
            continue;
        // Two branches may share a code and year; the student is counted once.
        int dealt = 0, hasGroup = 0;
        for (int b = 0; b < branchCount; b++) {
            const Branch &branch = branchArray[b];
            if (!isOfBranch(student, branch) || !branchIsDealt(branch, programId, year, branchId, everyGroup))
                continue;
            dealt = 1;
            hasGroup |= branchHasGroup[b];
        }
        if (!dealt)
            continue;
        if (hasGroup)
            report->groupsFull++;
        else
            report->noGroups++;
    }
    // Placed students are counted in waiting too, because they were waiting when the call began.
    report->waiting = placed + report->groupsFull + report->noGroups;
    return placed;
}

}  // namespace

int countGroupMembers(int groupId)
{
    int members = 0;
    for (int s = 0; s < studentCount; s++)
        members += IntListContains(&studentArray[s].group_id, groupId);
    return members;
}

void collectGroupStudents(IntList *selected, int groupId)
{
    ClearIntList(selected);
    for (int s = 0; s < studentCount; s++)
        if (IntListContains(&studentArray[s].group_id, groupId))
            AddToIntList(selected, studentArray[s].id);
}

int applyStudentSelection(const IntList *selected, int groupId)
{
    int changed = 0;
    for (int s = 0; s < studentCount; s++) {
        Student &student = studentArray[s];
        // Membership in the selection is decided by student id, not by array index.
        if (IntListContains(selected, student.id)) {
            if (!IntListContains(&student.group_id, groupId)) {
                AddToIntList(&student.group_id, groupId);
                changed++;
            }
        } else if (DeleteIntByValue(&student.group_id, groupId) == 0) {
            changed++;
        }
    }
    return changed;
}

int isStudentCandidate(const Student *student, const SelectionFilter *filter, const IntList *selected,
                       int onlyUngrouped)
{
    if (student == nullptr || filter == nullptr)
        return 0;
    if (IntListContains(selected, student->id))
        return 0;
    if (onlyUngrouped && student->group_id.count > 0)
        return 0;
    // With a branch chosen, the filter's year and programme are ignored, and a branch id that
    // names no branch offers nobody.
    if (filter->branchId != 0) {
        const Branch *branch = getBranchById(branchArray, branchCount, filter->branchId);
        return branch != nullptr && isOfBranch(*student, *branch);
    }
    if (student->year != filter->year)
        return 0;
    if (filter->programId == 0)
        return 1;
    // With a programme chosen, a student whose code and year name no branch is never offered.
    const Branch *branch = findBranchByCodeAndYear(branchArray, branchCount, student->code, student->year);
    return branch != nullptr && branch->program_id == filter->programId;
}

int isLabelInRange(const std::string &label, const std::string &from, const std::string &to)
{
    // Example: with from "A" and to "B", "Bz" is in range because its first character equals "B",
    // while "C" is not.
    if (zmoStrICmp(label.c_str(), from.c_str()) < 0)
        return 0;
    return zmoStrNICmp(label.c_str(), to.c_str(), static_cast<int>(to.size())) <= 0;
}

int groupAllStudents(PlacementReport *report)
{
    // everyGroup is set, so the zero programme, year and branch are never consulted.
    return dealOut(0, 0, 0, 1, report);
}

int groupStudentsByFilter(int programId, int year, int branchId, PlacementReport *report)
{
    return dealOut(programId, year, branchId, 0, report);
}

int releaseAllStudents()
{
    int changed = 0;
    for (int s = 0; s < studentCount; s++) {
        if (studentArray[s].group_id.count > 0) {
            ClearIntList(&studentArray[s].group_id);
            changed++;
        }
    }
    return changed;
}

int releaseStudentsByFilter(int programId, int year, int branchId)
{
    int changed = 0;
    for (int s = 0; s < studentCount; s++) {
        Student &student = studentArray[s];
        if (student.group_id.count == 0)
            continue;
        // Unlike dealing, each student is matched to the single branch that
        // findBranchByCodeAndYear returns for its code and year.
        const Branch *branch = findBranchByCodeAndYear(branchArray, branchCount, student.code, student.year);
        int release;
        // With a branch chosen, the filter's year is not compared; the branch found through the
        // student's year decides.
        if (branchId != 0)
            release = branch != nullptr && branch->id == branchId;
        else if (programId == 0)
            release = student.year == year;
        else
            release = branch != nullptr && branch->program_id == programId && student.year == year;
        if (release) {
            ClearIntList(&student.group_id);
            changed++;
        }
    }
    return changed;
}

int removeGroupFromStudents(int groupId)
{
    int changed = 0;
    for (int s = 0; s < studentCount; s++)
        changed += DeleteIntByValue(&studentArray[s].group_id, groupId) == 0;
    return changed;
}

int removeUnknownGroupsFromStudents()
{
    int changed = 0;
    for (int s = 0; s < studentCount; s++) {
        IntList &ids = studentArray[s].group_id;
        int before = ids.count;
        // Walks backwards, so deleting at i never shifts an unchecked id into a position already
        // passed.
        for (int i = ids.count - 1; i >= 0; i--)
            if (getGroupIndexFromId(ids.items[i]) < 0)
                DeleteIntByIndex(&ids, i);
        // A student counts once, however many ids were dropped.
        changed += ids.count != before;
    }
    return changed;
}
