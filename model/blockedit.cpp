#include "model/blockedit.h"

#include <algorithm>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"

WeekGrid *blockWeek(BlockWeekBuffer *buffer, int week)
{
    if (!buffer || week < 1 || week > WEEKS_IN_YEAR)
        return nullptr;
    return &buffer->weeks[week - 1];
}

const WeekGrid *blockWeek(const BlockWeekBuffer *buffer, int week)
{
    if (!buffer || week < 1 || week > WEEKS_IN_YEAR)
        return nullptr;
    return &buffer->weeks[week - 1];
}

void loadBlockWeeks(BlockWeekBuffer *buffer, const PeriodGridList *reservations, const PeriodGridList *comments)
{
    if (!buffer)
        return;
    for (WeekGrid &week : buffer->weeks)
        freeWeekGridNotes(&week);
    for (auto &week : buffer->held)
        for (auto &day : week)
            for (BlockHeldCell &cell : day)
                cell = BlockHeldCell{};
    // Codes first: expanding them empties every week; the notes then go on
    // top without touching the codes.
    if (reservations)
        expandPeriodGridsToWeeks(reservations, buffer->weeks);
    if (comments)
        expandPeriodGridNotesToWeeks(comments, buffer->weeks);
}

int storeBlockWeeks(const BlockWeekBuffer *buffer, PeriodGridList *reservations, PeriodGridList *comments)
{
    if (!buffer || !reservations || !comments)
        return -1;
    // Built aside and swapped in only when both succeeded: a half-stored
    // record would lose the periods the planner had before.
    PeriodGridList codes;
    PeriodGridList notes;
    if (compressWeeksToPeriodGrids(&codes, buffer->weeks) != 0 ||
        compressWeekNotesToPeriodGrids(&notes, buffer->weeks) != 0)
        return -1;
    copyPeriodGridList(reservations, &codes);
    copyPeriodGridList(comments, &notes);
    return 0;
}

namespace {

// The week of a settings date; -1 when the date is none of the school year
// or lies after its week 52 (the week numbers would call it week 1).
int settingsWeek(int day, int month)
{
    if (validateDayMonth(day, month) != DATE_OK || isAfterWeek52(day, month))
        return -1;
    int week = getWeekOfDate(day, month);
    return week >= 1 && week <= WEEKS_IN_YEAR ? week : -1;
}

// A typed week or date: the week, or the date check's code (below 0).
int typedWeek(const char *text, int *month)
{
    const char *field = text ? text : "";
    int code = checkDateFieldText(field, month);
    if (code != DATE_OK)
        return code;
    int week = weekOfDateFieldText(field);
    // A calendar that cannot place the date (never for a checked date of a
    // sound year) is told like a wrong week rather than used.
    return week >= 1 ? week : DATE_WRONG_WEEK;
}

}  // namespace

int blockDistributionRange(int choice, const char *fromText, const char *toText, BlockRange *range)
{
    if (!range)
        return BLOCK_RANGE_BAD_CHOICE;
    *range = BlockRange{};
    int first = -1;
    int last = -1;
    switch (choice) {
    case BLOCK_DIST_WINTER:
        first = settingsWeek(winterFromDay, winterFromMonth);
        last = settingsWeek(winterToDay, winterToMonth);
        break;
    case BLOCK_DIST_SUMMER:
        first = settingsWeek(summerFromDay, summerFromMonth);
        last = settingsWeek(summerToDay, summerToMonth);
        break;
    case BLOCK_DIST_SCHOOL_YEAR:
        first = settingsWeek(winterFromDay, winterFromMonth);
        last = settingsWeek(summerToDay, summerToMonth);
        break;
    case BLOCK_DIST_WHOLE_YEAR:
        first = 1;
        last = WEEKS_IN_YEAR;
        break;
    case BLOCK_DIST_CHOSEN: {
        int month = 0;
        first = typedWeek(fromText, &month);
        if (first < 1) {
            range->dateCode = first;
            range->month = month;
            return BLOCK_RANGE_BAD_FROM;
        }
        last = typedWeek(toText, &month);
        if (last < 1) {
            range->dateCode = last;
            range->month = month;
            return BLOCK_RANGE_BAD_TO;
        }
        break;
    }
    default:
        return BLOCK_RANGE_BAD_CHOICE;
    }
    if (first < 1 || last < 1)
        return BLOCK_RANGE_BAD_SETTINGS;
    range->first = first;
    range->last = last;
    return BLOCK_RANGE_OK;
}

int distributeBlockWeek(BlockWeekBuffer *buffer, const WeekGrid *shown, int first, int last)
{
    if (!buffer || !shown)
        return -1;
    if (first > last)
        return 0;
    if (first < 1 || last > WEEKS_IN_YEAR)
        return -1;
    // The shown week may itself lie in the range: copy from a scratch grid
    // so that it is never read while it is being written.
    WeekGrid source;
    copyWeekGrid(&source, shown);
    for (int week = first; week <= last; week++) {
        copyWeekGrid(&buffer->weeks[week - 1], &source);
        for (auto &day : buffer->held[week - 1])
            for (BlockHeldCell &cell : day)
                cell = BlockHeldCell{};
    }
    return last - first + 1;
}

namespace {

template <typename Wanted>
std::vector<LessonCells> lessonCellsOfWeek(int week, Wanted wanted)
{
    std::vector<LessonCells> cells;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (week < lesson.fromWeek || week > lesson.toWeek || !wanted(lesson))
            continue;
        if (lesson.day < 0 || lesson.day >= GRID_DAYS || lesson.units_in_day < 0 ||
            lesson.units_in_day >= GRID_UNITS)
            continue;
        int count = std::min(lesson.duration, GRID_UNITS - lesson.units_in_day);
        if (count > 0)
            cells.push_back(LessonCells{lesson.day, lesson.units_in_day, count});
    }
    return cells;
}

}  // namespace

std::vector<LessonCells> tutorLessonCells(int tutorId, int week)
{
    return lessonCellsOfWeek(week, [tutorId](const ScheduleEntity &lesson) {
        const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        return turnPart && turnPart->turn && IntListContains(&turnPart->turn->tutors, tutorId);
    });
}

std::vector<LessonCells> roomLessonCells(int roomId, int week)
{
    return lessonCellsOfWeek(week, [roomId](const ScheduleEntity &lesson) { return lesson.room_id == roomId; });
}
