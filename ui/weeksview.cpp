/*
 * Builds the weeks popup. loadWeekScreen discards any earlier view, resets the fill counts and
 * loads the panel with 52 week columns and one row. showWeeksView finds the clicked cell's
 * lessons, titles the panel with the day and start label, and writes each lesson's text into every
 * week column it covers, adding rows when a column fills. weekScreenPanel and screen are shared by
 * these steps, and addWeekScreenText does nothing while no panel is loaded. The Close button,
 * Escape and a shut-down step all end in closeWeekScreen.
 */
#include "ui/weeksview.h"

#include <algorithm>
#include <cstdio>

#include "engine/weekscell.h"
#include "model/calendar.h"
#include "model/options.h"
#include "model/scheduledunits.h"
#include "panels/week_screen.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/gridediting.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/plugins.h"
#include "ui/viewkeys.h"

int weekScreenPanel = 0;

namespace {

constexpr int WEEK_COLUMN_WIDTH = 120;
constexpr int WEEK_ROW_HEIGHT = 100;
// 8 columns of 120 make a 960-wide table, and the rest of the 52 scroll sideways.
constexpr int VISIBLE_WEEK_COLUMNS = 8;
// Rows beyond this many make the table scroll instead of the window grow,
// so a busy cell never pushes the window past the screen.
constexpr int MAX_GROWN_ROWS = 5;

// used[i] counts the filled cells of column i+1 and never exceeds rows; rows counts table rows
// whether or not the window grew for them.
struct WeekScreenState {
    int rows = 0;                       // rows of the table
    int used[WEEKS_IN_YEAR] = {};       // cells used in each week's column
};
WeekScreenState screen;

// Reads the attribute and writes it back larger by the given amount, which may be negative.
void growControl(int panel, int control, int attribute, int by)
{
    int value = 0;
    GetCtrlAttribute(panel, control, attribute, value);
    SetCtrlAttribute(panel, control, attribute, value + by);
}

void growPanel(int panel, int attribute, int by)
{
    int value = 0;
    GetPanelAttribute(panel, attribute, value);
    SetPanelAttribute(panel, attribute, value + by);
}

// Room and tutor come from the main window's controls; group, course and student come from their
// views' filter records; any other mode gives -1.
int objectOfView(int mode)
{
    int id = 0;
    switch (mode) {
    case WEEKS_VIEW_ROOM:
        GetCtrlVal(workspacePanel, WORKSPACE_ROOM, id);
        return id;
    case WEEKS_VIEW_TUTOR:
        GetCtrlVal(workspacePanel, WORKSPACE_TUTOR, id);
        return id;
    case WEEKS_VIEW_GROUP:
        return groupViewFilter.groupId;
    case WEEKS_VIEW_COURSE:
        return courseViewFilter.courseId;
    case WEEKS_VIEW_STUDENT:
        return studentViewFilter.studentId;
    default:
        return -1;
    }
}

}  // namespace

// The handle test lets a new load and the shut-down step call this whether or not the view is
// open.
void closeWeekScreen()
{
    if (weekScreenPanel <= 0)
        return;
    RemovePopup(weekScreenPanel);
    DiscardPanel(weekScreenPanel);
    weekScreenPanel = 0;
}

// Each label shows the week number and its date range, so week 3 from 15.1. to 21.1. reads "3
// [15.1. - 21.1.]". The panel width adds the table's left margin on both sides (left 10 gives
// 980), and the Close button is centred in it.
void setupWeekScreenColumns()
{
    InsertTableColumns(weekScreenPanel, WEEKSCREEN_TABLE, -1, WEEKS_IN_YEAR);
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        int firstDay = 0, firstMonth = 0, lastDay = 0, lastMonth = 0;
        getWeekBounds(week, &firstDay, &firstMonth, &lastDay, &lastMonth);
        char label[64];
        std::snprintf(label, sizeof label, "%d  [%d.%d. - %d.%d]", week, firstDay, firstMonth, lastDay, lastMonth);
        SetTableColumnAttribute(weekScreenPanel, WEEKSCREEN_TABLE, week, ATTR_COLUMN_WIDTH, WEEK_COLUMN_WIDTH);
        SetTableColumnAttribute(weekScreenPanel, WEEKSCREEN_TABLE, week, ATTR_LABEL_TEXT, label);
        SetTableColumnAttribute(weekScreenPanel, WEEKSCREEN_TABLE, week, ATTR_CELL_JUSTIFY, VAL_CENTER_JUSTIFIED);
    }
    // Eight weeks in sight; the others scroll.
    const int tableWidth = VISIBLE_WEEK_COLUMNS * WEEK_COLUMN_WIDTH;
    int tableLeft = 0;
    GetCtrlAttribute(weekScreenPanel, WEEKSCREEN_TABLE, ATTR_LEFT, tableLeft);
    SetCtrlAttribute(weekScreenPanel, WEEKSCREEN_TABLE, ATTR_WIDTH, tableWidth);
    const int panelWidth = tableWidth + 2 * tableLeft;
    SetPanelAttribute(weekScreenPanel, ATTR_WIDTH, panelWidth);
    int closeWidth = 0;
    GetCtrlAttribute(weekScreenPanel, WEEKSCREEN_CLOSE, ATTR_WIDTH, closeWidth);
    SetCtrlAttribute(weekScreenPanel, WEEKSCREEN_CLOSE, ATTR_LEFT, (panelWidth - closeWidth) / 2);
    SetCtrlAttribute(weekScreenPanel, WEEKSCREEN_SKIPPED, ATTR_WIDTH, tableWidth);
}

