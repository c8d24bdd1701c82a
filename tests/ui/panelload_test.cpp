/*
 * Loads the start-up panels and popup menus once per suite through loadAllPanels, then checks
 * handles, first settings, the half-hour unit tables, English labels and how the main window
 * resizes, and saves screenshots of the panels. The StartPanels tests share that single load, so
 * each one first asserts loadResult, and the tests that change the main window put it back at the
 * end. The UiTest tests drive loadLangPanel, loadLangMenuBar and loadAllPanels into failure and
 * check the "Error" popups that uitest logs, the live panel count and that the handles are reset.
 * startHandles and startMenus let the suite discard exactly what loading produced.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "panels/course_screen.h"
#include "panels/gen_skup.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_predmet.h"
#include "panels/izvajalec.h"
#include "panels/printhelp.h"
#include "panels/printhelpwsat.h"
#include "panels/prostor.h"
#include "panels/skupine.h"
#include "panels/smeri.h"
#include "panels/urnik.h"
#include "panels/workspace.h"
#include "panels/zasedenost.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/langpanels.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "uifixture.h"

namespace {

// Addresses of the global panel handles loadAllPanels fills. A value above 0 marks a loaded panel,
// and 0 marks none.
int *const startHandles[] = {
    &workspacePanel,  &tutorPanel,      &roomPanel,         &tutorSelPanel,     &courseSelPanel, &roomSelPanel,
    &groupsPanel,     &schedulePanel,   &groupsGenPanel,    &occupancyPanel,    &addStudentPanel,
    &programSelPanel, &printHelpPanel,  &printHelpSatPanel, &addTutorPanel,     &addBranchPanel,
    &toSchedulePanel, &groupDetailPanel, &simpleCourseSelPanel, &coursePanel,   &branchesPanel,
};
// Popup menus loaded at start-up. They are freed with DiscardMenuBar, not DiscardPanel.
int *const startMenus[] = {&occupancyPopupMenu, &schedulePopupMenu, &multiSchedulePopupMenu};

// Discards only handles above 0 but resets every handle to 0, so a later suite starts with no
// stale handle.
void discardStartPanels() {
    for (int *handle : startHandles) {
        if (*handle > 0) DiscardPanel(*handle);
        *handle = 0;
    }
    for (int *handle : startMenus) {
        if (*handle > 0) DiscardMenuBar(*handle);
        *handle = 0;
    }
}

int ctrlInt(int panel, int control, int attribute) {
    // The sentinel stays in place when the call fails, which the EXPECT on the returned status
    // also reports.
    int value = -12345;
    EXPECT_GE(GetCtrlAttribute(panel, control, attribute, value), 0);
    return value;
}

int ctrlValue(int panel, int control) {
    int value = -12345;
    EXPECT_GE(GetCtrlVal(panel, control, value), 0);
    return value;
}

std::string itemLabel(int panel, int control, int index) {
    std::string label;
    EXPECT_GE(GetLabelFromIndex(panel, control, index, label), 0);
    return label;
}

} // namespace

class StartPanels : public UiTest {
protected:
    // Panels are loaded once for the whole suite, not before each test, so a test that changes a
    // shared panel must undo the change.
    static void SetUpTestSuite() {
        prepareUi();
        // The result is kept rather than asserted here, so each test reports a failed load by
        // itself.
        loadResult = loadAllPanels();
    }
    static void TearDownTestSuite() { discardStartPanels(); }
    static int loadResult;
};
// Stays -1 if SetUpTestSuite never reaches loadAllPanels, so every test's first ASSERT fails.
int StartPanels::loadResult = -1;

TEST_F(StartPanels, AllPanelsAndPopupMenusLoad) {
    ASSERT_EQ(loadResult, 0);
    for (int *handle : startHandles) EXPECT_GT(*handle, 0);
    for (int *handle : startMenus) EXPECT_GT(*handle, 0);
    // With all the English label files present, loading shows no popup.
    EXPECT_TRUE(uitest::popupLog().empty());

    int color = 0;
    GetPanelAttribute(workspacePanel, ATTR_BACKCOLOR, color);
    EXPECT_EQ(color, selectionTextColor);
    GetPanelAttribute(coursePanel, ATTR_BACKCOLOR, color);
    EXPECT_EQ(color, selectionTextColor);
    std::string title;
    GetPanelAttribute(workspacePanel, ATTR_TITLE, title);
    EXPECT_EQ(title, "Tulvo Duzudoder 3.0");
    int menuBar = 0;
    GetPanelAttribute(workspacePanel, ATTR_MENU_BAR, menuBar);
    EXPECT_GT(menuBar, 0);
}

TEST_F(StartPanels, FirstSettings) {
    ASSERT_EQ(loadResult, 0);
    int count = -1;
    // No data is loaded yet, so the tutor selection ring starts with no items.
    GetNumListItems(tutorSelPanel, TUTOR_SEL_RING, count);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(ctrlInt(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED), 1);
    EXPECT_EQ(ctrlInt(workspacePanel, WORKSPACE_TABLE, ATTR_ENABLE_POPUP_MENU), 0);
    EXPECT_EQ(ctrlInt(schedulePanel, SCHEDULE_TURNPARTS, ATTR_ENABLE_POPUP_MENU), 0);
    EXPECT_EQ(ctrlInt(coursePanel, COURSE_TABLE, ATTR_ENABLE_POPUP_MENU), 0);
    EXPECT_EQ(ctrlInt(roomPanel, ROOM_BLK_DIST_TYPE, ATTR_SINGLE_CHOICE), 1);
    EXPECT_EQ(ctrlInt(coursePanel, COURSE_HRS_DISP_TYPE, ATTR_SINGLE_CHOICE), 1);
    EXPECT_EQ(ctrlInt(schedulePanel, SCHEDULE_DAY, ATTR_TEXT_BGCOLOR), selectionTextColor);
    EXPECT_EQ(ctrlInt(occupancyPanel, OCCUPANCY_PERIOD, ATTR_TEXT_BGCOLOR), selectionTextColor);
    EXPECT_EQ(ctrlInt(coursePanel, COURSE_PREREQUISITES, ATTR_TEXT_BGCOLOR), selectionTextColor);

    // The colour legend controls hold their colours as 0xRRGGBB integers.
    EXPECT_EQ(ctrlValue(workspacePanel, WORKSPACE_OVEROCCUPIED_C), 0xA0A0A0);
    EXPECT_EQ(ctrlValue(workspacePanel, WORKSPACE_TUT_WANTED_C), 0x00FF00);
    EXPECT_EQ(ctrlValue(occupancyPanel, OCCUPANCY_RES_TYPE_2), 0xFFA000);
    EXPECT_EQ(ctrlValue(courseSelPanel, COURSE_SEL_ALLOCATED_C), 0xFFFF00);
    int itemColor = 0;
    GetListItemAttribute(roomPanel, ROOM_BLOCKTYPE, 2, ATTR_ITEM_COLOR, itemColor);
    EXPECT_EQ(itemColor, 0x808000);
    GetListItemAttribute(tutorPanel, TUTOR_BLOCKTYPE, 1, ATTR_ITEM_COLOR, itemColor);
    EXPECT_EQ(itemColor, 0x00FF00);

    EXPECT_EQ(ctrlInt(roomPanel, ROOM_NAME, ATTR_MAX_ENTRY_LENGTH), 30);
    EXPECT_EQ(ctrlInt(tutorPanel, TUTOR_SURNAME, ATTR_MAX_ENTRY_LENGTH), 40);
    EXPECT_EQ(ctrlInt(coursePanel, COURSE_NAME, ATTR_MAX_ENTRY_LENGTH), 100);
    EXPECT_EQ(ctrlInt(groupsGenPanel, GROUPS_GEN_PREFIX, ATTR_MAX_ENTRY_LENGTH), 38);
    int length = 0;
    GetTableColumnAttribute(groupsPanel, GROUPS_TABLE, 3, ATTR_MAX_ENTRY_LENGTH, length);
    EXPECT_EQ(length, 20);
    GetTableColumnAttribute(branchesPanel, BRANCHES_TABLE, 2, ATTR_MAX_ENTRY_LENGTH, length);
    EXPECT_EQ(length, 16);

    int height = 0;
    GetPanelAttribute(groupsGenPanel, ATTR_HEIGHT, height);
    // The group generator panel starts 150 pixels high, with its group-size control hidden.
    EXPECT_EQ(height, 150);
    EXPECT_EQ(ctrlInt(groupsGenPanel, GROUPS_GEN_GROUP_SIZE, ATTR_VISIBLE), 0);
}

TEST_F(StartPanels, UnitTablesCarryTheTimeLabels) {
    ASSERT_EQ(loadResult, 0);
    struct Case {
        int *panel;
        int table;
        int rowHeight; // 0: sized to its text
    } cases[] = {
        {&workspacePanel, WORKSPACE_TABLE, 44}, {&workspacePanel, WORKSPACE_TABLE_2, 18},
        {&occupancyPanel, OCCUPANCY_TABLE, 19}, {&roomPanel, ROOM_TABLE, 0},
        {&tutorPanel, TUTOR_TABLE, 0},
    };
    // 30 half-hour rows cover 07:00 to 22:00: row 1 is 07:00 - 07:30, and row 30 is 21:30 - 22:00.
    for (const Case &c : cases) {
        int rows = 0;
        GetNumTableRows(*c.panel, c.table, rows);
        EXPECT_EQ(rows, 30);
        std::string label;
        GetTableRowAttribute(*c.panel, c.table, 1, ATTR_LABEL_TEXT, label);
        EXPECT_EQ(label, "07:00 - 07:30");
        GetTableRowAttribute(*c.panel, c.table, 30, ATTR_LABEL_TEXT, label);
        EXPECT_EQ(label, "21:30 - 22:00");
        int height = -1;
        GetTableRowAttribute(*c.panel, c.table, 5, ATTR_ROW_HEIGHT, height);
        // Three tables have a fixed row height. The room and tutor tables only need a positive
        // height.
        if (c.rowHeight > 0)
            EXPECT_EQ(height, c.rowHeight);
        else
            EXPECT_GT(height, 0);
        int line1 = -1, line2 = -1;
        // Row 2 closes the first hour (07:00 - 08:00) and has a line under it, while row 1 does
        // not.
        GetTableCellAttribute(*c.panel, c.table, MakePoint(3, 1), ATTR_CELL_LINE_UNDER, line1);
        GetTableCellAttribute(*c.panel, c.table, MakePoint(3, 2), ATTR_CELL_LINE_UNDER, line2);
        EXPECT_EQ(line1, 0);
        EXPECT_EQ(line2, 1);
    }
}

TEST_F(StartPanels, LabelsAreEnglish) {
    ASSERT_EQ(loadResult, 0);
    // List indices count from zero, so index 5 of the day ring is the sixth day, Saturday.
    EXPECT_EQ(itemLabel(workspacePanel, WORKSPACE_RING, 3), "Courses");
    EXPECT_EQ(itemLabel(schedulePanel, SCHEDULE_DAY, 5), "Saturday");
    int count = 0;
    // One start time per unit row: 30 items, the last (index 29) being 21:30.
    GetNumListItems(schedulePanel, SCHEDULE_BEGIN, count);
    EXPECT_EQ(count, 30);
    EXPECT_EQ(itemLabel(schedulePanel, SCHEDULE_BEGIN, 29), "21:30");
    EXPECT_EQ(itemLabel(schedulePanel, SCHEDULE_DURATION, 2), "1h 30min");
    int value = 0;
    // The item at index 19 carries the value 20.
    GetValueFromIndex(schedulePanel, SCHEDULE_DURATION, 19, value);
    EXPECT_EQ(value, 20);
    std::string caption;
    GetCtrlAttribute(coursePanel, COURSE_CONFIRM, ATTR_LABEL_TEXT, caption);
    EXPECT_EQ(caption, "OK");
    std::string column;
    GetTableColumnAttribute(workspacePanel, WORKSPACE_TABLE, 6, ATTR_LABEL_TEXT, column);
    EXPECT_EQ(column, "Saturday");
    std::string item;
    // Popup menu items take their text from the label files as well.
    GetMenuBarAttribute(schedulePopupMenu, MAINPMENU_PM_VIEW_BY_WEEKS, ATTR_ITEM_NAME, item);
    EXPECT_EQ(item, "Show by weeks...");
}

TEST_F(StartPanels, ScreenshotsForReview) {
    ASSERT_EQ(loadResult, 0);
    // The PNGs go to screenshots/ under the working directory, which is created if absent.
    std::filesystem::create_directories("screenshots");
    // A little of what the planner sees on a working day, so the grid's look
    // can be judged: a room with two lessons, one of them over another.
    InsertListItem(workspacePanel, WORKSPACE_ROOM, -1, "P1 (60 seats)", 1);
    // The lesson fills rows 5 to 7 of column 2. Its third, empty row is coloured as over-occupied,
    // to show one lesson lying over another.
    const char *lesson[] = {"Mathematics 1, lecture, Novak, P1", "1. year RI, group 1", ""};
    for (int k = 0; k < 3; k++) {
        SetTableCellVal(workspacePanel, WORKSPACE_TABLE, MakePoint(2, 5 + k), lesson[k]);
        SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(2, 5 + k), ATTR_TEXT_BGCOLOR,
                              k == 2 ? overOccupiedColor : occupiedColor);
    }
    // Two blocked units, rows 9 and 10 of column 4, show the blocked colour.
    SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(4, 9), ATTR_TEXT_BGCOLOR, blockedColor);
    SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(4, 10), ATTR_TEXT_BGCOLOR, blockedColor);
    SetCtrlVal(workspacePanel, WORKSPACE_WEEK, "1.9. - 7.9.  (1)");

    struct Shot {
        int *panel;
        const char *name;
    } shots[] = {
        {&workspacePanel, "workspace"},     {&schedulePanel, "urnik"},         {&coursePanel, "course_screen"},
        {&tutorPanel, "izvajalec"},         {&roomPanel, "prostor"},           {&tutorSelPanel, "izberi_izvajalec"},
        {&courseSelPanel, "izberi_predmet"}, {&roomSelPanel, "izberi_prostor"}, {&groupsPanel, "skupine"},
        {&groupsGenPanel, "gen_skup"},      {&occupancyPanel, "zasedenost"},   {&addStudentPanel, "dodaj_student"},
        {&programSelPanel, "izberi_program"}, {&addTutorPanel, "dodaj_izvajalec"},
        {&addBranchPanel, "dodaj_smer"},    {&toSchedulePanel, "to_schedule"}, {&groupDetailPanel, "group_details"},
        {&simpleCourseSelPanel, "simplecoursesel"}, {&branchesPanel, "smeri"},
        {&printHelpPanel, "printhelp"},     {&printHelpSatPanel, "printhelpwsat"},
    };
    // The print panels as printing prepares them.
    for (auto [panel, table] : {std::pair{printHelpPanel, PRINTHELP_TABLE}, std::pair{printHelpSatPanel, PRINTHELPS_TABLE}}) {
        fillUnitTable(panel, table, 40);
        copyCells(panel, table, workspacePanel, WORKSPACE_TABLE);
    }
    SetCtrlVal(printHelpPanel, PRINTHELP_TITLE, "P1");
    SetCtrlVal(printHelpSatPanel, PRINTHELPS_TITLE, "P1");
    // Shown, so that the main window's menu bar is drawn too.
    DisplayPanel(workspacePanel);
    // Pending drawing is done before any panel is captured.
    ProcessDrawEvents();
    // Each panel is saved under the name of its panel file. A failed save is reported by that
    // name, and the remaining shots are still taken.
    for (const Shot &s : shots) EXPECT_TRUE(uitest::savePanelPng(*s.panel, screenshotPath(s.name))) << s.name;
    // The shared main window goes back to hidden, with an empty grid and room list, for the tests
    // that follow in this suite.
    HidePanel(workspacePanel);
    clearTableData(workspacePanel, WORKSPACE_TABLE);
    ClearListCtrl(workspacePanel, WORKSPACE_ROOM);
}

// A language without label files: the loader says which file it missed and
// which panel it could not load, and start-up gives up.
TEST_F(UiTest, MissingLanguageFileShowsBothMessages) {
    struct Case {
        const char *file;
        int id;
        bool menuBar;
        std::vector<std::string> messages;
    } cases[] = {
        {"workspace.uir", 1, false,
         {"Error loading panel.  Cannot find the language file 'lng/workspace_lng3.lwl'.",
          "   --------  Error loading workspace.uir\n"}},
        {"zasedenost.uir", 1, true,
         {"Error loading panel.  Cannot find the language file 'lng/zasedenost_lng3.lwl'.",
          "   --------  Error loading menu from zasedenost.uir\n"}},
    };
    for (const Case &c : cases) {
        uitest::clearPopupLog();
        // Language 3 has no label files. Either loader returns -1 and logs two messages: first the
        // missing language file, then the load error. The menu bar's message reads "menu from".
        int result = c.menuBar ? loadLangMenuBar(0, c.file, c.id, 3) : loadLangPanel(0, c.file, c.id, 3);
        EXPECT_EQ(result, -1);
        const auto &log = uitest::popupLog();
        ASSERT_EQ(log.size(), c.messages.size()) << c.file;
        for (std::size_t i = 0; i < log.size(); i++) {
            EXPECT_EQ(log[i].kind, "message");
            EXPECT_EQ(log[i].title, "Error");
            EXPECT_EQ(log[i].text, c.messages[i]);
        }
    }

    // Start-up in language 3 fails at workspace.uir, and the second popup names it.
    uitest::clearPopupLog();
    int panelsBefore = uitest::livePanelCount();
    uiLanguage = 3;
    EXPECT_EQ(loadAllPanels(), -1);
    // The language is set back before any ASSERT, so a failure here does not leave language 3 for
    // later tests.
    uiLanguage = 2;
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[1].text, "   --------  Error loading workspace.uir\n");
    // Nothing loaded along the way stays live, and the main window's handle is reset to 0.
    EXPECT_EQ(uitest::livePanelCount(), panelsBefore);
    EXPECT_EQ(workspacePanel, 0);
}

// Start-up stops at the first panel that cannot be loaded and leaves no
// panel of the ones it loaded before. Language 7 has every label file but
// the occupancy panel's (the tenth), made for this test only: the shared
// English files stay untouched while other tests run.
TEST_F(UiTest, FailedStartLeavesNothingLoaded) {
    namespace fs = std::filesystem;
    // Copies every language-2 label file except zasedenost_lng2.lwl to a language-7 name next to
    // it.
    std::vector<fs::path> made;
    for (const auto &entry : fs::directory_iterator("lng")) {
        std::string name = entry.path().filename().string();
        const std::string suffix = "_lng2.lwl";
        // The name must be longer than the suffix and end with it.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
            name == "zasedenost_lng2.lwl")
            continue;
        fs::path copy = entry.path().parent_path() / (name.substr(0, name.size() - suffix.size()) + "_lng7.lwl");
        // Overwriting lets a copy left by an interrupted run be replaced without an error.
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        made.push_back(copy);
    }
    int panelsBefore = uitest::livePanelCount();
    uiLanguage = 7;
    int result = loadAllPanels();
    // The language is restored and the copies are removed before any check, so a failing check
    // leaves no language-7 files behind.
    uiLanguage = 2;
    for (const fs::path &copy : made) fs::remove(copy);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(uitest::livePanelCount(), panelsBefore);
    // Panels loaded before the occupancy panel are reset to 0 as well, not only the one that
    // failed.
    for (int *handle : startHandles) EXPECT_EQ(*handle, 0);
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[1].text, "   --------  Error loading zasedenost.uir\n");
}

// Every callback the start-up panel files and the shared dialogs name is one
// the program registers, so every one of them loads. A module that binds a
// callback in one of these files adds its registration to
// registerUiCallbacks (or, above this layer, to what start-up calls and
// this suite's fixture).
TEST_F(UiTest, StartPanelFilesNameOnlyRegisteredCallbacks) {
    const char *files[] = {"workspace.uir",       "izvajalec.uir",      "prostor.uir",         "izberi_izvajalec.uir",
                           "izberi_predmet.uir",  "izberi_prostor.uir", "skupine.uir",         "urnik.uir",
                           "gen_skup.uir",        "zasedenost.uir",     "dodaj_student.uir",   "izberi_program.uir",
                           "printhelp.uir",       "printhelpwsat.uir",  "dodaj_izvajalec.uir", "dodaj_smer.uir",
                           "to_schedule.uir",     "group_details.uir",  "simplecoursesel.uir", "course_screen.uir",
                           "smeri.uir",           "room_selector.uir",  "sporocilo.uir",       "splash.uir"};
    // Each file must name no callback outside the registered ones. On failure, gtest prints the
    // names it found.
    for (const char *file : files) EXPECT_EQ(FindUnregisteredCallbacks(file), std::vector<std::string>{});
}

TEST_F(UiTest, MissingPanelFileShowsOnlyTheLoadMessage) {
    // The panel file itself is missing, so a single popup follows, naming that file.
    EXPECT_EQ(loadLangPanel(0, "no_such_panel.uir", 1, 2), -1);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text, "   --------  Error loading no_such_panel.uir\n");
}

TEST(LangFileName, IsBuiltFromThePanelFileName) {
    EXPECT_EQ(langFileName("course_screen.uir", 2), "lng/course_screen_lng2.lwl");
    // The language number is written out in decimal, so 12 gives "_lng12".
    EXPECT_EQ(langFileName("urnik.uir", 12), "lng/urnik_lng12.lwl");
}

// The main window is resizable: the grid takes the room, the command column
// and the legends keep to the right edge, the exit button to the corner.
TEST_F(StartPanels, MainWindowGridGrowsWithTheWindow) {
    ASSERT_EQ(loadResult, 0);
    // The main window is shown while it is resized.
    DisplayPanel(workspacePanel);
    int width = 0, height = 0;
    GetPanelAttribute(workspacePanel, ATTR_WIDTH, width);
    GetPanelAttribute(workspacePanel, ATTR_HEIGHT, height);
    struct Place {
        int control, left, top, width, height;
    };
    auto place = [](int control) {
        Place p{control, 0, 0, 0, 0};
        GetCtrlAttribute(workspacePanel, control, ATTR_LEFT, p.left);
        GetCtrlAttribute(workspacePanel, control, ATTR_TOP, p.top);
        GetCtrlAttribute(workspacePanel, control, ATTR_WIDTH, p.width);
        GetCtrlAttribute(workspacePanel, control, ATTR_HEIGHT, p.height);
        return p;
    };
    // Places taken before the resize, to compare against afterwards.
    Place table = place(WORKSPACE_TABLE), compact = place(WORKSPACE_TABLE_2), save = place(WORKSPACE_SAVE),
          quit = place(WORKSPACE_QUIT), ring = place(WORKSPACE_RING);
    SetPanelAttribute(workspacePanel, ATTR_WIDTH, width + 200);
    SetPanelAttribute(workspacePanel, ATTR_HEIGHT, height + 100);
    // Events are processed so the new panel size reaches the controls before they are measured.
    ProcessSystemEvents();

    Place grown = place(WORKSPACE_TABLE);
    // The grid keeps its top-left corner and takes all of the added 200 by 100 pixels.
    EXPECT_EQ(grown.left, table.left);
    EXPECT_EQ(grown.top, table.top);
    EXPECT_EQ(grown.width, table.width + 200);
    EXPECT_EQ(grown.height, table.height + 100);
    EXPECT_EQ(place(WORKSPACE_TABLE_2).width, compact.width + 200);
    // Save keeps to the right edge at the same top. Quit follows the bottom-right corner. The view
    // ring stays put.
    EXPECT_EQ(place(WORKSPACE_SAVE).left, save.left + 200);
    EXPECT_EQ(place(WORKSPACE_SAVE).top, save.top);
    EXPECT_EQ(place(WORKSPACE_QUIT).left, quit.left + 200);
    EXPECT_EQ(place(WORKSPACE_QUIT).top, quit.top + 100);
    EXPECT_EQ(place(WORKSPACE_RING).left, ring.left);

    // The original size is restored and the window hidden, so later tests in the shared suite see
    // the first layout.
    SetPanelAttribute(workspacePanel, ATTR_WIDTH, width);
    SetPanelAttribute(workspacePanel, ATTR_HEIGHT, height);
    HidePanel(workspacePanel);
}
