// The study programmes editor "programs.uir": every programme in one table
// (name, years of study, code, id) as a draft. OK applies the draft in one
// go: programmes without a row are deleted with their branches, groups and
// the courses of those branches alone; branches of years a programme lost
// are deleted with their groups. Cancel drops the draft. Served by the
// running loop; loaded for each use.
#pragma once

extern int programsPanel;

// The row of the table's active cell, or the number of rows when no cell is
// active.
int getActiveProgramRow();
// 1 when no row of the table holds the id.
int programRowMissing(int id);
void closeProgramsEditor();

void registerProgramsEditorCallbacks();

void EditProgramsCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddNewProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ProgramTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ConfirmEditProgramsScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitEditProgramsScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
