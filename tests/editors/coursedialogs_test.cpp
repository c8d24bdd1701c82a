// The course screen's dialogs driven through their panels: the branches of
// the course, adding courses to a branch, inserting a turn's parts through
// the occupancy panel, and the groups of a turn.
#include "course_uifixture.h"
#include "discardquestions.h"

#include "editors/coursebranchdialog.h"
#include "editors/toschedule.h"
#include "engine/editschedulehandler.h"
#include "model/options.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/dodaj_smer.h"
#include "panels/group_details.h"
#include "panels/simplecoursesel.h"
#include "panels/to_schedule.h"
#include "panels/urnik.h"
#include "panels/zasedenost.h"
#include "ui/callbackowners.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/popupdepth.h"
#include "ui/resources.h"
#include "ui/scheduledialog.h"
#include "ui/workspace.h"

using namespace courseui;

namespace {

// Fixture for the course screen's dialogs: on top of the course fixture it clears quickInsert and
// lecturerMode for each test and adds a second programme, 2 "Physics", so the branch dialog has
// two programmes to filter by.
class CourseDialogs : public CourseUiTest {
protected:
    void SetUp() override
    {
        CourseUiTest::SetUp();
        // Both globals are set on every SetUp, so a value left by an earlier test in the same
        // process cannot change which path Insert or the lesson dialog takes here.
        quickInsert = 0;
        lecturerMode = 0;
        // The "Optics" branch of the first test is added under this programme, so it is listed
        // only once the programme filter is widened.
        addProgram(2, "Physics", 3);
    }
    // Chooses a ring item by its value rather than its index: GetIndexFromValue looks up the index
    // holding `value` (the assertion fails when none does), and that index is then chosen through
    // uitest::chooseItem.
    static void chooseRing(int control, int value)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(addBranchPanel, control, index, value), 0);
        ASSERT_EQ(uitest::chooseItem(addBranchPanel, control, index), 0);
    }
    // Each editStored action ends with this, since editCourseById returns only once the course
    // screen is closed; EXPECT rather than ASSERT lets the remaining checks of the action still
    // run if Close reports an error.
    static void quitCourseScreen() { EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0); }
};

// Opens the branch dialog twice on one course screen: the first time a branch is added and
// confirmed, the second time a removal is cancelled; the stored course is checked only after the
// screen closes.
TEST_F(CourseDialogs, BranchesAreChosenByProgrammeAndYearAndWrittenOnOk)
{
    // Branch 20 of programme 2, year 2, shown as "2. Optics" next to the fixture's year-2 "Data"
    // branch.
    addBranch(20, 2, 2, "Optics");
    editStored(course->id, [this] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_EDIT_BRANCHES), 0);
        ASSERT_TRUE(uitest::panelVisible(addBranchPanel));
        // The dialog opens with the one branch the course already has.
        EXPECT_EQ(listLabels(addBranchPanel, ADD_BRANCH_SELECTED), std::vector<std::string>{"1. Software"});
        // No programme chosen and year 2: the year-2 branches of every
        // programme; the chosen one stays listed.
        chooseRing(ADD_BRANCH_PROGRAM, 0);
        chooseRing(ADD_BRANCH_YEAR, 2);
        EXPECT_EQ(listLabels(addBranchPanel, ADD_BRANCH_ALL), (std::vector<std::string>{"2. Data", "2. Optics"}));
        EXPECT_EQ(listLabels(addBranchPanel, ADD_BRANCH_SELECTED), std::vector<std::string>{"1. Software"});
        // Index 1 of the filtered list is "2. Optics", the second of the two labels checked above.
        ASSERT_EQ(SetCtrlIndex(addBranchPanel, ADD_BRANCH_ALL, 1), 0);
        // Adding moves the branch from the all-branches list to the selected list, so each branch
        // appears in only one of the two lists.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_ADD), 0);
        EXPECT_EQ(listLabels(addBranchPanel, ADD_BRANCH_SELECTED),
                  (std::vector<std::string>{"1. Software", "2. Optics"}));
        EXPECT_EQ(listLabels(addBranchPanel, ADD_BRANCH_ALL), std::vector<std::string>{"2. Data"});
        EXPECT_TRUE(uitest::savePanelPng(addBranchPanel, screenshotPath("course_branches_dialog")));
        // Confirm writes the selection into editedCourse, the screen's working copy, and marks the
        // document modified; the stored course keeps one branch, as the check after the loop
        // shows.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_CONFIRM), 0);
        EXPECT_FALSE(uitest::panelVisible(addBranchPanel));
        EXPECT_EQ(editedCourse->branches.count, 2);
        EXPECT_EQ(editedCourse->branches.items[1], 20);
        EXPECT_EQ(isDocumentModified(), 1);

        // Cancel drops what was chosen since the opening.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_EDIT_BRANCHES), 0);
        // Committing on the selected list removes its chosen item, leaving one branch shown.
        ASSERT_EQ(SetCtrlIndex(addBranchPanel, ADD_BRANCH_SELECTED, 0), 0);
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_SELECTED), 0);
        EXPECT_EQ(listCount(addBranchPanel, ADD_BRANCH_SELECTED), 1);
        // Quit drops that removal: editedCourse still holds the two branches written by the
        // earlier Confirm.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_QUIT), 0);
        EXPECT_EQ(editedCourse->branches.count, 2);
        quitCourseScreen();
    });
    EXPECT_EQ(course->branches.count, 1) << "the stored course changes only when the course screen confirms";
}

