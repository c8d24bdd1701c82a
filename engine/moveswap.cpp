/*
 * Computes possibility grids of where a lesson may start, and uses them to mark move and swap
 * candidates. Each computation runs the same steps in order: set every cell to 1 and record room
 * ids, clear cells blocked by room, group and tutor reservations and by other lessons in the same
 * weeks, then keep only starts where the whole duration fits. The candidate searches look up every
 * lesson's turn part and room index once into a LessonLookup and reuse it for each grid. Moves and
 * swaps change scheduleEntityArray directly, splitting a lesson by weeks first when only one week
 * moves. freeSlotGrid is shared state: computeFreeSlots writes it and isSlotFree reads it.
 */
#include "engine/moveswap.h"

#include <algorithm>
#include <vector>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/intlist.h"

// Written only by computeFreeSlots and read later, so it holds the last such result until the next
// call.
PossibilityGrid freeSlotGrid;

namespace {

// What the occupancy step needs of every stored lesson, looked up once per
// search instead of once per lesson and candidate: a swap search computes
// two grids for every lesson on screen, each over the whole lesson array.
struct LessonLookup {
    std::vector<const TurnPart *> turnParts;
    std::vector<int> roomIndexes;
};

LessonLookup lookUpLessons()
{
    LessonLookup lookup;
    // Both vectors are indexed like scheduleEntityArray; computeFor relies on this by using a
    // lesson's offset in the array.
    lookup.turnParts.resize(scheduleEntityCount);
    lookup.roomIndexes.resize(scheduleEntityCount);
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        lookup.turnParts[i] = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        lookup.roomIndexes[i] = getRoomIndexFromId(roomArray, roomCount, lesson.room_id);
    }
    return lookup;
}

int roomSlots()
{
    // Bounds loops over roomArray both by the grid's capacity and against a negative count.
    return std::clamp(roomCount, 0, ROOM_CAPACITY);
}

bool inGrid(int day, int unit)
{
    return day >= 0 && day < GRID_DAYS && unit >= 0 && unit < GRID_UNITS;
}

// Clears the lesson's run (what of it lies inside the day) in one room, or
// in every room for room index -1.
void clearRun(PossibilityGrid *grid, int roomIndex, const ScheduleEntity &lesson)
{
    if (lesson.day < 0 || lesson.day >= GRID_DAYS)
        return;
    // Only the part of the run inside the day is cleared: a run starting at unit -1 with duration
    // 3 clears units 0 and 1.
    const int first = std::max(lesson.units_in_day, 0);
    const int end = std::min(lesson.units_in_day + lesson.duration, GRID_UNITS);
    const int fromRoom = roomIndex < 0 ? 0 : roomIndex;
    // Room index -1 clears every row of the grid, including rows beyond roomCount.
    const int toRoom = roomIndex < 0 ? ROOM_CAPACITY : roomIndex + 1;
    for (int r = fromRoom; r < toRoom; ++r)
        for (int u = first; u < end; ++u)
            grid->cells[r][lesson.day][u] = 0;
}

// Every period of the list overlapping the weeks blocks its cells.
void applyPeriods(PossibilityGrid *grid, int roomIndex, const PeriodGridList &list, int fromWeek, int toWeek,
                  int wantedBlocks)
{
    // The count is capped by the vector's size, so a count larger than the stored items reads no
    // further.
    const int count = std::min(list.count, static_cast<int>(list.items.size()));
    for (int p = 0; p < count; ++p) {
        const PeriodGrid &period = list.items[p];
        if (rangesOverlap(period.fromWeek, period.toWeek, fromWeek, toWeek))
            applyWeekGridBlocks(grid, roomIndex, &period.grid, wantedBlocks);
    }
}

