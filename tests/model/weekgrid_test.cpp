/*
 * Exercises week grids, which hold a code and an optional note for each day and unit, and period
 * grid lists, which map inclusive week ranges to their own copies of such grids. Lists stay
 * sorted, accept a range only before the first or after the last, and answer lookups by week with
 * 0 or null when nothing matches. Compression turns a year of week grids into ranges of equal
 * neighbouring weeks, and expansion writes them back. Codes and notes travel in separate lists,
 * and week w sits at index w-1 of a year array.
 */
#include "model/weekgrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A default WeekGrid counts as empty, as the first checks below show, so the result differs from
// an empty grid in just this one code.
WeekGrid gridWithCode(int day, int unit, int code)
{
    WeekGrid g;
    g.codes[day][unit] = code;
    return g;
}

// Flattens a list to its (from, to) pairs so that whole lists can be compared in one expectation.
std::vector<std::pair<int, int>> ranges(const PeriodGridList &list)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(list.items[i].fromWeek, list.items[i].toWeek);
    return out;
}

using Weeks = std::unique_ptr<WeekGrid[]>;
Weeks newWeeks()
{
    return Weeks(new WeekGrid[WEEKS_IN_YEAR]);
}

} // namespace

TEST(WeekGrid, EmptinessAndDifferences)
{
    WeekGrid a, b;
    EXPECT_EQ(isWeekGridEmpty(&a), 1);
    EXPECT_EQ(areWeekGridNotesEmpty(&a), 1);
    // Notes are optional: this makes a note present with no text, not absent.
    a.notes[2][3] = "";
    EXPECT_EQ(areWeekGridNotesEmpty(&a), 1);     // empty text counts as no note ...
    EXPECT_EQ(weekGridNotesDiffer(&a, &b), 1);   // ... but differs from an absent one
    b.notes[2][3] = "";
    EXPECT_EQ(weekGridNotesDiffer(&a, &b), 0);
    b.notes[2][3] = "x";
    EXPECT_EQ(weekGridNotesDiffer(&a, &b), 1);
    EXPECT_EQ(areWeekGridNotesEmpty(&b), 0);

    a.codes[5][29] = GRID_OTHER_USE;
    EXPECT_EQ(isWeekGridEmpty(&a), 0);
    EXPECT_EQ(weekGridValuesDiffer(&a, &b), 1);
    // The destination comes first; afterwards both codes and notes match.
    copyWeekGrid(&b, &a);
    EXPECT_EQ(weekGridValuesDiffer(&a, &b), 0);
    EXPECT_EQ(weekGridNotesDiffer(&a, &b), 0);

    // This leaves b empty of codes too, since isWeekGridEmpty holds again although the copy gave b
    // the GRID_OTHER_USE code.
    freeWeekGridNotes(&b);
    EXPECT_EQ(isWeekGridEmpty(&b), 1);
    EXPECT_FALSE(b.notes[2][3].has_value());
}

TEST(WeekGrid, CopyNotesLeavesCodes)
{
    WeekGrid a = gridWithCode(0, 0, 1), b = gridWithCode(1, 1, 2);
    a.notes[0][0] = "old";
    b.notes[4][4] = "new";
    // Every note of a is replaced, so "old" becomes absent, while a's codes stay as they were.
    copyWeekGridNotes(&a, &b);
    EXPECT_EQ(a.codes[0][0], 1);
    EXPECT_EQ(a.codes[1][1], 0);
    EXPECT_FALSE(a.notes[0][0].has_value());
    EXPECT_EQ(a.notes[4][4], "new");
}

TEST(PeriodGridList, InsertOnlyBeforeFirstOrAfterLast)
{
    const WeekGrid g1 = gridWithCode(0, 1, 1), g2 = gridWithCode(0, 1, 2), g3 = gridWithCode(0, 1, 3);
    PeriodGridList list;
    ASSERT_EQ(insertPeriodGrid(&list, 5, 8, &g1), 0);
    ASSERT_EQ(insertPeriodGrid(&list, 10, 12, &g2), 0);  // after the last
    ASSERT_EQ(insertPeriodGrid(&list, 1, 3, &g3), 0);    // before the first
    EXPECT_EQ(ranges(list), (std::vector<std::pair<int, int>>{{1, 3}, {5, 8}, {10, 12}}));
    // Items stay sorted by week: the range 1-3, inserted last, sits at index 0 with g3's code.
    EXPECT_EQ(list.items[0].grid.codes[0][1], 3);
    EXPECT_EQ(list.items[1].grid.codes[0][1], 1);

    // between two ranges, or overlapping: refused, nothing changes
    EXPECT_EQ(insertPeriodGrid(&list, 9, 9, &g1), -1);
    // The range 2-11 overlaps both 5-8 and 10-12; the 9-9 above touches neither but would fall
    // between two ranges.
    EXPECT_EQ(insertPeriodGrid(&list, 2, 11, &g1), -1);
    EXPECT_EQ(list.count, 3);

    // the list keeps its own copies
    EXPECT_EQ(getWeekGridCode(&list, 11, 0, 1), 2);
}

