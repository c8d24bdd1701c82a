// The optimiser's run over the year.
#include "optfixture.h"

namespace {

class OptRun : public OptYear {};

// Records the calls of a run and can ask for an abort after a number of
// progress lines (the progress panel's abort question, answered).
class RecordingProgress : public OptProgressSink {
public:
    int *abortFlag = nullptr;
    int abortAfterLines = -1;
    std::vector<double> percents;
    int lines = 0;
    void setOptProgress(double percent) override { percents.push_back(percent); }
    void addOptProgressLine(int, int, int, int) override
    {
        if (++lines == abortAfterLines && abortFlag)
            *abortFlag = 1;
    }
};

} // namespace

TEST_F(OptRun, TinyYearGetsTheTwoLessonsTheRulesForceForAnySeed)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 15, "2+2", {tutor}, {group});
    optIterations = 20;
    for (unsigned seed : {1u, 2u, 77u, 123456u}) {
        scheduleEntityCount = 0;
        OptRunResult result;
        ASSERT_EQ(runWithSeed(seed, &result), OPT_RUN_COMPLETED);
        ASSERT_EQ(scheduleEntityCount, 2) << "seed " << seed;
        for (int i = 0; i < 2; i++) {
            const ScheduleEntity &l = scheduleEntityArray[i];
            EXPECT_EQ(l.id, i + 1);
            EXPECT_EQ(l.course_id, s.course->id);
            EXPECT_EQ(l.turn_part_id, s.turnPart->id);
            EXPECT_EQ(l.room_id, room);
            EXPECT_EQ(l.day, i);  // Monday, then Tuesday
            EXPECT_EQ(l.units_in_day, 2);  // 08:00, the first preferred unit
            EXPECT_EQ(l.duration, 4);
            EXPECT_EQ(l.locked, 0);
            EXPECT_EQ(l.fromWeek, 1);
            EXPECT_EQ(l.toWeek, 15);
        }
        EXPECT_EQ(result.groupGapHours, 0);
        EXPECT_EQ(result.tutorGapHours, 0);
    }
}

TEST_F(OptRun, YearWithoutActiveCoursesEmptiesTheLessons)
{
    addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 15, nullptr, {tutor}, {group});  // no hours planned
    addLesson(s, 1, 0, 2, 2, 1, 3, 0);  // an unlocked lesson: rebuilt, here to nothing
    RecordingProgress progress;
    OptRunResult result;
    ASSERT_EQ(runWithSeed(5, &result, &progress), OPT_RUN_COMPLETED);
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(result.groupGapHours, 0);
    EXPECT_EQ(result.tutorGapHours, 0);
    ASSERT_EQ(progress.percents.size(), 52u);
    EXPECT_DOUBLE_EQ(progress.percents[25], 50.0);
    EXPECT_NEAR(progress.percents[51], 100.0, 1e-9);
    EXPECT_EQ(progress.lines, 0);
}

TEST_F(OptRun, AbortLeavesTheStoredLessonsAsTheyWere)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 15, "2+2", {tutor}, {group});
    addLesson(s, room, 3, 10, 4, 1, 15, 0);
    addLesson(s, room, 4, 10, 4, 1, 15, 1);
    std::vector<ScheduleEntity> before = lessons();
    optIterations = 5;
    int abortFlag = 0;
    RecordingProgress progress;
    progress.abortFlag = &abortFlag;
    progress.abortAfterLines = 7;  // during week 2
    OptRunResult result;
    EXPECT_EQ(runWithSeed(9, &result, &progress, &abortFlag), OPT_RUN_ABORTED);
    EXPECT_TRUE(sameLessons(lessons(), before));
    EXPECT_EQ(result.lastWeek, 2);
}

// A week reuses the place of an earlier week's lesson of the same turn part,
// also one that a locked lesson holds on Saturday afternoon, outside the
// hours and days open to new lessons.
TEST_F(OptRun, NewLessonReusesALockedLessonsSaturdayPlace)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 2, "2", {tutor}, {group});
    addLesson(s, room, 5, 14, 4, 1, 1, 1);  // week 1: locked, Saturday afternoon
    genSaturdays = 0;
    optIterations = 3;
    ASSERT_EQ(runWithSeed(4), OPT_RUN_COMPLETED);
    ASSERT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(scheduleEntityArray[0].locked, 1);
    EXPECT_EQ(scheduleEntityArray[0].units_in_day, 14);
    EXPECT_EQ(scheduleEntityArray[1].locked, 0);
    EXPECT_EQ(scheduleEntityArray[1].fromWeek, 2);
    EXPECT_EQ(scheduleEntityArray[1].day, 5);
    EXPECT_EQ(scheduleEntityArray[1].units_in_day, 14);
    EXPECT_EQ(scheduleEntityArray[1].room_id, room);
}

