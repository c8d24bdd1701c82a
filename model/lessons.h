// Placed lessons. A ScheduleEntity is one turn part of one course in one
// room, on one weekday, from a start unit for a number of half-hour units,
// in every week of an inclusive week range. All lessons of the year are in
// the global array scheduleEntityArray (compact, like the master data).
//
// The helpers take the array and its count (by reference where they change
// it); every caller passes the global array and count, or the optimiser its
// own buffer of the same capacity.
#pragma once

#include "model/map.h"
#include "model/newid.h"

constexpr int SCHEDULE_CAPACITY = 17500;

struct ScheduleEntity {
    int id = 0;
    int course_id = 0;
    int turn_part_id = 0;   // found with getTurnPartOfCourse(course_id, turn_part_id)
    int room_id = 0;
    int day = 0;            // 0..5 = Monday..Saturday
    int units_in_day = 0;   // start unit 0..29
    int duration = 2;       // units; units_in_day + duration <= 30
    int locked = 0;         // kept by the optimiser and the lock commands
    int fromWeek = 0;       // 1..52
    int toWeek = 0;         // inclusive
    int drawn = 0;          // scratch of the main grid, not stored
    int moveCandidate = 0;  // scratch of move and swap, not stored
};

extern ScheduleEntity *scheduleEntityArray;
extern int scheduleEntityCount;

void initScheduleEntity(ScheduleEntity *lesson);
// Course, turn part, room, day, start, duration, locked and weeks; not the id
// and not the scratch flags.
void copyScheduleEntityData(ScheduleEntity *destination, const ScheduleEntity *source);
void copyScheduleEntity(ScheduleEntity *destination, const ScheduleEntity *source);

int getScheduleIndexFromId(const ScheduleEntity *array, int count, int id);
int getNextScheduleId(const ScheduleEntity *array, int count);  // the rule of newid.h; NO_FREE_ID when none

// Gives slot count the next id, raises the count and returns the slot for the
// caller to fill; NULL (nothing changed) when the array is full or no id is free.
ScheduleEntity *appendSchedule(ScheduleEntity *array, int &count, int capacity = SCHEDULE_CAPACITY);

// Later lessons move down one place; the vacated slot is reset. 0, or -1
// (nothing changed) for an index outside 0..count-1.
int deleteScheduleAt(ScheduleEntity *array, int &count, int index);
int deleteScheduleById(ScheduleEntity *array, int &count, int id);
int deleteSchedulesOfRoom(ScheduleEntity *array, int &count, int roomId);
int deleteSchedulesOfTurnPart(ScheduleEntity *array, int &count, int turnPartId);
// Deletes every lesson `matches` accepts, in one pass over the array (one
// deleteScheduleAt per lesson would move the rest each time); the others keep
// their order and the vacated slots are reset. `matches` sees each lesson
// once, in order, and may change one it keeps. The number deleted.
template <typename Matches>
int deleteSchedulesWhere(ScheduleEntity *array, int &count, Matches matches)
{
    if (!array)
        return 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (matches(array[i]))
            continue;
        if (kept != i)
            copyScheduleEntity(&array[kept], &array[i]);
        ++kept;
    }
    const int deleted = count - kept;
    for (int i = kept; i < count; ++i)
        initScheduleEntity(&array[i]);
    count = kept;
    return deleted;
}

// Adds to `map`, keyed by lesson id, a pointer to every lesson on that day
// that covers the unit and whose weeks overlap fromWeek..toWeek. The Map does
// not own these pointers: empty it with ClearMap, never with a Delete... or
// Purge... operation.
void collectSchedulesAt(Map *map, int day, int unit, int fromWeek, int toWeek, ScheduleEntity *array, int count);

// 1 when course, turn part, room, day, start, duration and locked are equal;
// 0 when either is NULL.
int isSameSchedulePlacement(const ScheduleEntity *a, const ScheduleEntity *b);
// 1 when the placements are the same and the week ranges overlap or touch.
int canMergeScheduleWeeks(const ScheduleEntity *a, const ScheduleEntity *b);
// Widens a's weeks to cover b's.
void mergeScheduleWeeks(ScheduleEntity *a, const ScheduleEntity *b);

// Widens the first lesson the new one can merge with (only that one), or
// appends a copy of it with the next id. The index of the lesson that took it,
// or -1 (nothing changed) when it had to be appended to a full array.
int addOrMergeSchedule(ScheduleEntity *array, int &count, const ScheduleEntity *lesson,
                       int capacity = SCHEDULE_CAPACITY);