// The dialog lets the selection grow to 30 branches and warns on the 31st, while a course that
// already has more keeps them all.
TEST_F(CourseDialogs, TheThirtyFirstBranchIsRefusedAndALongerListIsKept)
{
    // 31 year-1 branches of PROGRAM_1, more than the dialog will let the course reach together
    // with BRANCH_1.
    for (int i = 0; i < 31; ++i)
        addBranch(100 + i, scheduleui::PROGRAM_1, 1, ("B" + std::to_string(100 + i)).c_str());
    editStored(course->id, [] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_EDIT_BRANCHES), 0);
        chooseRing(ADD_BRANCH_PROGRAM, scheduleui::PROGRAM_1);
        chooseRing(ADD_BRANCH_YEAR, 1);
        // Each commit on the all-branches list adds its first item; 29 additions to the course's
        // one branch make 30.
        for (int i = 0; i < 29; ++i) {
            ASSERT_EQ(SetCtrlIndex(addBranchPanel, ADD_BRANCH_ALL, 0), 0);
            EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_ALL), 0);
        }
        EXPECT_EQ(listCount(addBranchPanel, ADD_BRANCH_SELECTED), 30);
        EXPECT_TRUE(uitest::popupLog().empty());
        // The 31st addition is refused with one warning, and the selection stays at 30.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_ADD), 0);
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].title, WARNING_TITLE);
        EXPECT_EQ(uitest::popupLog()[0].text, ECO_TOO_MANY_BRANCHES);
        EXPECT_EQ(listCount(addBranchPanel, ADD_BRANCH_SELECTED), 30);
        // Removing one branch frees a place, so the next add succeeds, bringing the count back to
        // 30 with no second warning.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_REMOVE), 0);
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_ADD), 0);
        EXPECT_EQ(listCount(addBranchPanel, ADD_BRANCH_SELECTED), 30);
        EXPECT_EQ(uitest::popupLog().size(), 1u);
        // Quit leaves the stored course with its single branch, which the next editStored relies
        // on.
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_QUIT), 0);
        quitCourseScreen();
    });

    // A course read with 33 branches shows and keeps them all.
    for (int i = 0; i < 32; ++i)
        AddToIntList(&course->branches, 100 + i % 31);
    // The 32 ids added above (i % 31 wraps, so 100 appears twice) plus BRANCH_1 give 33, more than
    // the dialog lets a user choose; Confirm must still keep every one of them, duplicate
    // included.
    editStored(course->id, [] {
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_EDIT_BRANCHES), 0);
        // The dialog's pending selection holds all 33 ids read from the course, the repeated one
        // too.
        EXPECT_EQ(pendingBranchIds.size(), 33u);
        EXPECT_EQ(uitest::commit(addBranchPanel, ADD_BRANCH_CONFIRM), 0);
        EXPECT_EQ(editedCourse->branches.count, 33);
        quitCourseScreen();
    });
}

