/*
 * Carries out the plan-then-apply scheme for painting and copying blocked periods in a week
 * buffer. planBlockPaint and planBlockCopy read the buffer and the lesson cells. They return plans
 * that list the cells taking a code and the cells a lesson keeps open, and they write nothing. The
 * caller can show those cells through openRunsOf and closingCellCount, then call applyBlockPaint
 * or applyBlockCopy to write codes and held cells. The held cells are the state all steps share:
 * apply writes them, planBlockCopy reads the shown week's held codes back into its source, and
 * untoldOpenCells and markOpenCellsTold read and mark them before storing.
 */
#include "model/blockplan.h"

#include <algorithm>
#include <map>
#include <tuple>

// Days outside the grid are dropped, and so are units before or past the day's end, one by one. A
// lesson running off the grid therefore marks only those of its cells that exist.
LessonMask lessonMaskOf(const std::vector<LessonCells> &lessons)
{
    LessonMask mask;
    for (const LessonCells &lesson : lessons) {
        if (lesson.day < 0 || lesson.day >= GRID_DAYS)
            continue;
        for (int k = 0; k < lesson.count; k++) {
            const int unit = lesson.firstUnit + k;
            if (unit >= 0 && unit < GRID_UNITS)
                mask.cells[lesson.day][unit] = true;
        }
    }
    return mask;
}

// Because a wanted code is not closing, a held wanted code is never counted by closingCellCount
// nor reported by untoldOpenCells.
bool closesCell(int code)
{
    return code > GRID_FREE && code != GRID_WANTED;
}

namespace {

bool validCell(const BlockCell &cell)
{
    return cell.day >= 0 && cell.day < GRID_DAYS && cell.unit >= 0 && cell.unit < GRID_UNITS;
}

// A cell that shows the lesson standing in it: the lesson hides a block,
// so no paint reaches the cell. One that holds a code shows the code and
// takes paint like any other.
bool lessonKeepsOpen(const WeekGrid &week, const LessonMask &lessons, int day, int unit)
{
    // Only a free cell counts here. A lesson cell that already holds a code is blocked, and
    // painting replaces that code as on any other cell.
    return lessons.cells[day][unit] && week.codes[day][unit] == GRID_FREE;
}

BlockHeldCell &heldCell(BlockWeekBuffer *buffer, int week, int day, int unit)
{
    // There is no range check: callers pass a week already checked through blockWeek or the plan's
    // bounds, and a day and unit inside the grid.
    return buffer->held[week - 1][day][unit];
}

}  // namespace

std::vector<BlockOpenRun> openRunsOf(const std::vector<BlockOpenCell> &cells)
{
    // The copy is sorted by week, day and unit, and repeats of one cell are dropped (the code is
    // not compared). The run building below therefore sees each cell once, in order.
    std::vector<BlockOpenCell> sorted = cells;
    std::sort(sorted.begin(), sorted.end(), [](const BlockOpenCell &a, const BlockOpenCell &b) {
        return std::tie(a.week, a.day, a.unit) < std::tie(b.week, b.day, b.unit);
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const BlockOpenCell &a, const BlockOpenCell &b) {
                                 return a.week == b.week && a.day == b.day && a.unit == b.unit;
                             }),
                 sorted.end());
    // One week's consecutive units of a day first; then the weeks in which
    // the same units of the same day are left, in runs of consecutive weeks.
    std::map<std::tuple<int, int, int>, std::vector<int>> weeksOf;  // (day, first unit, count) -> weeks
    // Example: day 1, units 4 and 5, in weeks 3, 4 and 6 give key (1, 4, 2) with weeks 3, 4, 6;
    // the second loop splits this into runs 3..4 and 6..6. Weeks reach each key in ascending order
    // because of the sort.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i + 1;
        while (j < sorted.size() && sorted[j].week == sorted[i].week && sorted[j].day == sorted[i].day &&
               sorted[j].unit == sorted[j - 1].unit + 1)
            j++;
        weeksOf[{sorted[i].day, sorted[i].unit, static_cast<int>(j - i)}].push_back(sorted[i].week);
        i = j;
    }
    std::vector<BlockOpenRun> runs;
    for (const auto &[key, weeks] : weeksOf) {
        const auto [day, firstUnit, count] = key;
        for (std::size_t i = 0; i < weeks.size();) {
            std::size_t j = i + 1;
            while (j < weeks.size() && weeks[j] == weeks[j - 1] + 1)
                j++;
            // A run keeps no code; closingCellCount over the same cells tells how many of them
            // close.
            runs.push_back(BlockOpenRun{weeks[i], weeks[j - 1], day, firstUnit, count});
            i = j;
        }
    }
    // lastWeek only breaks ties between runs that start alike but differ in unit count.
    std::sort(runs.begin(), runs.end(), [](const BlockOpenRun &a, const BlockOpenRun &b) {
        return std::tie(a.firstWeek, a.day, a.firstUnit, a.lastWeek) <
               std::tie(b.firstWeek, b.day, b.firstUnit, b.lastWeek);
    });
    return runs;
}

int closingCellCount(const std::vector<BlockOpenCell> &cells)
{
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const BlockOpenCell &cell) { return closesCell(cell.code); }));
}

