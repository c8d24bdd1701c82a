// The lesson dialog driven through the layer's test hooks: its fills, the
// three modes, the question chain, and the faults it must not have.
#include <QImage>
#include <QPainter>

#include <filesystem>

#include "model/options.h"
#include "schedule_uifixture.h"
#include "ui/listfills.h"
#include "ui/scheduledialog.h"
#include "ui/workspace.h"

using namespace scheduleui;
using ScheduleDialog = ScheduleUiTest;

// The lesson is opened with course and turn part both 0, so the dialog falls back to the one
// course row the filter shows. A click on the second turn part then sets the weeks and length from
// its plan. The day chosen after that is stored, while the grid's start of unit 8 is kept.
TEST_F(ScheduleDialog, NewLessonFromTheGridIsChosenAndStored)
{
    // The arguments are course id, turn part id, room, day, start unit and length in units, as the
    // checks below confirm.
    openScheduleEntityForNew(0, 0, ROOM_B, 2, 8, 2);
    EXPECT_EQ(value(SCHEDULE_DAY), 2);
    EXPECT_EQ(value(SCHEDULE_BEGIN), 8);
    EXPECT_EQ(value(SCHEDULE_DURATION), 2);
    // With no turn part chosen yet, the weeks read 1..15.
    EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 1);
    EXPECT_EQ(value(SCHEDULE_TO_WEEK), 15);
    EXPECT_EQ(value(SCHEDULE_ROOM), ROOM_B);
    // The room label comes from the room list: ROOM_B reads "P2".
    EXPECT_EQ(text(SCHEDULE_SEL_ROOM), "P2");
    // The course screen is installed with the editors, so the course can be edited.
    EXPECT_EQ(attribute(SCHEDULE_EDIT_COURSE, ATTR_DIMMED), 0);
    EXPECT_EQ(attribute(SCHEDULE_FROM_WEEK, ATTR_DIMMED), 0);
    EXPECT_EQ(attribute(SCHEDULE_TO_WEEK, ATTR_VISIBLE), 1);
    ASSERT_EQ(rows(SCHEDULE_COURSES), 1);
    EXPECT_EQ(cell(SCHEDULE_COURSES, 1, 1), "Algorithms");
    // The active course row's turn parts are offered.
    ASSERT_EQ(rows(SCHEDULE_TURNPARTS), 2);
    EXPECT_EQ(cell(SCHEDULE_TURNPARTS, 1, 1), "Algorithms, Lectures, Novak, turn 1 (RI-1)");
    EXPECT_EQ(cell(SCHEDULE_TURNPARTS, 1, 2), "Algorithms, Lectures, Novak, turn 2 (RI-2)");

    // The checks in the second callback rely on the click made in this one, so the callbacks must
    // run in the order they are queued.
    whenShown([] { EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_TURNPARTS, 1, 2), 0); });
    whenShown([this] {
        // The turn part's plan entry for week 1: weeks 1..10, 2 hours.
        EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 1);
        EXPECT_EQ(value(SCHEDULE_TO_WEEK), 10);
        // A length of 4 units is the plan's 2 hours, since one unit is half an hour.
        EXPECT_EQ(value(SCHEDULE_DURATION), 4);
        EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "Algorithms, Lectures, Novak, turn 2 (RI-2)");
        int groups = 0;
        GetNumListItems(schedulePanel, SCHEDULE_GROUPS, groups);
        EXPECT_EQ(groups, 1);
        // Item 4 of the day ring is day 4, as the stored lesson shows below.
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DAY, 4), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    runScheduleDialog();
    ASSERT_EQ(scheduleEntityCount, 1);
    const ScheduleEntity &s = scheduleEntityArray[0];
    EXPECT_EQ(s.turn_part_id, tp2->id);
    EXPECT_EQ(s.room_id, ROOM_B);
    EXPECT_EQ(s.day, 4);
    // The turn part click changed the weeks and length but left the start at 8.
    EXPECT_EQ(s.units_in_day, 8);
    EXPECT_EQ(s.duration, 4);
    EXPECT_EQ(s.fromWeek, 1);
    EXPECT_EQ(s.toWeek, 10);
    // No question or error came up, because nothing else holds this slot.
    EXPECT_TRUE(uitest::popupLog().empty());
}

