// Where a lesson may move and which lessons may trade places with it, and
// the moves, swaps and week splits that complete the mode.
#include "engine/moveswap.h"

#include <functional>
#include <string>
#include <vector>

#include "schedule_fixture.h"
#include "support/lessonplaces.h"

using namespace schedtest;

namespace {

// ROOM_C is added only by the swap test. No room with UNKNOWN_ROOM's id is ever added.
enum { ROOM_C = 3, UNKNOWN_ROOM = 99 };

// These helpers pick by array index, not by id, so after a room swap roomA() is whichever room
// sits first.
Tutor &tutor1() { return tutorArray[0]; }
Group &group2() { return groupArray[1]; }
Room &roomA() { return roomArray[0]; }

// free is the value isSlotFree is expected to return for the start at room, day and unit.
struct Cell {
    int room, day, unit;
    int free;
};

// A fixture over ScheduleYear with helpers that run the free-cell search for turn part A2 and read
// back the move-candidate flags.
class MoveSwap : public ScheduleYear {
public:
    // Free starts of turn part A2 (tutor 1, group 2) over weeks 5..10.
    void freeSlotsOfA2(int duration, const ScheduleEntity *excluded)
    {
        // Fills the free-start table that isSlotFree reads. Runs of the given duration are checked
        // over weeks 5..10, and the excluded lesson takes no cells.
        computeFreeSlots(tpA2, 5, 10, duration, excluded);
    }
    // Ids of every lesson flagged as a move candidate, in array order.
    static std::vector<int> candidates()
    {
        std::vector<int> ids;
        for (int i = 0; i < scheduleEntityCount; ++i)
            if (scheduleEntityArray[i].moveCandidate)
                ids.push_back(scheduleEntityArray[i].id);
        return ids;
    }
    // Marks every lesson as on screen, since lessons that are not drawn are never candidates.
    static void drawAll()
    {
        for (int i = 0; i < scheduleEntityCount; ++i)
            scheduleEntityArray[i].drawn = 1;
    }
};

// duration is the length of the run whose starts are tested. excludeFirstLesson passes the first
// lesson in the array as the excluded one.
struct FreeSlotCase {
    const char *name;
    std::function<void(MoveSwap &)> setUp;
    std::vector<Cell> cells;
    int duration = 2;
    bool excludeFirstLesson = false;
};

} // namespace

