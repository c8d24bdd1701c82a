// The weeks view, the tutor and room occupancy views and the obligations
// reports driven through their real panels: opened from the main window's
// menus, buttons and context menu, redrawn when the timetable changes, and
// closed again.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "platform/msgformat.h"

#include "ctrlread.h"
#include "model/weekgrid.h"
#include "panels/izberi_izvajalec.h"
#include "panels/obv_skup.h"
#include "panels/obveznosti.h"
#include "panels/room_view.h"
#include "panels/tutor_view.h"
#include "panels/week_screen.h"
#include "platform/paneldef.h"
#include "schedule_uifixture.h"
#include "ui/gridediting.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/obligations.h"
#include "ui/occupancyviews.h"
#include "ui/resources.h"
#include "ui/weeksview.h"
#include "ui/weektable.h"
#include "ui/workspace.h"

using namespace scheduleui;

namespace {

// Each test starts with the workspace in the room view on ROOM_A at week 3; the views opened later
// read that week, which is why the tutor view's FROM and TO start at 3.
class ViewPanels : public ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        DisplayPanel(workspacePanel);
        // The lists are filled before ROOM_A is chosen, so the value set below is one the room
        // control already holds.
        fillRoomLists();
        fillTutorList();
        SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_ROOM);
        SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_A);
        SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 3);
        refreshWorkspace();
    }
    void TearDown() override
    {
        // Views a test left open are closed and the per-cell lesson counts cleared, so the next
        // test does not start with the views or counts of this one.
        closeOccupancyViews();
        clearCellScheduleCounts();
        ScheduleUiTest::TearDown();
    }

    // Gives -1 when the attribute cannot be read, which matches neither dimmed (1) nor live (0).
    static int menuDimmed(int item)
    {
        int dimmed = -1;
        GetMenuBarAttribute(menuBar(), item, ATTR_DIMMED, dimmed);
        return dimmed;
    }
    // The tab control has one page per day, indexed from 0; the page's handle is the panel that
    // holds that day's table.
    static int pageOf(int panel, int tab, int day)
    {
        int page = 0;
        EXPECT_GE(GetPanelHandleFromTabPage(panel, tab, day, page), 0);
        return page;
    }
    // The row label is the tutor's or room's name, which is how the tests tell rows apart after
    // sorting.
    static std::string rowLabel(int panel, int table, int row)
    {
        std::string label;
        GetTableRowAttribute(panel, table, row, ATTR_LABEL_TEXT, label);
        return label;
    }
    // A right click on the grid's cell, then "Show by weeks".
    static void openWeeksViewAt(int day, int unit)
    {
        // The menu answer must be queued first: the right click opens the context menu at once,
        // and the queued item is taken from it.
        uitest::answerNextPopupMenu(MAINPMENU_PM_VIEW_BY_WEEKS);
        ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Right), 0);
    }
    // Places a new lesson of the first turn part by a double click on the
    // main grid's empty cell and the lesson dialog, as the planner does.
    static void placeLessonOnGrid(int day, int unit)
    {
        // The two actions run in the order queued: the first dialog picks the first turn part, the
        // next confirms it. The double click (last argument true) is what opens the dialog.
        whenShown([] { EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 1), 0); });
        whenShown([] { EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0); });
        ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Left, true), 0);
    }
};

std::vector<std::string> callbacksNamed(const char *file)
{
    std::string error;
    // A panel file that cannot be read gives no names, so the checks on its callbacks fail instead
    // of the test stopping on an empty result.
    auto panels = paneldef::readPanelFile(std::string("panels/") + file, error);
    std::vector<std::string> names;
    if (panels)
        for (const paneldef::CallbackUse &use : paneldef::callbacksOf(*panels))
            names.push_back(use.callback);
    return names;
}

