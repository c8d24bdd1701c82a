// Week preparation and greedy placement.
#include "optfixture.h"

namespace {

// Builds week-2 items with the fixture's helpers, then places, checks and frees them through the
// engine's calls, reading the working and base slot grids by room position and day.
class OptPlace : public OptWeek {
protected:
    // An earlier week's result of the course's turn part, for reuse.
    static ScheduleEntity earlierResult(const Simple &s, int room, int day, int unit, int duration)
    {
        ScheduleEntity l;
        l.course_id = s.course->id;
        l.turn_part_id = s.turnPart->id;
        l.room_id = room;
        l.day = day;
        l.units_in_day = unit;
        l.duration = duration;
        // A one-week result in week 1, so a preparation for week 2 treats it as an earlier week's
        // place; id and locked are left as the default-constructed entity has them.
        l.fromWeek = l.toWeek = 1;
        return l;
    }
};

} // namespace

TEST_F(OptPlace, PeriodClassesFollowThePrimaryAndSecondaryHours)
{
    // A unit's class is 0 inside the primary hours, 1 inside only the secondary hours and 2
    // outside both: in the first case units 2-9 are 0, units 0-1 and 10-13 are 1, and units 14-15
    // are 2.
    struct Case {
        int primaryFrom, primaryTo, secondaryFrom, secondaryTo;
        std::vector<int> expected;  // classes of units 0..15
        int undesired;
    } cases[] = {
        {2, 9, 0, 13, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2}, 1},
        {2, 9, 2, 9, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2}, 0},
        {0, 29, 0, 29, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {40, 50, -3, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}, 1},  // out of range: cut to the day
    };
    for (const Case &c : cases) {
        primaryFromUnit = c.primaryFrom;
        primaryToUnit = c.primaryTo;
        secondaryFromUnit = c.secondaryFrom;
        secondaryToUnit = c.secondaryTo;
        // Each end is one past its last unit and is set with its bounds, since every case changes
        // them.
        primaryEnd = primaryToUnit + 1;
        secondaryEnd = secondaryToUnit + 1;
        classifyPeriods();
        std::vector<int> got(periodClass, periodClass + 16);
        EXPECT_EQ(got, c.expected) << c.primaryFrom << "-" << c.primaryTo;
        // Only class-1 units count as undesired: the second case has class-2 units but reports 0,
        // while the first and last, with class-1 units, report 1.
        EXPECT_EQ(hasUndesiredPeriods(), c.undesired);
    }
}

TEST_F(OptPlace, PhasesOpenUndesiredUnitsThenSaturdayWhereTheBaseIsFree)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {group});
    addLesson(s, room, 0, 0, 2, 1, 1, 1);  // locked on Monday units 0-1
    prepare(1, 0);
    // Row of room position 0, one bit mask per day with bit u set when unit u is taken;
    // runMask(start, count) sets count bits from start.
    std::uint32_t *taken = workingSlotGrid.taken[0];
    // phase 0: only the preferred units 2-9 are open, Saturday is closed
    EXPECT_EQ(taken[1], ~runMask(2, 8) & runMask(0, 30));
    // Saturday starts fully taken in phase 0.
    EXPECT_EQ(taken[5], runMask(0, 30));
    // Phase 1 opens the secondary-only units 10-13 on weekdays; units 14-29 stay taken, and so do
    // Monday's units 0-1 under the locked lesson.
    openPeriodsForPhase(1);
    EXPECT_EQ(taken[0], runMask(14, 16) | runMask(0, 2));  // the locked lesson stays
    EXPECT_EQ(taken[1], runMask(14, 16));
    EXPECT_EQ(taken[5], runMask(0, 30));
    // Only phase 2 opens Saturday, and there too just the units below 14.
    openPeriodsForPhase(2);
    EXPECT_EQ(taken[5], runMask(14, 16));
}

