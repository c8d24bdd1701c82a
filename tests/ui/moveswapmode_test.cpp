// Move and swap mode on the main window's grid, driven through the context
// menu and clicks on the real panel: entering paints the free cells and
// the candidates, a left click completes, Escape and redraws leave.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/moveswap.h"
#include "schedule_uifixture.h"
#include "support/lessonplaces.h"
#include "ui/filecommands.h"
#include "ui/gridediting.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/moveswapmode.h"
#include "ui/resources.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

using namespace scheduleui;

namespace {

class MoveSwapMode : public RoomGridTest {
protected:
    void TearDown() override
    {
        refreshWorkspace();  // never leave the mode on for the next test
        RoomGridTest::TearDown();
    }

    static void showWeek(int week)
    {
        updateWeekSlider(workspacePanel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, week);
        refreshWorkspace();
    }
    // The context menu's move command on the cell (column day + 1, row
    // unit + 1).
    static void startMode(int day, int unit, int item)
    {
        uitest::answerNextPopupMenu(item);
        ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Right), 0);
        ASSERT_EQ(moveModeActive, 1);
    }
    static int click(int day, int unit, bool doubleClick = false)
    {
        return uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Left,
                                 doubleClick);
    }
    static int color(int table, int day, int unit)
    {
        int c = -1;
        GetTableCellAttribute(workspacePanel, table, MakePoint(day + 1, unit + 1), ATTR_TEXT_BGCOLOR, c);
        return c;
    }
    static int saveDimmed()
    {
        int dimmed = -1;
        GetCtrlAttribute(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED, dimmed);
        return dimmed;
    }
    static void expectModeOff()
    {
        EXPECT_EQ(moveModeActive, 0);
        EXPECT_EQ(uitest::currentMouseCursor(), VAL_DEFAULT_CURSOR);
        EXPECT_FALSE(uitest::waitCursorOn());
    }
};

} // namespace

TEST_F(MoveSwapMode, EnteringPaintsFreeCellsAndCandidates)
{
    int moving = addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    addLesson(tp3, ROOM_A, 1, 4, 2, 1, 10);   // another course: a swap candidate
    addLesson(tp1, ROOM_A, 2, 10, 2, 1, 10);  // the same turn part: a candidate of its own colour
    addLesson(tp3, ROOM_B, 4, 0, 2, 1, 10);   // another room: not on screen
    showWeek(5);
    startMode(0, 1, MAINPMENU_PM_SWAP);
    EXPECT_EQ(getMovingSchedule()->id, moving);
    EXPECT_EQ(uitest::currentMouseCursor(), VAL_MOVE_CURSOR);
    EXPECT_FALSE(uitest::waitCursorOn());
    EXPECT_EQ(swapThisWeekOnly, 0);

    for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2}) {
        SCOPED_TRACE(table == WORKSPACE_TABLE ? "lesson grid" : "compact grid");
        EXPECT_EQ(color(table, 0, 0), sameTurnPartColor);  // the moved lesson itself
        EXPECT_EQ(color(table, 0, 1), sameTurnPartColor);
        EXPECT_EQ(color(table, 1, 4), moveTargetColor);
        EXPECT_EQ(color(table, 1, 5), moveTargetColor);
        EXPECT_EQ(color(table, 2, 10), sameTurnPartTargetColor);
        EXPECT_EQ(color(table, 4, 0), freeSlotColor);  // free in room A; the lesson of room B is not shown
        EXPECT_EQ(color(table, 0, 2), freeSlotColor);  // over its own run: it is left out of its own search
        EXPECT_NE(color(table, 1, 3), freeSlotColor);  // its run would meet the candidate's
        EXPECT_NE(color(table, 5, 29), freeSlotColor); // two units do not fit after the last
    }
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, screenshotPath("main_window_move_mode")));
}

