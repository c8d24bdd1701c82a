// The view modes of the main window: which object's timetable is shown,
// which lessons belong to it, and what the window offers in each mode.
#include <cstdio>
#include <unordered_set>

#include "panels/workspace.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "platform/userint.h"
#include "ui/listfills.h"
#include "ui/moveswapmode.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"
#include "ui/guitools.h"
#include "ui/occupancyviews.h"
#include "ui/weektable.h"
#include "ui/workspace.h"

namespace {

// Shows the object's blocked periods for the week as the background of both
// grids (no grid: no colour), empties the cell lists and, in the notes mode,
// puts the object's notes into the compact grid.
void prepareGrids(const PeriodGridList *reservations, const PeriodGridList *comments, int week)
{
    // A null reservation list skips the week lookup, so the grid is null. Both tables then get the
    // same grid, which keeps the full and the compact view showing the same blocked periods.
    const WeekGrid *grid = reservations != nullptr ? getWeekGridForWeek(reservations, week) : nullptr;
    fillWeekTable(workspacePanel, WORKSPACE_TABLE, grid);
    fillWeekTableLocked(workspacePanel, WORKSPACE_TABLE_2, grid);
    clearCellScheduleCounts();
    // Notes are shown only when a notes list is passed in. Room, tutor and single-group views pass
    // one; the all-groups and student views pass null and never show notes.
    if (viewMode == 2 && comments != nullptr)
        showCellNotes(getWeekGridForWeek(comments, week));
}

// Lists every lesson of the week that `belongs` picks, in array order, then
// draws the lists. The week is tested first: it is cheap, and most lessons
// of a year are not in the shown week.
template <typename Pred>
void collectAndDraw(int week, Pred belongs)
{
    // Every lesson's drawn flag is reset, including lessons outside the week, so no flag left over
    // from an earlier view survives the redraw.
    for (int i = 0; i < scheduleEntityCount; i++) {
        ScheduleEntity *lesson = &scheduleEntityArray[i];
        lesson->drawn = 0;
        // Both week bounds are inclusive: a lesson with fromWeek 3 and toWeek 5 is listed when
        // week is 5. Because of the short-circuit, `belongs` is never called for lessons outside
        // the week.
        if (lesson->fromWeek <= week && week <= lesson->toWeek && belongs(lesson))
            addToCellSchedules(lesson);
    }
    // Drawing waits until every matching lesson has been added, so each cell is drawn once with
    // its full count.
    drawCellSchedules();
}

// This can be null; every caller checks before using the result.
const TurnPart *turnPartOf(const ScheduleEntity *lesson)
{
    return getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
}

// Empties both grids, the cell lists and every lesson's drawn flag, so that a
// view with nothing to show never keeps the previous object's timetable on
// screen or in the lists the clicks read.
void clearWorkspaceGrids()
{
    // The row count is read from the compact grid, and its string cell type is reset over all
    // rows.
    int rows = 0;
    GetNumTableRows(workspacePanel, WORKSPACE_TABLE_2, rows);
    // This runs only when the table has rows.
    if (rows > 0) {
        // The rectangle starts at row 1, column 1 and spans every row and GRID_DAYS columns.
        Rect all = MakeRect(1, 1, rows, GRID_DAYS);
        SetTableCellRangeAttribute(workspacePanel, WORKSPACE_TABLE_2, all, ATTR_CELL_TYPE, VAL_CELL_STRING);
    }
    clearCellScheduleCounts();
    for (int i = 0; i < scheduleEntityCount; i++)
        scheduleEntityArray[i].drawn = 0;
}

// Both grids empty, for a view with no object to show.
void showNothing()
{
    // With no grid, neither table gets a background.
    fillWeekTable(workspacePanel, WORKSPACE_TABLE, nullptr);
    fillWeekTableLocked(workspacePanel, WORKSPACE_TABLE_2, nullptr);
}

int listCount(int control)
{
    // Callers check this count before calling listValue, so an empty list is never read.
    int count = 0;
    GetNumListItems(workspacePanel, control, count);
    return count;
}

int listValue(int control)
{
    int value = 0;
    GetCtrlVal(workspacePanel, control, value);
    return value;
}

void setMenuDimmed(int item, int dimmed)
{
    int menuBar = 0;
    GetPanelAttribute(workspacePanel, ATTR_MENU_BAR, menuBar);
    // A panel without a menu bar has nothing to dim, so the call is skipped.
    if (menuBar > 0)
        SetMenuBarAttribute(menuBar, item, ATTR_DIMMED, dimmed);
}

}  // namespace

