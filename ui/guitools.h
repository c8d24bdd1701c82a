// Helpers that the lists and tables of every panel share. Panel and control
// are the platform's handles; table rows and columns count from 1.
#pragma once

#include <string>

// Inserts an item into a list or ring at its place by label in the
// program's collation (zmoStrCmp): after every item whose label sorts
// before or equal to it, so a list built only through this stays sorted and
// equal labels keep the order they came in. The value is the item's
// integer, or a record the item stands for.
int zmoInsertListItem(int panel, int list, const std::string &label, int value);
int zmoInsertListItem(int panel, int list, const std::string &label, const void *value);
// Moves the current item of list `from`, label and value, to its sorted
// place in list `to` (zmoInsertListItem). 1 when an item moved; 0 when
// `from` has no current item or it cannot be read.
int moveCurrentListItem(int panel, int from, int to);

// The value of the list's or ring's current item; -1 when the list is
// empty or cannot be read.
int selectedListValue(int panel, int list);

// Empties every cell but keeps the rows and columns: no text, no
// background, and the line under the cells of every second row (rows 2,
// 4, ...), so an empty grid shows a line every hour. Then draws.
void clearTableData(int panel, int table);
// Deletes every row (the columns stay).
void clearTable(int panel, int table);
// Deletes every row when there are any.
void tuvDeleteTable(int panel, int table);
// For every cell of the destination, the background colour and the two
// cell lines of the source's cell at the same place. The destination's size
// counts; source cells that do not exist are left alone.
void copyBackground(int destPanel, int destTable, int sourcePanel, int sourceTable);
// copyBackground, then every cell's text (at most 255 characters).
void copyCells(int destPanel, int destTable, int sourcePanel, int sourceTable);

// Longest cell text copyCells carries over.
inline constexpr int COPIED_CELL_TEXT_MAX = 255;