TEST_F(MoveSwapMode, ThisWeekOnlySplitsTheWeekOffAndMovesIt)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(5);
    startMode(0, 0, MAINPMENU_PM_SWAP_THIS);
    EXPECT_EQ(swapThisWeekOnly, 1);
    ASSERT_EQ(click(3, 8), 0);
    // Weeks 1-4 keep the id and the place, 6-10 keep the place with a new
    // id, week 5 is a new lesson at the target.
    EXPECT_EQ(lessonPlaces(), (std::vector<std::vector<int>>{{1, 1, 4, 0, 0}, {2, 6, 10, 0, 0}, {3, 5, 5, 3, 8}}));
    EXPECT_EQ(saveDimmed(), 0);
    expectModeOff();
    EXPECT_EQ(cellScheduleCount[3][8], 1);  // redrawn: the week shows the moved lesson
    EXPECT_EQ(cellScheduleCount[0][0], 0);
}

TEST_F(MoveSwapMode, ASplitThatDoesNotFitChangesNothingAndEndsTheMode)
{
    // One place short: a week inside the lesson needs two.
    while (scheduleEntityCount < SCHEDULE_CAPACITY - 2)
        addLesson(tp2, ROOM_B, 5, 28, 2, 52, 52);
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(5);
    const auto before = lessonPlaces();
    startMode(0, 0, MAINPMENU_PM_SWAP_THIS);
    uitest::clearPopupLog();
    uitest::answerNextGeneric(1);
    ASSERT_EQ(click(3, 8), 0);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].title, ERROR_TITLE);
    EXPECT_EQ(uitest::popupLog()[0].text, ESC_TOO_MANY_SCHEDULES);
    EXPECT_EQ(lessonPlaces(), before);
    EXPECT_EQ(saveDimmed(), 1);
    expectModeOff();
}

TEST_F(MoveSwapMode, SwappingAndBringingALessonToAnEmptyCell)
{
    struct Case {
        const char *name;
        int startDay, startUnit;  // where the mode starts
        int item;
        int clickDay, clickUnit;
        std::vector<std::vector<int>> expected;
    };
    // Lesson 1: turn part 1 at (0, 0); lesson 2: the other course at (1, 4);
    // both weeks 1-10, shown in week 5.
    const std::vector<Case> cases = {
        {"swap, all weeks", 0, 0, MAINPMENU_PM_SWAP, 1, 5, {{1, 1, 10, 1, 4}, {2, 1, 10, 0, 0}}},
        {"swap, this week only: both split, the other first", 0, 0, MAINPMENU_PM_SWAP_THIS, 1, 4,
         {{1, 1, 4, 0, 0}, {2, 1, 4, 1, 4}, {3, 6, 10, 1, 4}, {4, 5, 5, 0, 0}, {5, 6, 10, 0, 0}, {6, 5, 5, 1, 4}}},
        {"from an empty cell, the candidate comes to it in its own room", 4, 10, MAINPMENU_PM_SWAP, 1, 4,
         {{1, 1, 10, 0, 0}, {2, 1, 10, 4, 10}}},
        {"from an empty cell, this week only", 4, 10, MAINPMENU_PM_SWAP_THIS, 1, 4,
         {{1, 1, 10, 0, 0}, {2, 1, 4, 1, 4}, {3, 6, 10, 1, 4}, {4, 5, 5, 4, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scheduleEntityCount = 0;
        addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
        addLesson(tp3, ROOM_A, 1, 4, 2, 1, 10);
        showWeek(5);
        setDocumentModified(0);
        startMode(c.startDay, c.startUnit, c.item);
        ASSERT_EQ(click(c.clickDay, c.clickUnit), 0);
        EXPECT_EQ(lessonPlaces(), c.expected);
        EXPECT_EQ(saveDimmed(), 0);
        expectModeOff();
    }
}

TEST_F(MoveSwapMode, ClicksThatCompleteNothingBeepAndKeepTheMode)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    addLesson(tp1, ROOM_A, 3, 2, 2, 1, 10);  // same turn part, shares the groups:
    addLesson(tp2, ROOM_A, 3, 2, 2, 1, 10);  // two lessons in one cell, neither a candidate of the first
    addLesson(tp3, ROOM_A, 3, 2, 2, 1, 10);
    showWeek(5);
    startMode(0, 0, MAINPMENU_PM_SWAP);
    const auto before = lessonPlaces();
    int beeps = uitest::beepCount();

    uitest::answerNextPopupMenu(0);  // the pick menu of the crowded cell, dismissed
    ASSERT_EQ(click(3, 3), 0);
    EXPECT_EQ(uitest::beepCount(), beeps + 1);
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 2, 2, uitest::Button::Right), 0);
    EXPECT_EQ(uitest::beepCount(), beeps + 2);  // no context menu in the mode
    // A double click on a cell that offers nothing: its click beeps, and so
    // does the double click; no lesson dialog opens.
    uitest::answerNextPopupMenu(0);
    ASSERT_EQ(click(3, 2, true), 0);
    EXPECT_EQ(uitest::beepCount(), beeps + 4);
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(moveModeActive, 1);
    EXPECT_EQ(lessonPlaces(), before);
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(MoveSwapMode, TheDoubleClickThatCompletesAMoveOpensNoDialog)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(5);
    startMode(0, 0, MAINPMENU_PM_SWAP);
    ASSERT_EQ(click(4, 6, true), 0);
    EXPECT_EQ(lessonPlaces(), (std::vector<std::vector<int>>{{1, 1, 10, 4, 6}}));
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(uitest::loopTimeouts(), 0);
    expectModeOff();
}

