/*
 * Tests the week table: 6 day columns by 30 unit rows that the user paints with a colour, where
 * each colour stands for a grid code. Each test loads the test panel from the source tree, empties
 * the table with fillWeekTable and sends every table event through WeekTableTestCallback to
 * handleWeekTableMouse, along with the global paint colour. Between clicks, the mouse handling
 * keeps its anchor in the globals anchorColumn and anchorRow, so SetUp clears them and a test
 * never inherits an anchor from an earlier one. Cells in a lesson colour are never painted and
 * read back as free, while other colours round-trip through a WeekGrid.
 */
#include "ui/weektable.h"

#include <functional>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "model/weekgrid.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "ui/resources.h"

namespace {

// The test panel's table is its first control.
constexpr int WEEKTEST = 1;
constexpr int WEEKTEST_TABLE = 2;

// The colour every left click paints with. It is global because the C-style callback has no way to
// reach the fixture; SetUp sets it to blockedColor.
int paintColor = 0;

// Passes the event and both event values straight on, so clicks in the tests go through the same
// handler as in the program.
int WeekTableTestCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    handleWeekTableMouse(panel, control, event, eventData1, eventData2, paintColor);
    return 0;
}

class WeekTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Colours are set up first, because SetUp reads blockedColor and the tests compare against
        // the other colour globals.
        initColors();
        REGISTER_CALLBACK(WeekTableTestCallback);
        // The panel directory is saved and put back, so only this load reads from the test folder
        // and later panel loads are unaffected.
        std::string previous = GetPanelDirectory();
        SetPanelDirectory(QUOREL_SOURCE_DIR "/tests/ui");
        panel = LoadPanel(0, "weektable_test.uir", WEEKTEST);
        SetPanelDirectory(previous);
        ASSERT_GT(panel, 0) << GetUIErrorDetail();
        DisplayPanel(panel);
        // A null grid leaves every cell free, so painted() starts out empty.
        fillWeekTable(panel, WEEKTEST_TABLE, nullptr);
        anchorColumn = 0;
        anchorRow = 0;
        paintColor = blockedColor;
    }
    void TearDown() override { DiscardPanel(panel); }

    int color(int column, int row)
    {
        int value = -1;
        GetTableCellAttribute(panel, WEEKTEST_TABLE, MakePoint(column, row), ATTR_TEXT_BGCOLOR, value);
        return value;
    }
    void click(int column, int row, int modifiers = 0, uitest::Button button = uitest::Button::Left,
               bool twice = false)
    {
        ASSERT_EQ(uitest::clickCell(panel, WEEKTEST_TABLE, column, row, button, twice, modifiers), 0);
    }
    // Cells painted with the paint colour, as "column:row" pairs.
    std::vector<std::pair<int, int>> painted()
    {
        // Walks the columns 1 to 6 and, within each, the rows 1 to 30, which is the order the
        // expected vectors are written in.
        std::vector<std::pair<int, int>> cells;
        for (int c = 1; c <= 6; c++)
            for (int r = 1; r <= 30; r++)
                if (color(c, r) == paintColor)
                    cells.emplace_back(c, r);
        return cells;
    }

    int panel = 0;
};

}  // namespace

// A refill announces (repaints) only the cells that end up different, once
// each, when the program lets the window draw or returns to the event loop.
TEST_F(WeekTable, OnlyCellsThatEndUpDifferentAreRepainted)
{
    // Draw events are flushed first, so the starting count holds nothing from SetUp.
    const Point cell = MakePoint(2, 3);
    ProcessDrawEvents();
    const int start = uitest::announcedCellChanges(panel, WEEKTEST_TABLE);
    ASSERT_GE(start, 0);
    struct Case {
        const char *what;
        std::function<void()> change;
        bool drawEvents;  // ProcessDrawEvents, else the event loop alone
        int announced;
    };
    const Case cases[] = {
        {"emptied and refilled", [&] { SetTableCellVal(panel, WEEKTEST_TABLE, cell, "a"); }, true, 1},
        {"same text again after emptying",
         [&] {
             // The text ends as it was ("a" from the case before), so nothing is announced for the
             // two sets.
             SetTableCellVal(panel, WEEKTEST_TABLE, cell, "");
             SetTableCellVal(panel, WEEKTEST_TABLE, cell, "a");
         },
         true, 0},
        {"colour set and set back",
         [&] {
             SetTableCellAttribute(panel, WEEKTEST_TABLE, cell, ATTR_TEXT_BGCOLOR, blockedColor);
             SetTableCellAttribute(panel, WEEKTEST_TABLE, cell, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
         },
         true, 0},
        {"new colour, event loop", [&] { paintWeekTableCell(panel, WEEKTEST_TABLE, 2, 3, blockedColor); }, false, 1},
        {"two cells, line and text",
         [&] {
             // Two cells change, one of them twice, and each is announced only once: the expected
             // count is 2.
             SetTableCellAttribute(panel, WEEKTEST_TABLE, MakePoint(1, 1), ATTR_CELL_LINE_UNDER, 1);
             SetTableCellVal(panel, WEEKTEST_TABLE, MakePoint(6, 30), "b");
             SetTableCellVal(panel, WEEKTEST_TABLE, MakePoint(6, 30), "c");
         },
         true, 2},
    };
    // Counts are compared as differences from the previous case, since the announcement counter
    // only grows.
    int before = start;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        if (c.drawEvents)
            ProcessDrawEvents();
        else
            QCoreApplication::processEvents();  // the event loop alone, as after a callback
        const int now = uitest::announcedCellChanges(panel, WEEKTEST_TABLE);
        EXPECT_EQ(now - before, c.announced);
        before = now;
    }
    std::string text;
    GetTableCellVal(panel, WEEKTEST_TABLE, MakePoint(6, 30), text);
    EXPECT_EQ(text, "c");
}

