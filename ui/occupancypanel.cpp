/*
 * Shows what is occupied in each day and unit for a chosen room, tutors, groups and week range,
 * and lets the planner insert a lesson into a cell. Every change of choice calls
 * updateOccupancyTable, which reads the controls afresh, colours cells by the room's grid codes
 * and writes the engine's marker text. ShowOccupancyCallback opens the panel freely, with editable
 * lists and nothing chosen. prepareOccupancyForTurnPart instead preloads one turn part's groups,
 * tutors, room and weeks and locks the lists, and the dimmed add buttons later mark that mode.
 * runOccupancyPanel then runs a nested loop until QuitOccupancyCallback, and each insert from the
 * cell popup ends in a redraw and the insert listener.
 */
#include "ui/occupancypanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/editschedulehandler.h"
#include "engine/occupancy.h"
#include "model/coursetree.h"
#include "model/options.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/zasedenost.h"
#include "ui/dialogs.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/scheduledialog.h"
#include "ui/weektable.h"

// The course and turn part last prepared; the insert callback looks the pair up again before using
// it.
int occupancyCourseId = 0;
int occupancyTurnPartId = 0;
// Grid cell of the last right click or double click inside the grid: column is day + 1, row is
// unit + 1.
Point occupancyClickedCell;

namespace {

// Called after each insert from the panel; nullptr calls nothing.
void (*insertListener)() = nullptr;

// Every item's value in list order; an item whose value cannot be read is skipped.
std::vector<int> listValues(int panel, int list)
{
    std::vector<int> values;
    int count = 0;
    GetNumListItems(panel, list, count);
    for (int i = 0; i < count; ++i) {
        int value = 0;
        if (GetValueFromIndex(panel, list, i, value) >= 0)
            values.push_back(value);
    }
    return values;
}

int listCount(int panel, int list)
{
    int count = 0;
    GetNumListItems(panel, list, count);
    return count;
}

// value starts as the fallback, which is returned if GetCtrlVal leaves it unwritten.
int ctrlInt(int control, int fallback)
{
    int value = fallback;
    GetCtrlVal(occupancyPanel, control, value);
    return value;
}

// The reservation week is the main window's week, not the panel's range; the end week falls back
// to the start week.
OccupancySelection readSelection()
{
    OccupancySelection selection;
    selection.roomId = ctrlInt(OCCUPANCY_ROOMS, 0);
    selection.tutorIds = listValues(occupancyPanel, OCCUPANCY_SEL_TUTORS);
    selection.groupIds = listValues(occupancyPanel, OCCUPANCY_SEL_GROUPS);
    selection.fromWeek = ctrlInt(OCCUPANCY_FROM, 1);
    selection.toWeek = ctrlInt(OCCUPANCY_TO, selection.fromWeek);
    selection.reservationWeek = getSelectedWeek();
    return selection;
}

OccupancyMarkers languageMarkers()
{
    return {EOC_ROOM_ALLOCATED, EOC_TUTOR_ALLOCATED, EOC_TUTOR_BLOCKED, EOC_GROUP_ALLOCATED, EOC_GROUP_BLOCKED};
}

// A tutor or group is chosen unless the chosen list is full.
void addChosen(int panel, int available, int chosen, int limit, const std::string &refusal)
{
    // An empty source list is ignored silently; a full chosen list is refused with the message,
    // and the table is redrawn only when an item really moved.
    if (listCount(panel, available) == 0)
        return;
    if (listCount(panel, chosen) >= limit) {
        showMessage(ERROR_TITLE, refusal);
        return;
    }
    if (moveCurrentListItem(panel, available, chosen))
        updateOccupancyTable();
}

void removeChosen(int panel, int available, int chosen)
{
    if (moveCurrentListItem(panel, chosen, available))
        updateOccupancyTable();
}

// The table cell under a mouse event; 1 when it is one of the cells.
int cellUnderMouse(int panel, int control, int eventData1, int eventData2, Point &cell)
{
    // eventData1 is the mouse y and eventData2 the x, hence the swapped MakePoint; header row,
    // header column and anything outside the grid give 0.
    if (GetTableCellFromPoint(panel, control, MakePoint(eventData2, eventData1), cell) < 0)
        return 0;
    return cell.x >= 1 && cell.x <= GRID_DAYS && cell.y >= 1 && cell.y <= GRID_UNITS ? 1 : 0;
}

void setWeekRing(int control, int week)
{
    // Keeps the ring within the year, e.g. 0 becomes 1 and anything past the last week becomes
    // WEEKS_IN_YEAR.
    SetCtrlVal(occupancyPanel, control, std::clamp(week, 1, WEEKS_IN_YEAR));
}

} // namespace

