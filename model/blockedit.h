// Editing blocked periods week by week: the part of the tutor, room and
// group-block editors that needs no window.
//
// An editor expands the record's two period lists (codes and notes) into a
// buffer of 52 week grids when it opens, lets the planner change single
// weeks or copy the shown week onto a range of weeks, and compresses the
// buffer back into the lists only when the planner confirms. The record's
// own lists are never touched before that.
//
// What callers may rely on:
//  - every week number taken here is checked against 1..52: a week outside
//    that range is refused (-1), never used as an index;
//  - storeBlockWeeks changes the target lists only when both compress
//    steps succeeded, so a refused store leaves the record as it was;
//  - the distribution range comes from the school-year settings; a semester
//    date that does not exist is reported, not turned into a week.
#pragma once

#include <vector>

#include "model/weekgrid.h"

// The 52 week grids of one open editor; week n at index n - 1. Each editor
// owns one for the whole run.
//
// A cell where a lesson of the edited tutor or room stands is never blocked
// by painting (the lesson hides the block). What the planner painted onto
// such a cell is held beside the week, so that a copy of the week carries
// the block as painted, not the holes the lessons made, and so that the
// planner hears of every such cell before anything is stored. The held
// codes live only while the editor is open; they are never stored.
struct BlockHeldCell {
    int code = 0;        // the code painted onto the cell; 0: nothing held
    bool told = false;   // the planner was told that the cell stays open
};

struct BlockWeekBuffer {
    WeekGrid weeks[WEEKS_IN_YEAR];
    BlockHeldCell held[WEEKS_IN_YEAR][GRID_DAYS][GRID_UNITS];
};

// The grid of week 1..52, or NULL for any other week.
WeekGrid *blockWeek(BlockWeekBuffer *buffer, int week);
const WeekGrid *blockWeek(const BlockWeekBuffer *buffer, int week);

// Empties the buffer (held codes included) and fills it from the codes of
// `reservations` and the notes of `comments` (either may be NULL: nothing
// of that kind).
void loadBlockWeeks(BlockWeekBuffer *buffer, const PeriodGridList *reservations, const PeriodGridList *comments);

// Rebuilds `reservations` from the buffer's codes and `comments` from its
// notes: each run of consecutive weeks that are alike becomes one range.
// 0; -1 when a range could not be inserted, and then both lists are left
// exactly as they were (the caller tells the planner "RSV_CANNOT_INSERT").
int storeBlockWeeks(const BlockWeekBuffer *buffer, PeriodGridList *reservations, PeriodGridList *comments);

// The choices of the distribution list, in its item order.
enum BlockDistribution {
    BLOCK_DIST_WINTER = 0,       // the winter semester's weeks
    BLOCK_DIST_SUMMER = 1,       // the summer semester's weeks
    BLOCK_DIST_SCHOOL_YEAR = 2,  // first day of winter to last day of summer
    BLOCK_DIST_WHOLE_YEAR = 3,   // weeks 1 to 52
    BLOCK_DIST_CHOSEN = 4,       // the two typed fields
};

// Results of blockDistributionRange.
enum {
    BLOCK_RANGE_OK = 0,
    BLOCK_RANGE_BAD_FROM = -1,      // the typed first week or date is wrong (see `dateCode`)
    BLOCK_RANGE_BAD_TO = -2,        // the typed last week or date is wrong
    BLOCK_RANGE_BAD_SETTINGS = -3,  // a semester date of the settings is no date of the school year, or
                                    // lies after its week 52
    BLOCK_RANGE_BAD_CHOICE = -4,    // no such distribution choice
};

struct BlockRange {
    int first = 0;     // weeks 1..52 when the result is BLOCK_RANGE_OK
    int last = 0;      // first > last is a valid, empty range
    int dateCode = 0;  // for a wrong typed field: DATE_WRONG_WEEK, _MONTH or _DAY (model/calendar.h)
    int month = 0;     // the typed month with DATE_WRONG_DAY, for the message's day count
};

// The weeks that `choice` stands for. For BLOCK_DIST_CHOSEN the two texts
// are read like the week and date fields (a week 1..52, or day.month); the
// first field is checked before the second. Texts may be NULL (empty).
int blockDistributionRange(int choice, const char *fromText, const char *toText, BlockRange *range);

// Copies the codes and notes of `shown` into every week first..last of the
// buffer, as they are (the editors plan a copy with planBlockCopy,
// model/blockplan.h, which keeps the block painted where lessons stand). The number of weeks written: 0 when first > last; -1, nothing
// written, when a week of a non-empty range lies outside 1..52.
int distributeBlockWeek(BlockWeekBuffer *buffer, const WeekGrid *shown, int first, int last);

// The cells a placed lesson covers in one day: units firstUnit ..
// firstUnit + count - 1 (already cut to the day's 30 units).
struct LessonCells {
    int day = 0;
    int firstUnit = 0;
    int count = 0;
};

// The lessons of the week whose turn lists the tutor among its tutors.
// Lessons whose turn part no longer exists are skipped.
std::vector<LessonCells> tutorLessonCells(int tutorId, int week);
// The lessons of the week placed in the room.
std::vector<LessonCells> roomLessonCells(int roomId, int week);
