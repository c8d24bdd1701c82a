// One week of the optimiser: preparation, the iterations over the two
// competing solutions, and the greedy placement.
#include "engine/optweek.h"

#include "engine/optcollect.h"
#include "engine/optimprove.h"
#include "engine/optindex.h"
#include "engine/optprofile.h"
#include "engine/optprogress.h"
#include "engine/optrandom.h"
#include "model/options.h"
#include "model/coursetree.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

int engineItemCount = 0;
std::uint16_t solutionSlot = 0;
SolutionScore solutionScores[2];
RoomSlotGrid baseSlotGrid;
RoomSlotGrid workingSlotGrid;
int roomsBySeats[ROOM_CAPACITY];
int roomPositionCount = 0;
int periodClass[GRID_UNITS];
int primaryEnd = 0;
int secondaryEnd = 0;
std::vector<unsigned char> keptItems;
std::vector<int> tutorLoads;
std::vector<unsigned char> visitedItems;
OptWeekHooks optHooks;
int optReferenceMode = 0;

// The place each kept item took from an earlier week. A rebuilt slot starts
// from these, so a kept item that repair moved in an earlier iteration is
// back where the base grid has it.
static std::vector<ItemPlacement> keptPlacements;
static unsigned keptCount = 0;
// Closed cells (class above 0, and all of Saturday) as masks per day.
static std::uint32_t closedMask[GRID_DAYS];

// The greedy passes' conditions need a tutor's load above this (units).
constexpr int HEAVY_TUTOR_LOAD = 32;
// Passes of one greedy round (meetsPassCondition's cases 1 to 4, then every
// item). A round that places nothing skips the draws of exactly this many
// passes, so the two must never disagree.
constexpr int GREEDY_PASSES = 5;

int isAbortRequested()
{
    return optHooks.abortRequested && *optHooks.abortRequested ? 1 : 0;
}

int countDefinedRoomProperties()
{
    return roomProperties.count;
}

// ---------------------------------------------------------------- grids

int intervalsOverlap(int day1, int unit1, int duration1, int day2, int unit2, int duration2)
{
    // Runs never reach past their day (a lesson stored past the last unit is
    // cut there), so two runs on different days never meet.
    if (day1 != day2)
        return 0;
    return unit1 < runEnd(unit2, duration2) && unit2 < runEnd(unit1, duration1) ? 1 : 0;
}

static bool validCell(int position, int day)
{
    return position >= 0 && position < roomPositionCount && day >= 0 && day < GRID_DAYS;
}

void markRoomSlots(int position, int day, int unit, int duration)
{
    if (validCell(position, day))
        workingSlotGrid.taken[position][day] |= runMask(unit, duration);
}

void clearRoomSlots(int position, int day, int unit, int duration)
{
    if (validCell(position, day))
        workingSlotGrid.taken[position][day] &= ~runMask(unit, duration);
}

void markBaseRoomSlots(int position, int day, int unit, int duration)
{
    if (validCell(position, day))
        baseSlotGrid.taken[position][day] |= runMask(unit, duration);
}

int isRoomRunFree(int position, int day, int unit, int duration)
{
    if (!validCell(position, day) || unit < 0 || duration <= 0 || unit + duration > GRID_UNITS)
        return 0;
    return (workingSlotGrid.taken[position][day] & runMask(unit, duration)) == 0 ? 1 : 0;
}

void resetBaseGrid()
{
    std::memset(&baseSlotGrid, 0, sizeof baseSlotGrid);
    keptItems.assign(static_cast<std::size_t>(std::max(engineItemCount, 0)), 0);
    keptPlacements.assign(keptItems.size(), ItemPlacement{});
    keptCount = 0;
}

void blockClosedPeriods()
{
    for (int p = 0; p < roomPositionCount; p++)
        for (int d = 0; d < GRID_DAYS; d++)
            workingSlotGrid.taken[p][d] |= closedMask[d];
}

void openPeriodsForPhase(int phase)
{
    std::uint32_t undesired = 0, saturdayOpen = 0;
    for (int u = 0; u < GRID_UNITS; u++) {
        if (periodClass[u] == PERIOD_UNDESIRED)
            undesired |= 1u << u;
        if (periodClass[u] < PERIOD_NEVER)
            saturdayOpen |= 1u << u;
    }
    for (int p = 0; p < roomPositionCount; p++) {
        if (phase == 1) {
            for (int d = 0; d < 5; d++)
                workingSlotGrid.taken[p][d] &= ~(undesired & ~baseSlotGrid.taken[p][d]);
        } else if (phase == 2) {
            workingSlotGrid.taken[p][5] &= ~(saturdayOpen & ~baseSlotGrid.taken[p][5]);
        }
    }
}

