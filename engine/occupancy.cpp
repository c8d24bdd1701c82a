/*
 * Builds the text shown for an occupancy view of a selection, meaning a room, groups, tutors and a
 * week range. Reservations and lessons are written as markers into per-cell text, each kind at its
 * own column. buildOccupancyDetails describes the lessons covering one cell. The insert planning
 * compares each week's planned hours, taken as two units per hour, with the units of lessons
 * already placed. From that it suggests a lesson length and a run of weeks, which
 * applyOccupancyInsertPlan then turns into the partial insert mode.
 */
#include "engine/occupancy.h"

#include <algorithm>
#include <cstdio>

#include "engine/editschedulehandler.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "platform/msgformat.h"

namespace {

// Group names of a turn part in the details: at most this many characters.
constexpr int DETAIL_GROUP_NAMES_LENGTH = 256;

const TurnPart *turnPartOfLesson(const ScheduleEntity *lesson)
{
    return lesson ? getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id) : nullptr;
}

int listHolds(const std::vector<int> &ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end() ? 1 : 0;
}

// lacksSelectedTutor and lacksSelectedGroup for a turn part already looked
// up: the loops over every lesson look it up once, not once per question.
int turnLacksSelectedTutor(const std::vector<int> &tutorIds, const TurnPart *turnPart)
{
    const Turn *turn = turnPart ? turnPart->turn : nullptr;
    for (int i = 0; turn && i < turn->tutors.count; ++i)
        if (listHolds(tutorIds, turn->tutors.items[i]))
            return 0;
    return 1;
}

int turnPartLacksSelectedGroup(const std::vector<int> &groupIds, const TurnPart *turnPart)
{
    for (int i = 0; turnPart && i < turnPart->groups.count; ++i)
        if (listHolds(groupIds, turnPart->groups.items[i]))
            return 0;
    return 1;
}

int concernsSelection(const OccupancySelection &selection, const ScheduleEntity *lesson)
{
    // A lesson in the selected room always concerns the selection; a lesson elsewhere concerns it
    // only through a selected group or tutor.
    if (!isOtherRoom(selection.roomId, lesson))
        return 1;
    const TurnPart *turnPart = turnPartOfLesson(lesson);
    return !turnPartLacksSelectedGroup(selection.groupIds, turnPart) ||
           !turnLacksSelectedTutor(selection.tutorIds, turnPart);
}

int isInsideGrid(int day, int unit)
{
    return day >= 0 && day < GRID_DAYS && unit >= 0 && unit < GRID_UNITS ? 1 : 0;
}

std::string lessonDescription(const std::string &description, const std::string &textSoFar,
                              const ScheduleEntity *lesson)
{
    const Course *course = getCourseById(lesson->course_id);
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    const Turn *turn = turnPart ? turnPart->turn : nullptr;
    std::string tutors;
    if (turn)
        tutors = formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
    // Zero-filled with room for the terminator, so it stays an empty string when there is no turn
    // part.
    char groups[DETAIL_GROUP_NAMES_LENGTH + 1] = {};
    if (turnPart)
        formatGroupNames(groups, sizeof groups, turnPart->groups.items, turnPart->groups.count);
    const Room *room = getRoomById(roomArray, roomCount, lesson->room_id);

    int firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
    // The first day and month come from the lesson's first week, and the last ones from its last
    // week.
    getWeekBounds(lesson->fromWeek, &firstDay, &firstMonth, nullptr, nullptr);
    getWeekBounds(lesson->toWeek, nullptr, nullptr, &lastDay, &lastMonth);
    // Both label indexes are clamped into the label arrays; the end is the run's last unit, so
    // start 4 with duration 2 uses end label 5.
    const int start = std::clamp(lesson->units_in_day, 0, TIME_LABEL_UNITS - 1);
    const int end = std::clamp(lesson->units_in_day + lesson->duration - 1, 0, TIME_LABEL_UNITS - 1);

    return formatMessage(description, textSoFar, course && course->name ? *course->name : std::string(), tutors,
                         firstDay, firstMonth, lesson->fromWeek, lastDay, lastMonth, lesson->toWeek,
                         std::string(groups), room ? room->name : "", startTimeLabels[start], endTimeLabels[end]);
}

