// The lesson dialog with the starts and lengths a timetable really holds:
// a lesson the optimiser made half an hour or eleven hours long, a lesson at
// 21:30, a new lesson asked for past the grid. The dialog must show each as
// it is, refuse what does not fit the day, and leave a lesson the planner
// did not change exactly as it was. Also: the turn-part labels and what the
// dialog says it does.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "schedule_uifixture.h"
#include "support/openyeartext.h"
#include "ui/langtexts.h"
#include "ui/scheduledialog.h"

using namespace scheduleui;

namespace {

const char *const OUT_OF_BOUNDS = "Error: The lesson would end after the last period of the day.";

class ScheduleLengths : public ScheduleUiTest {
protected:
    void SetUp() override
    {
        ScheduleUiTest::SetUp();
        // A course that can take long lessons: 15 hours a week in weeks 1..15.
        CoursePart *p = addCoursePart("Workshop", BRANCH_1, "1-15:15");
        p->fromWeek = 1;
        p->toWeek = 15;
        workshop = addTurnPart(addTurn(p, TUTOR_2), GROUP_2);
    }

    // The label of the item a ring shows now.
    static std::string shownLabel(int control)
    {
        int index = -1;
        std::string label;
        GetCtrlIndex(schedulePanel, control, index);
        GetLabelFromIndex(schedulePanel, control, index, label);
        return label;
    }
    static int itemCount(int control)
    {
        int count = -1;
        GetNumListItems(schedulePanel, control, count);
        return count;
    }
    static std::string title()
    {
        std::string t;
        GetPanelAttribute(schedulePanel, ATTR_TITLE, t);
        return t;
    }
    static std::string confirmCaption()
    {
        std::string t;
        GetCtrlAttribute(schedulePanel, SCHEDULE_CONFIRM, ATTR_LABEL_TEXT, t);
        return t;
    }
    static std::vector<std::string> turnPartLabels()
    {
        std::vector<std::string> labels;
        for (int row = 1; row <= rows(SCHEDULE_TURNPARTS); ++row)
            labels.push_back(cell(SCHEDULE_TURNPARTS, 1, row));
        return labels;
    }

    TurnPart *workshop = nullptr;
};

} // namespace

TEST_F(ScheduleLengths, EveryStartAndLengthIsShownAndAnUnchangedLessonStaysByteForByte)
{
    struct Case {
        int start, duration;
        const char *startLabel, *durationLabel;
    };
    const Case cases[] = {
        {0, 2, "07:00", "1h"},
        {0, 22, "07:00", "11h"},     // as long as the optimiser makes them
        {10, 1, "12:00", "30min"},   // and as short
        {8, 20, "11:00", "10h"},
        {28, 2, "21:00", "1h"},
        {29, 1, "21:30", "30min"},   // the last unit of the day
    };
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 4);
    for (const Case &c : cases) {
        for (int mode : {SCHEDULE_MODE_EDIT, SCHEDULE_MODE_EDIT_THIS_WEEK}) {
            SCOPED_TRACE("start " + std::to_string(c.start) + ", length " + std::to_string(c.duration) + ", mode " +
                         std::to_string(mode));
            scheduleEntityCount = 0;
            uitest::clearPopupLog();
            addLesson(workshop, ROOM_A, 3, c.start, c.duration, 3, 5);
            scheduleEntityArray[0].locked = 1;
            recountScheduledUnits();
            const std::string before = openYearText();
            setDocumentModified(0);
            whenShown([&c] {
                EXPECT_EQ(value(SCHEDULE_BEGIN), c.start);
                EXPECT_EQ(value(SCHEDULE_DURATION), c.duration);
                EXPECT_EQ(shownLabel(SCHEDULE_BEGIN), c.startLabel);
                EXPECT_EQ(shownLabel(SCHEDULE_DURATION), c.durationLabel);
                EXPECT_EQ(value(SCHEDULE_DAY), 3);
                // A look at the lesson's turn part in the list is no choice
                // of its plan's length and weeks.
                EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 1), 0);
                EXPECT_EQ(value(SCHEDULE_DURATION), c.duration);
                EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
                EXPECT_FALSE(uitest::panelVisible(schedulePanel));
            });
            openScheduleEntityForEdit(&scheduleEntityArray[0], mode);
            EXPECT_TRUE(uitest::popupLog().empty());
            EXPECT_EQ(openYearText(), before);
            EXPECT_EQ(isDocumentModified(), 0);
        }
    }
}

