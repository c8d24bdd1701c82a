/*
 * Edits the branches of the course open in the course screen through the add-branch popup, on a
 * pending list of branch ids that only OK writes to the course. EditBranchesCallback loads the
 * list from the course, binds the programme and year rings and fills the popup; the add and remove
 * buttons change the pending list and refill both lists; the programme and year rings only refill
 * them. OK sets the course's branches, refreshes the course screen and marks the document
 * modified.
 */
#include "editors/coursebranchdialog.h"

#include <string>

#include "editors/coursescreen.h"
#include "editors/listitems.h"
#include "engine/coursebranches.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/dodaj_smer.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"

// Filled from editedCourse by EditBranchesCallback; read by fillBranchSelectList and written to
// the course by AddBranchConfirmCallback.
std::vector<int> pendingBranchIds;

namespace {

int ringValue(int control, int fallback)
{
    int value = fallback;
    GetCtrlVal(addBranchPanel, control, value);
    return value;
}

// The branch id of the highlighted item, or 0.
int highlightedBranch(int list)
{
    int id = 0;
    // A negative result of currentItemValue gives 0, which the callers take as no choice.
    return currentItemValue(addBranchPanel, list, id) < 0 ? 0 : id;
}

int itemCount(int list)
{
    return listItemCount(addBranchPanel, list);
}

} // namespace

void fillBranchSelectList()
{
    const int programId = ringValue(ADD_BRANCH_PROGRAM, 0);
    const int year = ringValue(ADD_BRANCH_YEAR, 1);
    ClearListCtrl(addBranchPanel, ADD_BRANCH_ALL);
    ClearListCtrl(addBranchPanel, ADD_BRANCH_SELECTED);
    for (int i = 0; i < branchCount; ++i) {
        const Branch &branch = branchArray[i];
        // A negative place leaves the branch out; place 1 puts it in the chosen list, any other
        // place in the available list.
        const int place = pendingBranchPlace(pendingBranchIds, &branch, programId, year);
        if (place < 0)
            continue;
        const int list = place == 1 ? ADD_BRANCH_SELECTED : ADD_BRANCH_ALL;
        // Items show "year. name" and carry the branch id as their value, which highlightedBranch
        // reads back.
        zmoInsertListItem(addBranchPanel, list, formatMessage("%d. %s", branch.year, branch.name), branch.id);
    }
}

int EditBranchesCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    pendingBranchIds = getCourseBranchIds(editedCourse);
    completeSelectionFilter(&addBranchFilter);
    bindSelectionFilter(&addBranchFilter, addBranchPanel, ADD_BRANCH_PROGRAM, ADD_BRANCH_YEAR, -1, -1, -1, -1);
    fillBranchSelectList();
    InstallPopup(addBranchPanel);
    return 0;
}

int AddBranchSelectCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    selectionFilterChanged(panel, control);
    fillBranchSelectList();
    return 0;
}

int AddBranchCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || itemCount(ADD_BRANCH_ALL) == 0)
        return 0;
    // The limit is checked before the highlighted branch is read, so a full pending list refuses
    // any further add.
    if (static_cast<int>(pendingBranchIds.size()) >= MAX_DIALOG_COURSE_BRANCHES) {
        showMessage(WARNING_TITLE, ECO_TOO_MANY_BRANCHES);
        return 0;
    }
    const int id = highlightedBranch(ADD_BRANCH_ALL);
    // Both lists are refilled only when the branch was really added.
    if (id > 0 && addPendingBranch(pendingBranchIds, id) == PENDING_BRANCH_ADDED)
        fillBranchSelectList();
    return 0;
}

int RemoveBranchCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || itemCount(ADD_BRANCH_SELECTED) == 0)
        return 0;
    const int id = highlightedBranch(ADD_BRANCH_SELECTED);
    if (id > 0 && removePendingBranch(pendingBranchIds, id) == 0)
        fillBranchSelectList();
    return 0;
}

int AddBranchConfirmCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Without an edited course the popup only closes.
    if (editedCourse) {
        setCourseBranchIds(editedCourse, pendingBranchIds);
        refreshCourseScreen();
        setDocumentModified(1);
    }
    RemovePopup(addBranchPanel);
    return 0;
}

void registerCourseBranchDialogCallbacks()
{
    REGISTER_CALLBACK(EditBranchesCallback);
    REGISTER_CALLBACK(AddBranchSelectCallback);
    REGISTER_CALLBACK(AddBranchCallback);
    REGISTER_CALLBACK(RemoveBranchCallback);
    REGISTER_CALLBACK(AddBranchConfirmCallback);
}
