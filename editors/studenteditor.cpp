#include "editors/studenteditor.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editors/editorrefresh.h"
#include "editors/studentcourses.h"
#include "model/enrolmentcheck.h"
#include "model/filterrepair.h"
#include "model/map.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/studentcopy.h"
#include "model/typedtexts.h"
#include "panels/edit_stud.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "storage/studentimport.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/resources.h"
#include "ui/selector.h"
#include "ui/workspace.h"

int editStudentsPanel = 0;

namespace {

// The working copy while the editor is open.
StudentWorkingCopy editedStudents;
// Surnames, names and codes as the planner typed them, through every
// refill of the table until OK.
TypedTexts typedStudentTexts;

const char *const IMPORT_DIRECTORY = "samples";

enum StudentColumn { COL_ENROL = 1, COL_SURNAME, COL_NAME, COL_CODE, COL_YEAR, COL_ID, COLUMN_COUNT = COL_ID };

int tableRows()
{
    int rows = 0;
    GetNumTableRows(editStudentsPanel, EDIT_STUD_TABLE, rows);
    return rows;
}

int cellInt(int column, int row)
{
    int value = 0;
    GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(column, row), value);
    return value;
}

std::string cellText(int column, int row)
{
    std::string text;
    GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(column, row), text);
    return text;
}

// The text as the row shows it, for a question: letters Windows-1250 lacks
// included.
std::string shownText(int column, int row)
{
    std::string text;
    GetTableCellShownVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(column, row), text);
    return text;
}

// The row of the active cell, or 0 when it lies outside the table.
int activeRow()
{
    Point cell;
    if (GetActiveTableCell(editStudentsPanel, EDIT_STUD_TABLE, cell) < 0)
        return 0;
    return cell.y >= 1 && cell.y <= tableRows() ? cell.y : 0;
}

void addToCounter(int control, int delta)
{
    int value = 0;
    GetCtrlVal(editStudentsPanel, control, value);
    SetCtrlVal(editStudentsPanel, control, value + delta);
}

void setRowValues(int row, int enrolNum, const std::string &surname, const std::string &name,
                  const std::string &code, int year, int id)
{
    int panel = editStudentsPanel;
    SetTableCellVal(panel, EDIT_STUD_TABLE, MakePoint(COL_ENROL, row), enrolNum);
    showTypedCell(panel, EDIT_STUD_TABLE, MakePoint(COL_SURNAME, row), typedStudentTexts, id, surname);
    showTypedCell(panel, EDIT_STUD_TABLE, MakePoint(COL_NAME, row), typedStudentTexts, id, name);
    showTypedCell(panel, EDIT_STUD_TABLE, MakePoint(COL_CODE, row), typedStudentTexts, id, code);
    SetTableCellVal(panel, EDIT_STUD_TABLE, MakePoint(COL_YEAR, row), year);
    SetTableCellVal(panel, EDIT_STUD_TABLE, MakePoint(COL_ID, row), id);
}

// The branch chosen in the rings, or NULL with all branches.
const Branch *chosenBranch()
{
    if (studentEditorFilter.branchId == 0)
        return nullptr;
    return getBranchById(branchArray, branchCount, studentEditorFilter.branchId);
}

void dimImport()
{
    SetCtrlAttribute(editStudentsPanel, EDIT_STUD_IMPORT, ATTR_DIMMED, chosenBranch() == nullptr ? 1 : 0);
}