void sortRoomsBySeats()
{
    for (int &p : roomsBySeats)
        p = -1;
    roomPositionCount = 0;
    for (int r = 0; r < roomCount && r < ROOM_CAPACITY; r++) {
        if (roomArray[r].id == -1)
            continue;
        int at = 0;
        while (at < roomPositionCount && roomArray[roomsBySeats[at]].num_of_seats <= roomArray[r].num_of_seats)
            at++;
        for (int k = roomPositionCount; k > at; k--)
            roomsBySeats[k] = roomsBySeats[k - 1];
        roomsBySeats[at] = r;
        roomPositionCount++;
    }
    for (int &p : optIndex.roomPosition)
        p = -1;
    for (int p = 0; p < roomPositionCount; p++)
        optIndex.roomPosition[roomsBySeats[p]] = p;
}

int roomPositionOfIndex(int roomIndex)
{
    if (roomIndex < 0 || roomIndex >= ROOM_CAPACITY)
        return -1;
    return optIndex.roomPosition[roomIndex];
}

static int clampUnit(int unit)
{
    return std::clamp(unit, 0, GRID_UNITS);
}

void classifyPeriods()
{
    // Each range overwrites the ones before; option values outside the day
    // are cut to it so no range reaches past the table.
    int secondaryFrom = clampUnit(secondaryFromUnit);
    int primaryFrom = clampUnit(primaryFromUnit);
    int primaryStop = clampUnit(primaryEnd);
    int secondaryStop = clampUnit(secondaryEnd);
    for (int u = 0; u < secondaryFrom; u++)
        periodClass[u] = PERIOD_NEVER;
    for (int u = secondaryFrom; u < primaryFrom; u++)
        periodClass[u] = PERIOD_UNDESIRED;
    for (int u = primaryFrom; u < primaryStop; u++)
        periodClass[u] = PERIOD_PREFERRED;
    for (int u = primaryStop; u < secondaryStop; u++)
        periodClass[u] = PERIOD_UNDESIRED;
    for (int u = secondaryStop; u < GRID_UNITS; u++)
        periodClass[u] = PERIOD_NEVER;
    std::uint32_t closed = 0;
    for (int u = 0; u < GRID_UNITS; u++)
        if (periodClass[u] > PERIOD_PREFERRED)
            closed |= 1u << u;
    for (int d = 0; d < 5; d++)
        closedMask[d] = closed;
    closedMask[5] = runMask(0, GRID_UNITS);
}

int hasUndesiredPeriods()
{
    for (int u = 0; u < GRID_UNITS; u++)
        if (periodClass[u] == PERIOD_UNDESIRED)
            return 1;
    return 0;
}

void setItemPlace(int item, int position, int day, int unit)
{
    OptimizerItem &it = optimizerItems[item];
    ItemPlacement &s = it.slots[solutionSlot];
    if (s.placed)
        unsetItemPlace(item);
    markRoomSlots(position, day, unit, it.duration);
    s.room = &roomArray[roomsBySeats[position]];
    s.day = day;
    s.unit = unit;
    s.placed = 1;
    countOccupancy(item, 1);
}

void unsetItemPlace(int item)
{
    OptimizerItem &it = optimizerItems[item];
    ItemPlacement &s = it.slots[solutionSlot];
    if (!s.placed)
        return;
    countOccupancy(item, -1);
    int position = itemRoomPosition(item);
    if (position >= 0)
        clearRoomSlots(position, s.day, s.unit, it.duration);
    s.placed = 0;
    s.room = nullptr;
}

// ---------------------------------------------------------------- feasibility

