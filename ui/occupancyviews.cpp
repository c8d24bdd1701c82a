/*
 * Keeps two occupancy windows, one listing tutors and one listing rooms, each described by an
 * OccupancyView record that holds its panel file, its control constants, a pointer to its exported
 * panel handle and a per-day cache of what its table shows. Opening a view loads the panel, sets
 * the legend colours, sets both week rings to the selected week and draws the remembered day page.
 * drawView asks the engine for the rows of one day and week range, then compares them with the
 * cache so that only changed row labels and cell colours reach the table. The tab, week and close
 * callbacks find their view by comparing panel handles, then redraw or close it. Closing discards
 * the panel and clears the caches but keeps the day page, and a shutdown step closes both views.
 */
#include "ui/occupancyviews.h"

#include <array>
#include <string>
#include <vector>

#include "engine/occupancyrows.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/room_view.h"
#include "panels/tutor_view.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/plugins.h"
#include "ui/resources.h"
#include "ui/viewkeys.h"
#include "ui/weektable.h"

// Other modules read these handles, and viewOfPanel compares against them to find the view a
// callback belongs to.
int tutorViewPanel = 0;
int roomViewPanel = 0;

namespace {

constexpr int UNIT_COLUMN_WIDTH = 20;

// Both panel files give their day pages the same constants.
constexpr int dayTables[GRID_DAYS] = {TABPANEL_1_TABLE, TABPANEL_2_TABLE, TABPANEL_3_TABLE,
                                      TABPANEL_4_TABLE, TABPANEL_5_TABLE, TABPANEL_6_TABLE};

// What a day page's table shows now, row by row, so a redraw touches only
// the labels and cells that changed: building 500 rows anew after every
// change of the timetable would make the main window sluggish.
struct ShownTable {
    // While this is false, matchRows rebuilds the whole page instead of comparing.
    bool built = false;
    std::vector<std::string> rowLabels;
    std::vector<std::string> columnLabels;
    // Holds the last state code painted in each row and unit; cells that still hold the same code
    // are not touched again.
    std::vector<std::array<int, GRID_UNITS>> cells;
};

struct OccupancyView {
    // The view's panel file and controls.
    const char *file;
    int panelConst;
    // Points at the exported handle, so opening and closing the view updates tutorViewPanel or
    // roomViewPanel directly.
    int *panel;
    int menuItem;
    // Control ids for the FROM and TO week rings, the day tab and the skipped-lessons message.
    int from, to, tab, skipped;
    // Chooses the tutor engine call, the tutor labels and the tutor table setup; otherwise the
    // room versions are used.
    bool tutors;
    // Lives for the run.
    int day = 0;
    ShownTable shown[GRID_DAYS];  // per day page, while the view is open
};

OccupancyView tutorView{"tutor_view.uir", TUTORVIEW, &tutorViewPanel, MENUBAR_ANALYSIS_TUTORS,
                        TUTORVIEW_FROM, TUTORVIEW_TO, TUTORVIEW_TAB, TUTORVIEW_SKIPPED, true, 0, {}};
OccupancyView roomView{"room_view.uir", ROOMSVIEW, &roomViewPanel, MENUBAR_ANALYSIS_ROOMS,
                       ROOMSVIEW_FROM, ROOMSVIEW_TO, ROOMSVIEW_TAB, ROOMSVIEW_SKIPPED, false, 0, {}};

int tableForDay(int day)
{
    return day >= 0 && day < GRID_DAYS ? dayTables[day] : -1;
}

// Only the even units (0, 2, 4, …) get the first two characters of their start-time label, and the
// odd units stay empty, so 15 of the 30 columns carry text.
std::vector<std::string> unitColumnLabels()
{
    std::vector<std::string> labels(GRID_UNITS);
    for (int unit = 0; unit < GRID_UNITS; unit += 2)
        labels[unit] = std::string(startTimeLabels[unit]).substr(0, 2);
    return labels;
}

// Produces one label per id, in the same order; a tutor id with no record gives an empty label so
// rows stay aligned.
std::vector<std::string> rowLabelsOf(const OccupancyView &view, const std::vector<int> &ids)
{
    std::vector<std::string> labels;
    labels.reserve(ids.size());
    for (int id : ids) {
        if (view.tutors) {
            const Tutor *tutor = getTutorById(id);
            labels.push_back(tutor != nullptr ? formatMessage("%s %s", tutor->surname, tutor->name) : std::string());
        } else {
            labels.push_back(formatRoomShortLabel(getRoomById(roomArray, roomCount, id)));
        }
    }
    return labels;
}

// The three engine states have fixed colours; any other code goes to gridCodeToColor.
int colorOfState(int state)
{
    switch (state) {
    case OCCUPANCY_FREE:
        return VAL_TRANSPARENT;
    case OCCUPANCY_LESSON:
        return occupiedColor;
    case OCCUPANCY_OVERLAP:
        return overOccupiedColor;
    default:
        return gridCodeToColor(state);  // blocked, wanted, a room's reservations
    }
}

// sortTutorsForView yields indices into tutorArray, which are turned into ids here.
std::vector<int> sortedTutorIds()
{
    std::vector<int> ids;
    for (int index : sortTutorsForView())
        ids.push_back(tutorArray[index].id);
    return ids;
}

std::vector<int> roomIds()
{
    std::vector<int> ids;
    for (int i = 0; i < roomCount; i++)
        ids.push_back(roomArray[i].id);
    return ids;
}

// Rows are appended at the end and labelled from row 1; the insert is skipped for an empty list.
void insertLabelledRows(int page, int table, const std::vector<std::string> &rowLabels)
{
    if (!rowLabels.empty())
        InsertTableRows(page, table, -1, static_cast<int>(rowLabels.size()));
    for (std::size_t row = 0; row < rowLabels.size(); row++)
        SetTableRowAttribute(page, table, static_cast<int>(row) + 1, ATTR_LABEL_TEXT, rowLabels[row]);
}

// Every row and column deleted, then the 30 unit columns.
void rebuildColumns(int page, int table, const std::vector<std::string> &columnLabels)
{
    // The sizes are read first so that deletes run only on a table that still has rows or columns.
    int rows = 0, columns = 0;
    GetNumTableRows(page, table, rows);
    GetNumTableColumns(page, table, columns);
    if (rows > 0)
        DeleteTableRows(page, table, 1, -1);
    if (columns > 0)
        DeleteTableColumns(page, table, 1, columns);
    InsertTableColumns(page, table, -1, GRID_UNITS);
    for (int unit = 0; unit < GRID_UNITS; unit++) {
        SetTableColumnAttribute(page, table, unit + 1, ATTR_COLUMN_WIDTH, UNIT_COLUMN_WIDTH);
        SetTableColumnAttribute(page, table, unit + 1, ATTR_LABEL_TEXT, columnLabels[unit]);
    }
}

// Makes the table hold one row per label, changing only what differs from
// what it shows; the first drawing of a page builds it whole.
void matchRows(const OccupancyView &view, ShownTable &shown, int page, int table,
               const std::vector<std::string> &columnLabels, const std::vector<std::string> &rowLabels)
{
    // Rebuilds the page when it has never been built or its column labels differ. The cache then
    // takes rowLabels, and its cells are zeroed to match the cleared table.
    if (!shown.built || shown.columnLabels != columnLabels) {
        if (view.tutors)
            setupTutorViewTable(page, table);
        else
            setupRoomViewTable(page, table);
        shown.built = true;
        shown.columnLabels = columnLabels;
        shown.rowLabels = rowLabels;
        shown.cells.assign(rowLabels.size(), std::array<int, GRID_UNITS>{});
        return;
    }
    const std::size_t wanted = rowLabels.size();
    const std::size_t present = shown.rowLabels.size();
    // Surplus or missing rows are handled at the end of the table: with 12 shown and 10 wanted,
    // rows 11 and 12 are deleted; with 10 shown and 12 wanted, two rows are appended and their
    // cache rows are zeroed.
    if (wanted > present) {
        InsertTableRows(page, table, -1, static_cast<int>(wanted - present));
        shown.rowLabels.resize(wanted);
        shown.cells.resize(wanted, std::array<int, GRID_UNITS>{});
    } else if (wanted < present) {
        DeleteTableRows(page, table, static_cast<int>(wanted) + 1, static_cast<int>(present - wanted));
        shown.rowLabels.resize(wanted);
        shown.cells.resize(wanted);
    }
    // Only rows whose label changed are relabelled.
    for (std::size_t row = 0; row < wanted; row++) {
        if (shown.rowLabels[row] == rowLabels[row])
            continue;
        SetTableRowAttribute(page, table, static_cast<int>(row) + 1, ATTR_LABEL_TEXT, rowLabels[row]);
        shown.rowLabels[row] = rowLabels[row];
    }
}

void drawView(OccupancyView &view, int firstWeek, int lastWeek)
{
    const int panel = *view.panel;
    const int table = tableForDay(view.day);
    int page = 0;
    // Nothing is drawn while the view is closed, for a day with no table, or when the page handle
    // cannot be obtained.
    if (panel <= 0 || table < 0 || GetPanelHandleFromTabPage(panel, view.tab, view.day, page) < 0)
        return;

    OccupancyRows rows;
    if (view.tutors)
        computeTutorOccupancy(view.day, firstWeek, lastWeek, rows);
    else
        computeRoomOccupancy(view.day, firstWeek, lastWeek, rows);

    // The cache is per day page, because each page has its own table.
    ShownTable &shown = view.shown[view.day];
    matchRows(view, shown, page, table, unitColumnLabels(), rowLabelsOf(view, rows.ids));
    for (std::size_t row = 0; row < rows.cells.size(); row++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            int state = rows.cells[row][unit];
            if (state == shown.cells[row][unit])
                continue;
            SetTableCellAttribute(page, table, MakePoint(unit + 1, static_cast<int>(row) + 1), ATTR_TEXT_BGCOLOR,
                                  colorOfState(state));
            shown.cells[row][unit] = state;
        }
    }