TEST_F(OptRun, LockedLessonsAreKeptAndNewOnesKeepClearOfThem)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 4, "2+2", {tutor}, {group});
    addLesson(s, room, 0, 2, 4, 1, 4, 1);
    optIterations = 10;
    ASSERT_EQ(runWithSeed(8), OPT_RUN_COMPLETED);
    ASSERT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(scheduleEntityArray[0].locked, 1);
    EXPECT_EQ(scheduleEntityArray[0].day, 0);
    EXPECT_EQ(scheduleEntityArray[0].fromWeek, 1);
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 4);
    EXPECT_EQ(scheduleEntityArray[1].locked, 0);
    EXPECT_EQ(scheduleEntityArray[1].day, 1);  // not on the locked lesson's day
    EXPECT_EQ(scheduleEntityArray[1].units_in_day, 2);
    EXPECT_EQ(scheduleEntityArray[1].toWeek, 4);
}

TEST_F(OptRun, ReusedPlaceNeverPutsTwoLessonsOfATurnPartOnOneDay)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 2, "2+2", {tutor}, {group});
    addLesson(s, room, 0, 10, 4, 2, 2, 1);  // week 2: locked on Monday
    optIterations = 5;
    ASSERT_EQ(runWithSeed(21), OPT_RUN_COMPLETED);
    ASSERT_EQ(scheduleEntityCount, 3);
    // week 1: Monday and Tuesday; week 2 reuses Tuesday, not Monday
    EXPECT_EQ(scheduleEntityArray[0].day, 0);
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 1);
    EXPECT_EQ(scheduleEntityArray[1].day, 1);
    EXPECT_EQ(scheduleEntityArray[1].toWeek, 2);
    EXPECT_EQ(scheduleEntityArray[2].locked, 1);
}

TEST_F(OptRun, ExtraGreedyRoundsRunOnlyWhilePlaceableItemsAreOut)
{
    class CountingProgress : public OptProgressSink {
    public:
        int lines = 0, keepAlives = 0;
        void setOptProgress(double) override {}
        void addOptProgressLine(int, int, int, int) override { lines++; }
        void keepAlive() override { keepAlives++; }
    };
    int room = addRoom(30);
    int tutor = addTutor();
    Simple s = addSimpleCourse(1, 1, "2+2", {tutor}, {addGroup(20)});
    addLesson(s, room, 0, 2, 4, 1, 1, 1);
    optIterations = 6;
    CountingProgress progress;
    ASSERT_EQ(runWithSeed(2, nullptr, &progress), OPT_RUN_COMPLETED);
    EXPECT_EQ(progress.lines, 6);
    EXPECT_EQ(progress.keepAlives, 0);  // the free item is placed; the locked one does not count
    // a lesson that cannot be placed anywhere: the rounds run, each one lets events through
    Simple blocked = addSimpleCourse(1, 1, "2", {addTutor()}, {addGroup(5)});
    WeekGrid allBlocked;
    for (auto &day : allBlocked.codes)
        for (int &code : day)
            code = GRID_BLOCKED;
    ASSERT_EQ(insertPeriodGrid(&tutorArray[1].reservations, 1, 1, &allBlocked), 0);
    scheduleEntityCount = 0;
    addLesson(s, room, 0, 2, 4, 1, 1, 1);
    CountingProgress second;
    ASSERT_EQ(runWithSeed(2, nullptr, &second), OPT_RUN_COMPLETED);
    EXPECT_EQ(second.keepAlives, 6);
    (void)blocked;
}

TEST_F(OptRun, FullResultBufferStopsTheRunAndKeepsTheStoredLessons)
{
    int room = addRoom(30);
    Simple s = addSimpleCourse(1, 52, "1", {addTutor()}, {addGroup(20)});
    // A full lesson array of locked one-week lessons that never merge, and
    // one more lesson to place: the results cannot all fit.
    for (int i = 0; i < SCHEDULE_CAPACITY; i++) {
        ScheduleEntity *l = addLesson(s, room, i % 5, 14 + (i / 52) % 14, 1, 1 + i % 52, 1 + i % 52, 1);
        ASSERT_NE(l, nullptr);
        l->course_id = 100000 + i;  // a course that is gone: the lesson stays as it is
        l->turn_part_id = 100000 + i;
    }
    std::vector<ScheduleEntity> before = lessons();
    optIterations = 2;
    OptRunResult result;
    EXPECT_EQ(runWithSeed(3, &result), OPT_RUN_BUFFER_FULL);
    EXPECT_TRUE(sameLessons(lessons(), before));
    EXPECT_EQ(result.lessonCount, SCHEDULE_CAPACITY);
}
