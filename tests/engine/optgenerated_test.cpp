// The optimiser on generated years, judged by the independent checker.
#include "optfixture.h"

#include "bench/support/checker.h"
#include "bench/support/yeargen.h"
#include "support/openyeartext.h"

namespace {

class OptGenerated : public OptYear {
protected:
    // The year is generated from the seed at a fraction of the capacity size (6% by default), with
    // 25 iterations. Lessons 0, 7, 14, … are locked so that the checker has locked lessons to find
    // unchanged.
    void makeYear(std::uint32_t seed, double fraction = 0.06)
    {
        allocDataModel();
        generateYear(scaledYearSize(capacityYearSize(), fraction), seed);
        optIterations = 25;
        for (int i = 0; i < scheduleEntityCount; i += 7)
            scheduleEntityArray[i].locked = 1;
    }
};

} // namespace

TEST_F(OptGenerated, NoHardRuleIsBrokenAndLockedLessonsStay)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        makeYear(seed);
        // The checker receives the lessons from before the run so it can compare the locked ones.
        std::vector<ScheduleEntity> before = snapshotLessons();
        ASSERT_GT(scheduleEntityCount, 0);
        ASSERT_EQ(runWithSeed(seed * 31), OPT_RUN_COMPLETED);
        TimetableCheck check = checkTimetable(before);
        EXPECT_EQ(check.roomDoubleBookings, 0) << "seed " << seed;
        EXPECT_EQ(check.tutorDoubleBookings, 0) << "seed " << seed;
        EXPECT_EQ(check.groupDoubleBookings, 0) << "seed " << seed;
        EXPECT_EQ(check.sameDayTurnPart, 0) << "seed " << seed;
        EXPECT_EQ(check.blockedCells, 0) << "seed " << seed;
        EXPECT_EQ(check.closedUnits, 0) << "seed " << seed;
        EXPECT_EQ(check.saturdayLessons, 0) << "seed " << seed;
        EXPECT_TRUE(check.lockedUnchanged()) << "seed " << seed;
        EXPECT_GT(check.newLessonWeeks, 0);
    }
}

TEST_F(OptGenerated, SameSeedGivesTheSameDocument)
{
    makeYear(5);
    std::vector<ScheduleEntity> input = snapshotLessons();
    ASSERT_EQ(runWithSeed(99), OPT_RUN_COMPLETED);
    std::string first = openYearText();
    std::vector<ScheduleEntity> firstLessons = lessons();
    // the same year again from the same input lessons
    std::copy(input.begin(), input.end(), scheduleEntityArray);
    scheduleEntityCount = static_cast<int>(input.size());
    ASSERT_EQ(runWithSeed(99), OPT_RUN_COMPLETED);
    EXPECT_TRUE(sameLessons(lessons(), firstLessons));
    EXPECT_EQ(openYearText(), first);
}

TEST_F(OptGenerated, IndexesGiveTheSameResultsAsThePlainScans)
{
    for (std::uint32_t seed : {6u, 7u}) {
        makeYear(seed, 0.04);
        optIterations = 8;
        std::vector<ScheduleEntity> input = snapshotLessons();
        // The plain-scan run goes first with mode 1, then the indexed run with mode 0 on the
        // restored input; both use the same seed.
        optReferenceMode = 1;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        std::vector<ScheduleEntity> plain = lessons();
        std::copy(input.begin(), input.end(), scheduleEntityArray);
        scheduleEntityCount = static_cast<int>(input.size());
        optReferenceMode = 0;
        ASSERT_EQ(runWithSeed(seed), OPT_RUN_COMPLETED);
        EXPECT_TRUE(sameLessons(lessons(), plain)) << "seed " << seed;
        // More than 10 lessons make sure the two runs had something to disagree on.
        EXPECT_GT(plain.size(), 10u);
    }
}