const DurationDetail *planOfTurnPart(const TurnPart *turnPart)
{
    if (!turnPart || !turnPart->turn || !turnPart->turn->coursePart)
        return nullptr;
    return &turnPart->turn->coursePart->dur_str;
}

int isModular(const TurnPart *turnPart)
{
    const DurationDetail *plan = planOfTurnPart(turnPart);
    // The course is read only once planOfTurnPart has checked that the turn and course part exist.
    const Course *course = plan ? turnPart->turn->coursePart->course : nullptr;
    return course && course->type == MODULAR_COURSE ? 1 : 0;
}

int isWeekRange(int first, int last)
{
    // A range counts only when it lies inside 1..WEEKS_IN_YEAR and is not reversed.
    return first >= 1 && first <= last && last <= WEEKS_IN_YEAR ? 1 : 0;
}

} // namespace

int occupancyTutorColumn(const OccupancyMarkers &markers)
{
    // The tutor column follows the room marker and one gap: a one-character room marker puts it at
    // 2.
    return static_cast<int>(markers.roomAllocated.size()) + 1;
}

int occupancyGroupColumn(const OccupancyMarkers &markers)
{
    // The group column follows the wider of the two tutor markers and one gap: with a
    // one-character room marker and tutor markers of 1 and 2 characters it is 2 + 2 + 1 = 5.
    const size_t tutorWidth = std::max(markers.tutorAllocated.size(), markers.tutorBlocked.size());
    return occupancyTutorColumn(markers) + static_cast<int>(tutorWidth) + 1;
}

void writeOccupancyMarker(std::string &cell, int column, const std::string &marker)
{
    if (column < 0)
        return;
    // An empty cell is first padded to OCCUPANCY_CELL_WIDTH spaces, so even an empty marker makes
    // it non-empty.
    if (cell.empty())
        cell.assign(OCCUPANCY_CELL_WIDTH, ' ');
    const size_t end = static_cast<size_t>(column) + marker.size();
    // The cell grows with spaces when a marker reaches past its end.
    if (cell.size() < end)
        cell.resize(end, ' ');
    cell.replace(static_cast<size_t>(column), marker.size(), marker);
}

void paintOccupancyCells(OccupancyCells &cells, const PeriodGridList *list, int week, const std::string &marker,
                         int column)
{
    const WeekGrid *grid = list ? getWeekGridForWeek(list, week) : nullptr;
    if (!grid)
        return;
    for (int day = 0; day < GRID_DAYS; ++day)
        for (int unit = 0; unit < GRID_UNITS; ++unit) {
            const int code = grid->codes[day][unit];
            // Free and wanted cells get no marker.
            if (code != GRID_FREE && code != GRID_WANTED)
                writeOccupancyMarker(cells.text[day][unit], column, marker);
        }
}

void paintOccupancyText(OccupancyCells &cells, const ScheduleEntity *lesson, const std::string &marker, int column)
{
    if (!lesson)
        return;
    for (int k = 0; k < lesson->duration; ++k) {
        const int unit = lesson->units_in_day + k;
        // Units of the run that fall outside the day are skipped.
        if (isInsideGrid(lesson->day, unit))
            writeOccupancyMarker(cells.text[lesson->day][unit], column, marker);
    }
}

int isOtherRoom(int roomId, const ScheduleEntity *lesson)
{
    // A null lesson counts as being in another room.
    return lesson && lesson->room_id == roomId ? 0 : 1;
}

int lacksSelectedTutor(const std::vector<int> &tutorIds, const ScheduleEntity *lesson)
{
    return turnLacksSelectedTutor(tutorIds, turnPartOfLesson(lesson));
}

int lacksSelectedGroup(const std::vector<int> &groupIds, const ScheduleEntity *lesson)
{
    return turnPartLacksSelectedGroup(groupIds, turnPartOfLesson(lesson));
}

void getOccupancyRoomCodes(const OccupancySelection &selection, int codes[GRID_DAYS][GRID_UNITS])
{
    // A room id of 0 or below selects no room.
    const Room *room = selection.roomId > 0 ? getRoomById(roomArray, roomCount, selection.roomId) : nullptr;
    const WeekGrid *grid = room ? getWeekGridForWeek(&room->reservations, selection.reservationWeek) : nullptr;
    for (int day = 0; day < GRID_DAYS; ++day)
        for (int unit = 0; unit < GRID_UNITS; ++unit)
            codes[day][unit] = grid ? grid->codes[day][unit] : GRID_FREE;
}

