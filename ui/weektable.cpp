/*
 * Maps week-grid codes to cell background colours and back, shows or refills the week table from a
 * WeekGrid, reads a grid back from cell colours and texts, and turns mouse events into strokes of
 * cells to paint. Mouse painting runs in two steps: planWeekTableMouse works out the cells and
 * colour of one event, and paintWeekTableStroke applies them while skipping cells that show a
 * lesson. The three globals below carry state from one click to the next, shared by every week
 * table: the colour under the last click and the anchor corner of a modifier-click rectangle. A
 * grid's day index is the table column minus one and its unit index the row minus one.
 */
#include "ui/weektable.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/weekgrid.h"
#include "platform/userint.h"
#include "ui/resources.h"

// Set by each single click in clickStroke before anything is painted. A following double click
// compares it with the paint colour to choose between filling and clearing.
int lastCellColour = 0;
// 0 means no anchor; table columns start at 1, so 0 never names a real cell.
int anchorColumn = 0;
int anchorRow = 0;

// Codes outside 1..5, including 0 and negatives, become transparent, so colorToGridCode reads such
// a cell back as 0.
int gridCodeToColor(int code)
{
    switch (code) {
    case 1:
        return blockedColor;
    case 2:
        return reservationColor2;
    case 3:
        return reservationColor3;
    case 4:
        return reservationColor4;
    case 5:
        return wantedColor;
    default:
        return VAL_TRANSPARENT;
    }
}

int colorToGridCode(int color)
{
    // Tested from 5 down: where two codes share a colour value the higher
    // code wins, as it always has.
    if (color == wantedColor)
        return 5;
    if (color == reservationColor4)
        return 4;
    if (color == reservationColor3)
        return 3;
    if (color == reservationColor2)
        return 2;
    if (color == blockedColor)
        return 1;
    return 0;
}

// Only backgrounds change; texts and cell types stay. The range starts at the first cell and spans
// GRID_UNITS rows by GRID_DAYS columns.
void clearWeekTableScreen(int panel, int table)
{
    SetTableCellRangeAttribute(panel, table, MakeRect(1, 1, GRID_UNITS, GRID_DAYS), ATTR_TEXT_BGCOLOR,
                               VAL_TRANSPARENT);
}

void showWeekGridInTable(int panel, int table, const WeekGrid *grid)
{
    // With no grid only the backgrounds are cleared, and any old text stays in place.
    if (grid == nullptr) {
        clearWeekTableScreen(panel, table);
        return;
    }
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            Point cell = MakePoint(day + 1, unit + 1);
            SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, gridCodeToColor(grid->codes[day][unit]));
            const GridNote &note = grid->notes[day][unit];
            // An absent note writes an empty string, so every cell's earlier text is overwritten.
            SetTableCellVal(panel, table, cell, note.has_value() ? *note : std::string());
        }
    }
}

// Works over the table's actual size, which may be larger than the grid. Cells past GRID_DAYS
// columns or GRID_UNITS rows get a transparent background.
void fillWeekTable(int panel, int table, const WeekGrid *grid)
{
    int rows = 0;
    int columns = 0;
    GetNumTableRows(panel, table, rows);
    GetNumTableColumns(panel, table, columns);
    for (int column = 1; column <= columns; column++) {
        for (int row = 1; row <= rows; row++) {
            Point cell = MakePoint(column, row);
            int color = VAL_TRANSPARENT;
            // The bounds check keeps the grid index inside codes[GRID_DAYS][GRID_UNITS] when the
            // table has more rows or columns than the grid.
            if (grid != nullptr && column <= GRID_DAYS && row <= GRID_UNITS)
                color = gridCodeToColor(grid->codes[column - 1][row - 1]);
            // A picture (the lock mark of the object shown before) goes with
            // the text: a refilled table shows only what the new grid holds.
            int type = VAL_CELL_STRING;
            GetTableCellAttribute(panel, table, cell, ATTR_CELL_TYPE, type);
            if (type == VAL_CELL_PICTURE)
                SetTableCellAttribute(panel, table, cell, ATTR_CELL_TYPE, VAL_CELL_STRING);
            SetTableCellVal(panel, table, cell, "");
            SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, color);
            // (row - 1) % 2 is 1 on even rows, so rows 2, 4, 6 and so on get the line under them,
            // closing each pair of half-hour units.
            SetTableCellAttribute(panel, table, cell, ATTR_CELL_LINE_UNDER, (row - 1) % 2);
        }
    }
}