TEST_F(MoveSwapMode, EscapeAndRedrawsLeaveTheModeWithoutAChange)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(5);
    const int lessonColor = color(WORKSPACE_TABLE, 0, 0);
    const int emptyColor = color(WORKSPACE_TABLE, 4, 6);

    startMode(0, 0, MAINPMENU_PM_SWAP);
    uitest::pressKey(workspacePanel, WORKSPACE_TABLE, 'a');  // other keys pass
    EXPECT_EQ(moveModeActive, 1);
    ASSERT_EQ(uitest::pressKey(workspacePanel, WORKSPACE_TABLE, KEY_ESCAPE), 0);
    expectModeOff();
    EXPECT_EQ(color(WORKSPACE_TABLE, 0, 0), lessonColor);  // redrawn without the mode's colours
    EXPECT_EQ(color(WORKSPACE_TABLE, 4, 6), emptyColor);
    EXPECT_EQ(saveDimmed(), 1);
    EXPECT_EQ(lessonPlaces(), (std::vector<std::vector<int>>{{1, 1, 10, 0, 0}}));
    // Once the mode is off, a single click does nothing.
    ASSERT_EQ(click(4, 6), 0);
    EXPECT_EQ(lessonPlaces(), (std::vector<std::vector<int>>{{1, 1, 10, 0, 0}}));

    // Another week redraws the grid and ends the mode.
    startMode(0, 0, MAINPMENU_PM_SWAP);
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, 6), 0);
    expectModeOff();
}

TEST_F(MoveSwapMode, ALessonThatVanishedOrIsAlreadyThereChangesNothing)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(5);
    // Onto its own start, this week only: no split for nothing.
    startMode(0, 0, MAINPMENU_PM_SWAP_THIS);
    ASSERT_EQ(click(0, 0), 0);
    EXPECT_EQ(lessonPlaces(), (std::vector<std::vector<int>>{{1, 1, 10, 0, 0}}));
    EXPECT_EQ(saveDimmed(), 1);
    expectModeOff();

    // The lesson is deleted behind the mode's back: a beep, the mode ends.
    startMode(0, 0, MAINPMENU_PM_SWAP);
    scheduleEntityCount = 0;
    int beeps = uitest::beepCount();
    ASSERT_EQ(click(4, 6), 0);
    EXPECT_EQ(uitest::beepCount(), beeps + 1);
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(saveDimmed(), 1);
    expectModeOff();
}
