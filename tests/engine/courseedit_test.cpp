// Changes the course screen makes to its working copy: turn-part counts,
// new parts and their weeks, the hours text of the turn table, tutors.
#include "course_fixture.h"

#include "model/calendar.h"
#include "model/durationdetail.h"

using namespace coursetest;
using CourseEdit = CourseYear;

TEST_F(CourseEdit, TypedTurnPartCountAddsOrListsTurnParts)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    Turn *turnB = editedTurnPart(tpB1->id)->turn;
    int first = nextTurnPartId;
    EXPECT_GT(first, tpC1->id);

    ASSERT_EQ(setTurnPartCount(turnB, 3), TURN_PART_COUNT_SET);
    ASSERT_EQ(turnB->turnParts.count, 3);
    EXPECT_EQ(static_cast<TurnPart *>(GetElementByIndex(&turnB->turnParts, 1))->id, first);
    EXPECT_EQ(static_cast<TurnPart *>(GetElementByIndex(&turnB->turnParts, 2))->id, first + 1);

    ASSERT_EQ(setTurnPartCount(turnB, 1), TURN_PART_COUNT_SET);
    ASSERT_EQ(deletedTurnPartIds.count, 2);
    EXPECT_EQ(deletedTurnPartIds.items[0], first + 1);
    EXPECT_EQ(deletedTurnPartIds.items[1], first);

    // Bounds: nothing changes for a count the turn cannot have.
    for (int n : {-1, MAX_TURN_PARTS_PER_TURN + 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(setTurnPartCount(turnB, n), TURN_PART_COUNT_REFUSED);
        EXPECT_EQ(turnB->turnParts.count, 1);
    }
    EXPECT_EQ(setTurnPartCount(turnB, 0), TURN_PART_COUNT_SET);
    EXPECT_EQ(turnB->turnParts.count, 0);
    EXPECT_EQ(setTurnPartCount(turnB, 0), TURN_PART_COUNT_SET);
    EXPECT_EQ(setTurnPartCount(nullptr, 2), TURN_PART_COUNT_REFUSED);
    // The stored course is untouched until applied.
    EXPECT_EQ(tpB1->turn->turnParts.count, 1);
}

TEST_F(CourseEdit, TurnsStopAtTheirLimit)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    CoursePart *part = editedPart();
    while (part->turns.count < MAX_TURNS_PER_PART)
        ASSERT_NE(addTurnWithOnePart(part), nullptr);
    EXPECT_EQ(addTurnWithOnePart(part), nullptr);
    EXPECT_EQ(part->turns.count, MAX_TURNS_PER_PART);
}

TEST_F(CourseEdit, NewPartTakesTheSemesterOfTheChosenWeek)
{
    setDefaultSchoolYearSettings();
    ASSERT_EQ(setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear), 0);
    int winterFrom = 0, winterTo = 0, summerFrom = 0, summerTo = 0;
    getSemesterWeeks(&winterFrom, &winterTo, &summerFrom, &summerTo);
    ASSERT_LT(winterFrom + 5, summerTo);
    struct Case {
        int week;
        int winter;
    } cases[] = {{winterFrom, 1}, {winterFrom + 4, 1}, {winterFrom + 5, 0}, {summerTo, 0}, {summerTo + 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.week);
        ASSERT_EQ(beginEditCourse(course1), 0);
        CoursePart *part = newCoursePart(editedCourse, 2, c.week);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->fromWeek, c.winter ? winterFrom : summerFrom);
        EXPECT_EQ(part->toWeek, c.winter ? winterTo : summerTo);
        EXPECT_EQ(part->turns.count, 1);
        EXPECT_EQ(newCoursePart(editedCourse, 2, c.week), nullptr) << "a course has one part per type";
    }
    setSchoolYearStart(3, 10, 2005);  // the calendar's own start, as other suites expect it
}

