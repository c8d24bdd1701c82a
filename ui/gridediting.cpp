/*
 * Handles mouse events on the main window's timetable table and the popup-menu commands that act
 * on the lesson those events pick. ScheduleTableCallback sends a left click to move mode, a double
 * click to the lesson dialog and a right click to the context popup. The double and right clicks
 * first turn the point into a cell, find the start unit of the lessons there and, when several
 * start there, run the pick menu. The pick menu's callback writes chosenScheduleIndex. The picked
 * lesson is kept as an id in currentScheduleId, which the edit, delete and lock commands read back
 * through getCurrentSchedule. The delete and lock commands mark the document modified and redraw
 * the workspace.
 */
#include "ui/gridediting.h"

#include <string>

#include "engine/editschedulehandler.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/moveswapmode.h"
#include "ui/panelhandles.h"
#include "ui/scheduledialog.h"
#include "ui/workspace.h"

// Written by getScheduleCellFromPoint on every double or right click, before the prerequisites are
// checked. AddScheduleCallback reuses it, so the popup's add command places the lesson at the cell
// of the last right click.
Point clickedCell;
// Cleared to -1 before each run of the pick menu, so a position from an earlier menu cannot carry
// over.
int chosenScheduleIndex = -1;

namespace {

// Pixels at the table's right and bottom edges taken by the scroll bars.
constexpr int SCROLL_BAR_MARGIN = 20;

int currentScheduleId = 0;  // 0: none

// A double click arrives after its own left click. When that click ended
// move mode, the double click belongs to it and must not open the lesson
// dialog at the cell the lesson was just moved to.
bool clickEndedMoveMode = false;

// The pick menu's items in order, and the id of the first.
int auxMenu = 0;
// SelectFromMultipleSchedulesCallback takes menuItem - firstAuxItem as the lesson's position in
// the cell's list. That relies on the item ids following one another in the order prepareAuxMenu
// added them.
int firstAuxItem = 0;
// Upper bound for that position; positions outside 0..auxItemCount-1 become -1.
int auxItemCount = 0;

// Bounds-checked read of the lessons that start at (day, startUnit). Any day, unit or position out
// of range gives nullptr. That ends the loop in prepareAuxMenu and turns a -1 choice from the pick
// menu into no lesson.
ScheduleEntity *lessonOfCell(int day, int startUnit, int position)
{
    if (day < 0 || day >= GRID_DAYS || startUnit < 0 || startUnit >= GRID_UNITS)
        return nullptr;
    if (position < 0 || position >= cellScheduleCount[day][startUnit])
        return nullptr;
    return cellSchedules[day][startUnit][position];
}

// With drawnOnly, only lessons whose drawn flag is set change. The loop condition also tests the
// array pointer, so a year without lessons changes nothing.
void setLockOfLessons(int locked, bool drawnOnly)
{
    for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i)
        if (!drawnOnly || scheduleEntityArray[i].drawn)
            scheduleEntityArray[i].locked = locked;
}

// Locks are stored in the document, so changing them is a change the exit
// must ask about.
void finishLocking(const std::string &message)
{
    setDocumentModified(1);
    refreshWorkspace();
    showMessage(MESSAGE_TITLE, message);
}

// Opens the lesson dialog for a new lesson at the clicked cell in the room
// shown on the room ring (in every view).
void addScheduleAtClickedCell()
{
    int room = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, room);
    // clickedCell counts from 1 and the dialog takes day and unit from 0. For example, cell (3, 5)
    // opens the new lesson at day 2, unit 4.
    openScheduleEntityForNew(0, 0, room, clickedCell.x - 1, clickedCell.y - 1, 2);
    runScheduleDialog();
}

void onDoubleClick(int panel, int control, int y, int x)
{
    // The event delivers y in eventData1 and x in eventData2. They are passed on in
    // getScheduleCellFromPoint's (x, y) order and in pickScheduleAtCell's (top, left) order.
    if (!getScheduleCellFromPoint(panel, control, x, y, clickedCell) || !checkSchedulingPrerequisites())
        return;
    recountScheduledUnits();
    bool dismissed = false;
    ScheduleEntity *lesson = pickScheduleAtCell(panel, y, x, clickedCell.x - 1, clickedCell.y - 1, &dismissed);
    // Set before the dismissed test: a dismissed pick menu returns null, so the current lesson is
    // cleared and later commands find none.
    setCurrentSchedule(lesson);
    if (dismissed)
        return;
    if (lesson)
        editScheduleEntity(lesson);
    else
        addScheduleAtClickedCell();
}