bool holds(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST_F(ViewPanels, EveryCommandIsBoundAndEveryPanelLoads)
{
    // An empty list means every callback the panel file names is registered with the program.
    for (const char *file : {"week_screen.uir", "tutor_view.uir", "room_view.uir", "obveznosti.uir", "obv_skup.uir"})
        EXPECT_EQ(FindUnregisteredCallbacks(file), std::vector<std::string>{}) << file;
    // The main window's panel must bind the four commands that open these views and the report.
    std::vector<std::string> main = callbacksNamed("workspace.uir");
    for (const char *name : {"WeeksViewCallback", "ViewTutorsCallback", "ViewRoomsCallback", "ObligationsCallback"})
        EXPECT_TRUE(holds(main, name)) << name;
    EXPECT_TRUE(holds(callbacksNamed("izberi_izvajalec.uir"), "TutorObligationCallback"));
}

TEST_F(ViewPanels, WeeksViewListsTheCellsLessonsUnderTheirWeeks)
{
    // Arguments after the room are day, first unit, length in units, first week and last week:
    // this lesson covers units 2 and 3 in weeks 1 to 15.
    addLesson(tp1, ROOM_A, 0, 2, 2, 1, 15);
    addLesson(tp2, ROOM_A, 0, 2, 2, 20, 30);
    // This lesson covers every week but sits in another room, so it must not appear; only weeks 1
    // to 15 and 20 to 30 hold text.
    addLesson(tp2, ROOM_B, 0, 2, 2, 1, 52);  // another room
    refreshWorkspace();
    openWeeksViewAt(0, 2);
    ASSERT_GT(weekScreenPanel, 0);
    EXPECT_EQ(uitest::popupDepth(), 1);

    std::string title;
    GetPanelAttribute(weekScreenPanel, ATTR_TITLE, title);
    EXPECT_EQ(title, "Lessons by weeks (Monday, 08:00)");
    int columns = 0;
    GetNumTableColumns(weekScreenPanel, WEEKSCREEN_TABLE, columns);
    // There is one column for each of the 52 weeks of the year.
    EXPECT_EQ(columns, 52);
    std::string label;
    GetTableColumnAttribute(weekScreenPanel, WEEKSCREEN_TABLE, 1, ATTR_LABEL_TEXT, label);
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    // A column label is the week's number followed by its first and last day, for example "1
    // [d1.m1. - d2.m2.]".
    getWeekBounds(1, &d1, &m1, &d2, &m2);
    EXPECT_EQ(label, std::to_string(1) + "  [" + std::to_string(d1) + "." + std::to_string(m1) + ". - " +
                         std::to_string(d2) + "." + std::to_string(m2) + "]");
    // The two ROOM_A lessons never share a week, so a single row holds both of them.
    EXPECT_EQ(tableRows(weekScreenPanel, WEEKSCREEN_TABLE), 1);
    for (int week = 1; week <= 52; week++) {
        SCOPED_TRACE(week);
        bool expected = week <= 15 || (week >= 20 && week <= 30);
        EXPECT_EQ(!cellText(weekScreenPanel, WEEKSCREEN_TABLE, week, 1).empty(), expected);
    }
    EXPECT_EQ(cellText(weekScreenPanel, WEEKSCREEN_TABLE, 20, 1), "Algorithms\nLectures\nNovak\nP1\n08:00 - 09:00\n");
    // The note on skipped lessons stays hidden while every lesson could be shown.
    EXPECT_EQ(ctrlVisible(weekScreenPanel, WEEKSCREEN_SKIPPED), 0);
    uitest::savePanelPng(weekScreenPanel, screenshotPath("weeks_view_fixture"));

    EXPECT_EQ(uitest::commit(weekScreenPanel, WEEKSCREEN_CLOSE), 0);
    // Closing the view resets the panel handle to 0, which the next opening relies on.
    EXPECT_EQ(weekScreenPanel, 0);
    EXPECT_EQ(uitest::popupDepth(), 0);
}

TEST_F(ViewPanels, AFullerWeekAddsRowsAndEscapeCloses)
{
    // Only week 10 is used: tp1 covers units 6 and 7, tp2 covers units 5 to 8, so both run at unit
    // 6.
    addLesson(tp1, ROOM_A, 2, 6, 2, 10, 10);
    addLesson(tp2, ROOM_A, 2, 5, 4, 9, 11);  // units 5 to 8
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 10);
    refreshWorkspace();
    openWeeksViewAt(2, 6);
    ASSERT_GT(weekScreenPanel, 0);
    // Two lessons share the cell in week 10, which takes two rows; week 9 has only tp2, so its row
    // 2 is empty.
    EXPECT_EQ(tableRows(weekScreenPanel, WEEKSCREEN_TABLE), 2);
    EXPECT_FALSE(cellText(weekScreenPanel, WEEKSCREEN_TABLE, 10, 2).empty());
    EXPECT_TRUE(cellText(weekScreenPanel, WEEKSCREEN_TABLE, 9, 2).empty());
    int height = 0, tableHeight = 0;
    GetPanelAttribute(weekScreenPanel, ATTR_HEIGHT, height);
    GetCtrlAttribute(weekScreenPanel, WEEKSCREEN_TABLE, ATTR_HEIGHT, tableHeight);
    // The window grows by 100 for each row: 124 + 2 × 100 = 324, and the table likewise 46 + 200 =
    // 246.
    EXPECT_EQ(height, 124 + 200);
    EXPECT_EQ(tableHeight, 46 + 200);
    // Control 0 sends the key to the panel itself, where Escape closes the view just as the close
    // button does.
    EXPECT_EQ(uitest::pressKey(weekScreenPanel, 0, KEY_ESCAPE), 0);
    EXPECT_EQ(weekScreenPanel, 0);
}

