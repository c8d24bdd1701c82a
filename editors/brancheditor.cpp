/*
 * Runs the branch editor over a working copy, branchStaging, held in programme and year slots.
 * SelectBranchesCallback fills the copy, the table shows one slot, every changed cell is read back
 * into its staged branch at once, and only ConfirmBranchCallback writes the copy back with
 * collectBranches. Names and codes as typed are kept in typedBranchTexts by branch id: cleared on
 * opening and on OK, forgotten for a deleted branch, and passed to copies by branchesCopied.
 * Deleted ids wait in the staging's list and are taken off courses only at OK. Moving or copying
 * to another programme goes through the programme chooser, which openProgramChooser prepares.
 */
#include "editors/brancheditor.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/coursetree.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/typedtexts.h"
#include "panels/izberi_program.h"
#include "panels/smeri.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/panelhandles.h"
#include "ui/selector.h"
#include "ui/workspace.h"

// Refilled at each opening by SelectBranchesCallback; prepareBranchStaging and
// releaseBranchStaging manage its deleted-id list.
BranchStaging branchStaging;
// Set by openProgramChooser, which also gives the chooser's year list the same check mode.
int branchCopyMode = 0;

namespace {

// Names and codes as the planner typed them, through every redraw until OK.
TypedTexts typedBranchTexts;

// Table columns, from 1. COL_ID ties a row to its staged branch; COL_PER_GROUP is derived from
// students and groups and is never read back.
enum BranchColumn {
    COL_NAME = 1,
    COL_CODE = 2,
    COL_STUDENTS = 3,
    COL_GROUPS = 4,
    COL_PER_GROUP = 5,
    COL_ID = 6,
    COL_ORDER = 7,
};

// The programme and year the editor's rings show through branchEditorFilter; programme 0 stands
// for all programmes.
int shownProgram() { return branchEditorFilter.programId; }
int shownYear() { return branchEditorFilter.year; }

int rowCount()
{
    int rows = 0;
    GetNumTableRows(branchesPanel, BRANCHES_TABLE, rows);
    return rows;
}

int rowBranchId(int row)
{
    int id = 0;
    GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_ID, row), id);
    return id;
}

int activeRow()
{
    Point cell;
    GetActiveTableCell(branchesPanel, BRANCHES_TABLE, cell);
    // 0 when the active cell lies outside the rows, as in an empty table; callers take 0 as no
    // row.
    return cell.y >= 1 && cell.y <= rowCount() ? cell.y : 0;
}

void showBranchInRow(int row, const Branch &branch)
{
    // Name and code go through showTypedCell with the branch id, so the typed texts kept for that
    // id take part in what the cell shows.
    showTypedCell(branchesPanel, BRANCHES_TABLE, MakePoint(COL_NAME, row), typedBranchTexts, branch.id, branch.name);
    showTypedCell(branchesPanel, BRANCHES_TABLE, MakePoint(COL_CODE, row), typedBranchTexts, branch.id, branch.code);
    SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_STUDENTS, row), branch.students);
    SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_GROUPS, row), branch.groups);
    SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_PER_GROUP, row), studentsPerGroup(branch));
    SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_ID, row), branch.id);
    SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_ORDER, row), branch.order);
}

void fillBranchTable(int programId, int year)
{
    // The rows are rebuilt from scratch: all deleted, then as many inserted as the slot has
    // branches, so row r + 1 shows rows[r].
    DeleteTableRows(branchesPanel, BRANCHES_TABLE, 1, -1);
    std::vector<Branch *> rows = branchTableRows(branchStaging, programId, year);
    if (!rows.empty())
        InsertTableRows(branchesPanel, BRANCHES_TABLE, -1, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); r++)
        showBranchInRow(static_cast<int>(r) + 1, *rows[r]);
    ProcessDrawEvents();
}

