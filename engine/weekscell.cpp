/*
 * Gathers, for one day and unit of the main grid, the lessons of a chosen room, tutor, group,
 * course or student across the year, and lays their descriptions out by week. findWeeksCellLessons
 * scans the lesson array, uses lessonCoversCell for the cell test and lessonOfObject for
 * membership, and counts as skipped the lessons it cannot judge or describe. collectWeeksCell then
 * formats each found lesson once and copies that text into every week column that
 * lessonWeekColumns gives.
 */
#include "engine/weekscell.h"

#include <algorithm>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"

namespace {

int clampUnit(int unit)
{
    // Keeps the time-label index inside the label arrays even for a lesson whose units run off the
    // grid.
    return std::clamp(unit, 0, GRID_UNITS - 1);
}

// Whether the lesson belongs to the object. `known` is cleared when the
// answer cannot be known because the lesson's turn part is gone.
bool lessonOfObject(int mode, int objectId, const ScheduleEntity *lesson, const TurnPart *turnPart,
                    const Student *student, bool &known)
{
    known = true;
    switch (mode) {
    // Room and course modes answer from the lesson's own fields, so they stay known even when its
    // turn part is gone.
    case WEEKS_VIEW_ROOM:
        return lesson->room_id == objectId;
    case WEEKS_VIEW_COURSE:
        return lesson->course_id == objectId;
    default:
        break;
    }
    if (turnPart == nullptr) {
        known = false;
        return false;
    }
    switch (mode) {
    case WEEKS_VIEW_TUTOR:
        return turnPart->turn != nullptr && IntListContains(&turnPart->turn->tutors, objectId);
    case WEEKS_VIEW_GROUP:
        return IntListContains(&turnPart->groups, objectId);
    case WEEKS_VIEW_STUDENT:
        // The student's course list is not consulted: a group the student
        // belongs to is enough.
        return student != nullptr && IntListContainsAny(&student->group_id, &turnPart->groups) == 1;
    default:
        return false;
    }
}

// A lesson's description names its course, turn and room: all must exist.
bool canDescribe(const Course *course, const TurnPart *turnPart, const Room *room)
{
    return course != nullptr && turnPart != nullptr && turnPart->turn != nullptr && room != nullptr;
}

}  // namespace

void lessonWeekColumns(const ScheduleEntity *lesson, int &firstWeek, int &lastWeek)
{
    // Weeks outside the year (a damaged document) have no column.
    firstWeek = std::max(lesson->fromWeek, 1);
    lastWeek = std::min(lesson->toWeek, WEEKS_IN_YEAR);
}

// The covered units run from units_in_day up to, but not including, units_in_day + duration: start
// 4 with duration 3 covers units 4, 5 and 6.
int lessonCoversCell(const ScheduleEntity *lesson, int day, int unit)
{
    return lesson != nullptr && lesson->day == day && lesson->units_in_day <= unit &&
           lesson->units_in_day + lesson->duration > unit;
}

std::string formatScheduleDescription(const ScheduleEntity *lesson)
{
    if (lesson == nullptr)
        return std::string();
    const Course *course = getCourseById(lesson->course_id);
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    const Room *room = getRoomById(roomArray, roomCount, lesson->room_id);
    if (!canDescribe(course, turnPart, room))
        return std::string();
    const Turn *turn = turnPart->turn;

    std::string text = course->name.value_or("");
    text += '\n';
    text += turn->coursePart != nullptr ? getExecutionTypeName(turn->coursePart->type) : "";
    text += '\n';
    text += newTutorNamesText(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
    text += '\n';
    text += room->name;
    text += '\n';
    text += startTimeLabels[clampUnit(lesson->units_in_day)];
    text += " - ";
    // The end label is that of the last unit covered: start 4 with duration 3 takes the end label
    // of unit 6.
    text += endTimeLabels[clampUnit(lesson->units_in_day + lesson->duration - 1)];
    text += '\n';
    return text;
}

int findWeeksCellLessons(int mode, int objectId, int day, int unit, WeeksCellLessons &found)
{
    found = WeeksCellLessons();
    // found is reset first, so an out-of-range mode returns with nothing listed.
    if (mode < WEEKS_VIEW_ROOM || mode > WEEKS_VIEW_STUDENT)
        return -1;
    // The student is looked up once for the whole scan, and only in student mode.
    const Student *student =
        mode == WEEKS_VIEW_STUDENT ? getStudentById(studentArray, studentCount, objectId) : nullptr;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        if (!lessonCoversCell(lesson, day, unit))
            continue;
        const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
        bool known = true;
        bool shown = lessonOfObject(mode, objectId, lesson, turnPart, student, known);
        if (!known) {
            found.skipped++;
            continue;
        }
        if (!shown)
            continue;
        // A lesson of the object whose course, turn part or room is missing is counted as skipped.
        // In room or course mode this is also where a missing turn part is caught.
        if (!canDescribe(getCourseById(lesson->course_id), turnPart,
                         getRoomById(roomArray, roomCount, lesson->room_id))) {
            found.skipped++;
            continue;
        }
        found.lessons.push_back(lesson);
    }
    return 0;
}

int collectWeeksCell(int mode, int objectId, int day, int unit, WeeksCell &cell)
{
    cell = WeeksCell();
    WeeksCellLessons found;
    if (findWeeksCellLessons(mode, objectId, day, unit, found) < 0)
        return -1;
    cell.skipped = found.skipped;
    for (const ScheduleEntity *lesson : found.lessons) {
        const std::string text = formatScheduleDescription(lesson);
        // A lesson with weeks 60..70 gets first 60 and last 52, so it lands in no column.
        int first = 0, last = -1;
        lessonWeekColumns(lesson, first, last);
        for (int week = first; week <= last; week++) {
            std::vector<std::string> &column = cell.weeks[week - 1];
            column.push_back(text);
            // rows follows the fullest column, never dropping below its starting value of 1.
            cell.rows = std::max(cell.rows, static_cast<int>(column.size()));
        }
    }
    return 0;
}