void fillOccupancyGroupLists(int panel, int availableList, int chosenList, const int *groupIds, int count)
{
    ClearListCtrl(panel, availableList);
    ClearListCtrl(panel, chosenList);
    // A null array or a count of 0 or less chooses nothing, so every group lands in the available
    // list.
    const std::vector<int> chosen(groupIds, groupIds + (groupIds && count > 0 ? count : 0));
    // Each group goes into exactly one of the two lists; ids in groupIds that match no group are
    // ignored.
    for (int i = 0; i < groupCount; ++i) {
        const Group &group = groupArray[i];
        const int list = std::find(chosen.begin(), chosen.end(), group.id) != chosen.end() ? chosenList
                                                                                            : availableList;
        zmoInsertListItem(panel, list, group.name, group.id);
    }
}

void fillOccupancyTutorLists(int panel, int availableList, int chosenList, const int *tutorIds, int count)
{
    ClearListCtrl(panel, availableList);
    ClearListCtrl(panel, chosenList);
    const std::vector<int> chosen(tutorIds, tutorIds + (tutorIds && count > 0 ? count : 0));
    for (int i = 0; i < tutorCount; ++i) {
        const Tutor &tutor = tutorArray[i];
        const int list = std::find(chosen.begin(), chosen.end(), tutor.id) != chosen.end() ? chosenList
                                                                                            : availableList;
        // Tutors are listed as surname then name.
        zmoInsertListItem(panel, list, std::string(tutor.surname) + " " + tutor.name, tutor.id);
    }
}

void updateOccupancyTable()
{
    const OccupancySelection selection = readSelection();
    int codes[GRID_DAYS][GRID_UNITS];
    getOccupancyRoomCodes(selection, codes);
    OccupancyCells cells;
    buildOccupancyCells(selection, languageMarkers(), cells);

    clearTableData(occupancyPanel, OCCUPANCY_TABLE);
    for (int day = 0; day < GRID_DAYS; ++day)
        for (int unit = 0; unit < GRID_UNITS; ++unit) {
            const Point cell = MakePoint(day + 1, unit + 1);
            // Free cells get no colour; only the room's other codes are painted.
            if (codes[day][unit] != GRID_FREE)
                SetTableCellAttribute(occupancyPanel, OCCUPANCY_TABLE, cell, ATTR_TEXT_BGCOLOR,
                                      gridCodeToColor(codes[day][unit]));
            if (!cells.text[day][unit].empty())
                SetTableCellVal(occupancyPanel, OCCUPANCY_TABLE, cell, cells.text[day][unit]);
        }
    ProcessDrawEvents();
}

void showOccupancyCellDetails(int column, int row)
{
    // column and row are 1-based table positions, turned into 0-based day and unit for the engine.
    if (column < 1 || column > GRID_DAYS || row < 1 || row > GRID_UNITS)
        return;
    const std::string text =
        buildOccupancyDetails(readSelection(), column - 1, row - 1, EOC_DETAIL_DESCRIPTION, EOC_DETAILS_SEPARATOR);
    showMessage(EOC_DETAILS, text.empty() ? EOC_NO_DETAILS : text);
}

// Locked mode makes the lists indicators on a transparent background and dims the four buttons;
// OccupancyInsertCallback reads the add-tutor button's dimming to tell this mode.
void setOccupancyListsOperable(int operable)
{
    for (int list : {OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS}) {
        SetCtrlAttribute(occupancyPanel, list, ATTR_TEXT_BGCOLOR, operable ? VAL_WHITE : VAL_TRANSPARENT);
        SetCtrlAttribute(occupancyPanel, list, ATTR_CTRL_MODE, operable ? VAL_NORMAL : VAL_INDICATOR);
    }
    for (int button : {OCCUPANCY_ADD_TUTOR, OCCUPANCY_REMOVE_TUTOR, OCCUPANCY_ADD_GROUP, OCCUPANCY_REMOVE_GROUP})
        SetCtrlAttribute(occupancyPanel, button, ATTR_DIMMED, operable ? 0 : 1);
}

