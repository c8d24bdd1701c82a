// The five view and report panels on the sample year, started as the
// program starts: pictures for a reviewer, and a check that each shows
// something of the year.
#include <functional>
#include <string>

#include "mainwinfixture.h"
#include "popupdepth.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/obv_skup.h"
#include "panels/obveznosti.h"
#include "panels/room_view.h"
#include "panels/tutor_view.h"
#include "panels/week_screen.h"
#include "ui/obligations.h"
#include "ui/occupancyviews.h"
#include "ui/weeksview.h"
#include "ui/workspace.h"

namespace {

// The count starts at -1, so a read that fails on a bad panel or table handle shows as -1, which
// fails every row check below instead of passing as an empty table.
int rowCount(int panel, int table)
{
    int rows = -1;
    GetNumTableRows(panel, table, rows);
    return rows;
}

class SampleYearViews : public MainWindowTest {
protected:
    // A lesson of the sample year that starts alone in its cell of its
    // room's week, so a right click on it opens the context menu at once.
    const ScheduleEntity *lessonAloneInItsCell()
    {
        // The grid must show a single room's week before the search, because refreshWorkspace
        // fills cellScheduleCount for the room and week chosen on the workspace.
        EXPECT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, VIEW_ROOM), 0);
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &lesson = scheduleEntityArray[i];
            const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
            // Lessons without groups or tutors are skipped, because the test later takes
            // groups.items[0] and turn->tutors.items[0] of the lesson it gets back.
            if (turnPart == nullptr || turnPart->groups.count == 0 || turnPart->turn->tutors.count == 0)
                continue;
            SetCtrlVal(workspacePanel, WORKSPACE_ROOM, lesson.room_id);
            SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, lesson.fromWeek);
            // The refresh recounts the lessons in each day and unit cell for this room and week,
            // so the check below sees the grid as it is now drawn.
            refreshWorkspace();
            if (cellScheduleCount[lesson.day][lesson.units_in_day] == 1)
                return &lesson;
        }
        // No lesson qualified; the test asserts against this rather than clicking a cell that has
        // nothing in it.
        return nullptr;
    }
};

TEST_F(SampleYearViews, PicturesOfTheViewsAndReports)
{
    const ScheduleEntity *lesson = lessonAloneInItsCell();
    ASSERT_NE(lesson, nullptr);
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    const int day = lesson->day;

    // The context menu's answer is queued before the click because the right click opens the menu
    // at once. Table cells are 1-based, so a lesson on day 0 at unit 3 sits in column 1, row 4.
    uitest::answerNextPopupMenu(MAINPMENU_PM_VIEW_BY_WEEKS);
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, lesson->units_in_day + 1,
                                uitest::Button::Right),
              0);
    ASSERT_GT(weekScreenPanel, 0);
    std::string text;
    // The weeks view has a column for each week, so the lesson's first week must hold text in row
    // 1.
    GetTableCellVal(weekScreenPanel, WEEKSCREEN_TABLE, MakePoint(lesson->fromWeek, 1), text);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(uitest::savePanelPng(weekScreenPanel, mainWindowScreenshot("weeks_view_sample_year")));
    ASSERT_EQ(uitest::commit(weekScreenPanel, WEEKSCREEN_CLOSE), 0);

    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_TUTORS), 0);
    // Tab pages are numbered by day, so the page chosen here is the lesson's own day.
    ASSERT_EQ(uitest::chooseTabPage(tutorViewPanel, TUTORVIEW_TAB, day), 0);
    int page = 0;
    GetPanelHandleFromTabPage(tutorViewPanel, TUTORVIEW_TAB, day, page);
    // The tutor view lists every tutor on each day's page, so its row count equals tutorCount.
    EXPECT_EQ(rowCount(page, tutorViewTableForDay(day)), tutorCount);
    EXPECT_TRUE(uitest::savePanelPng(tutorViewPanel, mainWindowScreenshot("tutor_view_sample_year")));
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_ANALYSIS_ROOMS), 0);
    ASSERT_EQ(uitest::chooseTabPage(roomViewPanel, ROOMSVIEW_TAB, day), 0);
    GetPanelHandleFromTabPage(roomViewPanel, ROOMSVIEW_TAB, day, page);
    EXPECT_EQ(rowCount(page, roomViewTableForDay(day)), roomCount);
    EXPECT_TRUE(uitest::savePanelPng(roomViewPanel, mainWindowScreenshot("room_view_sample_year")));
    // Both occupancy views stay open until both pictures are taken, then each is closed by its own
    // quit button.
    ASSERT_EQ(uitest::commit(tutorViewPanel, TUTORVIEW_QUIT), 0);
    ASSERT_EQ(uitest::commit(roomViewPanel, ROOMSVIEW_QUIT), 0);

    ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, VIEW_TUTOR), 0);
    // The workspace is set to the lesson's first tutor, so the Obligations button reports a tutor
    // who has at least one lesson and the table is not empty.
    SetCtrlVal(workspacePanel, WORKSPACE_TUTOR, turnPart->turn->tutors.items[0]);
    refreshWorkspace();
    // The check is queued before the button is pressed, because the report opens as a popup and
    // this action is also what closes it.
    whenAtLeastDepth(1, [] {
        EXPECT_GT(rowCount(tutorObligationsPanel, OBL_TUTOR_TABLE), 0);
        EXPECT_TRUE(uitest::savePanelPng(tutorObligationsPanel, mainWindowScreenshot("tutor_obligations_sample_year")));
        EXPECT_EQ(uitest::commit(tutorObligationsPanel, OBL_TUTOR_QUIT), 0);
    });
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OBLIGATIONS), 0);

    recountScheduledUnits();
    whenAtLeastDepth(1, [] {
        EXPECT_GT(rowCount(groupObligationsPanel, OBL_GROUP_TABLE), 0);
        EXPECT_TRUE(uitest::savePanelPng(groupObligationsPanel, mainWindowScreenshot("group_obligations_sample_year")));
        EXPECT_EQ(uitest::commit(groupObligationsPanel, OBL_GROUP_QUIT), 0);
    });
    // The group report is opened straight from code for the lesson's first group; 1 is what it
    // returns when the report was shown.
    EXPECT_EQ(showGroupObligations(turnPart->groups.items[0]), 1);
    // Depth 0 means every popup has been closed again, and an unchanged timeout count means none
    // of them was left to run out its time.
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}

}  // namespace
