/*
 * Fills the shared list and table controls from the global room, tutor and course data and from
 * the calendar and unit labels. The room and tutor rings are cleared and rebuilt each time. The
 * room fill keeps the selector's earlier choice when that id still exists. Course tables keep each
 * course's id in hidden column 2 and look the course up again on every read, so row order and
 * colour come from the live course data. refreshCourseSelectTable empties the course table, then
 * fillCourseSelectTable adds rows one by one through addCourseTableRow, which places each row by
 * the course's order.
 */
#include "ui/listfills.h"

#include <climits>
#include <cstdio>
#include <string>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/map.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_predmet.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "panels/workspace.h"
#include "panels/zasedenost.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"

namespace {

// Fixed height of every row insertCourseTableRow creates.
constexpr int COURSE_ROW_HEIGHT = 15;
// Only the first six day columns get hour lines; any column past them is left unmarked.
constexpr int UNIT_TABLE_DAYS = 6;

// The course a row of a course table stands for: its id sits in the hidden
// column 2 (an id, not a pointer, so a course deleted meanwhile is simply
// not found).
const Course *courseOfRow(int panel, int table, int row)
{
    int id = 0;
    // A failed read, for example of a row past the end, yields no course instead of looking up id
    // 0.
    if (GetTableCellVal(panel, table, MakePoint(2, row), id) < 0)
        return nullptr;
    return getCourseById(id);
}

// Whether the panel handle points at a loaded panel; the fills run from
// start-up on, but a test or a failed start may have left one unset.
bool loaded(int panel)
{
    return panel > 0;
}

}  // namespace

int getSelectedWeek()
{
    int week = 1;
    GetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, week);
    return week;
}

std::string formatRoomShortLabel(const Room *room)
{
    // A failed room lookup can be passed straight in and gives an empty label.
    if (room == nullptr)
        return std::string();
    return formatMessage("%s (%i %s)", room->name, room->num_of_seats, CMN_SEATS);
}

std::string formatRoomLabel(const Room *room)
{
    if (room == nullptr)
        return std::string();
    // The parenthesis is left open so properties can be appended inside it; the return closes it,
    // giving "name (30 <seats>, p1, p2)".
    std::string label = formatMessage("%s (%i %s", room->name, room->num_of_seats, CMN_SEATS);
    for (int i = 0; i < room->room_properties.count; i++) {
        // A property the planner has since deleted is simply not named.
        const char *name = getPropertyNameById(&roomProperties, room->room_properties.items[i]);
        if (name != nullptr) {
            label += ", ";
            label += name;
        }
    }
    return label + ")";
}

void fillRoomLists()
{
    int remembered = 0;
    bool haveRemembered = false;
    int count = 0;
    // The old value is read only from a ring that has items; an empty ring has no choice to keep.
    if (GetNumListItems(roomSelPanel, ROOM_SEL_RING, count) >= 0 && count > 0)
        haveRemembered = GetCtrlVal(roomSelPanel, ROOM_SEL_RING, remembered) >= 0;

    ClearListCtrl(roomSelPanel, ROOM_SEL_RING);
    for (int i = 0; i < roomCount; i++)
        InsertListItem(roomSelPanel, ROOM_SEL_RING, -1, formatRoomLabel(&roomArray[i]), roomArray[i].id);
    // The main window's ring holds plain names but the same ids as the selector, so one remembered
    // id can be set on both.
    ClearListCtrl(workspacePanel, WORKSPACE_ROOM);
    for (int i = 0; i < roomCount; i++)
        InsertListItem(workspacePanel, WORKSPACE_ROOM, -1, roomArray[i].name, roomArray[i].id);

    // The room chosen before stays chosen, unless it has been deleted.
    int index = 0;
    // GetIndexFromValue succeeds only if the id is in the rebuilt list; a deleted room leaves both
    // rings at whatever the rebuild left selected.
    if (haveRemembered && GetIndexFromValue(roomSelPanel, ROOM_SEL_RING, index, remembered) >= 0) {
        SetCtrlVal(roomSelPanel, ROOM_SEL_RING, remembered);
        SetCtrlVal(workspacePanel, WORKSPACE_ROOM, remembered);
    }
}

