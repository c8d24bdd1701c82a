// A selection filter after master data was deleted: every choice that names
// a record no longer there, or a year its programme lost, falls back, and
// the steps below a changed one with it.
#include "model/filterrepair.h"

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/records.h"
#include "model/scheduledunits.h"

namespace {

// Each test starts from a fresh data model with programme 1 of two years, branch 5 in its year 2,
// group 7 of that branch, course 3 and student 9, so each id in the cases either names one of
// these or names nothing.
class FilterRepair : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        studyProgramCount = 1;
        // Row 0 holds programme id 0, which the cases use as the unset programme choice.
        studyProgramArray[0].id = 0;
        StudyProgram &p = studyProgramArray[studyProgramCount++];
        p.id = 1;
        p.years = 2;
        Branch &b = branchArray[branchCount++];
        b.id = 5;
        b.program_id = 1;
        b.year = 2;
        Group &g = groupArray[groupCount++];
        g.id = 7;
        g.branch_id = 5;
        AddElement(&courseMap, 3, allocCourse(3));
        studentArray[studentCount++].id = 9;
    }
    void TearDown() override { freeDataModel(); }
};

}  // namespace

TEST_F(FilterRepair, ChoicesThatNameNothingFallBack)
{
    struct Case {
        const char *what;
        SelectionFilter before;
        SelectionFilter after;
        // 1 when dropStaleFilterChoices reset any choice, 0 when the filter came through
        // untouched.
        int changed;
    } cases[] = {
        {"all still there", {1, 2, 5, 7, 3, 9}, {1, 2, 5, 7, 3, 9}, 0},
        {"unset choices stay unset", {0, 1, 0, -1, -1, -1}, {0, 1, 0, -1, -1, -1}, 0},
        {"a programme that is gone", {4, 2, 5, 7, 3, 9}, {0, 2, 5, 0, -1, -1}, 1},
        {"a year the programme lost", {1, 3, 5, 7, 3, 9}, {1, 1, 0, 0, -1, -1}, 1},
        {"a branch that is gone", {1, 2, 6, 7, 3, 9}, {1, 2, 0, 0, -1, -1}, 1},
        {"a group that is gone", {1, 2, 5, 8, 3, 9}, {1, 2, 5, 0, 3, 9}, 1},
        {"a course that is gone", {1, 2, 5, 7, 4, 9}, {1, 2, 5, 7, -1, 9}, 1},
        {"a student who is gone", {1, 2, 5, 7, 3, 10}, {1, 2, 5, 7, 3, -1}, 1},
    };
    // A lost programme goes to 0 and clears group to 0 and course and student to -1, keeping year
    // and branch; a lost year falls back to 1 and a lost branch to 0, each clearing the same steps
    // below; a lost group, course or student resets only itself.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SelectionFilter filter = c.before;
        EXPECT_EQ(dropStaleFilterChoices(&filter), c.changed);
        EXPECT_EQ(filter.programId, c.after.programId);
        EXPECT_EQ(filter.year, c.after.year);
        EXPECT_EQ(filter.branchId, c.after.branchId);
        EXPECT_EQ(filter.groupId, c.after.groupId);
        EXPECT_EQ(filter.courseId, c.after.courseId);
        EXPECT_EQ(filter.studentId, c.after.studentId);
    }
}