    // The message text is set only for a positive count, and its visibility follows the count, so
    // an old text stays hidden at zero.
    if (rows.skipped > 0)
        SetCtrlVal(panel, view.skipped, formatMessage(VIEW_SKIPPED_LESSONS, rows.skipped));
    SetCtrlAttribute(panel, view.skipped, ATTR_VISIBLE, rows.skipped > 0 ? 1 : 0);
}

// After this, the next drawing of every page builds it from scratch.
void forgetShownTables(OccupancyView &view)
{
    for (ShownTable &shown : view.shown)
        shown = ShownTable();
}

void readWeeks(const OccupancyView &view, int &firstWeek, int &lastWeek)
{
    // Both weeks start at 1 before the rings are read.
    firstWeek = lastWeek = 1;
    GetCtrlVal(*view.panel, view.from, firstWeek);
    GetCtrlVal(*view.panel, view.to, lastWeek);
}

void refreshView(OccupancyView &view)
{
    // A closed view has handle 0 and is left alone.
    if (*view.panel <= 0)
        return;
    int firstWeek = 1, lastWeek = 1;
    readWeeks(view, firstWeek, lastWeek);
    drawView(view, firstWeek, lastWeek);
}

void openView(OccupancyView &view)
{
    // The view stays a window of its own that the main window can cover:
    // its menu item stays live and brings an open view back to the front.
    if (*view.panel > 0) {
        SetActivePanel(*view.panel);
        return;
    }
    // The panel is loaded in the interface language; on failure the handle stays 0.
    int panel = loadLangPanel(0, view.file, view.panelConst, uiLanguage);
    if (panel < 0)
        return;
    *view.panel = panel;
    // The new panel's tables are empty, so any cache left over is dropped.
    forgetShownTables(view);

    if (view.tutors) {
        SetCtrlVal(panel, TUTORVIEW_OCCUPIED_C, occupiedColor);
        SetCtrlVal(panel, TUTORVIEW_OVEROCCUPIED_C, overOccupiedColor);
        SetCtrlVal(panel, TUTORVIEW_TUT_BLOCKED_C, blockedColor);
        SetCtrlVal(panel, TUTORVIEW_TUT_WANTED_C, wantedColor);
    } else {
        SetCtrlVal(panel, ROOMSVIEW_OCCUPIED_C, occupiedColor);
        SetCtrlVal(panel, ROOMSVIEW_OVEROCCUPIED_C, overOccupiedColor);
        SetCtrlVal(panel, ROOMSVIEW_COLOR_1, blockedColor);
        SetCtrlVal(panel, ROOMSVIEW_COLOR_2, reservationColor2);
        SetCtrlVal(panel, ROOMSVIEW_COLOR_3, reservationColor3);
        SetCtrlVal(panel, ROOMSVIEW_COLOR_4, reservationColor4);
    }
    // Both rings start on the selected week, so the first drawing covers that single week.
    fillWeekLists(panel, view.from, view.to);
    const int week = getSelectedWeek();
    SetCtrlVal(panel, view.from, week);
    SetCtrlVal(panel, view.to, week);

    // The remembered day page is made active before drawing, because drawView draws only view.day.
    SetActiveTabPage(panel, view.tab, view.day);
    drawView(view, week, week);
    DisplayPanel(panel);
}