// Past five rows the table scrolls: the window never grows beyond the screen.
TEST_F(ViewPanels, ABusyCellScrollsInsteadOfGrowingTheWindow)
{
    addLesson(tp1, ROOM_A, 2, 6, 2, 10, 10);
    for (int start = 0; start < 6; start++)
        addLesson(tp2, ROOM_A, 2, start, 7 - start, 10, 10);  // each still runs at unit 6
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 10);
    refreshWorkspace();
    openWeeksViewAt(2, 6);
    ASSERT_GT(weekScreenPanel, 0);
    EXPECT_EQ(tableRows(weekScreenPanel, WEEKSCREEN_TABLE), 7);
    int height = 0;
    GetPanelAttribute(weekScreenPanel, ATTR_HEIGHT, height);
    // Seven rows, but the height stops at five: 124 + 5 × 100 = 624, and the table scrolls through
    // the other two.
    EXPECT_EQ(height, 124 + 5 * 100);
    EXPECT_EQ(uitest::commit(weekScreenPanel, WEEKSCREEN_CLOSE), 0);
}

TEST_F(ViewPanels, TutorViewFollowsTheMainWindowWithoutReopening)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    ASSERT_GT(tutorViewPanel, 0);
    EXPECT_TRUE(uitest::panelVisible(tutorViewPanel));
    // The item stays live while the view is open: chosen again, it brings
    // the same view forward (the main window may have covered it).
    EXPECT_EQ(menuDimmed(MENUBAR_ANALYSIS_TUTORS), 0);
    const int opened = tutorViewPanel;
    const int live = uitest::livePanelCount();
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    EXPECT_EQ(tutorViewPanel, opened);
    EXPECT_EQ(uitest::livePanelCount(), live);
    EXPECT_TRUE(uitest::panelVisible(tutorViewPanel));
    // FROM and TO follow the main window's week, which SetUp set to 3.
    EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_FROM), 3);
    EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_TO), 3);
    EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_OCCUPIED_C), occupiedColor);

    ASSERT_EQ(uitest::chooseTabPage(tutorViewPanel, TUTORVIEW_TAB, 2), 0);  // Wednesday
    EXPECT_EQ(tutorViewDay(), 2);
    const int page = pageOf(tutorViewPanel, TUTORVIEW_TAB, 2);
    const int table = tutorViewTableForDay(2);
    // The fixture has two tutors, listed by surname, so Kranjc comes before Novak.
    ASSERT_EQ(tableRows(page, table), 2);
    EXPECT_EQ(rowLabel(page, table, 1), "Kranjc Bor");
    EXPECT_EQ(rowLabel(page, table, 2), "Novak Ana");
    std::string unitLabel;
    // Only some unit columns carry an hour label: column 3 reads "08" and column 4 is blank.
    GetTableColumnAttribute(page, table, 3, ATTR_LABEL_TEXT, unitLabel);
    EXPECT_EQ(unitLabel, "08");
    GetTableColumnAttribute(page, table, 4, ATTR_LABEL_TEXT, unitLabel);
    EXPECT_EQ(unitLabel, "");
    // Columns are the unit plus 1, so column 9 is unit 8; row 2 is Novak, with nothing placed
    // there yet.
    EXPECT_EQ(cellColour(page, table, 9, 2), VAL_TRANSPARENT);

    // The lesson is placed through the main grid while the view stays open; the view recolours
    // Novak's cell at once, and Kranjc's row stays clear.
    placeLessonOnGrid(2, 8);
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(cellColour(page, table, 9, 2), occupiedColor);
    EXPECT_EQ(cellColour(page, table, 9, 1), VAL_TRANSPARENT);
    uitest::savePanelPng(tutorViewPanel, screenshotPath("tutor_view_fixture"));

    // Closing keeps the day: Wednesday again, for the main window's week.
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 5);
    ASSERT_EQ(uitest::commit(tutorViewPanel, TUTORVIEW_QUIT), 0);
    EXPECT_EQ(tutorViewPanel, 0);
    EXPECT_EQ(menuDimmed(MENUBAR_ANALYSIS_TUTORS), 0);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    int active = -1;
    GetActiveTabPage(tutorViewPanel, TUTORVIEW_TAB, active);
    EXPECT_EQ(active, 2);
    EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_FROM), 5);
}

