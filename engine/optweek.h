// One week of the optimiser: preparation (room order, period classes, reuse
// of the places earlier weeks found), the iterations over two competing
// solutions, and the randomised greedy placement with its feasibility rules.
//
// Everything here lives for one week and works on the week's items
// (optitems.h). Solution slot `solutionSlot` is the one being rebuilt; the
// working room grid belongs to it.
#pragma once

#include "engine/optitems.h"
#include "model/lessons.h"
#include "model/weekgrid.h"

#include <cstdint>
#include <vector>

class OptRandomSource;
class OptProgressSink;

constexpr int SLOT_COUNT = GRID_DAYS * GRID_UNITS;  // 180 slots: day x 30 + unit
constexpr unsigned BEST_GAPS_NONE = 0x0FFFFFFFu;

struct SolutionScore {
    unsigned placedCount = 0;    // items placed by this week's passes plus the kept items
    unsigned tutorGapUnits = 0;
    unsigned groupGapUnits = 0;
};

// Taken flags of every room position (index into roomsBySeats) for the 180
// slots of the week: bit u of taken[position][day] is unit u.
struct RoomSlotGrid {
    std::uint32_t taken[ROOM_CAPACITY][GRID_DAYS];
};

enum PeriodClassValue { PERIOD_PREFERRED = 0, PERIOD_UNDESIRED = 1, PERIOD_NEVER = 2 };

extern int engineItemCount;
extern std::uint16_t solutionSlot;
extern SolutionScore solutionScores[2];
extern RoomSlotGrid baseSlotGrid;     // locked and reused items of the week
extern RoomSlotGrid workingSlotGrid;  // the solution being built
extern int roomsBySeats[ROOM_CAPACITY];  // room-array indices by seats ascending, -1 unused
extern int roomPositionCount;            // positions in use
extern int periodClass[GRID_UNITS];
extern int primaryEnd;
extern int secondaryEnd;
extern std::vector<unsigned char> keptItems;     // 1: the item took an earlier week's place
extern std::vector<int> tutorLoads;              // week load in units, by tutor-array index
extern std::vector<unsigned char> visitedItems;  // the random visiting order's marks

// What the week runs with: the random source, where progress goes, and the
// flag the planner's abort sets (read before every item a pass draws). Set by
// the run (optrun.h) or by a test; progress and abort may be null.
struct OptWeekHooks {
    OptRandomSource *random = nullptr;
    OptProgressSink *progress = nullptr;
    const volatile int *abortRequested = nullptr;
};
extern OptWeekHooks optHooks;

// Reference mode: the plain scans the fast indexes stand in for (feasibility
// against every placed item, same-day scan, profiles over all items, lesson
// merge over the whole buffer). Results must be identical either way; tests
// compare the two.
extern int optReferenceMode;

// --- the week
// Prepares the week (items sorted, rooms ordered, periods classified, earlier
// weeks reused) and runs optimizeWeek; 0 when stopped by the abort flag.
int prepareAndOptimizeWeek(ScheduleEntity *buffer, int count);
// Steps of the preparation, also used on their own by tests.
void prepareWeek(ScheduleEntity *buffer, int count);
void sortItemsByDuration();
void buildWeekIndex();  // per-item and per-record lookups of the week's items
int optimizeWeek(int iterations, int improve);
// The last step of a week: every item still out is tried once more, in item
// order, in the timetable that will be collected (its room grid rebuilt from
// where every item of that slot now stands). Repair and the gap reductions
// move lessons after the last greedy pass and can free a place an item left
// out could take. The number placed, or -1 when the abort flag stopped it.
// `undesired`: the week has undesired units.
int placeLeftoverItems(int undesired);
// 0 leaves that step out (tests compare the two).
extern int optLeftoverPass;

// --- greedy placement
int placeItemsGreedy(int fixedRoomsOnly);
void placeItem(int item);
int nextRandomItem();
int findFreeRun(int position, int *day, int *unit, int duration);
int isPlacementFeasible(int item, int roomIndex, int day, int unit, int checkGroups);
int hasSameDayLesson(int item, int day);
int roomFitsProperties(int position, int level, const int *requiredIds, int requiredCount);
int firstRoomWithSeats(int seats);
int nextSuitableRoom(int position, int level, const int *requiredIds, int requiredCount);
int roomPositionOfIndex(int roomIndex);  // -1 when the room has no position
int countDefinedRoomProperties();

// --- grids and periods
void sortRoomsBySeats();
void classifyPeriods();
int hasUndesiredPeriods();
void resetBaseGrid();
void reuseEarlierWeeks(ScheduleEntity *buffer, int count);
void resetSolution();
void blockClosedPeriods();
void openPeriodsForPhase(int phase);
void markLockedItems();
void markRoomSlots(int position, int day, int unit, int duration);
void clearRoomSlots(int position, int day, int unit, int duration);
void markBaseRoomSlots(int position, int day, int unit, int duration);
int isRoomRunFree(int position, int day, int unit, int duration);
int intervalsOverlap(int day1, int unit1, int duration1, int day2, int unit2, int duration2);

// --- placing and moving an item in the current slot: keeps the working grid
// and the occupancy of tutors and groups in step with the item's place.
void setItemPlace(int item, int position, int day, int unit);
void unsetItemPlace(int item);
// Recounts tutor and group occupancy from the items placed in the current slot.
void rebuildOccupancy();
int isAbortRequested();
