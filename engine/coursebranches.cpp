/*
 * Lets the branch dialogs change a course's branches through a plain id vector. getCourseBranchIds
 * copies the course's list out, addPendingBranch and removePendingBranch edit that copy,
 * pendingBranchPlace decides which side of the dialog lists each branch, and setCourseBranchIds
 * writes the vector back. The last two functions work across all courses, for adding one branch to
 * many courses.
 */
#include "engine/coursebranches.h"

#include <algorithm>

#include "model/coursetree.h"
#include "model/records.h"

std::vector<int> getCourseBranchIds(const Course *course)
{
    if (!course)
        return {};
    // A copy, so the dialog's changes reach the course only through setCourseBranchIds.
    return std::vector<int>(course->branches.items, course->branches.items + course->branches.count);
}

int addPendingBranch(std::vector<int> &pending, int branchId)
{
    // Fullness is checked first, so a full list gives PENDING_BRANCH_FULL even for an id that
    // names no branch.
    if (static_cast<int>(pending.size()) >= MAX_DIALOG_COURSE_BRANCHES)
        return PENDING_BRANCH_FULL;
    if (!getBranchById(branchArray, branchCount, branchId) ||
        std::find(pending.begin(), pending.end(), branchId) != pending.end())
        return PENDING_BRANCH_REFUSED;
    pending.push_back(branchId);
    return PENDING_BRANCH_ADDED;
}

int removePendingBranch(std::vector<int> &pending, int branchId)
{
    auto it = std::find(pending.begin(), pending.end(), branchId);
    if (it == pending.end())
        return -1;
    pending.erase(it);
    return 0;
}

int pendingBranchPlace(const std::vector<int> &pending, const Branch *branch, int programId, int year)
{
    if (!branch)
        return -1;
    // Being chosen is checked before year and programme, so a chosen branch of another year still
    // shows among the chosen.
    if (std::find(pending.begin(), pending.end(), branch->id) != pending.end())
        return 1;
    if (branch->year == year && (programId == 0 || branch->program_id == programId))
        return 0;
    return -1;
}

int setCourseBranchIds(Course *course, const std::vector<int> &branchIds)
{
    if (!course)
        return -1;
    // The old list is emptied first, so the vector's order replaces the course's. Duplicates in
    // the vector would be kept.
    ClearIntList(&course->branches);
    for (int id : branchIds)
        AddToIntList(&course->branches, id);
    return 0;
}

std::vector<int> getCoursesWithoutBranch(int branchId)
{
    std::vector<int> ids;
    visitCourses([&](const Course *course) {
        if (!courseHasBranch(course, branchId))
            ids.push_back(course->id);
    });
    return ids;
}

int addBranchToCourses(int branchId, const std::vector<int> &courseIds)
{
    int changed = 0;
    for (int id : courseIds) {
        Course *course = getCourseById(id);
        // Courses that already hold the branch are skipped, so the branch never appears twice and
        // only appended courses are counted.
        if (!course || courseHasBranch(course, branchId))
            continue;
        AddToIntList(&course->branches, branchId);
        changed += 1;
    }
    return changed;
}
