// The compact grid's lock mark after the program's own start-up.
#include "../ui/mainwinfixture.h"
#include "model/lessons.h"
#include "model/options.h"
#include "ui/workspace.h"

namespace {

class FreshStart : public MainWindowTest {};

TEST_F(FreshStart, ALockedLessonShowsTheKeyInTheCompactGrid)
{
    ASSERT_EQ(viewMode, 0) << "lock marks are the compact grid's default";
    ASSERT_NE(lockBitmap, 0) << "the lock picture did not load at start-up";

    ScheduleEntity *locked = nullptr;
    for (int i = 0; i < scheduleEntityCount && locked == nullptr; i++)
        if (scheduleEntityArray[i].drawn)
            locked = &scheduleEntityArray[i];
    ASSERT_NE(locked, nullptr) << "the sample's first room has lessons in week 1";
    locked->locked = 1;
    refreshWorkspace();

    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lesson.drawn)
            continue;
        SCOPED_TRACE(lesson.id);
        bool lockedHere = false;  // the sample may lock other lessons of the cell too
        for (int j = 0; j < scheduleEntityCount; j++) {
            const ScheduleEntity &other = scheduleEntityArray[j];
            if (other.drawn && other.locked && other.day == lesson.day && other.units_in_day == lesson.units_in_day)
                lockedHere = true;
        }
        EXPECT_EQ(uitest::cellShowsPicture(workspacePanel, WORKSPACE_TABLE_2, lesson.day + 1, lesson.units_in_day + 1),
                  lockedHere);
    }

    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_TOGGLEBUTTON, 0), 0);
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("main_window_compact_lock_mark")));
}

}  // namespace