TEST_F(CourseEdit, ImpossibleSemesterDatesStillGiveWeeksOfTheYear)
{
    winterFromDay = 31;
    winterFromMonth = 4;  // no such date: week -1
    summerToDay = 30;
    summerToMonth = 2;
    ASSERT_EQ(beginEditCourse(course1), 0);
    for (int week : {1, 30}) {
        SCOPED_TRACE(week);
        freeCoursePart(static_cast<CoursePart *>(GetElementById(&editedCourse->courseParts, 2)));
        RemoveElementById(&editedCourse->courseParts, 2);
        CoursePart *part = newCoursePart(editedCourse, 2, week);
        ASSERT_NE(part, nullptr);
        EXPECT_GE(part->fromWeek, 1);
        EXPECT_LE(part->toWeek, 52);
        EXPECT_LE(part->fromWeek, part->toWeek);
    }
    setDefaultSchoolYearSettings();
}

TEST_F(CourseEdit, ASummerEndAfterWeek52EndsTheSummerPartWithWeek52)
{
    // An older document's summer end on the day before the start lies after
    // week 52; the week numbers call it week 1, which gave parts of 20-20.
    setDefaultSchoolYearSettings();
    ASSERT_EQ(setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear), 0);
    ASSERT_EQ(subtractDays(winterFromDay, winterFromMonth, 1, &summerToDay, &summerToMonth), 0);
    ASSERT_EQ(isAfterWeek52(summerToDay, summerToMonth), 1);
    int summerFrom = 0, summerTo = 0;
    getSemesterWeeks(nullptr, nullptr, &summerFrom, &summerTo);
    EXPECT_EQ(summerTo, 52);
    ASSERT_EQ(beginEditCourse(course1), 0);
    CoursePart *part = newCoursePart(editedCourse, 2, summerFrom + 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->fromWeek, summerFrom);
    EXPECT_EQ(part->toWeek, 52);
    setDefaultSchoolYearSettings();
    setSchoolYearStart(3, 10, 2005);
}

TEST_F(CourseEdit, TurnHoursText)
{
    struct Case {
        const char *plan;
        int turnParts;
        const char *text;
    } cases[] = {
        {"1-15:2", 2, "2"},  // one entry over the part's weeks: as stored
        {"1-15:2+2", 3, "2+2"},
        {"1-5:2,6-15:4", 2, "1-5:4, 6-15:8"},
        {"3:2", 2, "3:4"},
        {"1-10:2", 1, "1-10:2"},
        {"", 2, ""},
    };
    ASSERT_EQ(beginEditCourse(course1), 0);
    Turn *turn = editedTurnPart(tpA1->id)->turn;
    CoursePart *part = editedPart();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plan);
        freeDurationDetail(&part->dur_str);
        parseDurStr(&part->dur_str, c.plan);
        setTurnPartCount(turn, c.turnParts);
        EXPECT_EQ(formatTurnHours(turn, 1, 15), c.text);
    }
}

TEST_F(CourseEdit, WeeksAndHoursOfAPart)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    CoursePart *part = editedPart();
    setCoursePartWeeks(part, 5, 3);  // TO is pulled up to FROM
    EXPECT_EQ(part->fromWeek, 5);
    EXPECT_EQ(part->toWeek, 5);
    setCoursePartWeeks(part, 2, 14);  // a one-entry plan follows
    EXPECT_EQ(formatDurStr(&part->dur_str), "2-14:2");

    EXPECT_EQ(changeCoursePartHours(part, "2-5:3,", 0), -1);  // half typed: kept
    EXPECT_EQ(formatDurStr(&part->dur_str), "2-14:2");
    EXPECT_EQ(changeCoursePartHours(part, "2+2", 0), 0);
    EXPECT_EQ(formatDurStr(&part->dur_str), "2-14:2+2");
    EXPECT_EQ(changeCoursePartHours(part, "0", 1), -1);
    EXPECT_EQ(changeCoursePartHours(part, "30", 1), 0);
    EXPECT_EQ(formatDurStr(&part->dur_str), "0-0:30");
}

