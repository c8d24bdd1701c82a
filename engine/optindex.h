// Lookups of the week's items that the optimiser builds once per week so its
// inner loops need not scan every item: which tutors and groups an item has
// (as array indices), which items a tutor or group has, the other items of an
// item's turn part, the occupancy of tutors and groups in the current
// solution slot, and the reservations as bit masks.
//
// Only the optimiser's own sources use this; the results are the same as the
// plain scans (see optReferenceMode).
#pragma once

#include "engine/optweek.h"

#include <cstdint>
#include <vector>

struct OptWeekIndex {
    std::vector<std::vector<int>> itemTutors;    // distinct tutor-array indices, first appearance order
    std::vector<std::vector<int>> itemGroups;    // distinct group-array indices
    std::vector<std::vector<int>> tutorItems;    // by tutor index: its items in item order
    std::vector<std::vector<int>> groupItems;    // by group index
    std::vector<std::vector<int>> sameTurnPart;  // by item: the other items of its turn part, item order
    // Occupancy of the current slot: items covering each slot (day x 30 + unit).
    std::vector<std::uint16_t> tutorBusy;        // tutor x 180
    std::vector<std::uint16_t> groupBusy;        // group x 180, every item
    std::vector<std::uint16_t> groupBusyFixed;   // group x 180, items that are not parallel
    // Reservations that block: tutor and group code 1, room any code; bit u of [record x 6 + day].
    std::vector<std::uint32_t> tutorBlocked;
    std::vector<std::uint32_t> groupBlocked;
    std::uint32_t roomBlocked[ROOM_CAPACITY][GRID_DAYS];
    int roomPosition[ROOM_CAPACITY];             // room index -> position in roomsBySeats, -1 none
    // Property level at which each room position suits a requirement list
    // (-1 never), and which list each item has.
    std::vector<std::vector<int>> roomLevels;
    std::vector<int> itemRoomLevels;
    // For each list, the first position from p on that suits at a level:
    // [level x (positions + 1) + p], -1 none; levels past the list's
    // highest have no row.
    std::vector<std::vector<int>> nextRoomAtLevel;
    std::vector<int> roomLevelCount;  // rows of each list's table
};

extern OptWeekIndex optIndex;

// Bits unit..unit+duration-1 of one day, cut at the day's end.
inline std::uint32_t runMask(int unit, int duration)
{
    if (duration <= 0 || unit < 0 || unit >= GRID_UNITS)
        return 0;
    int end = unit + duration;
    if (end > GRID_UNITS)
        end = GRID_UNITS;
    return static_cast<std::uint32_t>(((std::uint64_t{1} << (end - unit)) - 1) << unit);
}

// End unit of a run cut at the day's end.
inline int runEnd(int unit, int duration)
{
    int end = unit + duration;
    return end > GRID_UNITS ? GRID_UNITS : end;
}

inline int tutorIndexOf(const Tutor *tutor)
{
    return static_cast<int>(tutor - tutorArray);
}
inline int groupIndexOf(const Group *group)
{
    return static_cast<int>(group - groupArray);
}
inline int roomIndexOf(const Room *room)
{
    return room ? static_cast<int>(room - roomArray) : -1;
}
// Position of the room an item occupies in the current slot, -1 none.
int itemRoomPosition(int item);
// nextSuitableRoom for an item's requirements, from the week's table.
int nextSuitableRoomAt(int item, int position, int level);
// Adds (sign 1) or removes (sign -1) an item's current-slot place from the occupancy.
void countOccupancy(int item, int sign);
