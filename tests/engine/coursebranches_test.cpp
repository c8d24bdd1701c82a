// The pending branch list of the course screen's branch dialog and the
// course list's "add to branch".
#include <gtest/gtest.h>

#include <vector>

#include "engine/coursebranches.h"
#include "schedule_fixture.h"

using namespace schedtest;

namespace {

class CourseBranches : public ScheduleYear {
public:
    // Appends at branchCount and grows the count; program and year are what pendingBranchPlace
    // compares against.
    static void addBranch(int id, int program, int year)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = program;
        b.year = year;
    }
};

TEST_F(CourseBranches, PendingListStopsAtThirtyButKeepsALongerOne)
{
    for (int id = 1; id <= 40; ++id)
        addBranch(id, 1, 1);
    std::vector<int> pending;
    for (int id = 1; id <= 30; ++id)
        ASSERT_EQ(addPendingBranch(pending, id), PENDING_BRANCH_ADDED);
    EXPECT_EQ(addPendingBranch(pending, 31), PENDING_BRANCH_FULL);
    // Removing an id not listed gives -1. Removing a listed one gives 0 and frees a slot, so id 5
    // can be added again and lands at the end.
    EXPECT_EQ(removePendingBranch(pending, 99), -1);
    EXPECT_EQ(removePendingBranch(pending, 5), 0);
    EXPECT_EQ(addPendingBranch(pending, 5), PENDING_BRANCH_ADDED);
    EXPECT_EQ(pending.back(), 5);

    // Refusals are checked on a short list, so fullness cannot be their cause.
    pending = {1, 2};
    EXPECT_EQ(addPendingBranch(pending, 2), PENDING_BRANCH_REFUSED) << "listed already";
    EXPECT_EQ(addPendingBranch(pending, 77), PENDING_BRANCH_REFUSED) << "names no branch";

    // A course read with 35 branches keeps them through the dialog.
    Course *course = getCourseById(courseOf(tpA1));
    for (int id = 1; id <= 35; ++id)
        AddToIntList(&course->branches, id);
    // The list starts at 35, already over the limit, so adding is refused. Writing it back still
    // keeps all 35.
    pending = getCourseBranchIds(course);
    EXPECT_EQ(addPendingBranch(pending, 36), PENDING_BRANCH_FULL);
    ASSERT_EQ(setCourseBranchIds(course, pending), 0);
    EXPECT_EQ(course->branches.count, 35);
}

TEST_F(CourseBranches, ChosenBranchesStayListedWhateverTheProgrammeAndYear)
{
    addBranch(1, 1, 1);
    addBranch(2, 2, 2);
    addBranch(3, 1, 2);
    const std::vector<int> pending = {1};
    struct Case {
        int branch, program, year, place;
    };
    // Branch 1 is already chosen, so it stays listed despite programme 2 and year 3. Programme 0
    // passes any programme. A mismatched programme or year gives -1.
    const Case cases[] = {
        {1, 2, 3, 1}, {2, 0, 2, 0}, {3, 0, 2, 0}, {2, 1, 2, -1}, {3, 1, 2, 0}, {3, 1, 1, -1},
    };
    for (const Case &c : cases) {
        // Packs the case into one number; for example, branch 3, programme 1, year 2 shows as 312.
        SCOPED_TRACE(c.branch * 100 + c.program * 10 + c.year);
        EXPECT_EQ(pendingBranchPlace(pending, getBranchById(branchArray, branchCount, c.branch), c.program, c.year),
                  c.place);
    }
}

TEST_F(CourseBranches, BranchGoesToTheCoursesLackingIt)
{
    addBranch(7, 1, 1);
    const int first = courseOf(tpA1), second = courseOf(tpC1);
    AddToIntList(&getCourseById(second)->branches, 7);
    EXPECT_EQ(getCoursesWithoutBranch(7), std::vector<int>{first});
    // Only the first course lacks branch 7; the second already has it and 999 names no course, so
    // one course is changed.
    EXPECT_EQ(addBranchToCourses(7, {first, second, 999}), 1);
    EXPECT_TRUE(courseHasBranch(getCourseById(first), 7));
    // The second course keeps a single entry, so no duplicate was added.
    EXPECT_EQ(getCourseById(second)->branches.count, 1);
    EXPECT_TRUE(getCoursesWithoutBranch(7).empty());
}

} // namespace