TEST_F(WeekTable, CodesAndColours)
{
    const int colors[] = {VAL_TRANSPARENT, blockedColor, reservationColor2, reservationColor3, reservationColor4,
                          wantedColor};
    // Codes 0 to 5 map to these colours and back. Codes out of range draw as transparent, and any
    // colour not in the table reads as code 0, which is why lesson colours count as free.
    for (int code = 0; code <= 5; code++) {
        EXPECT_EQ(gridCodeToColor(code), colors[code]) << code;
        EXPECT_EQ(colorToGridCode(colors[code]), code) << code;
    }
    EXPECT_EQ(gridCodeToColor(6), VAL_TRANSPARENT);
    EXPECT_EQ(gridCodeToColor(-1), VAL_TRANSPARENT);
    EXPECT_EQ(colorToGridCode(VAL_WHITE), 0);
    EXPECT_EQ(colorToGridCode(occupiedColor), 0);
    EXPECT_EQ(colorToGridCode(overOccupiedColor), 0);
}

TEST_F(WeekTable, ModifierClicksPaintTheRectangleBetweenThem)
{
    // A shift click paints its own cell and sets the anchor there.
    click(2, 5, MOD_SHIFT);
    EXPECT_EQ(painted(), (std::vector<std::pair<int, int>>{{2, 5}}));
    // A ctrl click paints every cell between the anchor (2, 5) and (4, 3): columns 2 to 4 and rows
    // 3 to 5, nine cells.
    click(4, 3, MOD_CTRL);
    std::vector<std::pair<int, int>> rectangle;
    for (int c = 2; c <= 4; c++)
        for (int r = 3; r <= 5; r++)
            rectangle.emplace_back(c, r);
    EXPECT_EQ(painted(), rectangle);
    // The rectangle used the anchor up: the next modifier click sets a new one.
    click(6, 30, MOD_SHIFT);
    EXPECT_EQ(painted().size(), rectangle.size() + 1);
    EXPECT_EQ(anchorColumn, 6);
}

TEST_F(WeekTable, PlainClickBetweenModifierClicksDropsTheAnchor)
{
    click(1, 1, MOD_SHIFT);
    // A plain click paints its cell and drops the anchor, so the next shift click only sets a new
    // anchor and no rectangle from (1, 1) is painted.
    click(3, 10);
    click(2, 2, MOD_SHIFT);  // only a new anchor
    EXPECT_EQ(painted(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 10}}));
    EXPECT_EQ(anchorColumn, 2);
    EXPECT_EQ(anchorRow, 2);
}

TEST_F(WeekTable, RightClickErases)
{
    click(3, 3);
    ASSERT_EQ(color(3, 3), blockedColor);
    click(3, 3, 0, uitest::Button::Right);
    EXPECT_EQ(color(3, 3), VAL_TRANSPARENT);
}