void applyOccupancy(PossibilityGrid *grid, const TurnPart *turnPart, int fromWeek, int toWeek, int excludedId,
                    const LessonLookup *lookup)
{
    const Turn *turn = turnPart ? turnPart->turn : nullptr;
    // Null when empty, so the check after clearing the own-room run can skip the turn part lookup
    // for every other lesson.
    const IntList *tutors = turn && turn->tutors.count > 0 ? &turn->tutors : nullptr;
    const IntList *groups = turnPart && turnPart->groups.count > 0 ? &turnPart->groups : nullptr;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &other = scheduleEntityArray[i];
        // An excluded id of 0 excludes nothing, so with 0 every lesson occupies its run, the
        // lesson's own included.
        if ((excludedId != 0 && other.id == excludedId) ||
            !rangesOverlap(other.fromWeek, other.toWeek, fromWeek, toWeek))
            continue;
        // Without a lookup the room index is searched for each lesson on every call.
        const int roomIndex = lookup ? lookup->roomIndexes[i] : getRoomIndexFromId(roomArray, roomCount, other.room_id);
        // A lesson whose room id names no room occupies no room here, but can still block every
        // room below through a shared tutor or group.
        if (roomIndex >= 0 && roomIndex < ROOM_CAPACITY)
            clearRun(grid, roomIndex, other);
        if (!tutors && !groups)
            continue;
        const TurnPart *otherPart =
            lookup ? lookup->turnParts[i] : getTurnPartOfCourse(other.course_id, other.turn_part_id);
        if (!otherPart)
            continue;
        const bool sharesTutor =
            tutors && otherPart->turn && IntListContainsAny(&otherPart->turn->tutors, tutors) == 1;
        const bool sharesGroup = groups && IntListContainsAny(&otherPart->groups, groups) == 1;
        // Sharing a tutor or a group makes the other lesson's run unusable in every room, not only
        // its own.
        if (sharesTutor || sharesGroup)
            clearRun(grid, -1, other);
    }
}

void compute(PossibilityGrid *grid, const TurnPart *turnPart, int fromWeek, int toWeek, int duration,
             int excludedId, const LessonLookup *lookup)
{
    // The order matters: the reservation and occupancy steps only clear cells, and
    // keepStartsThatFit must come last because it turns "this unit is free" into "a run of the
    // duration can start here".
    setAllSlotsPossible(grid);
    applyRoomReservations(grid, fromWeek, toWeek);
    if (turnPart) {
        for (int g = 0; g < turnPart->groups.count; ++g)
            applyGroupReservations(grid, turnPart->groups.items[g], fromWeek, toWeek);
        const Turn *turn = turnPart->turn;
        for (int t = 0; turn && t < turn->tutors.count; ++t)
            applyTutorReservations(grid, turn->tutors.items[t], fromWeek, toWeek);
    }
    applyOccupancy(grid, turnPart, fromWeek, toWeek, excludedId, lookup);
    keepStartsThatFit(grid, duration);
}

void computeFor(PossibilityGrid *grid, const ScheduleEntity &lesson, int excludedId, const LessonLookup *lookup)
{
    // The pointer difference is the lesson's index in scheduleEntityArray, so with a lookup the
    // lesson must be a stored element; findSwappableSchedules ensures that for the moving lesson.
    const TurnPart *turnPart =
        lookup ? lookup->turnParts[&lesson - scheduleEntityArray]
               : getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
    compute(grid, turnPart, lesson.fromWeek, lesson.toWeek, lesson.duration, excludedId, lookup);
}

bool isStoredLesson(const ScheduleEntity *lesson)
{
    // True only for a pointer into the live part of scheduleEntityArray, which tells stored
    // lessons from copies held elsewhere.
    return lesson && scheduleEntityArray && lesson >= scheduleEntityArray &&
           lesson < scheduleEntityArray + scheduleEntityCount;
}

// The grid's cell for a room id; 0 for a room that is not in the array or a
// cell outside the day.
int cellAt(const PossibilityGrid &grid, int roomId, int day, int unit)
{
    // The room must exist now; its cell is then found by the ids recorded when the grid was
    // computed, not by its current index.
    if (getRoomIndexFromId(roomArray, roomCount, roomId) < 0 || !inGrid(day, unit))
        return 0;
    // By the ids the grid was computed for: the rooms may have been
    // reordered since.
    for (int r = 0; r < ROOM_CAPACITY; ++r)
        if (grid.roomIds[r] == roomId)
            return grid.cells[r][day][unit];
    return 0;
}

void clearCandidates()
{
    for (int i = 0; i < scheduleEntityCount; ++i)
        scheduleEntityArray[i].moveCandidate = 0;
}

