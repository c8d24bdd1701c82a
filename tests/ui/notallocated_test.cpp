// The report of lessons not placed, opened from the main menu: its rows,
// the chosen row, and its insert through the occupancy panel.
#include <filesystem>
#include <string>
#include <vector>

#include "model/options.h"
#include "panels/not_allocated_screen.h"
#include "panels/zasedenost.h"
#include "popupdepth.h"
#include "schedule_uifixture.h"
#include "ui/notallocated.h"
#include "ui/occupancypanel.h"
#include "ui/resources.h"

using namespace scheduleui;

namespace {

class NotAllocatedReport : public ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        std::filesystem::create_directories("screenshots");
        quickInsert = 0;
        lecturerMode = 0;
        // A modular course needing 6 hours, nothing placed.
        CoursePart *p = addCoursePart("Seminar", 0, "0:6");
        p->course->type = MODULAR_COURSE;
        modularPart = addTurnPart(addTurn(p, TUTOR_2), GROUP_1);
    }
    void TearDown() override
    {
        if (notAllocatedPanel > 0)
            CloseNotAllocatedCallback(notAllocatedPanel, NOT_ALLOC_QUIT, EVENT_COMMIT, nullptr, 0, 0);
        ScheduleUiTest::TearDown();
    }

    static std::string reportCell(int column, int row)
    {
        std::string t;
        GetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(column, row), t);
        return t;
    }
    static int reportRows()
    {
        int n = -1;
        GetNumTableRows(notAllocatedPanel, NOT_ALLOC_TABLE, n);
        return n;
    }
    static int background(int column, int row)
    {
        int colour = -1;
        GetTableCellAttribute(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(column, row), ATTR_TEXT_BGCOLOR, colour);
        return colour;
    }

    TurnPart *modularPart = nullptr;
};

TEST_F(NotAllocatedReport, ListsTheTurnPartsMissingHoursAndInsertsAModularOne)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);  // 10 of 20 hours
    addLesson(tp2, ROOM_A, 1, 0, 4, 1, 10);  // placed in full
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 8);

    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
    ASSERT_GT(notAllocatedPanel, 0);
    EXPECT_TRUE(uitest::panelVisible(notAllocatedPanel));
    ASSERT_EQ(reportRows(), 3);
    int number = -1;
    GetCtrlVal(notAllocatedPanel, NOT_ALLOC_NUMBER, number);
    EXPECT_EQ(number, 3);
    const std::string expected[3][4] = {
        {"Algorithms, Lectures, Novak", "20", "10", "1 - 10 (1)"},
        {"Databases, Lectures, Kranjc", "45", "0", "1 - 15 (3)"},
        {"Seminar, Lectures, Kranjc", "6", "0", "-"},
    };
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(reportCell(column, row), expected[row - 1][column - 1]) << row << "," << column;

    // A click chooses the row: its four cells are coloured, no other.
    ASSERT_EQ(uitest::clickCell(notAllocatedPanel, NOT_ALLOC_TABLE, 2, 3), 0);
    EXPECT_EQ(getSelectedUnallocatedRow(), 3);
    for (int column = 1; column <= 4; ++column) {
        EXPECT_EQ(background(column, 3), occupiedColor);
        EXPECT_NE(background(column, 1), occupiedColor);
    }
    EXPECT_TRUE(uitest::savePanelPng(notAllocatedPanel, screenshotPath("not_allocated_report")));

    // The modular row has no run of weeks: the insert offers the main
    // window's week alone, and what the part still lacks.
    whenDepth(2, [this] {
        EXPECT_EQ(occupancyTurnPartId, modularPart->id);
        int from = 0, to = 0;
        GetCtrlVal(occupancyPanel, OCCUPANCY_FROM, from);
        GetCtrlVal(occupancyPanel, OCCUPANCY_TO, to);
        EXPECT_EQ(from, 8);
        EXPECT_EQ(to, 8);
        EXPECT_EQ(occupancyInsertMode, OCCUPANCY_INSERT_PARTIAL);
        EXPECT_EQ(partialInsertFromWeek, 8);
        EXPECT_EQ(partialInsertToWeek, 8);
        whenDepth(3, [this] {
            EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 8);
            EXPECT_EQ(value(SCHEDULE_TO_WEEK), 8);
            EXPECT_EQ(value(SCHEDULE_DURATION), 12);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        });
        uitest::answerNextPopupMenu(POPUPMENU_PM_INSERT);
        EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, 3, 3, uitest::Button::Right), 0);
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
    });
    ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_INSERT), 0);
    ASSERT_EQ(scheduleEntityCount, 3);
    EXPECT_EQ(scheduleEntityArray[2].turn_part_id, modularPart->id);
    EXPECT_EQ(scheduleEntityArray[2].fromWeek, 8);
    EXPECT_EQ(scheduleEntityArray[2].toWeek, 8);
    EXPECT_EQ(scheduleEntityArray[2].locked, 1);
    // Refilled: the modular part is placed now.
    EXPECT_EQ(reportRows(), 2);

    ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_QUIT), 0);
    EXPECT_EQ(notAllocatedPanel, 0);
}

