// The run over weeks 1 to 52.
#include "engine/optrun.h"

#include "engine/optcollect.h"
#include "engine/optitems.h"
#include "engine/optweek.h"
#include "model/lessons.h"

#include <memory>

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

    for (int week = 1; week <= WEEKS_IN_YEAR && !aborted(); week++) {
        out.lastWeek = week;
        int itemCount = 0;
        buildWeekItems(&itemCount, week);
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
        // The results replace every lesson; lessons that were no week's
        // item (unlocked lessons of modular courses) are gone.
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