// The simple course selection offers only the courses that lack the branch, and confirming gives
// the branch to each ticked one, refreshing the course list and the main window.
TEST_F(CourseDialogs, CoursesLackingTheBranchAreOfferedAndTheTickedOnesGetIt)
{
    // A third course with no branches at all, so it is one of those offered.
    Course *third = allocCourse(getNextCourseId());
    third->name = "Calculus";
    AddElement(&courseMap, third->id, third);
    // The main window shows the courses of the branch.
    courseViewFilter = {scheduleui::PROGRAM_1, 1, BRANCH_1, -1, course->id, -1};
    ASSERT_EQ(SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_COURSE), 0);
    refreshWorkspace();
    // Before the change only "Algorithms" belongs to the branch.
    ASSERT_EQ(listCount(workspacePanel, WORKSPACE_COURSE), 1);
    openCourseList();
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADDBRANCH), 0);
    ASSERT_TRUE(uitest::panelVisible(simpleCourseSelPanel));
    // "Algorithms" already has BRANCH_1 and is left out; "Databases" has only its second-year
    // branch.
    EXPECT_EQ(listLabels(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX),
              (std::vector<std::string>{"Calculus", "Databases"}));
    EXPECT_EQ(uitest::toggleCheck(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX, 0), 0);
    EXPECT_EQ(uitest::toggleCheck(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX, 1), 0);
    EXPECT_TRUE(uitest::savePanelPng(simpleCourseSelPanel, screenshotPath("courses_for_branch_dialog")));
    // Confirm adds BRANCH_1 to each ticked course; "Databases" keeps its own branch as well, hence
    // two branches.
    ASSERT_EQ(uitest::commit(simpleCourseSelPanel, SMPLCRSSEL_CONFIRM), 0);
    EXPECT_FALSE(uitest::panelVisible(simpleCourseSelPanel));
    EXPECT_TRUE(courseHasBranch(third, BRANCH_1));
    EXPECT_TRUE(courseHasBranch(course2, BRANCH_1));
    EXPECT_EQ(course2->branches.count, 2);
    EXPECT_EQ(isDocumentModified(), 1);
    // Both the course list and the main window's list are refilled, each now with three courses.
    EXPECT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 3);
    EXPECT_EQ(listLabels(workspacePanel, WORKSPACE_COURSE),
              (std::vector<std::string>{"Algorithms", "Calculus", "Databases"}));

    // Nothing ticked, or Cancel: nothing changes.
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADDBRANCH), 0);
    // Every course now has the branch, so the second opening offers an empty list.
    EXPECT_EQ(listCount(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX), 0);
    ASSERT_EQ(uitest::commit(simpleCourseSelPanel, SMPLCRSSEL_QUIT), 0);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

