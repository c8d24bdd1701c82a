// The run over weeks 1 to 52.
#include "engine/optrun.h"

#include "engine/optcollect.h"
#include "engine/optitems.h"
#include "engine/optweek.h"
#include "engine/unallocated.h"
#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/scheduledunits.h"
#include "model/lessons.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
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

using LessonList = std::vector<const ScheduleEntity *>;

// Lessons the plan asks for beyond the turn part's `lessons` in the weeks
// `covers` accepts: `planned` units in `planLessons` lessons.
template <typename Covers>
int missingLessonsIn(const LessonList &lessons, int planned, int planLessons, Covers covers)
{
    int there = 0, units = 0;
    for (const ScheduleEntity *lesson : lessons) {
        int weeks = covers(*lesson);
        there += weeks;
        units += weeks * (lesson->duration + lesson->duration % 2);
    }
    if (units >= planned)
        return 0;
    return std::max(1, planLessons - there);
}

int missingLessonsOf(const TurnPart *turnPart, const LessonList &lessons)
{
    const CoursePart *part = turnPart->turn->coursePart;
    if (part->course && part->course->type != SEMESTER_COURSE) {
        const char *hours = part->dur_str.count > 0 ? part->dur_str.entries[0].hours : "";
        return missingLessonsIn(lessons, getTurnPartRequiredUnits(turnPart),
                                static_cast<int>(splitHoursText(hours).size()), [](const ScheduleEntity &lesson) {
                                    return std::max(0, lesson.toWeek - lesson.fromWeek + 1);
                                });
    }
    int missing = 0;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        const char *hours = getHoursTextForWeek(&part->dur_str, week);
        missing += missingLessonsIn(lessons, 2 * getHoursValue(hours), static_cast<int>(splitHoursText(hours).size()),
                                    [week](const ScheduleEntity &lesson) {
                                        return lesson.fromWeek <= week && week <= lesson.toWeek ? 1 : 0;
                                    });
    }
    return missing;
}

} // namespace

OptUnplacedLessons countUnplacedLessons()
{
    recountScheduledUnits();
    OptUnplacedLessons out;
    const std::vector<UnallocatedRow> rows = collectUnallocatedTurnParts();
    if (rows.empty())
        return out;
    // One pass over the lessons, not one per turn part: a full year has
    // thousands of each.
    std::unordered_map<int, LessonList> lessonsOf;
    for (const UnallocatedRow &row : rows)
        lessonsOf[row.turnPartId];
    for (int i = 0; i < scheduleEntityCount; i++) {
        auto found = lessonsOf.find(scheduleEntityArray[i].turn_part_id);
        if (found != lessonsOf.end())
            found->second.push_back(&scheduleEntityArray[i]);
    }
    std::unordered_map<int, const TurnPart *> turnParts;  // the first of an id, as getTurnPartById finds it
    visitTurnParts([&](const TurnPart *turnPart) { turnParts.emplace(turnPart->id, turnPart); });
    for (const UnallocatedRow &row : rows) {
        const TurnPart *turnPart = turnParts.count(row.turnPartId) ? turnParts[row.turnPartId] : nullptr;
        out.turnParts++;
        out.hours += row.requiredHours - row.scheduledHours;
        out.lessons += turnPart ? std::max(1, missingLessonsOf(turnPart, lessonsOf[row.turnPartId])) : 1;
    }
    return out;
}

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
        out.unplaced = countUnplacedLessons();
    }

    dropLockedLessonIndex();
    clearWeekGridPointers();
    optHooks = OptWeekHooks{};
    return out.status;
}
