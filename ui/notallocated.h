// The not-allocated report NOT_ALLOC of "not_allocated_screen.uir": every
// turn part whose lessons do not yet cover its hours plan, with the weeks in
// which hours are missing; INSERT (or a double click) opens the occupancy
// panel for the chosen row's turn part. Loaded per use, served by the
// running loop, discarded by QUIT. The rows and weeks are the engine's
// (engine/unallocated.h).
#pragma once

// Handle of the open report; 0 when it is closed.
extern int notAllocatedPanel;

// Refills the table from the turn parts' placed units as last recounted,
// then colours the chosen row.
void fillUnallocatedTable();
// The chosen row's cells of columns 1 to 4 in the chosen colour, the others
// none; drawn at once.
void highlightUnallocatedRow();
// Opens the occupancy panel for the turn part, in partial-insert mode over
// its first run of missing weeks (or, without one, the main window's week
// for a modular course and the part's weeks for a semester one), and refills
// the table once it closes.
void insertUnallocatedTurnPart(int turnPartId);
// The row chosen in the table (from 1), -1 when none was ever chosen.
int getSelectedUnallocatedRow();
// The choice names a turn part of the open year: another year forgets it,
// so the report opens on its first row, never on a turn part of the new
// year that happens to have the old one's id.
void forgetUnallocatedChoice();

void registerNotAllocatedCallbacks();
void NotAllocatedPrintoutCallback(int menuBar, int menuItem, void *callbackData, int panel);
int CloseNotAllocatedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int InsertNotAllocatedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