static int blockedByReservations(int item, int roomIndex, int day, std::uint32_t run, int unit, int end)
{
    const OptimizerItem &it = optimizerItems[item];
    if (optReferenceMode) {
        for (int u = unit; u < end; u++) {
            for (const Tutor *t : it.tutors)
                if (t->weekGrid && t->weekGrid->codes[day][u] == GRID_BLOCKED)
                    return 1;
            for (const Group *g : it.groups)
                if (g->weekGrid && g->weekGrid->codes[day][u] == GRID_BLOCKED)
                    return 1;
            if (roomIndex >= 0 && roomIndex < roomCount && roomArray[roomIndex].weekGrid
                && roomArray[roomIndex].weekGrid->codes[day][u] > 0)
                return 1;
        }
        return 0;
    }
    for (int t : optIndex.itemTutors[item])
        if (optIndex.tutorBlocked[static_cast<std::size_t>(t) * GRID_DAYS + day] & run)
            return 1;
    for (int g : optIndex.itemGroups[item])
        if (optIndex.groupBlocked[static_cast<std::size_t>(g) * GRID_DAYS + day] & run)
            return 1;
    if (roomIndex >= 0 && roomIndex < ROOM_CAPACITY && (optIndex.roomBlocked[roomIndex][day] & run))
        return 1;
    return 0;
}

static int sharesTutor(const OptimizerItem &a, const OptimizerItem &b)
{
    for (const Tutor *x : a.tutors)
        for (const Tutor *y : b.tutors)
            if (x->id == y->id)
                return 1;
    return 0;
}

static int sharesGroup(const OptimizerItem &a, const OptimizerItem &b)
{
    for (const Group *x : a.groups)
        for (const Group *y : b.groups)
            if (x->id == y->id)
                return 1;
    return 0;
}

int isPlacementFeasible(int item, int roomIndex, int day, int unit, int checkGroups)
{
    const OptimizerItem &it = optimizerItems[item];
    if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
        return 0;
    int end = runEnd(unit, it.duration);
    std::uint32_t run = runMask(unit, it.duration);
    if (blockedByReservations(item, roomIndex, day, run, unit, end))
        return 0;

    if (optReferenceMode) {
        for (int j = 0; j < engineItemCount; j++) {
            if (j == item)
                continue;
            const OptimizerItem &other = optimizerItems[j];
            const ItemPlacement &s = other.slots[solutionSlot];
            if (!s.placed || !intervalsOverlap(day, unit, it.duration, s.day, s.unit, other.duration))
                continue;
            if (sharesTutor(it, other))
                return 0;
            if (checkGroups && sharesGroup(it, other) && !(it.parallel && other.parallel))
                return 0;
        }
        return 1;
    }

    // The item's own place in this slot does not count against it.
    const ItemPlacement &own = it.slots[solutionSlot];
    int ownFirst = SLOT_COUNT, ownLast = SLOT_COUNT;
    if (own.placed && own.day == day) {
        ownFirst = own.day * GRID_UNITS + own.unit;
        ownLast = own.day * GRID_UNITS + runEnd(own.unit, it.duration);
    }
    int first = day * GRID_UNITS + unit;
    int last = day * GRID_UNITS + end;
    for (int t : optIndex.itemTutors[item]) {
        const std::uint16_t *row = &optIndex.tutorBusy[static_cast<std::size_t>(t) * SLOT_COUNT];
        for (int k = first; k < last; k++)
            if (row[k] > ((k >= ownFirst && k < ownLast) ? 1 : 0))
                return 0;
    }
    if (checkGroups) {
        for (int g : optIndex.itemGroups[item]) {
            // A parallel item meets only the items that are not parallel; its
            // own place never counts among those.
            const std::uint16_t *row = it.parallel
                                           ? &optIndex.groupBusyFixed[static_cast<std::size_t>(g) * SLOT_COUNT]
                                           : &optIndex.groupBusy[static_cast<std::size_t>(g) * SLOT_COUNT];
            int ownShare = it.parallel ? 0 : 1;
            for (int k = first; k < last; k++)
                if (row[k] > ((k >= ownFirst && k < ownLast) ? ownShare : 0))
                    return 0;
        }
    }
    return 1;
}

static int sameDayMatch(const OptimizerItem &item, const OptimizerItem &other, int day)
{
    const ItemPlacement &s = other.slots[solutionSlot];
    if (!s.placed || s.day != day || other.turnPartId != item.turnPartId)
        return 0;
    // An item without groups has no first group to compare: its turn part
    // alone decides. Items without groups are passed over, not the end of
    // the scan.
    if (item.groupCount == 0)
        return 1;
    return other.groupCount > 0 && other.groups[0]->id == item.groups[0]->id ? 1 : 0;
}