void fillStudentEditTable()
{
    int panel = editStudentsPanel;
    SetWaitCursor(1);
    DeleteTableRows(panel, EDIT_STUD_TABLE, 1, -1);
    // Rows are made in one go and then filled: a year may hold thousands.
    int shown = 0;
    for (int i = 0; i < editedStudents.students.count; i++) {
        const auto *student = static_cast<const Student *>(GetElementByIndex(&editedStudents.students, i));
        shown += studentEditorRowMatches(&studentEditorFilter, student);
    }
    if (shown > 0)
        InsertTableRows(panel, EDIT_STUD_TABLE, -1, shown);
    int row = 0;
    int inGroups = 0;
    for (int i = 0; i < editedStudents.students.count; i++) {
        const auto *student = static_cast<const Student *>(GetElementByIndex(&editedStudents.students, i));
        if (!studentEditorRowMatches(&studentEditorFilter, student))
            continue;
        row++;
        setRowValues(row, student->enrol_num, student->surname, student->name, student->code, student->year,
                     student->id);
        if (student->group_id.count > 0) {
            SetTableCellRangeAttribute(panel, EDIT_STUD_TABLE, MakeRect(row, 1, 1, COLUMN_COUNT), ATTR_TEXT_BGCOLOR,
                                       fullyScheduledColor);
            inGroups++;
        }
    }
    SetCtrlVal(panel, EDIT_STUD_ALL, shown);
    SetCtrlVal(panel, EDIT_STUD_SEL, inGroups);
    SetWaitCursor(0);
    ProcessDrawEvents();
}

// A new row at the end with a fresh id; STUDENT_ROW_COPY_FULL when the list
// is full, STUDENT_ROW_NO_FREE_ID when no id is left.
int appendStudentRow(int enrolNum, const std::string &surname, const std::string &name, const std::string &code,
                     int year)
{
    int id = stageNewStudentRow(&editedStudents);
    if (id < 0)
        return id;
    int row = tableRows() + 1;
    InsertTableRows(editStudentsPanel, EDIT_STUD_TABLE, -1, 1);
    setRowValues(row, enrolNum, surname, name, code, year, id);
    addToCounter(EDIT_STUD_ALL, 1);
    SetActiveTableCell(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(COL_ENROL, row));
    // The keys go to the new row: the planner types its number straight
    // after New, as in the branch and group editors.
    SetActiveCtrl(editStudentsPanel, EDIT_STUD_TABLE);
    noteUnconfirmedChange(editStudentsPanel);
    return row;
}

// Every row shown goes into the working copy; rows added since the last
// read become students.
void readStudentTable()
{
    int rows = tableRows();
    for (int row = 1; row <= rows; row++) {
        StudentRow values;
        values.enrolNum = cellInt(COL_ENROL, row);
        values.year = cellInt(COL_YEAR, row);
        values.id = cellInt(COL_ID, row);
        const struct {
            int column;
            std::string *text;
            std::size_t width;
        } texts[] = {{COL_SURNAME, &values.surname, STUDENT_SURNAME_LENGTH},
                     {COL_NAME, &values.name, STUDENT_NAME_LENGTH},
                     {COL_CODE, &values.code, STUDENT_CODE_LENGTH}};
        for (const auto &field : texts)
            readTypedCell(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(field.column, row), typedStudentTexts,
                          values.id, *field.text, field.width);
        storeStudentRow(&editedStudents, values);
    }
    finishStudentReadBack(&editedStudents);
}

// Typed texts of the students the filter does not show now.
std::vector<TypedLetterLoss> typedStudentsElsewhere()
{
    std::set<int> shown;
    for (int row = 1; row <= tableRows(); row++)
        shown.insert(cellInt(COL_ID, row));
    return typedElsewhere(
        editStudentsPanel, EDIT_STUD_TABLE, typedStudentTexts,
        [](int id, int column) -> const char * {
            const auto *student = static_cast<const Student *>(GetElementById(&editedStudents.students, id));
            if (student == nullptr)
                return nullptr;
            return column == COL_SURNAME ? student->surname
                   : column == COL_NAME  ? student->name
                   : column == COL_CODE  ? student->code
                                         : nullptr;
        },
        shown);
}

void closeStudentEditor()
{
    typedStudentTexts.clear();
    freeStudentWorkingCopy(&editedStudents);
    RemovePopup(editStudentsPanel);
    QuitUserInterface(0);
}

std::string branchCode()
{
    const Branch *branch = chosenBranch();
    return branch != nullptr ? std::string(branch->code) : std::string();
}

