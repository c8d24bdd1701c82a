// An independent check of a timetable the optimiser produced.
//
// It reads only the lesson array, the course tree, the master data and the
// options, never the optimiser's own counters or structures, and reports:
// hard-rule violations that involve a lesson the run placed (unlocked), the
// locked lessons compared with a snapshot taken before the run, the units
// each turn part misses per week, and the gap hours of groups and tutors over
// the 52 weeks.
#pragma once

#include "model/coursetree.h"
#include "model/lessons.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TimetableCheck {
    // Hard rules: pairs of lessons at the same time in an overlapping week,
    // at least one of them placed by the run (two locked lessons are the
    // planner's own choice).
    long roomDoubleBookings = 0;
    long tutorDoubleBookings = 0;
    long groupDoubleBookings = 0;  // two elective courses may share a group
    long sameDayTurnPart = 0;      // two lessons of one turn part on one day
    // Hard rules of single new lessons, counted per week.
    long blockedCells = 0;     // on a cell its tutor or group blocks (code 1) or its room reserves (any code)
    // (Neither counts a lesson on the place a locked lesson of its turn part
    // held in an earlier week: the optimiser reuses such places.)
    long closedUnits = 0;      // a unit outside the secondary hours
    long saturdayLessons = 0;  // on Saturday while Saturdays are not generated

    // Locked lessons: week cells (placement x week) of the snapshot's locked
    // lessons that are gone, and locked cells that were not there before.
    long lockedMissing = 0;
    long lockedAdded = 0;

    long plannedUnits = 0;    // units the plans ask for, summed over turn parts and weeks
    long missingUnits = 0;    // units short of the week's plan, summed over turn parts and weeks
    long groupGapUnits = 0;   // over all groups, days and weeks
    long tutorGapUnits = 0;
    long newLessonWeeks = 0;  // unlocked lessons x their weeks

    long hardViolations() const
    {
        return roomDoubleBookings + tutorDoubleBookings + groupDoubleBookings + sameDayTurnPart + blockedCells
               + closedUnits + saturdayLessons;
    }
    bool lockedUnchanged() const { return lockedMissing == 0 && lockedAdded == 0; }
    double groupGapHours() const { return groupGapUnits / 2.0; }
    double tutorGapHours() const { return tutorGapUnits / 2.0; }
};

// A copy of the lesson array, to compare locked lessons after a run.
std::vector<ScheduleEntity> snapshotLessons();

// Checks the lesson array against the year and the snapshot taken before.
TimetableCheck checkTimetable(const std::vector<ScheduleEntity> &before);

// The units open to new lessons (the primary and secondary hours), a bit
// each.
std::uint32_t openUnitMask();

// Calls visit(turn, units) for every turn of a semester course part that
// runs in `week`, with the units the part plans for each turn part that week.
void forEachPlannedTurn(int week, const std::function<void(const Turn &, int)> &visit);

// A lower bound of the units any run must leave out, worked out from the
// rules alone. Per week and turn part, the new lessons the plan asks for
// (the week's hours less its locked lessons, cut into the hours text's
// lesson lengths) are left out for certain when no room can take them at
// all (seats and required properties; a turn's fixed room and every room
// with as many seats or more), when a room could but no open hour of any
// such room is free of its reservations, of the blocks of the lesson's
// tutors and groups and of the locked lessons, or when half an hour is left
// over. The lessons that do have a place still compete; the bound adds the
// largest of: the shortest lessons of a turn part beyond the days it has
// (two never share a day), the units the lessons limited to a set of rooms
// ask beyond that set's free cells, and the units beyond the free time of
// each first tutor and of each first group (electives aside). A lesson that
// may take an earlier week's place of a locked lesson of its turn part
// counts in none of these.
struct MissingBound {
    long noRoom = 0;
    long noOpenHour = 0;
    long halfHour = 0;
    long sameDay = 0;
    long competing = 0;  // the largest of the competing figures, summed over weeks
    long total = 0;
};
// `deviationPercent`: the optimiser's lowering of new lessons' seats.
MissingBound missingUnitsBound(int deviationPercent);
