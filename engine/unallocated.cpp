/*
 * Works out, for each turn part and week, how many planned hours its lessons do not yet cover, and
 * turns that into runs of weeks, report rows and the weeks an insert starts with. weekBalanceOf
 * walks the lesson array once to build a week-by-week balance of planned minus scheduled hours.
 * findRun reads that balance, and formatUnallocatedWeeks calls it again and again, each time from
 * the week after the previous run. collectUnallocatedTurnParts filters on each turn part's stored
 * scheduled units. getUnallocatedInsertWeeks falls back to the main week or the part's weeks when
 * no run exists.
 */
#include "engine/unallocated.h"

#include <algorithm>

#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "model/weekgrid.h"
#include "platform/msgformat.h"

namespace {

// Null when the turn part or its turn is missing, so callers need check only the result.
const CoursePart *partOf(const TurnPart *turnPart)
{
    return turnPart && turnPart->turn ? turnPart->turn->coursePart : nullptr;
}

int isModularPart(const CoursePart *part)
{
    return part && part->course && part->course->type == MODULAR_COURSE ? 1 : 0;
}

int clampWeek(int week)
{
    return std::clamp(week, 1, WEEKS_IN_YEAR);
}

// Planned minus scheduled hours of each week 1..52 of one turn part, worked
// out in one pass over the lessons: a run search asks for most weeks twice,
// and the report searches every run of every turn part it lists.
struct WeekBalance {
    int hours[WEEKS_IN_YEAR + 1] = {};  // by week 1..52
};

WeekBalance weekBalanceOf(const TurnPart *turnPart)
{
    WeekBalance balance;
    int units[WEEKS_IN_YEAR + 1] = {};
    // Lesson weeks are clamped to 1..52 so a week outside the year cannot index past the array.
    // Each duration is rounded up to even units before summing: durations 3 and 2 in week 5 give 4
    // + 2 = 6 units, 3 hours; with 4 planned, hours[5] is 1.
    for (int i = 0; turnPart && scheduleEntityArray && i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.turn_part_id != turnPart->id)
            continue;
        for (int w = std::max(lesson.fromWeek, 1); w <= std::min(lesson.toWeek, WEEKS_IN_YEAR); ++w)
            units[w] += lesson.duration + lesson.duration % 2;
    }
    for (int w = 1; w <= WEEKS_IN_YEAR; ++w)
        balance.hours[w] = getPlannedHours(turnPart, w) - units[w] / 2;
    return balance;
}

// findUnallocatedRun on the balance.
int findRun(const WeekBalance &balance, int startWeek, int *first, int *last)
{
    // Example from week 1 with hours of weeks 1..5 being -1, 2, 1, 1, 0: the running sum is -1,
    // then 1, so the deficit is 1 starting at week 2. Weeks 3 and 4 equal 1 and extend the run,
    // and week 5 stops it, giving 1 for weeks 2..4. With no positive sum, 0 is returned with both
    // weeks 0.
    int missing = 0, deficit = 0, firstWeek = 0, lastWeek = 0;
    for (int w = std::max(startWeek, 1); w <= WEEKS_IN_YEAR; ++w) {
        missing += balance.hours[w];
        if (missing > 0) {
            deficit = missing;
            firstWeek = lastWeek = w;
            break;
        }
    }
    while (deficit > 0 && lastWeek < WEEKS_IN_YEAR && balance.hours[lastWeek + 1] == deficit)
        lastWeek += 1;
    if (first)
        *first = firstWeek;
    if (last)
        *last = lastWeek;
    return deficit;
}

} // namespace

int getPlannedHours(const TurnPart *turnPart, int week)
{
    const CoursePart *part = partOf(turnPart);
    if (!part)
        return 0;
    return getHoursValue(getHoursTextForWeek(&part->dur_str, week));
}

