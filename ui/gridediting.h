// Editing the timetable on the main window's grid: a double click opens the
// lesson dialog for a new lesson or for the lesson shown in the cell, a
// right click opens the context menu of the cell, and the locking menu locks
// or unlocks lessons for the optimiser. When several lessons start in the
// clicked cell, the pick menu lets the planner choose one.
#pragma once

#include "platform/userint.h"

struct ScheduleEntity;

// Column and row (from 1) of the last cell clicked in the grid:
// column = day + 1, row = unit + 1.
extern Point clickedCell;
// Position in the cell's list of the lesson chosen in the pick menu.
extern int chosenScheduleIndex;

// The lesson picked by the last double or right click, or NULL. Held by id,
// so a lesson deleted meanwhile reads as none.
ScheduleEntity *getCurrentSchedule();
void setCurrentSchedule(const ScheduleEntity *lesson);

// 1 when the point (panel coordinates) lies on a cell of the table, the
// cell written to `cell`; 0 on a header or within 20 pixels of the right or
// bottom edge (the scroll bars), where `cell` is left alone.
int getScheduleCellFromPoint(int panel, int table, int x, int y, Point &cell);
// Without tutors, courses or rooms the planner is told and 0 returned;
// without groups warned and 1 returned; else 1.
int checkSchedulingPrerequisites();
// The start unit of the lessons a click on (day, unit) means: the nearest
// unit at or above whose list holds a lesson covering the unit; the unit
// itself when none does.
int findCellStartUnit(int day, int unit);
// Rebuilds the pick menu with one item per lesson starting at (day, start).
void prepareAuxMenu(int day, int startUnit);
// The lesson a click at (day, unit) picks: none for an empty cell, the one
// lesson starting there, or the planner's choice from the pick menu run at
// (top, left). A dismissed menu gives none and sets *dismissed, so the
// caller can tell it from an empty cell.
ScheduleEntity *pickScheduleAtCell(int panel, int top, int left, int day, int unit, bool *dismissed = nullptr);

void registerGridEditingCallbacks();
int ScheduleTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void SelectFromMultipleSchedulesCallback(int menuBar, int menuItem, void *callbackData, int panel);
void AddScheduleCallback(int menuBar, int menuItem, void *callbackData, int panel);
void EditScheduleCallback(int menuBar, int menuItem, void *callbackData, int panel);
void EditScheduleThisWeekCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DeleteScheduleCallback(int menuBar, int menuItem, void *callbackData, int panel);
void DeleteScheduleThisWeekCallback(int menuBar, int menuItem, void *callbackData, int panel);
void LockScheduleCallback(int menuBar, int menuItem, void *callbackData, int panel);
void LockCurrentCallback(int menuBar, int menuItem, void *callbackData, int panel);
void UnlockCurrentCallback(int menuBar, int menuItem, void *callbackData, int panel);
void LockAllCallback(int menuBar, int menuItem, void *callbackData, int panel);
void UnlockAllCallback(int menuBar, int menuItem, void *callbackData, int panel);