void buildOccupancyCells(const OccupancySelection &selection, const OccupancyMarkers &markers,
                         OccupancyCells &cells)
{
    // Every cell is cleared, so markers from an earlier selection do not remain.
    for (auto &day : cells.text)
        for (std::string &cell : day)
            cell.clear();
    const int tutorColumn = occupancyTutorColumn(markers);
    const int groupColumn = occupancyGroupColumn(markers);
    const int week = selection.reservationWeek;

    // Reservations show as colours; the blank marker only makes the cell
    // count as taken, which the markers after it rely on for their columns.
    const Room *room = selection.roomId > 0 ? getRoomById(roomArray, roomCount, selection.roomId) : nullptr;
    if (room)
        paintOccupancyCells(cells, &room->reservations, week, std::string(), 0);
    for (int id : selection.groupIds) {
        const Group *group = getGroupById(id);
        if (group)
            paintOccupancyCells(cells, &group->reservations, week, markers.groupBlocked, groupColumn);
    }
    for (int id : selection.tutorIds) {
        const Tutor *tutor = getTutorById(id);
        if (tutor)
            paintOccupancyCells(cells, &tutor->reservations, week, markers.tutorBlocked, tutorColumn);
    }

    for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        // A lesson outside the selected weeks is skipped; one inside can receive up to three
        // markers, one for the room, one for a group and one for a tutor.
        if (!rangesOverlap(lesson->fromWeek, lesson->toWeek, selection.fromWeek, selection.toWeek))
            continue;
        if (room && !isOtherRoom(room->id, lesson))
            paintOccupancyText(cells, lesson, markers.roomAllocated, 0);
        const TurnPart *turnPart = turnPartOfLesson(lesson);
        if (!turnPartLacksSelectedGroup(selection.groupIds, turnPart))
            paintOccupancyText(cells, lesson, markers.groupAllocated, groupColumn);
        if (!turnLacksSelectedTutor(selection.tutorIds, turnPart))
            paintOccupancyText(cells, lesson, markers.tutorAllocated, tutorColumn);
    }
}

std::string buildOccupancyDetails(const OccupancySelection &selection, int day, int unit,
                                  const std::string &description, const std::string &separator)
{
    // A cell outside the grid, or no lesson array, gives no details.
    if (!isInsideGrid(day, unit) || !scheduleEntityArray)
        return std::string();
    // Each matching lesson's description is given the text so far, and its result followed by the
    // separator becomes the new text.
    std::string text = separator;
    int described = 0;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        if (lesson->day != day || unit < lesson->units_in_day || unit >= lesson->units_in_day + lesson->duration)
            continue;
        if (!rangesOverlap(lesson->fromWeek, lesson->toWeek, selection.fromWeek, selection.toWeek))
            continue;
        if (!concernsSelection(selection, lesson))
            continue;
        text = lessonDescription(description, text, lesson) + separator;
        described += 1;
    }
    // With no lesson described the lone separator is dropped and an empty string is returned.
    return described ? text : std::string();
}

int sumScheduledUnits(int turnPartId, int week)
{
    int sum = 0;
    for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        // Lessons are matched by turn part id only, and a lesson counts in every week of its
        // range.
        if (lesson.turn_part_id == turnPartId && lesson.fromWeek <= week && week <= lesson.toWeek)
            sum += lesson.duration;
    }
    return sum;
}

int getRemainingUnits(const TurnPart *turnPart, int week)
{
    const DurationDetail *plan = planOfTurnPart(turnPart);
    if (!plan)
        return 0;
    // Planned hours count two units each: a week planned at 2 hours with one 2-unit lesson has 4 -
    // 2 = 2 units remaining.
    return 2 * getHoursValue(getHoursTextForWeek(plan, week)) - sumScheduledUnits(turnPart->id, week);
}

