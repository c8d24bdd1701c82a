// What the occupancy panel computes without a window: the markers of its
// cells, the details of a cell, and the length and weeks a turn part's next
// lesson is offered with.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/occupancy.h"
#include "model/calendar.h"
#include "model/options.h"
#include "platform/msgformat.h"
#include "plan_helpers.h"
#include "schedule_fixture.h"

using namespace schedtest;

namespace {

// Fixture that reuses ScheduleYear's turn parts, rooms, tutors and groups. Each test adds its own
// hour plan, lessons and reservations on top.
class Occupancy : public ScheduleYear {
public:
    // These five markers give the cell strings below an eleven-character width, with markers at
    // columns 0, 2 and 4. The equal pairs mean each expected string shows only the column a marker
    // lands in.
    static OccupancyMarkers letters() { return {"A", "B", "B", "C", "C"}; }
};

TEST_F(Occupancy, InsertOffersTheNextLessonOfTheRunAndWeeksOnlyInsideTheYear)
{
    // Each case sets one turn part's hour plan and places lessons on it. It then checks the
    // length, partial flag and week range that planOccupancyInsert offers for mainWeek.
    struct Case {
        const char *name;
        bool modular;
        const char *hours;
        std::vector<std::array<int, 3>> lessons;  // duration, first week, last week
        int length, partial, first, last;
    };
    const int mainWeek = 7;
    // Worked cases: with "1-15:2+2" and both lessons placed in weeks 1-10, only weeks 11..15 stay
    // open, so 4 units are offered there. With modular "0:12", 24 units are needed and 8 are
    // placed, so 16 are offered in mainWeek alone.
    const Case cases[] = {
        {"semester, nothing placed", false, "1-15:2+2", {}, 4, 1, 1, 15},
        {"semester, first lesson placed", false, "1-15:2+2", {{4, 1, 15}}, 4, 1, 1, 15},
        {"semester, both placed in weeks 1-10", false, "1-15:2+2", {{4, 1, 10}, {4, 1, 10}}, 4, 1, 11, 15},
        {"semester, lengths 3+1 with 3 placed", false, "1-15:3+1", {{6, 1, 15}}, 2, 1, 1, 15},
        // Nothing is left: the default length over the part's whole period,
        // never a partial range of week 0.
        {"semester part full", false, "1-15:2+2", {{4, 1, 15}, {4, 1, 15}}, 2, 0, 0, 0},
        {"semester part over-scheduled", false, "1-15:2", {{4, 1, 15}, {2, 3, 3}}, 2, 0, 0, 0},
        // Each week lacks half an hour only: no whole lesson to offer.
        {"semester, one unit left a week", false, "1-15:1", {{1, 1, 15}}, 2, 0, 0, 0},
        {"modular 24 needed, 8 placed", true, "0:12", {{8, 3, 3}}, 16, 1, mainWeek, mainWeek},
        {"modular 50 needed", true, "0:25", {}, 20, 1, mainWeek, mainWeek},
        {"modular fully scheduled", true, "0:4", {{8, 3, 3}}, 2, 1, mainWeek, mainWeek},
        {"modular over-scheduled", true, "0:2", {{8, 3, 3}}, 2, 1, mainWeek, mainWeek},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping all lessons stops earlier cases from adding to this one's counts. setPartPlan
        // then replaces the part's plan.
        scheduleEntityCount = 0;
        TurnPart *tp = c.modular ? tpC1 : tpA1;
        setPartPlan(tp, c.hours, c.modular ? 20 : 1, c.modular ? 30 : 15);
        for (const auto &l : c.lessons)
            addLesson(tp, ROOM_A, 0, 0, l[0], l[1], l[2]);
        // The scheduled-unit totals must be recounted after the lessons are added, because the
        // plan reads them.
        recountScheduledUnits();
        OccupancyInsertPlan plan = planOccupancyInsert(tp, mainWeek);
        EXPECT_EQ(plan.length, c.length);
        EXPECT_EQ(plan.partial, c.partial);
        EXPECT_EQ(plan.firstWeek, c.first);
        EXPECT_EQ(plan.lastWeek, c.last);

        // The lesson dialog then proposes weeks inside the year.
        applyOccupancyInsertPlan(plan);
        // Every case must still give the new-lesson dialog weeks within 1..52, including the full
        // parts whose plan holds weeks 0..0.
        prepareScheduleEntityForNew(courseOf(tp), tp->id, ROOM_A, 1, 4, plan.length);
        EXPECT_GE(editedScheduleEntity.fromWeek, 1);
        EXPECT_LE(editedScheduleEntity.fromWeek, editedScheduleEntity.toWeek);
        EXPECT_LE(editedScheduleEntity.toWeek, 52);
    }
}

TEST_F(Occupancy, OverScheduledRunIsMinusOneWithWeeksSet)
{
    // This plan asks for 2 hours, that is 4 units, a week. The 6-unit lesson over the same weeks
    // places more than that.
    setPartPlan(tpA1, "1-15:2", 1, 15);
    addLesson(tpA1, ROOM_A, 0, 0, 6, 1, 15);
    recountScheduledUnits();
    // The 99 sentinels show that the call writes 0 to both weeks, not that they were left
    // untouched.
    int first = 99, last = 99;
    // findInsertWeekRun prints a fixed line in this state. Capturing stdout checks that line and
    // keeps it out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(findInsertWeekRun(tpA1, &first, &last), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Should not happen!!!\n");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    // When no run exists, the duration suggestion is 0.
    EXPECT_EQ(suggestLessonDuration(tpA1, &first, &last), 0);
}

TEST_F(Occupancy, RemainingUnitsFollowThePlanEntryOfTheWeek)
{
    // Units are twice the hours. Weeks 1-10 need 4 units and weeks 11-15 need 6.
    setPartPlan(tpA1, "1-10:2,11-15:3", 1, 15);
    addLesson(tpA1, ROOM_A, 0, 0, 3, 5, 12);
    addLesson(tpA2, ROOM_A, 1, 0, 2, 1, 15);  // another turn part: not counted
    EXPECT_EQ(sumScheduledUnits(tpA1->id, 5), 3);
    EXPECT_EQ(sumScheduledUnits(tpA1->id, 4), 0);
    // Week 4 has nothing placed, so 4 remain. Week 5 has the 3-unit lesson, so 4-3=1. Week 12
    // gives 6-3=3. Week 20 is outside the plan and gives 0.
    EXPECT_EQ(getRemainingUnits(tpA1, 4), 4);
    EXPECT_EQ(getRemainingUnits(tpA1, 5), 1);
    EXPECT_EQ(getRemainingUnits(tpA1, 12), 3);
    EXPECT_EQ(getRemainingUnits(tpA1, 20), 0);
    EXPECT_EQ(getRemainingUnits(nullptr, 5), 0);
    int week = -1;
    // Week 1 is the first week with units left, and the call returns its 4 remaining units.
    EXPECT_EQ(findFirstInsertWeek(tpA1, &week), 4);
    EXPECT_EQ(week, 1);
}

TEST_F(Occupancy, MarkersGoToTheirColumnsOfTheCellText)
{
    lecturerMode = 0;
    // The last four arguments read as day, first unit, last unit and kind. So tutor 1 is blocked
    // at day 0, units 0..1, and group 2 at unit 1 only.
    block(&roomArray[0].reservations, 1, 52, 0, 0, 0, GRID_PART_TIME);
    block(&tutorArray[0].reservations, 1, 52, 0, 0, 1, GRID_BLOCKED);
    block(&groupArray[1].reservations, 1, 52, 0, 1, 1, GRID_BLOCKED);
    // A wanted period is no blocked period.
    block(&tutorArray[1].reservations, 1, 52, 3, 0, 0, GRID_WANTED);
    // This 4-unit lesson from unit 6 covers units 6..9, which is why units 5 and 10 stay empty
    // below.
    addLesson(tpA1, ROOM_A, 1, 6, 4, 1, 10);   // Tuesday units 6..9, the chosen room and tutor 1
    addLesson(tpB1, ROOM_B, 2, 0, 2, 1, 10);   // another room, tutor 2 is not chosen
    addLesson(tpA2, ROOM_B, 4, 0, 2, 20, 30);  // outside the weeks

    OccupancySelection selection;
    selection.roomId = ROOM_A;
    selection.tutorIds = {TUTOR_1, TUTOR_2};
    selection.groupIds = {GROUP_2};
    selection.fromWeek = 1;
    selection.toWeek = 10;
    selection.reservationWeek = 3;
    OccupancyCells cells;
    buildOccupancyCells(selection, letters(), cells);

    EXPECT_EQ(cells.text[0][0], "  B        ");  // room reserved (blank marker), tutor blocked
    // Unit 1 holds both blocks: tutor 1 at column 2 and group 2 at column 4.
    EXPECT_EQ(cells.text[0][1], "  B C      ");
    EXPECT_EQ(cells.text[0][2], "");
    EXPECT_EQ(cells.text[3][0], "");
    for (int unit = 6; unit <= 9; ++unit)
        EXPECT_EQ(cells.text[1][unit], "A B        ") << unit;
    EXPECT_EQ(cells.text[1][5], "");
    EXPECT_EQ(cells.text[1][10], "");
    EXPECT_EQ(cells.text[2][0], "  B        ");  // tutor 2 is chosen
    EXPECT_EQ(cells.text[4][0], "");
}

TEST_F(Occupancy, LongMarkerTextsWidenTheCellsInsteadOfOverflowing)
{
    const std::string longText(40, 'x');
    OccupancyMarkers markers{longText, longText + "T", longText, longText + "G", longText};
    // The tutor column is the first marker's 40 characters plus a space. The group column adds the
    // second marker's 41 characters and another space.
    EXPECT_EQ(occupancyTutorColumn(markers), 41);
    EXPECT_EQ(occupancyGroupColumn(markers), 83);
    addLesson(tpA1, ROOM_A, 5, 28, 6, 1, 1);  // runs past the end of the day
    OccupancySelection selection;
    selection.roomId = ROOM_A;
    selection.tutorIds = {TUTOR_1};
    selection.groupIds = {GROUP_1};
    OccupancyCells cells;
    buildOccupancyCells(selection, markers, cells);
    // No fixed eleven-character padding applies here. The three markers are joined by single
    // spaces into 124 characters.
    const std::string expected = longText + " " + longText + "T " + longText + "G";
    EXPECT_EQ(cells.text[5][28], expected);
    EXPECT_EQ(cells.text[5][29], expected);
}

TEST_F(Occupancy, LessonWhoseTurnPartIsGoneShowsCourseAndRoomOnly)
{
    const int id = addLesson(tpA1, ROOM_A, 0, 4, 2, 1, 5);
    // Pointing the lesson at a missing turn part leaves it with a course and a room but no tutors
    // or groups.
    lesson(id)->turn_part_id = 999;
    OccupancySelection selection;
    selection.roomId = ROOM_A;
    selection.tutorIds = {TUTOR_1};
    selection.groupIds = {GROUP_1};
    selection.fromWeek = 1;
    selection.toWeek = 5;
    OccupancyCells cells;
    buildOccupancyCells(selection, letters(), cells);
    EXPECT_EQ(cells.text[0][4], "A          ");
    // Both checks return 1 because the lesson has no tutor or group that could match the
    // selection.
    EXPECT_EQ(lacksSelectedTutor(selection.tutorIds, lesson(id)), 1);
    EXPECT_EQ(lacksSelectedGroup(selection.groupIds, lesson(id)), 1);

    // Text so far, course, tutors, six week numbers, groups, room, times.
    const std::string details =
        buildOccupancyDetails(selection, 0, 4, "%s%s|%s|%d%d%d%d%d%d|%s|%s|%s-%s", "#");
    // "#" is the text so far, followed by the course name. The empty field between the two bars is
    // the tutor list.
    EXPECT_EQ(details.substr(0, 11), "#Course 1||") << "no tutors";
    EXPECT_NE(details.find("||P1|"), std::string::npos) << "no groups, the room";
}

TEST_F(Occupancy, DetailsListTheLessonsThatConcernTheChoiceWithDataAsArguments)
{
    setDefaultTimeLabels();
    lecturerMode = 0;
    // The course name holds conversion specifiers so the test can check that data is passed as
    // arguments, never as the format. The expected strings double each % so that formatMessage
    // yields it literally.
    getCourseById(courseOf(tpA1))->name = "50%s off %d";
    // This lesson covers units 4..6 in weeks 2-3, so it includes unit 5 and shows 09:00 - 10:30.
    addLesson(tpA1, ROOM_A, 2, 4, 3, 2, 3);
    addLesson(tpB1, ROOM_B, 2, 5, 2, 1, 15);  // other room, tutor and group: left out
    // Units 3..6 include unit 5. Group 2 alone selects this lesson.
    addLesson(tpA2, ROOM_B, 2, 3, 4, 1, 1);   // chosen by group 2
    OccupancySelection selection;
    selection.roomId = ROOM_A;
    selection.groupIds = {GROUP_2};
    selection.fromWeek = 1;
    selection.toWeek = 15;
    const std::string format = "%s%s / %s / %d.%d. (%d) - %d.%d. (%d) / %s / %s / %s - %s\n";
    const std::string details = buildOccupancyDetails(selection, 2, 5, format, "--\n");
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0, d3 = 0, m3 = 0;
    // Each lesson's week range is shown as the day and month where its first week starts and its
    // last week ends.
    getWeekBounds(2, &d1, &m1, nullptr, nullptr);
    getWeekBounds(3, nullptr, nullptr, &d2, &m2);
    getWeekBounds(1, nullptr, nullptr, &d3, &m3);
    int dd = 0, mm = 0;
    getWeekBounds(1, &dd, &mm, nullptr, nullptr);
    const std::string first = formatMessage("50%%s off %%d / Novak / %d.%d. (2) - %d.%d. (3) / G1 / P1 / 09:00 - 10:30\n",
                                            d1, m1, d2, m2);
    const std::string second =
        formatMessage("50%%s off %%d / Novak / %d.%d. (1) - %d.%d. (1) / G2 / P2 / 08:30 - 10:30\n", dd, mm, d3, m3);
    // The separator comes before each lesson and once more after the last one.
    EXPECT_EQ(details, "--\n" + first + "--\n" + second + "--\n");
    EXPECT_EQ(buildOccupancyDetails(selection, 2, 20, format, "--\n"), "");
    // Unit 20 holds no lesson and day -1 is outside the grid, so both give empty text.
    EXPECT_EQ(buildOccupancyDetails(selection, -1, 0, format, "--\n"), "");
}

} // namespace