TEST_F(ScheduleLengths, OkOnAnUnchangedLessonOfAnOverfullTurnPartClosesAndKeepsIt)
{
    // Eleven hours in weeks 1..3 where the plan asks for two hours in weeks
    // 1..10: more than the turn part needs, yet unchanged it adds nothing.
    addLesson(tp1, ROOM_A, 0, 0, 22, 1, 3);
    recountScheduledUnits();
    const std::string before = openYearText();
    setDocumentModified(0);
    whenShown([] {
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_FALSE(uitest::panelVisible(schedulePanel));
    });
    editScheduleEntity(&scheduleEntityArray[0]);
    EXPECT_TRUE(uitest::popupLog().empty());
    EXPECT_EQ(openYearText(), before);
    EXPECT_EQ(isDocumentModified(), 0);
}

TEST_F(ScheduleLengths, ANewLessonThatCannotFitTheDayIsRefusedAndNothingIsStored)
{
    struct Case {
        const char *name;
        int start, duration;            // as the opener asks
        const char *startLabel, *durationLabel;
        bool stored;
    };
    const Case cases[] = {
        {"a lesson at the last unit", 29, 1, "21:30", "30min", true},
        {"an hour at the last unit", 29, 2, "21:30", "1h", false},
        {"past the grid", 30, 1, "22:00", "30min", false},
        {"ends at the last unit", 28, 2, "21:00", "1h", true},
        {"eleven hours from the first unit", 0, 22, "07:00", "11h", true},
        {"eleven hours late in the day", 20, 22, "17:00", "11h", false},
        {"longer than the day", 0, 40, "07:00", "20h", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scheduleEntityCount = 0;
        uitest::clearPopupLog();
        openScheduleEntityForNew(workshop->turn->coursePart->course->id, workshop->id, ROOM_A, 2, c.start,
                                 c.duration);
        EXPECT_EQ(value(SCHEDULE_BEGIN), c.start);
        EXPECT_EQ(value(SCHEDULE_DURATION), c.duration);
        EXPECT_EQ(shownLabel(SCHEDULE_BEGIN), c.startLabel);
        EXPECT_EQ(shownLabel(SCHEDULE_DURATION), c.durationLabel);
        whenShown([&c] {
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
            if (uitest::panelVisible(schedulePanel)) {
                EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
            }
        });
        runScheduleDialog();
        if (c.stored) {
            EXPECT_TRUE(uitest::popupLog().empty());
            ASSERT_EQ(scheduleEntityCount, 1);
            EXPECT_EQ(scheduleEntityArray[0].units_in_day, c.start);
            EXPECT_EQ(scheduleEntityArray[0].duration, c.duration);
        } else {
            EXPECT_EQ(popupTexts(), std::vector<std::string>{OUT_OF_BOUNDS});
            EXPECT_EQ(scheduleEntityCount, 0);
        }
    }
    // The items added for a start past the grid and a length past the day
    // went again: the rings hold 07:00..21:30 and 30min..15h.
    openScheduleEntityForNew(0, 0, ROOM_A, 0, 4, 2);
    EXPECT_EQ(itemCount(SCHEDULE_BEGIN), 30);
    EXPECT_EQ(itemCount(SCHEDULE_DURATION), 30);
}

TEST_F(ScheduleLengths, EveryStartAndLengthReadsBackAsItWasShown)
{
    // Every start from before the grid to past it and every length from
    // none to more than a day, one after the other (an added item must go
    // when the next lesson is shown): the rings give back exactly the
    // lesson's values and stay in rising order.
    for (int start = -2; start <= 33; ++start) {
        for (int duration = -1; duration <= 44; ++duration) {
            openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 1, start, duration);
            ASSERT_EQ(value(SCHEDULE_BEGIN), start) << duration;
            ASSERT_EQ(value(SCHEDULE_DURATION), duration) << start;
            ASSERT_EQ(itemCount(SCHEDULE_BEGIN), start >= 0 && start < 30 ? 30 : 31) << start;
            ASSERT_EQ(itemCount(SCHEDULE_DURATION), duration >= 1 && duration <= 30 ? 30 : 31) << duration;
            for (int control : {SCHEDULE_BEGIN, SCHEDULE_DURATION}) {
                int previous = INT_MIN;
                for (int index = 0; index < itemCount(control); ++index) {
                    int v = 0;
                    GetValueFromIndex(schedulePanel, control, index, v);
                    ASSERT_LT(previous, v) << start << " " << duration;
                    previous = v;
                }
            }
        }
    }
}

