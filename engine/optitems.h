// The optimiser's work items: one OptimizerItem per lesson of one week, either
// a locked lesson that keeps its place or a new lesson still to be placed,
// with everything placement and evaluation read (tutors, groups, seat need,
// duration, room requirements) and its place in each of the two competing
// solutions.
//
// The item array is rebuilt for every week and the pointers in it point into
// the record arrays, which do not move while the optimiser runs; an item owns
// nothing it points to.
#pragma once

#include "model/records.h"

#include <functional>
#include <vector>

struct ItemPlacement {
    Room *room = nullptr;  // null when not placed
    int day = 0;           // 0..5
    int unit = 0;          // start unit 0..29
    int placed = 0;        // 1 when the item is placed in this slot
};

struct OptimizerItem {
    // Growable: a turn may have any number of tutors and a turn part any
    // number of groups. Ids that name no record are left out when the item
    // is built.
    std::vector<Tutor *> tutors;  // the turn's tutors, in the turn's order
    int tutorCount = 0;
    std::vector<Group *> groups;  // the turn part's groups, in its order
    int groupCount = 0;
    ItemPlacement slots[2];       // place in solution slot 0 and slot 1
    int duration = 0;             // units
    int seats = 0;
    const int *requiredProperties = nullptr;  // the course part's list, not a copy
    int requiredPropertyCount = 0;
    int fixedRoomIndex = -1;      // room-array index of the turn's room, -1 none
    int locked = 0;
    int parallel = 0;             // elective course: may share groups with another parallel item
    int lessonsThisWeek = 0;
    int courseId = 0;
    int turnPartId = 0;
    // A locked item's lesson room id, written back unchanged even when it
    // names no room any more (the optimiser keeps locked lessons as they are).
    int lessonRoomId = 0;
};

extern std::vector<OptimizerItem> optimizerItems;
extern int optimizerItemCount;

// Percent by which a new lesson's seat need is lowered (the settings panel's
// DEVIATION, read when the run starts).
extern int deviationPercent;

// Builds the week's items into optimizerItems (and sets every room's, tutor's
// and group's weekGrid to the reservation grid of the week). Returns the
// array and stores the count through `count` and in optimizerItemCount.
OptimizerItem *buildWeekItems(int *count, int week);
// Calls visit(course id, turn-part id) for each turn part that gets new
// lessons to place in the week: the turn parts of the unlocked items
// buildWeekItems would make, without building them (nothing is printed,
// no grid pointer set).
void forEachTurnPartWithNewLessons(int week, const std::function<void(int courseId, int turnPartId)> &visit);
// Releases the week's items.
void freeWeekItems();
// The weekGrid scratch pointers of rooms, tutors and groups back to null
// (after a run: the reservation lists may change afterwards).
void clearWeekGridPointers();
int getItemCount();

// An upper bound of the week's new lessons.
int countWeekItems(int week);

struct TurnPart;
void addTurnPartItems(TurnPart *turnPart, Tutor **tutors, int tutorCount, int week);

// Locked lessons of a turn part whose weeks include the week, in lesson-array
// order (as lesson indices).
int countLockedSchedules(const TurnPart *turnPart, int week);
int collectLockedSchedules(const TurnPart *turnPart, int *lessonIndices, int week);

// The locked lessons of the whole lesson array indexed by turn part, so item
// building does not scan all lessons for every turn part. Built once per run
// (the lessons do not change during a run) and dropped after it; while no
// index is built, the lookups scan the array.
void indexLockedLessons();
void dropLockedLessonIndex();
