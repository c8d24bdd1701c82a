// The table that the room-property and execution-type editors share: one
// row per list entry, column 1 the name, column 2 the id.
#pragma once

#include <string>
#include <vector>

#include "model/propertyedit.h"

struct PropertyList;

void fillPropertyTable(int panel, int table, const PropertyList *list);
std::vector<PropertyRow> readPropertyTable(int panel, int table);
// 1 when the rows are no longer the list's entries (a name typed, a row
// added or deleted): work that Cancel would drop.
int propertyTableDiffers(int panel, int table, const PropertyList *list);
// The row of the active cell, or the number of rows when no cell is active;
// for any table (the programmes editor reads its own so).
int getActivePropertyTableRow(int panel, int table);
// A row after the active one, named with the default text and given the id;
// the focus goes to the table.
void insertPropertyRow(int panel, int table, int id);
// Name and id of a row.
std::string propertyRowName(int panel, int table, int row);
int propertyRowId(int panel, int table, int row);