TEST_F(MoveSwap, FreeStartsFollowReservationsAndOtherLessons)
{
    // The day runs from unit 0 to 29 and the days from 0 to 5. A run of 2 may start at unit 28
    // (28..29) but not at 29, which would need unit 30, and a run of 4 may start no later than
    // unit 26.
    const std::vector<FreeSlotCase> cases = {
        {"an empty year: every start whose run fits the day",
         [](MoveSwap &t) {},
         {{ROOM_A, 0, 0, 1}, {ROOM_B, 5, 28, 1}, {ROOM_A, 0, 29, 0}}},
        {"a tutor's blocked code in the lesson's weeks blocks every room",
         [](MoveSwap &t) { block(&tutor1().reservations, 8, 12, 1, 4, 5, GRID_BLOCKED); },
         {{ROOM_A, 1, 4, 0}, {ROOM_B, 1, 5, 0}, {ROOM_A, 1, 3, 0}, {ROOM_A, 1, 2, 1}, {ROOM_B, 1, 6, 1}}},
        {"a tutor's wanted code does not block",
         [](MoveSwap &t) { block(&tutor1().reservations, 1, 52, 1, 4, 5, GRID_WANTED); },
         {{ROOM_A, 1, 4, 1}, {ROOM_B, 1, 4, 1}}},
        {"a tutor's block outside the lesson's weeks does not count",
         [](MoveSwap &t) { block(&tutor1().reservations, 11, 20, 1, 4, 5, GRID_BLOCKED); },
         {{ROOM_A, 1, 4, 1}}},
        // Groups are stricter: any code at all keeps the group away.
        {"any group code blocks every room, the wanted code too",
         [](MoveSwap &t) { block(&group2().reservations, 10, 10, 2, 8, 8, GRID_WANTED); },
         {{ROOM_A, 2, 8, 0}, {ROOM_B, 2, 7, 0}, {ROOM_B, 2, 9, 1}}},
        {"a room's code 3 blocks that room only",
         [](MoveSwap &t) { block(&roomA().reservations, 1, 52, 2, 10, 10, GRID_POSTGRADUATE); },
         {{ROOM_A, 2, 10, 0}, {ROOM_A, 2, 9, 0}, {ROOM_B, 2, 10, 1}, {ROOM_A, 2, 11, 1}}},
        {"a room's code 1 blocks too",
         [](MoveSwap &t) { block(&roomA().reservations, 1, 52, 2, 10, 10, GRID_BLOCKED); },
         {{ROOM_A, 2, 10, 0}}},
        {"a run of 4 does not fit into 3 free cells; it fits up to unit 26",
         [](MoveSwap &t) {
             // Room A is taken at day 0, unit 0 in every week.
             block(&roomA().reservations, 1, 52, 0, 0, 0, GRID_OTHER_USE);
             // Unit 4 of day 0 is taken as well, leaving units 1..3 free between the two taken
             // cells. A run of 4 starting at 1, 2 or 3 would reach unit 4, while a start at 5
             // fits.
             roomA().reservations.items[0].grid.codes[0][4] = GRID_OTHER_USE;
         },
         {{ROOM_A, 0, 1, 0}, {ROOM_A, 0, 2, 0}, {ROOM_A, 0, 3, 0}, {ROOM_A, 0, 5, 1}, {ROOM_A, 0, 26, 1},
          {ROOM_A, 0, 27, 0}},
         4},
        {"another lesson in the weeks takes its run in its own room",
         [](MoveSwap &t) { addLesson(t.tpB1, ROOM_A, 3, 6, 2, 1, 5); },
         {{ROOM_A, 3, 6, 0}, {ROOM_A, 3, 5, 0}, {ROOM_A, 3, 7, 0}, {ROOM_A, 3, 8, 1}, {ROOM_B, 3, 6, 1}}},
        {"a lesson in other weeks takes nothing",
         [](MoveSwap &t) { addLesson(t.tpB1, ROOM_A, 3, 6, 2, 11, 12); },
         {{ROOM_A, 3, 6, 1}}},
        {"a lesson sharing a tutor takes its run in every room",
         [](MoveSwap &t) { addLesson(t.tpA1, ROOM_A, 3, 6, 2, 1, 5); },
         {{ROOM_B, 3, 6, 0}, {ROOM_B, 3, 5, 0}, {ROOM_B, 3, 8, 1}}},
        {"a lesson sharing only a group takes its run in every room",
         [](MoveSwap &t) {
             // tpB1 gets group 2, so it shares A2's group but not A2's tutor.
             AddToIntList(&t.tpB1->groups, GROUP_2);
             addLesson(t.tpB1, ROOM_A, 3, 6, 2, 1, 5);
         },
         {{ROOM_B, 3, 6, 0}}},
        {"the excluded lesson takes nothing, so a start over its own run is free",
         [](MoveSwap &t) { addLesson(t.tpA2, ROOM_A, 4, 0, 2, 5, 10); },
         {{ROOM_A, 4, 0, 1}, {ROOM_A, 4, 1, 1}, {ROOM_B, 4, 0, 1}},
         2,
         true},
        {"a lesson of a room that is gone blocks no room; the unknown room is never free",
         [](MoveSwap &t) { addLesson(t.tpB1, UNKNOWN_ROOM, 4, 0, 2, 5, 10); },
         {{ROOM_A, 4, 0, 1}, {ROOM_B, 4, 0, 1}, {UNKNOWN_ROOM, 4, 0, 0}, {ROOM_A, 6, 0, 0}, {ROOM_A, 0, 30, 0}}},
        {"a lesson of a deleted course still takes its room, and only its room",
         [](MoveSwap &t) {
             // Course 999 names no course, so the lesson's course is gone while its room and weeks
             // stay.
             int id = addLesson(t.tpB1, ROOM_A, 4, 2, 2, 5, 10);
             lesson(id)->course_id = 999;
         },
         {{ROOM_A, 4, 2, 0}, {ROOM_B, 4, 2, 1}}},
        {"tutor and group ids that name nothing are passed over",
         [](MoveSwap &t) {
             // Ids that match no tutor or group must be skipped without blocking anything.
             AddToIntList(&t.tpA2->turn->tutors, 77);
             AddToIntList(&t.tpA2->groups, 88);
         },
         {{ROOM_A, 0, 0, 1}}},
    };
    for (const FreeSlotCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the whole fixture, so one case's lessons and reservations never reach
        // the next.
        TearDown();
        SetUp();
        c.setUp(*this);
        // In the exclusion case the case's own lesson is the first in the array. It sits exactly
        // on the starts being tested.
        freeSlotsOfA2(c.duration, c.excludeFirstLesson ? &scheduleEntityArray[0] : nullptr);
        for (const Cell &cell : c.cells)
            EXPECT_EQ(isSlotFree(cell.room, cell.day, cell.unit), cell.free)
                << "room " << cell.room << " day " << cell.day << " unit " << cell.unit;
    }
}