// With two turn parts the to-schedule dialog comes first; the row chosen there decides which turn
// part the occupancy panel and then the lesson dialog place.
TEST_F(CourseDialogs, InsertOfATurnWithSeveralPartsChoosesOneAndPlacesIt)
{
    // Applying the course rebuilds its tree: the fixture's pointers go stale.
    const int firstPartId = tp1->id;
    // The nested whenDepth actions follow the stack of dialogs: 2 is the to-schedule dialog, 3 the
    // occupancy panel, 4 the lesson dialog. Each is posted before the commit that opens its
    // dialog.
    editStored(course->id, [this, firstPartId] {
        // Selects the course's one turn, which the Insert commit at the end of this action acts
        // on.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        whenDepth(2, [firstPartId] {
            ASSERT_TRUE(uitest::panelVisible(toSchedulePanel));
            EXPECT_EQ(ctrlText(toSchedulePanel, TO_SCH_NAME), "Novak");
            EXPECT_EQ(ctrlText(toSchedulePanel, TO_SCH_COURSE), "Algorithms, Lectures");
            // One row per turn part of the turn, each showing its number and its group.
            ASSERT_EQ(tableRows(toSchedulePanel, TO_SCH_TABLE), 2);
            EXPECT_EQ(cellText(toSchedulePanel, TO_SCH_TABLE, 1, 2), "2.");
            EXPECT_EQ(cellText(toSchedulePanel, TO_SCH_TABLE, 2, 2), "RI-2");
            // Clicking a row colours both of its cells as occupied; the other row stays
            // transparent, so only one row is chosen at a time.
            ASSERT_EQ(uitest::clickCell(toSchedulePanel, TO_SCH_TABLE, 2, 2), 0);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 2), occupiedColor);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 2, 2), occupiedColor);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 1), VAL_TRANSPARENT);
            // Choosing row 1 moves the mark away from row 2.
            ASSERT_EQ(uitest::clickCell(toSchedulePanel, TO_SCH_TABLE, 1, 1), 0);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 1), occupiedColor);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 2), VAL_TRANSPARENT);
            EXPECT_TRUE(uitest::savePanelPng(toSchedulePanel, screenshotPath("to_schedule_dialog")));

            whenDepth(3, [firstPartId] {
                // The occupancy panel receives the first turn part, chosen in row 1, not the
                // second that was clicked before.
                EXPECT_EQ(occupancyTurnPartId, firstPartId);
                EXPECT_EQ(ctrlDimmed(occupancyPanel, OCCUPANCY_ADD_TUTOR), 1);
                // The weeks start from the course part's weeks 1..15.
                EXPECT_EQ(ctrlValue(occupancyPanel, OCCUPANCY_FROM), 1);
                EXPECT_EQ(ctrlValue(occupancyPanel, OCCUPANCY_TO), 15);
                whenDepth(4, [] {
                    EXPECT_EQ(ctrlValue(schedulePanel, SCHEDULE_FROM_WEEK), 1);
                    EXPECT_EQ(ctrlValue(schedulePanel, SCHEDULE_TO_WEEK), 10);
                    EXPECT_EQ(ctrlValue(schedulePanel, SCHEDULE_DURATION), 4);
                    EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
                });
                // The popup menu answer is queued before the right-click on grid cell (column 2,
                // row 5) that shows the menu; choosing Insert opens the lesson dialog of depth 4.
                uitest::answerNextPopupMenu(POPUPMENU_PM_INSERT);
                EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, 2, 5, uitest::Button::Right), 0);
                EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
            });
            // Runs the occupancy panel for the chosen row; the depth-3 actions close it again, and
            // control then returns here.
            ASSERT_EQ(uitest::commit(toSchedulePanel, TO_SCH_INSERT), 0);
            // Refilled: the placed part shows fully scheduled, no row chosen.
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 1), fullyScheduledColor);
            EXPECT_EQ(cellColour(toSchedulePanel, TO_SCH_TABLE, 1, 2), VAL_TRANSPARENT);
            EXPECT_EQ(uitest::commit(toSchedulePanel, TO_SCH_CLOSE), 0);
            EXPECT_FALSE(uitest::panelVisible(toSchedulePanel));
            // The working copy holds the placed units counted meanwhile.
            const Turn *turn = getTurnOfRow(getSelectedCoursePart(), 1);
            ASSERT_NE(turn, nullptr);
            EXPECT_EQ(countScheduledTurnParts(turn), 1);
            quitCourseScreen();
        });
        // The course is as stored: nothing to apply, so nothing is asked.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
    });
    // After the screen is closed, exactly one lesson exists, for the first turn part, as the
    // lesson dialog confirmed.
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].turn_part_id, firstPartId);
    EXPECT_EQ(scheduleEntityArray[0].day, 1);
    EXPECT_EQ(scheduleEntityArray[0].units_in_day, 4);
    // The only popup logged is the menu answered above, so no question or warning was shown during
    // the whole insert.
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].kind, "popupmenu");
}

