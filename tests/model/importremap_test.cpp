// The rooms or tutors of another document in place of the year's: the
// references follow names, never ids, and the plan changes nothing.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/importremap.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/weekgrid.h"

namespace {

class ImportPlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        // The year: rooms 1 "A", 2 "B", 3 "C"; tutors 1 "X x", 2 "Y y".
        const char *rooms[] = {"A", "B", "C"};
        for (int i = 0; i < 3; i++) {
            roomArray[roomCount].id = i + 1;
            setFixedText(roomArray[roomCount++].name, rooms[i]);
        }
        const char *tutors[] = {"X", "Y"};
        for (int i = 0; i < 2; i++) {
            tutorArray[tutorCount].id = i + 1;
            setFixedText(tutorArray[tutorCount].surname, tutors[i]);
            setFixedText(tutorArray[tutorCount++].name, std::string(1, static_cast<char>(tutors[i][0] + 32)));
        }
        Course *course = allocCourse(getNextCourseId());
        AddElement(&courseMap, course->id, course);
        CoursePart *part = allocCoursePart(1, course);
        AddElement(&course->courseParts, 1, part);
        turn = allocTurn(getNextTurnId(), part);
        AddElement(&part->turns, turn->id, turn);
        for (int room : {1, 2, 3, 0, 7})  // 7: a room the year already lacks
            appendSchedule(scheduleEntityArray, scheduleEntityCount)->room_id = room;
        turn->room_id = 3;
        tutorArray[0].default_room = 2;
        AddToIntList(&turn->tutors, 1);
        AddToIntList(&turn->tutors, 2);
    }
    void TearDown() override { freeDataModel(); }

    static std::vector<int> lessonRooms()
    {
        std::vector<int> ids;
        for (int i = 0; i < scheduleEntityCount; i++)
            ids.push_back(scheduleEntityArray[i].room_id);
        return ids;
    }

    Turn *turn = nullptr;
};

}  // namespace