TEST_F(MoveSwap, ALessonWhoseTurnPartIsGoneHasNoTutorsAndNoGroups)
{
    // Tutor 1 is blocked all day 1 in every week.
    block(&tutor1().reservations, 1, 52, 1, 0, 29, GRID_BLOCKED);
    int id = addLesson(tpA2, ROOM_A, 0, 0, 2, 5, 10);
    // 4242 names no turn part, so the lesson finds no tutors or groups through it.
    lesson(id)->turn_part_id = 4242;
    PossibilityGrid grid;
    computeSchedulePossibilities(&grid, lesson(id), nullptr);
    EXPECT_EQ(grid.cells[1][1][0], 1);  // the tutor's block does not reach it
    EXPECT_EQ(grid.cells[0][0][0], 0);  // its own run still takes its room
    // A null turn part gives no tutors or groups either, and room B stays free.
    computeFreeSlots(nullptr, 5, 10, 2, nullptr);
    EXPECT_EQ(isSlotFree(ROOM_B, 0, 0), 1);
}

// A swap keeps each lesson in its room and exchanges their day and start. The other lesson is a
// candidate only if each lesson can take the other's time in its own room, and it must be on
// screen and have a known room.
TEST_F(MoveSwap, SwapCandidatesKeepTheirRoomsAndExchangeTimes)
{
    // The third lessons use room C, so they clash only through a shared tutor or group.
    addRoom(ROOM_C, "P3");
    struct Case {
        const char *name;
        std::function<void(MoveSwap &)> setUp;
        bool candidate;
    };
    const std::vector<Case> cases = {
        {"disjoint tutors and groups in two rooms", [](MoveSwap &t) {}, true},
        {"a third lesson of the moving lesson's tutor at the other's time",
         [](MoveSwap &t) { addLesson(t.tpA1, ROOM_C, 1, 4, 2, 3, 3); }, false},
        {"a third lesson of the other's tutor at the moving lesson's time",
         [](MoveSwap &t) {
             Turn *turn = t.tpB1->turn;
             TurnPart *third = addTurnPart(turn, {GROUP_3});
             addLesson(third, ROOM_C, 0, 1, 2, 10, 12);
         },
         false},
        {"the third lesson in weeks neither lesson has",
         [](MoveSwap &t) { addLesson(t.tpA1, ROOM_C, 1, 4, 2, 11, 12); }, true},
        {"the moving lesson's room is reserved at the other's time",
         [](MoveSwap &t) { block(&roomA().reservations, 1, 52, 1, 5, 5, GRID_PART_TIME); }, false},
        {"the other lesson is not on screen",
         [](MoveSwap &t) { scheduleEntityArray[1].drawn = 0; }, false},
        {"the other lesson's room is gone",
         [](MoveSwap &t) { scheduleEntityArray[1].room_id = UNKNOWN_ROOM; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lessons and room A's reservations are cleared without a full reset, so ids restart
        // at 1 and room C stays.
        scheduleEntityCount = 0;
        roomA().reservations.count = 0;
        int moving = addLesson(tpA2, ROOM_A, 0, 0, 2, 1, 10);
        int other = addLesson(tpB1, ROOM_B, 1, 4, 2, 1, 10);
        // Everything is drawn before the case's change, so a case can hide one lesson again.
        drawAll();
        c.setUp(*this);
        // The moving lesson's tutor is busy at the other lesson's time, day 1 units 4..5, in week
        // 3. In the other case the other's tutor is busy at the moving lesson's time, day 0 units
        // 0..1, in week 10.
        findSwappableSchedules(lesson(moving));
        EXPECT_EQ(candidates(), c.candidate ? std::vector<int>{other} : std::vector<int>{});
    }
}

TEST_F(MoveSwap, CandidatesForAnEmptyCellAreTheLessonsOnScreenThatCanMoveThere)
{
    // Each lesson's comment gives the reason it is expected in, or left out of, the candidate
    // list.
    int near = addLesson(tpA1, ROOM_A, 2, 9, 2, 1, 10);       // its own run covers unit 10
    int far = addLesson(tpB1, ROOM_B, 0, 0, 2, 1, 10);        // free to go
    int hidden = addLesson(tpB1, ROOM_A, 4, 0, 2, 1, 10);     // not on screen
    int lost = addLesson(tpB1, UNKNOWN_ROOM, 4, 4, 2, 1, 10); // its room is gone
    int orphan = addLesson(tpA2, ROOM_B, 5, 0, 2, 1, 10);
    lesson(orphan)->course_id = 999;                          // its course is deleted
    drawAll();
    lesson(hidden)->drawn = 0;
    // The stale flag must be cleared by the search, or near would stay a candidate.
    lesson(near)->moveCandidate = 1;  // left over from an earlier search
    // far and orphan are the only candidates: a deleted course does not stop a lesson from moving.
    findPossibleSchedules(2, 10);
    EXPECT_EQ(candidates(), (std::vector<int>{far, orphan}));
    (void)lost;

    // Day 6 is past the last day. Every flag is cleared, and none is set.
    findPossibleSchedules(6, 0);  // outside the grid
    EXPECT_EQ(candidates(), std::vector<int>{});
}

// needed is the number of new entries a split takes: 2 for a week inside, 1 for an end week, 0 for
// a one-week lesson, and -1 for a week the lesson lacks. The returned piece is the one that covers
// the week.
TEST_F(MoveSwap, SplittingOneWeekOffALesson)
{
    struct Case {
        const char *name;
        int from, to, week;
        int needed;
        std::vector<std::vector<int>> expected;  // id, first week, last week (the split-off lesson last)
        int resultId;                            // -1: none
    };
    const std::vector<Case> cases = {
        {"a week inside", 1, 10, 5, 2, {{1, 1, 4}, {2, 6, 10}, {3, 5, 5}}, 3},
        {"the first week", 1, 10, 1, 1, {{1, 2, 10}, {2, 1, 1}}, 2},
        {"the last week", 1, 10, 10, 1, {{1, 1, 9}, {2, 10, 10}}, 2},
        {"a one-week lesson is itself", 4, 4, 4, 0, {{1, 4, 4}}, 1},
        {"a week that is not the lesson's", 1, 10, 11, -1, {{1, 1, 10}}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count is cleared per case so that new ids start again at 1.
        scheduleEntityCount = 0;
        int id = addLesson(tpA1, ROOM_A, 2, 6, 2, c.from, c.to);
        EXPECT_EQ(slotsNeededForWeekSplit(lesson(id), c.week), c.needed);
        ScheduleEntity *result = splitScheduleForWeek(lesson(id), c.week);
        EXPECT_EQ(result ? result->id : -1, c.resultId);
        std::vector<std::vector<int>> weeks;
        for (int i = 0; i < scheduleEntityCount; ++i) {
            const ScheduleEntity &s = scheduleEntityArray[i];
            weeks.push_back({s.id, s.fromWeek, s.toWeek});
            // Every piece keeps the lesson's place and data.
            EXPECT_EQ(s.day, 2);
            EXPECT_EQ(s.units_in_day, 6);
            EXPECT_EQ(s.turn_part_id, tpA1->id);
        }
        EXPECT_EQ(weeks, c.expected);
    }
}

TEST_F(MoveSwap, MovesAndSwapsForAllWeeksOrThisWeekOnly)
{
    struct Case {
        const char *name;
        // The third argument selects all weeks (0) or only the given week (1), as the cases show.
        std::function<int(int a, int b)> act;  // a: weeks 1..10 at (0, 0); b: weeks 5..5 at (1, 4)
        int result;
        std::vector<std::vector<int>> expected;  // id, first, last, day, start
    };
    const std::vector<Case> cases = {
        {"move, all weeks", [](int a, int) { return moveScheduleTo(a, 3, 8, 0, 5); }, MOVE_DONE,
         {{1, 1, 10, 3, 8}, {2, 5, 5, 1, 4}}},
        {"move, this week only", [](int a, int) { return moveScheduleTo(a, 3, 8, 1, 5); }, MOVE_DONE,
         {{1, 1, 4, 0, 0}, {2, 5, 5, 1, 4}, {3, 6, 10, 0, 0}, {4, 5, 5, 3, 8}}},
        {"move onto its own start changes nothing", [](int a, int) { return moveScheduleTo(a, 0, 0, 1, 5); },
         MOVE_NO_CHANGE, {{1, 1, 10, 0, 0}, {2, 5, 5, 1, 4}}},
        {"move in a week that is not the lesson's", [](int a, int) { return moveScheduleTo(a, 3, 8, 1, 11); },
         MOVE_GONE, {{1, 1, 10, 0, 0}, {2, 5, 5, 1, 4}}},
        {"move of a lesson that is gone", [](int, int) { return moveScheduleTo(77, 3, 8, 0, 5); }, MOVE_GONE,
         {{1, 1, 10, 0, 0}, {2, 5, 5, 1, 4}}},
        {"swap, all weeks", [](int a, int b) { return swapScheduleTimes(a, b, 0, 5); }, MOVE_DONE,
         {{1, 1, 10, 1, 4}, {2, 5, 5, 0, 0}}},
        // The one-week lesson needs no split; the other splits around week 5.
        {"swap, this week only", [](int a, int b) { return swapScheduleTimes(a, b, 1, 5); }, MOVE_DONE,
         {{1, 1, 4, 0, 0}, {2, 5, 5, 0, 0}, {3, 6, 10, 0, 0}, {4, 5, 5, 1, 4}}},
        {"swap of two one-week lessons, this week only: no split",
         [](int a, int b) {
             // Making a one week long, week 5, means neither lesson has to split.
             ScheduleYear::lesson(a)->fromWeek = ScheduleYear::lesson(a)->toWeek = 5;
             return swapScheduleTimes(a, b, 1, 5);
         },
         MOVE_DONE, {{1, 5, 5, 1, 4}, {2, 5, 5, 0, 0}}},
        {"swap with a lesson that is gone", [](int a, int) { return swapScheduleTimes(a, 77, 1, 5); }, MOVE_GONE,
         {{1, 1, 10, 0, 0}, {2, 5, 5, 1, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scheduleEntityCount = 0;
        int a = addLesson(tpA1, ROOM_A, 0, 0, 2, 1, 10);
        int b = addLesson(tpB1, ROOM_B, 1, 4, 2, 5, 5);
        EXPECT_EQ(c.act(a, b), c.result);
        // lessonPlaces lists id, first week, last week, day and start for each lesson in array
        // order.
        EXPECT_EQ(lessonPlaces(), c.expected);
    }
}

TEST_F(MoveSwap, AFullLessonArrayRefusesTheSplitAndChangesNothing)
{
    // The fillers sit in week 52, outside every week the test uses. They fill the array until a
    // and b leave one place free.
    while (scheduleEntityCount < SCHEDULE_CAPACITY - 3)
        addLesson(tpB1, ROOM_B, 5, 28, 2, 52, 52);
    int a = addLesson(tpA1, ROOM_A, 0, 0, 2, 1, 10);  // a week inside needs 2
    int b = addLesson(tpA2, ROOM_A, 1, 0, 2, 1, 10);  // one free place left
    const auto before = lessonPlaces();
    // Week 5 is inside 1..10, so it needs two places and only one is left. The move is refused
    // before anything changes.
    EXPECT_EQ(moveScheduleTo(a, 3, 8, 1, 5), MOVE_ARRAY_FULL);
    EXPECT_EQ(splitScheduleForWeek(lesson(a), 5), nullptr);
    // The swap needs 4 places: neither half is done.
    EXPECT_EQ(swapScheduleTimes(a, b, 1, 5), MOVE_ARRAY_FULL);
    EXPECT_EQ(lessonPlaces(), before);
    // The first week needs only the one place left.
    EXPECT_EQ(moveScheduleTo(a, 3, 8, 1, 1), MOVE_DONE);
    EXPECT_EQ(scheduleEntityCount, SCHEDULE_CAPACITY);
    // An all-weeks move changes a lesson in place, so it works even with the array full.
    EXPECT_EQ(moveScheduleTo(b, 3, 8, 0, 1), MOVE_DONE);  // all weeks: no place needed
}

// The room list can reorder the rooms while the mode is on; the free cells
// found when it began still belong to the rooms they were found for.
TEST_F(MoveSwap, FreeCellsStayWithTheirRoomWhenTheRoomsAreReordered)
{
    // Room A is taken at day 2, unit 10, and the search uses runs of 1.
    block(&roomA().reservations, 1, 52, 2, 10, 10, GRID_BLOCKED);
    freeSlotsOfA2(1, nullptr);
    ASSERT_EQ(isSlotFree(ROOM_A, 2, 10), 0);
    ASSERT_EQ(isSlotFree(ROOM_B, 2, 10), 1);
    // After the swap room B sits first in the array, yet each id's answers stay the same.
    swapRooms(&roomArray[0], &roomArray[1]);
    EXPECT_EQ(isSlotFree(ROOM_A, 2, 10), 0);
    EXPECT_EQ(isSlotFree(ROOM_B, 2, 10), 1);
    // A room deleted since the search is free nowhere.
    roomCount = 1;
    EXPECT_EQ(isSlotFree(ROOM_A, 2, 10), 0);
    EXPECT_EQ(isSlotFree(ROOM_A, 2, 11), 0);
}
