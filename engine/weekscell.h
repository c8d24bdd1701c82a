// What one cell of the main grid holds over the whole year: for one day and
// unit, every lesson of the shown room, tutor, group, course or student that
// covers that unit, listed under each of its weeks. The weeks view shows it
// as a table of 52 columns; the computation needs no window.
#pragma once

#include <string>
#include <vector>

#include "model/weekgrid.h"

struct ScheduleEntity;

// The objects a weeks view can follow: the main window's view modes.
enum WeeksViewMode {
    WEEKS_VIEW_ROOM = 0,
    WEEKS_VIEW_TUTOR = 1,
    WEEKS_VIEW_GROUP = 2,
    WEEKS_VIEW_COURSE = 3,
    WEEKS_VIEW_STUDENT = 4,
};

struct WeeksCell {
    // Lesson descriptions per week (index 0 = week 1), each column in the
    // order the lessons lie in the array.
    std::vector<std::string> weeks[WEEKS_IN_YEAR];
    // The fullest week's count, at least 1: the rows the table needs.
    int rows = 1;
    // Lessons at this day and unit that could not be shown because their
    // course, turn part or room no longer exists. They are counted so the
    // planner learns that something is missing instead of seeing a gap.
    int skipped = 0;
};

// The weeks of the lesson that the year has (1..52); last < first when none.
void lessonWeekColumns(const ScheduleEntity *lesson, int &firstWeek, int &lastWeek);

// 1 when the lesson lies on the day and covers the unit.
int lessonCoversCell(const ScheduleEntity *lesson, int day, int unit);

// Five lines, each ended by a line break: course name, execution type, the
// turn's tutors (with first names when lecturerMode is 1), room name, and
// "start - end" of its units. Empty when the course, turn part or room
// cannot be found: the text would be a lie then.
std::string formatScheduleDescription(const ScheduleEntity *lesson);

// The lessons a weeks view shows, in array order, and how many it cannot.
struct WeeksCellLessons {
    std::vector<const ScheduleEntity *> lessons;
    int skipped = 0;
};

// The lessons of the object that cover the day (0..5) and unit (0..29). 0,
// or -1 for a mode outside 0..4 (nothing found then).
int findWeeksCellLessons(int mode, int objectId, int day, int unit, WeeksCellLessons &found);
// The same, laid out by week as the view shows it.
int collectWeeksCell(int mode, int objectId, int day, int unit, WeeksCell &cell);
