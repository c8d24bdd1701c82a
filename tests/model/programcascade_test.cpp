// Confirming the programmes table: deleted programmes take their branches,
// groups and single-branch courses with their lessons along; shortened ones
// lose the branches and groups of their last years. Afterwards no course,
// turn part, group or student names a record that is gone.
#include "model/programcascade.h"

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "programrecords.h"

namespace {

// Programme 1 (4 years): branch 10 (year 1) with group 100, branch 40
// (year 4) with groups 400 and 401. Programme 2 (3 years): branch 20 with
// group 200. Course 1 belongs to branch 40 alone, course 2 to 10 and 40,
// course 3 to 20. Each course has one part, one turn and one turn part with
// all groups of its branches, and one lesson. A student of group 400 takes
// courses 1 and 2.
class ProgramCascade : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        studyProgramCount = 1;
        studyProgramArray[0].id = 0;
        addProgram(1, "Computing", 4);
        addProgram(2, "Chemistry", 3);
        addBranch(10, 1, 1);
        addBranch(40, 1, 4);
        addBranch(20, 2, 1);
        addGroup(100, 10);
        addGroup(400, 40);
        addGroup(401, 40);
        addGroup(200, 20);
        addCourse(1, {40}, {400, 401});
        addCourse(2, {10, 40}, {100, 400});
        addCourse(3, {20}, {200});
        Student &s = studentArray[studentCount++];
        s.id = 1;
        AddToIntList(&s.group_id, 400);
        AddToIntList(&s.course_id, 1);
        AddToIntList(&s.course_id, 2);
    }
    void TearDown() override { freeDataModel(); }

    static void addBranch(int id, int program, int year)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = program;
        b.year = year;
    }
    static void addGroup(int id, int branch)
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        g.branch_id = branch;
    }
    static void addCourse(int id, std::initializer_list<int> branches, std::initializer_list<int> groups)
    {
        Course *course = allocCourse(id);
        for (int b : branches)
            AddToIntList(&course->branches, b);
        CoursePart *part = allocCoursePart(1, course);
        AddElement(&course->courseParts, 1, part);
        Turn *turn = allocTurn(id, part);
        AddElement(&part->turns, id, turn);
        TurnPart *turnPart = allocTurnPart(id, turn);
        for (int g : groups)
            AddToIntList(&turnPart->groups, g);
        AddElement(&turn->turnParts, id, turnPart);
        AddElement(&courseMap, id, course);
        ScheduleEntity &lesson = scheduleEntityArray[scheduleEntityCount++];
        lesson.id = id;
        lesson.course_id = id;
        lesson.turn_part_id = id;
    }
    static std::vector<ProgramRow> rowsOfArray()
    {
        std::vector<ProgramRow> rows;
        for (int i = 1; i < studyProgramCount; i++)
            rows.push_back({studyProgramArray[i].name, studyProgramArray[i].years,
                            studyProgramArray[i].code.value_or(""), studyProgramArray[i].id});
        return rows;
    }
    // No reference anywhere names a record that is gone.
    static void expectNoDanglingIds()
    {
        for (int i = 0; i < courseMap.count; i++) {
            const auto *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
            for (int b = 0; b < course->branches.count; b++)
                EXPECT_NE(getBranchById(branchArray, branchCount, course->branches.items[b]), nullptr);
            const TurnPart *turnPart = getTurnPartOfCourse(course->id, course->id);
            ASSERT_NE(turnPart, nullptr);
            for (int g = 0; g < turnPart->groups.count; g++)
                EXPECT_NE(getGroupById(turnPart->groups.items[g]), nullptr);
        }
        for (int i = 0; i < groupCount; i++)
            EXPECT_NE(getBranchById(branchArray, branchCount, groupArray[i].branch_id), nullptr);
        for (int i = 0; i < branchCount; i++)
            EXPECT_NE(getStudyProgramById(studyProgramArray, studyProgramCount, branchArray[i].program_id), nullptr);
        for (int i = 0; i < studentCount; i++) {
            for (int g = 0; g < studentArray[i].group_id.count; g++)
                EXPECT_NE(getGroupById(studentArray[i].group_id.items[g]), nullptr);
            for (int c = 0; c < studentArray[i].course_id.count; c++)
                EXPECT_NE(getCourseById(studentArray[i].course_id.items[c]), nullptr);
        }
        for (int i = 0; i < scheduleEntityCount; i++)
            EXPECT_NE(getCourseById(scheduleEntityArray[i].course_id), nullptr);
    }
};

}  // namespace