// Seats 40, 30, (unused), 30 give positions index 1, index 3, index 0; equal seats keep their
// array order and the rest of the table is -1.
TEST_F(OptPlace, RoomsAreOrderedBySeatsKeepingArrayOrderForEqualSeats)
{
    addRoom(40);
    addRoom(30);
    addRoom(20);
    addRoom(30);
    roomArray[2].id = -1;  // an unused slot takes no position
    sortRoomsBySeats();
    ASSERT_EQ(roomPositionCount, 3);
    EXPECT_EQ(roomsBySeats[0], 1);
    EXPECT_EQ(roomsBySeats[1], 3);
    EXPECT_EQ(roomsBySeats[2], 0);
    EXPECT_EQ(roomsBySeats[3], -1);
    // 35 seats first fit at position 2, the 40-seat room; 45 fits no room.
    EXPECT_EQ(firstRoomWithSeats(35), 2);
    EXPECT_EQ(firstRoomWithSeats(45), -1);
}

// The course needs property A and the group has 25 seats, so the 20-seat room never fits; level 0
// is a room whose properties match exactly, level 1 one with a single extra property.
TEST_F(OptPlace, RoomIsChosenByPropertyLevel)
{
    int a = addRoomProperty("A");
    int b = addRoomProperty("B");
    int strictBoth = addRoom(30, {a, b}, 1);
    int both = addRoom(30, {a, b});
    int onlyA = addRoom(40, {a});
    addRoom(20);
    int tutor = addTutor();
    int group = addGroup(25);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {group}, 0, {a});
    prepare();
    int x = itemOf(s.turnPart);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).room->id, onlyA);  // level 0 before the room with an extra property
    unsetItemPlace(x);
    // with the level-0 room full, the room with one extra property; never the strict one
    int p = roomPositionOfIndex(getRoomIndexFromId(roomArray, roomCount, onlyA));
    for (int d = 0; d < GRID_DAYS; d++)
        workingSlotGrid.taken[p][d] = runMask(0, 30);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).room->id, both);
    // With these arguments the strict room reports no fit for an item that needs only A.
    EXPECT_EQ(roomFitsProperties(roomPositionOfIndex(getRoomIndexFromId(roomArray, roomCount, strictBoth)), 1,
                                 optimizerItems[x].requiredProperties, 1),
              0);
}

// Seat order puts the 30-seat room first and the 40-seat room last, so level 0 is tried at the
// last position and then level 1 starts over from position 0.
TEST_F(OptPlace, LargestRoomFullMovesOnToTheNextPropertyLevel)
{
    int b = addRoomProperty("B");
    int small = addRoom(30, {b});  // position 0, level 1 for a part that needs nothing
    addRoom(40);                   // position 1, level 0, the last position
    int tutor = addTutor();
    int group = addGroup(25);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {group});
    prepare();
    for (int d = 0; d < GRID_DAYS; d++)
        workingSlotGrid.taken[1][d] = runMask(0, 30);
    int x = itemOf(s.turnPart);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).room->id, small);
}

// The group of 50 outgrows every room, yet the fixed room is taken; once it is full the next room
// follows despite its 35 seats and its property A.
TEST_F(OptPlace, FixedRoomFullGoesToTheFollowingRoomsWhateverTheirSeatsAndProperties)
{
    int a = addRoomProperty("A");
    int fixed = addRoom(30);
    int next = addRoom(35, {a});
    addRoom(10);
    int tutor = addTutor();
    int group = addGroup(50);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {group}, fixed);
    prepare();
    int x = itemOf(s.turnPart);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).room->id, fixed);
    unsetItemPlace(x);
    int p = roomPositionOfIndex(0);
    for (int d = 0; d < GRID_DAYS; d++)
        workingSlotGrid.taken[p][d] = runMask(0, 30);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).room->id, next);
}

