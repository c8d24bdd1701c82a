// The group editor's working copy and students in groups.
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/groupstaging.h"
#include "model/map.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/studentgroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets a fresh data model with programme 1 of three years, holding branch 1 (code RIN,
// year 1, 30 students) and branch 2 (code RIN2, year 2, 10 students); the helpers append groups
// and students straight into the global arrays.
class GroupStagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        StudyProgram &none = studyProgramArray[studyProgramCount++];
        none.id = 0;
        StudyProgram &p = studyProgramArray[studyProgramCount++];
        p.id = 1;
        p.years = 3;
        addBranch(1, 1, 1, "RIN", 30);
        addBranch(2, 1, 2, "RIN2", 10);
    }
    void TearDown() override { freeDataModel(); }

    static void addBranch(int id, int program, int year, const char *code, int students)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = program;
        b.year = year;
        b.students = students;
        setFixedText(b.code, code);
    }
    static Group &addGroup(int id, int branch, int size, const char *name = "")
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        g.branch_id = branch;
        g.size = size;
        setFixedText(g.name, name);
        return g;
    }
    static Student &addStudent(int id, const char *code, int year, std::vector<int> groups = {})
    {
        Student &s = studentArray[studentCount++];
        s.id = id;
        s.year = year;
        setFixedText(s.code, code);
        for (int g : groups)
            AddToIntList(&s.group_id, g);
        return s;
    }
    // One course with one part, turn and turn part.
    static TurnPart *addTurnPart()
    {
        Course *course = allocCourse(1);
        AddElement(&courseMap, 1, course);
        CoursePart *part = allocCoursePart(1, course);
        AddElement(&course->courseParts, 1, part);
        Turn *turn = allocTurn(1, part);
        AddElement(&part->turns, 1, turn);
        TurnPart *turnPart = allocTurnPart(1, turn);
        AddElement(&turn->turnParts, 1, turnPart);
        return turnPart;
    }
    // Indexes studentArray by position, not id: since tests add students in id order from 1,
    // groupsOf(0) is the student with id 1.
    static std::vector<int> groupsOf(int student)
    {
        const Student &s = studentArray[student];
        return std::vector<int>(s.group_id.items, s.group_id.items + s.group_id.count);
    }

    GroupStaging staging;
};

}  // namespace

// The cases split students largest first: 25 in 3 gives two groups of 9 and the remaining 7, and
// 10 in 8 fills five groups of 2, leaving three empty.
TEST_F(GroupStagingTest, GeneratedSizesNeverGoNegative)
{
    struct Case {
        int students, groups;
        std::vector<int> sizes;
    } cases[] = {
        {25, 3, {9, 9, 7}},
        {65, 3, {22, 22, 21}},
        {10, 8, {2, 2, 2, 2, 2, 0, 0, 0}},
        {0, 2, {0, 0}},
        {-4, 1, {0}},
        {7, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.students << " in " << c.groups);
        EXPECT_EQ(generatedGroupSizes(c.students, c.groups), c.sizes);
    }
    // A proposal is never below one group, even for a negative count, and 30 students already ask
    // for two.
    EXPECT_EQ(proposedGroupCount(29), 1);
    EXPECT_EQ(proposedGroupCount(30), 2);
    EXPECT_EQ(proposedGroupCount(65), 3);
    EXPECT_EQ(proposedGroupCount(-3), 1);
}

TEST_F(GroupStagingTest, GeneratedGroupsContinueTheNumberingAndRespectTheLimits)
{
    addGroup(1, 1, 5, "A1");
    addGroup(2, 1, 5, "A2");
    distributeGroups(staging);
    EXPECT_EQ(notAllocatedStudents(staging, 1), 20);
    // Branch 1's 30 students less two groups of 5 leave 20; the three new groups continue the
    // names as A3 to A5, the last taking 6, and place all 20.
    ASSERT_EQ(generateGroups(staging, 1, "A", 3, 20), GROUP_ROOM_OK);
    const std::vector<Group> &slots = *stagedGroupsOfBranch(staging, 1);
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_STREQ(slots[2].name, "A3");
    EXPECT_STREQ(slots[4].name, "A5");
    EXPECT_EQ(slots[4].size, 6);
    EXPECT_EQ(notAllocatedStudents(staging, 1), 0);

    // Five staged groups leave room for five more, so six are refused, zero is a bad count, and
    // neither refusal adds a slot.
    EXPECT_EQ(groupRoomLeft(staging, 1), 5);
    EXPECT_EQ(generateGroups(staging, 1, "B", 6, 0), GROUP_ROOM_BRANCH_FULL);
    EXPECT_EQ(generateGroups(staging, 1, "B", 0, 0), GROUP_BAD_COUNT);
    EXPECT_EQ(stagedGroupsOfBranch(staging, 1)->size(), 5u);

    // The array's capacity counts every branch's groups.
    groupCount = 0;
    // With groupCount reset and GROUP_CAPACITY - 1 groups of branch 2, one array slot remains:
    // branch 1 is under its own limit yet gets one new record and not a second.
    for (int i = 0; i < GROUP_CAPACITY - 1; i++)
        addGroup(100 + i, 2, 1);
    distributeGroups(staging);
    EXPECT_EQ(groupRoomLeft(staging, 1), 1);
    EXPECT_EQ(checkGroupRoom(staging, 1, 2), GROUP_ROOM_ARRAY_FULL);
    EXPECT_NE(newGroupRecord(staging, 1), nullptr);
    EXPECT_EQ(newGroupRecord(staging, 1), nullptr);
}

