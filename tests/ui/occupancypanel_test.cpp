// The occupancy panel driven through its real controls: free and turn-part
// mode, the limits of the chosen lists, the week rings, the insert through
// the lesson dialog or at once, and the faults it must not have.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ctrlread.h"
#include "engine/occupancy.h"
#include "model/options.h"
#include "panels/zasedenost.h"
#include "platform/inifile.h"
#include "popupdepth.h"
#include "schedule_uifixture.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/resources.h"
#include "ui/workspace.h"

using namespace scheduleui;

namespace {

// Fixture for the occupancy panel tests. Each test either opens the panel from the menu path or
// prepares it for one turn part and runs it. It then answers the nested dialogs through whenShown
// and whenDepth handlers, which must be registered before the action that opens the dialog.
class OccupancyPanel : public ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        std::filesystem::create_directories("screenshots");
        // With quickInsert cleared, an insert goes through the lesson dialog;
        // QuickInsertStoresAtOnceOnlyForATurnPart sets it to show the other path.
        quickInsert = 0;
        lecturerMode = 0;
        // prepareOccupancyForTurnPart sets both ids, so they are zeroed here to keep one test's
        // turn part from carrying into the next.
        occupancyCourseId = occupancyTurnPartId = 0;
        // ClicksOffTheCellsDoNothing relies on this reset: it expects x to stay 0 after clicks
        // that hit no cell.
        occupancyClickedCell = Point{};
    }
    void TearDown() override
    {
        // The listener is global; the one TurnPartInsertOffersTheRunAndStoresTheLesson installs
        // writes through a pointer to that test's local counter, so it is removed before the next
        // test.
        setOccupancyInsertListener(nullptr);
        ScheduleUiTest::TearDown();
    }

    // Thin readers of the occupancy panel's controls, so each expectation names only the control
    // it checks.
    static int count(int list) { return listCount(occupancyPanel, list); }
    static std::vector<std::string> labels(int list) { return listLabels(occupancyPanel, list); }
    static int ctrl(int control) { return ctrlValue(occupancyPanel, control); }
    static int attr(int control, int attribute) { return ctrlAttribute(occupancyPanel, control, attribute); }
    static std::string cellText(int column, int row)
    {
        return ::cellText(occupancyPanel, OCCUPANCY_TABLE, column, row);
    }
    // A right click on the cell and the insert item of its menu.
    static void insertAt(int column, int row)
    {
        // The menu answer is queued first so that the popup menu opened by the right click finds
        // its choice waiting.
        uitest::answerNextPopupMenu(POPUPMENU_PM_INSERT);
        EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, column, row, uitest::Button::Right), 0);
    }
    static void quitPanel() { EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0); }
    // Ids start at 100 and names are Tutor0, Tutor1 and so on; the groups below follow the same
    // pattern.
    void addTutors(int n)
    {
        for (int i = 0; i < n; ++i)
            addTutor(100 + i, ("Tutor" + std::to_string(i)).c_str(), "X");
    }
    void addGroups(int n)
    {
        for (int i = 0; i < n; ++i)
            addGroup(100 + i, ("Group" + std::to_string(i)).c_str());
    }
};