// The single-week form of the count in weekBalanceOf, without clamping the lesson's weeks; a
// 3-unit lesson counts as 4 units, 2 hours.
int countScheduledHours(const TurnPart *turnPart, int week)
{
    if (!turnPart || !scheduleEntityArray)
        return 0;
    int units = 0;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.turn_part_id == turnPart->id && lesson.fromWeek <= week && week <= lesson.toWeek)
            units += lesson.duration + lesson.duration % 2;
    }
    return units / 2;
}

int findUnallocatedRun(const TurnPart *turnPart, int startWeek, int *first, int *last)
{
    return findRun(weekBalanceOf(turnPart), startWeek, first, last);
}

int findFirstUnallocatedRun(const TurnPart *turnPart, int *first, int *last)
{
    return findUnallocatedRun(turnPart, 1, first, last);
}

std::string formatUnallocatedWeeks(const TurnPart *turnPart)
{
    std::string text;
    const WeekBalance balance = weekBalanceOf(turnPart);
    int first = 0, last = 0;
    int deficit = findRun(balance, 1, &first, &last);
    // Each further search begins the week after the run just found. The separator is added only
    // once another run with a deficit turns up, so the text never ends in a comma. Stopping at
    // week 52 keeps the search from starting past the year.
    while (deficit >= 1) {
        if (first == last)
            text += formatMessage("%i (%i)", first, deficit);
        else
            text += formatMessage("%i - %i (%i)", first, last, deficit);
        if (last >= WEEKS_IN_YEAR)
            break;
        deficit = findRun(balance, last + 1, &first, &last);
        if (deficit > 0)
            text += ", ";
    }
    return text;
}

std::string formatTurnPartLabel(const TurnPart *turnPart)
{
    const CoursePart *part = partOf(turnPart);
    if (!part)
        return std::string();
    const Course *course = part->course;
    const Turn *turn = turnPart->turn;
    return formatMessage("%s, %s, %s", course && course->name ? *course->name : std::string(),
                         getExecutionTypeName(part->type),
                         formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0));
}

std::vector<UnallocatedRow> collectUnallocatedTurnParts()
{
    std::vector<UnallocatedRow> rows;
    visitTurnParts([&](const TurnPart *turnPart) {
        // Units are halved with truncation for the row: 5 required units show as 2 hours.
        const int required = getTurnPartRequiredUnits(turnPart);
        if (turnPart->scheduledUnits >= required)
            return;
        UnallocatedRow row;
        row.turnPartId = turnPart->id;
        row.label = formatTurnPartLabel(turnPart);
        row.requiredHours = required / 2;
        row.scheduledHours = turnPart->scheduledUnits / 2;
        row.weeks = isModularPart(turnPart->turn->coursePart) ? std::string("-") : formatUnallocatedWeeks(turnPart);
        rows.push_back(std::move(row));
    });
    return rows;
}

int getUnallocatedInsertWeeks(const TurnPart *turnPart, int mainWeek, int *first, int *last)
{
    const CoursePart *part = partOf(turnPart);
    if (!part)
        return -1;
    int firstWeek = 0, lastWeek = 0;
    // Example: a semester part of weeks 40..60 with no run gives 40..52 after clamping, and a part
    // starting at week 0 gets week 1 as its first week.
    if (findFirstUnallocatedRun(turnPart, &firstWeek, &lastWeek) <= 0) {
        // No run to start from: a modular course is placed a week at a time,
        // a semester course over its part's weeks.
        if (isModularPart(part)) {
            firstWeek = lastWeek = mainWeek;
        } else {
            firstWeek = part->fromWeek;
            lastWeek = part->toWeek;
        }
    }
    firstWeek = clampWeek(firstWeek);
    // Taking the larger keeps last from falling below first: part weeks 50..10 give 50..50.
    lastWeek = std::max(firstWeek, clampWeek(lastWeek));
    if (first)
        *first = firstWeek;
    if (last)
        *last = lastWeek;
    return 0;
}
