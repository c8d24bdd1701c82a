// The run over weeks 1 to 52.
#include "engine/optrun.h"

#include "engine/optcollect.h"
#include "engine/optitems.h"
#include "engine/optweek.h"
#include "model/lessons.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

// The weeks in which a turn part (by course and turn-part id) gets new
// lessons to place; bit w is week w.
class NewLessonWeeks {
public:
    // After buildWeekItems for the week.
    void noteWeekItems(int week)
    {
        for (int i = 0; i < optimizerItemCount; i++) {
            const OptimizerItem &item = optimizerItems[i];
            if (!item.locked)
                note(item.courseId, item.turnPartId, week);
        }
    }
    void note(int courseId, int turnPartId, int week) { weeks_[{courseId, turnPartId}].set(week); }
    // The unlocked lessons of the lesson array none of whose weeks has a new
    // lesson of their turn part.
    OptDroppedLessons dropped() const
    {
        OptDroppedLessons out;
        std::set<int> named;
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &lesson = scheduleEntityArray[i];
            if (lesson.locked || placedAnew(lesson))
                continue;
            out.lessons++;
            if (named.insert(lesson.course_id).second)
                out.courseIds.push_back(lesson.course_id);
        }
        return out;
    }

private:
    bool placedAnew(const ScheduleEntity &lesson) const
    {
        auto found = weeks_.find({lesson.course_id, lesson.turn_part_id});
        if (found == weeks_.end())
            return false;
        for (int week = std::max(lesson.fromWeek, 1); week <= std::min(lesson.toWeek, WEEKS_IN_YEAR); week++)
            if (found->second.test(week))
                return true;
        return false;
    }

    std::map<std::pair<int, int>, std::bitset<WEEKS_IN_YEAR + 1>> weeks_;
};

} // namespace

OptDroppedLessons predictDroppedLessons()
{
    if (!optReferenceMode)
        indexLockedLessons();
    // The run builds each week's items; the count only asks which turn
    // parts would get new lessons, so the items are built once per run.
    NewLessonWeeks newWeeks;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++)
        forEachTurnPartWithNewLessons(
            week, [&newWeeks, week](int courseId, int turnPartId) { newWeeks.note(courseId, turnPartId, week); });
    dropLockedLessonIndex();
    return newWeeks.dropped();
}

int runOptimizer(OptRandomSource &random, OptProgressSink *progress, const volatile int *abortRequested,
                 OptRunResult *result)
{
    OptRunResult local;
    OptRunResult &out = result ? *result : local;
    out = OptRunResult{};

    optHooks = OptWeekHooks{&random, progress, abortRequested};
    auto aborted = [abortRequested] { return abortRequested && *abortRequested; };
    // Once for the run, at its full size; reused across the weeks.
    auto buffer = std::make_unique<OptResultBuffer>();
    // The plain scans (reference mode) look the locked lessons up without the index.
    if (!optReferenceMode)
        indexLockedLessons();
    bool gapsKept = false;
    NewLessonWeeks newWeeks;

    for (int week = 1; week <= WEEKS_IN_YEAR && !aborted(); week++) {
        out.lastWeek = week;
        int itemCount = 0;
        buildWeekItems(&itemCount, week);
        newWeeks.noteWeekItems(week);
        prepareAndOptimizeWeek(buffer->lessons.data(), buffer->count);
        int groupHours = 0, tutorHours = 0;
        if (collectBestSolution(buffer.get(), week, &groupHours, &tutorHours) != 0) {
            out.status = OPT_RUN_BUFFER_FULL;
            freeWeekItems();
            break;
        }
        if (!gapsKept && itemCount > 0) {
            out.groupGapHours = groupHours;
            out.tutorGapHours = tutorHours;
            gapsKept = true;
        }
        freeWeekItems();
        if (progress)
            progress->setOptProgress(week * 1.9230769230769231);
    }
    if (out.status == OPT_RUN_COMPLETED && aborted())
        out.status = OPT_RUN_ABORTED;
    out.lessonCount = buffer->count;

    if (out.status == OPT_RUN_COMPLETED) {
        // The results take the place of every lesson. An unlocked lesson
        // that no week made anew (a modular course, a turn part that is
        // gone) is gone with nothing in its stead; the caller tells it.
        out.dropped = newWeeks.dropped();
        for (int i = 0; i < buffer->count; i++) {
            initScheduleEntity(&scheduleEntityArray[i]);
            copyScheduleEntity(&scheduleEntityArray[i], &buffer->lessons[i]);
        }
        for (int i = buffer->count; i < scheduleEntityCount; i++)
            initScheduleEntity(&scheduleEntityArray[i]);
        scheduleEntityCount = buffer->count;
    }

    dropLockedLessonIndex();
    clearWeekGridPointers();
    optHooks = OptWeekHooks{};
    return out.status;
}