// The enrolment numbers the year's students have now: the rows shown (with
// the planner's edits not read back yet) and every other student of the
// working copy.
std::map<int, std::string> enrolmentNumbersInUse()
{
    std::map<int, std::string> inUse;
    std::set<int> shownIds;
    int rows = tableRows();
    for (int row = 1; row <= rows; row++) {
        shownIds.insert(cellInt(COL_ID, row));
        inUse.emplace(cellInt(COL_ENROL, row), enrolmentHolderLabel(cellText(COL_SURNAME, row), cellText(COL_NAME, row)));
    }
    for (int i = 0; i < editedStudents.students.count; i++) {
        const auto *student = static_cast<const Student *>(GetElementByIndex(&editedStudents.students, i));
        if (shownIds.count(student->id) == 0)
            inUse.emplace(student->enrol_num, enrolmentHolderLabel(student->surname, student->name));
    }
    return inUse;
}

// The lines left out for their enrolment numbers, the first of them named.
std::string refusedLinesText(const std::vector<RefusedStudent> &refused)
{
    constexpr std::size_t NAMED = 10;
    std::string lines;
    for (std::size_t i = 0; i < refused.size() && i < NAMED; i++) {
        const RefusedStudent &r = refused[i];
        if (!lines.empty())
            lines += "\n";
        switch (r.reason) {
        case STUDENT_REFUSED_NO_NUMBER:
            lines += formatMessage(STU_IMPORT_NO_NUMBER, r.line);
            break;
        case STUDENT_REFUSED_NEGATIVE:
            lines += formatMessage(STU_IMPORT_NEGATIVE_NUMBER, r.line, r.enrolNum);
            break;
        case STUDENT_REFUSED_TAKEN:
            lines += formatMessage(STU_IMPORT_NUMBER_TAKEN, r.line, r.enrolNum, r.holder);
            break;
        default:
            lines += formatMessage(STU_IMPORT_NUMBER_REPEATED, r.line, r.enrolNum, r.earlierLine);
            break;
        }
    }
    if (refused.size() > NAMED) {
        const int more = static_cast<int>(refused.size() - NAMED);
        lines += "\n" + formatMessage(more == 1 ? STU_IMPORT_MORE_LEFT_OUT_ONE : STU_IMPORT_MORE_LEFT_OUT, more);
    }
    const int count = static_cast<int>(refused.size());
    return "\n" + formatMessage(count == 1 ? STU_IMPORT_LEFT_OUT_ONE : STU_IMPORT_LEFT_OUT, count, lines);
}

// The students whose surname or name lost letters on the way in, by line
// and field, with the letters as the file holds them.
std::string lostLettersText(const std::vector<ImportedStudent> &students, int imported)
{
    constexpr int NAMED = 10;
    std::string lines;
    int count = 0;
    for (int i = 0; i < imported && i < static_cast<int>(students.size()); i++) {
        const ImportedStudent &student = students[static_cast<std::size_t>(i)];
        if (student.surnameTyped.empty() && student.nameTyped.empty())
            continue;
        if (++count > NAMED)
            continue;
        // The whole field, its lost letters in brackets; a stray byte of
        // another code page as the letter it stands for, not as raw bytes.
        const std::pair<const std::string *, const std::string *> fields[] = {
            {&STU_IMPORT_FIELD_SURNAME, &student.surnameTyped}, {&STU_IMPORT_FIELD_NAME, &student.nameTyped}};
        for (const auto &[field, typed] : fields)
            if (!typed->empty())
                lines += (lines.empty() ? "" : "\n") +
                         formatMessage(STU_IMPORT_LETTERS_LINE, student.line, *field,
                                       utf8ForDisplay(markLostLetters(*typed)));
    }
    if (count == 0)
        return "";
    if (count > NAMED)
        lines += "\n" + formatMessage(STU_IMPORT_MORE_LETTERS, count - NAMED);
    return "\n" + formatMessage(count == 1 ? STU_IMPORT_LETTERS_ONE : STU_IMPORT_LETTERS, count, lines);
}

// The text for `count`: the "one" text for exactly one.
const std::string &forCount(int count, const std::string &many, const std::string &one)
{
    return count == 1 ? one : many;
}

