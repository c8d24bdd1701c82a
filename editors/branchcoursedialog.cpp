/*
 * Fills the simple course selection popup with the courses that lack the branch chosen in the
 * course list's branch ring, and on its OK gives the ticked courses that branch.
 * AddCourseAddToBranchCallback opens the popup; AddCoursesSelectCallback reads the ticks and the
 * ring again at its own event. The document is marked modified and the workspace refreshed only
 * when at least one course changed.
 */
#include "editors/branchcoursedialog.h"

#include <vector>

#include "editors/listitems.h"
#include "engine/coursebranches.h"
#include "model/coursetree.h"
#include "panels/izberi_predmet.h"
#include "panels/simplecoursesel.h"
#include "platform/userint.h"
#include "ui/filecommands.h"
#include "ui/guitools.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

namespace {

// The branch of the course list's branch ring; 0 for all branches or none.
int chosenBranch()
{
    int branchId = 0;
    GetCtrlVal(courseSelPanel, COURSE_SEL_BRANCH, branchId);
    return branchId;
}

} // namespace

int AddCourseAddToBranchCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int branchId = chosenBranch();
    // With no branch chosen the popup does not open.
    if (branchId <= 0)
        return 0;
    SetWaitCursor(1);
    ClearListCtrl(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX);
    for (int courseId : getCoursesWithoutBranch(branchId)) {
        const Course *course = getCourseById(courseId);
        // A course without a name is listed with an empty text; the item's value is the course id,
        // which checkedItemValues reads back.
        zmoInsertListItem(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX, course->name ? *course->name : std::string(),
                          course->id);
    }
    SetWaitCursor(0);
    InstallPopup(simpleCourseSelPanel);
    return 0;
}

int AddCoursesSelectCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int branchId = chosenBranch();
    const std::vector<int> checked = checkedItemValues(simpleCourseSelPanel, SMPLCRSSEL_LISTBOX);
    // The main window's course lists follow the branches of the courses.
    if (branchId > 0 && addBranchToCourses(branchId, checked) > 0) {
        setDocumentModified(1);
        refreshWorkspace();
    }
    // The course table is refreshed and the popup closed even when nothing changed or no branch is
    // chosen.
    refreshCourseSelectTable();
    RemovePopup(simpleCourseSelPanel);
    return 0;
}

void registerBranchCourseDialogCallbacks()
{
    REGISTER_CALLBACK(AddCourseAddToBranchCallback);
    REGISTER_CALLBACK(AddCoursesSelectCallback);
}