TEST(PeriodGridList, SharedBoundaryWeekBelongsToFirstRange)
{
    const WeekGrid early = gridWithCode(2, 4, 1), late = gridWithCode(2, 4, 5);
    PeriodGridList list;
    ASSERT_EQ(insertPeriodGrid(&list, 5, 8, &late), 0);
    // The range 1-5 shares week 5 with 5-8 and is still accepted; the shared week then reads from
    // the earlier range.
    ASSERT_EQ(insertPeriodGrid(&list, 1, 5, &early), 0);
    EXPECT_EQ(getWeekGridCode(&list, 5, 2, 4), 1);

    // expand shows the boundary week as the checks see it
    Weeks weeks = newWeeks();
    expandPeriodGridsToWeeks(&list, weeks.get());
    // Index 4 is week 5 and shows the earlier code 1; index 5 is week 6 with code 5; index 8 is
    // week 9, past both ranges, and stays 0.
    EXPECT_EQ(weeks[4].codes[2][4], 1);
    EXPECT_EQ(weeks[5].codes[2][4], 5);
    EXPECT_EQ(weeks[8].codes[2][4], 0);
}

TEST(PeriodGridList, InsertFromItsOwnGrid)
{
    PeriodGridList list;
    const WeekGrid g = gridWithCode(3, 3, 4);
    ASSERT_EQ(insertPeriodGrid(&list, 1, 2, &g), 0);
    // a grid of the list itself as the source survives the list's growth
    ASSERT_EQ(insertPeriodGrid(&list, 3, 4, getWeekGridForWeek(&list, 1)), 0);
    // Weeks 3-4 got a copy of week 1's grid, so its code 4 at day 3, unit 3 is found in week 4.
    EXPECT_EQ(getWeekGridCode(&list, 4, 3, 3), 4);
}

TEST(PeriodGridList, LookupsOutsideTheGrid)
{
    PeriodGridList list;
    const WeekGrid g = gridWithCode(5, 29, 3);
    ASSERT_EQ(insertPeriodGrid(&list, 1, 52, &g), 0);
    struct Case {
        int week, day, unit, code;
    } cases[] = {
        {10, 5, 29, 3}, {10, 0, 0, 0}, {53, 5, 29, 0}, {0, 5, 29, 0},
        {10, 6, 29, 0}, {10, -1, 29, 0}, {10, 5, 30, 0}, {10, 5, -1, 0},
    };
    // With weeks 1-52 covered, only the first case hits the code. Weeks 0 and 53, day 6 or -1, and
    // unit 30 or -1 all fall outside the grid and read 0 rather than failing.
    for (const Case &c : cases)
        EXPECT_EQ(getWeekGridCode(&list, c.week, c.day, c.unit), c.code) << c.week << " " << c.day << " " << c.unit;
    EXPECT_EQ(getWeekGridCode(nullptr, 10, 5, 29), 0);
    EXPECT_EQ(getWeekGridForWeek(static_cast<PeriodGridList *>(nullptr), 3), nullptr);
}

TEST(PeriodGridList, CopyAndClear)
{
    PeriodGridList a, b;
    WeekGrid g = gridWithCode(1, 2, 1);
    g.notes[1][2] = "note";
    insertPeriodGrid(&a, 3, 4, &g);
    insertPeriodGrid(&a, 6, 9, &g);
    insertPeriodGrid(&b, 40, 41, &g);
    // Destination first: b's own range 40-41 is gone, and b now holds a's two ranges together with
    // their notes.
    copyPeriodGridList(&b, &a);
    EXPECT_EQ(ranges(b), ranges(a));
    EXPECT_EQ(b.items[1].grid.notes[1][2], "note");
    clearPeriodGridList(&a);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(b.items[0].grid.codes[1][2], 1);  // the copy owns its grids

    // Growing to 0 leaves the cleared list unallocated; growing to 2 sets the capacity exactly and
    // adds no items.
    growPeriodGridList(&a, 0);
    EXPECT_EQ(a.capacity, 0);
    growPeriodGridList(&a, 2);
    EXPECT_EQ(a.capacity, 2);
    EXPECT_EQ(a.count, 0);
}

