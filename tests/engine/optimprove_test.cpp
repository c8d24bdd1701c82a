// Repair and gap reduction on hand-built slots.
#include "optfixture.h"

namespace {

// Two 30-seat rooms go in after the base SetUp, so r1 is room index 0 and r2 is index 1. The tests
// rely on this when they read workingSlotGrid through roomPositionOfIndex.
class OptImprove : public OptWeek {
protected:
    int r1 = 0, r2 = 0;
    void SetUp() override
    {
        OptWeek::SetUp();
        r1 = addRoom(30);
        r2 = addRoom(30);
    }
    DayProfile groupDay(int groupId)
    {
        DayProfile p;
        buildGroupProfile(getGroupIndexFromId(groupId), &p);
        return p;
    }
};

} // namespace

TEST_F(OptImprove, RepairPutsTheUnplacedLessonInAGroupLessonsPlaceAndMovesThatIntoAGap)
{
    int g = addGroup(10);
    Simple u = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    Simple p = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    Simple q = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    prepare();
    int iu = itemOf(u.turnPart), ip = itemOf(p.turnPart), iq = itemOf(q.turnPart);
    put(ip, r1, 0, 2);
    // Hours "2" give each item 4 units: P sits at 2–5 and Q at 10–13, so U fits only by taking a
    // group lesson's place.
    put(iq, r1, 0, 10);  // Monday: 2-5, gap 6-9, 10-13
    // The slot's placed count is set by hand to the two items put there; repair has to raise it to
    // 3.
    solutionScores[0].placedCount = 2;
    repairUnplaced();
    ASSERT_TRUE(at(iu).placed);
    EXPECT_EQ(at(iu).day, 0);
    EXPECT_EQ(at(iu).unit, 2);
    EXPECT_EQ(at(iu).room->id, r2);  // P still held r1 there when U's room was chosen
    EXPECT_EQ(at(ip).unit, 6);       // into the gap
    EXPECT_EQ(at(iq).unit, 10);
    EXPECT_EQ(solutionScores[0].placedCount, 3u);
    // Both masks cover 12 units from unit 2. Room r1 holds P at 6–9 and Q at 10–13, which is 8
    // units from 6; room r2 holds U at 2–5.
    EXPECT_EQ(workingSlotGrid.taken[roomPositionOfIndex(0)][0] & runMask(2, 12), runMask(6, 8));
    EXPECT_EQ(workingSlotGrid.taken[roomPositionOfIndex(1)][0] & runMask(2, 12), runMask(2, 4));
}

TEST_F(OptImprove, RepairNeverMovesALockedLesson)
{
    int g = addGroup(10);
    Simple u = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    Simple p = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    Simple q = addSimpleCourse(1, 10, "2", {addTutor()}, {g});
    // P is locked at Monday units 2–5 for weeks 1–10, so repair has to use Q's place at 10 and
    // move Q into the gap at 6.
    addLesson(p, r1, 0, 2, 4, 1, 10, 1);
    prepare();
    int iu = itemOf(u.turnPart), ip = itemOf(p.turnPart), iq = itemOf(q.turnPart);
    ASSERT_EQ(optimizerItems[ip].locked, 1);
    put(iq, r1, 0, 10);
    repairUnplaced();
    EXPECT_EQ(at(ip).unit, 2);  // the locked lesson stays
    ASSERT_TRUE(at(iu).placed);
    EXPECT_EQ(at(iu).unit, 10);  // took Q's place instead
    EXPECT_EQ(at(iq).unit, 6);
}

TEST_F(OptImprove, GroupGapsCloseByMovingTheDaysFirstLessonIntoTheGap)
{
    int g = addGroup(10);
    Simple x = addSimpleCourse(1, 10, "1", {addTutor()}, {g});
    Simple y = addSimpleCourse(1, 10, "1", {addTutor()}, {g});
    prepare();
    int ix = itemOf(x.turnPart), iy = itemOf(y.turnPart);
    put(ix, r1, 0, 2);
    put(iy, r1, 0, 8);
    // Each pass puts X back at unit 2, since the first pass moved it. Hours "1" give 2 units: X at
    // 2–3 and Y at 8–9 leave the gap 4–7, and X at 6–7 closes it.
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        put(ix, r1, 0, 2);
        reduceGroupGaps();
        DayProfile p = groupDay(g);
        EXPECT_EQ(countProfileGaps(&p), 0u);
        EXPECT_EQ(at(ix).unit, 6);
        EXPECT_EQ(at(iy).unit, 8);
    }
}

