/*
 * These tests start the main window on the sample document and check that window. They check which
 * lessons of the chosen room and week are drawn, and the tool tips set at start. Other tests check
 * what config.ini keeps and the questions asked on exit. Splash clears closeSplash so that the
 * modal splash stays in front until its picture is clicked.
 */
#include <fstream>
#include <sstream>

#include "mainwinfixture.h"
#include "model/lessons.h"
#include "model/records.h"
#include "storage/confighelper.h"
#include "panels/izvajalec.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/workspace.h"

namespace {

class StartUp : public MainWindowTest {};

class StartUpWithConfig : public MainWindowTest {
protected:
    void prepareFiles() override
    {
        // The config names another last file and language 2. The test that uses it shows the last
        // file is not opened while the language is written back.
        std::ofstream config(directory / "config.ini");
        config << "last_file=elsewhere/other.xml\nlanguage=2\n";
    }
};

// Sums the drawn flags, so the result is the number of lessons currently drawn.
int drawnCount()
{
    int drawn = 0;
    for (int i = 0; i < scheduleEntityCount; i++)
        drawn += scheduleEntityArray[i].drawn;
    return drawn;
}

}  // namespace

TEST_F(StartUp, OpensTheSampleYearWithTheFirstRoomsWeekDrawn)
{
    EXPECT_EQ(title(), "Tulvo Duzudoder 3.0 - samples/sample_uni.xml");
    EXPECT_EQ(saveDimmed(), 1);
    ASSERT_GT(roomCount, 0);
    ASSERT_GT(scheduleEntityCount, 0);

    int room = 0;
    ASSERT_GE(GetCtrlVal(workspacePanel, WORKSPACE_ROOM, room), 0);
    int expected = 0;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        // Counts lessons in the room shown at start whose week range includes week 1, the week
        // shown at start.
        if (lesson.room_id == room && lesson.fromWeek <= 1 && 1 <= lesson.toWeek)
            expected++;
    }
    EXPECT_GT(expected, 0) << "the sample's first room has lessons in week 1";
    EXPECT_EQ(drawnCount(), expected);
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.drawn) {
            // The table is addressed from 1, so day and unit, counted from 0, are shifted by one.
            EXPECT_NE(cellColor(WORKSPACE_TABLE, lesson.day + 1, lesson.units_in_day + 1), VAL_TRANSPARENT);
        }
    }

    // For the reviewer's picture, the room and week with the most lessons.
    int bestRoom = room, bestWeek = 1, most = 0;
    // The scan looks for the busiest room and week for the screenshot. With the strict comparison
    // a tie keeps the earlier week and room.
    for (int week = 1; week <= 52; week++)
        for (int r = 0; r < roomCount; r++) {
            int count = 0;
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity &lesson = scheduleEntityArray[i];
                // The comparison adds 1 for each lesson that falls in that room and week.
                count += lesson.room_id == roomArray[r].id && lesson.fromWeek <= week && week <= lesson.toWeek;
            }
            if (count > most) {
                most = count;
                bestRoom = roomArray[r].id;
                bestWeek = week;
            }
        }
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, bestRoom);
    ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_ROOM, index), 0);
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, bestWeek), 0);
    EXPECT_EQ(drawnCount(), most);
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("main_window_sample_year")));
}

TEST_F(StartUp, SetsTheToolTips)
{
    EXPECT_TRUE(uitest::toolTipEnabled(workspacePanel, WORKSPACE_RING));
    EXPECT_EQ(uitest::toolTipText(workspacePanel, WORKSPACE_RING), MAIN_VIEW_TOOLTIP);
    EXPECT_EQ(uitest::toolTipText(workspacePanel, WORKSPACE_YEAR), "Izbira letnika");
    EXPECT_EQ(uitest::toolTipText(tutorPanel, TUTOR_TABLE), MAIN_TUTOR_ROOM_TABLE_TOOLTIP);
}

TEST_F(StartUpWithConfig, IgnoresTheLastFileAndWritesTheOpenDocumentBackAtExit)
{
    EXPECT_EQ(currentFilePath, "samples/sample_uni.xml");
    shutDownQuorel();
    started = false;
    std::string path;
    int language = 0;
    readConfig("config.ini", &path, &language);
    EXPECT_EQ(path, "samples/sample_uni.xml");
    EXPECT_EQ(language, 2);
}

TEST_F(StartUp, ExitWithoutChangesAsksNothing)
{
    // Exit runs inside the loop, and with an unchanged document it asks nothing. No popup is
    // logged and no timeout is counted.
    uitest::post([this] { uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_EXIT); });
    RunUserInterface();
    EXPECT_EQ(uitest::loopTimeouts(), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
}

TEST_F(StartUp, ExitWithChangesAsksAndNoKeepsTheProgramRunning)
{
    setDocumentModified(1);
    bool stillRunning = false;
    // The posted actions run in order inside the loop. No keeps the loop running, so the second
    // action runs, answers Yes, and the loop ends.
    uitest::post([this] {
        uitest::answerNextGeneric(2);  // no
        uitest::commit(workspacePanel, WORKSPACE_QUIT);
    });
    uitest::post([&stillRunning] {
        stillRunning = true;
        uitest::answerNextGeneric(1);  // yes
        uitest::commit(workspacePanel, WORKSPACE_QUIT);
    });
    RunUserInterface();
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(uitest::loopTimeouts(), 0);
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[0].title, "Warning");
}

class Splash : public MainWindowTest {
protected:
    // The constructor runs before the fixture's SetUp, so the splash is left open.
    Splash() { closeSplash = false; }
};

TEST_F(Splash, BlocksTheMainWindowUntilClicked)
{
    ASSERT_GT(splashPanel, 0);
    // The commit fails while the modal splash blocks the workspace.
    EXPECT_LT(uitest::commit(workspacePanel, WORKSPACE_TOGGLEBUTTON), 0);  // under the modal splash
    ASSERT_EQ(uitest::clickControl(splashPanel, SPLASH_PICTURE), 0);
    EXPECT_EQ(splashPanel, 0);
    EXPECT_TRUE(uitest::panelVisible(workspacePanel));
    EXPECT_EQ(uitest::commit(workspacePanel, WORKSPACE_TOGGLEBUTTON), 0);
}