ScheduleEntity *storedLesson(int id)
{
    // Id 0 stands for no lesson and is never searched.
    if (id == 0)
        return nullptr;
    const int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, id);
    return index < 0 ? nullptr : &scheduleEntityArray[index];
}

int freeScheduleSlots()
{
    // How many more lessons can be appended before the array is full.
    return SCHEDULE_CAPACITY - scheduleEntityCount;
}

// A new lesson with the data of `source` (looked up again by id: the
// append does not move the array, but the caller's pointer is not relied
// on) for the weeks given.
ScheduleEntity *appendCopy(int sourceId, int fromWeek, int toWeek)
{
    // The new record is appended before the source is looked up; when the source is gone it is
    // returned without copying any data.
    ScheduleEntity *copy = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    const ScheduleEntity *source = storedLesson(sourceId);
    if (!copy || !source)
        return copy;
    copyScheduleEntityData(copy, source);
    // The copied weeks are overwritten, so the copy covers only the given range.
    copy->fromWeek = fromWeek;
    copy->toWeek = toWeek;
    return copy;
}

} // namespace

void setAllSlotsPossible(PossibilityGrid *grid)
{
    // The three-dimensional array is filled as one contiguous block of ints.
    std::fill(&grid->cells[0][0][0], &grid->cells[0][0][0] + ROOM_CAPACITY * GRID_DAYS * GRID_UNITS, 1);
    for (int r = 0; r < ROOM_CAPACITY; ++r)
        grid->roomIds[r] = r < roomSlots() ? roomArray[r].id : -1;
}

void applyWeekGridBlocks(PossibilityGrid *grid, int roomIndex, const WeekGrid *weekGrid, int wantedBlocks)
{
    // A negative index means every room; an index at or past capacity is ignored.
    if (!grid || !weekGrid || roomIndex >= ROOM_CAPACITY)
        return;
    const int fromRoom = roomIndex < 0 ? 0 : roomIndex;
    const int toRoom = roomIndex < 0 ? ROOM_CAPACITY : roomIndex + 1;
    for (int day = 0; day < GRID_DAYS; ++day)
        for (int unit = 0; unit < GRID_UNITS; ++unit) {
            const int code = weekGrid->codes[day][unit];
            // Free cells never block; wanted cells block only when wantedBlocks is set.
            if (code == GRID_FREE || (code == GRID_WANTED && !wantedBlocks))
                continue;
            for (int r = fromRoom; r < toRoom; ++r)
                grid->cells[r][day][unit] = 0;
        }
}

void applyRoomReservations(PossibilityGrid *grid, int fromWeek, int toWeek)
{
    // Rooms pass wantedBlocks 0, so their wanted cells stay possible.
    for (int r = 0; r < roomSlots(); ++r)
        applyPeriods(grid, r, roomArray[r].reservations, fromWeek, toWeek, 0);
}

void applyTutorReservations(PossibilityGrid *grid, int tutorId, int fromWeek, int toWeek)
{
    if (const Tutor *tutor = getTutorById(tutorId))
        applyPeriods(grid, -1, tutor->reservations, fromWeek, toWeek, 0);
}

void applyGroupReservations(PossibilityGrid *grid, int groupId, int fromWeek, int toWeek)
{
    // Groups pass wantedBlocks 1, so any non-free code of a group blocks.
    if (const Group *group = getGroupById(groupId))
        applyPeriods(grid, -1, group->reservations, fromWeek, toWeek, 1);
}

void applyScheduleOccupancy(PossibilityGrid *grid, const TurnPart *turnPart, int fromWeek, int toWeek,
                            const ScheduleEntity *excluded)
{
    // No lookup is passed, so each lesson's room and turn part are searched on this call.
    applyOccupancy(grid, turnPart, fromWeek, toWeek, excluded ? excluded->id : 0, nullptr);
}

