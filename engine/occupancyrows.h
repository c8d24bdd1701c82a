// The occupancy of every tutor or every room over one day of the week and a
// range of weeks: one row per tutor (sorted by name) or per room (array
// order), one cell per unit of the day, saying whether the unit is blocked,
// wanted, reserved, taught once, or taught more than once. The tutor and room
// occupancy views paint these rows; nothing here needs a window.
#pragma once

#include <array>
#include <vector>

#include "model/weekgrid.h"

// Cell states. 1 to 5 are the week-grid codes (a tutor's rows use 1 and 5, a
// room's 1 to 4); a lesson replaces them.
constexpr int OCCUPANCY_FREE = 0;
constexpr int OCCUPANCY_LESSON = 10;   // one lesson in the range
constexpr int OCCUPANCY_OVERLAP = 11;  // more than one, in the same or in different weeks

struct OccupancyRows {
    std::vector<int> ids;                              // tutor or room id of each row
    std::vector<std::array<int, GRID_UNITS>> cells;    // parallel to ids
    // Lessons of the day and weeks that no row can show: their turn part (for
    // tutors) or their room (for rooms) no longer exists.
    int skipped = 0;
};

// Indices into the tutor array, ordered by surname, then first name
// (zmoStrCmp); tutors with equal names keep their array order.
std::vector<int> sortTutorsForView();
// Position (0-based) of the tutor in that order, -1 when absent.
int findSortedTutorRow(const std::vector<int> &order, int tutorId);
// Position (0-based) of the room in the room array, -1 when absent.
int findRoomRow(int roomId);

// The rows for `day` (0..5) and the weeks fromWeek..toWeek.
void computeTutorOccupancy(int day, int fromWeek, int toWeek, OccupancyRows &rows);
void computeRoomOccupancy(int day, int fromWeek, int toWeek, OccupancyRows &rows);