// The room and the tutor are both marked at day 2, unit 8 over weeks 1..52, so each check on
// confirm asks its own question.
TEST_F(ScheduleDialog, QuestionsAnsweredYesThenNoStoreNothing)
{
    WeekGrid grid;
    grid.codes[2][8] = 2;
    insertPeriodGrid(&roomArray[0].reservations, 1, 52, &grid);
    grid.codes[2][8] = 1;
    insertPeriodGrid(&tutorArray[0].reservations, 1, 52, &grid);
    // This lesson is kept to show that the refusal removes nothing that was already stored.
    int other = addLesson(tp2, ROOM_B, 2, 8, 2, 1, 15);  // the same tutor

    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 2, 8, 2);
    EXPECT_EQ(cell(SCHEDULE_TURNPARTS, 1, 1), "Algorithms, Lectures, Novak, turn 1 (RI-1)");
    whenShown([] {
        // The answers are used in the order the questions come: the room question first, then the
        // tutor question.
        uitest::answerNextGeneric(1);  // yes: the room is reserved
        uitest::answerNextGeneric(2);  // no: the tutor is blocked
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        // Refused: the dialog is still open with the entries.
        EXPECT_TRUE(uitest::panelVisible(schedulePanel));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // Both questions were asked and the "no" to the second one refused the confirm, so nothing new
    // was stored.
    EXPECT_EQ(popupTexts(),
              (std::vector<std::string>{"Warning: The room is reserved at this time.\nPlace the lesson anyway?",
                                        "Warning: A tutor is not available at this time.\nPlace the lesson anyway?"}));
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].id, other);
}

TEST_F(ScheduleDialog, ThisWeekOnlyKeepsTheMainWeekAndStoresNothingUnchanged)
{
    // The addLesson arguments are turn part, room, day, start, length, first week and last week,
    // so this lesson runs in weeks 5..10.
    int id = addLesson(tp1, ROOM_A, 1, 4, 4, 5, 10);
    // In this-week mode the dialog edits the week on the workspace slider, here week 7.
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 7);
    whenShown([] {
        EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 7);
        EXPECT_EQ(attribute(SCHEDULE_FROM_WEEK, ATTR_DIMMED), 1);
        EXPECT_EQ(attribute(SCHEDULE_TO_WEEK, ATTR_VISIBLE), 0);
        EXPECT_LT(uitest::chooseItem(schedulePanel, SCHEDULE_FROM_WEEK, 8), 0);  // dimmed: not the planner's to move
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    // A confirm with nothing changed leaves the lesson whole, keeping weeks 5..10 and its id.
    editScheduleEntityThisWeek(&scheduleEntityArray[0]);
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].id, id);
    EXPECT_EQ(scheduleEntityArray[0].fromWeek, 5);
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 10);

    // A changed room cuts week 7 out: 5..6 (its id), 8..10 and 7 (new ids).
    whenShown([] {
        // Item 1 of the room ring is ROOM_B.
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_ROOM, 1), 0);
        EXPECT_EQ(text(SCHEDULE_SEL_ROOM), "P2");
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    editScheduleEntityThisWeek(&scheduleEntityArray[0]);
    // The ids are handed out one after another from the first lesson's id. The weeks after 7 are
    // stored before week 7 itself.
    ASSERT_EQ(scheduleEntityCount, 3);
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 6);
    EXPECT_EQ(scheduleEntityArray[1].id, id + 1);
    EXPECT_EQ(scheduleEntityArray[1].fromWeek, 8);
    // The 8..10 piece keeps the old room, and only the week-7 piece moves to ROOM_B.
    EXPECT_EQ(scheduleEntityArray[1].room_id, ROOM_A);
    EXPECT_EQ(scheduleEntityArray[2].id, id + 2);
    EXPECT_EQ(scheduleEntityArray[2].fromWeek, 7);
    EXPECT_EQ(scheduleEntityArray[2].toWeek, 7);
    EXPECT_EQ(scheduleEntityArray[2].room_id, ROOM_B);
}

TEST_F(ScheduleDialog, AnUnknownRoomShowsAsNoRoomChosen)
{
    // Room 42 is not in the room list, so the selection text is left empty.
    addLesson(tp1, 42, 1, 4, 4, 5, 10);  // its room is gone
    whenShown([] {
        EXPECT_EQ(text(SCHEDULE_SEL_ROOM), "");
        uitest::answerNextGeneric(1);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_ROOM, 1), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    editScheduleEntity(&scheduleEntityArray[0]);
    // Only the first confirm was refused. The second one, after the room was chosen, stored the
    // lesson without any popup.
    EXPECT_EQ(popupTexts(), std::vector<std::string>{"Error: Select a room."});
    EXPECT_EQ(scheduleEntityArray[0].room_id, ROOM_B);
}

TEST_F(ScheduleDialog, WeeksKeepTheirOrder)
{
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 0, 2);
    whenShown([] {
        // The from-week ring is indexed from 0, so index 19 is week 20. The to-week is raised to
        // match so that the range never runs backwards.
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_FROM_WEEK, 19), 0);  // week 20
        EXPECT_EQ(value(SCHEDULE_TO_WEEK), 20);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // Quit stores nothing, even after the weeks were changed.
    EXPECT_EQ(scheduleEntityCount, 0);
}