// The view redraws only what changed: a tutor added or removed while it is
// open moves the rows below, and the lessons move with their tutor.
TEST_F(ViewPanels, TutorRowsFollowTutorsAddedAndRemoved)
{
    // Day 0, units 4 and 5, week 3 only: Novak's row 2, column 5, in the week the view opens on.
    addLesson(tp1, ROOM_A, 0, 4, 2, 3, 3);  // Novak
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    const int page = pageOf(tutorViewPanel, TUTORVIEW_TAB, 0);
    const int table = tutorViewTableForDay(0);
    EXPECT_EQ(cellColour(page, table, 5, 2), occupiedColor);

    // Adams sorts before the other two, so the refresh pushes Novak down to row 3 and his lesson's
    // colour moves with him.
    addTutor(3, "Adams", "Cid");  // sorts first
    refreshWorkspace();
    ASSERT_EQ(tableRows(page, table), 3);
    EXPECT_EQ(rowLabel(page, table, 1), "Adams Cid");
    EXPECT_EQ(rowLabel(page, table, 3), "Novak Ana");
    EXPECT_EQ(cellColour(page, table, 5, 2), VAL_TRANSPARENT);
    EXPECT_EQ(cellColour(page, table, 5, 3), occupiedColor);

    // Lowering the count takes Adams out of the list again; the rows move back up and the colour
    // returns to row 2.
    tutorCount = 2;  // Adams gone again
    refreshWorkspace();
    ASSERT_EQ(tableRows(page, table), 2);
    EXPECT_EQ(rowLabel(page, table, 1), "Kranjc Bor");
    EXPECT_EQ(cellColour(page, table, 5, 2), occupiedColor);
    EXPECT_EQ(cellColour(page, table, 5, 1), VAL_TRANSPARENT);
}