void readBranchTable(int programId, int year)
{
    int rows = rowCount();
    for (int row = 1; row <= rows; row++) {
        // A row whose id is not staged in this programme and year is skipped and nothing is
        // written for it.
        Branch *branch = findBranchInProgramYear(branchStaging, programId, year, rowBranchId(row));
        if (branch == nullptr)
            continue;
        readTypedCell(branchesPanel, BRANCHES_TABLE, MakePoint(COL_NAME, row), typedBranchTexts, branch->id,
                      branch->name);
        readTypedCell(branchesPanel, BRANCHES_TABLE, MakePoint(COL_CODE, row), typedBranchTexts, branch->id,
                      branch->code);
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_STUDENTS, row), branch->students);
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_GROUPS, row), branch->groups);
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_ORDER, row), branch->order);
        // Students and groups may just have changed.
        SetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_PER_GROUP, row), studentsPerGroup(*branch));
    }
}

// Every staged branch, wherever it is staged.
Branch *findStagedBranch(int branchId)
{
    // Searches the slots only, returning the first branch with the id; branches in heldAside are
    // not found.
    for (auto &program : branchStaging.slots)
        for (auto &year : program)
            for (Branch &branch : year)
                if (branch.id == branchId)
                    return &branch;
    return nullptr;
}

// Typed names of the branches staged in other programmes or years.
std::vector<TypedLetterLoss> typedBranchesElsewhere()
{
    // The ids in the table go to typedElsewhere as shown; for other ids the lambda gives the
    // staged name or code by column, or nullptr when no staged branch has the id or the column is
    // neither.
    std::set<int> shown;
    for (int row = 1; row <= rowCount(); row++)
        shown.insert(rowBranchId(row));
    return typedElsewhere(
        branchesPanel, BRANCHES_TABLE, typedBranchTexts,
        [](int id, int column) -> const char * {
            const Branch *branch = findStagedBranch(id);
            if (branch == nullptr)
                return nullptr;
            return column == COL_NAME ? branch->name : column == COL_CODE ? branch->code : nullptr;
        },
        shown);
}

void setActiveBranchRow(int branchId)
{
    // Makes the name cell of the row with this id active and selected; when no row has the id,
    // nothing changes.
    int rows = rowCount();
    for (int row = 1; row <= rows; row++) {
        if (rowBranchId(row) == branchId) {
            SetActiveTableCell(branchesPanel, BRANCHES_TABLE, MakePoint(COL_NAME, row));
            SetTableSelection(branchesPanel, BRANCHES_TABLE, MakeRect(row, COL_NAME, 1, 1));
            return;
        }
    }
}

}  // namespace

void tellBranchRoomRefusal(int result)
{
    // The two full cases put their limit into the message; BRANCH_ROOM_OK and any unlisted result
    // show nothing.
    switch (result) {
    case BRANCH_ROOM_PROGRAM_YEAR_FULL:
        showMessage(ERROR_TITLE, formatMessage(MAIN_BRANCHES_YEAR_FULL, BRANCHES_PER_PROGRAM_YEAR));
        break;
    case BRANCH_ROOM_ARRAY_FULL:
        showMessage(ERROR_TITLE, formatMessage(MAIN_BRANCHES_FULL, BRANCH_CAPACITY));
        break;
    case BRANCH_SAME_PLACE:
        showMessage(ERROR_TITLE, MAIN_CANNOT_COPY_ON_SELF);
        break;
    case BRANCH_NO_FREE_ID:
        tellNoFreeId();
        break;
    default:
        break;
    }
}

void refreshBranchTable()
{
    fillBranchTable(shownProgram(), shownYear());
    // The no-programme entry shares id 0 with "all programmes": its branches
    // are listed there, but nothing is added to or ordered in a mixed list.
    int allPrograms = shownProgram() == 0;
    // No staging slot for the shown programme and year leaves the editing buttons dimmed, like the
    // all-programmes entry.
    int noSlot = stagedBranches(branchStaging, shownProgram(), shownYear()) == nullptr;
    for (int control : {BRANCHES_UP, BRANCHES_DOWN, BRANCHES_ADD, BRANCHES_DELETE})
        SetCtrlAttribute(branchesPanel, control, ATTR_DIMMED, allPrograms || noSlot);
    // Moving or copying needs a real source slot and at least two programmes to choose between.
    int noTarget = allPrograms || noSlot || studyProgramCount < 2;
    SetCtrlAttribute(branchesPanel, BRANCHES_NEW_PROGRAM, ATTR_DIMMED, noTarget);
    SetCtrlAttribute(branchesPanel, BRANCHES_COPY_TO_PROGRAM, ATTR_DIMMED, noTarget);
}

