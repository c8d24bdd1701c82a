/*
 * Serves the course list popup. Its table holds one course per row, with the name in column 1 and
 * the course id in column 2. Every row action reads the id back from column 2 of the active row to
 * find the course. SelectCourseCallback prepares the popup and binds the selection filter to the
 * programme, year and branch rings, and a commit on any ring refills the table. New, edit, Enter
 * and double click open the course screen; up and down swap two neighbouring courses; delete asks
 * first, then removes the course and its lessons.
 */
#include "editors/courselist.h"

#include <string>

#include "editors/coursescreen.h"
#include "model/coursetree.h"
#include "model/scheduledunits.h"
#include "panels/course_screen.h"
#include "panels/izberi_predmet.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/selector.h"
#include "ui/workspace.h"

namespace {

// A click within this many pixels of the table's right edge is on its
// scroll bar, not on a course.
constexpr int SCROLL_BAR_MARGIN = 20;

int rowCount()
{
    int rows = 0;
    GetNumTableRows(courseSelPanel, COURSE_SEL_TABLE, rows);
    return rows;
}

int activeRow()
{
    Point active{0, 0};
    GetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, active);
    return active.y;
}

// Null for a row outside 1 to rowCount, or when column 2 cannot be read. Otherwise it returns
// whatever getCourseById gives for the id in column 2.
Course *courseOfRow(int row)
{
    int id = 0;
    if (row < 1 || row > rowCount() || GetTableCellVal(courseSelPanel, COURSE_SEL_TABLE, MakePoint(2, row), id) < 0)
        return nullptr;
    return getCourseById(id);
}

void dimCourseListButtons()
{
    // Dims by the count of all courses in courseMap, not by the rows the filter shows. An empty
    // filtered table can therefore leave the buttons enabled; their actions then find no row and
    // do nothing.
    int none = courseMap.count == 0 ? 1 : 0;
    SetCtrlAttribute(courseSelPanel, COURSE_SEL_EDIT, ATTR_DIMMED, none);
    SetCtrlAttribute(courseSelPanel, COURSE_SEL_DELETE, ATTR_DIMMED, none);
}

void showCourseInRow(int row, const Course *course)
{
    // Writes one course into a row. Both cells get the fully scheduled colour when
    // isCourseScheduled holds, otherwise transparent. moveCourseRow uses this to redraw the two
    // swapped rows without a full refill.
    SetTableCellVal(courseSelPanel, COURSE_SEL_TABLE, MakePoint(1, row), course->name.value_or(""));
    SetTableCellVal(courseSelPanel, COURSE_SEL_TABLE, MakePoint(2, row), course->id);
    int colour = isCourseScheduled(course) ? fullyScheduledColor : VAL_TRANSPARENT;
    for (int column = 1; column <= 2; ++column)
        SetTableCellAttribute(courseSelPanel, COURSE_SEL_TABLE, MakePoint(column, row), ATTR_TEXT_BGCOLOR, colour);
}

} // namespace

void moveCourseRow(int direction)
{
    int r = activeRow();
    int n = rowCount();
    // Up needs 1 < r <= n and down needs 0 < r < n. With 5 rows, row 1 cannot go up and row 5
    // cannot go down, and an active row of 0 moves nothing.
    if (direction < 0 ? !(r > 1 && r <= n) : !(r > 0 && r < n))
        return;
    int other = r + (direction < 0 ? -1 : 1);
    Course *a = courseOfRow(r);
    Course *b = courseOfRow(other);
    if (!a || !b)
        return;
    // The model's order is swapped first. Each row then shows the other course, so the table
    // matches the model without a refill.
    swapCourseOrder(a, b);
    showCourseInRow(r, b);
    showCourseInRow(other, a);
    // The active cell follows the moved course, so repeated clicks keep moving the same course.
    SetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, MakePoint(1, other));
    SetActiveCtrl(courseSelPanel, COURSE_SEL_TABLE);
    setDocumentModified(1);
}

void deleteCourseRow()
{
    const Course *course = courseOfRow(activeRow());
    if (!course)
        return;
    std::string question = formatMessage(MAIN_DELETE_COURSE, course->name.value_or(""));
    // This is the variant the course screen uses for discarding questions, which takes Enter as
    // No.
    if (!askYesNoKeepingWork(CONFIRMATION_TITLE, question))
        return;
    deleteCourseWithLessons(course->id);
    setDocumentModified(1);
    // Buttons are re-dimmed before the refill, and the workspace redraws because the course's
    // lessons left it.
    dimCourseListButtons();
    refreshCourseSelectTable();
    refreshWorkspace();
}

void SelectCourseCallback(int, int, void *, int)
{
    dimCourseListButtons();
    // Scheduled units are recounted before the refill so that the row colours are current. The
    // filter is completed before it is bound to the rings.
    recountScheduledUnits();
    completeSelectionFilter(&courseSelectionFilter);
    bindSelectionFilter(&courseSelectionFilter, courseSelPanel, COURSE_SEL_PROGRAM, COURSE_SEL_YEAR, COURSE_SEL_BRANCH,
                        -1, -1, -1);
    refreshCourseSelectTable();
    nextTurnId = getNextTurnId();
    occupancyClickedCell = MakePoint(1, 1);
    InstallPopup(courseSelPanel);
}

int CourseSelectorCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    selectionFilterChanged(panel, control);
    refreshCourseSelectTable();
    return 0;
}

int AddCourseCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // ADD_NEXT is shown only on this path; editCourseById hides it. When newCourse fails it has
    // already told the planner, and the screen is not run.
    SetCtrlAttribute(coursePanel, COURSE_ADD_NEXT, ATTR_VISIBLE, 1);
    if (newCourse() != 0)
        return 0;
    runCourseScreen();
    return 0;
}

int EditCourseCallback(int panel, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        editCourse(panel, COURSE_SEL_TABLE);
    return 0;
}

int CourseSelTableCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (event == EVENT_KEYPRESS) {
        if (eventData1 != KEY_ENTER)
            return 0;
        editCourse(panel, control);
        return 1;
    }
    // Enter edits and returns 1 to swallow the key; any other key passes on with 0.
    if (event != EVENT_COMMIT && event != EVENT_LEFT_DOUBLE_CLICK)
        return 0;
    int left = 0, width = 0;
    GetCtrlAttribute(panel, control, ATTR_LEFT, left);
    GetCtrlAttribute(panel, control, ATTR_WIDTH, width);
    // Only double clicks are tested for the scroll bar. For example, with left 10 and width 300, a
    // double click at an x (eventData2) above 290 is ignored.
    if (event == EVENT_LEFT_DOUBLE_CLICK && eventData2 > left + width - SCROLL_BAR_MARGIN)
        return 0;
    editCourse(panel, control);
    return 0;
}

int MoveCourseCallback2(int, int control, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        moveCourseRow(control == COURSE_SEL_UP ? -1 : 1);
    return 0;
}

int DeleteCourseCallback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        deleteCourseRow();
    return 0;
}

void registerCourseListCallbacks()
{
    REGISTER_CALLBACK(SelectCourseCallback);
    REGISTER_CALLBACK(CourseSelectorCallback);
    REGISTER_CALLBACK(AddCourseCallback);
    REGISTER_CALLBACK(EditCourseCallback);
    REGISTER_CALLBACK(CourseSelTableCallback);
    REGISTER_CALLBACK(MoveCourseCallback2);
    REGISTER_CALLBACK(DeleteCourseCallback);
}
