// The programme chooser of the branch editor: the target programme and year
// (moving) or years (copying) for the branches chosen in the editor's table.
#include <algorithm>
#include <string>
#include <vector>

#include "editors/brancheditor.h"
#include "editors/listitems.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/izberi_program.h"
#include "panels/smeri.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/panelhandles.h"

namespace {

// The branch ids of the table's selected rows; without a selection, of the
// active row; empty without either.
std::vector<int> chosenBranchIds()
{
    std::vector<int> ids;
    int rows = 0;
    GetNumTableRows(branchesPanel, BRANCHES_TABLE, rows);
    Rect selection;
    GetTableSelection(branchesPanel, BRANCHES_TABLE, selection);
    int first = 0;
    int last = -1;
    // A selection of top 3 and height 2 gives rows 3 and 4; without one only the active cell's row
    // counts.
    if (selection.height > 0 && selection.width > 0) {
        first = selection.top;
        last = selection.top + selection.height - 1;
    } else {
        Point cell;
        GetActiveTableCell(branchesPanel, BRANCHES_TABLE, cell);
        first = last = cell.y;
    }
    // Clamped to 1 and the row count, so an active row 0 or an empty table gives no ids.
    for (int row = std::max(first, 1); row <= std::min(last, rows); row++) {
        int id = 0;
        // Column 6 holds each row's branch id.
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(6, row), id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

// Entry 0 of studyProgramArray is skipped, so only real programmes are offered, each valued by its
// id; CHOOSE is dimmed when there are none.
void fillProgramSelList()
{
    ClearListCtrl(programSelPanel, PROGRAMSEL_RING);
    for (int i = 1; i < studyProgramCount; i++)
        InsertListItem(programSelPanel, PROGRAMSEL_RING, -1, studyProgramArray[i].name, studyProgramArray[i].id);
    if (studyProgramCount > 1)
        SetCtrlIndex(programSelPanel, PROGRAMSEL_RING, 0);
    SetCtrlAttribute(programSelPanel, PROGRAMSEL_CHOOSE, ATTR_DIMMED, studyProgramCount < 2);
}

// The year list is cleared first, so an unreadable ring or an unknown programme leaves it empty.
void fillProgramYearList()
{
    ClearListCtrl(programSelPanel, PROGRAMSEL_YEAR);
    int programId = 0;
    if (GetCtrlVal(programSelPanel, PROGRAMSEL_RING, programId) < 0)
        return;
    const StudyProgram *program = getStudyProgramById(studyProgramArray, studyProgramCount, programId);
    // Branches are kept for years 1 to 9 only; a programme read with more
    // years offers no year a branch could not be kept in.
    int years = program != nullptr ? std::min(program->years, BRANCH_STAGING_YEARS) : 0;
    // A 4-year programme gives items "1." to "4.", valued 1 to 4, with the first current.
    for (int year = 1; year <= years; year++)
        InsertListItem(programSelPanel, PROGRAMSEL_YEAR, -1, formatMessage("%i.", year), year);
    if (years > 0)
        SetCtrlIndex(programSelPanel, PROGRAMSEL_YEAR, 0);
}

int ProgramSelChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    // Each new programme in the ring refills the years, keeping them within that programme's
    // length.
    if (event == EVENT_VAL_CHANGED)
        fillProgramYearList();
    return 0;
}

// The branches move or are copied out of the programme and year the branch editor shows, into the
// ring's programme.
int ChooseProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int targetProgram = 0;
    if (GetCtrlVal(programSelPanel, PROGRAMSEL_RING, targetProgram) < 0)
        return 0;
    std::vector<int> ids = chosenBranchIds();
    if (ids.empty())
        return 0;
    int shownProgram = branchEditorFilter.programId;
    int shownYear = branchEditorFilter.year;
    int result;
    // Moving uses the one current year; copying uses every checked year, so a copy can go to
    // several years at once.
    if (branchCopyMode == 0) {
        int targetYear = 0;
        if (GetCtrlVal(programSelPanel, PROGRAMSEL_YEAR, targetYear) < 0)
            return 0;
        result = moveStagedBranches(branchStaging, shownProgram, shownYear, targetProgram, targetYear, ids);
    } else {
        // Taken before the copy, so branchesCopied gets the highest id that existed before it.
        const int highestIdBefore = nextStagedBranchId(branchStaging) - 1;
        result = copyStagedBranches(branchStaging, shownProgram, shownYear, targetProgram, checkedItemValues(programSelPanel, PROGRAMSEL_YEAR), ids);
        if (result == BRANCH_ROOM_OK)
            branchesCopied(ids, highestIdBefore);
    }
    if (result != BRANCH_ROOM_OK) {
        // The chooser stays open for another choice.
        tellBranchRoomRefusal(result);
        return 0;
    }
    // Only on success is the change noted, the branch table redrawn and the chooser closed.
    noteUnconfirmedChange(branchesPanel);
    refreshBranchTable();
    RemovePopup(programSelPanel);
    return 0;
}

void registerProgramChooserCallbacks()
{
    REGISTER_CALLBACK(ProgramSelChangedCallback);
    REGISTER_CALLBACK(ChooseProgramCallback);
}