int isRunPossible(const PossibilityGrid *grid, int roomIndex, int day, int unit, int duration)
{
    // The run must stay inside the day: a start with unit + duration > GRID_UNITS is rejected
    // before any cell is read.
    if (!grid || roomIndex < 0 || roomIndex >= ROOM_CAPACITY || !inGrid(day, unit) || duration < 1 ||
        unit + duration > GRID_UNITS)
        return 0;
    for (int u = unit; u < unit + duration; ++u)
        if (grid->cells[roomIndex][day][u] != 1)
            return 0;
    return 1;
}

void keepStartsThatFit(PossibilityGrid *grid, int duration)
{
    const int rooms = roomSlots();
    // Rows past the room array are set to 0, whatever the earlier steps left in them.
    for (int r = 0; r < ROOM_CAPACITY; ++r)
        for (int day = 0; day < GRID_DAYS; ++day)
            // In increasing unit order each cell is judged against the cells
            // ahead of it, which this loop has not changed yet.
            for (int unit = 0; unit < GRID_UNITS; ++unit)
                grid->cells[r][day][unit] = r < rooms ? isRunPossible(grid, r, day, unit, duration) : 0;
}

void computeFreeSlots(const TurnPart *turnPart, int fromWeek, int toWeek, int duration,
                      const ScheduleEntity *excluded)
{
    // The result lands in freeSlotGrid, replacing the grid isSlotFree answered from before.
    compute(&freeSlotGrid, turnPart, fromWeek, toWeek, duration, excluded ? excluded->id : 0, nullptr);
}

void computeSchedulePossibilities(PossibilityGrid *grid, const ScheduleEntity *lesson,
                                  const ScheduleEntity *excluded)
{
    if (!grid || !lesson)
        return;
    // The turn part is looked up here; a lesson whose turn part is gone gets only room
    // reservations and room occupancy.
    compute(grid, getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id), lesson->fromWeek, lesson->toWeek,
            lesson->duration, excluded ? excluded->id : 0, nullptr);
}

void findSwappableSchedules(const ScheduleEntity *moving)
{
    // Cleared before any check, so an early return leaves no stale candidates.
    clearCandidates();
    if (!moving)
        return;
    // The moving lesson may be a copy outside the array; work on its stored
    // self, found by id.
    const ScheduleEntity *m = isStoredLesson(moving) ? moving : storedLesson(moving->id);
    // A moving lesson that cannot be found again, has an unknown room or lies outside the grid
    // yields no candidates.
    if (!m || getRoomIndexFromId(roomArray, roomCount, m->room_id) < 0 || !inGrid(m->day, m->units_in_day))
        return;
    const LessonLookup lookup = lookUpLessons();
    std::vector<PossibilityGrid> grids(2);  // 72 KB: too much for the stack of a callback
    PossibilityGrid &forMoving = grids[0];
    PossibilityGrid &forOther = grids[1];
    for (int i = 0; i < scheduleEntityCount; ++i) {
        ScheduleEntity &other = scheduleEntityArray[i];
        // Only drawn lessons with a known room and a start inside the grid can trade places.
        if (!other.drawn || other.id == m->id || lookup.roomIndexes[i] < 0 ||
            !inGrid(other.day, other.units_in_day))
            continue;
        // First, with the other lesson excluded, can the moving lesson start at its time in the
        // moving lesson's room? The second grid is computed only when it can.
        computeFor(&forMoving, *m, other.id, &lookup);
        if (cellAt(forMoving, m->room_id, other.day, other.units_in_day) != 1)
            continue;
        // Then the reverse check, with the moving lesson excluded; both must hold for a candidate.
        computeFor(&forOther, other, m->id, &lookup);
        if (cellAt(forOther, other.room_id, m->day, m->units_in_day) == 1)
            other.moveCandidate = 1;
    }
}

void findPossibleSchedules(int day, int unit)
{
    clearCandidates();
    if (!inGrid(day, unit))
        return;
    const LessonLookup lookup = lookUpLessons();
    std::vector<PossibilityGrid> grids(1);
    for (int i = 0; i < scheduleEntityCount; ++i) {
        ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lesson.drawn || lookup.roomIndexes[i] < 0)
            continue;
        // Excluded id 0 leaves the lesson's own run occupied, so a slot it partly covers now can
        // fail.
        computeFor(&grids[0], lesson, 0, &lookup);
        if (cellAt(grids[0], lesson.room_id, day, unit) == 1)
            lesson.moveCandidate = 1;
    }
}