TEST_F(ViewPanels, FromAndToWeeksStayInOrder)
{
    // Both lessons are Novak's, on day 0 at unit 4, one in week 3 and one in week 7.
    addLesson(tp1, ROOM_A, 0, 4, 2, 3, 3);
    addLesson(tp2, ROOM_B, 0, 4, 2, 7, 7);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    const int page = pageOf(tutorViewPanel, TUTORVIEW_TAB, 0);
    const int table = tutorViewTableForDay(0);
    struct Case {
        const char *name;
        int control, week;
        int from, to, color;
    } cases[] = {
        {"TO after FROM widens the range", TUTORVIEW_TO, 10, 3, 10, overOccupiedColor},
        {"FROM after TO moves TO", TUTORVIEW_FROM, 12, 12, 12, VAL_TRANSPARENT},
        {"TO before FROM moves FROM", TUTORVIEW_TO, 7, 7, 7, occupiedColor},
        {"FROM back to week 1", TUTORVIEW_FROM, 1, 1, 7, overOccupiedColor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The week choices are indexed from 0, so week w is item w − 1. The cases run in order,
        // each starting from the last one's range: 3–10 holds both lessons, so the cell is
        // overOccupied; 12–12 holds neither; 7–7 holds one, so it is occupied; 1–7 holds both
        // again.
        ASSERT_EQ(uitest::chooseItem(tutorViewPanel, c.control, c.week - 1), 0);
        EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_FROM), c.from);
        EXPECT_EQ(ctrlValue(tutorViewPanel, TUTORVIEW_TO), c.to);
        EXPECT_EQ(cellColour(page, table, 5, 2), c.color);  // Novak, unit 4
    }
}

TEST_F(ViewPanels, RoomViewShowsReservationsAndLessonsPerRoom)
{
    WeekGrid reserved;
    reserved.codes[0][0] = 2;
    // The second room gets a reservation with code 2 at day 0, unit 0 for weeks 1 to 10, which
    // takes in the view's week 3.
    ASSERT_EQ(insertPeriodGrid(&roomArray[1].reservations, 1, 10, &reserved), 0);
    addLesson(tp1, ROOM_A, 0, 2, 2, 3, 3);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_ROOMS), 0);
    ASSERT_GT(roomViewPanel, 0);
    EXPECT_EQ(menuDimmed(MENUBAR_ANALYSIS_ROOMS), 0);
    const int page = pageOf(roomViewPanel, ROOMSVIEW_TAB, 0);
    const int table = roomViewTableForDay(0);
    ASSERT_EQ(tableRows(page, table), 2);
    EXPECT_EQ(rowLabel(page, table, 1), formatRoomShortLabel(&roomArray[0]));
    // Row 1 is ROOM_A, whose lesson at unit 2 fills column 3; row 2's column 1 takes the colour of
    // the reservation's code.
    EXPECT_EQ(cellColour(page, table, 3, 1), occupiedColor);
    EXPECT_EQ(cellColour(page, table, 1, 2), gridCodeToColor(2));
    EXPECT_EQ(ctrlVisible(roomViewPanel, ROOMSVIEW_SKIPPED), 0);
    uitest::savePanelPng(roomViewPanel, screenshotPath("room_view_fixture"));
    ASSERT_EQ(uitest::pressKey(roomViewPanel, 0, KEY_ESCAPE), 0);
    EXPECT_EQ(roomViewPanel, 0);
    EXPECT_EQ(menuDimmed(MENUBAR_ANALYSIS_ROOMS), 0);
}

// A lesson whose course was deleted: every view still opens and says how
// many lessons it could not show.
TEST_F(ViewPanels, ALessonOfADeletedCourseIsCountedInEveryView)
{
    // The two lessons overlap at unit 3, which is why the room view below marks column 4
    // over-occupied.
    addLesson(tp1, ROOM_A, 0, 2, 2, 1, 10);  // units 2 and 3
    addLesson(tp1, ROOM_A, 0, 3, 2, 1, 10);  // units 3 and 4
    ASSERT_EQ(deleteCourseById(course->id), 0);
    refreshWorkspace();
    // Both lessons lose their course, so each view that needs the course reports 2 lessons it
    // could not show.
    std::string expected = formatMessage(VIEW_SKIPPED_LESSONS, 2);

    openWeeksViewAt(0, 3);
    ASSERT_GT(weekScreenPanel, 0);
    EXPECT_EQ(ctrlVisible(weekScreenPanel, WEEKSCREEN_SKIPPED), 1);
    EXPECT_EQ(ctrlText(weekScreenPanel, WEEKSCREEN_SKIPPED), expected);
    EXPECT_TRUE(cellText(weekScreenPanel, WEEKSCREEN_TABLE, 1, 1).empty());
    uitest::commit(weekScreenPanel, WEEKSCREEN_CLOSE);

    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    EXPECT_EQ(ctrlVisible(tutorViewPanel, TUTORVIEW_SKIPPED), 1);
    EXPECT_EQ(ctrlText(tutorViewPanel, TUTORVIEW_SKIPPED), expected);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_ROOMS), 0);
    ASSERT_GT(roomViewPanel, 0);  // the room is still there: its row shows the lessons
    EXPECT_EQ(cellColour(pageOf(roomViewPanel, ROOMSVIEW_TAB, 0), roomViewTableForDay(0), 4, 1), overOccupiedColor);
    // The room view needs no course to draw a lesson, so it shows both lessons and has nothing to
    // report as skipped.
    EXPECT_EQ(ctrlVisible(roomViewPanel, ROOMSVIEW_SKIPPED), 0);
}