int hasSameDayLesson(int item, int day)
{
    const OptimizerItem &it = optimizerItems[item];
    if (optReferenceMode) {
        for (int j = 0; j < engineItemCount; j++)
            if (j != item && sameDayMatch(it, optimizerItems[j], day))
                return 1;
        return 0;
    }
    for (int j : optIndex.sameTurnPart[item])
        if (sameDayMatch(it, optimizerItems[j], day))
            return 1;
    return 0;
}

// ---------------------------------------------------------------- rooms

int roomFitsProperties(int position, int level, const int *requiredIds, int requiredCount)
{
    if (position < 0 || position >= roomPositionCount)
        return 0;
    const Room &room = roomArray[roomsBySeats[position]];
    for (int k = 0; k < requiredCount; k++)
        if (!IntListContains(&room.room_properties, requiredIds[k]))
            return 0;
    int extra = room.room_properties.count - requiredCount;
    if (room.strict && extra > 0)
        return 0;
    return extra == level ? 1 : 0;
}

int firstRoomWithSeats(int seats)
{
    for (int p = 0; p < roomPositionCount; p++)
        if (roomArray[roomsBySeats[p]].num_of_seats >= seats)
            return p;
    return -1;
}

// The property level at which each room position suits an item (-1: never),
// worked out once per week for each course part's requirements.
static int nextSuitableRoomForItem(int item, int position, int level)
{
    if (optReferenceMode) {
        const OptimizerItem &it = optimizerItems[item];
        return nextSuitableRoom(position, level, it.requiredProperties, it.requiredPropertyCount);
    }
    int list = optIndex.itemRoomLevels[item];
    int p = std::max(position, 0);
    if (level < 0 || level >= optIndex.roomLevelCount[list] || p >= roomPositionCount)
        return -1;
    return optIndex.nextRoomAtLevel[list][static_cast<std::size_t>(level) * (roomPositionCount + 1) + p];
}

int nextSuitableRoomAt(int item, int position, int level)
{
    return nextSuitableRoomForItem(item, position, level);
}

int nextSuitableRoom(int position, int level, const int *requiredIds, int requiredCount)
{
    for (int p = std::max(position, 0); p < roomPositionCount; p++)
        if (roomFitsProperties(p, level, requiredIds, requiredCount))
            return p;
    return -1;
}

// Bit u of starts[d]: units u .. u + duration - 1 of day d are all free at
// the position (and inside the day, as the free mask has no bits past unit 29).
static void freeRunStarts(int position, int duration, std::uint32_t *starts)
{
    const std::uint32_t *taken = workingSlotGrid.taken[position];
    const std::uint32_t dayMask = runMask(0, GRID_UNITS);
    for (int d = 0; d < GRID_DAYS; d++) {
        std::uint32_t free = ~taken[d] & dayMask;
        std::uint32_t s = free;
        for (int k = 1; k < duration && s; k++)
            s &= free >> k;
        starts[d] = s;
    }
}

int findFreeRun(int position, int *day, int *unit, int duration)
{
    if (position < 0 || position >= roomPositionCount || duration <= 0 || duration > GRID_UNITS)
        return 0;
    int firstUnit = std::max(*unit, 0);
    if (firstUnit >= GRID_UNITS)
        return 0;
    std::uint32_t starts[GRID_DAYS];
    freeRunStarts(position, duration, starts);
    // Earliest unit first, Monday first among equal units; the first unit
    // only from the given day on.
    for (int d = std::max(*day, 0); d < GRID_DAYS; d++) {
        if (starts[d] & (1u << firstUnit)) {
            *day = d;
            *unit = firstUnit;
            return 1;
        }
    }
    std::uint32_t later = ~((2u << firstUnit) - 1);
    int bestUnit = GRID_UNITS, bestDay = -1;
    for (int d = 0; d < GRID_DAYS; d++) {
        std::uint32_t s = starts[d] & later;
        if (s) {
            int u = __builtin_ctz(s);
            if (u < bestUnit) {
                bestUnit = u;
                bestDay = d;
            }
        }
    }
    if (bestDay < 0)
        return 0;
    *day = bestDay;
    *unit = bestUnit;
    return 1;
}