void onRightClick(int panel, int control, int y, int x)
{
    if (!getScheduleCellFromPoint(panel, control, x, y, clickedCell) || !checkSchedulingPrerequisites())
        return;
    bool dismissed = false;
    ScheduleEntity *lesson = pickScheduleAtCell(panel, y, x, clickedCell.x - 1, clickedCell.y - 1, &dismissed);
    setCurrentSchedule(lesson);
    if (dismissed)
        return;
    // Edit, delete and lock need a lesson, so they are dimmed on an empty cell. Swap stays enabled
    // either way, and the lock check mark mirrors the picked lesson.
    const int withLesson = lesson ? 1 : 0;
    for (int item : {MAINPMENU_PM_EDIT, MAINPMENU_PM_EDIT_THIS, MAINPMENU_PM_DELETE, MAINPMENU_PM_DELETE_THIS,
                     MAINPMENU_PM_LOCKED})
        SetMenuBarAttribute(schedulePopupMenu, item, ATTR_DIMMED, withLesson ? 0 : 1);
    SetMenuBarAttribute(schedulePopupMenu, MAINPMENU_PM_SWAP, ATTR_DIMMED, 0);
    SetMenuBarAttribute(schedulePopupMenu, MAINPMENU_PM_SWAP_THIS, ATTR_DIMMED, 0);
    SetMenuBarAttribute(schedulePopupMenu, MAINPMENU_PM_LOCKED, ATTR_CHECKED, lesson && lesson->locked ? 1 : 0);
    ProcessDrawEvents();
    RunPopupMenu(schedulePopupMenu, MAINPMENU_PM, panel, y, x);
}

} // namespace

ScheduleEntity *getCurrentSchedule()
{
    if (currentScheduleId == 0)
        return nullptr;
    // A negative index means the id is no longer in the array, which reads as no current lesson.
    int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, currentScheduleId);
    return index < 0 ? nullptr : &scheduleEntityArray[index];
}

void setCurrentSchedule(const ScheduleEntity *lesson)
{
    currentScheduleId = lesson ? lesson->id : 0;
}

// Example: a table at left 10 and width 500 rejects any x above 490. When GetTableCellFromPoint
// fails, `cell` is untouched. For a header cell (column or row 0), the found cell is still written
// to `cell` before 0 is returned.
int getScheduleCellFromPoint(int panel, int table, int x, int y, Point &cell)
{
    int left = 0, top = 0, width = 0, height = 0;
    GetCtrlAttribute(panel, table, ATTR_LEFT, left);
    GetCtrlAttribute(panel, table, ATTR_TOP, top);
    GetCtrlAttribute(panel, table, ATTR_WIDTH, width);
    GetCtrlAttribute(panel, table, ATTR_HEIGHT, height);
    if (x > left + width - SCROLL_BAR_MARGIN || y > top + height - SCROLL_BAR_MARGIN)
        return 0;
    Point found;
    if (GetTableCellFromPoint(panel, table, MakePoint(x, y), found) < 0)
        return 0;
    cell = found;
    return cell.x > 0 && cell.y > 0 && cell.x <= GRID_DAYS && cell.y <= GRID_UNITS ? 1 : 0;
}

// Only the first missing list among tutors, courses and rooms is reported. Missing groups only
// warn and let scheduling go on.
int checkSchedulingPrerequisites()
{
    if (tutorCount < 1) {
        showMessage(ERROR_TITLE, MAIN_NO_TUTORS);
        return 0;
    }
    if (courseMap.count < 1) {
        showMessage(ERROR_TITLE, MAIN_NO_COURSES);
        return 0;
    }
    if (roomCount < 1) {
        showMessage(ERROR_TITLE, MAIN_NO_ROOMS);
        return 0;
    }
    if (groupCount < 1)
        showMessage(WARNING_TITLE, MAIN_NO_GROUPS);
    return 1;
}

