// The table that the room-property and execution-type editors share: one
// row per list entry, column 1 the name, column 2 the id; and the screen
// they share (PropertyScreen).
#pragma once

#include <string>
#include <vector>

#include "model/intlist.h"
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

// A property list as a draft table in a popup (Settings > Room properties,
// Settings > Execution types). New rows get ids never handed out before; a
// row goes after a question saying what its deletion reaches; OK rewrites
// the list and keeps every deleted id from reuse (whatever still names it
// would adopt a new entry); Cancel drops the draft. Each editor describes
// itself in one and keeps the callbacks its panel file names.
struct PropertyScreen {
    int &panel;  // 0 while closed
    const char *file;
    int panelConst, table;
    PropertyList *list;
    int (*firstFreeId)();
    void (*noteIdIssued)(int id);
    std::string (*deleteQuestion)(const std::string &name, int id);
    void (*removeDeleted)(int id);  // on OK, for each deleted id; may be null
    void (*afterConfirm)();         // on OK, before the views refresh; may be null
    int (*held)();                  // the close guard: calls propertyScreenHeld
    IntList deleted = {};
};

void openPropertyScreen(PropertyScreen &screen);
void closePropertyScreen(PropertyScreen &screen);
// 1 while the draft holds changes Cancel would drop.
int propertyScreenHeld(const PropertyScreen &screen);
// The buttons' callbacks' work, given the event.
int addPropertyScreenRow(PropertyScreen &screen, int event);
int deletePropertyScreenRow(PropertyScreen &screen, int event);
int confirmPropertyScreen(PropertyScreen &screen, int event);
int quitPropertyScreen(PropertyScreen &screen, int event);