int findFirstInsertWeek(const TurnPart *turnPart, int *week)
{
    for (int w = 1; w <= WEEKS_IN_YEAR; ++w) {
        const int remaining = getRemainingUnits(turnPart, w);
        // At least two remaining units are needed; a week short by a single unit is passed over.
        if (remaining > 1) {
            if (week)
                *week = w;
            return remaining;
        }
    }
    if (week)
        *week = 0;
    return 0;
}

int findInsertWeekRun(const TurnPart *turnPart, int *first, int *last)
{
    int firstWeek = 0, lastWeek = 0, result = 0;
    const DurationDetail *plan = planOfTurnPart(turnPart);
    const int planned = plan ? 2 * getTotalHours(plan) : 0;
    // More units scheduled than planned gives -1 and no week run.
    if (plan && turnPart->scheduledUnits > planned) {
        std::printf("Should not happen!!!\n");
        result = -1;
    } else if (plan && turnPart->scheduledUnits < planned) {
        result = findFirstInsertWeek(turnPart, &firstWeek);
        // No week lacks a whole lesson: there is no run to offer.
        if (result > 0) {
            lastWeek = firstWeek;
            // The run grows while the next week lacks exactly the same amount: weeks 3, 4, 5
            // lacking 2, 2, 4 units give the run 3..4.
            while (lastWeek < WEEKS_IN_YEAR && getRemainingUnits(turnPart, lastWeek + 1) == result)
                lastWeek += 1;
        }
    }
    if (first)
        *first = firstWeek;
    if (last)
        *last = lastWeek;
    return result;
}

int suggestLessonDuration(const TurnPart *turnPart, int *first, int *last)
{
    int firstWeek = 0, lastWeek = 0;
    const int remaining = findInsertWeekRun(turnPart, &firstWeek, &lastWeek);
    if (first)
        *first = firstWeek;
    if (last)
        *last = lastWeek;
    // Nothing to place, or -1 for over-scheduling, suggests no length.
    if (remaining < 2)
        return 0;
    const char *hours = getHoursTextForWeek(planOfTurnPart(turnPart), firstWeek);
    // The units already placed in the first week; lengths the loop below steps past are counted as
    // placed: with lengths {2, 2} and 4 units done, the first is passed and the second gives
    // min(4, remaining).
    const int done = 2 * getHoursValue(hours) - remaining;
    const std::vector<int> lengths = splitHoursText(hours);
    int placed = 0;
    size_t k = 0;
    while (k < lengths.size() && placed + 2 * lengths[k] <= done) {
        placed += 2 * lengths[k];
        k += 1;
    }
    // When every length has been passed, a 2-unit lesson is suggested.
    if (k == lengths.size())
        return 2;
    return std::min(2 * lengths[k], remaining);
}

OccupancyInsertPlan planOccupancyInsert(const TurnPart *turnPart, int mainWeek)
{
    OccupancyInsertPlan plan;
    if (!planOfTurnPart(turnPart))
        return plan;
    int length = 0, first = 0, last = 0;
    if (isModular(turnPart)) {
        // A modular part gets all its missing units as one lesson, and only in the main week.
        length = getTurnPartRequiredUnits(turnPart) - turnPart->scheduledUnits;
        first = last = mainWeek;
    } else {
        length = suggestLessonDuration(turnPart, &first, &last);
    }
    // Nothing left to place, or more placed than planned: the planner still
    // gets a lesson of the usual length to place where they like.
    plan.length = length < 1 ? OCCUPANCY_DEFAULT_LESSON_UNITS : std::min(length, OCCUPANCY_MAX_LESSON_UNITS);
    // Weeks are set only for a valid range; a first week of 0 from a failed search leaves the plan
    // not partial.
    if (isWeekRange(first, last)) {
        plan.partial = 1;
        plan.firstWeek = first;
        plan.lastWeek = last;
    }
    return plan;
}

void applyOccupancyInsertPlan(const OccupancyInsertPlan &plan)
{
    // The range is checked again, so a plan with invalid weeks turns the partial mode off.
    if (plan.partial && isWeekRange(plan.firstWeek, plan.lastWeek))
        enableSchedulePartiallyInsertMode(plan.firstWeek, plan.lastWeek);
    else
        disableSchedulePartiallyInsertMode();
}