TEST_F(ViewPanels, TutorObligationsFromTheMainWindowAndTheTutorList)
{
    // Four units over weeks 1 to 10 place the whole turn part, so allocated hours reach the plan
    // and the total turns fullyScheduledColor.
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);  // turn part 1 fully placed: 10 weeks of 2 hours
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_TUTOR);
    SetCtrlVal(workspacePanel, WORKSPACE_TUTOR, TUTOR_1);
    refreshWorkspace();
    int dimmed = -1;
    GetCtrlAttribute(workspacePanel, WORKSPACE_OBLIGATIONS, ATTR_DIMMED, dimmed);
    ASSERT_EQ(dimmed, 0);

    // The same checks run for both ways the report can be opened. An ASSERT inside the lambda
    // leaves only the lambda, not the test.
    auto check = [this] {
        ASSERT_GT(tutorObligationsPanel, 0);
        EXPECT_EQ(ctrlText(tutorObligationsPanel, OBL_TUTOR_NAME), "Ana Novak");
        ASSERT_EQ(tableRows(tutorObligationsPanel, OBL_TUTOR_TABLE), 1);
        EXPECT_EQ(cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 1, 1), "Algorithms");
        EXPECT_EQ(cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 2, 1), "Lectures");
        int parts = 0;
        GetTableCellVal(tutorObligationsPanel, OBL_TUTOR_TABLE, MakePoint(3, 1), parts);
        EXPECT_EQ(parts, 2);
        EXPECT_EQ(cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 4, 1), "1-10:2");
        EXPECT_EQ(cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 5, 1), "40 (20)");
        EXPECT_EQ(cellColour(tutorObligationsPanel, OBL_TUTOR_TABLE, 1, 1), VAL_TRANSPARENT);
        EXPECT_EQ(ctrlValue(tutorObligationsPanel, OBL_TUTOR_HRS_SUM), 40);
        EXPECT_EQ(ctrlValue(tutorObligationsPanel, OBL_TUTOR_ALLOC_HRS_SUM), 20);
        EXPECT_EQ(ctrlValue(tutorObligationsPanel, OBL_TUTOR_ALLOCATED_C), fullyScheduledColor);
    };
    // Queued before the button is pressed, since the report opens as a popup and this action also
    // closes it.
    whenShown([&] {
        check();
        uitest::savePanelPng(tutorObligationsPanel, screenshotPath("tutor_obligations_fixture"));
        EXPECT_EQ(uitest::commit(tutorObligationsPanel, OBL_TUTOR_QUIT), 0);
    });
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OBLIGATIONS), 0);
    EXPECT_EQ(tutorObligationsPanel, 0);

    // The same report from the tutor list, closed with Escape.
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0);
    // The tutor list is open as the first popup; the report opened from it must show up at depth
    // 2.
    ASSERT_EQ(uitest::popupDepth(), 1);
    int index = -1;
    // The list is searched by the tutor's value to find the index to select, so the report is for
    // TUTOR_1.
    ASSERT_GE(GetIndexFromValue(tutorSelPanel, TUTOR_SEL_RING, index, TUTOR_1), 0);
    SetCtrlIndex(tutorSelPanel, TUTOR_SEL_RING, index);
    // The report over the tutor list.
    whenAtLeastDepth(2, [&] {
        check();
        EXPECT_EQ(uitest::pressKey(tutorObligationsPanel, 0, KEY_ESCAPE), 0);
    });
    ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_OBLIGATION), 0);
    EXPECT_EQ(tutorObligationsPanel, 0);
    // The report is gone, but the tutor list is still open and is closed here.
    EXPECT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_QUIT), 0);
}

