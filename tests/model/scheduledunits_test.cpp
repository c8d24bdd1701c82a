// Recount of placed units, selection-filter defaults and list rules, and the
// tutor availability tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "programrecords.h"

namespace {

bool operator==(const SelectionFilter &a, const SelectionFilter &b)
{
    return a.programId == b.programId && a.year == b.year && a.branchId == b.branchId && a.groupId == b.groupId &&
           a.courseId == b.courseId && a.studentId == b.studentId;
}

std::string show(const SelectionFilter &f)
{
    return "{" + std::to_string(f.programId) + ", " + std::to_string(f.year) + ", " + std::to_string(f.branchId) +
           ", " + std::to_string(f.groupId) + ", " + std::to_string(f.courseId) + ", " +
           std::to_string(f.studentId) + "}";
}

// A small faculty: two programmes, branches of years 1 and 2, groups,
// students and courses, with a few references that name nothing.
class ScheduledUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        addProgram(0, "(none)", 4);
        addProgram(1, "Računalništvo", 3);
        addProgram(2, "Matematika", 2);
        addBranch(10, 1, 2, "UN");
        addBranch(11, 1, 2, "VS");
        addBranch(12, 2, 2, "Finančna");
        addBranch(13, 1, 1, "Prvi");
        addGroup(20, 10, "UN-1");
        addGroup(21, 10, "UN-2");
        addGroup(22, 11, "VS-1");
        addGroup(23, 12, "FIN-1");
        addGroup(24, 99, "Orphan");  // its branch is gone
        addStudent(30, {20, 21});
        addStudent(31, {22});
        addStudent(32, {});          // no group: never listed
        addStudent(33, {24, 999});   // only references that lead nowhere
        addStudent(34, {23});
        addCourse(40, {11});
        addCourse(41, {10, 12});
        addCourse(42, {99});
        addCourse(43, {13});
    }
    void TearDown() override { freeDataModel(); }

    void addBranch(int id, int programId, int year, const char *name)
    {
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = programId;
        b.year = year;
        setFixedText(b.name, name);
    }
    void addGroup(int id, int branchId, const char *name)
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        g.branch_id = branchId;
        setFixedText(g.name, name);
    }
    void addStudent(int id, std::vector<int> groups)
    {
        Student &s = studentArray[studentCount++];
        s.id = id;
        s.year = 2;
        for (int g : groups)
            AddToIntList(&s.group_id, g);
    }
    Course *addCourse(int id, std::vector<int> branches)
    {
        Course *course = allocCourse(id);
        course->name = "Course " + std::to_string(id);
        for (int b : branches)
            AddToIntList(&course->branches, b);
        EXPECT_EQ(0, AddElement(&courseMap, id, course));
        return course;
    }
    // One part, one turn with the tutors, and turn parts with these ids.
    Turn *addTurn(Course *course, int turnId, std::vector<int> turnPartIds, std::vector<int> tutors = {})
    {
        CoursePart *part = static_cast<CoursePart *>(GetElementById(&course->courseParts, 1));
        if (part == nullptr) {
            part = allocCoursePart(1, course);
            EXPECT_EQ(0, AddElement(&course->courseParts, 1, part));
        }
        Turn *turn = allocTurn(turnId, part);
        EXPECT_EQ(0, AddElement(&part->turns, turnId, turn));
        for (int t : tutors)
            AddToIntList(&turn->tutors, t);
        for (int id : turnPartIds)
            EXPECT_EQ(0, AddElement(&turn->turnParts, id, allocTurnPart(id, turn)));
        return turn;
    }
    void addLesson(int id, int courseId, int turnPartId, int day, int start, int duration, int fromWeek, int toWeek)
    {
        ScheduleEntity &l = scheduleEntityArray[scheduleEntityCount++];
        l.id = id;
        l.course_id = courseId;
        l.turn_part_id = turnPartId;
        l.room_id = 1;
        l.day = day;
        l.units_in_day = start;
        l.duration = duration;
        l.fromWeek = fromWeek;
        l.toWeek = toWeek;
    }
};

