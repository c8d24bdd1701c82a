// Unlocked lessons the optimiser removes and does not place again: the count
// the planner is given before the run must be what the run then removes.
#include "optfixture.h"

#include "bench/support/yeargen.h"
#include "model/durationdetail.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

class OptDropped : public OptYear {
protected:
    // Whether the run may place a new lesson of the lesson's turn part in one
    // of the lesson's weeks, worked out from the course tree and the plans
    // alone: the course is a semester course, the turn part is still there,
    // and in some week of the lesson its part's plan asks for more than half
    // an hour beyond the turn part's locked lessons.
    static bool expectPlacedAnew(const ScheduleEntity &lesson)
    {
        const Course *course = getCourseById(lesson.course_id);
        TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        if (!course || !turnPart || course->type != SEMESTER_COURSE)
            return false;
        const CoursePart *part = turnPart->turn->coursePart;
        for (int week = std::max({lesson.fromWeek, part->fromWeek, 1});
             week <= std::min({lesson.toWeek, part->toWeek, WEEKS_IN_YEAR}); week++) {
            int units = 2 * getHoursValue(getHoursTextForWeek(&part->dur_str, week));
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity &other = scheduleEntityArray[i];
                if (other.locked && other.turn_part_id == turnPart->id && other.fromWeek <= week &&
                    week <= other.toWeek)
                    units -= other.duration;
            }
            if (units > 1)
                return true;
        }
        return false;
    }

    static OptDroppedLessons expectedDrops()
    {
        OptDroppedLessons expected;
        std::set<int> named;
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &lesson = scheduleEntityArray[i];
            if (lesson.locked || expectPlacedAnew(lesson))
                continue;
            expected.lessons++;
            if (named.insert(lesson.course_id).second)
                expected.courseIds.push_back(lesson.course_id);
        }
        return expected;
    }

    // After a run: no unlocked lesson of the dropped lesson's turn part in
    // any of its weeks, so nothing took its place.
    static bool nothingInItsStead(const ScheduleEntity &dropped)
    {
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &l = scheduleEntityArray[i];
            if (!l.locked && l.course_id == dropped.course_id && l.turn_part_id == dropped.turn_part_id &&
                l.fromWeek <= dropped.toWeek && dropped.fromWeek <= l.toWeek)
                return false;
        }
        return true;
    }
};

} // namespace

