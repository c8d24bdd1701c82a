// Repair and gap reduction of the solution being rebuilt: unplaced items take
// the place of a lesson of their group, which moves into a free place of the
// group's day; lessons move or change places to close the gaps in the days of
// groups, then of tutors. Locked items never move, and a change that would
// widen the gaps it is meant to close is undone.
#pragma once

#include "engine/optcollect.h"
#include "engine/optprofile.h"

// --- moving items in the current slot
// A room position whose run is free in the working grid: the first room with
// enough seats and the fewest extra properties; -1 none.
int findRoomForRun(int item, int day, int unit);
// The fixed room only, for an item that has one; else findRoomForRun.
int findRoomForItemAt(int item, int unit, int day);
// 1 with the room position when the item could move there (reservations and
// shared tutors checked; its own place does not count against it).
int canMoveItemTo(int item, int unit, int day, int *position);
// 0 when a group of the item (with more than one group) has no room for the
// run on that day before its first or after its last lesson; else non-zero.
int fitsGroupProfiles(int item, int unit, int day);
// Moves B from (d1, u1) to (pB, d2, u2) and puts A at (pA, d1, u1).
void relocateTwoItems(int a, int positionA, int day1, int unit1, int b, int positionB, int day2, int unit2,
                      int clearA);
// A goes to B's place (room pA), B to A's place (room pB).
void swapItems(int a, int positionA, int dayA, int unitA, int b, int positionB, int dayB, int unitB);

void repairUnplaced();
void reduceGroupGaps();
void reduceTutorGaps();