TEST_F(OptPlace, EarliestUnitFirstThenMondayFirstAndTheRunMayEndAtTheLastUnit)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    // Opens the last units of the day, so a run ending at unit 29 is allowed.
    secondaryToUnit = 29;
    Simple s = addSimpleCourse(1, 10, "1", {tutor}, {group});
    prepare();
    for (int d = 0; d < GRID_DAYS; d++)
        workingSlotGrid.taken[0][d] = runMask(0, 30);
    // One hour is two units: the only free run is Tuesday 28-29, which ends on the last unit.
    workingSlotGrid.taken[0][1] = runMask(0, 28);  // only Tuesday 28-29 free
    int x = itemOf(s.turnPart);
    placeItem(x);
    ASSERT_TRUE(at(x).placed);
    EXPECT_EQ(at(x).day, 1);
    EXPECT_EQ(at(x).unit, 28);
    EXPECT_EQ(at(x).room->id, room);
    int day = 0, unit = 0;
    // Three free units are found on no day, since Tuesday has only two.
    EXPECT_EQ(findFreeRun(0, &day, &unit, 3), 0);
    workingSlotGrid.taken[0][3] = runMask(0, 5);
    workingSlotGrid.taken[0][4] = runMask(0, 5);
    day = 0, unit = 0;
    // Thursday and Friday are both free from unit 5, earlier than Tuesday's 28; at the same unit
    // Monday comes first, so Thursday wins.
    ASSERT_EQ(findFreeRun(0, &day, &unit, 2), 1);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(unit, 5);
}

// e1 and e2 are electives sharing one group under different tutors; plain shares the group without
// being elective, sameTutor shares e1's tutor with another group.
TEST_F(OptPlace, SharedGroupsBlockUnlessBothAreElectiveAndSharedTutorsAlwaysBlock)
{
    addRoom(30);
    int room2 = addRoom(30);
    int t1 = addTutor(), t2 = addTutor();
    int group = addGroup(20);
    Simple e1 = addSimpleCourse(1, 10, "2", {t1}, {group}, 0, {}, 1);
    Simple e2 = addSimpleCourse(1, 10, "2", {t2}, {group}, 0, {}, 1);
    Simple plain = addSimpleCourse(1, 10, "2", {t2}, {group});
    Simple sameTutor = addSimpleCourse(1, 10, "2", {t1}, {addGroup(5)}, 0, {}, 1);
    prepare();
    // e1 takes four units from unit 2 of day 0, that is units 2-5.
    put(itemOf(e1.turnPart), 1, 0, 2);
    int r2 = getRoomIndexFromId(roomArray, roomCount, room2);
    // Both reference modes must give the same answers for every query.
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        EXPECT_EQ(isPlacementFeasible(itemOf(e2.turnPart), r2, 0, 3, 1), 1);
        EXPECT_EQ(isPlacementFeasible(itemOf(plain.turnPart), r2, 0, 3, 1), 0);
        EXPECT_EQ(isPlacementFeasible(itemOf(plain.turnPart), r2, 0, 3, 0), 1);  // group test off
        // Unit 6 starts right after e1's last unit 5.
        EXPECT_EQ(isPlacementFeasible(itemOf(plain.turnPart), r2, 0, 6, 1), 1);  // after it
        // The group test is off here, so only the shared tutor refuses the place.
        EXPECT_EQ(isPlacementFeasible(itemOf(sameTutor.turnPart), r2, 0, 2, 0), 0);
        EXPECT_EQ(isPlacementFeasible(itemOf(e1.turnPart), r2, 0, 3, 1), 1);  // its own place does not count
    }
}