TEST_F(GroupStagingTest, NewIdsNeverReachAnIdStudentsOrTurnPartsStillName)
{
    // New ids start above every id a group, a student's list or a turn part names: group 4 and the
    // student's stale 9 give 10, a deleted 10 is not handed out again, and a turn part's 40 makes
    // the next 41.
    addGroup(4, 1, 10);
    addStudent(1, "RIN", 1, {4, 9});  // 9: a group from an earlier opening that was never confirmed
    distributeGroups(staging);
    EXPECT_EQ(newGroupRecord(staging, 1)->id, 10);
    ASSERT_EQ(deleteStagedGroup(staging, 1, 10), 0);
    EXPECT_EQ(newGroupRecord(staging, 1)->id, 11);

    TurnPart *turnPart = addTurnPart();
    AddToIntList(&turnPart->groups, 40);
    EXPECT_EQ(nextStagedGroupId(staging), 41);
}

// A student in groups A and B: deleting A takes only A, and only at commit.
TEST_F(GroupStagingTest, ADeletedGroupLeavesItsStudentsOtherGroupsAlone)
{
    addGroup(1, 1, 10, "A");
    addGroup(2, 1, 10, "B");
    addStudent(1, "RIN", 1, {1, 2});
    TurnPart *turnPart = addTurnPart();
    AddToIntList(&turnPart->groups, 1);
    AddToIntList(&turnPart->groups, 2);

    distributeGroups(staging);
    ASSERT_EQ(deleteStagedGroup(staging, 1, 1), 0);
    EXPECT_EQ(groupsOf(0), std::vector<int>({1, 2})) << "nothing changes before commit";
    ASSERT_EQ(commitGroupChanges(staging), 0);
    EXPECT_EQ(groupsOf(0), std::vector<int>({2}));
    // Commit strips the deleted id from turn parts as from students, drops the record, recounts
    // the branch's groups and clears the pending deletions.
    EXPECT_EQ(turnPart->groups.count, 1);
    EXPECT_EQ(turnPart->groups.items[0], 2);
    ASSERT_EQ(groupCount, 1);
    EXPECT_EQ(branchArray[0].groups, 1);
    EXPECT_EQ(staging.deletedGroupIds.count, 0);
}

TEST_F(GroupStagingTest, GroupsOfUnknownBranchesAreHeldAsideAndKept)
{
    // Group 2 names an unknown branch and group 3 a branch of an unknown programme; both stay out
    // of lookups, yet group 3's id still counts, so branch 1's new group gets 4.
    addGroup(1, 1, 10, "A");
    addGroup(2, 77, 5, "orphan");
    branchArray[1].program_id = 9;  // branch 2's programme is unknown
    addGroup(3, 2, 5, "B");
    distributeGroups(staging);
    EXPECT_EQ(staging.heldAside.size(), 2u);
    EXPECT_EQ(stagedGroupsOfBranch(staging, 2), nullptr);
    EXPECT_EQ(findStagedGroup(staging, 2), nullptr);
    ASSERT_NE(newGroupRecord(staging, 1), nullptr);
    // Commit writes the staged branch's groups first, 1 and the new 4, then the held-aside ones in
    // their earlier order.
    ASSERT_EQ(commitGroupChanges(staging), 0);
    ASSERT_EQ(groupCount, 4);
    EXPECT_EQ(groupArray[0].id, 1);
    EXPECT_EQ(groupArray[1].id, 4);
    EXPECT_EQ(groupArray[2].id, 2);
    EXPECT_EQ(groupArray[2].branch_id, 77);
    EXPECT_EQ(groupArray[3].id, 3);
}

TEST_F(GroupStagingTest, WordsForTheNumberOfStudents)
{
    struct Case {
        int count, index;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {31, 4}};
    // Counts fall into forms for 1, 2, 3 to 4 and 5 or more; 31 takes the last form like 5 and 6.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(studentCountWordIndex(c.count), c.index);
    }
}

