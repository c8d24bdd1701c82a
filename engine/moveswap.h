// Where a lesson may be moved and which lessons may trade places, for the
// main window's move and swap mode; and the moves and swaps themselves.
//
// The answers come from a possibility grid: for every room, day and unit,
// whether a lesson of a given turn part, week range and duration may start
// there. The rules are those of moving and swapping, stricter than the
// lesson dialog's and different from the optimiser's:
//  - a room's reservation codes 1 to 4 block in that room only;
//  - a tutor's code 1 blocks in every room, code 5 (wanted) never;
//  - any non-zero code of a group blocks in every room;
//  - another lesson in the same weeks occupies its run in its own room, and
//    in every room when it shares a tutor or a group with the lesson; an
//    elective course gets no exception, and seats and room properties play
//    no part.
//
// Records that name nothing are skipped, never dereferenced: a lesson whose
// room id names no room (an import can leave such lessons) occupies no room
// and can be no candidate; a lesson whose turn part is gone has no tutors and
// no groups; unknown tutor and group ids are passed over. A room that is not
// in the room array is never free.
//
// Nothing here talks to the planner or draws; the window paints the grid and
// the candidates (ui/moveswapmode).
#pragma once

#include "model/lessons.h"
#include "model/records.h"
#include "model/weekgrid.h"

struct TurnPart;

// 1: a lesson may start at (room index in roomArray, day, unit); 0: not.
// The ids of the rooms at those indexes when the grid was computed go with
// it: the room list can reorder the rooms while the window still asks the
// grid about them.
struct PossibilityGrid {
    int cells[ROOM_CAPACITY][GRID_DAYS][GRID_UNITS];
    int roomIds[ROOM_CAPACITY];
};

// The grid of the last computeFreeSlots, read by isSlotFree and painted by
// the window.
extern PossibilityGrid freeSlotGrid;

// Fills freeSlotGrid for a lesson of the turn part over the weeks with the
// duration; `excluded` (compared by id, may be NULL) occupies nothing.
void computeFreeSlots(const TurnPart *turnPart, int fromWeek, int toWeek, int duration,
                      const ScheduleEntity *excluded);
// The same computation into `grid` for the lesson's turn part, weeks and
// duration.
void computeSchedulePossibilities(PossibilityGrid *grid, const ScheduleEntity *lesson,
                                  const ScheduleEntity *excluded);

// Every lesson's moveCandidate := 0; then 1 on every drawn lesson E other
// than `moving` that can exchange day and start unit with it, each staying in
// its own room: `moving` may start at E's time in its room with E gone, and E
// at the moving lesson's time in E's room with it gone.
void findSwappableSchedules(const ScheduleEntity *moving);
// Every lesson's moveCandidate := 0; then 1 on every drawn lesson that could
// start at (day, unit) in its own room. Its own run counts as occupied.
void findPossibleSchedules(int day, int unit);

// freeSlotGrid at the room (by id), day and unit; 0 for a room id that names
// no room (now, or when the grid was computed) and for a cell outside the
// grid.
int isSlotFree(int roomId, int day, int unit);

// The steps of a computation, in the order computeSchedulePossibilities
// runs them; the first also records the ids of the rooms. Room index -1 in applyWeekGridBlocks means every room; the
// blocked cells are those whose code is neither 0 nor 5, or any non-zero
// code when `wantedBlocks` is 1 (groups).
void setAllSlotsPossible(PossibilityGrid *grid);
void applyWeekGridBlocks(PossibilityGrid *grid, int roomIndex, const WeekGrid *weekGrid, int wantedBlocks = 0);
void applyRoomReservations(PossibilityGrid *grid, int fromWeek, int toWeek);
void applyTutorReservations(PossibilityGrid *grid, int tutorId, int fromWeek, int toWeek);
void applyGroupReservations(PossibilityGrid *grid, int groupId, int fromWeek, int toWeek);
void applyScheduleOccupancy(PossibilityGrid *grid, const TurnPart *turnPart, int fromWeek, int toWeek,
                            const ScheduleEntity *excluded);
// Keeps a cell 1 only where a run of `duration` cells from it stays inside
// the day and is all 1, judged on the grid as it was before this step. Rooms
// beyond the room array are cleared. A duration below 1 fits nowhere.
void keepStartsThatFit(PossibilityGrid *grid, int duration);
int isRunPossible(const PossibilityGrid *grid, int roomIndex, int day, int unit, int duration);

// --- the moves and swaps themselves ------------------------------------

// Free places a split of the lesson for one week needs: 0 for a one-week
// lesson, 1 for its first or last week, 2 for a week inside; -1 when the
// week is not one of its weeks.
int slotsNeededForWeekSplit(const ScheduleEntity *lesson, int week);

// The lesson that holds `week` alone: the lesson itself when it has one
// week; otherwise the week is cut out of it (the lesson keeps its id and the
// weeks before; the weeks after, when there are any, go to a new lesson) and
// a new lesson with the next id takes the week alone. NULL, with nothing
// changed, when the week is not one of its weeks or the lesson array has no
// room for the split.
ScheduleEntity *splitScheduleForWeek(ScheduleEntity *lesson, int week);

enum MoveSwapResult {
    MOVE_DONE = 0,         // stored: the document changed
    MOVE_NO_CHANGE = 1,    // the lesson is already there: nothing to do
    MOVE_GONE = -1,        // a lesson no longer exists, or the week is not one of its weeks
    MOVE_ARRAY_FULL = -2,  // the week split needs more free places than the array has: nothing changed
};

// The lesson moves to (day, unit) in its own room: all its weeks, or with
// `thisWeekOnly` only `week` (split off first).
int moveScheduleTo(int lessonId, int day, int unit, int thisWeekOnly, int week);
// Two lessons exchange day and start unit, each keeping its room: all
// weeks, or with `thisWeekOnly` only `week` of each (the other lesson is
// split first, then the moving one). The free places for both splits are
// counted before anything changes.
int swapScheduleTimes(int movingId, int otherId, int thisWeekOnly, int week);