TEST_F(ProgramCascade, ShorteningDropsTheLastYearsBranchesAndGroupsButKeepsCourses)
{
    std::vector<ProgramRow> rows = rowsOfArray();
    rows[0].years = 3;
    ASSERT_EQ(applyProgramRows(rows), 0);
    EXPECT_EQ(getBranchById(branchArray, branchCount, 40), nullptr);
    EXPECT_EQ(getGroupById(400), nullptr);
    EXPECT_EQ(getGroupById(401), nullptr);
    EXPECT_EQ(branchCount, 2);
    EXPECT_EQ(groupCount, 2);
    EXPECT_EQ(courseMap.count, 3);  // course 1 stays, with no branch left
    EXPECT_EQ(getCourseById(1)->branches.count, 0);
    EXPECT_EQ(scheduleEntityCount, 3);
    EXPECT_EQ(studentArray[0].group_id.count, 0);  // group 400 is gone, so is the student's place in it
    EXPECT_EQ(studentArray[0].course_id.count, 2);
    expectNoDanglingIds();
}

TEST_F(ProgramCascade, DeletingAProgrammeTakesEverythingOfItsBranchesAlong)
{
    std::vector<ProgramRow> rows = rowsOfArray();
    rows.erase(rows.begin());
    ASSERT_EQ(applyProgramRows(rows), 0);
    ASSERT_EQ(studyProgramCount, 2);
    EXPECT_EQ(studyProgramArray[1].id, 2);
    EXPECT_EQ(branchCount, 1);
    EXPECT_EQ(groupCount, 1);
    // Course 2 shared branch 10 with branch 40: it lost 10, then 40 was its
    // only branch, so it went with its lesson like course 1.
    EXPECT_EQ(courseMap.count, 1);
    EXPECT_NE(getCourseById(3), nullptr);
    EXPECT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(studentArray[0].course_id.count, 0);
    EXPECT_EQ(studentArray[0].group_id.count, 0);
    expectNoDanglingIds();
}

TEST_F(ProgramCascade, RowsAreStoredInTheirOrderWithTheirCodes)
{
    std::vector<ProgramRow> rows = rowsOfArray();
    rows.insert(rows.begin() + 1, {"New", 12, "NEW", 7});
    rows[0].code = "";
    rows[2].code = "CH";
    ASSERT_EQ(applyProgramRows(rows), 0);
    ASSERT_EQ(studyProgramCount, 4);
    EXPECT_EQ(studyProgramArray[0].id, 0);
    EXPECT_EQ(studyProgramArray[2].id, 7);
    EXPECT_EQ(studyProgramArray[2].years, 9);  // kept within 1..9
    EXPECT_EQ(studyProgramArray[2].code, std::optional<std::string>("NEW"));
    EXPECT_FALSE(studyProgramArray[1].code.has_value());
    EXPECT_EQ(studyProgramArray[3].code, std::optional<std::string>("CH"));
    EXPECT_EQ(branchCount, 3);
}

TEST_F(ProgramCascade, MoreRowsThanTheArrayHoldsChangeNothing)
{
    std::vector<ProgramRow> rows = rowsOfArray();
    for (int id = 3; static_cast<int>(rows.size()) <= MAX_PROGRAM_ROWS; id++)
        rows.push_back({"P", 3, "", id});
    EXPECT_EQ(applyProgramRows(rows), -1);
    EXPECT_EQ(studyProgramCount, 3);
    rows.pop_back();
    EXPECT_EQ(applyProgramRows(rows), 0);
    EXPECT_EQ(studyProgramCount, STUDY_PROGRAM_CAPACITY);
}

TEST_F(ProgramCascade, NewIdsStayAboveIdsStillNamedOrHandedOut)
{
    EXPECT_GE(firstFreeProgramId(), 3);
    branchArray[0].program_id = 9;  // a branch naming a programme that is gone
    EXPECT_GE(firstFreeProgramId(), 10);
    noteProgramIdIssued(25);
    EXPECT_GE(firstFreeProgramId(), 26);
}

TEST_F(ProgramCascade, ADeletedProgrammesIdIsNotHandedOutAgain)
{
    // Above every id an earlier test of this program may have handed out.
    addProgram(900, "Physics", 3);
    std::vector<ProgramRow> rows = rowsOfArray();
    rows.pop_back();
    ASSERT_EQ(applyProgramRows(rows), 0);
    ASSERT_EQ(getStudyProgramById(studyProgramArray, studyProgramCount, 900), nullptr);
    EXPECT_GT(firstFreeProgramId(), 900);
}
