#include "ui/moveswapmode.h"

#include <algorithm>

#include "engine/moveswap.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "panels/workspace.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/gridediting.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/workspace.h"

int moveModeActive = 0;
Point moveSourceCell;  // x = day, y = start unit
int swapThisWeekOnly = 0;

namespace {

int movingScheduleId = 0;  // 0: the mode started on an empty cell

// How a completed (or refused) move ends. Every ending redraws the grid,
// which also ends the mode and gives the default cursor back.
void finishMove(int result)
{
    if (result == MOVE_DONE)
        setDocumentModified(1);
    else if (result == MOVE_GONE)
        Beep();
    refreshWorkspace();
    if (result == MOVE_ARRAY_FULL)
        showMessage(ERROR_TITLE, ESC_TOO_MANY_SCHEDULES);
}

} // namespace

ScheduleEntity *getMovingSchedule()
{
    if (movingScheduleId == 0)
        return nullptr;
    int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, movingScheduleId);
    return index < 0 ? nullptr : &scheduleEntityArray[index];
}

int moveStartedFromLesson()
{
    return movingScheduleId != 0 ? 1 : 0;
}

void endMoveMode()
{
    moveModeActive = 0;
    SetMouseCursor(VAL_DEFAULT_CURSOR);
}

void colorScheduleCells(int panel, int table, const ScheduleEntity *lesson, int color)
{
    if (!lesson || lesson->day < 0 || lesson->day >= GRID_DAYS || lesson->units_in_day < 0)
        return;
    const int lastRow = std::min(lesson->units_in_day + lesson->duration, GRID_UNITS);
    for (int row = lesson->units_in_day + 1; row <= lastRow; ++row)
        SetTableCellAttribute(panel, table, MakePoint(lesson->day + 1, row), ATTR_TEXT_BGCOLOR, color);
}

void colorMoveTargets(int panel, int table, int table2, int turnPartId)
{
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        // Turn-part id 0 (the mode started on an empty cell) names no turn
        // part, not the lessons whose turn part is unknown.
        const bool sameTurnPart = turnPartId != 0 && lesson->turn_part_id == turnPartId;
        int color = -1;
        if (lesson->moveCandidate)
            color = sameTurnPart ? sameTurnPartTargetColor : moveTargetColor;
        else if (lesson->drawn && sameTurnPart)
            color = sameTurnPartColor;
        if (color < 0)
            continue;
        colorScheduleCells(panel, table, lesson, color);
        colorScheduleCells(panel, table2, lesson, color);
    }
}

void highlightFreeSlots(int panel, int table, int roomId)
{
    for (int day = 0; day < GRID_DAYS; ++day)
        for (int unit = 0; unit < GRID_UNITS; ++unit)
            if (isSlotFree(roomId, day, unit))
                SetTableCellAttribute(panel, table, MakePoint(day + 1, unit + 1), ATTR_TEXT_BGCOLOR, freeSlotColor);
}

void SwapSchedulesCallback(int, int menuItem, void *, int)
{
    SetWaitCursor(1);
    const ScheduleEntity *moving = getCurrentSchedule();
    movingScheduleId = moving ? moving->id : 0;
    moveSourceCell = MakePoint(clickedCell.x - 1, clickedCell.y - 1);
    if (moving) {
        computeFreeSlots(getTurnPartOfCourse(moving->course_id, moving->turn_part_id), moving->fromWeek,
                         moving->toWeek, moving->duration, moving);
        highlightFreeSlots(workspacePanel, WORKSPACE_TABLE, moving->room_id);
        highlightFreeSlots(workspacePanel, WORKSPACE_TABLE_2, moving->room_id);
        findSwappableSchedules(moving);
        colorMoveTargets(workspacePanel, WORKSPACE_TABLE, WORKSPACE_TABLE_2, moving->turn_part_id);
    } else {
        findPossibleSchedules(moveSourceCell.x, moveSourceCell.y);
        colorMoveTargets(workspacePanel, WORKSPACE_TABLE, WORKSPACE_TABLE_2, 0);
    }
    SetWaitCursor(0);
    moveModeActive = 1;
    SetMouseCursor(VAL_MOVE_CURSOR);
    swapThisWeekOnly = menuItem == MAINPMENU_PM_SWAP_THIS ? 1 : 0;
    ProcessDrawEvents();
}

void completeMoveAtPoint(int panel, int table, int y, int x)
{
    Point cell;
    if (!moveModeActive || !getScheduleCellFromPoint(panel, table, x, y, cell))
        return;
    const int day = cell.x - 1, unit = cell.y - 1, week = getSelectedWeek();
    const ScheduleEntity *moving = getMovingSchedule();
    if (moveStartedFromLesson() && !moving) {
        finishMove(MOVE_GONE);
        return;
    }
    // A free start for the moved lesson wins over a lesson in the same cell.
    if (moving && isSlotFree(moving->room_id, day, unit)) {
        finishMove(moveScheduleTo(moving->id, day, unit, swapThisWeekOnly, week));
        return;
    }
    const int movingId = moving ? moving->id : 0;
    bool dismissed = false;
    const ScheduleEntity *other = pickScheduleAtCell(panel, y, x, day, unit, &dismissed);
    if (!other || !other->moveCandidate) {
        Beep();  // neither a free start nor a candidate: the mode goes on
        return;
    }
    if (movingId == 0)
        finishMove(moveScheduleTo(other->id, moveSourceCell.x, moveSourceCell.y, swapThisWeekOnly, week));
    else
        finishMove(swapScheduleTimes(movingId, other->id, swapThisWeekOnly, week));
}

int WorkspaceCallback(int, int event, void *, int eventData1, int)
{
    // The layer never hands a key press the lead byte of a double-byte
    // character, so the key code alone tells Escape.
    if (event == EVENT_KEYPRESS && moveModeActive && eventData1 == KEY_ESCAPE) {
        endMoveMode();
        refreshWorkspace();
    }
    return 0;
}

void registerMoveSwapCallbacks()
{
    REGISTER_CALLBACK(SwapSchedulesCallback);
    REGISTER_CALLBACK(WorkspaceCallback);
}