void fillTutorList()
{
    ClearListCtrl(tutorSelPanel, TUTOR_SEL_RING);
    for (int i = 0; i < tutorCount; i++) {
        std::string label = std::string(tutorArray[i].surname) + " " + tutorArray[i].name;
        zmoInsertListItem(tutorSelPanel, TUTOR_SEL_RING, label, tutorArray[i].id);
    }
    // The main window's ring is copied from the selector ring index by index, label and value, so
    // both show the order zmoInsertListItem produced.
    ClearListCtrl(workspacePanel, WORKSPACE_TUTOR);
    int count = 0;
    GetNumListItems(tutorSelPanel, TUTOR_SEL_RING, count);
    for (int i = 0; i < count; i++) {
        std::string label;
        int value = 0;
        GetLabelFromIndex(tutorSelPanel, TUTOR_SEL_RING, i, label);
        GetValueFromIndex(tutorSelPanel, TUTOR_SEL_RING, i, value);
        InsertListItem(workspacePanel, WORKSPACE_TUTOR, -1, label, value);
    }
}

void fillRoomsSelList(int panel, int list)
{
    ClearListCtrl(panel, list);
    for (int i = 0; i < roomCount; i++)
        InsertListItem(panel, list, -1, formatRoomShortLabel(&roomArray[i]), roomArray[i].id);
}

void fillWeekLists(int panel, int list1, int list2)
{
    ClearListCtrl(panel, list1);
    ClearListCtrl(panel, list2);
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        int firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
        getWeekBounds(week, &firstDay, &firstMonth, &lastDay, &lastMonth);
        // snprintf cuts an over-long label at 63 characters rather than writing past the buffer.
        char label[64];
        snprintf(label, sizeof label, "%d.%d. - %d.%d. (%d)", firstDay, firstMonth, lastDay, lastMonth, week);
        InsertListItem(panel, list1, -1, label, week);
        InsertListItem(panel, list2, -1, label, week);
    }
}

void fillUnitList(int panel, int list, const char labels[][TIME_LABEL_LENGTH + 1])
{
    ClearListCtrl(panel, list);
    // Each label goes on top, so the list reads from the last unit down.
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++)
        InsertListItem(panel, list, 0, labels[unit], unit);
}