// Example: a lesson listed at unit 2 with duration 3 covers units 2 to 4. A click on unit 4 scans
// units 4, 3 and 2, finds 2 <= 4 < 5 at unit 2, and returns 2. Out-of-range input comes back
// unchanged for pickScheduleAtCell to reject.
int findCellStartUnit(int day, int unit)
{
    if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
        return unit;
    for (int v = unit; v >= 0; --v) {
        for (int k = 0; k < cellScheduleCount[day][v]; ++k) {
            const ScheduleEntity *lesson = cellSchedules[day][v][k];
            if (lesson && lesson->units_in_day <= unit && unit < lesson->units_in_day + lesson->duration)
                return v;
        }
    }
    return unit;
}

// The whole menu bar is emptied so that items of an earlier cell do not stay. Each label is the
// course name (empty when the course is unknown) and " - ", followed by the execution type only
// when the turn part, turn and course part all resolve.
void prepareAuxMenu(int day, int startUnit)
{
    EmptyMenuBar(multiSchedulePopupMenu);
    int menu = NewMenu(multiSchedulePopupMenu, "");
    firstAuxItem = 0;
    auxItemCount = 0;
    for (int k = 0; ScheduleEntity *lesson = lessonOfCell(day, startUnit, k); ++k) {
        const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
        const Course *course = getCourseById(lesson->course_id);
        std::string label = (course ? course->name.value_or("") : std::string()) + " - ";
        if (turnPart && turnPart->turn && turnPart->turn->coursePart)
            label += getExecutionTypeName(turnPart->turn->coursePart->type);
        int item = NewMenuItem(multiSchedulePopupMenu, menu, label, SelectFromMultipleSchedulesCallback, nullptr);
        if (k == 0)
            firstAuxItem = item;
        auxItemCount += 1;
    }
    auxMenu = menu;
}

// *dismissed is reset first, so every path except a dismissed menu reports false. The range test
// follows findCellStartUnit because that function returns an out-of-range unit unchanged.
ScheduleEntity *pickScheduleAtCell(int panel, int top, int left, int day, int unit, bool *dismissed)
{
    if (dismissed)
        *dismissed = false;
    int start = findCellStartUnit(day, unit);
    if (day < 0 || day >= GRID_DAYS || start < 0 || start >= GRID_UNITS)
        return nullptr;
    int count = cellScheduleCount[day][start];
    if (count < 1)
        return nullptr;
    // A single lesson is taken without showing the menu.
    if (count == 1)
        return lessonOfCell(day, start, 0);
    prepareAuxMenu(day, start);
    chosenScheduleIndex = -1;
    RunPopupMenu(multiSchedulePopupMenu, auxMenu, panel, top, left);
    // Only a position in this cell's list may come back: a dismissed menu
    // picks nothing rather than some other lesson.
    ScheduleEntity *lesson = lessonOfCell(day, start, chosenScheduleIndex);
    if (!lesson && dismissed)
        *dismissed = true;
    return lesson;
}

// Example: with firstAuxItem 40 and three items, item 42 gives position 2. Any other id outside
// 40..42 gives -1.
void SelectFromMultipleSchedulesCallback(int, int menuItem, void *, int)
{
    int position = menuItem - firstAuxItem;
    chosenScheduleIndex = position >= 0 && position < auxItemCount ? position : -1;
}

int ScheduleTableCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    // Other events (the active cell following the press) come in between.
    const bool afterModeClick = clickEndedMoveMode;
    if (event == EVENT_LEFT_CLICK || event == EVENT_LEFT_DOUBLE_CLICK || event == EVENT_RIGHT_CLICK ||
        event == EVENT_RIGHT_DOUBLE_CLICK)
        clickEndedMoveMode = false;
    switch (event) {
    case EVENT_LEFT_CLICK:
        // Only move mode acts on a single click.
        if (moveModeActive) {
            completeMoveAtPoint(panel, control, eventData1, eventData2);
            // Set only when this click took move mode off. A click after which move mode is still
            // on leaves it false.
            clickEndedMoveMode = !moveModeActive;
        }
        break;
    case EVENT_LEFT_DOUBLE_CLICK:
        if (moveModeActive)
            Beep();
        else if (!afterModeClick)
            onDoubleClick(panel, control, eventData1, eventData2);
        break;
    case EVENT_RIGHT_CLICK:
        if (moveModeActive)
            Beep();
        else
            onRightClick(panel, control, eventData1, eventData2);
        break;
    default:
        break;
    }
    return 0;
}