int isSlotFree(int roomId, int day, int unit)
{
    return cellAt(freeSlotGrid, roomId, day, unit);
}

int slotsNeededForWeekSplit(const ScheduleEntity *lesson, int week)
{
    // A lesson of weeks 3..7 split at week 5 needs 2: one record for weeks 6..7 and one for week
    // 5; at week 3 or 7 it needs 1.
    if (!lesson || week < lesson->fromWeek || week > lesson->toWeek)
        return -1;
    if (lesson->fromWeek == lesson->toWeek)
        return 0;
    if (week == lesson->fromWeek || week == lesson->toWeek)
        return 1;
    return 2;
}

ScheduleEntity *splitScheduleForWeek(ScheduleEntity *lesson, int week)
{
    const int needed = slotsNeededForWeekSplit(lesson, week);
    // Nothing is changed when the week is not the lesson's or the array lacks the places.
    if (needed < 0 || needed > freeScheduleSlots())
        return nullptr;
    if (needed == 0)
        return lesson;
    // The id is kept so the original can be found again after the appends below.
    const int id = lesson->id;
    if (week == lesson->fromWeek) {
        // The lesson keeps its id and loses its first week: weeks 3..7 split at 3 become 4..7, and
        // a new lesson takes week 3.
        lesson->fromWeek = week + 1;
    } else if (week == lesson->toWeek) {
        lesson->toWeek = week - 1;
    } else {
        // For a week inside, the weeks after go to a new lesson first, then the original is cut to
        // the weeks before.
        appendCopy(id, week + 1, lesson->toWeek);
        storedLesson(id)->toWeek = week - 1;
    }
    // Whenever a split happens, the single-week lesson returned is always a new record, not the
    // original.
    return appendCopy(id, week, week);
}

int moveScheduleTo(int lessonId, int day, int unit, int thisWeekOnly, int week)
{
    ScheduleEntity *lesson = storedLesson(lessonId);
    // A missing lesson or a week outside its range is reported before the no-change check.
    if (!lesson || (thisWeekOnly && slotsNeededForWeekSplit(lesson, week) < 0))
        return MOVE_GONE;
    // The time is compared before splitting, so a move to the current place splits nothing.
    if (lesson->day == day && lesson->units_in_day == unit)
        return MOVE_NO_CHANGE;
    if (thisWeekOnly) {
        lesson = splitScheduleForWeek(lesson, week);
        if (!lesson)
            return MOVE_ARRAY_FULL;
    }
    // Only day and start change; the room stays.
    lesson->day = day;
    lesson->units_in_day = unit;
    return MOVE_DONE;
}

int swapScheduleTimes(int movingId, int otherId, int thisWeekOnly, int week)
{
    ScheduleEntity *moving = storedLesson(movingId);
    ScheduleEntity *other = storedLesson(otherId);
    if (!moving || !other || movingId == otherId)
        return MOVE_GONE;
    // Without thisWeekOnly no split happens and no free places are needed.
    int needed = 0;
    if (thisWeekOnly) {
        const int forMoving = slotsNeededForWeekSplit(moving, week);
        const int forOther = slotsNeededForWeekSplit(other, week);
        if (forMoving < 0 || forOther < 0)
            return MOVE_GONE;
        needed = forMoving + forOther;
    }
    if (moving->day == other->day && moving->units_in_day == other->units_in_day)
        return MOVE_NO_CHANGE;
    // Both splits or neither: a swap never ends half done.
    if (needed > freeScheduleSlots())
        return MOVE_ARRAY_FULL;
    if (thisWeekOnly) {
        // The moving lesson is looked up again by id after the other lesson's split has appended
        // records.
        other = splitScheduleForWeek(other, week);
        moving = splitScheduleForWeek(storedLesson(movingId), week);
        if (!other || !moving)
            return MOVE_ARRAY_FULL;  // cannot happen: the places were counted
    }
    // Only times are exchanged; each lesson keeps its room.
    std::swap(moving->day, other->day);
    std::swap(moving->units_in_day, other->units_in_day);
    return MOVE_DONE;
}
