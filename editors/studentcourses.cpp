/*
 * Lets the planner move course ids between a student's list and a list of courses that can still
 * be added, working on a copy. showStudentCoursesPanel loads the panel, binds the programme, year
 * and branch rings to studentCoursesFilter, copies the student's ids into editedStudentCourses and
 * keeps a pointer to the student's own list in studentCourseTarget. Add, remove and filter changes
 * edit only the copy and then refill both lists through fillStudentCoursesLists. OK writes the
 * copy back only when the set of ids differs. OK and Cancel both end in closeStudentCoursesPanel,
 * which discards the copy and clears the target.
 */
#include "editors/studentcourses.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editors/listitems.h"
#include "editors/studenteditor.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/map.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/student_courses.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/guitools.h"
#include "ui/help.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/selector.h"

// Handle of the open dialog, or 0 when none is open.
int studentCoursesPanel = 0;

namespace {

// Points at the course_id list of the student being edited and is not owned here. It is set on
// opening and reset to nullptr on closing.
IntList *studentCourseTarget = nullptr;
// The dialog's own list, made on opening and discarded on closing. The buttons change only this
// list.
IntList editedStudentCourses = {};

int offeredByFilter(const Course *course)
{
    // A chosen branch decides on its own. Without one, the course must have the chosen year, and
    // when a programme is chosen it must also have that programme in that year. For example, with
    // branch 0, programme 0 and year 2, every course that has year 2 is kept.
    const SelectionFilter &filter = studentCoursesFilter;
    if (filter.branchId != 0)
        return courseHasBranch(course, filter.branchId);
    if (!courseHasYear(course, filter.year))
        return 0;
    return filter.programId == 0 || courseHasProgramYear(course, filter.programId, filter.year);
}

// Keeps the current item near where it was after a refill.
void keepIndex(int list, int index)
{
    // Clamps the index to the new count, so index 7 in a list now holding 5 items selects item 4.
    // An empty list gets no current item.
    int count = 0;
    GetNumListItems(studentCoursesPanel, list, count);
    if (count > 0)
        SetCtrlIndex(studentCoursesPanel, list, index < count ? index : count - 1);
}

// The student's courses as the dialog showed them on opening: a course
// moved in or out since is a change that Escape and the close box ask about.
int studentCoursesMoved()
{
    // Nothing counts as moved when no student is attached. Both lists are compared as sorted
    // copies, so order does not matter but a repeated id does: a course removed and added back
    // compares equal.
    if (studentCourseTarget == nullptr)
        return 0;
    std::vector<int> shown(editedStudentCourses.items, editedStudentCourses.items + editedStudentCourses.count);
    std::vector<int> stored(studentCourseTarget->items, studentCourseTarget->items + studentCourseTarget->count);
    std::sort(shown.begin(), shown.end());
    std::sort(stored.begin(), stored.end());
    return shown != stored ? 1 : 0;
}

// The dialog's panel file names no panel callback: its close box and Escape
// come here, and F1 opens the manual as on the other editors.
int studentCoursesPanelCallback(int panel, int event, void *, int eventData1, int)
{
    if (event == EVENT_CLOSE)
        return closeRefused(panel);
    return helpKeyPressed(event, eventData1);
}

}  // namespace

int showStudentCoursesPanel(Student *student, int programId, int year, int branchId)
{
    // A null student or an already open dialog returns -1 with nothing changed. A failed load also
    // returns -1, before any state is set.
    if (student == nullptr || studentCoursesPanel > 0)
        return -1;
    int panel = loadLangPanel(0, "student_courses.uir", STUDCOURSE, uiLanguage);
    if (panel < 0)
        return -1;
    studentCoursesPanel = panel;
    studentCoursesFilter.programId = programId;
    studentCoursesFilter.year = year;
    studentCoursesFilter.branchId = branchId;
    bindSelectionFilter(&studentCoursesFilter, panel, STUDCOURSE_PROGRAM, STUDCOURSE_YEAR, STUDCOURSE_BRANCH, -1, -1,
                        -1);
    // The handle, filter, target and copy are all set before fillStudentCoursesLists, which reads
    // them.
    studentCourseTarget = &student->course_id;
    editedStudentCourses = NewIntList(20, 5);
    CopyIntList(&editedStudentCourses, studentCourseTarget);
    SetCtrlVal(panel, STUDCOURSE_STUDENT, formatStudentFullLabel(student, STU_YEAR.c_str()));
    fillStudentCoursesLists();
    InstallPanelCallback(panel, studentCoursesPanelCallback, nullptr);
    setCloseGuard(panel, studentCoursesMoved);
    InstallPopup(panel);
    return 0;
}

