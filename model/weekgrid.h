// Week grids: one week of half-hour cells (6 days x 30 units) holding codes
// and notes, a grid valid for a range of weeks, and the week-ordered list of
// such ranges that every room, tutor and group carries twice (blocked periods
// with codes, comments with notes).
//
// The editors work on 52 separate week grids (index 0 = week 1) and convert
// them to and from a list with the expand and compress operations here.
#pragma once

#include <optional>
#include <string>
#include <vector>

constexpr int GRID_DAYS = 6;       // Monday .. Saturday
constexpr int GRID_UNITS = 30;     // half-hour units of a day
constexpr int WEEKS_IN_YEAR = 52;  // weeks of the school year, numbered from 1

// Cell codes. Which of them block a placement is up to each check.
enum WeekGridCode {
    GRID_FREE = 0,
    GRID_BLOCKED = 1,        // tutor or group blocked; room reserved for regular students
    GRID_PART_TIME = 2,      // room reserved for part-time students
    GRID_POSTGRADUATE = 3,   // room reserved for postgraduate students
    GRID_OTHER_USE = 4,      // room reserved for other use
    GRID_WANTED = 5,         // a tutor's wanted period
};

// A cell note: absent (no note) is kept apart from an empty text, because the
// editors compare them that way.
using GridNote = std::optional<std::string>;

struct WeekGrid {
    int codes[GRID_DAYS][GRID_UNITS] = {};
    GridNote notes[GRID_DAYS][GRID_UNITS];
};

// A WeekGrid valid for the weeks fromWeek..toWeek (inclusive); it owns its notes.
struct PeriodGrid {
    int fromWeek = 0;
    int toWeek = 0;
    WeekGrid grid;
};

// Ranges in ascending week order. `items` holds `capacity` slots of which the
// first `count` are in use. A blocked-period list uses only the codes of its
// grids, a comment list only the notes.
struct PeriodGridList {
    int capacity = 0;
    int count = 0;
    std::vector<PeriodGrid> items;
};

// --- WeekGrid
void initWeekGrid(WeekGrid *grid);                                 // codes 0, no notes
void freeWeekGridNotes(WeekGrid *grid);                            // the same: codes 0, notes dropped
void copyWeekGrid(WeekGrid *destination, const WeekGrid *source);  // codes and notes
void copyWeekGridNotes(WeekGrid *destination, const WeekGrid *source);  // notes only
void copyWeekGridCodes(WeekGrid *destination, const WeekGrid *source);  // codes only
int isWeekGridEmpty(const WeekGrid *grid);          // 1 when every code is 0
int areWeekGridNotesEmpty(const WeekGrid *grid);    // 1 when every note is absent or empty
int weekGridValuesDiffer(const WeekGrid *a, const WeekGrid *b);  // 1 when any code differs
int weekGridNotesDiffer(const WeekGrid *a, const WeekGrid *b);   // absent and empty differ

// --- PeriodGrid and PeriodGridList
void copyPeriodGrid(PeriodGrid *destination, const PeriodGrid *source);
void initPeriodGridList(PeriodGridList *list);
void clearPeriodGridList(PeriodGridList *list);
void copyPeriodGridList(PeriodGridList *destination, const PeriodGridList *source);
void growPeriodGridList(PeriodGridList *list, int n);

// Inserts a copy of `grid` for weeks from..to, only before the first or after
// the last range (a shared boundary week is allowed and then belongs to the
// range that comes first). 0, or -1 when the range would fall between or into
// existing ranges; the list is then unchanged. Interactive callers show
// "ERROR_TITLE" / "RSV_CANNOT_INSERT" on -1; the model shows nothing.
int insertPeriodGrid(PeriodGridList *list, int fromWeek, int toWeek, const WeekGrid *grid);

// The grid of the first range holding the week, or NULL (also for a NULL list).
WeekGrid *getWeekGridForWeek(PeriodGridList *list, int week);
const WeekGrid *getWeekGridForWeek(const PeriodGridList *list, int week);

// The code of one cell in the first range holding the week; 0 when no range
// holds it, for a NULL list and for a day or unit outside the grid.
int getWeekGridCode(const PeriodGridList *list, int week, int day, int unit);

// `weeks` is an array of WEEKS_IN_YEAR grids, index 0 = week 1.
// Every week is emptied, then gets the codes of the first range that holds it
// (weeks outside 1..52 are ignored).
void expandPeriodGridsToWeeks(const PeriodGridList *list, WeekGrid *weeks);
// Each week held by a range gets that range's notes (the first range that
// holds it); other weeks keep theirs. Codes are not touched.
void expandPeriodGridNotesToWeeks(const PeriodGridList *list, WeekGrid *weeks);
// Rebuild the list from the 52 weeks: every run of consecutive non-empty weeks
// with equal codes becomes one range carrying codes only. 0, or -1 when a range
// could not be inserted (cannot happen for runs taken in week order).
int compressWeeksToPeriodGrids(PeriodGridList *list, const WeekGrid *weeks);
// The same for notes: runs of weeks with equal, non-empty notes; the ranges
// carry notes only.
int compressWeekNotesToPeriodGrids(PeriodGridList *list, const WeekGrid *weeks);
