// The branch editor's working copy: ids, limits, order, moving and copying.
#include "model/branchstaging.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/map.h"
#include "model/records.h"
#include "programrecords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh global data model with programmes 0, 1 and 2 added; branches are written
// straight into the global array and then read into the staging copy.
class BranchStagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        addProgram(0, "", 0);
        addProgram(1, "Alpha", 2);
        addProgram(2, "Beta", 3);
    }
    void TearDown() override { freeDataModel(); }

    // Increments the global branchCount and fills both code and name from the same text.
    static Branch &addBranch(int id, int program, int year, const char *code = "", int order = 0)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = program;
        b.year = year;
        setFixedText(b.code, code);
        setFixedText(b.name, code);
        b.order = order;
        return b;
    }
    // Returns the ids in the order the rows are given.
    static std::vector<int> ids(const std::vector<Branch *> &rows)
    {
        std::vector<int> result;
        for (const Branch *b : rows)
            result.push_back(b->id);
        return result;
    }

    // distributeBranches fills this working copy from the global branch array; collectBranches
    // writes it back.
    BranchStaging staging;
};

}  // namespace

// A new id must not come back to an id a course or a group still names, nor
// to one deleted or staged in another programme or year.
TEST_F(BranchStagingTest, NewIdsStayAboveEveryIdInUse)
{
    // The ids in use are branches 3 and 5, branch 12 named by a course and branch 9 named by a
    // group, so the next id is 13.
    addBranch(3, 1, 1, "A1");
    addBranch(5, 2, 3, "B3");
    Course *course = allocCourse(1);
    AddElement(&courseMap, 1, course);
    AddToIntList(&course->branches, 12);
    Group &group = groupArray[groupCount++];
    group.id = 1;
    group.branch_id = 9;
    distributeBranches(staging);
    EXPECT_EQ(newBranchRecord(staging, 1, 1)->id, 13);

    // After 12 and 9 are no longer named, the next id is 6, not 4, which shows that the deleted id
    // 5 still counts.
    distributeBranches(staging);
    DeleteIntByValue(&course->branches, 12);
    groupCount = 0;
    ASSERT_EQ(deleteStagedBranch(staging, 2, 3, 5), 0);
    // The deleted branch had the largest id: it must not be handed out again.
    EXPECT_EQ(newBranchRecord(staging, 1, 2)->id, 6);
    EXPECT_EQ(newBranchRecord(staging, 2, 1)->id, 7);
}

TEST_F(BranchStagingTest, BranchesWithoutASlotAreHeldAsideAndWrittenBackUnchanged)
{
    // Branches 2 and 3 have no programme-and-year slot; countStagedBranches still counts them.
    addBranch(1, 1, 1, "A1", 1);
    addBranch(2, 7, 1, "", 2);   // no such programme
    addBranch(3, 1, 12, "", 3);  // year outside 1..9
    addBranch(4, 2, 2, "", 4);
    distributeBranches(staging);
    EXPECT_EQ(staging.heldAside.size(), 2u);
    EXPECT_EQ(countStagedBranches(staging), 4);
    EXPECT_EQ(ids(branchTableRows(staging, 0, 1)), std::vector<int>({1}));

    // Write-back puts the slotted branches first (1, then 4 with its id as code) and the
    // held-aside branches 2 and 3 after them, with their fields unchanged.
    EXPECT_EQ(collectBranches(staging), 1);  // branch 4 had no code
    ASSERT_EQ(branchCount, 4);
    EXPECT_EQ(branchArray[0].id, 1);
    EXPECT_STREQ(branchArray[1].code, "4");
    EXPECT_EQ(branchArray[2].id, 2);
    EXPECT_STREQ(branchArray[2].code, "");
    EXPECT_EQ(branchArray[2].program_id, 7);
    EXPECT_EQ(branchArray[3].year, 12);
}

