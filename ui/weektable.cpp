#include "ui/weektable.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/weekgrid.h"
#include "platform/userint.h"
#include "ui/resources.h"

int lastCellColour = 0;
int anchorColumn = 0;
int anchorRow = 0;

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

void clearWeekTableScreen(int panel, int table)
{
    SetTableCellRangeAttribute(panel, table, MakeRect(1, 1, GRID_UNITS, GRID_DAYS), ATTR_TEXT_BGCOLOR,
                               VAL_TRANSPARENT);
}

void showWeekGridInTable(int panel, int table, const WeekGrid *grid)
{
    if (grid == nullptr) {
        clearWeekTableScreen(panel, table);
        return;
    }
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            Point cell = MakePoint(day + 1, unit + 1);
            SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, gridCodeToColor(grid->codes[day][unit]));
            const GridNote &note = grid->notes[day][unit];
            SetTableCellVal(panel, table, cell, note.has_value() ? *note : std::string());
        }
    }
}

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
            SetTableCellAttribute(panel, table, cell, ATTR_CELL_LINE_UNDER, (row - 1) % 2);
        }
    }
}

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

void paintWeekTableCell(int panel, int table, int column, int row, int color)
{
    Point cell = MakePoint(column, row);
    int current = VAL_TRANSPARENT;
    if (GetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, current) < 0)
        return;
    if (current == occupiedColor || current == overOccupiedColor)
        return;
    SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, color);
}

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
void paintClick(int panel, int table, Point cell, int color)
{
    GetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, lastCellColour);
    if (GetKeyModifiers() == 0) {
        anchorColumn = 0;
        anchorRow = 0;
        paintWeekTableCell(panel, table, cell.x, cell.y, color);
        return;
    }
    if (anchorColumn == 0) {
        anchorColumn = cell.x;
        anchorRow = cell.y;
        paintWeekTableCell(panel, table, cell.x, cell.y, color);
        return;
    }
    for (int column = std::min(anchorColumn, cell.x); column <= std::max(anchorColumn, cell.x); column++)
        for (int row = std::min(anchorRow, cell.y); row <= std::max(anchorRow, cell.y); row++)
            paintWeekTableCell(panel, table, column, row, color);
    anchorColumn = 0;
    anchorRow = 0;
}

}  // namespace

void handleWeekTableMouse(int panel, int table, int event, int eventData1, int eventData2, int paintColor)
{
    if (event != EVENT_LEFT_CLICK && event != EVENT_RIGHT_CLICK && event != EVENT_LEFT_DOUBLE_CLICK &&
        event != EVENT_RIGHT_DOUBLE_CLICK)
        return;
    Point cell;
    if (GetTableCellFromPoint(panel, table, MakePoint(eventData2, eventData1), cell) < 0 || cell.x <= 0 ||
        cell.y <= 0)
        return;
    // A double click repeats the choice of its own click: it clears the line
    // when the cell already had the paint colour before that click.
    int fill = lastCellColour == paintColor ? VAL_TRANSPARENT : paintColor;
    switch (event) {
    case EVENT_LEFT_CLICK:
        paintClick(panel, table, cell, paintColor);
        break;
    case EVENT_RIGHT_CLICK:
        paintClick(panel, table, cell, VAL_TRANSPARENT);
        break;
    case EVENT_LEFT_DOUBLE_CLICK:
        for (int row = 1; row <= GRID_UNITS; row++)
            paintWeekTableCell(panel, table, cell.x, row, fill);
        break;
    case EVENT_RIGHT_DOUBLE_CLICK:
        for (int column = 1; column <= GRID_DAYS; column++)
            paintWeekTableCell(panel, table, column, cell.y, fill);
        break;
    }
}