TEST_F(ScheduleDialog, PictureOverTheMainWindow)
{
    // The main window shows room P1 in week 3 with two lessons; the dialog
    // edits the second one. The picture is for a reviewer:
    // build/run/screenshots/lesson_dialog.png.
    addLesson(tp1, ROOM_A, 0, 2, 4, 1, 10);
    addLesson(tp2, ROOM_A, 2, 8, 4, 1, 10);
    DisplayPanel(workspacePanel);
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, 0);
    fillRoomLists();
    SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_A);
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 3);
    recountScheduledUnits();
    refreshWorkspace();
    std::filesystem::create_directories("screenshots");
    const std::string main = screenshotPath("lesson_dialog_main");
    const std::string dialog = screenshotPath("lesson_dialog_alone");
    // Both panels are saved while the dialog is still open, so the main window shows the state the
    // dialog was opened over.
    whenShown([&] {
        EXPECT_TRUE(uitest::savePanelPng(workspacePanel, main));
        EXPECT_TRUE(uitest::savePanelPng(schedulePanel, dialog));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    // Entry 1 is the second lesson, the one at day 2.
    editScheduleEntity(&scheduleEntityArray[1]);
    QImage back(QString::fromStdString(main));
    QImage front(QString::fromStdString(dialog));
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(front.isNull());
    {
        // The painter lives only inside this block, so it has finished before the image is saved.
        QPainter painter(&back);
        // The dialog is centred on the main window. For example, a 1000x700 main window and a
        // 400x300 dialog give left 300 and top 200.
        const int left = (back.width() - front.width()) / 2, top = (back.height() - front.height()) / 2;
        // The grey area is 3 pixels larger on every side, and the dialog is drawn over its middle,
        // which leaves a 3-pixel frame.
        painter.fillRect(left - 3, top - 3, front.width() + 6, front.height() + 6, Qt::darkGray);
        painter.drawImage(left, top, front);
    }
    ASSERT_TRUE(back.save(QString::fromStdString(screenshotPath("lesson_dialog"))));
}

TEST_F(ScheduleDialog, TheFilterChoosesTheCourses)
{
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 0, 2);
    ASSERT_EQ(rows(SCHEDULE_COURSES), 1);
    EXPECT_EQ(cell(SCHEDULE_COURSES, 1, 1), "Algorithms");
    whenShown([] {
        // Year item 1 (year 2) lists only Databases, so the chosen turn part and its text are
        // cleared.
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_YEAR, 1), 0);  // year 2
        ASSERT_EQ(rows(SCHEDULE_COURSES), 1);
        EXPECT_EQ(cell(SCHEDULE_COURSES, 1, 1), "Databases");
        EXPECT_EQ(rows(SCHEDULE_TURNPARTS), 0);
        EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "");
        uitest::answerNextGeneric(1);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // With the turn part cleared, the confirm was refused and nothing was stored.
    EXPECT_EQ(popupTexts(), std::vector<std::string>{"Error: Select a turn part."});
    EXPECT_EQ(scheduleEntityCount, 0);
}