// Searches the room at a position for the earliest run the item may take.
static int placeInRoom(int item, int position)
{
    const OptimizerItem &it = optimizerItems[item];
    auto tryPlace = [&](int day, int unit) {
        if (hasSameDayLesson(item, day) || !isPlacementFeasible(item, roomsBySeats[position], day, unit, 1))
            return 0;
        setItemPlace(item, position, day, unit);
        solutionScores[solutionSlot].placedCount++;
        return 1;
    };
    if (optReferenceMode) {
        int day = 0, unit = 0;
        while (findFreeRun(position, &day, &unit, it.duration)) {
            if (tryPlace(day, unit))
                return 1;
            if (++day >= GRID_DAYS) {
                day = 0;
                unit++;
            }
        }
        return 0;
    }
    // The same runs in the same order (earliest unit first, Monday first),
    // with the room's free runs worked out once: nothing in the room
    // changes until the item is placed.
    if (position < 0 || position >= roomPositionCount || it.duration <= 0 || it.duration > GRID_UNITS)
        return 0;
    std::uint32_t starts[GRID_DAYS];
    freeRunStarts(position, it.duration, starts);
    std::uint32_t units = 0;
    for (std::uint32_t s : starts)
        units |= s;
    while (units) {
        int unit = __builtin_ctz(units);
        units &= units - 1;
        for (int day = 0; day < GRID_DAYS; day++)
            if ((starts[day] & (1u << unit)) && tryPlace(day, unit))
                return 1;
    }
    return 0;
}

void placeItem(int item)
{
    const OptimizerItem &it = optimizerItems[item];
    if (it.locked || roomPositionCount == 0)
        return;  // with no rooms nothing can be placed
    bool fixedRoom = it.fixedRoomIndex >= 0;
    int start = fixedRoom ? roomPositionOfIndex(it.fixedRoomIndex) : firstRoomWithSeats(it.seats);
    if (start < 0)
        start = roomPositionCount - 1;
    int levels = countDefinedRoomProperties();
    int level = 0;
    int p = start;
    for (;;) {
        if (p >= roomPositionCount) {
            // Past the largest room: a room with more properties than the
            // level allows may still be free, so the next level is tried
            // just as when no suitable room is left.
            if (fixedRoom || level >= levels)
                return;
            level++;
            p = start;
            continue;
        }
        if (!fixedRoom) {
            p = nextSuitableRoomForItem(item, p, level);
            if (p < 0) {
                if (level >= levels)
                    return;
                level++;
                p = start;
                continue;
            }
        }
        if (placeInRoom(item, p))
            return;
        p++;
    }
}

// The first unvisited item from each index on (count: none before the
// end), with paths shortened as they are walked: a pass draws every item
// once, and stepping over the visited ones one by one made each pass
// quadratic in the week's items.
static std::vector<int> unvisitedFrom;

static void clearVisitedMarks()
{
    std::fill(visitedItems.begin(), visitedItems.end(), 0);
    unvisitedFrom.resize(visitedItems.size() + 1);
    for (std::size_t i = 0; i < unvisitedFrom.size(); i++)
        unvisitedFrom[i] = static_cast<int>(i);
}

static int firstUnvisitedFrom(int r)
{
    int root = r;
    while (unvisitedFrom[root] != root)
        root = unvisitedFrom[root];
    while (unvisitedFrom[r] != root) {
        int next = unvisitedFrom[r];
        unvisitedFrom[r] = root;
        r = next;
    }
    return root;
}

int nextRandomItem()
{
    int count = engineItemCount;
    double drawn = optHooks.random->Random(0, count - 1);
    int r = static_cast<int>(drawn);
    if (r < 0)
        r = 0;
    if (r >= count)
        r = count - 1;
    if (optReferenceMode || unvisitedFrom.size() != static_cast<std::size_t>(count) + 1) {
        for (int steps = 0; steps < count && visitedItems[r]; steps++)
            r = r + 1 < count ? r + 1 : 0;
    } else {
        // The next unvisited item at or after r, wrapping to the first; r
        // itself when every item is visited.
        int at = firstUnvisitedFrom(r);
        if (at == count)
            at = firstUnvisitedFrom(0);
        if (at < count)
            r = at;
    }
    if (!visitedItems[r] && static_cast<std::size_t>(r) + 1 < unvisitedFrom.size())
        unvisitedFrom[r] = r + 1;
    visitedItems[r] = 1;
    return r;
}