TEST_F(ScheduledUnitsTest, RecountAddsEvenUnitsTimesWeeks)
{
    Course *course = getCourseById(41);
    addTurn(course, 60, {70, 71, 72});
    getTurnPartOfCourse(41, 72)->scheduledUnits = 99;  // stale from an earlier count
    addLesson(1, 41, 70, 0, 0, 3, 1, 10);   // 3 units count as 4, ten weeks
    addLesson(2, 41, 71, 1, 4, 2, 5, 5);    // one week
    addLesson(3, 41, 70, 2, 8, 2, 1, 1);    // adds to the first turn part

    recountScheduledUnits();

    EXPECT_EQ(42, getTurnPartOfCourse(41, 70)->scheduledUnits);
    EXPECT_EQ(2, getTurnPartOfCourse(41, 71)->scheduledUnits);
    EXPECT_EQ(0, getTurnPartOfCourse(41, 72)->scheduledUnits);
}

TEST_F(ScheduledUnitsTest, RecountReportsLessonWithoutTurnPartAndGoesOn)
{
    addTurn(getCourseById(41), 60, {70});
    addLesson(7, 41, 99, 0, 0, 2, 1, 1);    // turn part gone
    addLesson(8, 77, 70, 0, 0, 2, 1, 1);    // course gone
    addLesson(9, 41, 70, 0, 0, 2, 1, 2);

    testing::internal::CaptureStdout();
    recountScheduledUnits();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ("Oh, no! Cannot find turn part for ScheduleEntity! [id=7]\n"
              "Oh, no! Cannot find turn part for ScheduleEntity! [id=8]\n",
              out);
    EXPECT_EQ(4, getTurnPartOfCourse(41, 70)->scheduledUnits);
}

TEST_F(ScheduledUnitsTest, RecountIgnoresBrokenWeekRanges)
{
    addTurn(getCourseById(41), 60, {70});
    addLesson(1, 41, 70, 0, 0, 2, 10, 3);   // last week before the first
    recountScheduledUnits();
    EXPECT_EQ(0, getTurnPartOfCourse(41, 70)->scheduledUnits);
}

TEST_F(ScheduledUnitsTest, CompleteSelectionFilter)
{
    struct Case {
        SelectionFilter in;
        SelectionFilter out;
    } cases[] = {
        // first programme, its first branch of year 2, first course and student of it; group -1 kept
        {{0, 2, 0, -1, -1, 0}, {1, 2, 10, -1, 41, 30}},
        {{0, 2, 0, 0, -1, 0}, {1, 2, 10, 20, 41, 30}},
        // a course already chosen and a student of -1 are kept
        {{0, 2, 0, 0, 43, -1}, {1, 2, 10, 20, 43, -1}},
        // year 1: the branch has no group and no student
        {{0, 1, 0, 0, -1, 0}, {1, 1, 13, 0, 43, 0}},
        // no branch in year 3: only the programme is set
        {{0, 3, 0, 0, -1, 0}, {1, 3, 0, 0, -1, 0}},
        // a branch already chosen stops after the programme
        {{0, 2, 11, 0, -1, 0}, {1, 2, 11, 0, -1, 0}},
        // a programme already chosen: nothing changes
        {{2, 2, 0, 0, -1, 0}, {2, 2, 0, 0, -1, 0}},
    };
    for (const Case &c : cases) {
        SelectionFilter f = c.in;
        completeSelectionFilter(&f);
        EXPECT_TRUE(f == c.out) << show(c.in) << " gave " << show(f);
    }
    completeSelectionFilter(nullptr);  // must not crash
}

TEST_F(ScheduledUnitsTest, CompleteSelectionFilterWithoutProgrammesChangesNothing)
{
    studyProgramCount = 1;  // only the no-programme entry
    SelectionFilter f = {0, 2, 0, -1, -1, 0};
    completeSelectionFilter(&f);
    EXPECT_TRUE(f == (SelectionFilter{0, 2, 0, -1, -1, 0})) << show(f);
}