void reportImport(const StudentImportReport &report, int imported, int fullAtLine)
{
    // What was changed or left out on the way in is told whatever stopped
    // the import.
    std::string changed;
    if (!report.refused.empty())
        changed += refusedLinesText(report.refused);
    if (report.cutNames > 0)
        changed += "\n" + formatMessage(STU_IMPORT_CUT_NAMES, report.cutNames);
    changed += lostLettersText(report.students, imported);
    if (report.invalidBytes > 0)
        changed += "\n" + formatMessage(forCount(report.invalidBytes, STU_IMPORT_INVALID_BYTES,
                                                  STU_IMPORT_INVALID_BYTES_ONE),
                                         report.invalidBytes);
    if (fullAtLine > 0) {
        showMessage(ERROR_TITLE, formatMessage(forCount(imported, STU_IMPORT_FULL, STU_IMPORT_FULL_ONE), STUDENT_CAPACITY,
                                               fullAtLine, imported) +
                                     changed);
        return;
    }
    switch (report.result) {
    case STUDENT_IMPORT_BAD_LINE:
        showMessage(ERROR_TITLE, formatMessage(forCount(imported, STU_IMPORT_BAD_LINE, STU_IMPORT_BAD_LINE_ONE),
                                               report.stopLine, imported) +
                                     changed);
        break;
    case STUDENT_IMPORT_BAD_NUMBER:
        showMessage(ERROR_TITLE,
                    formatMessage(forCount(imported, STU_IMPORT_BAD_NUMBER, STU_IMPORT_BAD_NUMBER_ONE), report.stopLine,
                                  report.stopText, imported) +
                        changed);
        break;
    default:
        showMessage(MESSAGE_TITLE, formatMessage(forCount(imported, STU_IMPORT_DONE, STU_IMPORT_DONE_ONE), imported) +
                                       changed);
        break;
    }
}

}  // namespace

int runStudentEditor()
{
    if (editStudentsPanel > 0)
        return -1;
    int panel = loadLangPanel(0, "edit_stud.uir", EDIT_STUD, uiLanguage);
    if (panel < 0)
        return -1;
    editStudentsPanel = panel;
    SetTableColumnAttribute(panel, EDIT_STUD_TABLE, COL_SURNAME, ATTR_MAX_ENTRY_LENGTH, STUDENT_SURNAME_LENGTH);
    SetTableColumnAttribute(panel, EDIT_STUD_TABLE, COL_NAME, ATTR_MAX_ENTRY_LENGTH, STUDENT_NAME_LENGTH);
    SetTableColumnAttribute(panel, EDIT_STUD_TABLE, COL_CODE, ATTR_MAX_ENTRY_LENGTH, 16);
    SetCtrlAttribute(panel, EDIT_STUD_ALLOCATED_C, ATTR_BACKCOLOR, fullyScheduledColor);
    loadStudentsIntoMap(&editedStudents);
    typedStudentTexts.clear();
    dropStaleFilterChoices(&studentEditorFilter);
    completeSelectionFilter(&studentEditorFilter);
    bindSelectionFilter(&studentEditorFilter, panel, EDIT_STUD_PROGRAM, EDIT_STUD_YEAR, EDIT_STUD_BRANCH, -1, -1, -1);
    dimImport();
    forgetUnconfirmedChanges(panel);
    InstallPopup(panel);
    fillStudentEditTable();
    RunUserInterface();
    // Confirm and Cancel have ended the loop; whatever ended it, the copy
    // goes (a second free does nothing).
    freeStudentWorkingCopy(&editedStudents);
    RemovePopup(panel);
    unbindSelectionFilter(panel);
    forgetUnconfirmedChanges(panel);
    DiscardPanel(panel);
    editStudentsPanel = 0;
    return 0;
}

void SelectStudentsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runStudentEditor();
}

int EditStudentSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The rows shown so far keep their edits before other rows replace them.
    readStudentTable();
    selectionFilterChanged(panel, control);
    dimImport();
    fillStudentEditTable();
    return 0;
}

int AddStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = appendStudentRow(0, "", "", branchCode(), studentEditorFilter.year);
    if (row == STUDENT_ROW_NO_FREE_ID)
        tellNoFreeId();
    else if (row < 0)
        showMessage(ERROR_TITLE, formatMessage(STU_LIST_FULL, STUDENT_CAPACITY));
    return 0;
}

int DeleteStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = activeRow();
    if (row == 0)
        return 0;
    std::string label = shownText(COL_SURNAME, row) + " " + shownText(COL_NAME, row) + " " +
                        std::to_string(cellInt(COL_ENROL, row));
    if (!askYesNoKeepingWork(WARNING_TITLE, formatMessage(STU_DELETE_CHECK_MESSAGE, label)))
        return 0;
    // The edits of the other rows are kept before the table is refilled.
    int id = cellInt(COL_ID, row);
    readStudentTable();
    dropStudentRow(&editedStudents, id, 0);
    noteUnconfirmedChange(panel);
    fillStudentEditTable();
    int rows = tableRows();
    if (rows > 0)
        SetActiveTableCell(panel, EDIT_STUD_TABLE, MakePoint(COL_ENROL, row <= rows ? row : rows));
    return 0;
}

int EditStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = activeRow();
    if (row == 0)
        return 0;
    readStudentTable();
    auto *student = static_cast<Student *>(GetElementById(&editedStudents.students, cellInt(COL_ID, row)));
    if (student == nullptr)
        return 0;
    // What the courses dialog confirms lands in the working copy, and it
    // tells the editor when that was a change.
    showStudentCoursesPanel(student, studentEditorFilter.programId, studentEditorFilter.year,
                            studentEditorFilter.branchId);
    return 0;
}

int CSVImportStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != EVENT_COMMIT || chosenBranch() == nullptr)
        return 0;
    std::string path;
    if (FileSelectPopup(IMPORT_DIRECTORY, "*.csv", MAIN_LOAD_FILE_TITLE, VAL_LOAD_BUTTON, path) !=
        VAL_EXISTING_FILE_SELECTED)
        return 0;
    StudentImportReport report;
    if (readStudentImportFile(path, report) == STUDENT_IMPORT_CANNOT_READ) {
        showMessage(ERROR_TITLE, formatMessage(STU_IMPORT_CANNOT_READ, pathForDisplay(path), report.why));
        return 0;
    }
    // Lines whose number the year cannot take are left out, the rest of the
    // file goes on: the same numbers the database import takes, and none
    // twice.
    refuseUnusableEnrolments(report, enrolmentNumbersInUse());
    SetWaitCursor(1);
    std::string code = branchCode();
    int imported = 0;
    int fullAtLine = 0;
    for (const ImportedStudent &student : report.students) {
        int row = appendStudentRow(student.enrolNum, student.surname, student.name, code, studentEditorFilter.year);
        if (row == STUDENT_ROW_NO_FREE_ID) {
            SetWaitCursor(0);
            tellNoFreeId();
            break;
        }
        if (row < 0) {
            fullAtLine = student.line;
            break;
        }
        imported++;
    }
    SetWaitCursor(0);
    reportImport(report, imported, fullAtLine);
    return 0;
}

int ConfirmEditStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event != EVENT_COMMIT || confirmTypedLetters(panel, typedStudentsElsewhere()) != 0)
        return 0;
    readStudentTable();
    writeStudentsBack(&editedStudents);
    closeStudentEditor();
    setDocumentModified(1);
    // The student view may show a student that is gone now.
    refreshAfterMasterDataChange();
    return 0;
}

int StudentTableChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    if (event == EVENT_VAL_CHANGED)
        noteUnconfirmedChange(panel);
    return 0;
}

int CloseEditStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event == EVENT_COMMIT)
        closeStudentEditor();
    return 0;
}

void registerStudentEditorCallbacks()
{
    REGISTER_CALLBACK(SelectStudentsCallback);
    REGISTER_CALLBACK(EditStudentSelectorCallback);
    REGISTER_CALLBACK(AddStudentCallback);
    REGISTER_CALLBACK(DeleteStudentCallback);
    REGISTER_CALLBACK(EditStudentCoursesCallback);
    REGISTER_CALLBACK(CSVImportStudentsCallback);
    REGISTER_CALLBACK(ConfirmEditStudentsCallback);
    REGISTER_CALLBACK(StudentTableChangedCallback);
    REGISTER_CALLBACK(CloseEditStudentsCallback);
    registerStudentCoursesCallbacks();
}
