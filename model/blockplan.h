// Painting and copying blocked periods where lessons stand: plan, ask,
// apply.
//
// A cell where a lesson of the edited tutor or room stands, and that holds
// no code, is never blocked: the lesson hides the block, and the editors
// show such a cell in the lesson's colour. A paint or a copy of a week that
// reaches such a cell leaves it open. The planner is told of every cell so
// left (how many, in which weeks and days, and why) before the change is
// made or stored, and may go back.
//
// A plan works out every cell a paint or a copy changes and every cell it
// leaves open, and touches nothing; apply does exactly the plan, so going
// back leaves the buffer as it was.
//
// What the planner painted onto a cell left open is held (BlockHeldCell,
// model/blockedit.h). A copy of a week copies that block, not the hole: in
// a target week where no lesson stands in the cell, the cell is blocked
// with the code painted; where one stands, the cell is left open again and
// told.
#pragma once

#include <functional>
#include <vector>

#include "model/blockedit.h"

// The cells of one week where a lesson stands.
struct LessonMask {
    bool cells[GRID_DAYS][GRID_UNITS] = {};
};
LessonMask lessonMaskOf(const std::vector<LessonCells> &lessons);

// The lessons of a week, 1..52; an empty function: no lessons anywhere (the
// group editor shows none).
using LessonCellsOfWeek = std::function<std::vector<LessonCells>(int week)>;

// Codes that close a cell to lessons: every code but free and a tutor's
// wanted period.
bool closesCell(int code);

struct BlockCell {
    int day = 0;
    int unit = 0;
};

// Cells left open, gathered for the planner: one day's consecutive units,
// in a run of consecutive weeks where the same units are left open.
struct BlockOpenRun {
    int firstWeek = 0;
    int lastWeek = 0;
    int day = 0;
    int firstUnit = 0;
    int unitCount = 0;
    int cells() const { return (lastWeek - firstWeek + 1) * unitCount; }
};

// One cell of one week left open, with the code the planner meant for it.
struct BlockOpenCell {
    int week = 0;
    int day = 0;
    int unit = 0;
    int code = 0;
};

// The runs of the cells, ordered by first week, day and unit.
std::vector<BlockOpenRun> openRunsOf(const std::vector<BlockOpenCell> &cells);
// How many of the cells hold a code that closes them (closesCell).
int closingCellCount(const std::vector<BlockOpenCell> &cells);

// --- A paint of the shown week (a click, a rectangle, a day or a unit)
struct BlockPaintPlan {
    int week = 0;                       // 1..52; 0: a plan that changes nothing
    int code = 0;                       // 0 erases
    std::vector<BlockCell> painted;     // cells that take the code
    std::vector<BlockOpenCell> leftOpen;  // cells a lesson keeps open (only when code > 0)
};

// `cells`: the cells the stroke reaches; `lessons`: the week's lessons.
BlockPaintPlan planBlockPaint(const BlockWeekBuffer *buffer, int week, const std::vector<BlockCell> &cells, int code,
                              const LessonMask &lessons);
// Codes of the painted cells set (notes untouched); each cell left open
// holds the code painted, marked told as given; an erased cell holds
// nothing.
void applyBlockPaint(BlockWeekBuffer *buffer, const BlockPaintPlan &plan, bool told);

// --- A copy of the shown week onto weeks first..last
struct BlockCopyPlan {
    int shownWeek = 0;
    int first = 0;
    int last = 0;
    // What each target week receives: the shown week's notes, its codes, and
    // for a cell the shown week's lesson kept open the code held there.
    WeekGrid source;
    int blockedCells = 0;  // cells that receive a code, over all target weeks
    std::vector<BlockOpenCell> leftOpen;  // cells a lesson of the target week keeps open
};

// The shown week's grid is the buffer's (as the table shows it). A plan with
// first > last changes nothing; weeks outside 1..52 give a plan with
// first = last + 1 = 0 (nothing), which callers check beforehand.
BlockCopyPlan planBlockCopy(const BlockWeekBuffer *buffer, int shownWeek, int first, int last,
                            const LessonCellsOfWeek &lessonsOf);
// Writes every target week as the plan says (codes, notes and held codes;
// the cells left open marked told as given). The number of weeks written.
int applyBlockCopy(BlockWeekBuffer *buffer, const BlockCopyPlan &plan, bool told);

// --- Before storing
// Every cell of the buffer left open over a closing code of which the
// planner has not been told yet.
std::vector<BlockOpenCell> untoldOpenCells(const BlockWeekBuffer *buffer);
// Marks every held cell told.
void markOpenCellsTold(BlockWeekBuffer *buffer);