TEST_F(OccupancyPanel, MenuOpensFreeModeWithEveryTutorAndGroupToChoose)
{
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 5);
    // Partial-insert mode and locked lists are left behind on purpose: opening from the menu must
    // reset both to whole insert and operable lists, as the checks below expect.
    enableSchedulePartiallyInsertMode(3, 4);
    setOccupancyListsOperable(0);  // as the course screen leaves it
    // Duration 4 from unit 6 covers rows 7 to 10 of the Tuesday column, so row 11 is the first
    // empty one. The room slot stays blank because the room list shows the first room, not ROOM_B.
    addLesson(tp1, ROOM_B, 1, 6, 4, 5, 5);  // not in the first room, which the list starts on
    whenShown([] {
        EXPECT_EQ(occupancyInsertMode, OCCUPANCY_INSERT_WHOLE);
        EXPECT_EQ(labels(OCCUPANCY_ALL_TUTORS), (std::vector<std::string>{"Kranjc Bor", "Novak Ana"}));
        EXPECT_EQ(count(OCCUPANCY_SEL_TUTORS), 0);
        EXPECT_EQ(labels(OCCUPANCY_ALL_GROUPS), (std::vector<std::string>{"RI-1", "RI-2"}));
        EXPECT_EQ(count(OCCUPANCY_ROOMS), 2);
        EXPECT_EQ(ctrl(OCCUPANCY_FROM), 5);
        EXPECT_EQ(ctrl(OCCUPANCY_TO), 5);
        EXPECT_EQ(attr(OCCUPANCY_ADD_TUTOR, ATTR_DIMMED), 0);
        EXPECT_EQ(attr(OCCUPANCY_SEL_GROUPS, ATTR_CTRL_MODE), VAL_NORMAL);
        EXPECT_EQ(attr(OCCUPANCY_ALL_TUTORS, ATTR_TEXT_BGCOLOR), VAL_WHITE);
        EXPECT_EQ(attr(OCCUPANCY_TABLE, ATTR_CTRL_MODE), VAL_INDICATOR);

        // Novak is chosen: the lesson of her turn is marked at the tutor
        // column, Tuesday from unit 6.
        EXPECT_EQ(SetCtrlIndex(occupancyPanel, OCCUPANCY_ALL_TUTORS, 1), 0);
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ADD_TUTOR), 0);
        EXPECT_EQ(labels(OCCUPANCY_SEL_TUTORS), (std::vector<std::string>{"Novak Ana"}));
        EXPECT_EQ(cellText(2, 7), "  T        ");
        EXPECT_EQ(cellText(2, 11), "");
        // Committing on the list of all groups adds its current item, here RI-1, just as the add
        // button does.
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ALL_GROUPS), 0);
        EXPECT_EQ(labels(OCCUPANCY_SEL_GROUPS), (std::vector<std::string>{"RI-1"}));
        EXPECT_EQ(cellText(2, 7), "  T G      ");
        EXPECT_TRUE(uitest::savePanelPng(occupancyPanel, screenshotPath("occupancy_panel_free")));
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_REMOVE_TUTOR), 0);
        EXPECT_EQ(count(OCCUPANCY_SEL_TUTORS), 0);
        EXPECT_EQ(cellText(2, 7), "    G      ");
        quitPanel();
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_OCCUPANCY), 0);
    // Quitting hides the panel, and the menu item returns only after that.
    EXPECT_FALSE(uitest::panelVisible(occupancyPanel));
}

TEST_F(OccupancyPanel, ASeventhTutorAndAnEleventhGroupAreRefused)
{
    // With the fixture's two tutors and two groups this makes 7 tutors and 11 groups. Choosing 6
    // and 10 therefore leaves exactly one in each list of all items, and the next add of each must
    // be refused.
    addTutors(5);
    addGroups(9);
    whenShown([] {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ALL_TUTORS), 0);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ADD_GROUP), 0);
        EXPECT_TRUE(uitest::popupLog().empty());
        const std::vector<std::string> tutors = labels(OCCUPANCY_SEL_TUTORS);
        const std::vector<std::string> groups = labels(OCCUPANCY_SEL_GROUPS);

        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ADD_TUTOR), 0);
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ALL_GROUPS), 0);
        // One error popup for each refused add, in the order the adds were made, and neither
        // chosen list changes.
        ASSERT_EQ(uitest::popupLog().size(), 2u);
        EXPECT_EQ(uitest::popupLog()[0].title, ERROR_TITLE);
        EXPECT_EQ(uitest::popupLog()[0].text, MAIN_TOO_MANY_TUTORS);
        EXPECT_EQ(uitest::popupLog()[1].text, MAIN_TOO_MANY_GROUPS);
        EXPECT_EQ(labels(OCCUPANCY_SEL_TUTORS), tutors);
        EXPECT_EQ(labels(OCCUPANCY_SEL_GROUPS), groups);
        EXPECT_EQ(count(OCCUPANCY_ALL_TUTORS), 1);
        EXPECT_EQ(count(OCCUPANCY_ALL_GROUPS), 1);

        // One removed: there is room for one again.
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_SEL_TUTORS), 0);
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_ADD_TUTOR), 0);
        EXPECT_EQ(count(OCCUPANCY_SEL_TUTORS), 6);
        EXPECT_EQ(uitest::popupLog().size(), 2u);
        quitPanel();
    });
    // The menu's callback is called directly with empty event arguments; it shows the panel and
    // returns after the quit inside the handler.
    ShowOccupancyCallback(0, 0, nullptr, 0);
}