int prepareOccupancyForTurnPart(const TurnPart *turnPart, int fromWeek, int toWeek)
{
    const Turn *turn = turnPart ? turnPart->turn : nullptr;
    const Course *course = turn && turn->coursePart ? turn->coursePart->course : nullptr;
    // -1 for no turn part, a turn part without turn or course, or one that is no longer that
    // course's turn part of its id; the panel is left untouched then.
    if (!course || getTurnPartOfCourse(course->id, turnPart->id) != turnPart)
        return -1;
    SetWaitCursor(1);
    setOccupancyListsOperable(0);
    fillOccupancyGroupLists(occupancyPanel, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS, turnPart->groups.items,
                            turnPart->groups.count);
    fillOccupancyTutorLists(occupancyPanel, OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS, turn->tutors.items,
                            turn->tutors.count);
    fillRoomsSelList(occupancyPanel, OCCUPANCY_ROOMS);
    // Room ids of 0 or less leave the ring on its first entry.
    if (turn->room_id > 0)
        SetCtrlVal(occupancyPanel, OCCUPANCY_ROOMS, turn->room_id);  // a room that is gone stays unchosen
    occupancyCourseId = course->id;
    occupancyTurnPartId = turnPart->id;
    fillWeekLists(occupancyPanel, OCCUPANCY_FROM, OCCUPANCY_TO);
    setWeekRing(OCCUPANCY_FROM, fromWeek);
    // The end week never precedes the start, e.g. 10 to 7 becomes 10 to 10.
    setWeekRing(OCCUPANCY_TO, std::max(fromWeek, toWeek));
    updateOccupancyTable();
    SetWaitCursor(0);
    return 0;
}

void runOccupancyPanel()
{
    // Blocks in the nested loop until QuitOccupancyCallback ends it.
    InstallPopup(occupancyPanel);
    RunUserInterface();
}

void setOccupancyInsertListener(void (*listener)())
{
    insertListener = listener;
}

// Free mode: partial insert off, lists editable and empty, and both weeks on the main window's
// week.
void ShowOccupancyCallback(int, int, void *, int)
{
    SetWaitCursor(1);
    disableSchedulePartiallyInsertMode();
    setOccupancyListsOperable(1);
    fillOccupancyGroupLists(occupancyPanel, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS, nullptr, 0);
    fillOccupancyTutorLists(occupancyPanel, OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS, nullptr, 0);
    fillRoomsSelList(occupancyPanel, OCCUPANCY_ROOMS);
    fillWeekLists(occupancyPanel, OCCUPANCY_FROM, OCCUPANCY_TO);
    setWeekRing(OCCUPANCY_FROM, getSelectedWeek());
    setWeekRing(OCCUPANCY_TO, getSelectedWeek());
    updateOccupancyTable();
    SetWaitCursor(0);
    runOccupancyPanel();
}

int OccupancyAddTutorCallback(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        addChosen(panel, OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS, OCCUPANCY_MAX_TUTORS, MAIN_TOO_MANY_TUTORS);
    return 0;
}

int OccupancyRemoveTutorCallback(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        removeChosen(panel, OCCUPANCY_ALL_TUTORS, OCCUPANCY_SEL_TUTORS);
    return 0;
}

int OccupancyAddGroupCallback(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        addChosen(panel, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS, OCCUPANCY_MAX_GROUPS, MAIN_TOO_MANY_GROUPS);
    return 0;
}

int OccupancyRemoveGroupCallback(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        removeChosen(panel, OCCUPANCY_ALL_GROUPS, OCCUPANCY_SEL_GROUPS);
    return 0;
}

int OccupancySelectRoomCallback(int, int, int event, void *, int, int)
{
    // A left click also redraws, besides a change of value.
    if (event == EVENT_VAL_CHANGED || event == EVENT_LEFT_CLICK)
        updateOccupancyTable();
    return 0;
}

int OccupancyChangeFromWeekCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int from = ctrlInt(OCCUPANCY_FROM, 1);
    // Keeps the range in order: a start of 12 with an end of 8 pulls the end to 12.
    if (ctrlInt(OCCUPANCY_TO, from) < from)
        setWeekRing(OCCUPANCY_TO, from);
    updateOccupancyTable();
    return 0;
}

int OccupancyChangeToWeekCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int to = ctrlInt(OCCUPANCY_TO, 1);
    // The mirror case: an end of 5 with a start of 9 pulls the start to 5.
    if (ctrlInt(OCCUPANCY_FROM, to) > to)
        setWeekRing(OCCUPANCY_FROM, to);
    updateOccupancyTable();
    return 0;
}

int OccupancyTableCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (event != EVENT_LEFT_DOUBLE_CLICK && event != EVENT_RIGHT_CLICK)
        return 0;
    // Header row and column give no day or unit: nothing to show or insert.
    Point cell;
    if (!cellUnderMouse(panel, control, eventData1, eventData2, cell))
        return 0;
    // Kept for the popup menu's items, which run after this callback has returned.
    occupancyClickedCell = cell;
    if (event == EVENT_LEFT_DOUBLE_CLICK)
        showOccupancyCellDetails(cell.x, cell.y);
    else
        RunPopupMenu(occupancyPopupMenu, POPUPMENU_PM, panel, eventData1, eventData2);
    return 0;
}

void ShowDetailsCallback(int, int, void *, int)
{
    showOccupancyCellDetails(occupancyClickedCell.x, occupancyClickedCell.y);
}

void OccupancyInsertCallback(int, int, void *, int)
{
    const Point cell = occupancyClickedCell;
    // Before any click the stored cell lies outside the grid, and nothing is inserted.
    if (cell.x < 1 || cell.x > GRID_DAYS || cell.y < 1 || cell.y > GRID_UNITS)
        return;
    const int roomId = ctrlInt(OCCUPANCY_ROOMS, 0);
    // The suggestion counts what is placed now, after any earlier insert.
    recountScheduledUnits();
    const TurnPart *turnPart = getTurnPartOfCourse(occupancyCourseId, occupancyTurnPartId);
    int length = OCCUPANCY_DEFAULT_LESSON_UNITS;
    // A turn part that no longer exists gives a new lesson with course 0, turn part 0 and the
    // default length.
    if (turnPart) {
        const OccupancyInsertPlan plan = planOccupancyInsert(turnPart, getSelectedWeek());
        applyOccupancyInsertPlan(plan);
        length = plan.length;
    }
    const int courseId = turnPart ? occupancyCourseId : 0;
    const int turnPartId = turnPart ? occupancyTurnPartId : 0;
    openScheduleEntityForNew(courseId, turnPartId, roomId, cell.x - 1, cell.y - 1, length);

    int turnPartMode = 0;
    GetCtrlAttribute(occupancyPanel, OCCUPANCY_ADD_TUTOR, ATTR_DIMMED, turnPartMode);
    // Quick insert skips the dialog only in turn-part mode; the free panel always asks.
    if (quickInsert && turnPartMode)
        commitScheduleEntity();
    else
        runScheduleDialog();

    // Redrawn before the listener so the table shows the new lesson.
    updateOccupancyTable();
    if (insertListener)
        insertListener();
}

int QuitOccupancyCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Takes the popup down and ends the nested loop of runOccupancyPanel.
    RemovePopup(0);
    QuitUserInterface(0);
    return 0;
}

void registerOccupancyCallbacks()
{
    REGISTER_CALLBACK(ShowOccupancyCallback);
    REGISTER_CALLBACK(OccupancyAddTutorCallback);
    REGISTER_CALLBACK(OccupancyRemoveTutorCallback);
    REGISTER_CALLBACK(OccupancyAddGroupCallback);
    REGISTER_CALLBACK(OccupancyRemoveGroupCallback);
    REGISTER_CALLBACK(OccupancySelectRoomCallback);
    REGISTER_CALLBACK(OccupancyChangeFromWeekCallback);
    REGISTER_CALLBACK(OccupancyChangeToWeekCallback);
    REGISTER_CALLBACK(OccupancyTableCallback);
    REGISTER_CALLBACK(ShowDetailsCallback);
    REGISTER_CALLBACK(OccupancyInsertCallback);
    REGISTER_CALLBACK(QuitOccupancyCallback);
}