TEST_F(WeekTable, DoubleClicksFillOrClearTheDayAndTheUnit)
{
    // The double click acts on the whole column. It fills the column if the clicked cell was free
    // and clears it if the cell already had the paint colour.
    click(2, 7, 0, uitest::Button::Left, true);  // the cell was free: the day fills
    for (int r = 1; r <= 30; r++)
        EXPECT_EQ(color(2, r), blockedColor) << r;
    click(2, 9, 0, uitest::Button::Left, true);  // it had the colour: the day clears
    for (int r = 1; r <= 30; r++)
        EXPECT_EQ(color(2, r), VAL_TRANSPARENT) << r;

    // A right double click works on the row instead: it fills unit 12 in all six days, and the
    // second one clears it because (1, 12) is painted by then.
    click(5, 12, 0, uitest::Button::Right, true);  // right double click fills the unit in all days
    for (int c = 1; c <= 6; c++)
        EXPECT_EQ(color(c, 12), blockedColor) << c;
    click(1, 12, 0, uitest::Button::Right, true);
    for (int c = 1; c <= 6; c++)
        EXPECT_EQ(color(c, 12), VAL_TRANSPARENT) << c;
}

TEST_F(WeekTable, LessonCellsAreNeverPaintedAndReadBackAsFree)
{
    // Marks column 3, rows 5 to 7 as lesson cells, and row 8 below gets the over-occupied colour.
    paintEmptyCells(panel, WEEKTEST_TABLE, 2, 4, 3, occupiedColor);  // column 3, rows 5..7
    SetTableCellAttribute(panel, WEEKTEST_TABLE, MakePoint(3, 8), ATTR_TEXT_BGCOLOR, overOccupiedColor);
    // A click on a lesson cell, shift clicks around the lesson and a double click filling column 3
    // must leave all four lesson cells as they were.
    click(3, 6);
    click(2, 4, MOD_SHIFT);
    click(4, 9, MOD_SHIFT);
    click(3, 1, 0, uitest::Button::Left, true);
    for (int r = 5; r <= 7; r++)
        EXPECT_EQ(color(3, r), occupiedColor) << r;
    EXPECT_EQ(color(3, 8), overOccupiedColor);
    WeekGrid grid;
    // The grid is indexed [day][unit], that is column minus 1 and row minus 1. Lesson rows 5 to 8
    // read as 0, while row 1 of column 3 (filled by the double click) and (2, 4) (from the shift
    // click) read as 1.
    readWeekGridFromTable(panel, WEEKTEST_TABLE, &grid);
    for (int u = 4; u <= 7; u++)
        EXPECT_EQ(grid.codes[2][u], 0) << u;
    EXPECT_EQ(grid.codes[2][0], 1);
    EXPECT_EQ(grid.codes[1][3], 1);
}

TEST_F(WeekTable, FillAndReadBackKeepCodesAndNotes)
{
    WeekGrid grid;
    // Codes 1 to 5 each sit in a different day and unit, so a code written to the wrong cell would
    // show up in the full comparison below.
    grid.codes[0][0] = 1;
    grid.codes[1][5] = 2;
    grid.codes[2][10] = 3;
    grid.codes[3][15] = 4;
    grid.codes[5][29] = 5;
    grid.notes[4][4] = "exam";
    grid.notes[4][5] = "";  // an empty note reads back as none
    fillWeekTable(panel, WEEKTEST_TABLE, &grid);
    showWeekGridInTable(panel, WEEKTEST_TABLE, &grid);
    WeekGrid back;
    // Reading replaces every note, so a note with no counterpart in the table must come back
    // empty.
    back.notes[0][0] = "stale";
    readWeekGridFromTable(panel, WEEKTEST_TABLE, &back);
    for (int d = 0; d < GRID_DAYS; d++)
        for (int u = 0; u < GRID_UNITS; u++)
            EXPECT_EQ(back.codes[d][u], grid.codes[d][u]) << d << "/" << u;
    EXPECT_EQ(back.notes[4][4], GridNote("exam"));
    EXPECT_FALSE(back.notes[4][5].has_value());
    EXPECT_FALSE(back.notes[0][0].has_value());

    int line = -1;
    GetTableCellAttribute(panel, WEEKTEST_TABLE, MakePoint(1, 1), ATTR_CELL_LINE_UNDER, line);
    EXPECT_EQ(line, 0);
    GetTableCellAttribute(panel, WEEKTEST_TABLE, MakePoint(1, 2), ATTR_CELL_LINE_UNDER, line);
    EXPECT_EQ(line, 1);

    // Clearing the screen resets the cell colours but keeps their texts, as the last check shows.
    clearWeekTableScreen(panel, WEEKTEST_TABLE);
    EXPECT_EQ(color(1, 1), VAL_TRANSPARENT);
    std::string text;
    GetTableCellVal(panel, WEEKTEST_TABLE, MakePoint(5, 5), text);
    EXPECT_EQ(text, "exam");  // texts stay
}