TEST(PeriodGridList, CompressRunsOfEqualWeeks)
{
    Weeks weeks = newWeeks();
    // weeks 3-6 one pattern, 7-8 another; 20-21 and 23-24 the same pattern around an empty week 22
    for (int w : {3, 4, 5, 6})
        weeks[w - 1].codes[0][0] = 1;
    for (int w : {7, 8})
        weeks[w - 1].codes[0][0] = 2;
    for (int w : {20, 21, 23, 24})
        weeks[w - 1].codes[4][10] = 1;
    weeks[51].codes[5][29] = 4;  // the last week alone

    PeriodGridList list;
    // Runs of neighbouring equal weeks become one range and empty weeks become none. Weeks 1-2 are
    // skipped, 3-6 and 7-8 split on the changed code, and the equal 20-21 and 23-24 stay apart
    // because the empty week 22 breaks the run.
    ASSERT_EQ(compressWeeksToPeriodGrids(&list, weeks.get()), 0);
    EXPECT_EQ(ranges(list),
              (std::vector<std::pair<int, int>>{{3, 6}, {7, 8}, {20, 21}, {23, 24}, {52, 52}}));
    EXPECT_EQ(list.items[1].grid.codes[0][0], 2);
    EXPECT_EQ(weekGridValuesDiffer(&list.items[2].grid, &list.items[3].grid), 0);

    // Expanding and compressing again gives the same ranges and codes.
    Weeks again = newWeeks();
    expandPeriodGridsToWeeks(&list, again.get());
    for (int w = 0; w < WEEKS_IN_YEAR; ++w)
        EXPECT_EQ(weekGridValuesDiffer(&again[w], &weeks[w]), 0) << w;
    PeriodGridList list2;
    ASSERT_EQ(compressWeeksToPeriodGrids(&list2, again.get()), 0);
    EXPECT_EQ(ranges(list2), ranges(list));
}

TEST(PeriodGridList, BlockedPeriodsCarryNoNotes)
{
    // The planner annotated week 4 only; the blocked period spans 3-6.
    Weeks weeks = newWeeks();
    for (int w : {3, 4, 5, 6})
        weeks[w - 1].codes[1][1] = 1;
    weeks[3].notes[1][1] = "exam";

    PeriodGridList reservations, comments;
    // The code list ignores notes and the note list ignores codes, so the same weeks give one
    // range 3-6 here and 4-4 below.
    ASSERT_EQ(compressWeeksToPeriodGrids(&reservations, weeks.get()), 0);
    ASSERT_EQ(compressWeekNotesToPeriodGrids(&comments, weeks.get()), 0);
    ASSERT_EQ(reservations.count, 1);
    EXPECT_EQ(areWeekGridNotesEmpty(&reservations.items[0].grid), 1);
    EXPECT_FALSE(reservations.items[0].grid.notes[1][1].has_value());
    ASSERT_EQ(ranges(comments), (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_EQ(isWeekGridEmpty(&comments.items[0].grid), 1);
    EXPECT_EQ(comments.items[0].grid.notes[1][1], "exam");

    // Reopening the editor: the note is back in week 4 and nowhere else.
    Weeks reopened = newWeeks();
    reopened[10].notes[0][0] = "stale";
    // Index 10 is week 11, which no range covers; the comparisons below need the note expansion to
    // remove this stale note.
    expandPeriodGridsToWeeks(&reservations, reopened.get());
    expandPeriodGridNotesToWeeks(&comments, reopened.get());
    for (int w = 0; w < WEEKS_IN_YEAR; ++w) {
        EXPECT_EQ(weekGridValuesDiffer(&reopened[w], &weeks[w]), 0) << w;
        EXPECT_EQ(weekGridNotesDiffer(&reopened[w], &weeks[w]), 0) << w;
    }
}

TEST(PeriodGridList, ExpandClipsRangesOutsideTheYear)
{
    PeriodGridList list;
    const WeekGrid g = gridWithCode(0, 0, 1);
    // Ranges reaching below week 1 or past week 52 are accepted. Expanding writes only weeks 1-2
    // and 51-52, the four counted below.
    ASSERT_EQ(insertPeriodGrid(&list, -5, 2, &g), 0);
    ASSERT_EQ(insertPeriodGrid(&list, 51, 70, &g), 0);
    Weeks weeks = newWeeks();
    expandPeriodGridsToWeeks(&list, weeks.get());
    int set = 0;
    for (int w = 0; w < WEEKS_IN_YEAR; ++w)
        set += weeks[w].codes[0][0];
    EXPECT_EQ(set, 4);  // weeks 1, 2, 51, 52
    EXPECT_EQ(weeks[0].codes[0][0], 1);
    EXPECT_EQ(weeks[51].codes[0][0], 1);
}
