// The compact grid's lock mark after the program's own start-up.
#include "../ui/mainwinfixture.h"
#include "model/lessons.h"
#include "model/options.h"
#include <cstdio>

#include "model/records.h"
#include "ui/workspacecommands.h"
#include "ui/workspace.h"

namespace {

// Adds nothing to the main window fixture. The tests depend on the state that start-up leaves
// behind, such as viewMode and lockBitmap.
class FreshStart : public MainWindowTest {};

TEST_F(FreshStart, ALockedLessonShowsTheKeyInTheCompactGrid)
{
    ASSERT_EQ(viewMode, 0) << "lock marks are the compact grid's default";
    ASSERT_NE(lockBitmap, 0) << "the lock picture did not load at start-up";

    // Picks the first lesson the grid has drawn, so that its lock lands in a visible cell. The
    // loop stops as soon as one is found.
    ScheduleEntity *locked = nullptr;
    for (int i = 0; i < scheduleEntityCount && locked == nullptr; i++)
        if (scheduleEntityArray[i].drawn)
            locked = &scheduleEntityArray[i];
    ASSERT_NE(locked, nullptr) << "the sample's first room has lessons in week 1";
    locked->locked = 1;
    // Setting the flag alone changes nothing on screen; the workspace has to be redrawn before any
    // picture can appear.
    refreshWorkspace();

    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lesson.drawn)
            continue;
        SCOPED_TRACE(lesson.id);
        bool lockedHere = false;  // the sample may lock other lessons of the cell too
        for (int j = 0; j < scheduleEntityCount; j++) {
            const ScheduleEntity &other = scheduleEntityArray[j];
            // A cell is identified only by day and unit in the day, so any drawn, locked lesson
            // that shares both of them marks the cell.
            if (other.drawn && other.locked && other.day == lesson.day && other.units_in_day == lesson.units_in_day)
                lockedHere = true;
        }
        // Grid columns and rows start at 1, while day and unit count from 0. For example, day 0,
        // unit 3 is column 1, row 4.
        EXPECT_EQ(uitest::cellShowsPicture(workspacePanel, WORKSPACE_TABLE_2, lesson.day + 1, lesson.units_in_day + 1),
                  lockedHere);
    }

    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_TOGGLEBUTTON, 0), 0);
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("main_window_compact_lock_mark")));
}

// How many cells of the compact grid show a picture now.
int picturesShown()
{
    int shown = 0;
    // Scans columns 1 to GRID_DAYS and rows 1 to GRID_UNITS of the second workspace table, so the
    // count covers the whole compact grid.
    for (int column = 1; column <= GRID_DAYS; column++)
        for (int row = 1; row <= GRID_UNITS; row++)
            shown += uitest::cellShowsPicture(workspacePanel, WORKSPACE_TABLE_2, column, row) ? 1 : 0;
    return shown;
}

// Both ends are included: a lesson from week 3 to 5 counts for week 5 but not for week 6.
bool roomHasLessonInWeek(int roomId, int week)
{
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.room_id == roomId && lesson.fromWeek <= week && week <= lesson.toWeek)
            return true;
    }
    return false;
}

// A room with locked lessons, then a room without lessons, then a week
// without lessons: the compact grid keeps no lock mark of what it showed
// before, whichever way the planner leaves the locked lessons.
TEST_F(FreshStart, TheCompactGridForgetsTheLockMarksOfTheRoomAndWeekShownBefore)
{
    ASSERT_EQ(viewMode, 0);
    // Takes the first room with no lesson in week 1. The search stops there, and 0 means that no
    // such room was found.
    int emptyRoom = 0;
    for (int i = 0; i < roomCount && emptyRoom == 0; i++)
        if (!roomHasLessonInWeek(roomArray[i].id, 1))
            emptyRoom = roomArray[i].id;
    if (emptyRoom == 0) {  // every room of the sample teaches in week 1: one more that does not
        // Fills the slot after the last room and raises roomCount only once the record is set up.
        // The lists and the workspace are then refreshed so the room control can offer it.
        Room &room = roomArray[roomCount];
        initRoom(&room);
        room.id = getNextRoomId(roomArray, roomCount);
        std::snprintf(room.name, sizeof room.name, "%s", "Z9 Empty room");
        roomCount++;
        emptyRoom = room.id;
        refreshRoomAndTutorLists();
        refreshWorkspace();
    }
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_TOGGLEBUTTON, 0), 0);
    int lockedRoom = 0;
    // The room the workspace shows now is the one whose lessons get locked.
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, lockedRoom);
    ASSERT_TRUE(roomHasLessonInWeek(lockedRoom, 1)) << "the sample's first room has lessons in week 1";
    // Locks the shown lessons through the menu, then records how many cells carry a mark; the same
    // count is expected when the room is shown again.
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_LOCKING_LOCK_SHOWN), 0);
    const int locks = picturesShown();
    ASSERT_GT(locks, 0);

    int emptyWeek = 0;
    // Searches from week 52 downwards, so the latest week without lessons in that room is used.
    for (int week = 52; week >= 1 && emptyWeek == 0; week--)
        if (!roomHasLessonInWeek(lockedRoom, week))
            emptyWeek = week;
    ASSERT_NE(emptyWeek, 0) << "the first room has a week without lessons";

    // The room control is chosen by position, so the id is first mapped to its list index. An
    // ASSERT inside the lambda returns only from the lambda, so the test goes on after it fails.
    auto chooseRoom = [](int roomId) {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, roomId), 0);
        ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_ROOM, index), 0);
    };
    chooseRoom(emptyRoom);
    EXPECT_EQ(picturesShown(), 0) << "an empty room shows the locks of the room before it";
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("compact_grid_empty_room_after_locks")));

    chooseRoom(lockedRoom);
    EXPECT_EQ(picturesShown(), locks) << "back on the locked room, its marks are there again";
    // Only the week changes here; the room stays the locked one, so any mark left over would come
    // from the week shown before.
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, emptyWeek), 0);
    EXPECT_EQ(picturesShown(), 0) << "week " << emptyWeek << " has no lessons and shows locks";
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("compact_grid_empty_week_after_locks")));
}

}  // namespace