// One year holding one lesson of each kind; each kind alone, then all
// together: the count before the run, the run's own count and the lessons
// left afterwards agree.
TEST_F(OptDropped, ModularAndOrphanLessonsAreCountedBeforeAndByTheRun)
{
    struct Case {
        const char *what;
        int dropped;  // lessons removed without a new place
        std::function<void(OptYear::Simple &semester, OptYear::Simple &modular)> lessons;
    };
    const Case cases[] = {
        {"an unlocked lesson of a semester course is placed anew", 0,
         [](Simple &s, Simple &) { addLesson(s, 1, 4, 20, 4, 1, 15, 0); }},
        {"an unlocked lesson of a course switched to modular", 1,
         [](Simple &, Simple &m) { addLesson(m, 1, 3, 20, 4, 1, 15, 0); }},
        {"a locked lesson of a modular course stays", 0,
         [](Simple &, Simple &m) { addLesson(m, 1, 3, 20, 4, 1, 15, 1); }},
        {"an unlocked lesson whose turn part is gone", 1,
         [](Simple &s, Simple &) { addLesson(s, 1, 2, 20, 4, 1, 15, 0)->turn_part_id = 999; }},
        {"an unlocked lesson whose course is gone", 1,
         [](Simple &s, Simple &) { addLesson(s, 1, 2, 20, 4, 1, 15, 0)->course_id = 777; }},
        {"an unlocked lesson in weeks its plan has no hours for", 1,
         [](Simple &s, Simple &) { addLesson(s, 1, 2, 20, 4, 30, 40, 0); }},
        {"all of them", 4,
         [](Simple &s, Simple &m) {
             addLesson(s, 1, 4, 20, 4, 1, 15, 0);
             addLesson(m, 1, 3, 20, 4, 1, 15, 0);
             addLesson(m, 1, 3, 22, 4, 1, 15, 1);
             addLesson(s, 1, 2, 20, 4, 1, 15, 0)->turn_part_id = 999;
             addLesson(s, 1, 2, 24, 4, 1, 15, 0)->course_id = 777;
             addLesson(s, 1, 1, 20, 4, 30, 40, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        addRoom(30);
        int tutor = addTutor();
        int group = addGroup(20);
        optIterations = 10;
        Simple semester = addSimpleCourse(1, 15, "2", {tutor}, {group});
        Simple modular = addSimpleCourse(1, 15, "2", {addTutor()}, {addGroup(10)});
        modular.course->type = MODULAR_COURSE;
        c.lessons(semester, modular);
        const std::vector<ScheduleEntity> before = lessons();

        OptDroppedLessons predicted = predictDroppedLessons();
        EXPECT_EQ(predicted.lessons, c.dropped);
        EXPECT_EQ(predicted.lessons, expectedDrops().lessons);
        EXPECT_EQ(predicted.courseIds, expectedDrops().courseIds);
        EXPECT_TRUE(sameLessons(lessons(), before)) << "counting changes nothing";

        OptRunResult result;
        ASSERT_EQ(runWithSeed(5, &result), OPT_RUN_COMPLETED);
        EXPECT_EQ(result.dropped.lessons, predicted.lessons);
        EXPECT_EQ(result.dropped.courseIds, predicted.courseIds);
        for (const ScheduleEntity &lesson : before) {
            if (!lesson.locked && !expectPlacedAnew(lesson)) {
                EXPECT_TRUE(nothingInItsStead(lesson)) << "lesson " << lesson.id;
            }
        }
    }
}

// The count before the run builds no week's items: what the items' building
// prints about the year (a tutor id naming nothing) is printed by the run
// alone, once for each week of the turn, not once more by the count.
TEST_F(OptDropped, TheCountBeforeTheRunBuildsNoItems)
{
    addRoom(30);
    addSimpleCourse(3, 7, "2", {addTutor(), 999999}, {addGroup(10)});
    const std::string line = "names no tutor with id 999999";
    auto printedLines = [&line](const std::string &out) {
        int n = 0;
        for (std::size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            n++;
        return n;
    };
    ::testing::internal::CaptureStdout();
    OptDroppedLessons predicted = predictDroppedLessons();
    EXPECT_EQ(printedLines(::testing::internal::GetCapturedStdout()), 0);
    EXPECT_EQ(predicted.lessons, 0);
    EXPECT_EQ(optimizerItemCount, 0);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(runWithSeed(5), OPT_RUN_COMPLETED);
    EXPECT_EQ(printedLines(::testing::internal::GetCapturedStdout()), 7 - 3 + 1);
    EXPECT_GT(scheduleEntityCount, 0);
}

TEST_F(OptDropped, TheCourseNamesComeInLessonOrderEachOnce)
{
    addRoom(30);
    int tutor = addTutor();
    Simple a = addSimpleCourse(1, 15, "2", {tutor}, {addGroup(10)});
    Simple b = addSimpleCourse(1, 15, "2", {tutor}, {addGroup(10)});
    a.course->type = MODULAR_COURSE;
    b.course->type = MODULAR_COURSE;
    addLesson(b, 1, 0, 2, 4, 1, 15, 0);
    addLesson(a, 1, 1, 2, 4, 1, 15, 0);
    addLesson(b, 1, 2, 2, 4, 1, 15, 0);
    OptDroppedLessons predicted = predictDroppedLessons();
    EXPECT_EQ(predicted.lessons, 3);
    EXPECT_EQ(predicted.courseIds, (std::vector<int>{b.course->id, a.course->id}));
}

// Generated years with courses switched to modular and lessons whose turn
// part is gone: the count before the run equals what the run removes, and
// both equal what the course tree and plans say by themselves.
TEST_F(OptDropped, GeneratedYearsCountBeforeWhatTheRunRemoves)
{
    for (std::uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        freeDataModel();
        allocDataModel();
        generateYear(scaledYearSize(capacityYearSize(), 0.04), seed);
        optIterations = 6;
        for (int i = 0; i < scheduleEntityCount; i += 7)
            scheduleEntityArray[i].locked = 1;
        for (int c = 0; c < courseMap.count; c += 5)
            static_cast<Course *>(GetElementByIndex(&courseMap, c))->type = MODULAR_COURSE;
        for (int i = 3; i < scheduleEntityCount; i += 11)
            scheduleEntityArray[i].turn_part_id = 900000 + i;
        const std::vector<ScheduleEntity> before = lessons();
        OptDroppedLessons expected = expectedDrops();
        ASSERT_GT(expected.lessons, 10);

        OptDroppedLessons predicted = predictDroppedLessons();
        EXPECT_EQ(predicted.lessons, expected.lessons);
        EXPECT_EQ(predicted.courseIds, expected.courseIds);

        OptRunResult result;
        ASSERT_EQ(runWithSeed(seed * 3, &result), OPT_RUN_COMPLETED);
        EXPECT_EQ(result.dropped.lessons, predicted.lessons);
        EXPECT_EQ(result.dropped.courseIds, predicted.courseIds);
        int checked = 0;
        for (const ScheduleEntity &lesson : before) {
            if (lesson.locked || std::find(expected.courseIds.begin(), expected.courseIds.end(), lesson.course_id) ==
                                     expected.courseIds.end())
                continue;
            if (getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id) == nullptr ||
                getCourseById(lesson.course_id)->type != SEMESTER_COURSE) {
                EXPECT_TRUE(nothingInItsStead(lesson)) << "lesson " << lesson.id;
                checked++;
            }
        }
        EXPECT_GT(checked, 0);
        int placedAnew = 0;
        for (const ScheduleEntity &lesson : lessons())
            placedAnew += !lesson.locked;
        EXPECT_GT(placedAnew, 10) << "the run placed new lessons beside the ones it dropped";
    }
}

// A run that is stopped removes nothing, so it reports nothing removed.
TEST_F(OptDropped, AStoppedRunRemovesNothing)
{
    addRoom(30);
    Simple m = addSimpleCourse(1, 15, "2", {addTutor()}, {addGroup(10)});
    m.course->type = MODULAR_COURSE;
    addLesson(m, 1, 0, 2, 4, 1, 15, 0);
    volatile int abort = 1;
    OptRunResult result;
    ASSERT_EQ(runWithSeed(1, &result, nullptr, &abort), OPT_RUN_ABORTED);
    EXPECT_EQ(result.dropped.lessons, 0);
    EXPECT_EQ(scheduleEntityCount, 1);
}