void displayRoom(int roomId, int week)
{
    // An unknown id leaves no background or notes, but lessons are still matched on room_id.
    Room *room = getRoomById(roomArray, roomCount, roomId);
    prepareGrids(room != nullptr ? &room->reservations : nullptr, room != nullptr ? &room->comments : nullptr,
                 week);
    collectAndDraw(week, [roomId](const ScheduleEntity *lesson) { return lesson->room_id == roomId; });
}

void displayTutor(int tutorId, int week)
{
    Tutor *tutor = getTutorById(tutorId);
    prepareGrids(tutor != nullptr ? &tutor->reservations : nullptr,
                 tutor != nullptr ? &tutor->comments : nullptr, week);
    // A tutor listed twice in one turn still teaches the lesson once: listing
    // it twice would darken its cells as if two lessons clashed.
    collectAndDraw(week, [tutorId](const ScheduleEntity *lesson) {
        // The lesson counts only when its turn part exists, the part has a turn, and the turn
        // lists the tutor.
        const TurnPart *turnPart = turnPartOf(lesson);
        return turnPart != nullptr && turnPart->turn != nullptr && IntListContains(&turnPart->turn->tutors, tutorId);
    });
}

void displayGroup(int groupId, int week)
{
    // Ids above 0 name one group. refreshWorkspace passes 0 for the all-groups entry, which takes
    // the path below.
    if (groupId > 0) {
        Group *group = getGroupById(groupId);
        prepareGrids(group != nullptr ? &group->reservations : nullptr,
                     group != nullptr ? &group->comments : nullptr, week);
        collectAndDraw(week, [groupId](const ScheduleEntity *lesson) {
            const TurnPart *turnPart = turnPartOf(lesson);
            return turnPart != nullptr && IntListContains(&turnPart->groups, groupId);
        });
        return;
    }
    // All groups of the filter: no background and no notes. Which groups
    // count is settled once here, not for every lesson.
    prepareGrids(nullptr, nullptr, week);
    // A copy of the filter is read, so the set built here rests on one consistent filter.
    const SelectionFilter filter = groupViewFilter;
    std::unordered_set<int> groupsShown;
    for (int i = 0; i < groupCount; i++) {
        const Group &group = groupArray[i];
        // A chosen branch overrides year and program: only groups of that branch count.
        if (filter.branchId > 0) {
            if (group.branch_id == filter.branchId)
                groupsShown.insert(group.id);
            continue;
        }
        // Groups whose branch is unknown are never shown. For example, with year 2 and programId
        // 0, every group whose branch has year 2 counts, whatever its program.
        const Branch *branch = getBranchById(branchArray, branchCount, group.branch_id);
        if (branch != nullptr && branch->year == filter.year &&
            (filter.programId == 0 || branch->program_id == filter.programId))
            groupsShown.insert(group.id);
    }
    // A lesson counts if any group of its turn part is in the set. A lesson shared by two shown
    // groups is still added only once, because each lesson is tested once.
    collectAndDraw(week, [&groupsShown](const ScheduleEntity *lesson) {
        const TurnPart *turnPart = turnPartOf(lesson);
        if (turnPart == nullptr)
            return false;
        for (int i = 0; i < turnPart->groups.count; i++)
            if (groupsShown.count(turnPart->groups.items[i]) != 0)
                return true;
        return false;
    });
}

void displayCourse(int courseId, int week)
{
    // Course view clears the full grid's data and gives the compact grid no background; courses
    // carry no blocked periods or notes here.
    clearTableData(workspacePanel, WORKSPACE_TABLE);
    fillWeekTableLocked(workspacePanel, WORKSPACE_TABLE_2, nullptr);
    clearCellScheduleCounts();
    collectAndDraw(week, [courseId](const ScheduleEntity *lesson) { return lesson->course_id == courseId; });
}