TEST_F(OptPlace, ReservationCodesThatBlockTheOptimiser)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 12, "2", {tutor}, {group});
    // Weeks 1-10 and 11-12 carry different periods, so prepare(1) and prepare(11) see different
    // codes at the same cells.
    blockCell(&groupArray[0].reservations, 1, 10, 0, 2, 3, 2);   // group code 2: not a block here
    blockCell(&tutorArray[0].reservations, 1, 10, 0, 4, 5, GRID_WANTED);
    blockCell(&tutorArray[0].reservations, 11, 12, 0, 6, 7, GRID_BLOCKED);
    blockCell(&roomArray[0].reservations, 1, 10, 1, 2, 2, 4);    // any room code blocks
    blockCell(&groupArray[0].reservations, 11, 12, 2, 2, 2, GRID_BLOCKED);
    prepare(1);
    int x = itemOf(s.turnPart);
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        EXPECT_EQ(isPlacementFeasible(x, 0, 0, 2, 1), 1);
        EXPECT_EQ(isPlacementFeasible(x, 0, 0, 4, 1), 1);
        // Units 1-4 on day 1 include unit 2 under the room's code.
        EXPECT_EQ(isPlacementFeasible(x, 0, 1, 1, 1), 0);
        // The tutor's blocked units 6-7 lie in weeks 11-12 only.
        EXPECT_EQ(isPlacementFeasible(x, 0, 0, 6, 1), 1);
        EXPECT_EQ(isPlacementFeasible(x, 0, 2, 2, 1), 1);
    }
    // Items are rebuilt for week 11, so the item index is looked up again.
    freeWeekItems();
    prepare(11);
    x = itemOf(s.turnPart);
    ASSERT_GE(x, 0);
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        EXPECT_EQ(isPlacementFeasible(x, 0, 0, 6, 1), 0);
        // Units 5-8 reach the tutor's blocked units 6-7.
        EXPECT_EQ(isPlacementFeasible(x, 0, 0, 5, 1), 0);
        EXPECT_EQ(isPlacementFeasible(x, 0, 2, 1, 1), 0);
        // The room code ends at week 10, so day 1 is open in week 11.
        EXPECT_EQ(isPlacementFeasible(x, 0, 1, 2, 1), 1);
    }
    (void)room;
}

// Each place is given as (item, 1 or 2, day, unit); only the day and unit matter to the same-day
// check.
TEST_F(OptPlace, SameDayRulePassesOverItemsWithoutGroups)
{
    addRoom(30);
    addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple noGroups = addSimpleCourse(1, 10, "2", {addTutor()}, {});
    Simple s = addSimpleCourse(1, 10, "2+2", {tutor}, {group});
    Simple free2 = addSimpleCourse(1, 10, "1+1", {addTutor()}, {});
    prepare();
    put(itemOf(noGroups.turnPart), 1, 0, 2);
    put(itemOf(s.turnPart, 0), 1, 1, 2);
    put(itemOf(free2.turnPart, 0), 2, 3, 2);
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        EXPECT_EQ(hasSameDayLesson(itemOf(s.turnPart, 1), 1), 1);
        EXPECT_EQ(hasSameDayLesson(itemOf(s.turnPart, 1), 2), 0);
        // an item without groups compares by turn part
        EXPECT_EQ(hasSameDayLesson(itemOf(free2.turnPart, 1), 3), 1);
        // The group-less course on day 0 is not counted, since a group-less item is matched only
        // to its own turn part.
        EXPECT_EQ(hasSameDayLesson(itemOf(free2.turnPart, 1), 0), 0);
    }
}

TEST_F(OptPlace, ReuseTakesOnlyAnEarlierResultOfTheSameLength)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    // Durations 6 and 4 units; the first result, length 6, serves item 0 and the second, length 4,
    // serves item 1.
    Simple s = addSimpleCourse(1, 10, "3+2", {tutor}, {group});
    OptResultBuffer buffer;
    buffer.addOrMerge(earlierResult(s, room, 0, 2, 6));
    buffer.addOrMerge(earlierResult(s, room, 1, 2, 4));
    int n = 0;
    // Builds the items of week 2; the count written to n is not checked.
    buildWeekItems(&n, 2);
    // The random hook is set before prepareWeek in each test that calls it directly.
    optHooks.random = &random;
    prepareWeek(buffer.lessons.data(), buffer.count);
    ASSERT_EQ(engineItemCount, 2);
    EXPECT_EQ(optimizerItems[0].duration, 6);
    EXPECT_EQ(keptItems[0], 1);
    EXPECT_EQ(optimizerItems[0].slots[1].day, 0);
    EXPECT_EQ(keptItems[1], 1);  // not the first result of its turn part, the first of its length
    EXPECT_EQ(optimizerItems[1].slots[0].day, 1);
    // The kept places are marked in the base grid: day 0 units 2-7 and day 1 units 2-5.
    EXPECT_EQ(baseSlotGrid.taken[0][0], runMask(2, 6));
    EXPECT_EQ(baseSlotGrid.taken[0][1], runMask(2, 4));
}