// A turn with one part skips the to-schedule dialog; and an unapplied change on the screen leads
// to a question whose "No" stops the insert.
TEST_F(CourseDialogs, InsertOfAOnePartTurnGoesStraightToTheOccupancyPanel)
{
    // The main window's week, which the occupancy panel of a modular part takes as both its first
    // and last week.
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 4);
    course2->type = MODULAR_COURSE;
    CoursePart *part = static_cast<CoursePart *>(GetElementByIndex(&course2->courseParts, 0));
    // The old plan is freed and re-initialised before parsing, so no run of the semester plan
    // remains beside the new modular one.
    freeDurationDetail(&part->dur_str);
    initDurationDetail(&part->dur_str);
    parseDurStr(&part->dur_str, "0:6");
    editStored(course2->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        whenDepth(2, [] {
            // The occupancy panel opens directly as the second popup; the to-schedule dialog never
            // appears.
            EXPECT_TRUE(uitest::panelVisible(occupancyPanel));
            EXPECT_FALSE(uitest::panelVisible(toSchedulePanel));
            EXPECT_EQ(ctrlValue(occupancyPanel, OCCUPANCY_FROM), 4);
            EXPECT_EQ(ctrlValue(occupancyPanel, OCCUPANCY_TO), 4);
            EXPECT_EQ(occupancyInsertMode, OCCUPANCY_INSERT_WHOLE);
            EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
        });
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
        // Back to the course screen alone, with no popup shown: a course unchanged since it was
        // stored is inserted without a question.
        EXPECT_EQ(uitest::popupDepth(), 1);
        EXPECT_TRUE(uitest::popupLog().empty());

        // A change not applied yet is asked about; "No": nothing happens.
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_CODE, "CHANGED", false), 0);
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        // "No" to the question about applying the course first.
        uitest::answerNextGeneric(2);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
        // The insert stops there: no dialog opened, and the one popup was that question.
        EXPECT_EQ(uitest::popupDepth(), 1);
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].text, ECO_APPLY_NEEDED);
        quitCourseScreen();
    });
}

// The insert applies the course first: the stored year changes there even
// when nothing is inserted afterwards.
TEST_F(CourseDialogs, ApplyingForAnInsertMarksTheDocumentRedrawsTheGridAndIsNotAskedAgain)
{
    // A lesson of the second turn part in ROOM_A, counted in grid cell [1][0] once the room view
    // is refreshed below.
    addLesson(tp2, ROOM_A, 1, 0, 4, 1, 10);
    ASSERT_EQ(SetCtrlIndex(workspacePanel, WORKSPACE_RING, VIEW_ROOM), 0);
    fillRoomLists();
    ASSERT_EQ(SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_A), 0);
    refreshWorkspace();
    ASSERT_EQ(cellScheduleCount[1][0], 1);
    // Cleared so that the check inside the screen shows that the apply done for the insert set it.
    setDocumentModified(0);
    editStored(course->id, [] {
        // One turn part less: the second goes, and its lesson with it.
        ASSERT_EQ(uitest::editCell(coursePanel, COURSE_TABLE, 2, 1, "1"), 0);
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        // The occupancy panel opened after the apply is closed at once: nothing is inserted.
        whenDepth(2, [] { EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0); });
        uitest::answerNextGeneric(1);  // apply the course first
        uitest::answerNextGeneric(1);  // and delete the lessons of the removed turn part
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
        EXPECT_EQ(isDocumentModified(), 1);
        // The grid is redrawn during the apply, so the deleted lesson no longer counts in its
        // cell.
        EXPECT_EQ(cellScheduleCount[1][0], 0);
        // Those lessons are gone already: confirming does not ask again.
        EXPECT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    // Only the two questions answered above were asked, Confirm included, and the lesson is gone.
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{ECO_APPLY_NEEDED, ESC_DELETE_FROM_SCHEDULE}));
    // The room view's cell counts are cleared so that none is left for later tests.
    clearCellScheduleCounts();
}