TEST_F(ScheduleLengths, TheRingsChoiceSurvivesChoosingARoomAndATurnPart)
{
    openScheduleEntityForNew(0, 0, ROOM_A, 0, 4, 2);
    whenShown([this] {
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DAY, 3), 0);
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_BEGIN, 12), 0);  // 13:00
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DURATION, 0), 0); // 30min
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_ROOM, 1), 0);
        EXPECT_EQ(value(SCHEDULE_DAY), 3);
        EXPECT_EQ(value(SCHEDULE_BEGIN), 12);
        EXPECT_EQ(value(SCHEDULE_DURATION), 1);
        // A turn part gives its plan's length; day and start stay.
        EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 1), 0);
        EXPECT_EQ(editedScheduleEntity.turn_part_id, tp1->id);
        EXPECT_EQ(value(SCHEDULE_DURATION), 4);
        EXPECT_EQ(value(SCHEDULE_DAY), 3);
        EXPECT_EQ(value(SCHEDULE_BEGIN), 12);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    runScheduleDialog();
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].day, 3);
    EXPECT_EQ(scheduleEntityArray[0].units_in_day, 12);
    EXPECT_EQ(scheduleEntityArray[0].duration, 4);
    EXPECT_EQ(scheduleEntityArray[0].room_id, ROOM_B);
}

TEST_F(ScheduleLengths, TwoTurnsOfOneCourseGiveTwoLabels)
{
    // The fault's shape: one tutor with two turns of the laboratory, one turn
    // part each, for two groups: both were "..., turn 1".
    CoursePart *lab = addCoursePart("Programming 1", BRANCH_1, "1-15:2");
    const TurnPart *first = addTurnPart(addTurn(lab, TUTOR_1), GROUP_1);
    const TurnPart *second = addTurnPart(addTurn(lab, TUTOR_1), GROUP_2);
    // A third turn: a part for both groups with a name, and two without
    // groups, told apart by their number in the turn.
    Turn *third = addTurn(lab, TUTOR_1);
    TurnPart *named = addTurnPart(third, GROUP_1);
    AddToIntList(&named->groups, GROUP_2);
    named->display_name = "Evening";
    addTurnPart(third, 0);
    addTurnPart(third, 0);
    addTurnPart(addTurn(lab, TUTOR_1), GROUP_1);  // like the first in all the label says

    openScheduleEntityForNew(lab->course->id, second->id, ROOM_A, 0, 0, 2);
    const std::vector<std::string> labels = turnPartLabels();
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "Programming 1, Lectures, Novak, turn 1 (RI-1)",
                          "Programming 1, Lectures, Novak, turn 1 (RI-2)",
                          "Programming 1, Lectures, Novak, turn 1 (Evening)",
                          "Programming 1, Lectures, Novak, turn 2",
                          "Programming 1, Lectures, Novak, turn 3",
                          "Programming 1, Lectures, Novak, turn 1 (RI-1) [2]",
                      }));
    // The chosen turn part's description tells it apart too.
    EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "Programming 1, Lectures, Novak, turn 1 (RI-2)");
    whenShown([first] {
        EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 1), 0);
        EXPECT_EQ(editedScheduleEntity.turn_part_id, first->id);
        EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "Programming 1, Lectures, Novak, turn 1 (RI-1)");
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
}

