// The checks a lesson placed by hand goes through before it is stored: the
// bounds of the day, the blocked periods of its room, tutors and groups, and
// the other lessons of the same room, tutors and groups.
//
// These are the rules of manual placement. A room reserved for regular
// students (code 1) does not stop the planner, a tutor's wanted period
// (code 5) is no obstacle, and any code of a group blocks. The optimiser and
// the move/swap grid have rules of their own.
//
// Nothing here talks to the planner: the checks give an ordered list of
// findings (message keys), and the caller asks or tells (see
// engine/editschedulehandler.h).
#pragma once

#include <vector>

#include "model/lessons.h"

struct TurnPart;
struct Room;
struct Tutor;
struct Group;

enum ScheduleFindingKind {
    SCHEDULE_FINDING_REFUSAL = 0,   // told, and the placement is refused
    SCHEDULE_FINDING_QUESTION = 1,  // asked; "no" refuses the placement, "yes" goes on
};

struct ScheduleFinding {
    int kind;
    const char *titleKey;    // "ERROR_TITLE" or "WARNING_TITLE"
    const char *messageKey;  // "ESC_..."
};

// 1 when the run fits the day: a day 0..5, a start unit from 0, at least one
// unit and start + duration <= 30.
int isScheduleRunInDay(int day, int startUnit, int duration);

// The blocked-period tests, each over every period of the list whose weeks
// overlap fromWeek..toWeek (not only the first period that holds a week), at
// the units start .. start + duration - 1 of the day. NULL records give 0.
int isRoomReservedForRun(const Room *room, int day, int startUnit, int duration, int fromWeek, int toWeek);
int isTutorBlockedForRun(const Tutor *tutor, int day, int startUnit, int duration, int fromWeek, int toWeek);
int isGroupBlockedForRun(const Group *group, int day, int startUnit, int duration, int fromWeek, int toWeek);

// 1 when stored lesson `other` is another lesson at the same time as `lesson`:
// a different id, the same day, weeks overlapping (inclusive) and units
// overlapping (start < other end and other start < end).
int isOtherLessonAtSameTime(const ScheduleEntity *lesson, const ScheduleEntity *other);

// Index in scheduleEntityArray of the first other lesson at the same time in
// the same room / with a tutor of the turn / with a group of the turn part;
// -1 when none. Lessons whose turn part is gone have no tutors or groups.
int findRoomConflict(const ScheduleEntity *lesson);
int findTutorConflict(const ScheduleEntity *lesson, const TurnPart *turnPart);
int findGroupConflict(const ScheduleEntity *lesson, const TurnPart *turnPart);

// The findings for the lesson (its id, course, turn part, room, day, start
// unit, duration and weeks), in the order the planner meets them:
//  - a run outside the day: one refusal "ESC_OUT_OF_BOUNDS" and nothing else;
//  - otherwise a question for each of room reserved, tutor blocked, group
//    blocked, room taken, tutor taken and group taken that applies.
// The room is looked up by the lesson's room id, the turn part by its course
// and turn-part ids; what cannot be found has nothing to conflict with.
std::vector<ScheduleFinding> collectScheduleConflicts(const ScheduleEntity *lesson);