TEST_F(OptPlace, ReuseNeverSharesARoomWithALockedLessonLaterInItemOrder)
{
    int room = addRoom(30);
    int tutor = addTutor();
    Simple s = addSimpleCourse(1, 10, "3", {tutor}, {addGroup(20)});
    Simple other = addSimpleCourse(1, 10, nullptr, {addTutor()}, {addGroup(20)});
    // The reused place spans units 2-7 on day 0 and meets this locked lesson at units 4-5.
    addLesson(other, room, 0, 4, 2, 2, 2, 1);  // locked, week 2 only, shorter: after the item
    OptResultBuffer buffer;
    buffer.addOrMerge(earlierResult(s, room, 0, 2, 6));
    int n = 0;
    buildWeekItems(&n, 2);
    optHooks.random = &random;
    prepareWeek(buffer.lessons.data(), buffer.count);
    ASSERT_EQ(engineItemCount, 2);
    ASSERT_EQ(optimizerItems[1].locked, 1);
    // Item 1 is the locked lesson, so the locked place wins and the earlier result is not reused.
    EXPECT_EQ(keptItems[0], 0);
}

// An earlier week's place is reused on Saturday and in the hours closed to
// new lessons alike; only a locked lesson of the week in that room and time
// refuses it.
TEST_F(OptPlace, ReuseKeepsSaturdayAndClosedHoursButNeverALockedLessonsPlace)
{
    struct Case {
        const char *name;
        int day, unit;
        bool lockedThere;
        int kept;
    } cases[] = {
        {"Saturday", 5, 2, false, 1},
        {"closed hour", 2, 20, false, 1},
        {"last units of the day", 3, 28, false, 1},
        {"Saturday under a locked lesson", 5, 2, true, 0},
        {"closed hour under a locked lesson", 2, 20, true, 0},
    };
    // Saturdays stay closed to new lessons throughout, yet a reused Saturday place is kept.
    genSaturdays = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set again after the fixture is rebuilt, so each case runs with Saturdays closed.
        genSaturdays = 0;
        int room = addRoom(30);
        Simple s = addSimpleCourse(1, 10, "1", {addTutor()}, {addGroup(20)});
        if (c.lockedThere) {
            Simple other = addSimpleCourse(1, 10, nullptr, {addTutor()}, {addGroup(20)});
            addLesson(other, room, c.day, c.unit, 2, 2, 2, 1);
        }
        OptResultBuffer buffer;
        buffer.addOrMerge(earlierResult(s, room, c.day, c.unit, 2));
        int n = 0;
        buildWeekItems(&n, 2);
        optHooks.random = &random;
        prepareWeek(buffer.lessons.data(), buffer.count);
        int item = itemOf(s.turnPart);
        EXPECT_EQ(keptItems[item], c.kept);
        if (c.kept) {
            EXPECT_EQ(optimizerItems[item].slots[0].day, c.day);
            EXPECT_EQ(optimizerItems[item].slots[1].unit, c.unit);
            // Exactly the two reused units are marked taken in the base grid on that day.
            EXPECT_EQ(baseSlotGrid.taken[0][c.day], runMask(c.unit, 2));
        }
    }
}

// With no room at all, neither a single placement nor a full run stores any lesson.
TEST_F(OptPlace, ItemsStayUnplacedWithoutRooms)
{
    int tutor = addTutor();
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {addGroup(20)});
    prepare();
    placeItem(itemOf(s.turnPart));
    EXPECT_EQ(at(itemOf(s.turnPart)).placed, 0);
    ASSERT_EQ(runWithSeed(3), OPT_RUN_COMPLETED);
    EXPECT_EQ(scheduleEntityCount, 0);
}