void storeBranchTable()
{
    readBranchTable(shownProgram(), shownYear());
}

void branchesCopied(const std::vector<int> &sourceIds, int highestIdBefore)
{
    // Each branch with an id above highestIdBefore is matched to the first of sourceIds with the
    // same stored name and code, and takes that source's typed texts. Example: sources 4 and 7,
    // highest id before 20: a new branch 21 with branch 7's name and code gets branch 7's typed
    // texts; a copy matching no source gets none.
    for (auto &program : branchStaging.slots)
        for (auto &year : program)
            for (const Branch &copy : year) {
                if (copy.id <= highestIdBefore)
                    continue;
                for (int id : sourceIds) {
                    const Branch *source = findStagedBranch(id);
                    if (source != nullptr && std::strcmp(source->name, copy.name) == 0 &&
                        std::strcmp(source->code, copy.code) == 0) {
                        typedBranchTexts.copyRecord(id, copy.id);
                        break;
                    }
                }
            }
}

void SelectBranchesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    // The staging is filled and the old typed texts dropped before the rings are bound and the
    // table drawn; the deleted ids and the unconfirmed-change note start empty for this opening.
    distributeBranches(branchStaging);
    typedBranchTexts.clear();
    completeSelectionFilter(&branchEditorFilter);
    bindSelectionFilter(&branchEditorFilter, branchesPanel, BRANCHES_PROGRAM, BRANCHES_YEAR, -1, -1, -1, -1);
    refreshBranchTable();
    ClearIntList(&branchStaging.deletedBranchIds);
    forgetUnconfirmedChanges(branchesPanel);
    InstallPopup(branchesPanel);
}

int BranchSelectYearCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The filter takes the new ring value first, so the table is drawn for the newly chosen
    // programme or year.
    selectionFilterChanged(panel, control);
    refreshBranchTable();
    return 0;
}

int BranchTableValueChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2)
{
    if (event == EVENT_VAL_CHANGED) {
        // Each changed cell reads the whole table back, which also recomputes every row's
        // per-group column.
        storeBranchTable();
        noteUnconfirmedChange(branchesPanel);
    }
    return 0;
}

int NewBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Room for one more branch is checked before a record is made; a refusal is told and nothing
    // is staged.
    int room = checkBranchRoom(branchStaging, shownProgram(), shownYear(), 1);
    if (room != BRANCH_ROOM_OK) {
        tellBranchRoomRefusal(room);
        return 0;
    }
    Branch *branch = newBranchRecord(branchStaging, shownProgram(), shownYear());
    // A null record means no free id is left.
    if (branch == nullptr) {
        tellNoFreeId();
        return 0;
    }
    int id = branch->id;
    noteUnconfirmedChange(branchesPanel);
    refreshBranchTable();
    setActiveBranchRow(id);
    // The keys go to the new row's name, not to the button: typing names
    // the branch, and Enter or Space adds no further nameless rows.
    SetActiveCtrl(branchesPanel, BRANCHES_TABLE);
    return 0;
}

int DeleteBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = activeRow();
    // Nothing happens without an active row; a branch that still has groups is refused before any
    // question.
    if (row == 0)
        return 0;
    int id = rowBranchId(row);
    if (!branchHasNoGroups(id)) {
        showMessage(ERROR_TITLE, MAIN_GROUP_DELETE_NA);
        return 0;
    }
    // The name as the row shows it, letters Windows-1250 lacks included.
    std::string name;
    GetTableCellShownVal(branchesPanel, BRANCHES_TABLE, MakePoint(COL_NAME, row), name);
    if (!askYesNoKeepingWork(DELETE_TITLE, formatMessage(MAIN_DELETE_BRANCH, name)))
        return 0;
    // The typed texts and the row go only when the staging delete returns 0; otherwise the table
    // stays as it was.
    if (deleteStagedBranch(branchStaging, shownProgram(), shownYear(), id) == 0) {
        typedBranchTexts.forget(id);
        DeleteTableRows(branchesPanel, BRANCHES_TABLE, row, 1);
        noteUnconfirmedChange(branchesPanel);
    }
    return 0;
}

int MoveCourseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = activeRow();
    int rows = rowCount();
    // UP pairs the active row with the one above, any other control with the one below. Example: 3
    // rows, row 3 active, DOWN gives other 4 > 3 and returns unchanged.
    int other = control == BRANCHES_UP ? row - 1 : row + 1;
    if (row == 0 || other < 1 || other > rows)
        return 0;
    // The ids in table order go to swapBranchOrder with the zero-based indexes of the two rows; on
    // success the table is redrawn and the moved branch stays active in its new row.
    std::vector<int> ids;
    for (int r = 1; r <= rows; r++)
        ids.push_back(rowBranchId(r));
    int moved = ids[row - 1];
    if (swapBranchOrder(branchStaging, shownProgram(), shownYear(), ids, row - 1, other - 1) != 0)
        return 0;
    noteUnconfirmedChange(branchesPanel);
    fillBranchTable(shownProgram(), shownYear());
    setActiveBranchRow(moved);
    return 0;
}

namespace {

void openProgramChooser(int copyMode, const std::string &caption)
{
    branchCopyMode = copyMode;
    SetCtrlAttribute(programSelPanel, PROGRAMSEL_YEAR, ATTR_CHECK_MODE, copyMode);
    SetCtrlAttribute(programSelPanel, PROGRAMSEL_CHOOSE, ATTR_LABEL_TEXT, caption);
    // The table is stored before the chooser's lists are filled, so the staging holds every edit
    // the chooser may move or copy.
    storeBranchTable();
    fillProgramSelList();
    fillProgramYearList();
    InstallPopup(programSelPanel);
}

}  // namespace

int SetNewProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        openProgramChooser(0, MAIN_MOVE);
    return 0;
}

int CopyToProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        openProgramChooser(1, MAIN_COPY);
    return 0;
}

int ConfirmBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // The typed letters of the table and of branches staged elsewhere are put to
    // confirmTypedLetters first; a nonzero result keeps the editor open with nothing written.
    if (event != EVENT_COMMIT || confirmTypedLetters(branchesPanel, typedBranchesElsewhere()) != 0)
        return 0;
    if (collectBranches(branchStaging) < 0) {
        // The limits are checked at every change, so this means a staging
        // the editor did not make; keep the array as it was.
        showMessage(ERROR_TITLE, formatMessage(MAIN_BRANCHES_FULL, BRANCH_CAPACITY));
        return 0;
    }
    // Deleted branches are taken off courses only after the collection succeeded; the list is then
    // emptied so a later OK does not repeat it.
    for (int i = 0; i < branchStaging.deletedBranchIds.count; i++)
        removeBranchFromCourses(branchStaging.deletedBranchIds.items[i]);
    ClearIntList(&branchStaging.deletedBranchIds);
    typedBranchTexts.clear();
    setDocumentModified(1);
    RemovePopup(branchesPanel);
    refreshWorkspace();
    return 0;
}

void prepareBranchStaging()
{
    // Releasing first leaves no earlier copy or list behind before the fresh deleted-id list is
    // made.
    releaseBranchStaging();
    branchStaging.deletedBranchIds = NewIntList(5, 5);
}

void releaseBranchStaging()
{
    // Empties every slot and heldAside and discards the deleted-id list.
    for (auto &program : branchStaging.slots)
        for (auto &year : program)
            year.clear();
    branchStaging.heldAside.clear();
    DiscardIntList(&branchStaging.deletedBranchIds);
}

void registerBranchEditorCallbacks()
{
    REGISTER_CALLBACK(SelectBranchesCallback);
    REGISTER_CALLBACK(BranchSelectYearCallback);
    REGISTER_CALLBACK(BranchTableValueChangedCallback);
    REGISTER_CALLBACK(NewBranchCallback);
    REGISTER_CALLBACK(DeleteBranchCallback);
    REGISTER_CALLBACK(MoveCourseCallback);
    REGISTER_CALLBACK(SetNewProgramCallback);
    REGISTER_CALLBACK(CopyToProgramCallback);
    REGISTER_CALLBACK(ConfirmBranchCallback);
}
