// The execution types editor "exec_type.uir": the kinds of course part
// (lectures, seminars, ...) as a draft table. OK rewrites the list; a type
// deleted there takes its course parts, with their turns and lessons, along
// (the planner is asked first when parts use it), so no later type can
// adopt them. Cancel drops the draft. Served by the running loop; loaded
// for each use.
#pragma once

extern int execTypesPanel;

int getExecTypeInsertRow();
void closeExecTypesScreen();

void registerExecTypesCallbacks();

void EditExecTypesCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddNewExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ConfirmExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