TEST_F(OptPlace, SaturdayGetsNoNewLessonUnlessSwitchedOn)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    // six lessons of one turn part need six days
    Simple s = addSimpleCourse(1, 1, "1+1+1+1+1+1", {tutor}, {group});
    addLesson(s, room, 5, 2, 2, 1, 1, 1);  // a locked Saturday lesson keeps its place
    optIterations = 5;
    ASSERT_EQ(runWithSeed(11), OPT_RUN_COMPLETED);
    int saturday = 0, lessonsNow = scheduleEntityCount;
    for (int i = 0; i < scheduleEntityCount; i++)
        saturday += scheduleEntityArray[i].day == 5 && !scheduleEntityArray[i].locked;
    EXPECT_EQ(saturday, 0);
    // The same-day rule spreads the six lessons over six days; the locked Saturday lesson is one
    // of them, so five new lessons fill Monday to Friday.
    EXPECT_EQ(lessonsNow, 1 + 5);
    scheduleEntityCount = 0;
    addLesson(s, room, 5, 2, 2, 1, 1, 1);
    genSaturdays = 1;
    // A second six-lesson course with its own tutor and group can use only five weekdays, so with
    // Saturdays on exactly one of its lessons lands on Saturday.
    addSimpleCourse(1, 1, "1+1+1+1+1+1", {addTutor()}, {addGroup(5)});
    ASSERT_EQ(runWithSeed(11), OPT_RUN_COMPLETED);
    saturday = 0;
    for (int i = 0; i < scheduleEntityCount; i++)
        saturday += scheduleEntityArray[i].day == 5 && !scheduleEntityArray[i].locked;
    EXPECT_EQ(saturday, 1);
}

// About 60 percent of units are taken on each day; the start day and unit are both input and
// output of findFreeRun.
TEST_F(OptPlace, FreeRunSearchMatchesTheUnitByUnitScan)
{
    addRoom(30);
    sortRoomsBySeats();
    RandomSource rng(17);
    for (int round = 0; round < 300; round++) {
        for (int d = 0; d < GRID_DAYS; d++) {
            std::uint32_t mask = 0;
            for (int u = 0; u < GRID_UNITS; u++)
                if (rng.uniformInt(0, 99) < 60)
                    mask |= 1u << u;
            workingSlotGrid.taken[0][d] = mask;
        }
        int duration = rng.uniformInt(1, 6);
        int day = rng.uniformInt(0, 5), unit = rng.uniformInt(0, 29);
        // the scan as written: start units outer, days inner
        int wantDay = -1, wantUnit = -1;
        // Days before the start day are skipped only at the start unit, and a run must end within
        // GRID_UNITS.
        for (int u = unit; u < GRID_UNITS && wantDay < 0; u++)
            for (int d = (u == unit ? day : 0); d < GRID_DAYS && wantDay < 0; d++) {
                bool fits = u + duration <= GRID_UNITS;
                for (int k = 0; fits && k < duration; k++)
                    fits = !(workingSlotGrid.taken[0][d] & (1u << (u + k)));
                if (fits) {
                    wantDay = d;
                    wantUnit = u;
                }
            }
        int gotDay = day, gotUnit = unit;
        int found = findFreeRun(0, &gotDay, &gotUnit, duration);
        ASSERT_EQ(found, wantDay >= 0 ? 1 : 0) << round;
        if (found) {
            EXPECT_EQ(gotDay, wantDay) << round;
            EXPECT_EQ(gotUnit, wantUnit) << round;
        }
    }
}

// A raised abort flag makes the week return 0 before anything is placed; cleared, the same week
// places both lessons of 2+2 and returns 1.
TEST_F(OptPlace, AbortStopsTheWeekAtOnce)
{
    addRoom(30);
    addSimpleCourse(1, 10, "2+2", {addTutor()}, {addGroup(20)});
    int abortFlag = 1;
    int n = 0;
    buildWeekItems(&n, 1);
    optHooks.random = &random;
    optHooks.abortRequested = &abortFlag;
    EXPECT_EQ(prepareAndOptimizeWeek(nullptr, 0), 0);
    EXPECT_EQ(solutionScores[0].placedCount, 0u);
    abortFlag = 0;
    EXPECT_EQ(prepareAndOptimizeWeek(nullptr, 0), 1);
    EXPECT_EQ(solutionScores[0].placedCount, 2u);
}
