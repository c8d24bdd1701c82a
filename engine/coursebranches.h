// The branches of a course as the course screen's branch dialog and the
// course list's "add to branch" dialog change them, without a window.
#pragma once

#include <vector>

struct Branch;
struct Course;

// The branch dialog adds no branch beyond this many; a course that holds
// more (from a document or an import) keeps them all and can lose some.
inline constexpr int MAX_DIALOG_COURSE_BRANCHES = 30;

enum { PENDING_BRANCH_ADDED = 0, PENDING_BRANCH_FULL = -1, PENDING_BRANCH_REFUSED = -2 };

// The course's branch ids in order (a growable copy).
std::vector<int> getCourseBranchIds(const Course *course);
// Appends the branch: PENDING_BRANCH_FULL when the list holds
// MAX_DIALOG_COURSE_BRANCHES or more, PENDING_BRANCH_REFUSED for an id that
// names no branch or is listed already.
int addPendingBranch(std::vector<int> &pending, int branchId);
// Removes the first occurrence; -1 when the id is not listed.
int removePendingBranch(std::vector<int> &pending, int branchId);
// Where the dialog lists a branch: 1 among the chosen (whatever its
// programme and year), 0 among those to choose from (its year, and its
// programme unless programId is 0), -1 in neither.
int pendingBranchPlace(const std::vector<int> &pending, const Branch *branch, int programId, int year);
// The course's branches become the list, in order. -1 for NULL.
int setCourseBranchIds(Course *course, const std::vector<int> &branchIds);

// Ids of the courses (courseMap order) that do not hold the branch.
std::vector<int> getCoursesWithoutBranch(int branchId);
// Appends the branch to each of these courses that lacks it; how many
// changed. Ids that name no course are skipped.
int addBranchToCourses(int branchId, const std::vector<int> &courseIds);