TEST_F(ScheduledUnitsTest, YearCount)
{
    EXPECT_EQ(4, filterYearCount(0));   // the largest, entry 0 included
    EXPECT_EQ(3, filterYearCount(1));
    EXPECT_EQ(2, filterYearCount(2));
    EXPECT_EQ(4, filterYearCount(77));  // unknown programme: entry 0's years

    studyProgramArray[0].years = 0;
    studyProgramArray[1].years = 0;
    EXPECT_EQ(1, filterYearCount(1));   // never an empty list
    EXPECT_EQ(2, filterYearCount(0));
    studyProgramArray[2].years = 2000000000;  // from a broken document
    EXPECT_EQ(FILTER_MAX_YEARS, filterYearCount(2));

    studyProgramCount = 1;
    studyProgramArray[0].years = 0;
    EXPECT_EQ(1, filterYearCount(0));
    studyProgramCount = 0;
    EXPECT_EQ(4, filterYearCount(5));
}

TEST_F(ScheduledUnitsTest, ListRules)
{
    struct Case {
        SelectionFilter filter;
        std::vector<int> branches, groups, courses, students;
    } cases[] = {
        {{0, 2, 0, -1, -1, -1}, {10, 11, 12}, {20, 21, 22, 23}, {40, 41}, {30, 31, 34}},
        {{1, 2, 0, -1, -1, -1}, {10, 11}, {20, 21, 22}, {40, 41}, {30, 31}},
        {{2, 2, 0, -1, -1, -1}, {12}, {23}, {41}, {34}},
        {{1, 2, 10, -1, -1, -1}, {10, 11}, {20, 21}, {41}, {30}},
        {{1, 1, 0, -1, -1, -1}, {13}, {}, {43}, {}},
        {{1, 3, 0, -1, -1, -1}, {}, {}, {}, {}},
        // a branch id that names nothing: its own id still selects
        {{1, 2, 99, -1, -1, -1}, {10, 11}, {24}, {42}, {33}},
    };
    for (const Case &c : cases) {
        std::vector<int> branches, groups, courses, students;
        for (int i = 0; i < branchCount; i++)
            if (filterBranchMatches(&c.filter, &branchArray[i]))
                branches.push_back(branchArray[i].id);
        for (int i = 0; i < groupCount; i++)
            if (filterGroupMatches(&c.filter, &groupArray[i]))
                groups.push_back(groupArray[i].id);
        for (int i = 0; i < courseMap.count; i++) {
            const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
            if (filterCourseMatches(&c.filter, course))
                courses.push_back(course->id);
        }
        for (int i = 0; i < studentCount; i++)
            if (filterStudentMatches(&c.filter, &studentArray[i]))
                students.push_back(studentArray[i].id);
        EXPECT_EQ(c.branches, branches) << show(c.filter);
        EXPECT_EQ(c.groups, groups) << show(c.filter);
        EXPECT_EQ(c.courses, courses) << show(c.filter);
        EXPECT_EQ(c.students, students) << show(c.filter);
    }
}

TEST_F(ScheduledUnitsTest, CascadeResetsLowerSteps)
{
    const SelectionFilter start = {1, 3, 10, 20, 41, 30};
    struct Case {
        int step, value, refill;
        SelectionFilter out;
    } cases[] = {
        {FILTER_STEP_PROGRAM, 1, 0, start},                   // the same programme: nothing
        {FILTER_STEP_PROGRAM, 0, 1, {0, 3, 0, -1, -1, -1}},   // all programmes: year stays
        {FILTER_STEP_PROGRAM, 2, 1, {2, 2, 0, -1, -1, -1}},   // year cut to the programme's 2
        {FILTER_STEP_YEAR, 3, 0, start},
        {FILTER_STEP_YEAR, 1, 1, {1, 1, 0, -1, -1, -1}},
        {FILTER_STEP_BRANCH, 10, 0, start},
        {FILTER_STEP_BRANCH, 11, 1, {1, 3, 11, -1, -1, -1}},
        {FILTER_STEP_BRANCH, 0, 1, {1, 3, 0, -1, -1, -1}},
        {FILTER_STEP_GROUP, 21, 0, {1, 3, 10, 21, 41, 30}},
        {FILTER_STEP_COURSE, 40, 0, {1, 3, 10, 20, 40, 30}},
        {FILTER_STEP_STUDENT, 31, 0, {1, 3, 10, 20, 41, 31}},
        {FILTER_STEP_COUNT, 5, 0, start},                      // not a step: nothing
    };
    for (const Case &c : cases) {
        SelectionFilter f = start;
        EXPECT_EQ(c.refill, applySelectionFilterChange(&f, c.step, c.value)) << c.step << "=" << c.value;
        EXPECT_TRUE(f == c.out) << c.step << "=" << c.value << " gave " << show(f);
    }
}

