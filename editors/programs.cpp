/*
 * Edits the study programmes in a popup table of name, years, code and id, loaded at each opening;
 * studyProgramArray is untouched until OK, which hands every row to applyProgramRows, marks the
 * document modified, closes and refreshes what shows master data. The table is filled from entry 1
 * of the array onward, and its contents right after filling are kept so the close guard asks only
 * about real differences. New rows take the first free id, and a years value is clamped and, when
 * shorter than the stored programme, asked about first. programsPanel is the handle shared by all
 * of these: 0 while closed, and a second opening is refused while it is not.
 */
#include "editors/programs.h"

#include <string>
#include <vector>

#include "editors/editorrefresh.h"
#include "editors/propertytable.h"
#include "model/newid.h"
#include "model/programcascade.h"
#include "model/records.h"
#include "panels/programs.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"

int programsPanel = 0;

namespace {

// Numbered from 1, matching the table's column positions.
enum ProgramColumn { COL_NAME = 1, COL_YEARS, COL_CODE, COL_ID };

// The id of the next added row; rows added and deleted again while the
// editor is open never give theirs out twice.

int tableRows()
{
    int rows = 0;
    GetNumTableRows(programsPanel, PROGRAMS_TABLE, rows);
    return rows;
}

int cellInt(int column, int row)
{
    int value = 0;
    GetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(column, row), value);
    return value;
}

std::string cellText(int column, int row)
{
    std::string text;
    GetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(column, row), text);
    return text;
}

// The text as the row shows it, for a question: letters Windows-1250 lacks
// included.
std::string shownText(int column, int row)
{
    std::string text;
    GetTableCellShownVal(programsPanel, PROGRAMS_TABLE, MakePoint(column, row), text);
    return text;
}

void setRow(int row, const std::string &name, int years, const std::string &code, int id)
{
    SetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(COL_NAME, row), name);
    SetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(COL_YEARS, row), years);
    SetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(COL_CODE, row), code);
    SetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(COL_ID, row), id);
}

// Every row is deleted first, then row i shows array entry i, so at opening the row numbers match
// the array indices; a programme without a code shows empty text.
void fillProgramTable()
{
    DeleteTableRows(programsPanel, PROGRAMS_TABLE, 1, -1);
    int programs = studyProgramCount - 1;
    if (programs > 0)
        InsertTableRows(programsPanel, PROGRAMS_TABLE, -1, programs);
    for (int i = 1; i < studyProgramCount; i++) {
        const StudyProgram &program = studyProgramArray[i];
        setRow(i, program.name, program.years, program.code.value_or(std::string()), program.id);
    }
}

std::vector<ProgramRow> readProgramTable()
{
    std::vector<ProgramRow> rows;
    int count = tableRows();
    for (int row = 1; row <= count; row++) {
        ProgramRow values;
        values.name = cellText(COL_NAME, row);
        values.years = cellInt(COL_YEARS, row);
        values.code = cellText(COL_CODE, row);
        values.id = cellInt(COL_ID, row);
        rows.push_back(values);
    }
    return rows;
}

// The rows as the editor showed them on opening. Escape and the close box
// ask only when the table differs from them: a change refused and put
// back, or a row added and deleted again, leaves nothing to discard.
std::vector<ProgramRow> rowsAtOpening;

// Compared row by row in order, so rows reordered or with one field changed count as a difference.
bool sameRows(const std::vector<ProgramRow> &a, const std::vector<ProgramRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i].name != b[i].name || a[i].years != b[i].years || a[i].code != b[i].code || a[i].id != b[i].id)
            return false;
    return true;
}

int programsDiffer()
{
    // 0 whenever the editor is closed.
    return programsPanel > 0 && !sameRows(readProgramTable(), rowsAtOpening) ? 1 : 0;
}

}  // namespace

int getActiveProgramRow()
{
    return getActivePropertyTableRow(programsPanel, PROGRAMS_TABLE);
}

// 1 when no row holds the id, for example after its row was deleted in the table; 0 as soon as one
// does.
int programRowMissing(int id)
{
    int rows = tableRows();
    for (int row = 1; row <= rows; row++)
        if (cellInt(COL_ID, row) == id)
            return 0;
    return 1;
}

// Popup removed and guard cleared before the panel is discarded; the handle goes back to 0 so the
// menu can open the editor again.
void closeProgramsEditor()
{
    if (programsPanel <= 0)
        return;
    RemovePopup(programsPanel);
    setCloseGuard(programsPanel, nullptr);
    DiscardPanel(programsPanel);
    programsPanel = 0;
}

void EditProgramsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    // A second menu choice while the editor is open does nothing.
    if (programsPanel > 0)
        return;
    int handle = loadLangPanel(0, "programs.uir", PROGRAMS, uiLanguage);
    if (handle < 0)
        return;
    programsPanel = handle;
    SetTableColumnAttribute(handle, PROGRAMS_TABLE, COL_NAME, ATTR_MAX_ENTRY_LENGTH, STUDY_PROGRAM_NAME_LENGTH - 1);
    fillProgramTable();
    // Read back from the table rather than the array, so the comparison uses the values as the
    // cells hold them.
    rowsAtOpening = readProgramTable();
    setCloseGuard(handle, programsDiffer);
    InstallPopup(handle);
    SetActiveCtrl(handle, PROGRAMS_TABLE);
}

int AddNewProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The array holds the no-programme entry and at most 31 programmes.
    if (tableRows() >= MAX_PROGRAM_ROWS) {
        showMessage(ERROR_TITLE, formatMessage(EPR_TOO_MANY, MAX_PROGRAM_ROWS));
        return 0;
    }
    const int id = firstFreeProgramId();
    if (id == NO_FREE_ID) {
        tellNoFreeId();
        return 0;
    }
    // The new row goes below the active one: with row 3 active it becomes row 4, named
    // EPR_DEFAULT_NAME, with 4 years, an empty code and the free id.
    int row = getActiveProgramRow() + 1;
    InsertTableRows(panel, PROGRAMS_TABLE, row, 1);
    setRow(row, EPR_DEFAULT_NAME, 4, "", id);
    SetActiveCtrl(panel, PROGRAMS_TABLE);
    SetActiveTableCell(panel, PROGRAMS_TABLE, MakePoint(COL_NAME, row));
    return 0;
}

int DeleteProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = getActiveProgramRow();
    // The question shows the name as the cell displays it; declining leaves the row, and focus
    // returns to the table either way.
    if (row >= 1 &&
        askYesNoKeepingWork(WARNING_TITLE, formatMessage(EPR_DELETE_CHECK_MESSAGE, shownText(COL_NAME, row)))) {
        DeleteTableRows(panel, PROGRAMS_TABLE, row, 1);
    }
    SetActiveCtrl(panel, PROGRAMS_TABLE);
    return 0;
}

int ProgramTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    // eventData1 is the edited row; a row outside the table is ignored.
    int row = eventData1;
    if (row < 1 || row > tableRows())
        return 0;
    int years = cellInt(COL_YEARS, row);
    int kept = clampProgramYears(years);
    // The clamped value is written only when it differs, so a value already in range is left
    // alone.
    if (kept != years)
        SetTableCellVal(panel, PROGRAMS_TABLE, MakePoint(COL_YEARS, row), kept);
    const StudyProgram *stored = getStudyProgramById(studyProgramArray, studyProgramCount, cellInt(COL_ID, row));
    // Only a stored programme is asked about: a row whose id finds none, or finds the entry with
    // id 0, keeps the shorter value. Stored 4, typed 3 and declined puts 4 back.
    if (stored != nullptr && stored->id != 0 && kept < stored->years &&
        !askYesNoKeepingWork(WARNING_TITLE, EPR_SHORTEN_PROGRAM))
        SetTableCellVal(panel, PROGRAMS_TABLE, MakePoint(COL_YEARS, row), stored->years);
    return 0;
}

int ConfirmEditProgramsScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Letters the code page cannot keep that the planner does not confirm keep the editor open
    // unchanged.
    if (event != EVENT_COMMIT || confirmTypedLetters(panel) != 0)
        return 0;
    SetWaitCursor(1);
    std::vector<ProgramRow> rows = readProgramTable();
    int result = applyProgramRows(rows);
    SetWaitCursor(0);
    // applyProgramRows refusing leaves the editor open with the rows as typed.
    if (result != 0) {
        showMessage(ERROR_TITLE, formatMessage(EPR_TOO_MANY, MAX_PROGRAM_ROWS));
        return 0;
    }
    setDocumentModified(1);
    // Closed before refreshing, so the refresh no longer finds this editor open.
    closeProgramsEditor();
    refreshAfterMasterDataChange();
    return 0;
}

int QuitEditProgramsScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Closes without applying; the array keeps its programmes.
    if (event == EVENT_COMMIT)
        closeProgramsEditor();
    return 0;
}

void registerProgramsEditorCallbacks()
{
    REGISTER_CALLBACK(EditProgramsCallback);
    REGISTER_CALLBACK(AddNewProgramCallback);
    REGISTER_CALLBACK(DeleteProgramCallback);
    REGISTER_CALLBACK(ProgramTableCallback);
    REGISTER_CALLBACK(ConfirmEditProgramsScreen);
    REGISTER_CALLBACK(QuitEditProgramsScreen);
}
