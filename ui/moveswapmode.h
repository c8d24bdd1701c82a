// Move and swap mode of the main window's grid. From the grid's context
// menu the planner starts moving a lesson (or, on an empty cell, looks for a
// lesson to bring there); the grid then shows the free start cells of the
// lesson's room and the lessons on screen that can take part, and the next
// left click on the grid completes the move or swap. Escape, or any redraw
// of the grid, ends the mode without a change.
//
// The search and the changes themselves are the engine's
// (engine/moveswap.h); this is the window's side: entering, painting,
// completing and leaving.
#pragma once

#include "platform/userint.h"

struct ScheduleEntity;

// 1 while the mode is on.
extern int moveModeActive;
// Day and start unit of the cell the mode started on.
extern Point moveSourceCell;
// 1 when the mode started from "this week only".
extern int swapThisWeekOnly;

// The lesson the mode started from, or NULL when it started on an empty
// cell or the lesson no longer exists. Held by id: anything that changes the
// lessons redraws the grid and so ends the mode, but a stale pointer must
// never be followed.
ScheduleEntity *getMovingSchedule();
// 1 when the mode started from a lesson (whether or not it still exists).
int moveStartedFromLesson();

// Leaves the mode: flag cleared, the default mouse cursor. The grid's
// colours stay until the caller redraws it (refreshWorkspace calls this).
void endMoveMode();

// The left click on the grid while the mode is on: completes the move or
// swap at the cell under the point, or beeps and keeps the mode when the
// cell offers neither a free start nor a candidate lesson.
void completeMoveAtPoint(int panel, int table, int y, int x);

// Paints the free start cells of the room (1 in the engine's free-slot
// grid) with the free-slot colour.
void highlightFreeSlots(int panel, int table, int roomId);
// Paints the candidates (those of turn part `turnPartId` in the same-turn-
// part target colour, the others in the move-target colour) and the drawn
// lessons of that turn part that are no candidates, in both tables.
void colorMoveTargets(int panel, int table, int table2, int turnPartId);
// The background of the lesson's cells in one table.
void colorScheduleCells(int panel, int table, const ScheduleEntity *lesson, int color);

void registerMoveSwapCallbacks();
void SwapSchedulesCallback(int menuBar, int menuItem, void *callbackData, int panel);
int WorkspaceCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