void displayStudent(int studentId, int week)
{
    // Students have no background or notes.
    prepareGrids(nullptr, nullptr, week);
    const Student *student = getStudentById(studentArray, studentCount, studentId);
    if (student == nullptr) {
        // An unknown student still runs the loop, so drawn flags are reset and empty lists are
        // drawn.
        collectAndDraw(week, [](const ScheduleEntity *) { return false; });
        return;
    }
    // Both tests must pass: the lesson's course is among the student's courses, and the student
    // shares at least one group with the lesson's turn part.
    collectAndDraw(week, [student](const ScheduleEntity *lesson) {
        if (!IntListContains(&student->course_id, lesson->course_id))
            return false;
        const TurnPart *turnPart = turnPartOf(lesson);
        return turnPart != nullptr && IntListContainsAny(&student->group_id, &turnPart->groups) == 1;
    });
}

void refreshWorkspace()
{
    // Nothing is done before the panel exists.
    if (workspacePanel <= 0)
        return;
    int view = 0;
    GetCtrlIndex(workspacePanel, WORKSPACE_RING, view);
    int week = getSelectedWeek();
    // Clearing comes first, so a view that shows nothing leaves no lessons behind.
    clearWorkspaceGrids();

    switch (view) {
    case VIEW_ROOM: {
        int rooms = listCount(WORKSPACE_ROOM);
        SetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED, 1);
        // Room view offers printing only when rooms are listed. Sending stays dimmed in every view
        // except tutor view with tutors listed.
        setMenuDimmed(MENUBAR_FILE_PRINT, rooms == 0);
        setMenuDimmed(MENUBAR_FILE_SEND, 1);
        if (rooms > 0)
            displayRoom(listValue(WORKSPACE_ROOM), week);
        else
            showNothing();
        break;
    }
    case VIEW_TUTOR: {
        int tutors = listCount(WORKSPACE_TUTOR);
        // Obligations are enabled only here and for a single group.
        SetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED, tutors == 0);
        setMenuDimmed(MENUBAR_FILE_PRINT, tutors == 0);
        setMenuDimmed(MENUBAR_FILE_SEND, tutors == 0);
        if (tutors > 0)
            displayTutor(listValue(WORKSPACE_TUTOR), week);
        else
            showNothing();
        break;
    }
    case VIEW_GROUP:
        setMenuDimmed(MENUBAR_FILE_PRINT, groupCount == 0);
        setMenuDimmed(MENUBAR_FILE_SEND, 1);
        // The filter is bound before groupId is read below, so the code acts on the current
        // controls.
        bindSelectionFilter(&groupViewFilter, workspacePanel, WORKSPACE_PROGRAM, WORKSPACE_YEAR_2, WORKSPACE_BRANCH,
                            WORKSPACE_GROUP, -1, -1);
        SetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED,
                         listCount(WORKSPACE_GROUP) == 0 || groupViewFilter.groupId == 0);
        // 0 shows all groups of the filter; a negative id shows nothing.
        if (groupViewFilter.groupId >= 0)
            displayGroup(groupViewFilter.groupId, week);
        else
            showNothing();
        break;
    case VIEW_COURSE:
        SetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED, 1);
        setMenuDimmed(MENUBAR_FILE_PRINT, courseMap.count == 0);
        setMenuDimmed(MENUBAR_FILE_SEND, 1);
        bindSelectionFilter(&courseViewFilter, workspacePanel, WORKSPACE_PROGRAM, WORKSPACE_YEAR_2,
                            WORKSPACE_BRANCH, -1, WORKSPACE_COURSE, -1);
        // Only a chosen course, with an id above 0, is drawn.
        if (courseViewFilter.courseId > 0)
            displayCourse(courseViewFilter.courseId, week);
        else
            showNothing();
        break;
    case VIEW_STUDENT:
        SetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED, 1);
        setMenuDimmed(MENUBAR_FILE_PRINT, studentCount == 0);
        setMenuDimmed(MENUBAR_FILE_SEND, 1);
        bindSelectionFilter(&studentViewFilter, workspacePanel, WORKSPACE_PROGRAM, WORKSPACE_YEAR_2,
                            WORKSPACE_BRANCH, -1, -1, WORKSPACE_STUDENT);
        // Only a chosen student, with an id above 0, is drawn.
        if (studentViewFilter.studentId > 0)
            displayStudent(studentViewFilter.studentId, week);
        else
            showNothing();
        break;
    default:
        showNothing();
        break;
    }

    // After drawing, the compact grid's background is copied onto the full grid, so the two match
    // in every view.
    copyBackground(workspacePanel, WORKSPACE_TABLE_2, workspacePanel, WORKSPACE_TABLE);
    refreshRoomView();
    refreshTutorView();
    // The move-mode colours are gone with the redraw, and so is the mode.
    endMoveMode();
    // Pending redraws are flushed so the new timetable appears before control returns.
    ProcessDrawEvents();
}

int MainSelectLookCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Only a committed choice changes the layout.
    if (event != EVENT_COMMIT)
        return 0;
    int view = 0;
    GetCtrlIndex(panel, WORKSPACE_RING, view);
    auto show = [panel](int control, bool visible) { SetCtrlAttribute(panel, control, ATTR_VISIBLE, visible ? 1 : 0); };
    // Group, course and student views share the program, year and branch filter controls.
    bool filterView = view == VIEW_GROUP || view == VIEW_COURSE || view == VIEW_STUDENT;
    show(WORKSPACE_ROOM, view == VIEW_ROOM);
    show(WORKSPACE_TUTOR, view == VIEW_TUTOR);
    show(WORKSPACE_PROGRAM, filterView);
    show(WORKSPACE_YEAR_2, filterView);
    show(WORKSPACE_BRANCH, filterView);
    show(WORKSPACE_GROUP, view == VIEW_GROUP);
    show(WORKSPACE_COURSE, view == VIEW_COURSE);
    show(WORKSPACE_STUDENT, view == VIEW_STUDENT);
    // Room colour and reservation-type legends appear only in room view; tutor and group legends
    // follow the same rule below.
    for (int legend : {WORKSPACE_COLOR_1, WORKSPACE_COLOR_2, WORKSPACE_COLOR_3, WORKSPACE_COLOR_4,
                       WORKSPACE_RESERVATION_TYPE_1, WORKSPACE_RESERVATION_TYPE_2, WORKSPACE_RESERVATION_TYPE_3,
                       WORKSPACE_RESERVATION_TYPE_4})
        show(legend, view == VIEW_ROOM);
    for (int legend : {WORKSPACE_TUT_BLOCKED_C, WORKSPACE_TUT_BLOCKED_L, WORKSPACE_TUT_WANTED_C,
                       WORKSPACE_TUT_WANTED_L})
        show(legend, view == VIEW_TUTOR);
    for (int legend : {WORKSPACE_GR_BLOCKED_C, WORKSPACE_GR_BLOCKED_L})
        show(legend, view == VIEW_GROUP);
    // The refresh comes after the visibility changes, so the view's lists are showing when its
    // timetable is drawn.
    refreshWorkspace();
    return 0;
}

int RefreshWorkspaceCallback(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    if (event == EVENT_COMMIT)
        refreshWorkspace();
    return 0;
}

int WorkspaceSelectGroupCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The changed selection is recorded first, so the refresh that follows draws from it.
    selectionFilterChanged(panel, control);
    refreshWorkspace();
    return 0;
}

int MainZoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int on = 0;
    GetCtrlVal(panel, WORKSPACE_TOGGLEBUTTON, on);
    // Exactly one grid is visible: the toggle on shows the full grid, off shows the compact one.
    SetCtrlAttribute(panel, WORKSPACE_TABLE, ATTR_VISIBLE, on ? 1 : 0);
    SetCtrlAttribute(panel, WORKSPACE_TABLE_2, ATTR_VISIBLE, on ? 0 : 1);
    ProcessDrawEvents();
    return 0;
}