// Every way of adding branches refuses before changing anything.
TEST_F(BranchStagingTest, LimitsAreCheckedBeforeAnyChange)
{
    struct Case {
        const char *what;
        int fill;         // branches already in programme 1, year 1
        int fillElsewhere;  // in programme 2, year 1
        int result;
    } cases[] = {
        {"room for one", BRANCHES_PER_PROGRAM_YEAR - 1, 0, BRANCH_ROOM_OK},
        {"the array is full", 200, 50, BRANCH_ROOM_ARRAY_FULL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        branchCount = 0;
        for (int i = 0; i < c.fill; i++)
            addBranch(i + 1, 1, 1);
        for (int i = 0; i < c.fillElsewhere; i++)
            addBranch(1000 + i, 2, 1);
        distributeBranches(staging);
        EXPECT_EQ(checkBranchRoom(staging, 1, 1, 1), c.result);
        // Returns nullptr when checkBranchRoom would refuse.
        Branch *added = newBranchRecord(staging, 1, 1);
        EXPECT_EQ(added != nullptr, c.result == BRANCH_ROOM_OK);
    }
    // Copying two branches into three years needs six places.
    branchCount = 0;
    // Copying branches 1 and 2 into years 1–3 needs 2 × 3 = 6 new records on top of 245, which is
    // refused with the count unchanged; into years 1–2 it needs four, which is accepted.
    for (int i = 0; i < 245; i++)
        addBranch(i + 1, 2, 3);
    distributeBranches(staging);
    int before = countStagedBranches(staging);
    EXPECT_EQ(copyStagedBranches(staging, 2, 3, 2, {1, 2, 3}, {1, 2}), BRANCH_ROOM_ARRAY_FULL);
    EXPECT_EQ(countStagedBranches(staging), before);
    EXPECT_EQ(copyStagedBranches(staging, 2, 3, 2, {1, 2}, {1, 2}), BRANCH_ROOM_OK);
    EXPECT_EQ(countStagedBranches(staging), before + 4);
    // Year 12 and programme 9 have no slot at all, which is reported apart from a full slot.
    EXPECT_EQ(checkBranchRoom(staging, 1, 12, 1), BRANCH_NO_SLOT);
    EXPECT_EQ(checkBranchRoom(staging, 9, 1, 1), BRANCH_NO_SLOT);
}

// All three branches have order 0, so a swap of equal values would change nothing; the expected
// new row order shows the orders are made distinct first.
TEST_F(BranchStagingTest, EqualOrdersAreSpreadBeforeTheSwap)
{
    addBranch(1, 1, 1, "a", 0);
    addBranch(2, 1, 1, "b", 0);
    addBranch(3, 1, 1, "c", 0);
    distributeBranches(staging);
    std::vector<int> rows = ids(branchTableRows(staging, 1, 1));
    ASSERT_EQ(rows, std::vector<int>({1, 2, 3}));
    ASSERT_EQ(swapBranchOrder(staging, 1, 1, rows, 0, 1), 0);  // first row down
    EXPECT_EQ(ids(branchTableRows(staging, 1, 1)), std::vector<int>({2, 1, 3}));
    rows = ids(branchTableRows(staging, 1, 1));
    ASSERT_EQ(swapBranchOrder(staging, 1, 1, rows, 2, 1), 0);  // last row up
    EXPECT_EQ(ids(branchTableRows(staging, 1, 1)), std::vector<int>({2, 3, 1}));
    // Index 3 is past the last of three rows, so the swap is refused with −1.
    EXPECT_EQ(swapBranchOrder(staging, 1, 1, rows, 2, 3), -1);
}

// A move to the same programme and year is refused. Copies get fresh ids (6, 7, 8, above the
// largest id 5) and keep students but reset groups to 0; a move keeps id, order and groups and
// only changes the programme.
TEST_F(BranchStagingTest, MovingKeepsTheIdAndCopyingMakesNewBranchesWithoutGroups)
{
    Branch &source = addBranch(4, 1, 1, "SRC", 4);
    source.students = 30;
    source.groups = 2;
    addBranch(5, 1, 2, "OTHER", 5);
    distributeBranches(staging);

    EXPECT_EQ(moveStagedBranches(staging, 1, 1, 1, 1, {4}), BRANCH_SAME_PLACE);
    ASSERT_EQ(copyStagedBranches(staging, 1, 1, 2, {1, 2, 3}, {4}), BRANCH_ROOM_OK);
    std::set<int> copyIds;
    for (int year = 1; year <= 3; year++) {
        const std::vector<Branch> &slot = *stagedBranches(staging, 2, year);
        ASSERT_EQ(slot.size(), 1u);
        EXPECT_STREQ(slot[0].code, "SRC");
        EXPECT_EQ(slot[0].students, 30);
        EXPECT_EQ(slot[0].groups, 0);
        EXPECT_EQ(slot[0].year, year);
        copyIds.insert(slot[0].id);
    }
    EXPECT_EQ(copyIds, std::set<int>({6, 7, 8}));

    ASSERT_EQ(moveStagedBranches(staging, 1, 1, 2, 2, {4}), BRANCH_ROOM_OK);
    EXPECT_TRUE(stagedBranches(staging, 1, 1)->empty());
    const Branch *moved = findBranchInProgramYear(staging, 2, 2, 4);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->order, 4);
    EXPECT_EQ(moved->groups, 2);
    EXPECT_EQ(moved->program_id, 2);

    // Copying into the shown programme and year is allowed.
    EXPECT_EQ(copyStagedBranches(staging, 1, 2, 1, {2}, {5}), BRANCH_ROOM_OK);
    EXPECT_EQ(stagedBranches(staging, 1, 2)->size(), 2u);
}

// Rounds up: 10 students in 3 groups gives 4. Zero or negative groups give 0 instead of a
// division.
TEST_F(BranchStagingTest, StudentsPerGroupRoundsUp)
{
    struct Case {
        int students, groups, expected;
    } cases[] = {{10, 3, 4}, {10, 0, 0}, {9, 3, 3}, {0, 2, 0}, {5, -1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.students << "/" << c.groups);
        Branch b;
        b.students = c.students;
        b.groups = c.groups;
        EXPECT_EQ(studentsPerGroup(b), c.expected);
    }
}
