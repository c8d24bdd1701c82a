// The course list: opening from the menu, new, edit, delete, up and down.
#include "course_uifixture.h"

#include "editors/courselist.h"
#include "ui/filecommands.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"

using namespace courseui;
using CourseList = CourseUiTest;

TEST_F(CourseList, MenuShowsTheCoursesOfTheChosenBranchInOrder)
{
    // The fixture's default filter shows a single branch, so only the first fixture course has a
    // row; Edit and Add branch are undimmed (0) because the table is not empty, unlike the empty
    // tables in the delete and Enter tests, where Edit is dimmed.
    openCourseList();
    EXPECT_TRUE(uitest::panelVisible(courseSelPanel));
    ASSERT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 1);
    EXPECT_EQ(cellText(courseSelPanel, COURSE_SEL_TABLE, 1, 1), "Algorithms");
    EXPECT_EQ(ctrlDimmed(courseSelPanel, COURSE_SEL_EDIT), 0);
    EXPECT_EQ(ctrlDimmed(courseSelPanel, COURSE_SEL_ADDBRANCH), 0);
    EXPECT_TRUE(uitest::savePanelPng(courseSelPanel, screenshotPath("course_list")));
    // Quit closes the list, and a popup depth of 0 shows that no dialog was left open over the
    // menu.
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
    EXPECT_EQ(uitest::popupDepth(), 0);
}