TEST_F(GroupStagingTest, DealingOutFillsGroupsInArrayOrderWithTheBranchsUngroupedStudents)
{
    addGroup(1, 1, 2);
    addGroup(2, 1, 2);
    addGroup(3, 2, 1);
    addStudent(1, "RIN", 1, {1});  // already a member of group 1
    addStudent(2, "RIN", 1);
    addStudent(3, "RIN2", 2);
    addStudent(4, "RIN", 1);
    addStudent(5, "RIN", 1);
    addStudent(6, "RIN", 1);
    addStudent(7, "RIN", 2);  // right code, wrong year
    // Ids 2, 4, 5 and 6 are the ungrouped RIN students of year 1; group 1 has one free place
    // beside id 1 and group 2 has two, so three are placed and id 6 is left.
    EXPECT_EQ(groupStudentsByFilter(1, 1, 0), 3);
    EXPECT_EQ(groupsOf(1), std::vector<int>({1}));
    EXPECT_EQ(groupsOf(3), std::vector<int>({2}));
    EXPECT_EQ(groupsOf(4), std::vector<int>({2}));
    EXPECT_TRUE(groupsOf(5).empty()) << "every group of the branch is full";
    EXPECT_TRUE(groupsOf(2).empty()) << "another year was not asked for";
    // The all-branch pass puts id 3 into branch 2's single place; id 7 fits no branch, as its code
    // and year belong to different ones.
    EXPECT_EQ(groupAllStudents(), 1);
    EXPECT_EQ(groupsOf(2), std::vector<int>({3}));
    EXPECT_TRUE(groupsOf(6).empty());

    // Each release counts memberships removed: branch 2 frees one, branch 1 the four in groups 1
    // and 2, leaving none for releasing all.
    EXPECT_EQ(releaseStudentsByFilter(0, 0, 2), 1);
    EXPECT_TRUE(groupsOf(2).empty());
    EXPECT_EQ(releaseStudentsByFilter(1, 1, 0), 4);
    EXPECT_EQ(releaseAllStudents(), 0);
}

TEST_F(GroupStagingTest, SelectionAndStrippingTouchOnlyTheirOwnIds)
{
    addGroup(1, 1, 2);
    addStudent(1, "RIN", 1, {1, 50});  // 50 names no group
    addStudent(2, "RIN", 1);
    addStudent(3, "RIN", 1, {1});
    IntList selected = NewIntList(4, 1);
    // Collects group 1's members, ids 1 and 3; swapping 3 for 2 makes the selection add id 2 and
    // take id 3 out, leaving id 1 as it was.
    collectGroupStudents(&selected, 1);
    ASSERT_EQ(selected.count, 2);
    DeleteIntByValue(&selected, 3);
    AddToIntList(&selected, 2);
    EXPECT_EQ(applyStudentSelection(&selected, 1), 2);
    EXPECT_EQ(groupsOf(1), std::vector<int>({1}));
    EXPECT_TRUE(groupsOf(2).empty());
    EXPECT_EQ(countGroupMembers(1), 2);
    // Only id 1's reference to group 50 names no group, so that one goes and group 1 stays.
    EXPECT_EQ(removeUnknownGroupsFromStudents(), 1);
    EXPECT_EQ(groupsOf(0), std::vector<int>({1}));
    DiscardIntList(&selected);
}

TEST_F(GroupStagingTest, CandidatesFollowTheFilter)
{
    addStudent(1, "RIN", 1);
    addStudent(2, "RIN2", 2);
    addStudent(3, "XYZ", 1);  // names no branch
    addStudent(4, "RIN", 1, {7});
    IntList none = NewIntList(1, 1);
    struct Case {
        const char *what;
        SelectionFilter filter;
        int onlyUngrouped;
        std::vector<int> students;
    } cases[] = {
        {"one branch", {1, 1, 1, 0, -1, -1}, 0, {1, 4}},
        {"one branch, ungrouped", {1, 1, 1, 0, -1, -1}, 1, {1}},
        {"all programmes, year 1", {0, 1, 0, 0, -1, -1}, 0, {1, 3, 4}},
        {"programme 1, year 1", {1, 1, 0, 0, -1, -1}, 0, {1, 4}},
        {"programme 1, year 2", {1, 2, 0, 0, -1, -1}, 0, {2}},
    };
    // A student whose code names no branch passes only while the programme is unset, and a
    // reference to the absent group 7 still marks id 4 as grouped.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> found;
        for (int s = 0; s < studentCount; s++)
            if (isStudentCandidate(&studentArray[s], &c.filter, &none, c.onlyUngrouped))
                found.push_back(studentArray[s].id);
        EXPECT_EQ(found, c.students);
    }
    DiscardIntList(&none);
}

TEST_F(GroupStagingTest, LabelRangeTakesToAsAPrefix)
{
    struct Case {
        const char *label;
        int inRange;
    } cases[] = {{"Kos Ana", 1}, {"Kova\xE8 Bor", 1}, {"Krajnc Eva", 1}, {"kr", 1},
                 {"Kumer Jan", 0}, {"Knez Ivo", 0}, {"Ko", 1}};
    // The upper bound works as a prefix and case does not matter: Krajnc and kr fall inside, Kumer
    // past it and Knez before Ko.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(isLabelInRange(c.label, "Ko", "Kr"), c.inRange);
    }
}