TEST_F(OccupancyPanel, WeekRingsStayInOrder)
{
    whenShown([] {
        // Ring items count from 0, so item 9 is week 10 and item 19 is week 20. A From past To
        // pulls To up to 20, and a To below From pulls From down to 5.
        EXPECT_EQ(uitest::chooseItem(occupancyPanel, OCCUPANCY_TO, 9), 0);
        EXPECT_EQ(uitest::chooseItem(occupancyPanel, OCCUPANCY_FROM, 19), 0);
        EXPECT_EQ(ctrl(OCCUPANCY_FROM), 20);
        EXPECT_EQ(ctrl(OCCUPANCY_TO), 20);
        EXPECT_EQ(uitest::chooseItem(occupancyPanel, OCCUPANCY_FROM, 9), 0);
        EXPECT_EQ(uitest::chooseItem(occupancyPanel, OCCUPANCY_TO, 4), 0);
        EXPECT_EQ(ctrl(OCCUPANCY_FROM), 5);
        EXPECT_EQ(ctrl(OCCUPANCY_TO), 5);
        quitPanel();
    });
    ShowOccupancyCallback(0, 0, nullptr, 0);
}

TEST_F(OccupancyPanel, TurnPartInsertOffersTheRunAndStoresTheLesson)
{
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 2);
    int listened = 0;
    // The listener is a lambda without captures, so it reaches the counter through a static local,
    // which needs no capture.
    static int *listenedCount = nullptr;
    listenedCount = &listened;
    setOccupancyInsertListener([] { *listenedCount += 1; });
    // prepareOccupancyForTurnPart takes the rooms ring from the turn's room, checked at ROOM_B
    // below.
    tp1->turn->room_id = ROOM_B;
    ASSERT_EQ(prepareOccupancyForTurnPart(tp1, 1, 15), 0);
    EXPECT_EQ(occupancyCourseId, course->id);
    EXPECT_EQ(occupancyTurnPartId, tp1->id);
    EXPECT_EQ(labels(OCCUPANCY_SEL_TUTORS), (std::vector<std::string>{"Novak Ana"}));
    EXPECT_EQ(labels(OCCUPANCY_SEL_GROUPS), (std::vector<std::string>{"RI-1"}));
    EXPECT_EQ(ctrl(OCCUPANCY_ROOMS), ROOM_B);
    // In turn-part mode the tutor and group lists are fixed: buttons dimmed, lists as indicators
    // on a transparent background.
    EXPECT_EQ(attr(OCCUPANCY_ADD_GROUP, ATTR_DIMMED), 1);
    EXPECT_EQ(attr(OCCUPANCY_SEL_TUTORS, ATTR_CTRL_MODE), VAL_INDICATOR);
    EXPECT_EQ(attr(OCCUPANCY_SEL_TUTORS, ATTR_TEXT_BGCOLOR), VAL_TRANSPARENT);

    // Depth 1 is the occupancy panel and depth 2 the lesson dialog opened by its insert, so the
    // inner handler is registered before insertAt.
    whenDepth(1, [this] {
        whenDepth(2, [this] {
            // Plan 2 hours in weeks 1..10, nothing placed: one lesson of 4 units.
            EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 1);
            EXPECT_EQ(value(SCHEDULE_TO_WEEK), 10);
            EXPECT_EQ(value(SCHEDULE_DURATION), 4);
            // Day and begin come from the clicked cell, one less than column and row: cell (3, 9)
            // gives day 2 and unit 8.
            EXPECT_EQ(value(SCHEDULE_DAY), 2);
            EXPECT_EQ(value(SCHEDULE_BEGIN), 8);
            EXPECT_EQ(value(SCHEDULE_ROOM), ROOM_B);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        });
        insertAt(3, 9);
        ASSERT_EQ(scheduleEntityCount, 1);
        EXPECT_EQ(scheduleEntityArray[0].turn_part_id, tp1->id);
        EXPECT_EQ(scheduleEntityArray[0].fromWeek, 1);
        EXPECT_EQ(scheduleEntityArray[0].toWeek, 10);
        // The 4 units cover rows 9 to 12, and each now shows all three markers because room, tutor
        // and group are the ones shown.
        for (int row = 9; row <= 12; ++row)
            EXPECT_EQ(cellText(3, row), "R T G      ") << row;
        EXPECT_TRUE(uitest::savePanelPng(occupancyPanel, screenshotPath("occupancy_panel_turn_part")));
        quitPanel();
    });
    // runOccupancyPanel returns after the quit; the listener fired once for the one stored insert.
    runOccupancyPanel();
    EXPECT_EQ(listened, 1);
}