void fillStudentCoursesLists()
{
    int panel = studentCoursesPanel;
    int selectedIndex = -1;
    int allIndex = -1;
    // Each list's current index is read before clearing so the refill can restore the same
    // position. An index of -1 becomes 0.
    GetCtrlIndex(panel, STUDCOURSE_SELECTED, selectedIndex);
    GetCtrlIndex(panel, STUDCOURSE_ALL, allIndex);
    ClearListCtrl(panel, STUDCOURSE_SELECTED);
    ClearListCtrl(panel, STUDCOURSE_ALL);
    for (int i = 0; i < editedStudentCourses.count; i++) {
        // An id whose course was deleted stays in the list but shows nothing.
        const Course *course = getCourseById(editedStudentCourses.items[i]);
        if (course != nullptr)
            zmoInsertListItem(panel, STUDCOURSE_SELECTED, course->name.value_or(std::string()), course->id);
    }
    // Only courses not already in the copy are offered, so no course appears in both lists.
    visitCourses([&](const Course *course) {
        if (!IntListContains(&editedStudentCourses, course->id) && offeredByFilter(course))
            zmoInsertListItem(panel, STUDCOURSE_ALL, course->name.value_or(std::string()), course->id);
    });
    keepIndex(STUDCOURSE_SELECTED, selectedIndex < 0 ? 0 : selectedIndex);
    keepIndex(STUDCOURSE_ALL, allIndex < 0 ? 0 : allIndex);
}

void closeStudentCoursesPanel()
{
    if (studentCoursesPanel <= 0)
        return;
    RemovePopup(studentCoursesPanel);
    setCloseGuard(studentCoursesPanel, nullptr);
    unbindSelectionFilter(studentCoursesPanel);
    DiscardPanel(studentCoursesPanel);
    studentCoursesPanel = 0;
    // The copy is discarded without touching the student, because only OK writes to the target.
    DiscardIntList(&editedStudentCourses);
    studentCourseTarget = nullptr;
}

int StudentCoursesSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Filtering changes only which courses are offered. The student's list is refilled from the
    // copy in full, so courses outside the filter stay in it.
    selectionFilterChanged(panel, control);
    fillStudentCoursesLists();
    return 0;
}

int SelectStudentCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int id = -1;
    // Nothing happens when the list has no current item or that item's value is negative.
    if (currentItemValue(studentCoursesPanel, STUDCOURSE_ALL, id) < 0 || id < 0)
        return 0;
    AddToIntListIN(&editedStudentCourses, id);
    fillStudentCoursesLists();
    return 0;
}

int RemoveStudentCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int id = -1;
    if (currentItemValue(studentCoursesPanel, STUDCOURSE_SELECTED, id) < 0 || id < 0)
        return 0;
    DeleteIntByValue(&editedStudentCourses, id);
    fillStudentCoursesLists();
    return 0;
}

int ConfirmStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Writes only when the set of ids differs, so OK on an unchanged list leaves the students
    // editor unflagged.
    if (studentCourseTarget != nullptr && studentCoursesMoved()) {
        CopyIntList(studentCourseTarget, &editedStudentCourses);
        // The students editor now holds a change its Escape asks about.
        noteUnconfirmedChange(editStudentsPanel);
    }
    // The dialog closes whether or not anything was written.
    closeStudentCoursesPanel();
    return 0;
}

int QuitStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event == EVENT_COMMIT)
        closeStudentCoursesPanel();
    return 0;
}

void registerStudentCoursesCallbacks()
{
    REGISTER_CALLBACK(StudentCoursesSelectorCallback);
    REGISTER_CALLBACK(SelectStudentCourseCallback);
    REGISTER_CALLBACK(RemoveStudentCourseCallback);
    REGISTER_CALLBACK(ConfirmStudentCoursesCallback);
    REGISTER_CALLBACK(QuitStudentCoursesCallback);
}