TEST_F(NotAllocatedReport, InsertWithTheChosenRowGoneDoesNothing)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
    ASSERT_EQ(reportRows(), 4);
    ASSERT_EQ(uitest::clickCell(notAllocatedPanel, NOT_ALLOC_TABLE, 1, 4), 0);
    // Everything placed meanwhile: the refill leaves no row 4.
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);
    addLesson(tp2, ROOM_A, 1, 0, 4, 1, 10);
    addLesson(modularPart, ROOM_A, 3, 0, 12, 5, 5);
    recountScheduledUnits();
    fillUnallocatedTable();
    ASSERT_EQ(reportRows(), 1);
    ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_INSERT), 0);
    EXPECT_EQ(uitest::popupDepth(), 1);

    // The turn part of the chosen row is deleted: no panel, the row goes.
    ASSERT_EQ(uitest::clickCell(notAllocatedPanel, NOT_ALLOC_TABLE, 1, 1), 0);
    ASSERT_EQ(deleteTurnPart(tp3), 0);
    tp3 = nullptr;
    ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_INSERT), 0);
    EXPECT_EQ(uitest::popupDepth(), 1);
    EXPECT_EQ(reportRows(), 0);
}

// The highlight belongs to the chosen turn part: rows above it that are
// placed in full move it up with its row, and once it is placed in full no
// row is marked (never the course that took its row number).
TEST_F(NotAllocatedReport, TheHighlightFollowsTheChosenTurnPart)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
    ASSERT_EQ(reportRows(), 4);
    ASSERT_EQ(uitest::clickCell(notAllocatedPanel, NOT_ALLOC_TABLE, 1, 3), 0);
    int chosen = 0;
    GetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(5, 3), chosen);
    auto marked = [this] {
        std::vector<int> rows;
        for (int r = 1; r <= reportRows(); ++r)
            if (background(1, r) == occupiedColor)
                rows.push_back(r);
        return rows;
    };
    // The first row is placed in full: the chosen one is row 2 now.
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);
    recountScheduledUnits();
    fillUnallocatedTable();
    ASSERT_EQ(reportRows(), 3);
    EXPECT_EQ(marked(), std::vector<int>{2});
    EXPECT_EQ(getSelectedUnallocatedRow(), 2);
    int shown = 0;
    GetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(5, 2), shown);
    EXPECT_EQ(shown, chosen);
    // The chosen one is placed in full: nothing is marked, and Insert acts
    // on no other row.
    const TurnPart *chosenPart = getTurnPartById(chosen);
    ASSERT_NE(chosenPart, nullptr);
    for (int week = 1; week <= 52; ++week)
        addLesson(chosenPart, ROOM_B, 4, 0, 8, week, week);
    recountScheduledUnits();
    fillUnallocatedTable();
    ASSERT_EQ(reportRows(), 2);
    EXPECT_TRUE(marked().empty());
    ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_INSERT), 0);
    EXPECT_EQ(uitest::popupDepth(), 1);
}

} // namespace

namespace {

// The chosen turn part belongs to the year it was chosen in: a document
// opened after it starts the report on no choice, with nothing marked and
// Insert on the first row, whatever turn part of the new year has the old
// one's id.
TEST_F(NotAllocatedReport, ADocumentOpenedLaterStartsTheReportWithNoChoice)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
    ASSERT_EQ(reportRows(), 4);
    ASSERT_EQ(uitest::clickCell(notAllocatedPanel, NOT_ALLOC_TABLE, 1, 3), 0);
    ASSERT_EQ(getSelectedUnallocatedRow(), 3);
    CloseNotAllocatedCallback(notAllocatedPanel, NOT_ALLOC_QUIT, EVENT_COMMIT, nullptr, 0, 0);

    char dir[] = "/tmp/quorel-report-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    currentFilePath = std::string(dir) + "/year.xml";
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, LOAD_SILENT), 0);
    std::filesystem::remove_all(dir);

    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
    ASSERT_EQ(reportRows(), 4);
    EXPECT_EQ(getSelectedUnallocatedRow(), -1);
    for (int r = 1; r <= reportRows(); ++r)
        EXPECT_NE(background(1, r), occupiedColor) << "row " << r;
}

// The row with the focus frame is the chosen one, as a click makes it:
// the report opens with the frame on the row chosen last (the first when
// none was), Down moves it, and Enter or Insert inserts its turn part.
// Each row: {keys on the report} -> {the row whose insert opens}.
TEST_F(NotAllocatedReport, EnterAndInsertActOnTheRowWithTheFocusFrame)
{
    struct Case {
        const char *keys;
        int down;        // Down presses first
        bool enter;      // Enter, else the Insert button
        int row;         // the row whose turn part is inserted
    };
    const Case cases[] = {
        {"Enter", 0, true, 1},
        {"Insert", 0, false, 1},
        {"Down, Enter", 1, true, 2},
        // Opened again, the frame starts on the row chosen last (row 2).
        {"Down Down, Insert", 2, false, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_NOT_ALLOCATED), 0);
        ASSERT_EQ(reportRows(), 4);
        ASSERT_EQ(SetActiveCtrl(notAllocatedPanel, NOT_ALLOC_TABLE), 0);
        for (int i = 0; i < c.down; i++)
            ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_DOWN), 0);
        int shownFor = -1;
        whenDepth(2, [&shownFor] {
            shownFor = uitest::panelVisible(occupancyPanel) ? getSelectedUnallocatedRow() : -1;
            uitest::commit(occupancyPanel, OCCUPANCY_QUIT);
        });
        if (c.enter)
            ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ENTER), 0);
        else
            ASSERT_EQ(uitest::commit(notAllocatedPanel, NOT_ALLOC_INSERT), 0);
        EXPECT_EQ(shownFor, c.row) << "the insert did not open on the row with the focus frame";
        CloseNotAllocatedCallback(notAllocatedPanel, NOT_ALLOC_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    }
}

} // namespace