// The lesson dialog and the course screen open each other; neither may be
// opened a second time while it waits beneath, or closing the second one
// takes the first one's window away and its loop never ends.
TEST_F(CourseDialogs, TheLessonDialogOfAnInsertDoesNotOpenTheCourseScreenAgain)
{
    // The lesson dialog opened through the insert path must dim the button that opens the course
    // screen.
    editStored(course2->id, [] {
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        whenDepth(2, [] {
            whenDepth(3, [] {
                // Opened from inside the course screen, the lesson dialog's course-screen button
                // is dimmed.
                EXPECT_EQ(ctrlDimmed(schedulePanel, SCHEDULE_EDIT_COURSE), 1);
                EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
            });
            // The menu answer is queued before the right-click that shows it; Insert opens the
            // lesson dialog at depth 3.
            uitest::answerNextPopupMenu(POPUPMENU_PM_INSERT);
            EXPECT_EQ(uitest::clickCell(occupancyPanel, OCCUPANCY_TABLE, 2, 5, uitest::Button::Right), 0);
            EXPECT_EQ(uitest::commit(occupancyPanel, OCCUPANCY_QUIT), 0);
        });
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
        quitCourseScreen();
    });
    // Opened from the grid, the dialog offers the course screen again.
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 4, 2);
    whenShown([] {
        EXPECT_EQ(ctrlDimmed(schedulePanel, SCHEDULE_EDIT_COURSE), 0);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    // Runs the dialog's loop; the whenShown actions registered above close it, and the call then
    // returns.
    runScheduleDialog();
}

// A course screen opened over the lesson dialog refuses Insert with a warning and opens neither
// the to-schedule dialog nor the occupancy panel.
TEST_F(CourseDialogs, ACourseScreenOpenedFromTheLessonDialogTellsToInsertThere)
{
    openScheduleEntityForNew(course->id, tp1->id, ROOM_A, 0, 4, 2);
    whenShown([] {
        // Runs once the course screen, opened by the SCHEDULE_EDIT_COURSE commit below, is the
        // second popup.
        whenAtLeastDepth(2, [] {
            ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
            // Still two popups: the lesson dialog and the course screen, with nothing opened over
            // them.
            EXPECT_EQ(uitest::popupDepth(), 2);
            EXPECT_FALSE(uitest::panelVisible(toSchedulePanel));
            EXPECT_FALSE(uitest::panelVisible(occupancyPanel));
            quitCourseScreen();
        });
        ASSERT_EQ(uitest::commit(schedulePanel, SCHEDULE_EDIT_COURSE), 0);
        // Closing the course screen leaves the lesson dialog open beneath it.
        EXPECT_TRUE(uitest::panelVisible(schedulePanel));
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    runScheduleDialog();
    // The one popup was the warning that insertion belongs to the lesson dialog, and no lesson was
    // added.
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].title, WARNING_TITLE);
    EXPECT_EQ(uitest::popupLog()[0].text, ECO_INSERT_UNDER_LESSON_DIALOG);
    EXPECT_EQ(scheduleEntityCount, 0);
}

// Right-clicking the groups column opens the group details, which close on a click in their table,
// on the window's close box or on Escape, each time leaving only the course screen open.
TEST_F(CourseDialogs, GroupDetailsShowTheTurnPartsAndCloseOnAClickOrTheCloseBox)
{
    // Both turn parts get a lesson in weeks 1..10, and recountScheduledUnits updates the counts
    // the details panel colours by.
    addLesson(tp1, ROOM_A, 0, 0, 4, 1, 10);
    addLesson(tp2, ROOM_A, 1, 0, 4, 1, 10);
    recountScheduledUnits();
    editStored(course->id, [this] {
        // A right-click in column 4 of the turn's row opens the details of its turn parts.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Right), 0);
        ASSERT_TRUE(uitest::panelVisible(groupDetailPanel));
        ASSERT_EQ(tableRows(groupDetailPanel, GRP_DETAIL_TABLE), 2);
        EXPECT_EQ(cellText(groupDetailPanel, GRP_DETAIL_TABLE, 1, 2), "2.");
        EXPECT_EQ(cellText(groupDetailPanel, GRP_DETAIL_TABLE, 2, 1), "RI-1");
        EXPECT_EQ(cellColour(groupDetailPanel, GRP_DETAIL_TABLE, 2, 2), fullyScheduledColor);
        EXPECT_TRUE(uitest::savePanelPng(groupDetailPanel, screenshotPath("group_details")));
        // A click on any cell closes the panel, and the course screen is again the only popup.
        ASSERT_EQ(uitest::clickCell(groupDetailPanel, GRP_DETAIL_TABLE, 1, 1), 0);
        EXPECT_FALSE(uitest::panelVisible(groupDetailPanel));
        EXPECT_EQ(uitest::popupDepth(), 1);
        // The window's close box closes it too, and it opens again after.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Right), 0);
        ASSERT_TRUE(uitest::panelVisible(groupDetailPanel));
        ASSERT_EQ(uitest::closeWindow(groupDetailPanel), 0);
        EXPECT_FALSE(uitest::panelVisible(groupDetailPanel));
        // After a close through the window box the panel opens again on the next right-click.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Right), 0);
        EXPECT_TRUE(uitest::panelVisible(groupDetailPanel));
        ASSERT_EQ(uitest::clickCell(groupDetailPanel, GRP_DETAIL_TABLE, 1, 1), 0);
        EXPECT_EQ(uitest::popupDepth(), 1);
        // And Escape, as on every dialog.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 4, 1, uitest::Button::Right), 0);
        ASSERT_TRUE(uitest::panelVisible(groupDetailPanel));
        EXPECT_EQ(uitest::pressKey(groupDetailPanel, GRP_DETAIL_TABLE, KEY_ESCAPE), 0);
        EXPECT_FALSE(uitest::panelVisible(groupDetailPanel));
        EXPECT_EQ(uitest::popupDepth(), 1);
        quitCourseScreen();
    });
}

} // namespace