// The screen's hours text against the plan: a text that never reached the
// plan must not pass for it.
TEST_F(CourseEdit, AnHoursTextIsThePlanOnlyWhenThePlanCouldTakeIt)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    CoursePart *part = editedPart();
    setCoursePartWeeks(part, 1, 10);
    const std::string shown = formatDurationText(&part->dur_str, 1, 10);
    struct Case {
        std::string text;
        int modular;
        int isPlan;
    } cases[] = {
        {shown, 0, 1},        {"3", 0, 1},           {"1-5:2,6-10:4", 0, 1}, {"1-5:2; 6-10:4", 0, 0},
        {"2x", 0, 0},         {"2-5:3,", 0, 0},      {"", 0, 0},             {"4", 1, 1},
        {"0", 1, 0},          {"abc", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hoursTextIsPlan(part, c.text.c_str(), c.modular), c.isPlan);
    }
    EXPECT_EQ(formatDurationText(&part->dur_str, 1, 10), shown) << "the plan is only read";
    // A part without hours shows an empty text, which is its plan.
    freeDurationDetail(&part->dur_str);
    EXPECT_EQ(hoursTextIsPlan(part, "", 0), 1);
}

TEST_F(CourseEdit, TutorsOfATurnAndItsDefaultRoom)
{
    tutorArray[0].default_room = ROOM_B;
    ASSERT_EQ(beginEditCourse(course1), 0);
    Turn *turn = editedTurnPart(tpA1->id)->turn;
    struct Case {
        int roomBefore;
        std::vector<int> tutors;
        int roomAfter;
    } cases[] = {
        {0, {TUTOR_1}, ROOM_B},           // a new turn takes the single tutor's room
        {0, {TUTOR_1, TUTOR_2}, 0},       // two tutors: no room
        {-1, {TUTOR_1}, -1},              // read without a room: kept
        {ROOM_A, {TUTOR_1}, ROOM_A},
        {0, {TUTOR_2}, 0},                // a tutor without a default room
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.roomBefore);
        turn->room_id = c.roomBefore;
        ASSERT_EQ(setTurnTutors(turn, c.tutors), 0);
        EXPECT_EQ(std::vector<int>(turn->tutors.items, turn->tutors.items + turn->tutors.count), c.tutors);
        EXPECT_EQ(turn->room_id, c.roomAfter);
    }
    // A default room that names no room (left by a room import) is none.
    tutorArray[1].default_room = 99;
    turn->room_id = 0;
    ASSERT_EQ(setTurnTutors(turn, {TUTOR_2}), 0);
    EXPECT_EQ(turn->room_id, 0);
    EXPECT_EQ(setTurnTutors(turn, {}), -1);
    EXPECT_EQ(turn->tutors.count, 1);
}

TEST_F(CourseEdit, AScreenOpenedOutsideTheListHandsOutFreshTurnIds)
{
    nextTurnId = 1;  // stale: left from an earlier year
    ASSERT_EQ(beginEditCourse(course1), 0);
    const int fresh = getNextTurnId();
    Turn *turn = addTurnWithOnePart(editedPart());
    ASSERT_NE(turn, nullptr);
    EXPECT_GE(turn->id, fresh);
}

TEST_F(CourseEdit, NewIdsNeverMeetIdsThatLessonsStillName)
{
    // Lessons left behind by records long gone, as another program may write them.
    ScheduleEntity *orphan = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    orphan->course_id = 40;
    orphan->turn_part_id = 70;
    beginNewCourse(BRANCH_1, 1);
    EXPECT_GT(editedCourse->id, 40);
    EXPECT_GT(nextTurnPartId, 70);
    endCourseEditing();
    ASSERT_EQ(beginEditCourse(course1), 0);
    EXPECT_GT(nextTurnPartId, 70);
}

// A document names each turn's position in its part; turns added and
// removed on the screen keep those positions right.
TEST_F(CourseEdit, TurnsAddedAndRemovedKeepTheirPositions)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    CoursePart *part = editedPart();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(addTurnWithOnePart(part), nullptr);
    ASSERT_EQ(removeTurn(static_cast<Turn *>(GetElementByIndex(&part->turns, 1))), 0);
    for (int t = 0; t < part->turns.count; ++t)
        EXPECT_EQ(static_cast<Turn *>(GetElementByIndex(&part->turns, t))->index, t);
}