TEST_F(ScheduleLengths, TheDialogSaysWhetherItAddsOrChanges)
{
    addLesson(tp1, ROOM_A, 1, 4, 4, 3, 8);
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 5);
    struct Case {
        int mode;
        std::string title, confirm;
    };
    const Case cases[] = {
        {SCHEDULE_MODE_NEW, "New lesson", "Add"},
        {SCHEDULE_MODE_EDIT, "Edit lesson", "Save"},
        {SCHEDULE_MODE_EDIT_THIS_WEEK, "Edit lesson in week 5 only", "Save"},
        {SCHEDULE_MODE_NEW, "New lesson", "Add"},  // nothing of the edit stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        whenShown([&c] {
            EXPECT_EQ(title(), c.title);
            EXPECT_EQ(confirmCaption(), c.confirm);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        if (c.mode == SCHEDULE_MODE_NEW) {
            openScheduleEntityForNew(0, 0, ROOM_A, 0, 0, 2);
            runScheduleDialog();
        } else {
            openScheduleEntityForEdit(&scheduleEntityArray[0], c.mode);
        }
    }
}

TEST_F(ScheduleLengths, Pictures)
{
    // For a reviewer: build/run/screenshots/lesson_dialog_{new,edit_long,week_only}.png.
    addLesson(workshop, ROOM_B, 3, 0, 22, 2, 9);  // an eleven-hour lesson
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 4);
    std::filesystem::create_directories("screenshots");
    openScheduleEntityForNew(0, 0, ROOM_A, 2, 29, 1);
    whenShown([] {
        EXPECT_TRUE(uitest::savePanelPng(schedulePanel, screenshotPath("lesson_dialog_new")));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    whenShown([] {
        EXPECT_TRUE(uitest::savePanelPng(schedulePanel, screenshotPath("lesson_dialog_edit_long")));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    editScheduleEntity(&scheduleEntityArray[0]);
    whenShown([] {
        EXPECT_TRUE(uitest::savePanelPng(schedulePanel, screenshotPath("lesson_dialog_week_only")));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    editScheduleEntityThisWeek(&scheduleEntityArray[0]);
}

namespace {

using GridLastRow = RoomGridTest;

} // namespace

// The fault as it was met: a double click on the 21:30 row opened a lesson
// at 07:00 and OK stored it there.
TEST_F(GridLastRow, ADoubleClickOnTheLastRowOpensALessonThereAndOnlyWhatFitsIsStored)
{
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 2);
    refreshWorkspace();
    whenShown([this] {
        EXPECT_EQ(scheduleEditMode, SCHEDULE_MODE_NEW);
        EXPECT_EQ(value(SCHEDULE_DAY), 4);
        EXPECT_EQ(value(SCHEDULE_BEGIN), 29);
        EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 1), 0);
        EXPECT_EQ(editedScheduleEntity.turn_part_id, tp1->id);
        EXPECT_EQ(value(SCHEDULE_DURATION), 4);  // the plan's two hours
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_TRUE(uitest::panelVisible(schedulePanel));
        EXPECT_EQ(value(SCHEDULE_BEGIN), 29);  // refused, and the entries stay
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DURATION, 0), 0);  // 30min
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    EXPECT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 5, 30, uitest::Button::Left, true), 0);
    EXPECT_EQ(popupTexts(), std::vector<std::string>{OUT_OF_BOUNDS});
    ASSERT_EQ(scheduleEntityCount, 1);
    const ScheduleEntity &s = scheduleEntityArray[0];
    EXPECT_EQ(s.day, 4);
    EXPECT_EQ(s.units_in_day, 29);
    EXPECT_EQ(s.duration, 1);
    EXPECT_EQ(s.fromWeek, 1);
    EXPECT_EQ(s.toWeek, 10);
}