// Opening an existing lesson sets the programme, year and branch filters from that lesson's
// course, so its course row is listed.
TEST_F(ScheduleDialog, EditingShowsTheLessonsBranchCourseAndTurnPart)
{
    addLesson(tp3, ROOM_B, 4, 10, 6, 2, 12);
    whenShown([] {
        EXPECT_EQ(value(SCHEDULE_PROGRAM), PROGRAM_1);
        EXPECT_EQ(value(SCHEDULE_YEAR), 2);
        EXPECT_EQ(value(SCHEDULE_BRANCH), BRANCH_2);
        ASSERT_EQ(rows(SCHEDULE_COURSES), 1);
        EXPECT_EQ(cell(SCHEDULE_COURSES, 1, 1), "Databases");
        EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "Databases, Lectures, Kranjc, turn 1 (RI-2)");
        EXPECT_EQ(value(SCHEDULE_DAY), 4);
        EXPECT_EQ(value(SCHEDULE_BEGIN), 10);
        EXPECT_EQ(value(SCHEDULE_DURATION), 6);
        EXPECT_EQ(value(SCHEDULE_FROM_WEEK), 2);
        EXPECT_EQ(value(SCHEDULE_TO_WEEK), 12);
        EXPECT_EQ(text(SCHEDULE_SEL_ROOM), "P2");
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    editScheduleEntity(&scheduleEntityArray[0]);
}

TEST_F(ScheduleDialog, FullyScheduledTurnPartsAreColoured)
{
    // 4 units a week over weeks 1..10 is 40 units, which is all that tp1 needs.
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);
    // The recount is what the colouring reads, so it has to run before the dialog fills its table.
    recountScheduledUnits();
    openScheduleEntityForNew(course->id, tp2->id, ROOM_A, 1, 0, 2);
    int colour = -1;
    GetTableCellAttribute(schedulePanel, SCHEDULE_TURNPARTS, MakePoint(1, 1), ATTR_TEXT_BGCOLOR, colour);
    // Row 1 (tp1) is full, while row 2 (tp2) has no lessons yet.
    EXPECT_EQ(colour, fullyScheduledColor);
    GetTableCellAttribute(schedulePanel, SCHEDULE_TURNPARTS, MakePoint(1, 2), ATTR_TEXT_BGCOLOR, colour);
    EXPECT_EQ(colour, VAL_TRANSPARENT);
}

TEST_F(ScheduleDialog, RefusalsKeepTheDialogOpenAndStoreNothing)
{
    struct Case {
        const char *name;
        std::function<void()> before;  // while the dialog is open
        int firstWeek, lastWeek;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"too many hours", [] {}, 11, 13,
         "Warning: This placement gives the turn part more hours than it requires."},
        {"lesson array full",
         [this] {
             // The array is filled while the dialog is open, so the confirm is the first step that
             // meets a full array.
             while (scheduleEntityCount < SCHEDULE_CAPACITY)
                 addLesson(tp2, ROOM_B, 5, 28, 2, 52, 52);
         },
         11, 12, "Error: The timetable is full: no more lessons can be added."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The count is set back to zero so each case starts from an empty timetable.
        scheduleEntityCount = 0;
        uitest::clearPopupLog();
        addLesson(tp1, ROOM_B, 0, 0, 4, 1, 9);  // 36 of the 40 units tp1 needs
        openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 2, 8, 2);
        const int before = scheduleEntityCount;
        whenShown([&c] {
            c.before();
            // The week rings are indexed from 0. Weeks 11..13 add 3 x 2 = 6 units to 36, which
            // makes 42 and goes past 40. Weeks 11..12 add 4 and stay at the limit, so that case is
            // refused only because the array is full.
            EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_FROM_WEEK, c.firstWeek - 1), 0);
            EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_TO_WEEK, c.lastWeek - 1), 0);
            uitest::answerNextGeneric(1);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
            EXPECT_TRUE(uitest::panelVisible(schedulePanel));
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        runScheduleDialog();
        EXPECT_EQ(popupTexts(), std::vector<std::string>{c.message});
        // In the full-array case the array was filled inside the callback, so the count equals the
        // capacity and not the count before the dialog.
        if (std::string(c.name) == "too many hours")
            EXPECT_EQ(scheduleEntityCount, before);
        else
            EXPECT_EQ(scheduleEntityCount, SCHEDULE_CAPACITY);
    }

    // At the limit (36 + 2 x 2 = 40) it is stored.
    scheduleEntityCount = 0;
    uitest::clearPopupLog();
    addLesson(tp1, ROOM_B, 0, 0, 4, 1, 9);
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 2, 8, 2);
    whenShown([] {
        // Indices 10 and 11 are weeks 11 and 12.
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_FROM_WEEK, 10), 0);
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_TO_WEEK, 11), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    runScheduleDialog();
    EXPECT_TRUE(uitest::popupLog().empty());
    // The count is the 36-unit lesson plus the one just added.
    EXPECT_EQ(scheduleEntityCount, 2);
}

