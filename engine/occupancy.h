// What the occupancy panel decides without a window: which cells are taken
// and by whom (the markers written into the panel's table), the details of
// one cell, and how much of a turn part is still to be placed, with the
// length and weeks its next lesson is offered with.
//
// Markers come from the language file, so their lengths are a translator's
// choice: cell texts are growable strings, padded to the widest marker
// column, and lesson data only ever fill the details text as arguments of the
// safe formatter. A lesson whose turn part is gone has no tutors and no
// groups here; it still shows its course and room.
#pragma once

#include <string>
#include <vector>

#include "model/weekgrid.h"

struct ScheduleEntity;
struct TurnPart;
struct PeriodGridList;

// A cell text starts as this many spaces before the first marker goes in;
// markers further right widen it.
inline constexpr int OCCUPANCY_CELL_WIDTH = 11;
// No lesson is offered longer than this many units.
inline constexpr int OCCUPANCY_MAX_LESSON_UNITS = 20;
// The length offered when nothing better is known.
inline constexpr int OCCUPANCY_DEFAULT_LESSON_UNITS = 2;
// The chosen lists hold at most this many.
inline constexpr int OCCUPANCY_MAX_TUTORS = 6;
inline constexpr int OCCUPANCY_MAX_GROUPS = 10;

// The five marker texts of the language file.
struct OccupancyMarkers {
    std::string roomAllocated;
    std::string tutorAllocated;
    std::string tutorBlocked;
    std::string groupAllocated;
    std::string groupBlocked;
};

// What the panel shows: a room (0 none), the chosen tutors and groups,
// lessons of fromWeek..toWeek and blocked periods of reservationWeek (the
// main window's week).
struct OccupancySelection {
    int roomId = 0;
    std::vector<int> tutorIds;
    std::vector<int> groupIds;
    int fromWeek = 1;
    int toWeek = 1;
    int reservationWeek = 1;
};

// Texts of the 6 x 30 cells ([day][unit]); an empty text is a free cell.
struct OccupancyCells {
    std::string text[GRID_DAYS][GRID_UNITS];
};

// Columns of the tutor and group markers: the tutor markers after the room
// marker and a space, the group markers after the longer tutor marker and a
// space.
int occupancyTutorColumn(const OccupancyMarkers &markers);
int occupancyGroupColumn(const OccupancyMarkers &markers);

// Writes the marker into the cell text from `column` on, over what is there
// and without ending the text there; an empty text first becomes
// OCCUPANCY_CELL_WIDTH spaces, and a text too short for the marker is
// padded with spaces.
void writeOccupancyMarker(std::string &cell, int column, const std::string &marker);
// The marker into every cell whose code in the list's grid for the week is
// neither free nor wanted.
void paintOccupancyCells(OccupancyCells &cells, const PeriodGridList *list, int week, const std::string &marker,
                         int column);
// The marker into the lesson's cells: its day, from its start unit for its
// duration (cells outside the grid are skipped).
void paintOccupancyText(OccupancyCells &cells, const ScheduleEntity *lesson, const std::string &marker, int column);

// 0 when the lesson is in the room, else 1.
int isOtherRoom(int roomId, const ScheduleEntity *lesson);
// 0 when a tutor of the lesson's turn is among the ids, else 1 (also for a
// lesson whose turn part is gone).
int lacksSelectedTutor(const std::vector<int> &tutorIds, const ScheduleEntity *lesson);
// 0 when a group of the lesson's turn part is among the ids, else 1.
int lacksSelectedGroup(const std::vector<int> &groupIds, const ScheduleEntity *lesson);

// The whole table: the room's reserved cells (blank marker), the chosen
// groups' and tutors' blocked cells, then the lessons of the weeks that
// concern the room, a chosen tutor or a chosen group.
void buildOccupancyCells(const OccupancySelection &selection, const OccupancyMarkers &markers,
                         OccupancyCells &cells);
// The room's reservation codes of the reservation week, [day][unit]; all 0
// without a room.
void getOccupancyRoomCodes(const OccupancySelection &selection, int codes[GRID_DAYS][GRID_UNITS]);

// The details text of a cell: the separator, then for each lesson covering
// the day and unit in the weeks that concerns the room, a chosen tutor or a
// chosen group, the description filled with the text so far, the course,
// tutors, first and last week with their dates, groups, room and times, and
// the separator again. Empty when no lesson qualified (and for a cell off the
// grid).
std::string buildOccupancyDetails(const OccupancySelection &selection, int day, int unit,
                                  const std::string &description, const std::string &separator);

// --- what is left of a turn part
// Summed durations of the turn part's lessons whose weeks hold the week.
int sumScheduledUnits(int turnPartId, int week);
// Units the week's hours-plan entry asks for, less sumScheduledUnits; 0 for
// no turn part.
int getRemainingUnits(const TurnPart *turnPart, int week);
// The remaining units of the first week 1..52 with more than one remaining
// unit (*week := that week), or 0 with *week := 0.
int findFirstInsertWeek(const TurnPart *turnPart, int *week);
// The run of weeks from the first insert week on whose remaining units equal
// the first's: those remaining units, with *first and *last set. 0 with
// weeks 0..0 when the plan is placed in full or no week lacks more than one
// unit; -1 with weeks 0..0 when more is scheduled than planned. Uses the
// turn part's scheduledUnits as last recounted.
int findInsertWeekRun(const TurnPart *turnPart, int *first, int *last);
// Units of the next lesson of the insert run: the plan's lesson lengths of
// the first week are walked past what is already placed there; the next one
// (at most the remaining units), or 2 when all are placed. 0 when the run
// has less than 2 units (weeks as findInsertWeekRun set them).
int suggestLessonDuration(const TurnPart *turnPart, int *first, int *last);

// How an insert from the occupancy panel offers the turn part's next lesson.
struct OccupancyInsertPlan {
    int length = OCCUPANCY_DEFAULT_LESSON_UNITS;  // 1..OCCUPANCY_MAX_LESSON_UNITS
    int partial = 0;                              // 1: weeks firstWeek..lastWeek, else the part's whole period
    int firstWeek = 0;                            // 1..52 when partial
    int lastWeek = 0;
};
// A semester turn part: the suggested length over the insert run. A modular
// one: what its plan still lacks, in the main window's week alone. The
// length is at most OCCUPANCY_MAX_LESSON_UNITS, and a suggestion below 1
// (nothing left, more placed than planned) offers the default length. Weeks
// are only ever a range inside 1..52; else the whole period. No turn part:
// the default length, whole period.
OccupancyInsertPlan planOccupancyInsert(const TurnPart *turnPart, int mainWeek);
// Puts the lesson dialog's insert mode to the plan's weeks.
void applyOccupancyInsertPlan(const OccupancyInsertPlan &plan);