// Indicator mode makes every cell display-only before the fill. The range is set only when the
// table has at least one row and one column.
void fillWeekTableLocked(int panel, int table, const WeekGrid *grid)
{
    int rows = 0;
    int columns = 0;
    GetNumTableRows(panel, table, rows);
    GetNumTableColumns(panel, table, columns);
    if (rows > 0 && columns > 0)
        SetTableCellRangeAttribute(panel, table, MakeRect(1, 1, rows, columns), ATTR_CELL_MODE, VAL_INDICATOR);
    fillWeekTable(panel, table, grid);
}

// A null grid reads nothing. Colours go back through colorToGridCode, so a cell showing a lesson
// colour reads as code 0.
void readWeekGridFromTable(int panel, int table, WeekGrid *grid)
{
    if (grid == nullptr)
        return;
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            Point cell = MakePoint(day + 1, unit + 1);
            int color = VAL_TRANSPARENT;
            GetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, color);
            grid->codes[day][unit] = colorToGridCode(color);
            std::string text;
            // When the text cannot be read, the note is dropped and the loop moves on to the next
            // cell. The code taken from the colour is still kept.
            if (GetTableCellVal(panel, table, cell, text) < 0) {
                std::printf("wtf?\n");
                grid->notes[day][unit].reset();
                continue;
            }
            if (text.empty())
                grid->notes[day][unit].reset();
            else
                grid->notes[day][unit] = text;
        }
    }
}

// A failed attribute read counts as no lesson, so paintWeekTableCell will paint the cell.
int weekTableCellShowsLesson(int panel, int table, int column, int row)
{
    int current = VAL_TRANSPARENT;
    if (GetTableCellAttribute(panel, table, MakePoint(column, row), ATTR_TEXT_BGCOLOR, current) < 0)
        return 0;
    return current == occupiedColor || current == overOccupiedColor ? 1 : 0;
}

void paintWeekTableCell(int panel, int table, int column, int row, int color)
{
    Point cell = MakePoint(column, row);
    if (weekTableCellShowsLesson(panel, table, column, row))
        return;
    SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, color);
}

// The indexes are 0-based and become 1-based cells here. For example, columnIndex 2, firstRowIndex
// 4 and count 3 touch column 3, rows 5 to 7. Only white or transparent cells change, so colours
// already shown stay. A cell whose colour cannot be read is passed over.
void paintEmptyCells(int panel, int table, int columnIndex, int firstRowIndex, int count, int color)
{
    for (int k = 0; k < count; k++) {
        Point cell = MakePoint(columnIndex + 1, firstRowIndex + 1 + k);
        int current = VAL_TRANSPARENT;
        if (GetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, current) < 0)
            continue;
        if (current == VAL_WHITE || current == VAL_TRANSPARENT)
            SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, color);
    }
}