TEST_F(ScheduledUnitsTest, ShorterProgrammeCutsYearAndAllProgrammesKeepsIt)
{
    studyProgramArray[0].years = 5;
    SelectionFilter f = {0, 4, 0, -1, -1, -1};
    applySelectionFilterChange(&f, FILTER_STEP_PROGRAM, 1);  // 3 years
    EXPECT_EQ(3, f.year);
    applySelectionFilterChange(&f, FILTER_STEP_PROGRAM, 0);
    EXPECT_EQ(3, f.year);
    EXPECT_EQ(0, f.programId);
}

TEST_F(ScheduledUnitsTest, TutorBlockedByCodesOtherThanWanted)
{
    Tutor &tutor = tutorArray[tutorCount++];
    tutor.id = 5;
    for (int code = 0; code <= 5; code++) {
        clearPeriodGridList(&tutor.reservations);
        WeekGrid grid;
        grid.codes[2][10] = code;
        ASSERT_EQ(0, insertPeriodGrid(&tutor.reservations, 3, 4, &grid));
        int blocked = code >= 1 && code <= 4;
        EXPECT_EQ(blocked, isTutorBlocked(5, 1, 3, 2, 10, 1)) << "code " << code;
        EXPECT_EQ(blocked, isTutorBlocked(5, 4, 9, 2, 9, 2)) << "code " << code;
        EXPECT_EQ(0, isTutorBlocked(5, 1, 2, 2, 10, 1)) << "weeks outside the period";
        EXPECT_EQ(0, isTutorBlocked(5, 3, 4, 2, 11, 4)) << "units after the cell";
        EXPECT_EQ(0, isTutorBlocked(5, 3, 4, 1, 10, 1)) << "another day";
        // Ranges reaching outside the year and the day are clipped, never walked.
        EXPECT_EQ(blocked, isTutorBlocked(5, -1000000, 2000000000, 2, -5, 2000000000)) << "code " << code;
        EXPECT_EQ(0, isTutorBlocked(5, 1, 52, 2, 30, 5));
    }
    EXPECT_EQ(0, isTutorBlocked(6, 1, 52, 2, 10, 1));  // no such tutor
}

TEST_F(ScheduledUnitsTest, TutorsFreeUnlessALessonOfTheirTurnOverlaps)
{
    addTurn(getCourseById(41), 60, {70}, {5, 7});
    addLesson(1, 41, 70, 1, 4, 2, 1, 4);        // day 1, units 4-5, weeks 1-4
    addLesson(2, 41, 99, 1, 4, 2, 1, 4);        // its turn part is gone: ignored
    struct Case {
        std::vector<int> tutors;
        int fromWeek, toWeek, day, start, duration, free;
    } cases[] = {
        {{5}, 4, 6, 1, 5, 2, 0},      // weeks overlap in week 4, units in unit 5
        {{7}, 1, 1, 1, 3, 2, 0},      // the other tutor of the turn, unit 4
        {{6, 5}, 2, 2, 1, 4, 1, 0},   // any of the given tutors
        {{5}, 5, 6, 1, 4, 2, 1},      // weeks after
        {{5}, 1, 4, 2, 4, 2, 1},      // another day
        {{5}, 1, 4, 1, 6, 2, 1},      // units after
        {{5}, 1, 4, 1, 2, 2, 1},      // units before (2-3)
        {{6}, 1, 4, 1, 4, 2, 1},      // not a tutor of the turn
        {{}, 1, 4, 1, 4, 2, 1},       // nobody asked
    };
    for (const Case &c : cases) {
        IntList tutors = NewIntList(1, 1);
        for (int t : c.tutors)
            AddToIntList(&tutors, t);
        EXPECT_EQ(c.free, areTutorsFree(&tutors, c.fromWeek, c.toWeek, c.day, c.start, c.duration))
            << "weeks " << c.fromWeek << "-" << c.toWeek << " day " << c.day << " start " << c.start;
        DiscardIntList(&tutors);
    }
    EXPECT_EQ(1, areTutorsFree(nullptr, 1, 4, 1, 4, 2));
}

}  // namespace