TEST_F(ScheduleDialog, ALessonDeletedWhileTheDialogIsOpenIsNotOverwritten)
{
    int first = addLesson(tp2, ROOM_B, 0, 0, 2, 1, 1);
    int edited = addLesson(tp1, ROOM_A, 1, 4, 4, 5, 10);
    int last = addLesson(tp2, ROOM_B, 3, 0, 2, 1, 1);
    whenShown([=] {
        // What the course screen could do meanwhile: the edited lesson and
        // an earlier one are deleted, so the last one moves into its slot.
        deleteScheduleById(scheduleEntityArray, scheduleEntityCount, first);
        deleteScheduleById(scheduleEntityArray, scheduleEntityCount, edited);
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DAY, 5), 0);
        uitest::answerNextGeneric(1);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    editScheduleEntity(&scheduleEntityArray[1]);
    // The confirm finds that the edited lesson's id is gone and stores nothing, instead of writing
    // into whatever slot the pointer now shows.
    EXPECT_EQ(popupTexts(), std::vector<std::string>{"Error: The lesson no longer exists; nothing was stored."});
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].id, last);
    // Day 3 shows that the day 5 chosen in the dialog did not reach the lesson that moved in.
    EXPECT_EQ(scheduleEntityArray[0].day, 3);
    EXPECT_EQ(scheduleEntityArray[0].turn_part_id, tp2->id);
}

TEST_F(ScheduleDialog, ChoosingACourseRowOffersItsTurnParts)
{
    // A second first-year course, listed after Algorithms by its order.
    CoursePart *p = addCoursePart("Compilers", BRANCH_1, nullptr);
    Course *c = p->course;
    // An order of 5 puts Compilers after Algorithms in the course table.
    c->order = 5;
    addTurnPart(addTurn(p, TUTOR_2), 0);

    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 0, 2);
    ASSERT_EQ(rows(SCHEDULE_COURSES), 2);
    EXPECT_EQ(cell(SCHEDULE_COURSES, 1, 2), "Compilers");
    whenShown([c] {
        EXPECT_EQ(uitest::clickCell(schedulePanel, SCHEDULE_COURSES, 1, 2), 0);
        // Choosing a course row clears the turn part until a new one is picked.
        EXPECT_EQ(editedScheduleEntity.course_id, c->id);
        EXPECT_EQ(editedScheduleEntity.turn_part_id, 0);
        ASSERT_EQ(rows(SCHEDULE_TURNPARTS), 1);
        // This turn part was added with group 0, so its label has no group in brackets.
        EXPECT_EQ(cell(SCHEDULE_TURNPARTS, 1, 1), "Compilers, Lectures, Kranjc, turn 1");
        EXPECT_EQ(text(SCHEDULE_SEL_COURSE), "");
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
}

// The dialog opens with the keys in the Courses table, which shows the
// focus frame: Down moves its row, never the programme above it. The Start
// list names the units by the time labels in force.
TEST_F(ScheduleDialog, OpensWithTheKeysInTheCoursesTableAndStartsAtTheTimeLabels)
{
    // A second course row gives Down a row to move to.
    CoursePart *p = addCoursePart("Compilers", BRANCH_1, nullptr);
    p->course->order = 5;
    addTurnPart(addTurn(p, TUTOR_2), 0);
    // The labels are set before the dialog opens, because the Start ring takes its item labels
    // from them when it is filled.
    setTimeLabel(startTimeLabels[0], "07:15");
    setTimeLabel(startTimeLabels[1], "07:50");

    openScheduleEntityForNew(0, 0, ROOM_A, 0, 0, 2);
    ASSERT_EQ(rows(SCHEDULE_COURSES), 2);
    // The programme is recorded so the test can tell whether Down changed it.
    const int programme = value(SCHEDULE_PROGRAM);
    int focused = -1, activeRow = -1, turnParts = -1;
    std::string first, second;
    GetLabelFromIndex(schedulePanel, SCHEDULE_BEGIN, 0, first);
    GetLabelFromIndex(schedulePanel, SCHEDULE_BEGIN, 1, second);
    whenShown([&] {
        // The focused control is read before any key is pressed, so it shows where the dialog puts
        // the keys when it opens.
        GetActiveCtrl(schedulePanel, focused);
        EXPECT_EQ(uitest::pressKeyWhereFocused(KEY_DOWN), 0);
        Point active;
        GetActiveTableCell(schedulePanel, SCHEDULE_COURSES, active);
        activeRow = active.y;
        turnParts = rows(SCHEDULE_TURNPARTS);
        EXPECT_EQ(value(SCHEDULE_PROGRAM), programme) << "Down changed the programme";
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // The default labels are put back so later tests see the usual start times.
    setDefaultTimeLabels();
    EXPECT_EQ(focused, SCHEDULE_COURSES);
    // Down moved the active course row from 1 to 2.
    EXPECT_EQ(activeRow, 2);
    // Moving to another row must not empty the turn part list.
    EXPECT_GT(turnParts, 0) << "the turn parts were emptied";
    EXPECT_EQ(first, "07:15");
    EXPECT_EQ(second, "07:50");
}
