// The execution types editor "exec_type.uir": the kinds of course part
// (lectures, seminars, ...) as a draft table (PropertyScreen,
// editors/propertytable.h). OK rewrites the list; the course parts of a type
// deleted there keep their turns and lessons and show no type name (the
// planner is told how many first), and the id is never given to a later
// type. Cancel drops the draft. Served by the running loop; loaded for each
// use.
#pragma once

extern int execTypesPanel;

void registerExecTypesCallbacks();

void EditExecTypesCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddNewExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ConfirmExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