static int meetsPassCondition(int pass, const OptimizerItem &item)
{
    auto heavyFirstTutor = [&item] {
        if (item.tutors.empty())
            return false;
        return tutorLoads[tutorIndexOf(item.tutors[0])] > HEAVY_TUTOR_LOAD;
    };
    switch (pass) {
    case 1:
        return item.duration > 2;
    case 2:
        return item.requiredPropertyCount > 0;
    case 3:
        return item.lessonsThisWeek > 3 && heavyFirstTutor();
    case 4:
        return item.lessonsThisWeek > 1 && heavyFirstTutor();
    default:
        return 1;
    }
}

// Whether a pass has an item to hand to placeItem. Which items qualify does
// not change during a pass except for the items it places itself.
static bool passHasWork(int pass, int fixedRoomsOnly)
{
    for (int i = 0; i < engineItemCount; i++) {
        const OptimizerItem &item = optimizerItems[i];
        if (!item.slots[solutionSlot].placed && !item.locked && meetsPassCondition(pass, item)
            && (!fixedRoomsOnly || item.fixedRoomIndex >= 0))
            return true;
    }
    return false;
}

// Moves the random stream on as `passes` passes over the week's items would.
static void skipPasses(long passes)
{
    optHooks.random->skipDraws(passes * engineItemCount, 0, engineItemCount - 1);
}

int placeItemsGreedy(int fixedRoomsOnly)
{
    for (int pass = 1; pass <= GREEDY_PASSES; pass++) {
        if (!optReferenceMode && !passHasWork(pass, fixedRoomsOnly)) {
            // Nothing to place: only the pass's draws are left to make.
            if (isAbortRequested())
                return 0;
            skipPasses(1);
            continue;
        }
        clearVisitedMarks();
        for (int k = 0; k < engineItemCount; k++) {
            if (isAbortRequested())
                return 0;
            int i = nextRandomItem();
            const OptimizerItem &item = optimizerItems[i];
            if (item.slots[solutionSlot].placed || !meetsPassCondition(pass, item))
                continue;
            if (fixedRoomsOnly && item.fixedRoomIndex < 0)
                continue;
            placeItem(i);
        }
    }
    return 1;
}

// ---------------------------------------------------------------- week preparation

void sortItemsByDuration()
{
    // The exchange sort as the optimiser has always done it, so equal
    // durations keep the order they get from it.
    int n = optimizerItemCount;
    for (int i = 0; i + 1 < n; i++)
        for (int j = i + 1; j < n; j++)
            if (optimizerItems[i].duration < optimizerItems[j].duration)
                std::swap(optimizerItems[i], optimizerItems[j]);
}

void markLockedItems()
{
    for (int i = 0; i < engineItemCount; i++) {
        const OptimizerItem &it = optimizerItems[i];
        if (!it.locked || !it.slots[0].room)
            continue;
        markBaseRoomSlots(roomPositionOfIndex(roomIndexOf(it.slots[0].room)), it.slots[0].day, it.slots[0].unit,
                          it.duration);
    }
}

// An earlier week's place lies on the grid and its run within the day.
// Saturday and the hours closed to new lessons are no bar: a lesson that
// found its place there (a locked one among them) keeps it week after week.
static bool isOnTheGrid(int day, int unit, int duration)
{
    return day >= 0 && day < GRID_DAYS && unit >= 0 && duration > 0 && unit + duration <= GRID_UNITS;
}