void closeView(OccupancyView &view)
{
    if (*view.panel <= 0)
        return;
    HidePanel(*view.panel);
    // The handle is zeroed after discarding, which marks the view as closed for every other
    // function here.
    DiscardPanel(*view.panel);
    *view.panel = 0;
    forgetShownTables(view);
}

OccupancyView *viewOfPanel(int panel)
{
    // The positive check keeps a closed view, whose handle is 0, from matching.
    if (panel > 0 && panel == tutorViewPanel)
        return &tutorView;
    if (panel > 0 && panel == roomViewPanel)
        return &roomView;
    return nullptr;
}

// FROM and TO stay in order: the ring the planner did not touch follows.
void weeksChanged(int panel, bool fromChanged)
{
    OccupancyView *view = viewOfPanel(panel);
    if (view == nullptr)
        return;
    int firstWeek = 1, lastWeek = 1;
    readWeeks(*view, firstWeek, lastWeek);
    // If FROM is moved to 7 while TO is 5, TO becomes 7; if TO is moved to 5 while FROM is 7, FROM
    // becomes 5.
    if (lastWeek < firstWeek) {
        if (fromChanged) {
            lastWeek = firstWeek;
            SetCtrlVal(panel, view->to, lastWeek);
        } else {
            firstWeek = lastWeek;
            SetCtrlVal(panel, view->from, firstWeek);
        }
    }
    drawView(*view, firstWeek, lastWeek);
}