// Uses the cell stored by the last right click; no new cell is read here.
void AddScheduleCallback(int, int, void *, int)
{
    recountScheduledUnits();
    addScheduleAtClickedCell();
}

void EditScheduleCallback(int, int, void *, int)
{
    ScheduleEntity *lesson = getCurrentSchedule();
    if (!lesson)
        return;
    recountScheduledUnits();
    editScheduleEntity(lesson);
}

void EditScheduleThisWeekCallback(int, int, void *, int)
{
    ScheduleEntity *lesson = getCurrentSchedule();
    if (!lesson)
        return;
    recountScheduledUnits();
    editScheduleEntityThisWeek(lesson);
}

void DeleteScheduleCallback(int, int, void *, int)
{
    ScheduleEntity *lesson = getCurrentSchedule();
    if (!lesson || !askYesNoKeepingWork(DELETE_TITLE, MAIN_DELETE_SCHEDULE))
        return;
    // The current lesson is cleared before the redraw, since its id no longer names a lesson.
    deleteScheduleById(scheduleEntityArray, scheduleEntityCount, lesson->id);
    setCurrentSchedule(nullptr);
    refreshWorkspace();
    setDocumentModified(1);
}

void DeleteScheduleThisWeekCallback(int, int, void *, int)
{
    ScheduleEntity *lesson = getCurrentSchedule();
    if (!lesson)
        return;
    // The question names the week: a planner who means one week must not be
    // asked about all of them.
    const int week = getSelectedWeek();
    if (!askYesNoKeepingWork(DELETE_TITLE, formatMessage(MAIN_DELETE_SCHEDULE_THIS_WEEK, week)))
        return;
    // Only -2 is treated as a failure; it shows the message and leaves the document's saved state
    // as it was.
    if (deleteScheduleThisWeek(lesson->id, week) == -2) {
        showMessage(ERROR_TITLE, scheduleMessageText(ESC_TOO_MANY_SCHEDULES_KEY));
        return;
    }
    setCurrentSchedule(nullptr);
    refreshWorkspace();
    setDocumentModified(1);
}

void LockScheduleCallback(int menuBar, int menuItem, void *, int)
{
    ScheduleEntity *lesson = getCurrentSchedule();
    if (!lesson)
        return;
    // Toggles between 0 and 1, and the menu's check mark follows the new value.
    lesson->locked = 1 - lesson->locked;
    SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, lesson->locked);
    setDocumentModified(1);
    refreshWorkspace();
}

void LockCurrentCallback(int, int, void *, int)
{
    // Current means lessons with the drawn flag set; the "all" commands below ignore that flag.
    setLockOfLessons(1, true);
    finishLocking(MAIN_CURRENT_SCHEDULES_LOCKED);
}

void UnlockCurrentCallback(int, int, void *, int)
{
    setLockOfLessons(0, true);
    finishLocking(MAIN_CURRENT_SCHEDULES_UNLOCKED);
}

void LockAllCallback(int, int, void *, int)
{
    setLockOfLessons(1, false);
    finishLocking(MAIN_ALL_SCHEDULES_LOCKED);
}

void UnlockAllCallback(int, int, void *, int)
{
    setLockOfLessons(0, false);
    finishLocking(MAIN_ALL_SCHEDULES_UNLOCKED);
}

void registerGridEditingCallbacks()
{
    REGISTER_CALLBACK(ScheduleTableCallback);
    REGISTER_CALLBACK(SelectFromMultipleSchedulesCallback);
    REGISTER_CALLBACK(AddScheduleCallback);
    REGISTER_CALLBACK(EditScheduleCallback);
    REGISTER_CALLBACK(EditScheduleThisWeekCallback);
    REGISTER_CALLBACK(DeleteScheduleCallback);
    REGISTER_CALLBACK(DeleteScheduleThisWeekCallback);
    REGISTER_CALLBACK(LockScheduleCallback);
    REGISTER_CALLBACK(LockCurrentCallback);
    REGISTER_CALLBACK(UnlockCurrentCallback);
    REGISTER_CALLBACK(LockAllCallback);
    REGISTER_CALLBACK(UnlockAllCallback);
}