void reuseEarlierWeeks(ScheduleEntity *buffer, int count)
{
    resetBaseGrid();
    solutionSlot = 0;
    // All locked lessons first: a reused place must not share a room with a
    // locked lesson, whichever comes first in item order.
    markLockedItems();
    rebuildOccupancy();
    // The results the scan looks at end at the count or at the first result
    // without an id; each item's candidates are those of its course and turn
    // part, in buffer order.
    int limit = 0;
    while (limit < count && buffer[limit].id != 0)
        limit++;
    auto keyOf = [](int courseId, int turnPartId) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(courseId)) << 32
               | static_cast<std::uint32_t>(turnPartId);
    };
    std::unordered_map<std::uint64_t, std::vector<int>> resultsOf;
    if (!optReferenceMode)
        for (int r = 0; r < limit; r++)
            resultsOf[keyOf(buffer[r].course_id, buffer[r].turn_part_id)].push_back(r);

    for (int i = 0; i < engineItemCount; i++) {
        OptimizerItem &it = optimizerItems[i];
        if (it.locked)
            continue;
        auto takes = [&](const ScheduleEntity &result) {
            // Only a result of the item's own length: its run is what the
            // grids mark, so a longer item would overrun its room.
            if (result.turn_part_id != it.turnPartId || result.course_id != it.courseId
                || result.duration != it.duration)
                return false;
            int roomIndex = getRoomIndexFromId(roomArray, roomCount, result.room_id);
            int position = roomPositionOfIndex(roomIndex);
            if (position < 0 || !isOnTheGrid(result.day, result.units_in_day, it.duration))
                return false;
            if (!isPlacementFeasible(i, roomIndex, result.day, result.units_in_day, 1))
                return false;
            // Two lessons of a turn part never share a day, reused or not.
            if (hasSameDayLesson(i, result.day))
                return false;
            if (baseSlotGrid.taken[position][result.day] & runMask(result.units_in_day, it.duration))
                return false;
            ItemPlacement place{&roomArray[roomIndex], result.day, result.units_in_day, 1};
            it.slots[0] = place;
            it.slots[1] = place;
            keptItems[i] = 1;
            keptPlacements[i] = place;
            keptCount++;
            markBaseRoomSlots(position, result.day, result.units_in_day, it.duration);
            countOccupancy(i, 1);
            return true;
        };
        if (optReferenceMode) {
            for (int r = 0; r < limit; r++)
                if (takes(buffer[r]))
                    break;
            continue;
        }
        auto found = resultsOf.find(keyOf(it.courseId, it.turnPartId));
        if (found == resultsOf.end())
            continue;
        for (int r : found->second)
            if (takes(buffer[r]))
                break;
    }
}

void resetSolution()
{
    for (int i = 0; i < engineItemCount; i++) {
        OptimizerItem &it = optimizerItems[i];
        if (it.locked)
            continue;
        it.slots[solutionSlot] = keptItems[i] ? keptPlacements[i] : ItemPlacement{};
    }
    workingSlotGrid = baseSlotGrid;
    blockClosedPeriods();
    rebuildOccupancy();
}

void prepareWeek(ScheduleEntity *buffer, int count)
{
    primaryEnd = primaryToUnit + 1;
    secondaryEnd = secondaryToUnit + 1;
    solutionScores[0] = SolutionScore{};
    solutionScores[1] = SolutionScore{};
    engineItemCount = optimizerItemCount;
    sortItemsByDuration();
    solutionSlot = 0;
    sortRoomsBySeats();
    classifyPeriods();
    visitedItems.assign(static_cast<std::size_t>(engineItemCount), 0);
    clearVisitedMarks();
    buildWeekIndex();
    reuseEarlierWeeks(buffer, count);
}

int prepareAndOptimizeWeek(ScheduleEntity *buffer, int count)
{
    engineItemCount = optimizerItemCount;
    if (engineItemCount == 0) {
        solutionScores[0] = SolutionScore{};
        solutionScores[1] = SolutionScore{};
        return 1;
    }
    prepareWeek(buffer, count);
    // Only the first week that yields lessons gets the configured iterations
    // and the gap reduction; later weeks build on the places reused.
    if (count == 0)
        return optimizeWeek(optIterations, 1);
    return optimizeWeek(10, 0);
}

int optLeftoverPass = 1;

// The room grid and occupancy of the current slot as its items stand, with
// every period open that the week's last phase opens. Built from the items'
// places alone: repair may have moved a kept item away from the place the
// base grid still shows for it.
static void rebuildWorkingGrid(int undesired)
{
    std::uint32_t open[GRID_DAYS];
    for (int d = 0; d < GRID_DAYS; d++)
        open[d] = ~closedMask[d];
    for (int u = 0; u < GRID_UNITS; u++) {
        std::uint32_t bit = 1u << u;
        for (int d = 0; d < 5; d++)
            if (undesired && periodClass[u] == PERIOD_UNDESIRED)
                open[d] |= bit;
        if (genSaturdays && periodClass[u] < PERIOD_NEVER)
            open[5] |= bit;
    }
    const std::uint32_t dayMask = runMask(0, GRID_UNITS);
    std::memset(&workingSlotGrid, 0, sizeof workingSlotGrid);
    for (int p = 0; p < roomPositionCount; p++)
        for (int d = 0; d < GRID_DAYS; d++)
            workingSlotGrid.taken[p][d] = ~open[d] & dayMask;
    for (int i = 0; i < engineItemCount; i++) {
        const ItemPlacement &s = optimizerItems[i].slots[solutionSlot];
        if (!s.placed)
            continue;
        int position = itemRoomPosition(i);
        if (position >= 0)
            markRoomSlots(position, s.day, s.unit, optimizerItems[i].duration);
    }
    rebuildOccupancy();
}