TEST_F(OptImprove, AGroupMoveThatWouldWidenTheGapsIsUndone)
{
    int g = addGroup(10);
    int tutor = addTutor();
    Simple x = addSimpleCourse(1, 10, "1", {tutor}, {g});
    Simple y = addSimpleCourse(1, 10, "1", {addTutor()}, {g});
    addLesson(y, r1, 0, 8, 2, 1, 10, 1);
    // tutorArray[0] is X's tutor, the first one added. With units 4–7 blocked and Y locked at 8–9,
    // X's only move is to before its first lesson.
    blockCell(&tutorArray[0].reservations, 1, 10, 0, 4, 7, GRID_BLOCKED);  // X cannot fill the gap
    prepare();
    int ix = itemOf(x.turnPart);
    put(ix, r1, 0, 2);
    // Positions 0 and 1 are both rooms; unchanged Monday bits show that the tried move was fully
    // undone.
    std::uint32_t before[2] = {workingSlotGrid.taken[0][0], workingSlotGrid.taken[1][0]};
    reduceGroupGaps();
    // before its first lesson (unit 0) the day would only get a wider gap
    EXPECT_EQ(at(ix).unit, 2);
    EXPECT_EQ(at(ix).room->id, r1);
    EXPECT_EQ(workingSlotGrid.taken[0][0], before[0]);
    EXPECT_EQ(workingSlotGrid.taken[1][0], before[1]);
}

TEST_F(OptImprove, TutorGapsCloseByExchangingWithALessonOfTheSameGroupAndDoNotSwapBack)
{
    int g1 = addGroup(10), g2 = addGroup(10);
    int t = addTutor(), t2 = addTutor();
    Simple x = addSimpleCourse(1, 10, "1", {t}, {g1});
    Simple y = addSimpleCourse(1, 10, "1", {t2}, {g1});
    Simple z = addSimpleCourse(1, 10, "1", {t}, {g2});
    prepare();
    int ix = itemOf(x.turnPart), iy = itemOf(y.turnPart), iz = itemOf(z.turnPart);
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        // Tutor t teaches X at 2–3 and Z at 8–9. Swapping X with Y of the same group puts X at
        // 4–5, which leaves t one gap of 6–7, that is 2 units. Unplacing all three lets the next
        // mode start from the same day.
        put(ix, r1, 0, 2);
        put(iy, r1, 0, 4);
        put(iz, r1, 0, 8);
        reduceTutorGaps();
        EXPECT_EQ(at(ix).unit, 4);
        EXPECT_EQ(at(iy).unit, 2);
        EXPECT_EQ(at(iz).unit, 8);
        DayProfile p;
        buildTutorProfile(getTutorIndexFromId(t), &p);
        EXPECT_EQ(countProfileGaps(&p), 2u);
        unsetItemPlace(ix);
        unsetItemPlace(iy);
        unsetItemPlace(iz);
    }
}

TEST_F(OptImprove, MovesFindRoomsByLevelAndRespectFixedRoomsAndGroupDays)
{
    int g = addGroup(10), h = addGroup(10);
    Simple multi = addSimpleCourse(1, 10, "1", {addTutor()}, {g, h});
    Simple other = addSimpleCourse(1, 10, "1", {addTutor()}, {h});
    Simple fixed = addSimpleCourse(1, 10, "1", {addTutor()}, {addGroup(5)}, r2);
    prepare();
    int im = itemOf(multi.turnPart), io = itemOf(other.turnPart), iff = itemOf(fixed.turnPart);
    put(io, r1, 0, 6);
    // a group without a lesson that day offers no place; before the first or
    // after the last lesson (within the secondary hours) it does
    EXPECT_EQ(fitsGroupProfiles(im, 2, 0), 0);
    put(im, r2, 0, 2);
    EXPECT_NE(fitsGroupProfiles(im, 0, 0), 0);
    EXPECT_NE(fitsGroupProfiles(im, 8, 0), 0);
    // Group h has 2–3 and 6–7 here, so unit 4 falls between its lessons.
    EXPECT_EQ(fitsGroupProfiles(im, 4, 0), 0);    // between: no
    EXPECT_EQ(fitsGroupProfiles(im, 13, 0), 0);   // past the secondary hours
    EXPECT_NE(fitsGroupProfiles(io, 4, 3), 0);    // one group always fits
    int position = -1;
    // Arguments are item, unit, day. The fixed room is r2, so the position maps back to room index
    // 1.
    ASSERT_EQ(canMoveItemTo(iff, 2, 1, &position), 1);
    EXPECT_EQ(roomsBySeats[position], 1);
    // Taking day 1 units 2–3 in r2 makes the move fail even though r1 is free there.
    workingSlotGrid.taken[roomPositionOfIndex(1)][1] |= runMask(2, 2);
    EXPECT_EQ(canMoveItemTo(iff, 2, 1, &position), 0);  // only its own room
    EXPECT_EQ(findRoomForRun(io, 1, 29), -1);          // past the day
}