// A modular course's plan reads as its hours in total, never as the
// week-0 entry it is stored as.
TEST_F(ViewPanels, AModularPlanReadsAsItsHoursInTotal)
{
    CoursePart *p = addCoursePart("Seminar", 0, "0:12");
    p->course->type = MODULAR_COURSE;
    addTurnPart(addTurn(p, TUTOR_1), GROUP_1);
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_TUTOR);
    SetCtrlVal(workspacePanel, WORKSPACE_TUTOR, TUTOR_1);
    refreshWorkspace();
    std::string plan;
    whenShown([&] {
        ASSERT_GT(tutorObligationsPanel, 0);
        // TUTOR_1 also teaches Algorithms, so the Seminar row is found by its name. Its plan is
        // kept in the variable and checked only after the report has closed.
        for (int r = 1; r <= tableRows(tutorObligationsPanel, OBL_TUTOR_TABLE); r++)
            if (cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 1, r) == "Seminar")
                plan = cellText(tutorObligationsPanel, OBL_TUTOR_TABLE, 4, r);
        EXPECT_EQ(uitest::commit(tutorObligationsPanel, OBL_TUTOR_QUIT), 0);
    });
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OBLIGATIONS), 0);
    EXPECT_EQ(plan, formatMessage(OBL_MODULAR_PLAN, 12));
    EXPECT_EQ(plan, "modular, 12 hours in total");
}

TEST_F(ViewPanels, GroupObligationsHighlightPlacedTurnParts)
{
    addLesson(tp2, ROOM_A, 0, 0, 4, 1, 10);
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_GROUP);
    // The filter selects GROUP_2, whose turn part tp2 is placed in full by the lesson above.
    groupViewFilter = SelectionFilter{PROGRAM_1, 1, BRANCH_1, GROUP_2, -1, -1};
    refreshWorkspace();
    whenShown([&] {
        ASSERT_GT(groupObligationsPanel, 0);
        EXPECT_EQ(ctrlText(groupObligationsPanel, OBL_GROUP_NAME), "RI-2");
        ASSERT_EQ(tableRows(groupObligationsPanel, OBL_GROUP_TABLE), 2);
        EXPECT_EQ(cellText(groupObligationsPanel, OBL_GROUP_TABLE, 1, 1), "Algorithms");
        // Column 3 of the placed turn part takes the fully-scheduled colour, while the Databases
        // row, with nothing placed, stays clear.
        EXPECT_EQ(cellColour(groupObligationsPanel, OBL_GROUP_TABLE, 3, 1), fullyScheduledColor);
        EXPECT_EQ(cellText(groupObligationsPanel, OBL_GROUP_TABLE, 1, 2), "Databases");
        EXPECT_EQ(cellColour(groupObligationsPanel, OBL_GROUP_TABLE, 3, 2), VAL_TRANSPARENT);
        uitest::savePanelPng(groupObligationsPanel, screenshotPath("group_obligations_fixture"));
        EXPECT_EQ(uitest::commit(groupObligationsPanel, OBL_GROUP_QUIT), 0);
    });
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OBLIGATIONS), 0);
    EXPECT_EQ(groupObligationsPanel, 0);
}

TEST_F(ViewPanels, AnUnknownTutorOrGroupOpensNoReport)
{
    // 4711 matches no tutor or group of the fixture; both calls return -1 without opening a panel
    // or logging any popup, not even an error message.
    EXPECT_EQ(showTutorObligations(4711), -1);
    EXPECT_EQ(showGroupObligations(4711), -1);
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
}