TEST_F(OccupancyPanel, AFullPartStillOffersWeeksOfTheYearAndTheGridAfterIt)
{
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);  // 2 hours in weeks 1..10: all placed
    ASSERT_EQ(prepareOccupancyForTurnPart(tp1, 1, 15), 0);
    whenDepth(1, [this] {
        whenDepth(2, [this] {
            EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 1);
            EXPECT_EQ(value(SCHEDULE_TO_WEEK), 15);  // the part's whole period
            EXPECT_EQ(value(SCHEDULE_DURATION), 2);
            // Quitting the dialog stores nothing, so only the lesson added above remains, as the
            // count at the end confirms.
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        insertAt(2, 3);
        quitPanel();
    });
    runOccupancyPanel();
    // After the run the mode is whole insert again, so the main grid's dialog is not held to the
    // part's run.
    EXPECT_EQ(occupancyInsertMode, OCCUPANCY_INSERT_WHOLE);

    // The grid's next new lesson has weeks of the year too.
    SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_B);
    refreshWorkspace();
    whenShown([this] {
        EXPECT_GE(value(SCHEDULE_FROM_WEEK), 1);
        EXPECT_LE(value(SCHEDULE_FROM_WEEK), value(SCHEDULE_TO_WEEK));
        EXPECT_LE(value(SCHEDULE_TO_WEEK), 52);
        EXPECT_GE(editedScheduleEntity.fromWeek, 1);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    // A double click on an empty cell of the main grid opens the lesson dialog, whose weeks must
    // lie within 1 to 52.
    EXPECT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 4, 20, uitest::Button::Left, true), 0);
    EXPECT_EQ(scheduleEntityCount, 1);
}

TEST_F(OccupancyPanel, QuickInsertStoresAtOnceOnlyForATurnPart)
{
    quickInsert = 1;
    ASSERT_EQ(prepareOccupancyForTurnPart(tp2, 1, 15), 0);
    SetCtrlVal(occupancyPanel, OCCUPANCY_ROOMS, ROOM_A);
    whenDepth(1, [this] {
        // Cell (5, 1) is day 4, unit 0. With quick insert the lesson is stored at once and no
        // dialog raises the depth past 1.
        insertAt(5, 1);
        EXPECT_EQ(uitest::popupDepth(), 1);
        ASSERT_EQ(scheduleEntityCount, 1);
        EXPECT_EQ(scheduleEntityArray[0].turn_part_id, tp2->id);
        EXPECT_EQ(scheduleEntityArray[0].day, 4);
        EXPECT_EQ(scheduleEntityArray[0].duration, 4);
        EXPECT_EQ(cellText(5, 1).substr(0, 1), "R");
        quitPanel();
    });
    runOccupancyPanel();

    // From the menu the same insert shows the dialog.
    whenDepth(1, [] {
        whenDepth(2, [] { EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0); });
        insertAt(5, 10);
        quitPanel();
    });
    ShowOccupancyCallback(0, 0, nullptr, 0);
    EXPECT_EQ(scheduleEntityCount, 1);
}

TEST_F(OccupancyPanel, ClicksOffTheCellsDoNothing)
{
    ASSERT_EQ(prepareOccupancyForTurnPart(tp1, 1, 15), 0);
    // The panel's top-left corner is off the table: no day, no unit.
    EXPECT_EQ(OccupancyTableCallback(occupancyPanel, OCCUPANCY_TABLE, EVENT_RIGHT_CLICK, nullptr, 1, 1), 0);
    EXPECT_EQ(OccupancyTableCallback(occupancyPanel, OCCUPANCY_TABLE, EVENT_LEFT_DOUBLE_CLICK, nullptr, 1, 1), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
    EXPECT_EQ(occupancyClickedCell.x, 0);
    // With no cell clicked, the insert callback opens no dialog and stores nothing.
    OccupancyInsertCallback(0, 0, nullptr, 0);
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(scheduleEntityCount, 0);
}

TEST_F(OccupancyPanel, DetailsOfACellNameItsLessons)
{
    addLesson(tp1, ROOM_A, 0, 4, 2, 1, 10);
    ASSERT_EQ(prepareOccupancyForTurnPart(tp1, 1, 15), 0);
    SetCtrlVal(occupancyPanel, OCCUPANCY_ROOMS, ROOM_A);
    whenDepth(1, [] {
        // Cell (1, 5) is Monday, unit 4, where the lesson starts; row 9 is past its 2 units, so
        // the second double click gets the no-details text.
        EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, 1, 5, uitest::Button::Left, true), 0);
        EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, 1, 9, uitest::Button::Left, true), 0);
        quitPanel();
    });
    runOccupancyPanel();
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    const uitest::PopupRecord &details = uitest::popupLog()[0];
    EXPECT_EQ(details.title, EOC_DETAILS);
    EXPECT_NE(details.text.find("Algorithms"), std::string::npos) << details.text;
    EXPECT_NE(details.text.find("Novak"), std::string::npos);
    EXPECT_NE(details.text.find("RI-1"), std::string::npos);
    EXPECT_NE(details.text.find("P1"), std::string::npos);
    EXPECT_EQ(uitest::popupLog()[1].text, EOC_NO_DETAILS);
}

