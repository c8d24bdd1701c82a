// The week table: a table of 6 columns (Monday to Saturday) by 30 rows (the
// half-hour units) that shows one WeekGrid, each cell's background the code's
// colour and its text the cell's note. The tutor, room and group-block
// editors let the planner paint codes into it with the mouse; the main
// window and the occupancy panel show grids in it read-only.
//
// Column c, row r (both from 1) is day c - 1, unit r - 1.
#pragma once

#include <vector>

#include "platform/userint.h"

struct WeekGrid;

// Painting state shared by every week table: the colour the last clicked
// cell had before the click, and the anchor of a modifier-click rectangle
// (column 0: no anchor).
extern int lastCellColour;
extern int anchorColumn;
extern int anchorRow;

// Codes 1..5 -> their colours; anything else -> transparent.
int gridCodeToColor(int code);
// The colour of codes 5, 4, 3, 2, 1 (tested in that order) -> the code; any
// other colour, the lesson colours included, -> 0.
int colorToGridCode(int color);

// With a grid: every cell's colour and note; without one: clearWeekTableScreen.
void showWeekGridInTable(int panel, int table, const WeekGrid *grid);
// Cell backgrounds of the 6 x 30 cells made transparent; texts stay.
void clearWeekTableScreen(int panel, int table);
// Every cell of the table: text emptied, background from the grid (transparent
// without one), and the hour line under every second row.
void fillWeekTable(int panel, int table, const WeekGrid *grid);
// fillWeekTable on a table whose cells are first made display-only.
void fillWeekTableLocked(int panel, int table, const WeekGrid *grid);
// Codes from the cell colours, notes from the cell texts (an empty text is no
// note). The grid's earlier notes are replaced.
void readWeekGridFromTable(int panel, int table, WeekGrid *grid);

// Sets a cell's background unless the cell shows a lesson (occupiedColor or
// overOccupiedColor), which the mouse never paints over.
void paintWeekTableCell(int panel, int table, int column, int row, int color);
// From the 0-based column index and below the 0-based first row index, count
// cells down: the colour goes where the background is white or transparent.
void paintEmptyCells(int panel, int table, int columnIndex, int firstRowIndex, int count, int color);

// What one mouse event paints: the cells it reaches (columns and rows from
// 1) and the colour (transparent erases). Cells that show a lesson are
// among the cells; painting skips them.
struct WeekTableStroke {
    std::vector<Point> cells;
    int color = 0;
    // A click that a double click or a modifier click may complete: the
    // gesture starts here.
    bool startsGesture = false;
    // A rectangle's second corner, or a double click over the day or unit.
    bool completesGesture = false;
};

// The mouse painting rules for left click, right click (erase), left double
// click (fill or clear the day) and right double click (fill or clear the
// unit in all six days), worked out without painting: the painting state
// (lastCellColour, the anchor) moves on as the click says. eventData1/2 are
// the vertical and horizontal panel coordinates of the event. Any other
// event, or a point outside the cells, reaches no cell.
WeekTableStroke planWeekTableMouse(int panel, int table, int event, int eventData1, int eventData2, int paintColor);
// Paints the stroke's cells through paintWeekTableCell.
void paintWeekTableStroke(int panel, int table, const WeekTableStroke &stroke);
// planWeekTableMouse, then paintWeekTableStroke.
void handleWeekTableMouse(int panel, int table, int event, int eventData1, int eventData2, int paintColor);
// 1 when the cell shows a lesson (occupiedColor or overOccupiedColor).
int weekTableCellShowsLesson(int panel, int table, int column, int row);