namespace {

// Every command of the occupancy panel, the report and the course screen's
// dialogs is registered and reached from its file.
using CourseDialogBindings = UiTest;

// For each callback, checks that it is registered and that exactly the listed controls or menu
// items of its .uir file name it.
TEST_F(CourseDialogBindings, EveryCommandIsRegisteredAndBoundInItsFile)
{
    struct Case {
        const char *file;
        const char *callback;
        std::vector<std::string> owners;
    };
    const std::vector<Case> cases = {
        {"workspace.uir", "ShowOccupancyCallback", {"menu item MENUBAR_ANALYSIS_OCCUPANCY"}},
        {"workspace.uir", "NotAllocatedPrintoutCallback", {"menu item MENUBAR_ANALYSIS_NOT_ALLOCATED"}},
        {"zasedenost.uir", "OccupancyAddTutorCallback", {"control OCCUPANCY_ALL_TUTORS", "control OCCUPANCY_ADD_TUTOR"}},
        {"zasedenost.uir", "OccupancyRemoveTutorCallback",
         {"control OCCUPANCY_REMOVE_TUTOR", "control OCCUPANCY_SEL_TUTORS"}},
        {"zasedenost.uir", "OccupancyAddGroupCallback", {"control OCCUPANCY_ALL_GROUPS", "control OCCUPANCY_ADD_GROUP"}},
        {"zasedenost.uir", "OccupancyRemoveGroupCallback",
         {"control OCCUPANCY_REMOVE_GROUP", "control OCCUPANCY_SEL_GROUPS"}},
        {"zasedenost.uir", "OccupancySelectRoomCallback", {"control OCCUPANCY_ROOMS"}},
        {"zasedenost.uir", "OccupancyChangeFromWeekCallback", {"control OCCUPANCY_FROM"}},
        {"zasedenost.uir", "OccupancyChangeToWeekCallback", {"control OCCUPANCY_TO"}},
        {"zasedenost.uir", "OccupancyTableCallback", {"control OCCUPANCY_TABLE"}},
        {"zasedenost.uir", "QuitOccupancyCallback", {"control OCCUPANCY_QUIT"}},
        {"zasedenost.uir", "ShowDetailsCallback", {"menu item POPUPMENU_PM_DETAILS"}},
        {"zasedenost.uir", "OccupancyInsertCallback", {"menu item POPUPMENU_PM_INSERT"}},
        {"not_allocated_screen.uir", "InsertNotAllocatedCallback",
         {"control NOT_ALLOC_TABLE", "control NOT_ALLOC_INSERT"}},
        {"not_allocated_screen.uir", "CloseNotAllocatedCallback", {"control NOT_ALLOC_QUIT"}},
        {"course_screen.uir", "EditBranchesCallback", {"control COURSE_EDIT_BRANCHES"}},
        {"course_screen.uir", "ToScheduleCallback", {"control COURSE_INSERT"}},
        {"dodaj_smer.uir", "AddBranchSelectCallback", {"control ADD_BRANCH_PROGRAM", "control ADD_BRANCH_YEAR"}},
        {"dodaj_smer.uir", "AddBranchCallback", {"control ADD_BRANCH_ALL", "control ADD_BRANCH_ADD"}},
        {"dodaj_smer.uir", "RemoveBranchCallback", {"control ADD_BRANCH_REMOVE", "control ADD_BRANCH_SELECTED"}},
        {"dodaj_smer.uir", "AddBranchConfirmCallback", {"control ADD_BRANCH_CONFIRM"}},
        {"dodaj_smer.uir", "QuitPopupCallback", {"control ADD_BRANCH_QUIT"}},
        {"izberi_predmet.uir", "AddCourseAddToBranchCallback", {"control COURSE_SEL_ADDBRANCH"}},
        {"simplecoursesel.uir", "AddCoursesSelectCallback", {"control SMPLCRSSEL_CONFIRM"}},
        {"simplecoursesel.uir", "QuitPopupCallback", {"control SMPLCRSSEL_QUIT"}},
        {"to_schedule.uir", "InsertTurnCallback", {"control TO_SCH_TABLE", "control TO_SCH_INSERT"}},
        {"to_schedule.uir", "QuitToScheduleCallback", {"control TO_SCH_CLOSE"}},
        {"group_details.uir", "CloseCallback", {"control GRP_DETAIL_TABLE"}},
    };
    // SCOPED_TRACE names the file and callback in every failure of this case.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.callback);
        EXPECT_TRUE(IsCallbackRegistered(c.callback));
        // A fatal failure inside the helper stops the whole test instead of going on to the next
        // case.
        ASSERT_NO_FATAL_FAILURE(expectCallbackOwners(c.file, c.callback, c.owners));
    }
}

} // namespace