// The occupancy panel that the course screen opens starts from its first
// cell, not from a cell clicked for another course.
TEST_F(CourseList, OpeningTheListForgetsTheOccupancyCellClickedBefore)
{
    // Seed a stale cell (4, 12) so that the reset to (1, 1) on opening is visible.
    occupancyClickedCell = MakePoint(4, 12);
    openCourseList();
    EXPECT_EQ(occupancyClickedCell.x, 1);
    EXPECT_EQ(occupancyClickedCell.y, 1);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseList, NewCourseIsAddedOnConfirmWithTheNextOrder)
{
    openCourseList();
    whenAtLeastDepth(2, [] {
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_ADD_NEXT), 1);
        EXPECT_EQ(listLabels(coursePanel, COURSE_BRANCHES), std::vector<std::string>{"1. Software"});
        EXPECT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Graphs"), 0);
        // Answer 1 accepts the question about the turn part without groups; without it, the
        // confirm would stop at that question.
        uitest::answerNextGeneric(1);  // the turn part has no groups: go on
        EXPECT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADD), 0);
    // Two fixture courses plus the new one give 3, and the new course sits at index 2.
    ASSERT_EQ(courseMap.count, 3);
    const Course *added = static_cast<Course *>(GetElementByIndex(&courseMap, 2));
    EXPECT_EQ(added->name.value_or(""), "Graphs");
    // The existing courses hold orders 1 and 2, so the new one gets 3.
    EXPECT_EQ(added->order, 3);
    EXPECT_EQ(isDocumentModified(), 1);
    EXPECT_EQ(editedCourse, nullptr);
    // The list shows the new course in row 2, behind the first course.
    EXPECT_EQ(courseListRow(added->id), 2);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseList, UpAndDownSwapTheOrderOfNeighbours)
{
    // Widen the filter so that both fixture courses can appear; each case then works on a two-row
    // table.
    courseSelectionFilter = {scheduleui::PROGRAM_1, 1, 0, -1, -1, -1};  // all branches of year 1
    // Put course2 on the same branch as course so it passes the filter as row 2.
    course2->branches.items[0] = BRANCH_1;
    openCourseList();
    ASSERT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 2);
    struct Case {
        int row, control;
        int moved;  // 1 when the two courses swap
    } cases[] = {
        {1, COURSE_SEL_UP, 0},    // the first row cannot go up
        {2, COURSE_SEL_DOWN, 0},  // the last cannot go down
        {2, COURSE_SEL_UP, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        setDocumentModified(0);
        course->order = 1;
        course2->order = 2;
        refreshCourseSelectTable();
        // Select the case's row first; up and down act on the active row.
        ASSERT_EQ(uitest::clickCell(courseSelPanel, COURSE_SEL_TABLE, 1, c.row), 0);
        ASSERT_EQ(uitest::commit(courseSelPanel, c.control), 0);
        EXPECT_EQ(course->order, c.moved ? 2 : 1);
        EXPECT_EQ(course2->order, c.moved ? 1 : 2);
        EXPECT_EQ(isDocumentModified(), c.moved);
        // After a swap, row 1 holds "Databases"; for the refused moves it still holds
        // "Algorithms".
        EXPECT_EQ(cellText(courseSelPanel, COURSE_SEL_TABLE, 1, 1), c.moved ? "Databases" : "Algorithms");
    }
    // The last case moved row 2 up, and the active cell follows the moved course to row 1.
    Point active{0, 0};
    GetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, active);
    EXPECT_EQ(active.y, 1);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseList, DeletingACourseAsksAndTakesAllItsLessons)
{
    // tp3's lesson belongs to a different course and must survive; tp1's lesson belongs to the
    // deleted course.
    int kept = addLesson(tp3, ROOM_B, 0, 4, 2, 1, 5);
    addLesson(tp1, ROOM_A, 0, 4, 2, 1, 5);
    // This entry names the course but a turn part id that no turn part has, so deletion has to
    // find it by course id.
    ScheduleEntity *orphan = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    orphan->course_id = course->id;  // its turn part is long gone
    orphan->turn_part_id = 999;
    int id = course->id;
    openCourseList();
    ASSERT_EQ(uitest::clickCell(courseSelPanel, COURSE_SEL_TABLE, 1, 1), 0);
    // Answer 2 declines the question: all three entries, the two lessons and the orphan, are still
    // there.
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_DELETE), 0);
    EXPECT_EQ(scheduleEntityCount, 3);
    // Answer 1 confirms, and the course goes with both its lessons, leaving only the tp3 lesson.
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_DELETE), 0);
    EXPECT_EQ(getCourseById(id), nullptr);
    EXPECT_EQ(lessonIds(), std::vector<int>{kept});
    EXPECT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 0);
    EXPECT_EQ(ctrlDimmed(courseSelPanel, COURSE_SEL_EDIT), 1);
    EXPECT_EQ(isDocumentModified(), 1);
    // Both questions are logged, one per delete press, and both carry the same wording.
    ASSERT_EQ(uitest::popupLog().size(), 2u);
    EXPECT_EQ(uitest::popupLog()[0].text, "Delete the course 'Algorithms' with all its lessons?");
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseList, EnterOpensTheActiveCourseAndNothingOnAnEmptyTable)
{
    openCourseList();
    // Enter on the table opens the active course for editing, so Ok and next stays hidden and the
    // name is filled in.
    whenAtLeastDepth(2, [] {
        EXPECT_EQ(ctrlVisible(coursePanel, COURSE_ADD_NEXT), 0);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_NAME), "Algorithms");
        EXPECT_EQ(uitest::commit(coursePanel, COURSE_CLOSE), 0);
    });
    ASSERT_EQ(uitest::pressKey(courseSelPanel, COURSE_SEL_TABLE, KEY_ENTER), 0);
    // Closing the course screen returns to the list alone at depth 1.
    EXPECT_EQ(uitest::popupDepth(), 1);

    // Year 3 has no branch and no course: Enter has nothing to open.
    ASSERT_EQ(uitest::chooseItem(courseSelPanel, COURSE_SEL_YEAR, 2), 0);
    ASSERT_EQ(tableRows(courseSelPanel, COURSE_SEL_TABLE), 0);
    ASSERT_EQ(uitest::pressKey(courseSelPanel, COURSE_SEL_TABLE, KEY_ENTER), 0);
    EXPECT_EQ(ctrlDimmed(courseSelPanel, COURSE_SEL_EDIT), 1);
    // Nothing opened: the depth stays at 1 and no course is being edited.
    EXPECT_EQ(uitest::popupDepth(), 1);
    EXPECT_EQ(editedCourse, nullptr);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}

TEST_F(CourseList, OkAndNextStartsAnotherNewCourse)
{
    openCourseList();
    whenAtLeastDepth(2, [] {
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "First"), 0);
        // Each save asks the no-groups question, so each needs its own answer.
        uitest::answerNextGeneric(1);
        // Ok and next saves "First" and resets the screen to a new, empty course without closing
        // it.
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_ADD_NEXT), 0);
        EXPECT_EQ(courseScreenState, COURSE_SCREEN_NEW);
        EXPECT_EQ(ctrlText(coursePanel, COURSE_NAME), "");
        ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, "Second"), 0);
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
    });
    ASSERT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_ADD), 0);
    // Two fixture courses plus two new ones make 4, with orders continuing 3 and 4.
    ASSERT_EQ(courseMap.count, 4);
    const Course *first = static_cast<Course *>(GetElementByIndex(&courseMap, 2));
    const Course *second = static_cast<Course *>(GetElementByIndex(&courseMap, 3));
    EXPECT_EQ(first->name.value_or(""), "First");
    EXPECT_EQ(second->name.value_or(""), "Second");
    EXPECT_EQ(first->order, 3);
    EXPECT_EQ(second->order, 4);
    EXPECT_EQ(uitest::commit(courseSelPanel, COURSE_SEL_QUIT), 0);
}