int tabChanged(int panel, int event, int newPage)
{
    OccupancyView *view = viewOfPanel(panel);
    // eventData2 carries the new page index; indexes outside the day pages are ignored.
    if (event != EVENT_ACTIVE_TAB_CHANGE || view == nullptr || newPage < 0 || newPage >= GRID_DAYS)
        return 0;
    view->day = newPage;
    refreshView(*view);
    return 0;
}

// Closes only on commit and only for a known view panel.
int closeCommitted(int panel, int event)
{
    OccupancyView *view = viewOfPanel(panel);
    if (event == EVENT_COMMIT && view != nullptr)
        closeView(*view);
    return 0;
}

// Only the key that viewKeyPressed reports as Escape closes the view.
int viewKey(int panel, int event, int key)
{
    OccupancyView *view = viewOfPanel(panel);
    if (viewKeyPressed(event, key) == VIEW_KEY_ESCAPE && view != nullptr)
        closeView(*view);
    return 0;
}

}  // namespace

// These redraw using the weeks in the view's own rings.
void refreshTutorView() { refreshView(tutorView); }
void refreshRoomView() { refreshView(roomView); }
// These draw the given weeks without changing the rings, so the rings may then show other weeks
// than the table.
void updateTutorViewTable(int firstWeek, int lastWeek) { drawView(tutorView, firstWeek, lastWeek); }
void updateRoomViewTable(int firstWeek, int lastWeek) { drawView(roomView, firstWeek, lastWeek); }
int tutorViewTableForDay(int day) { return tableForDay(day); }
int roomViewTableForDay(int day) { return tableForDay(day); }
int tutorViewDay() { return tutorView.day; }
int roomViewDay() { return roomView.day; }