// Keys as the window system delivers them: Escape on the open list of weeks
// closes the list only; Escape with a change held asks, and "No" keeps the
// screen and the change; Cancel itself asks nothing and drops the change.
TEST_F(CourseDialogs, EscapeClosesAnOpenListOnlyAndAsksBeforeDroppingChanges)
{
    // Kept to check afterwards that neither Escape nor Cancel renamed the stored course.
    const std::string storedName = course->name.value_or("");
    editStored(course->id, [storedName] {
        // Opens the list of first weeks, so the next Escape goes to that list.
        ASSERT_EQ(uitest::openList(coursePanel, COURSE_FROM), 1);
        ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
        EXPECT_FALSE(uitest::listOpen());
        EXPECT_TRUE(uitest::panelVisible(coursePanel));
        // Escape closed only the list: the screen stayed, and no discard question was asked.
        EXPECT_EQ(discardQuestionsAsked(), 0);

        // Untouched, it would close; typed into, it asks first.
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Renamed", false), 0);
        // "No" to the discard question that the next Escape brings up.
        uitest::answerNextGeneric(2);
        ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
        EXPECT_EQ(discardQuestionsAsked(), 1);
        EXPECT_TRUE(uitest::panelVisible(coursePanel));
        // The typed name is still shown, so "No" kept the change as well as the screen.
        std::string shown;
        GetCtrlVal(coursePanel, COURSE_NAME, shown);
        EXPECT_EQ(shown, "Renamed");
        EXPECT_TRUE(uitest::savePanelPng(coursePanel, "screenshots/course_screen_escape_kept.png"));
        // Cancel asks nothing: the count of questions stays at one.
        quitCourseScreen();
        EXPECT_EQ(discardQuestionsAsked(), 1);
    });
    EXPECT_EQ(course->name.value_or(""), storedName);
}

// Insert acts on the turn shown selected: a row clicked in one course part
// names nothing once another part is shown, whose table shows no row chosen.
TEST_F(CourseDialogs, InsertActsOnlyOnTheRowShownSelected)
{
    // A second execution type gives the course screen a second part that can be ticked.
    addExecutionType(2, "Labs");
    // The lesson count before the screen opens, compared after it closes.
    const int lessons = scheduleEntityCount;
    editStored(course->id, [] {
        // Row 1 of the lecture part is chosen, so the table's selection starts at row 1.
        ASSERT_EQ(uitest::clickCell(coursePanel, COURSE_TABLE, 1, 1), 0);
        Rect selection{};
        GetTableSelection(coursePanel, COURSE_TABLE, selection);
        EXPECT_EQ(selection.top, 1);
        // Tick "Labs": the new part is shown, with its one turn not chosen.
        ASSERT_EQ(uitest::toggleCheck(coursePanel, COURSE_EXEC_PART, 1), 0);
        GetTableSelection(coursePanel, COURSE_TABLE, selection);
        EXPECT_EQ(selection.height, 0);
        uitest::clearPopupLog();
        // With no row shown selected, Insert opens nothing and asks nothing.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_INSERT), 0);
        EXPECT_EQ(uitest::popupDepth(), 1);
        EXPECT_TRUE(uitest::popupLog().empty());
        quitCourseScreen();
    });
    // No lesson was added by the Insert.
    EXPECT_EQ(scheduleEntityCount, lessons);
}
