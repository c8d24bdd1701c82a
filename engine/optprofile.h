// Day profiles of the current solution: the busy intervals of one tutor or
// one group on each day, from which the optimiser counts gaps (idle units
// between two lessons of a day) and finds the places and lessons that repair
// and gap reduction try.
#pragma once

#include "engine/optweek.h"

constexpr int PROFILE_INTERVALS = 10;  // per day; a run beyond them is not recorded

struct ProfileInterval {
    int start = -1;       // first unit; -1 unused
    int end = -1;         // first unit after the interval
    int item = -1;        // the item that opened the interval
    int mergedCount = 0;  // runs folded into the interval beyond the first
};

// Intervals of a day sorted by start, used ones first, never overlapping
// (overlapping runs are merged into one interval); touching ones stay apart.
struct DayProfile {
    ProfileInterval intervals[GRID_DAYS][PROFILE_INTERVALS];
};

void clearDayProfile(DayProfile *profile);
// Adds the run of the item (its duration) at day and start unit.
void addToDayProfile(int item, DayProfile *profile, int day, int unit);
// Adds the item at its place in the current slot.
void addItemToDayProfile(int item, DayProfile *profile);
int countProfileIntervals(const DayProfile *profile, int day);
unsigned countProfileGaps(const DayProfile *profile);

// Profiles of one tutor or group (array index) over the items placed in the
// current slot, in item order.
void buildTutorProfile(int tutorIndex, DayProfile *profile);
void buildGroupProfile(int groupIndex, DayProfile *profile);

// Gap units of every tutor and every group in the current slot, stored in
// solutionScores[slot].
void evaluateSolution(int slot);

// --- cursors over a profile
// Places for a run of `duration`: 3 before the day's first lesson, 1 a gap
// between two lessons (length out: the gap's length), 2 after the last
// lesson. Cursor starts at day 0, interval -1. 0 when no place is left.
int nextProfileGap(const DayProfile *profile, int *dayCursor, int *intervalCursor, int duration, int *dayOut,
                   int *unitOut, int *lengthOut);
// Lessons worth moving to close a group's gaps: a day's first lesson (when
// the day has two or more) and its last. Cursor (day, unit) starts at (0, 0);
// each answer leaves the cursor at the lesson's day and start. 1 or 0.
int nextProfileLesson(const DayProfile *profile, int *day, int *unit, int *item);
// Lessons worth moving to close a tutor's gaps, with their kind: 1 a lesson
// touching neither neighbour, 2 the last and 3 the first of a day with more
// than two intervals. Cursor as nextProfileLesson. 1 or 0.
int nextProfileHole(const DayProfile *profile, int *day, int *unit, int *item, int *kind);
// The item that opened the interval of the day starting exactly at the unit
// when it has that duration; 1 with the item, else 0.
int findProfileLesson(const DayProfile *profile, int unit, int day, int duration, int *item);
// Moves the item of the intervals starting at (day, unit) to (newDay, newUnit).
void moveInDayProfile(DayProfile *profile, int unit, int day, int newUnit, int newDay);
// 1 when the interval holding the unit on that day holds more than one run:
// a block of parallel lessons that repair and gap reduction leave alone.
int profileHasParallelAt(const DayProfile *profile, int day, int unit);