BlockPaintPlan planBlockPaint(const BlockWeekBuffer *buffer, int week, const std::vector<BlockCell> &cells, int code,
                              const LessonMask &lessons)
{
    // A week outside 1..52 returns the default plan (week 0, no cells), which applyBlockPaint
    // ignores.
    BlockPaintPlan plan;
    const WeekGrid *grid = blockWeek(buffer, week);
    if (!grid)
        return plan;
    plan.week = week;
    plan.code = code;
    for (const BlockCell &cell : cells) {
        // Cells off the grid are dropped, not clamped.
        if (!validCell(cell))
            continue;
        // Erasing reaches every cell: one a lesson keeps open is free already,
        // and what was held there is let go.
        if (code != GRID_FREE && lessonKeepsOpen(*grid, lessons, cell.day, cell.unit))
            plan.leftOpen.push_back(BlockOpenCell{week, cell.day, cell.unit, code});
        else
            plan.painted.push_back(cell);
    }
    return plan;
}

void applyBlockPaint(BlockWeekBuffer *buffer, const BlockPaintPlan &plan, bool told)
{
    WeekGrid *grid = blockWeek(buffer, plan.week);
    if (!grid)
        return;
    // Painting or erasing a cell lets go of any code held there, so a painted cell is never
    // reported as open later.
    for (const BlockCell &cell : plan.painted) {
        grid->codes[cell.day][cell.unit] = plan.code;
        heldCell(buffer, plan.week, cell.day, cell.unit) = BlockHeldCell{};
    }
    for (const BlockOpenCell &cell : plan.leftOpen) {
        BlockHeldCell &held = heldCell(buffer, plan.week, cell.day, cell.unit);
        // Painting the same code again over a cell already told of asks
        // nothing new.
        const bool alreadyTold = held.code == cell.code && held.told;
        held = BlockHeldCell{cell.code, told || alreadyTold};
    }
}

BlockCopyPlan planBlockCopy(const BlockWeekBuffer *buffer, int shownWeek, int first, int last,
                            const LessonCellsOfWeek &lessonsOf)
{
    BlockCopyPlan plan;
    const WeekGrid *shown = blockWeek(buffer, shownWeek);
    // A shown week outside 1..52, or a non-empty range reaching outside 1..52, gives the empty
    // plan: first 1, last 0, shownWeek 0. An empty range with a valid shown week keeps its bounds,
    // and the loop below never runs.
    if (!shown || (first <= last && (first < 1 || last > WEEKS_IN_YEAR))) {
        plan.first = 1;
        plan.last = 0;
        return plan;
    }
    plan.shownWeek = shownWeek;
    plan.first = first;
    plan.last = last;
    // The source is taken now, so a copy onto a range that includes the shown week itself still
    // copies that week as it was.
    copyWeekGrid(&plan.source, shown);
    // The block as painted: where the shown week's lesson kept a cell open,
    // the code painted onto it.
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            const BlockHeldCell &held = buffer->held[shownWeek - 1][day][unit];
            if (plan.source.codes[day][unit] == GRID_FREE && held.code != GRID_FREE)
                plan.source.codes[day][unit] = held.code;
        }
    // Each target is judged on its codes before the copy. A lesson cell that already holds a code
    // counts as blocked, since the copy overwrites it. With no lessonsOf, every non-free source
    // cell counts as blocked.
    for (int week = first; week <= last; week++) {
        const WeekGrid &target = buffer->weeks[week - 1];
        const LessonMask lessons = lessonsOf ? lessonMaskOf(lessonsOf(week)) : LessonMask{};
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++) {
                const int code = plan.source.codes[day][unit];
                if (code == GRID_FREE)
                    continue;
                if (lessonKeepsOpen(target, lessons, day, unit))
                    plan.leftOpen.push_back(BlockOpenCell{week, day, unit, code});
                else
                    plan.blockedCells++;
            }
    }
    return plan;
}

int applyBlockCopy(BlockWeekBuffer *buffer, const BlockCopyPlan &plan, bool told)
{
    // A null buffer or an empty plan writes nothing and reports 0 weeks.
    if (!buffer || plan.first > plan.last)
        return 0;
    for (int week = plan.first; week <= plan.last; week++) {
        copyWeekGrid(&buffer->weeks[week - 1], &plan.source);
        // Each target's held codes are cleared before the cells left open are written below; in
        // the other order those entries would be wiped.
        for (auto &day : buffer->held[week - 1])
            for (BlockHeldCell &cell : day)
                cell = BlockHeldCell{};
    }
    // Cells left open return to free and hold the painted code, so a later copy from that week
    // carries the block again.
    for (const BlockOpenCell &cell : plan.leftOpen) {
        buffer->weeks[cell.week - 1].codes[cell.day][cell.unit] = GRID_FREE;
        heldCell(buffer, cell.week, cell.day, cell.unit) = BlockHeldCell{cell.code, told};
    }
    // Example: first 10 and last 14 give 5 weeks.
    return plan.last - plan.first + 1;
}

std::vector<BlockOpenCell> untoldOpenCells(const BlockWeekBuffer *buffer)
{
    std::vector<BlockOpenCell> cells;
    if (!buffer)
        return cells;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++)
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++) {
                const BlockHeldCell &held = buffer->held[week - 1][day][unit];
                // A cell whose current code is no longer free has been painted over since, so it
                // is not reported.
                if (closesCell(held.code) && !held.told && buffer->weeks[week - 1].codes[day][unit] == GRID_FREE)
                    cells.push_back(BlockOpenCell{week, day, unit, held.code});
            }
    return cells;
}

void markOpenCellsTold(BlockWeekBuffer *buffer)
{
    if (!buffer)
        return;
    // Cells holding nothing stay untold, so told always goes together with a held code.
    for (auto &week : buffer->held)
        for (auto &day : week)
            for (BlockHeldCell &cell : day)
                if (cell.code != GRID_FREE)
                    cell.told = true;
}