void fillUnitTable(int panel, int table, int rowHeight)
{
    int rows = 0;
    // After the delete, rows are appended from 1 up, so the loop's row number is also the new
    // row's index.
    if (GetNumTableRows(panel, table, rows) >= 0 && rows > 0)
        DeleteTableRows(panel, table, 1, -1);
    int columns = 0;
    GetNumTableColumns(panel, table, columns);
    // The print table without Saturday has five day columns.
    if (columns > UNIT_TABLE_DAYS)
        columns = UNIT_TABLE_DAYS;
    for (int row = 1; row <= TIME_LABEL_UNITS; row++) {
        InsertTableRows(panel, table, -1, 1);
        // Row r shows the times of unit r - 1, because the label arrays start at 0.
        SetTableRowAttribute(panel, table, row, ATTR_LABEL_TEXT,
                             formatMessage("%s - %s", startTimeLabels[row - 1], endTimeLabels[row - 1]));
        // A line under every second row marks the full hours.
        for (int column = 1; column <= columns; column++)
            SetTableCellAttribute(panel, table, MakePoint(column, row), ATTR_CELL_LINE_UNDER, (row - 1) % 2);
        // Room and tutor tables pass -1 and let their rows fit the text.
        if (rowHeight < 1) {
            SetTableRowAttribute(panel, table, row, ATTR_SIZE_MODE, VAL_SIZE_TO_TEXT);
        } else {
            SetTableRowAttribute(panel, table, row, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
            SetTableRowAttribute(panel, table, row, ATTR_ROW_HEIGHT, rowHeight);
        }
    }
}

void fillAllUnitTables()
{
    // A table is filled only when its panel handle is set, so an unloaded panel is skipped.
    if (loaded(workspacePanel)) {
        // Three lines of lesson text a row, and low enough that the main
        // window's default size shows the day from 07:00 to 16:00.
        fillUnitTable(workspacePanel, WORKSPACE_TABLE, 44);
        // Smaller fixed height for the main window's second table.
        fillUnitTable(workspacePanel, WORKSPACE_TABLE_2, 18);
    }
    if (loaded(roomPanel))
        fillUnitTable(roomPanel, ROOM_TABLE, -1);
    if (loaded(tutorPanel))
        fillUnitTable(tutorPanel, TUTOR_TABLE, -1);
    if (loaded(occupancyPanel))
        fillUnitTable(occupancyPanel, OCCUPANCY_TABLE, 19);
}

int insertCourseTableRow(int panel, int table, int row, const std::string &name, const Course *course, int colour)
{
    // No course: the table is left untouched and the result is -1.
    if (course == nullptr)
        return -1;
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    // A row outside 1..rows+1 means append: with 5 rows, a row of 0 or 9 becomes 6.
    if (row < 1 || row > rows + 1)
        row = rows + 1;
    // -1 appends after the last row; otherwise the new row takes number `row` and the rows below
    // it move down.
    if (InsertTableRows(panel, table, row == rows + 1 ? -1 : row, 1) < 0)
        return -1;
    SetTableCellVal(panel, table, MakePoint(1, row), name);
    // Column 2 is made numeric before the id is written, so courseOfRow can read it back as an
    // int.
    SetTableCellAttribute(panel, table, MakePoint(2, row), ATTR_CELL_TYPE, VAL_CELL_NUMERIC);
    SetTableCellVal(panel, table, MakePoint(2, row), course->id);
    SetTableRowAttribute(panel, table, row, ATTR_SIZE_MODE, VAL_USE_EXPLICIT_SIZE);
    SetTableRowAttribute(panel, table, row, ATTR_ROW_HEIGHT, COURSE_ROW_HEIGHT);
    SetTableCellAttribute(panel, table, MakePoint(1, row), ATTR_TEXT_BGCOLOR, colour);
    SetTableCellAttribute(panel, table, MakePoint(2, row), ATTR_TEXT_BGCOLOR, colour);
    return row;
}

int addCourseTableRow(int panel, int table, const Course *course)
{
    if (course == nullptr)
        return -1;
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    // The lambda gives the order of the course in row r. A row whose course is gone counts as
    // order 0.
    int row = findCourseRowPosition(course->order, rows, [panel, table](int r) {
        const Course *listed = courseOfRow(panel, table, r);
        return listed != nullptr ? listed->order : 0;
    });
    int colour = isCourseScheduled(course) ? fullyScheduledColor : VAL_TRANSPARENT;
    // A course without a name gets an empty name cell.
    return insertCourseTableRow(panel, table, row, course->name.value_or(std::string()), course, colour);
}

void refreshCourseSelectTable()
{
    // The branch of the previous call: a new branch starts at the top of the
    // table, the same branch keeps the planner's place.
    static int previousBranch = INT_MIN;

    // Falls back to the top cell if the active cell cannot be read.
    Point active = MakePoint(1, 1);
    GetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, active);
    // Edit starts dimmed; fillCourseSelectTable enables it once a row is added.
    DeleteTableRows(courseSelPanel, COURSE_SEL_TABLE, 1, -1);
    SetCtrlAttribute(courseSelPanel, COURSE_SEL_EDIT, ATTR_DIMMED, 1);

    int branches = 0;
    GetNumListItems(courseSelPanel, COURSE_SEL_BRANCH, branches);
    // No branches: the table stays empty and adding a branch is dimmed.
    if (branches < 1) {
        SetCtrlAttribute(courseSelPanel, COURSE_SEL_ADDBRANCH, ATTR_DIMMED, 1);
        return;
    }
    int branchId = 0;
    GetCtrlVal(courseSelPanel, COURSE_SEL_BRANCH, branchId);
    // Branch id 0 dims adding a branch, and fillCourseSelectTable then lists by programme and year
    // instead.
    SetCtrlAttribute(courseSelPanel, COURSE_SEL_ADDBRANCH, ATTR_DIMMED, branchId == 0 ? 1 : 0);
    fillCourseSelectTable(branchId);

    // previousBranch starts at INT_MIN, so the first call always starts at the top.
    if (branchId != previousBranch)
        active = MakePoint(1, 1);
    previousBranch = branchId;
    int rows = 0;
    GetNumTableRows(courseSelPanel, COURSE_SEL_TABLE, rows);
    // The old place is kept only if that row still exists. An active row 12 in a table now 8 rows
    // long is dropped.
    if (active.y >= 1 && active.y <= rows)
        SetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, active);
    SetActiveCtrl(courseSelPanel, COURSE_SEL_TABLE);
}

void fillCourseSelectTable(int branchId)
{
    int programId = 0;
    int year = 1;
    GetCtrlVal(courseSelPanel, COURSE_SEL_PROGRAM, programId);
    GetCtrlVal(courseSelPanel, COURSE_SEL_YEAR, year);
    // Walks every slot of courseMap by index and skips empty slots.
    for (int i = 0; i < courseMap.count; i++) {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
        if (course == nullptr)
            continue;
        bool listed;
        if (branchId != 0) {
            // Once per course, even when its branch list names the branch twice.
            listed = IntListContains(&course->branches, branchId);
        } else {
            // Programme 0 stands for every course that has the chosen year.
            listed = courseHasYear(course, year) &&
                     (programId == 0 || courseHasProgramYear(course, programId, year));
        }
        // The edit button is enabled after the first successful insert.
        if (listed && addCourseTableRow(courseSelPanel, COURSE_SEL_TABLE, course) > 0)
            SetCtrlAttribute(courseSelPanel, COURSE_SEL_EDIT, ATTR_DIMMED, 0);
    }
}
