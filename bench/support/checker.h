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
