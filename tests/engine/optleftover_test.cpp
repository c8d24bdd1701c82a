// The last step of a week: items the iterations left out get one more try
// in the timetable that is collected, where a legal place is free.
#include "optfixture.h"

#include "bench/support/checker.h"
#include "bench/support/yeargen.h"

namespace {

// Monday to Friday, units 2..9 only: no undesired units, so the free places
// of a test are exactly the ones it leaves.
class OptLeftover : public OptWeek {
protected:
    void SetUp() override
    {
        OptWeek::SetUp();
        primaryFromUnit = secondaryFromUnit = 2;
        primaryToUnit = secondaryToUnit = 9;
        optLeftoverPass = 1;
    }
    void TearDown() override
    {
        optLeftoverPass = 1;
        OptWeek::TearDown();
    }
};

} // namespace

TEST_F(OptLeftover, AnItemLeftOutBesideAFreeLegalPlaceIsPlacedThere)
{
    for (int fridayFull = 0; fridayFull < 2; fridayFull++) {
        SCOPED_TRACE(fridayFull ? "no place left" : "one place left");
        freeWeekItems();
        freeDataModel();
        allocDataModel();
        int room = addRoom(30);
        int group = addGroup(20);
        Simple a = addSimpleCourse(1, 1, "1+1", {addTutor()}, {group});  // two lessons of 2 units
        Simple filler = addSimpleCourse(1, 1, "4+4+4", {addTutor()}, {addGroup(10)});
        Simple friday = addSimpleCourse(1, 1, fridayFull ? "4" : "3", {addTutor()}, {addGroup(10)});
        prepare(1, 0);

        // The iterations' timetable: the first lesson of `a` on Monday, the
        // room full from Tuesday to Thursday, Friday full but units 8 and 9
        // (or all of it); the second lesson of `a` left out.
        put(itemOf(a.turnPart, 0), room, 0, 2);
        for (int k = 0; k < 3; k++)
            put(itemOf(filler.turnPart, k), room, 1 + k, 2);
        put(itemOf(friday.turnPart), room, 4, 2);
        solutionScores[0].placedCount = 5;
        int left = itemOf(a.turnPart, 1);
        ASSERT_FALSE(at(left).placed);

        std::vector<ItemPlacement> before;
        for (int i = 0; i < engineItemCount; i++)
            before.push_back(optimizerItems[i].slots[0]);
        EXPECT_EQ(placeLeftoverItems(0), fridayFull ? 0 : 1);
        if (fridayFull) {
            // Monday is free but holds the turn part's other lesson.
            EXPECT_FALSE(at(left).placed);
        } else {
            ASSERT_TRUE(at(left).placed);
            EXPECT_EQ(at(left).day, 4);
            EXPECT_EQ(at(left).unit, 8);
            EXPECT_EQ(solutionScores[0].placedCount, 6u);
        }
        for (int i = 0; i < engineItemCount; i++) {
            if (i == left)
                continue;
            EXPECT_EQ(optimizerItems[i].slots[0].day, before[i].day) << i;
            EXPECT_EQ(optimizerItems[i].slots[0].unit, before[i].unit) << i;
            EXPECT_EQ(optimizerItems[i].slots[0].placed, before[i].placed) << i;
        }
    }
}

// Where no legal place is left for what is out, the step changes nothing:
// the whole run gives the same lessons with it and without it.
TEST_F(OptLeftover, WithoutAFreeLegalPlaceTheRunIsTheSameAsBefore)
{
    int room = addRoom(30);
    int group = addGroup(20);
    // Six lessons of one turn part for five days, and a second course that
    // needs more of the room than the week has.
    addSimpleCourse(1, 3, "4+4+4+4+4+4", {addTutor()}, {group});
    addSimpleCourse(1, 3, "3+3+3+3+3", {addTutor()}, {addGroup(15)});
    (void)room;
    optIterations = 10;
    for (unsigned seed : {3u, 17u, 40u}) {
        SCOPED_TRACE(seed);
        scheduleEntityCount = 0;
        optLeftoverPass = 0;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        std::vector<ScheduleEntity> without = lessons();
        scheduleEntityCount = 0;
        optLeftoverPass = 1;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        EXPECT_TRUE(sameLessons(lessons(), without));
    }
}

// On generated years the step only ever adds lessons, and adds none that
// breaks a hard rule.
TEST_F(OptLeftover, GeneratedYearsMissNoMoreAndBreakNoRule)
{
    for (std::uint32_t seed : {6u, 7u}) {
        SCOPED_TRACE(seed);
        freeDataModel();
        allocDataModel();
        generateYear(scaledYearSize(capacityYearSize(), 0.06), seed);
        setDefaultMiscSettings();
        optIterations = 15;
        std::vector<ScheduleEntity> input = snapshotLessons();
        optLeftoverPass = 0;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        long missingWithout = checkTimetable(input).missingUnits;

        scheduleEntityCount = static_cast<int>(input.size());
        std::copy(input.begin(), input.end(), scheduleEntityArray);
        optLeftoverPass = 1;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        TimetableCheck check = checkTimetable(input);
        EXPECT_EQ(check.hardViolations(), 0);
        EXPECT_TRUE(check.lockedUnchanged());
        EXPECT_LE(check.missingUnits, missingWithout);
    }
}