TEST_F(ImportPlan, RoomReferencesFollowTheRoomName)
{
    struct Incoming {
        int id;
        const char *name;
    };
    struct Case {
        const char *what;
        std::vector<Incoming> rooms;
        std::vector<int> lessons;  // after, by lesson
        int turn, tutor;
        int movedLessons, clearedLessons;
    } cases[] = {
        {"the same rooms, other ids", {{30, "C"}, {10, "A"}, {20, "B"}}, {10, 20, 30, 0, 0}, 30, 20, 3, 1},
        // Room 3 of the other document is another room: nothing moves into it.
        {"id 3 is another room", {{1, "A"}, {3, "Boiler house"}}, {1, 0, 0, 0, 0}, 0, 0, 0, 3},
        {"the first of two rooms of one name", {{5, "B"}, {6, "B"}}, {0, 5, 0, 0, 0}, 0, 5, 1, 3},
        {"no rooms", {}, {0, 0, 0, 0, 0}, 0, 0, 0, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh year for each case
        SetUp();
        std::vector<Room> incoming(c.rooms.size());
        for (std::size_t i = 0; i < c.rooms.size(); i++) {
            incoming[i].id = c.rooms[i].id;
            setFixedText(incoming[i].name, c.rooms[i].name);
        }
        // Room C of the year holds a blocked period and a note.
        WeekGrid grid;
        grid.codes[0][0] = GRID_OTHER_USE;
        grid.notes[0][0] = "boiler";
        ASSERT_EQ(insertPeriodGrid(&roomArray[2].reservations, 1, 5, &grid), 0);
        ASSERT_EQ(insertPeriodGrid(&roomArray[2].comments, 1, 5, &grid), 0);
        const RoomImportPlan plan = planRoomImport(incoming.data(), static_cast<int>(incoming.size()), nullptr);
        EXPECT_EQ(lessonRooms(), (std::vector<int>{1, 2, 3, 0, 7}));  // the plan changes nothing
        EXPECT_EQ(roomCount, 3);
        EXPECT_EQ(plan.yearRooms, 3);
        EXPECT_EQ(plan.moved.lessons, c.movedLessons);
        EXPECT_EQ(plan.cleared.lessons, c.clearedLessons);

        applyRoomImport(plan, incoming.data(), static_cast<int>(incoming.size()));
        EXPECT_EQ(roomCount, static_cast<int>(incoming.size()));
        EXPECT_EQ(lessonRooms(), c.lessons);
        EXPECT_EQ(turn->room_id, c.turn);
        EXPECT_EQ(tutorArray[0].default_room, c.tutor);
        // The rooms past the new count hold nothing any more.
        for (int i = roomCount; i < 3; i++) {
            EXPECT_EQ(roomArray[i].reservations.count, 0) << i;
            EXPECT_EQ(roomArray[i].reservations.capacity, 0) << i;
            EXPECT_TRUE(roomArray[i].reservations.items.empty()) << i;
            EXPECT_TRUE(roomArray[i].comments.items.empty()) << i;
        }
    }
}

TEST_F(ImportPlan, TurnTutorsFollowTheShownNameAndDefaultRoomsTheRoomName)
{
    // The other document: "Y y" as 40, "X x" twice (41, 42); its rooms 8 "C"
    // and 9 "Q". Its tutors' default rooms: 8 (the year's "C", id 3), 9 (no
    // such room in the year), 77 (no room there at all).
    Tutor incoming[3];
    const int ids[] = {40, 41, 42};
    const char *surnames[] = {"Y", "X", "X"};
    const char *names[] = {"y", "x", "x"};
    const int defaults[] = {8, 9, 77};
    for (int i = 0; i < 3; i++) {
        incoming[i].id = ids[i];
        setFixedText(incoming[i].surname, surnames[i]);
        setFixedText(incoming[i].name, names[i]);
        incoming[i].default_room = defaults[i];
    }
    Room otherRooms[2];
    otherRooms[0].id = 8;
    setFixedText(otherRooms[0].name, "C");
    otherRooms[1].id = 9;
    setFixedText(otherRooms[1].name, "Q");
    AddToIntList(&turn->tutors, 5);  // a tutor the year lacks already

    const TutorImportPlan plan = planTutorImport(incoming, 3, otherRooms, 2);
    EXPECT_EQ(turn->tutors.count, 3);
    EXPECT_EQ(plan.turnsMoved, 1);
    EXPECT_EQ(plan.turnsCleared, 1);
    EXPECT_EQ(plan.defaultRoomsCleared, 2);

    applyTutorImport(plan, incoming, 3);
    ASSERT_EQ(tutorCount, 3);
    EXPECT_EQ(std::vector<int>(turn->tutors.items, turn->tutors.items + turn->tutors.count),
              (std::vector<int>{41, 40}));
    EXPECT_EQ(tutorArray[0].default_room, 3);
    EXPECT_EQ(tutorArray[1].default_room, 0);
    EXPECT_EQ(tutorArray[2].default_room, 0);
}

// The blocked-period import: the other document's lessons block the free
// cells of the year's room of the same name, week by week; what it cannot
// place is counted, and the plan changes nothing.
TEST_F(ImportPlan, BlockedPeriodsTakeTheFreeCellsOfTheRoomOfTheSameName)
{
    // The year's lesson in A: Tuesday units 4-5, the whole year. A has
    // Tuesday unit 3 of week 2 blocked for regular students.
    ScheduleEntity &own = scheduleEntityArray[0];
    ASSERT_EQ(own.room_id, 1);
    own.day = 1;
    own.units_in_day = 4;
    own.duration = 2;
    own.fromWeek = 1;
    own.toWeek = WEEKS_IN_YEAR;
    WeekGrid grid;
    grid.codes[1][3] = GRID_BLOCKED;
    ASSERT_EQ(insertPeriodGrid(&roomArray[0].reservations, 2, 2, &grid), 0);

    // The other document: its rooms 10 "A" and 11 "Q" (the year has no Q).
    Room otherRooms[2];
    otherRooms[0].id = 10;
    setFixedText(otherRooms[0].name, "A");
    otherRooms[1].id = 11;
    setFixedText(otherRooms[1].name, "Q");
    struct Lesson {
        int room, day, unit, duration, from, to;
    } lessons[] = {
        {10, 1, 3, 4, 2, 3},  // A, Tuesday units 3-6, weeks 2-3: 8 cells
        {10, 1, 3, 2, 3, 3},  // within the first: nothing more
        {11, 0, 0, 2, 1, 1},  // Q: the year lacks it
        {0, 0, 0, 2, 1, 1},   // no room
        {99, 0, 0, 2, 1, 1},  // a room the other document does not have
    };
    std::vector<ScheduleEntity> other(std::size(lessons));
    for (std::size_t i = 0; i < other.size(); i++) {
        other[i].room_id = lessons[i].room;
        other[i].day = lessons[i].day;
        other[i].units_in_day = lessons[i].unit;
        other[i].duration = lessons[i].duration;
        other[i].fromWeek = lessons[i].from;
        other[i].toWeek = lessons[i].to;
    }

    const BlockImportPlan plan = planBlockImport(otherRooms, 2, other.data(), static_cast<int>(other.size()));
    EXPECT_EQ(getWeekGridCode(&roomArray[0].reservations, 3, 1, 3), GRID_FREE);  // the plan changes nothing
    EXPECT_EQ(plan.cells, 7);           // unit 3 of week 2 is blocked already
    EXPECT_EQ(plan.alreadyBlocked, 1);
    EXPECT_EQ(plan.clashes, 4);         // units 4 and 5 of weeks 2 and 3
    EXPECT_EQ(plan.lessonsInMissingRooms, 1);
    EXPECT_EQ(plan.missingRooms, std::vector<std::string>{"Q"});
    EXPECT_EQ(plan.lessonsWithoutRoom, 2);
    ASSERT_EQ(plan.rooms.size(), 1u);
    EXPECT_EQ(plan.rooms[0].roomId, 1);

    applyBlockImport(plan);
    const PeriodGridList *a = &roomArray[0].reservations;
    for (int week = 1; week <= 4; week++)
        for (int unit = 2; unit <= 7; unit++) {
            SCOPED_TRACE("week " + std::to_string(week) + ", unit " + std::to_string(unit));
            const bool taken = (week == 2 || week == 3) && unit >= 3 && unit <= 6;
            const int expected = week == 2 && unit == 3 ? GRID_BLOCKED : taken ? GRID_OTHER_USE : GRID_FREE;
            EXPECT_EQ(getWeekGridCode(a, week, 1, unit), expected);
        }
    EXPECT_EQ(roomArray[1].reservations.count, 0);
    EXPECT_EQ(roomArray[2].reservations.count, 0);
}