void insertTutorViewTableRows(int pagePanel, int table)
{
    insertLabelledRows(pagePanel, table, rowLabelsOf(tutorView, sortedTutorIds()));
}

void insertRoomViewTableRows(int pagePanel, int table)
{
    insertLabelledRows(pagePanel, table, rowLabelsOf(roomView, roomIds()));
}

// Both setups return GRID_UNITS, the number of columns they create.
int setupTutorViewTable(int pagePanel, int table)
{
    rebuildColumns(pagePanel, table, unitColumnLabels());
    insertTutorViewTableRows(pagePanel, table);
    return GRID_UNITS;
}

int setupRoomViewTable(int pagePanel, int table)
{
    rebuildColumns(pagePanel, table, unitColumnLabels());
    insertRoomViewTableRows(pagePanel, table);
    return GRID_UNITS;
}

// Resetting day makes the next opening start on the first page.
void closeOccupancyViews()
{
    closeView(tutorView);
    closeView(roomView);
    tutorView.day = 0;
    roomView.day = 0;
}

void ViewTutorsCallback(int menuBar, int menuItem, void *callbackData, int panel) { openView(tutorView); }
void ViewRoomsCallback(int menuBar, int menuItem, void *callbackData, int panel) { openView(roomView); }

int CloseTutorViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return closeCommitted(panel, event);
}
int CloseRoomViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return closeCommitted(panel, event);
}

int ViewTutorTabCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return tabChanged(panel, event, eventData2);
}
int ViewRoomTabCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return tabChanged(panel, event, eventData2);
}

// The FROM callbacks pass true and the TO callbacks false, which decides which ring is corrected
// when the order breaks.
int ViewTutorChangeFromWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2)
{
    if (event == EVENT_COMMIT)
        weeksChanged(panel, true);
    return 0;
}
int ViewRoomChangeFromWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2)
{
    if (event == EVENT_COMMIT)
        weeksChanged(panel, true);
    return 0;
}
int ViewTutorChangeToWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    if (event == EVENT_COMMIT)
        weeksChanged(panel, false);
    return 0;
}
int ViewRoomChangeToWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    if (event == EVENT_COMMIT)
        weeksChanged(panel, false);
    return 0;
}

// The pressed key arrives in eventData1.
int TutorViewCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    return viewKey(panel, event, eventData1);
}
int RoomViewCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    return viewKey(panel, event, eventData1);
}

void registerOccupancyViewCallbacks()
{
    REGISTER_CALLBACK(ViewTutorsCallback);
    REGISTER_CALLBACK(ViewRoomsCallback);
    REGISTER_CALLBACK(CloseTutorViewCallback);
    REGISTER_CALLBACK(CloseRoomViewCallback);
    REGISTER_CALLBACK(ViewTutorTabCallback);
    REGISTER_CALLBACK(ViewRoomTabCallback);
    REGISTER_CALLBACK(ViewTutorChangeFromWeekCallback);
    REGISTER_CALLBACK(ViewRoomChangeFromWeekCallback);
    REGISTER_CALLBACK(ViewTutorChangeToWeekCallback);
    REGISTER_CALLBACK(ViewRoomChangeToWeekCallback);
    REGISTER_CALLBACK(TutorViewCallback);
    REGISTER_CALLBACK(RoomViewCallback);
    // The shutdown step discards any open view panel.
    addShutdownStep(closeOccupancyViews);
}