TEST_F(OccupancyPanel, FortyCharacterMarkersFillTheTableWithoutOverflow)
{
    // The markers as a translation gives them, read from its language file.
    const std::string marker(40, 'M');
    const struct {
        const char *key;
        std::string *text;
    } markers[] = {{"EOC_ROOM_ALLOCATED", &EOC_ROOM_ALLOCATED},   {"EOC_TUTOR_ALLOCATED", &EOC_TUTOR_ALLOCATED},
                   {"EOC_TUTOR_BLOCKED", &EOC_TUTOR_BLOCKED},     {"EOC_GROUP_ALLOCATED", &EOC_GROUP_ALLOCATED},
                   {"EOC_GROUP_BLOCKED", &EOC_GROUP_BLOCKED}};
    std::string file = "[messages]\n";
    for (const auto &m : markers)
        file += std::string(m.key) + "=" + marker + "\n";
    // The process id keeps the file name apart from other test processes. The file is removed as
    // soon as it is read.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quorel_markers_" + std::to_string(getpid()) + ".lng")).string();
    {
        std::ofstream out(path);
        out << file;
    }
    IniFile ini;
    ASSERT_EQ(ini.readFromFile(path), 0);
    std::filesystem::remove(path);
    std::vector<std::string> kept;
    for (const auto &m : markers) {
        // The markers are globals, so their texts are kept here and restored at the end.
        kept.push_back(*m.text);
        readMessage(ini, *m.text, m.key);
    }
    ASSERT_EQ(EOC_GROUP_BLOCKED, marker);
    // Code 1 on all 6 days and 30 units, inserted for weeks 1 to 52 into the first tutor, group
    // and room.
    WeekGrid blocked;
    for (int unit = 0; unit < 30; ++unit)
        for (int day = 0; day < 6; ++day)
            blocked.codes[day][unit] = 1;
    insertPeriodGrid(&tutorArray[0].reservations, 1, 52, &blocked);
    insertPeriodGrid(&groupArray[0].reservations, 1, 52, &blocked);
    insertPeriodGrid(&roomArray[0].reservations, 1, 52, &blocked);
    // Day 5 from unit 26 for 4 units fills rows 27 to 30 of column 6 in week 1, the span the panel
    // was prepared for.
    addLesson(tp1, ROOM_A, 5, 26, 4, 1, 1);
    ASSERT_EQ(prepareOccupancyForTurnPart(tp1, 1, 1), 0);
    SetCtrlVal(occupancyPanel, OCCUPANCY_ROOMS, ROOM_A);
    updateOccupancyTable();
    const std::string full = marker + " " + marker + " " + marker;
    // Each slot is 40 characters wide and slots are joined by one space. Here the room slot is
    // blank, giving 41 spaces before the other two markers: 122 characters in all, as in the full
    // cell.
    EXPECT_EQ(cellText(1, 1), std::string(41, ' ') + marker + " " + marker);  // reserved and blocked only
    EXPECT_EQ(cellText(6, 30), full);
    int colour = 0;
    GetTableCellAttribute(occupancyPanel, OCCUPANCY_TABLE, MakePoint(6, 30), ATTR_TEXT_BGCOLOR, colour);
    // A blocked cell takes blockedColor as its background even when a lesson is placed in it.
    EXPECT_EQ(colour, blockedColor);
    for (size_t i = 0; i < kept.size(); ++i)
        *markers[i].text = kept[i];
}

} // namespace