int placeLeftoverItems(int undesired)
{
    // The iterations place items in a random order, and the gap repairs move
    // items after the last placement pass, so a lesson can end the week out
    // while a legal place stands free in the very timetable collected: later
    // weeks would then place it there and the plan's weeks would differ.
    // Every item still out gets one more try against the final timetable, in
    // item order, under the same rules; nothing placed moves.
    solutionSlot = static_cast<std::uint16_t>(bestSolutionSlot());
    rebuildWorkingGrid(undesired);
    int placed = 0;
    for (int i = 0; i < engineItemCount; i++) {
        if (isAbortRequested())
            return -1;
        const OptimizerItem &it = optimizerItems[i];
        if (it.locked || it.slots[solutionSlot].placed)
            continue;
        placeItem(i);
        if (it.slots[solutionSlot].placed)
            placed++;
    }
    if (placed > 0)
        evaluateSolution(solutionSlot);
    return placed;
}

int optimizeWeek(int iterations, int improve)
{
    unsigned bestPlaced = 0;
    unsigned bestGroupGaps = BEST_GAPS_NONE;
    int undesired = hasUndesiredPeriods();
    optHooks.random->SetRandomSeed(0);

    tutorLoads.assign(static_cast<std::size_t>(tutorCount), 0);
    int placeable = 0;
    for (int i = 0; i < engineItemCount; i++) {
        const OptimizerItem &it = optimizerItems[i];
        for (const Tutor *t : it.tutors)
            tutorLoads[tutorIndexOf(t)] += it.duration;
        if (!it.locked)
            placeable++;
    }
    int lastPhase = (genSaturdays ? 1 : 0) + 1;

    for (int k = 0; k < iterations; k++) {
        solutionSlot = static_cast<std::uint16_t>(pickWorseSolution());
        SolutionScore &score = solutionScores[solutionSlot];
        score.placedCount = keptCount;
        resetSolution();
        for (int phase = 0; phase <= lastPhase; phase++) {
            if (phase == 1 && !undesired)
                continue;
            openPeriodsForPhase(phase);
            if (!placeItemsGreedy(1) || !placeItemsGreedy(0))
                return 0;
        }
        repairUnplaced();
        evaluateSolution(solutionSlot);
        if (improve && score.placedCount >= bestPlaced) {
            if (score.placedCount > bestPlaced)
                bestGroupGaps = BEST_GAPS_NONE;
            bestPlaced = score.placedCount;
            reduceGroupGaps();
            evaluateSolution(solutionSlot);
            if (score.groupGapUnits <= bestGroupGaps) {
                bestGroupGaps = score.groupGapUnits;
                reduceTutorGaps();
                evaluateSolution(solutionSlot);
            }
        }
        if (optHooks.progress)
            optHooks.progress->addOptProgressLine(k + 1, static_cast<int>(score.placedCount),
                                                  static_cast<int>(score.groupGapUnits / 2),
                                                  static_cast<int>(score.tutorGapUnits / 2));
    }
    // More greedy rounds on the last slot while some placeable item is still
    // out (locked items are placed from the start and do not count).
    if (improve && solutionScores[solutionSlot].placedCount < static_cast<unsigned>(placeable)) {
        for (int k = 0; k < iterations; k++) {
            const unsigned placedBefore = solutionScores[solutionSlot].placedCount;
            if (!placeItemsGreedy(0))
                return 0;
            if (optHooks.progress)
                optHooks.progress->keepAlive();
            if (solutionScores[solutionSlot].placedCount >= static_cast<unsigned>(placeable))
                break;
            if (!optReferenceMode && solutionScores[solutionSlot].placedCount == placedBefore) {
                // A round that placed nothing left the timetable as it was,
                // so every later round would try the same items against it
                // and fail the same way; only their draws are made, and
                // events still get through after each.
                for (k++; k < iterations; k++) {
                    if (isAbortRequested())
                        return 0;
                    skipPasses(GREEDY_PASSES);
                    if (optHooks.progress)
                        optHooks.progress->keepAlive();
                }
                break;
            }
        }
    }
    if (optLeftoverPass && placeLeftoverItems(undesired) < 0)
        return 0;
    return 1;
}
