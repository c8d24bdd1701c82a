/*
 * Keeps the global lesson array and its helpers. Lookups scan by id, and new ids come from
 * IdClaims after every id in use is claimed. Deletions move later lessons down and reset the freed
 * slots, so the array stays compact. addOrMergeSchedule first tries to widen a lesson of the same
 * placement whose weeks overlap or touch, and appends only when none fits. collectSchedulesAt
 * gathers the lessons covering one day, unit and week range into a Map.
 */
#include "model/lessons.h"

#include "model/calendar.h"
#include "model/newid.h"

ScheduleEntity *scheduleEntityArray = nullptr;
int scheduleEntityCount = 0;

void initScheduleEntity(ScheduleEntity *lesson)
{
    if (lesson)
        *lesson = ScheduleEntity{};
}

// The id is not copied, so a lesson can take another's placement and weeks while keeping its own
// identity.
void copyScheduleEntityData(ScheduleEntity *destination, const ScheduleEntity *source)
{
    if (!destination || !source)
        return;
    destination->course_id = source->course_id;
    destination->turn_part_id = source->turn_part_id;
    destination->room_id = source->room_id;
    destination->day = source->day;
    destination->units_in_day = source->units_in_day;
    destination->duration = source->duration;
    destination->locked = source->locked;
    destination->fromWeek = source->fromWeek;
    destination->toWeek = source->toWeek;
}

void copyScheduleEntity(ScheduleEntity *destination, const ScheduleEntity *source)
{
    if (!destination || !source)
        return;
    copyScheduleEntityData(destination, source);
    destination->id = source->id;
}

int getScheduleIndexFromId(const ScheduleEntity *array, int count, int id)
{
    for (int i = 0; array && i < count; ++i)
        if (array[i].id == id)
            return i;
    return -1;
}

int getNextScheduleId(const ScheduleEntity *array, int count)
{
    IdClaims claims;
    for (int i = 0; array && i < count; ++i)
        claims.add(array[i].id);
    return claims.take();
}

ScheduleEntity *appendSchedule(ScheduleEntity *array, int &count, int capacity)
{
    if (!array || count < 0 || count >= capacity)
        return nullptr;
    // The id is found before the count is raised, so the slot being claimed is not among the ids
    // checked; on NO_FREE_ID the count stays as it was.
    const int id = getNextScheduleId(array, count);
    if (id == NO_FREE_ID)
        return nullptr;
    ScheduleEntity *slot = &array[count];
    slot->id = id;
    count += 1;
    return slot;
}

int deleteScheduleAt(ScheduleEntity *array, int &count, int index)
{
    if (!array || index < 0 || index >= count)
        return -1;
    // Each later lesson is copied down together with its id: deleting index 1 of 4 copies 2 to 1
    // and 3 to 2, then resets slot 3.
    for (int i = index; i + 1 < count; ++i)
        copyScheduleEntity(&array[i], &array[i + 1]);
    count -= 1;
    initScheduleEntity(&array[count]);
    return 0;
}

int deleteScheduleById(ScheduleEntity *array, int &count, int id)
{
    int index = getScheduleIndexFromId(array, count, id);
    if (index < 0)
        return -1;
    return deleteScheduleAt(array, count, index);
}

int deleteSchedulesOfRoom(ScheduleEntity *array, int &count, int roomId)
{
    deleteSchedulesWhere(array, count, [roomId](const ScheduleEntity &s) { return s.room_id == roomId; });
    return 0;
}

int deleteSchedulesOfTurnPart(ScheduleEntity *array, int &count, int turnPartId)
{
    deleteSchedulesWhere(array, count, [turnPartId](const ScheduleEntity &s) { return s.turn_part_id == turnPartId; });
    return 0;
}

void collectSchedulesAt(Map *map, int day, int unit, int fromWeek, int toWeek, ScheduleEntity *array, int count)
{
    if (!map || !array)
        return;
    for (int i = 0; i < count; ++i) {
        ScheduleEntity &s = array[i];
        // The unit range is half-open: a lesson starting at unit 4 with duration 2 covers units 4
        // and 5 but not 6.
        if (s.day != day || unit < s.units_in_day || unit >= s.units_in_day + s.duration)
            continue;
        if (rangesOverlap(s.fromWeek, s.toWeek, fromWeek, toWeek))
            AddElement(map, s.id, &s);
    }
}

int isSameSchedulePlacement(const ScheduleEntity *a, const ScheduleEntity *b)
{
    if (!a || !b)
        return 0;
    return a->course_id == b->course_id && a->turn_part_id == b->turn_part_id && a->room_id == b->room_id &&
                   a->day == b->day && a->units_in_day == b->units_in_day && a->duration == b->duration &&
                   a->locked == b->locked
               ? 1
               : 0;
}

int canMergeScheduleWeeks(const ScheduleEntity *a, const ScheduleEntity *b)
{
    if (!isSameSchedulePlacement(a, b))
        return 0;
    // Touching ranges merge: weeks 1–4 and 5–8 give 4 >= 4 and 1 <= 9, so they become 1–8; weeks
    // 1–4 and 6–8 fail, since 4 >= 5 is false.
    return a->toWeek >= b->fromWeek - 1 && a->fromWeek <= b->toWeek + 1 ? 1 : 0;
}

void mergeScheduleWeeks(ScheduleEntity *a, const ScheduleEntity *b)
{
    if (!a || !b)
        return;
    if (b->fromWeek < a->fromWeek)
        a->fromWeek = b->fromWeek;
    if (b->toWeek > a->toWeek)
        a->toWeek = b->toWeek;
}

int addOrMergeSchedule(ScheduleEntity *array, int &count, const ScheduleEntity *lesson, int capacity)
{
    if (!array || !lesson)
        return -1;
    // Merging is tried before the capacity check, so a full array still takes a lesson that widens
    // an existing one.
    for (int i = 0; i < count; ++i) {
        if (canMergeScheduleWeeks(&array[i], lesson)) {
            mergeScheduleWeeks(&array[i], lesson);
            return i;
        }
    }
    if (count < 0 || count >= capacity)
        return -1;
    const int id = getNextScheduleId(array, count);
    if (id == NO_FREE_ID)
        return -1;
    ScheduleEntity *slot = &array[count];
    *slot = *lesson;
    slot->id = id;
    count += 1;
    return count - 1;
}