// Rows are 100 high. The first five each grow the panel and table by 100 and move Close down; from
// the sixth on, only the table gains a row and it scrolls.
void addWeekScreenRow()
{
    InsertTableRows(weekScreenPanel, WEEKSCREEN_TABLE, -1, 1);
    screen.rows++;
    SetTableRowAttribute(weekScreenPanel, WEEKSCREEN_TABLE, screen.rows, ATTR_ROW_HEIGHT, WEEK_ROW_HEIGHT);
    if (screen.rows > MAX_GROWN_ROWS)
        return;
    // The window is centred when it is shown, so growing it here keeps it
    // centred on the screen.
    growPanel(weekScreenPanel, ATTR_HEIGHT, WEEK_ROW_HEIGHT);
    growControl(weekScreenPanel, WEEKSCREEN_TABLE, ATTR_HEIGHT, WEEK_ROW_HEIGHT);
    growControl(weekScreenPanel, WEEKSCREEN_CLOSE, ATTR_TOP, WEEK_ROW_HEIGHT);
}

// A column whose count equals rows is full, so one row is added for all columns; the cell written
// is column weekIndex+1, row equal to the new count. Indices outside 0..51 are dropped.
void addWeekScreenText(const std::string &text, int weekIndex)
{
    if (weekScreenPanel <= 0 || weekIndex < 0 || weekIndex >= WEEKS_IN_YEAR)
        return;
    if (screen.used[weekIndex] == screen.rows)
        addWeekScreenRow();
    screen.used[weekIndex]++;
    SetTableCellVal(weekScreenPanel, WEEKSCREEN_TABLE, MakePoint(weekIndex + 1, screen.used[weekIndex]), text);
}

// A lesson with no description is left out entirely. Weeks from lessonWeekColumns are 1-based, and
// the 0 and -1 starting values give an empty loop if it sets neither.
void addScheduleToWeekScreen(const ScheduleEntity *lesson)
{
    const std::string text = formatScheduleDescription(lesson);
    if (text.empty())
        return;
    int first = 0, last = -1;
    lessonWeekColumns(lesson, first, last);
    for (int week = first; week <= last; week++)
        addWeekScreenText(text, week - 1);
}

// A failed load leaves the handle 0, as closeWeekScreen and addWeekScreenText expect.
int loadWeekScreen()
{
    closeWeekScreen();
    screen = WeekScreenState();
    weekScreenPanel = loadLangPanel(0, "week_screen.uir", WEEKSCREEN, uiLanguage);
    if (weekScreenPanel < 0) {
        weekScreenPanel = 0;
        return -1;
    }
    setupWeekScreenColumns();
    addWeekScreenRow();
    return 0;
}

// When no lessons can be found, the function returns before any panel is loaded. A day or unit out
// of range leaves its part of the title blank, and the skipped-lessons line appears only when some
// were skipped.
void showWeeksView(int mode, int objectId, int day, int unit)
{
    WeeksCellLessons found;
    if (findWeeksCellLessons(mode, objectId, day, unit, found) < 0) {
        std::printf("This really should not happen...\n");
        return;
    }
    if (loadWeekScreen() < 0)
        return;

    std::string title;
    GetPanelAttribute(weekScreenPanel, ATTR_TITLE, title);
    title += " (";
    if (day >= 0 && day < GRID_DAYS)
        title += MAIN_FULL_DOW[day];
    title += ", ";
    if (unit >= 0 && unit < GRID_UNITS)
        title += startTimeLabels[unit];
    title += ")";
    SetPanelAttribute(weekScreenPanel, ATTR_TITLE, title);

    for (const ScheduleEntity *lesson : found.lessons)
        addScheduleToWeekScreen(lesson);

    if (found.skipped > 0) {
        SetCtrlVal(weekScreenPanel, WEEKSCREEN_SKIPPED, formatMessage(VIEW_SKIPPED_LESSONS, found.skipped));
        SetCtrlAttribute(weekScreenPanel, WEEKSCREEN_SKIPPED, ATTR_VISIBLE, 1);
    }
    InstallPopup(weekScreenPanel);
}

// The ring index is the view mode. clickedCell is the 1-based table point of the grid, with the
// column as day and the row as unit, so the first cell gives day 0 and unit 0.
void WeeksViewCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    int mode = -1;
    GetCtrlIndex(workspacePanel, WORKSPACE_RING, mode);
    if (mode < WEEKS_VIEW_ROOM || mode > WEEKS_VIEW_STUDENT) {
        std::printf("This really should not happen...\n");
        return;
    }
    showWeeksView(mode, objectOfView(mode), clickedCell.x - 1, clickedCell.y - 1);
}

int CloseWeekViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        closeWeekScreen();
    return 0;
}

// F1 is served inside viewKeyPressed; only Escape needs action here.
int WeekScreenCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (viewKeyPressed(event, eventData1) == VIEW_KEY_ESCAPE)
        closeWeekScreen();
    return 0;
}

// The shut-down step closes a view left open when the program ends.
void registerWeeksViewCallbacks()
{
    REGISTER_CALLBACK(WeeksViewCallback);
    REGISTER_CALLBACK(CloseWeekViewCallback);
    REGISTER_CALLBACK(WeekScreenCallback);
    addShutdownStep(closeWeekScreen);
}