namespace {

// One click (left paints, right erases): a plain click paints the cell; with
// a modifier the first click sets the anchor and the second paints the
// rectangle between the two.
void clickStroke(int panel, int table, Point cell, WeekTableStroke &stroke)
{
    // Read before anything is painted, so it holds the cell's colour from before this click.
    // planWeekTableMouse has already used the previous value for its fill choice.
    GetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, lastCellColour);
    // Without a modifier any pending anchor is dropped, so a later modifier click starts a new
    // rectangle.
    if (GetKeyModifiers() == 0) {
        anchorColumn = 0;
        anchorRow = 0;
        stroke.cells.push_back(cell);
        stroke.startsGesture = true;
        return;
    }
    // First modifier click: this cell becomes the anchor and is painted on its own.
    if (anchorColumn == 0) {
        anchorColumn = cell.x;
        anchorRow = cell.y;
        stroke.cells.push_back(cell);
        stroke.startsGesture = true;
        return;
    }
    // Second modifier click: every cell of the rectangle between the anchor and this cell,
    // whichever corner is which. For example, anchor (2,5) and click (1,3) give columns 1 to 2 and
    // rows 3 to 5, six cells. The anchor is then cleared.
    for (int column = std::min(anchorColumn, cell.x); column <= std::max(anchorColumn, cell.x); column++)
        for (int row = std::min(anchorRow, cell.y); row <= std::max(anchorRow, cell.y); row++)
            stroke.cells.push_back(MakePoint(column, row));
    stroke.completesGesture = true;
    anchorColumn = 0;
    anchorRow = 0;
}

}  // namespace

WeekTableStroke planWeekTableMouse(int panel, int table, int event, int eventData1, int eventData2, int paintColor)
{
    WeekTableStroke stroke;
    stroke.color = paintColor;
    // Any other event returns a stroke with no cells and leaves lastCellColour and the anchor
    // untouched.
    if (event != EVENT_LEFT_CLICK && event != EVENT_RIGHT_CLICK && event != EVENT_LEFT_DOUBLE_CLICK &&
        event != EVENT_RIGHT_DOUBLE_CLICK)
        return stroke;
    Point cell;
    // The point is built horizontal first (eventData2, then eventData1). A point that yields no
    // cell with a positive column and row leaves the stroke empty.
    if (GetTableCellFromPoint(panel, table, MakePoint(eventData2, eventData1), cell) < 0 || cell.x <= 0 ||
        cell.y <= 0)
        return stroke;
    // A double click repeats the choice of its own click: it clears the line
    // when the cell already had the paint colour before that click.
    const int fill = lastCellColour == paintColor ? VAL_TRANSPARENT : paintColor;
    switch (event) {
    case EVENT_LEFT_CLICK:
        clickStroke(panel, table, cell, stroke);
        break;
    case EVENT_RIGHT_CLICK:
        // Right click erases: the colour becomes transparent, and the same plain and modifier
        // rules apply.
        stroke.color = VAL_TRANSPARENT;
        clickStroke(panel, table, cell, stroke);
        break;
    // Double clicks do not go through clickStroke, so lastCellColour and the anchor stay as the
    // preceding single click left them.
    case EVENT_LEFT_DOUBLE_CLICK:
        stroke.color = fill;
        stroke.completesGesture = true;
        // The whole clicked column, rows 1 to GRID_UNITS, which is every unit of that day.
        for (int row = 1; row <= GRID_UNITS; row++)
            stroke.cells.push_back(MakePoint(cell.x, row));
        break;
    case EVENT_RIGHT_DOUBLE_CLICK:
        stroke.color = fill;
        stroke.completesGesture = true;
        // The clicked row across all GRID_DAYS columns, which is the same unit on every day.
        for (int column = 1; column <= GRID_DAYS; column++)
            stroke.cells.push_back(MakePoint(column, cell.y));
        break;
    }
    return stroke;
}

void paintWeekTableStroke(int panel, int table, const WeekTableStroke &stroke)
{
    for (const Point &cell : stroke.cells)
        paintWeekTableCell(panel, table, cell.x, cell.y, stroke.color);
}

void handleWeekTableMouse(int panel, int table, int event, int eventData1, int eventData2, int paintColor)
{
    paintWeekTableStroke(panel, table, planWeekTableMouse(panel, table, event, eventData1, eventData2, paintColor));
}
