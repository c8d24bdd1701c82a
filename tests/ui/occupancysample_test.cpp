// The occupancy panel on the sample year, as the program starts: a turn
// part inserted from the panel lands in the grid with weeks of the year, and
// after the insert of a part that is placed in full the grid's next new
// lesson still has weeks of the year.
#include <functional>

#include "engine/editschedulehandler.h"
#include "engine/occupancy.h"
#include "engine/schedulechecks.h"
#include "mainwinfixture.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/scheduledunits.h"
#include "panels/urnik.h"
#include "panels/zasedenost.h"
#include "popupdepth.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/workspace.h"

namespace {

int dialogValue(int control)
{
    int v = -1;
    GetCtrlVal(schedulePanel, control, v);
    return v;
}

void expectWeeksOfTheYear()
{
    const int from = dialogValue(SCHEDULE_FROM_WEEK), to = dialogValue(SCHEDULE_TO_WEEK);
    EXPECT_GE(from, 1);
    EXPECT_LE(from, to);
    EXPECT_LE(to, 52);
}

class OccupancySampleYear : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        quickInsert = 0;
        recountScheduledUnits();
    }

    // The first turn part of a semester course that `wanted` accepts.
    static TurnPart *findTurnPart(const std::function<bool(TurnPart *)> &wanted)
    {
        for (int c = 0; c < courseMap.count; ++c) {
            Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, c));
            for (int p = 0; course->type == SEMESTER_COURSE && p < course->courseParts.count; ++p) {
                CoursePart *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, p));
                for (int t = 0; t < part->turns.count; ++t) {
                    Turn *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, t));
                    for (int k = 0; k < turn->turnParts.count; ++k) {
                        TurnPart *tp = static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, k));
                        if (wanted(tp))
                            return tp;
                    }
                }
            }
        }
        return nullptr;
    }
    // A cell where the lesson meets no blocked period and no other lesson.
    static bool findFreeCell(const TurnPart *tp, int roomId, const OccupancyInsertPlan &plan, int &day, int &unit)
    {
        ScheduleEntity lesson;
        lesson.course_id = tp->turn->coursePart->course->id;
        lesson.turn_part_id = tp->id;
        lesson.room_id = roomId;
        lesson.duration = plan.length;
        lesson.fromWeek = plan.firstWeek;
        lesson.toWeek = plan.lastWeek;
        for (day = 0; day < 5; ++day)
            for (unit = 0; unit + plan.length <= 30; ++unit) {
                lesson.day = day;
                lesson.units_in_day = unit;
                if (collectScheduleConflicts(&lesson).empty())
                    return true;
            }
        return false;
    }
    static void insertAt(int day, int unit)
    {
        uitest::answerNextPopupMenu(POPUPMENU_PM_INSERT);
        EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, day + 1, unit + 1, uitest::Button::Right), 0);
    }
};

TEST_F(OccupancySampleYear, AnInsertedTurnPartIsInTheGridWithWeeksOfTheYear)
{
    // The sample year is placed in full: free the first semester turn part.
    TurnPart *tp = findTurnPart([](TurnPart *t) { return isTurnPartScheduled(t) == 1; });
    ASSERT_NE(tp, nullptr);
    deleteSchedulesOfTurnPart(scheduleEntityArray, scheduleEntityCount, tp->id);
    recountScheduledUnits();
    ASSERT_EQ(planOccupancyInsert(tp, getSelectedWeek()).partial, 1);
    const OccupancyInsertPlan plan = planOccupancyInsert(tp, getSelectedWeek());
    ASSERT_EQ(prepareOccupancyForTurnPart(tp, tp->turn->coursePart->fromWeek, tp->turn->coursePart->toWeek), 0);
    int roomId = 0;  // the turn's room, else the first of the list
    ASSERT_GE(GetCtrlVal(occupancyPanel, OCCUPANCY_ROOMS, roomId), 0);
    int day = 0, unit = 0;
    ASSERT_TRUE(findFreeCell(tp, roomId, plan, day, unit));
    const int before = scheduleEntityCount;
    whenDepth(1, [&] {
        whenDepth(2, [&] {
            EXPECT_EQ(dialogValue(SCHEDULE_FROM_WEEK), plan.firstWeek);
            EXPECT_EQ(dialogValue(SCHEDULE_TO_WEEK), plan.lastWeek);
            EXPECT_EQ(dialogValue(SCHEDULE_DURATION), plan.length);
            expectWeeksOfTheYear();
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        });
        insertAt(day, unit);
        EXPECT_TRUE(uitest::savePanelPng(occupancyPanel, mainWindowScreenshot("occupancy_panel_sample_year")));
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
    });
    runOccupancyPanel();
    ASSERT_EQ(scheduleEntityCount, before + 1);
    const ScheduleEntity stored = scheduleEntityArray[scheduleEntityCount - 1];
    EXPECT_EQ(stored.turn_part_id, tp->id);
    EXPECT_GE(stored.fromWeek, 1);
    EXPECT_LE(stored.toWeek, 52);

    // The room's view of the lesson's first week lists it at its cell.
    ASSERT_EQ(SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_ROOM), 0);
    ASSERT_EQ(SetCtrlVal(workspacePanel, WORKSPACE_ROOM, roomId), 0);
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, stored.fromWeek);
    refreshWorkspace();
    bool listed = false;
    for (int i = 0; i < cellScheduleCount[day][unit]; ++i)
        listed = listed || cellSchedules[day][unit][i]->id == stored.id;
    EXPECT_TRUE(listed);
}

TEST_F(OccupancySampleYear, AfterAFullPartsInsertTheGridOffersWeeksOfTheYear)
{
    TurnPart *tp = findTurnPart([](TurnPart *t) { return isTurnPartScheduled(t) == 1; });
    ASSERT_NE(tp, nullptr) << "the sample year has a turn part placed in full";
    ASSERT_EQ(prepareOccupancyForTurnPart(tp, 1, 52), 0);
    whenDepth(1, [] {
        whenDepth(2, [] {
            expectWeeksOfTheYear();
            EXPECT_EQ(dialogValue(SCHEDULE_DURATION), 2);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        insertAt(5, 28);
        EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
    });
    runOccupancyPanel();

    whenDepth(1, [] {
        expectWeeksOfTheYear();
        EXPECT_GE(editedScheduleEntity.fromWeek, 1);
        EXPECT_LE(editedScheduleEntity.toWeek, 52);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    // Saturday's last unit: empty in every view of the sample year.
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 6, 30, uitest::Button::Left, true), 0);
    EXPECT_EQ(uitest::popupDepth(), 0);
}

} // namespace
