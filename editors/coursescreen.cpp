/*
 * Runs the course screen over a working copy of one course, editedCourse. newCourse or
 * editCourseById begins the copy, takes a text baseline of it and fills the panel. runCourseScreen
 * then installs the popup and runs a loop until closeCourseScreen quits it, after which editing
 * ends. Each checked EXEC_PART item is a part of the course, and the highlighted item's part fills
 * the turn table and fields. Callbacks write into the copy and refill. OK and Add next validate,
 * apply and retake the baseline, while courseScreenHoldsChanges compares the serialized copy with
 * that baseline for the close guard.
 */
#include "editors/coursescreen.h"

#include <set>
#include <string>

#include "editors/listitems.h"
#include "editors/turneditor.h"
#include "editors/turntutors.h"
#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/course_screen.h"
#include "storage/xmlwriter.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/scheduledialog.h"
#include "ui/workspace.h"

// The turn table cell the planner last chose, {0,0} for none. Its row indexes the turns of the
// highlighted part, so it is cleared whenever another part or course is shown.
Point selectedTurnCell{0, 0};

namespace {

// Set by setGroupDetailsOpener. A right click on a groups cell calls it only while it is non-null.
void (*groupDetailsOpener)(Turn *turn, int mouseY, int mouseX) = nullptr;

// The working copy as the document would hold it when the screen last
// matched the year (opened, applied, reverted): what the planner changed
// since shows as a difference.
std::string courseBaseline;

std::string courseText(const Course *course)
{
    // A null course gives empty text. Otherwise the course is written under a root node and
    // formatted as XML text, so any change to a written field shows as a difference.
    if (!course)
        return std::string();
    pugi::xml_document doc;
    writeCourse(doc.append_child("root"), course);
    return formatXmlDocument(doc);
}

void takeCourseBaseline()
{
    // Called after each begin, revert and apply, so the close guard sees only changes made since
    // then.
    courseBaseline = courseText(editedCourse);
}

int askByKey(const char *titleKey, const char *messageKey)
{
    // Questions whose Yes deletes a part, a turn or placed lessons take
    // Enter as No.
    static const std::set<std::string> discarding = {"ECO_DELETE_COURSE_PART_TEXT", "ECO_DELETE_TURN_TEXT",
                                                     "ESC_DELETE_FROM_SCHEDULE"};
    const std::string title = scheduleMessageText(titleKey);
    const std::string text = scheduleMessageText(messageKey);
    // Both keys go through scheduleMessageText; only the message key decides whether Enter counts
    // as No.
    return discarding.count(messageKey) != 0 ? askYesNoKeepingWork(title, text) : askYesNo(title, text);
}

void tellByKey(const char *titleKey, const char *messageKey)
{
    showMessage(scheduleMessageText(titleKey), scheduleMessageText(messageKey));
}

void installCourseEditHooks()
{
    CourseEditHooks hooks;
    hooks.askYesNo = askByKey;
    hooks.showMessage = tellByKey;
    setCourseEditHooks(&hooks);
}

int isModular()
{
    return editedCourse && editedCourse->type == MODULAR_COURSE ? 1 : 0;
}

// How the planner chose to see a semester course's hours (HRS_DISP_TYPE:
// 0 by week range, 1 the total). A modular course shows its total, the
// choice dimmed, without changing it: the next semester course shows the
// hours as the planner chose them. Kept for the panel it was made on; a
// panel loaded afresh starts from its first item.
struct HoursDisplayChoice {
    // The handle of the panel the choice was made on. A panel loaded afresh has another handle, so
    // the stored index no longer applies to it.
    int panel = 0;
    int index = 0;
} hoursDisplayChoice;

int hoursDisplayShown()
{
    if (isModular())
        return 1;
    // For example, after the planner picks 1 on this panel, a semester course shows 1. On a newly
    // loaded panel it shows 0, and any modular course shows 1.
    return hoursDisplayChoice.panel == coursePanel ? hoursDisplayChoice.index : 0;
}

void dim(int control, int dimmed)
{
    SetCtrlAttribute(coursePanel, control, ATTR_DIMMED, dimmed ? 1 : 0);
}

void show(int control, int visible)
{
    SetCtrlAttribute(coursePanel, control, ATTR_VISIBLE, visible ? 1 : 0);
}

int ringValue(int control, int fallback)
{
    int value = fallback;
    GetCtrlVal(coursePanel, control, value);
    return value;
}

// One item per execution type and per room property: the lists a course
// part is chosen and described with.
void fillPartLists()
{
    // Each item's value is the property id, and a null name shows as empty text. Other functions
    // read ids back from these values by index.
    auto fill = [](int control, const PropertyList &list) {
        ClearListCtrl(coursePanel, control);
        for (int i = 0; i < list.count; ++i)
            InsertListItem(coursePanel, control, -1, list.entries[i].name ? list.entries[i].name : "",
                           list.entries[i].id);
    };
    fill(COURSE_EXEC_PART, executionTypes);
    fill(COURSE_PREREQUISITES, roomProperties);
    fillWeekLists(coursePanel, COURSE_FROM, COURSE_TO);
}

void fillTurnRow(int row, const Turn *turn, const CoursePart *part, int hoursDisplay)
{
    // A turn counts as scheduled once its scheduled parts reach its part count. Its cells get the
    // fully scheduled colour, and column 3 gets the selected variant. Unscheduled rows are
    // transparent, with the occupied colour in column 3.
    int scheduled = countScheduledTurnParts(turn) >= turn->turnParts.count;
    int colourA = scheduled ? fullyScheduledColor : VAL_TRANSPARENT;
    int colourB = scheduled ? fullyScheduledSelectedColor : occupiedColor;
    // Tutor names use the lecturer form only when lecturerMode is exactly 1.
    std::string tutors = formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
    // Display 0 shows each turn's hours over the part's week range. Any other display shows the
    // part's total hours, which is the same on every row.
    std::string hours = hoursDisplay == 0 ? formatTurnHours(turn, part->fromWeek, part->toWeek)
                                          : std::to_string(getTotalHours(&part->dur_str));
    // A room_id below 1 means no room, and the room cell stays empty.
    const Room *room = turn->room_id >= 1 ? getRoomById(roomArray, roomCount, turn->room_id) : nullptr;
    SetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(1, row), tutors);
    SetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(2, row), turn->turnParts.count);
    SetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(3, row), hours);
    SetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(4, row), formatTurnGroupNames(turn));
    SetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(5, row), room ? room->name : "");
    for (int column = 1; column <= 5; ++column)
        SetTableCellAttribute(coursePanel, COURSE_TABLE, MakePoint(column, row), ATTR_TEXT_BGCOLOR,
                              column == 3 ? colourB : colourA);
}

// The turn table and the part's fields; `withHoursText` 0 leaves the hours
// text alone while the planner is typing it.
void fillTurnTableFields(const CoursePart *part, int withHoursText)
{
    if (!part)
        return;
    // All rows are removed and the turns are inserted anew, one row per turn in part order.
    DeleteTableRows(coursePanel, COURSE_TABLE, 1, -1);
    int hoursDisplay = 0;
    // The display is read by ring index, so it follows whatever the ring shows at that moment.
    GetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, hoursDisplay);
    if (part->turns.count > 0)
        InsertTableRows(coursePanel, COURSE_TABLE, -1, part->turns.count);
    for (int r = 1; r <= part->turns.count; ++r)
        fillTurnRow(r, getTurnOfRow(part, r), part, hoursDisplay);
    // The turn the planner chose stays shown as chosen across the refill,
    // since Insert acts on the row shown selected; a row that is gone is
    // no choice any more.
    if (selectedTurnCell.y > part->turns.count)
        selectedTurnCell = Point{0, 0};
    if (selectedTurnCell.y >= 1)
        SetTableSelection(coursePanel, COURSE_TABLE, MakeRect(selectedTurnCell.y, 1, 1, 5));

    int items = 0;
    GetNumListItems(coursePanel, COURSE_PREREQUISITES, items);
    // Each room property item is checked exactly when the part's prerequisites hold its id.
    for (int i = 0; i < items; ++i) {
        int id = 0;
        GetValueFromIndex(coursePanel, COURSE_PREREQUISITES, i, id);
        CheckListItem(coursePanel, COURSE_PREREQUISITES, i, IntListContains(&part->prerequisites, id));
    }
    // Both hours controls get the same text; enableCoursePartControls shows only the one that
    // matches the course type.
    if (withHoursText) {
        std::string text = formatDurationText(&part->dur_str, part->fromWeek, part->toWeek);
        SetCtrlVal(coursePanel, COURSE_DURATION, text);
        SetCtrlVal(coursePanel, COURSE_HOURS, text);
    }
    SetCtrlVal(coursePanel, COURSE_FROM, part->fromWeek);
    SetCtrlVal(coursePanel, COURSE_TO, part->toWeek);
    // The turn part count is shown next to how many of those parts are still unscheduled.
    SetCtrlVal(coursePanel, COURSE_GROUPNUM, countPartTurnParts(part));
    SetCtrlVal(coursePanel, COURSE_NALLOCGRPNUM, countPartUnscheduledTurnParts(part));
}

// A part whose execution type was deleted keeps its type id. It gets an
// item with no name, so the planner still sees and edits it, and the item
// goes with the part: such a type cannot be given to a part again.
void syncUnnamedPartItems()
{
    int items = 0;
    GetNumListItems(coursePanel, COURSE_EXEC_PART, items);
    // Walks backwards so that deleting an item does not shift the indices still to visit. An item
    // is removed only when its type has no name and no part of the course uses that type.
    for (int i = items - 1; i >= 0; --i) {
        int id = 0;
        GetValueFromIndex(coursePanel, COURSE_EXEC_PART, i, id);
        if (!getPropertyNameById(&executionTypes, id) && !getEditedCoursePart(id))
            DeleteListItem(coursePanel, COURSE_EXEC_PART, i, 1);
    }
    // Then each part whose type has no name, and has no item yet, gets an empty named item
    // appended at the end.
    for (int p = 0; editedCourse && p < editedCourse->courseParts.count; ++p) {
        const int type = elementAt<CoursePart>(editedCourse->courseParts, p)->type;
        int index = -1;
        // A failed lookup and a negative index both count as a missing item.
        if (!getPropertyNameById(&executionTypes, type) &&
            (GetIndexFromValue(coursePanel, COURSE_EXEC_PART, index, type) < 0 || index < 0))
            InsertListItem(coursePanel, COURSE_EXEC_PART, -1, "", type);
    }
}

// Shows the part whose item is highlighted, when the course has it.
void showHighlightedPart()
{
    // A row chosen in another part's table names another turn here.
    selectedTurnCell = Point{0, 0};
    // Dims first, fills second and enables last by what getSelectedCoursePart finds. A highlighted
    // item with no part therefore leaves the controls dimmed over an empty table.
    dimCoursePartControls();
    fillTurnTable(getSelectedCoursePart());
    enableCoursePartControls();
}

// The EXEC_PART item whose check mark no longer matches the course: the
// one the planner just ticked or unticked; -1 when all match.
int changedPartItem(int *checked)
{
    // Each item's check mark is compared with whether the course has a part of that type. Only the
    // first mismatch is reported, with *checked set to its new mark; *checked is untouched when -1
    // is returned.
    int items = 0;
    GetNumListItems(coursePanel, COURSE_EXEC_PART, items);
    for (int i = 0; i < items; ++i) {
        int id = 0, mark = 0;
        GetValueFromIndex(coursePanel, COURSE_EXEC_PART, i, id);
        IsListItemChecked(coursePanel, COURSE_EXEC_PART, i, mark);
        if ((mark ? 1 : 0) != (getEditedCoursePart(id) ? 1 : 0)) {
            *checked = mark ? 1 : 0;
            return i;
        }
    }
    return -1;
}

Turn *turnOfRow(int row)
{
    // Rows count the turns of the highlighted part, starting at 1.
    return getTurnOfRow(getSelectedCoursePart(), row);
}

Point cellAtMouse(int panel, int control, int mouseY, int mouseX)
{
    Point cell{0, 0};
    // Callers pass the event's y first and x second, and the point is built with x first.
    GetTableCellFromPoint(panel, control, MakePoint(mouseX, mouseY), cell);
    return cell;
}

void closeCourseScreen()
{
    // The list beneath is refreshed before the popup goes. QuitUserInterface ends the loop started
    // in runCourseScreen, so endCourseEditing runs next.
    refreshCourseSelectTable();
    RemovePopup(coursePanel);
    QuitUserInterface(0);
}

// A typed turn-part count, for the turn of the row the planner typed into.
void typedTurnPartCount(int row)
{
    Turn *turn = turnOfRow(row);
    // A row with no turn just redraws, which replaces whatever was typed.
    if (!turn) {
        refreshCourseScreen();
        return;
    }
    int n = turn->turnParts.count;
    GetTableCellVal(coursePanel, COURSE_TABLE, MakePoint(2, row), n);
    // Any result other than TURN_PART_COUNT_SET shows an error. The refresh after it shows the
    // count the turn really holds; for example, a refused 7 gives way to the old count.
    if (setTurnPartCount(turn, n) != TURN_PART_COUNT_SET)
        tellByKey("ERROR_TITLE", "ECO_TURN_PART_COUNT");
    refreshCourseScreen();
}

void doubleClickedCell(Point cell)
{
    Turn *turn = turnOfRow(cell.y);
    // Column 1 opens the tutors, column 4 the turn editor, and column 5 the room selector, which
    // writes into the turn's room_id. Other columns and cells off the table do nothing.
    if (cell.x < 1 || cell.y < 1 || !turn)
        return;
    switch (cell.x) {
    case 1:
        openTurnTutors(turn);
        break;
    case 4: {
        // The wait cursor covers the building of the full tutor names the turn editor shows.
        SetWaitCursor(1);
        std::string tutors = formatTutorFullNames(turn->tutors.items, turn->tutors.count);
        SetWaitCursor(0);
        // The editor gets the id counter and the deleted id list. Apply clears that list, and
        // Cancel discards it.
        openTurnEditor(turn, tutors, &nextTurnPartId, &deletedTurnPartIds);
        refreshCourseScreen();
        break;
    }
    case 5:
        runRoomSelector(&turn->room_id);
        refreshCourseScreen();
        break;
    default:
        break;
    }
}

} // namespace

// --- entry points

int newCourse()
{
    // Hooks and lists are set before beginNewCourse starts a course for the filter's branch at the
    // selected week. On failure the planner is told no id is free and -1 is returned, with no
    // baseline taken.
    installCourseEditHooks();
    fillPartLists();
    if (beginNewCourse(courseSelectionFilter.branchId, getSelectedWeek()) != 0) {
        tellNoFreeId();
        return -1;
    }
    takeCourseBaseline();
    // A new course has no turns yet, so any previous choice of turn is dropped.
    selectedTurnCell = Point{0, 0};
    refreshCourseScreen();
    return 0;
}

void runCourseScreen()
{
    // The close guard asks courseScreenHoldsChanges when the screen is closed. RunUserInterface
    // returns only after closeCourseScreen quits it, and endCourseEditing then runs however the
    // screen closed.
    setCloseGuard(coursePanel, courseScreenHoldsChanges);
    InstallPopup(coursePanel);
    SetActiveCtrl(coursePanel, COURSE_NAME);
    RunUserInterface();
    endCourseEditing();
}

void editCourseById(int courseId)
{
    Course *course = getCourseById(courseId);
    // An id with no course does nothing.
    if (!course)
        return;
    installCourseEditHooks();
    // ADD_NEXT is hidden here; only AddCourseCallback shows it, for new courses.
    show(COURSE_ADD_NEXT, 0);
    fillPartLists();
    beginEditCourse(course);
    takeCourseBaseline();
    selectedTurnCell = Point{0, 0};
    refreshCourseScreen();
    runCourseScreen();
}

void editCourse(int panel, int table)
{
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    Point active{0, 0};
    GetActiveTableCell(panel, table, active);
    // An active cell outside column 1 is redirected to row 1 whenever the table has rows. For
    // example, active cell (2,5) in 8 rows opens the course of row 1.
    if (active.x != 1 && rows > 0)
        active = MakePoint(1, 1);
    // An empty table, or an active cell off the rows, names no course.
    if (active.x != 1 || active.y < 1 || active.y > rows)
        return;
    int courseId = 0;
    // The course id sits in column 2 of the chosen row.
    if (GetTableCellVal(panel, table, MakePoint(2, active.y), courseId) < 0)
        return;
    editCourseById(courseId);
}

// --- the refresh family

CoursePart *getSelectedCoursePart()
{
    // Null with an empty list or no highlighted item. Otherwise it stores the highlighted type in
    // selectedCoursePartId, which refreshCourseScreen uses to highlight the same item again, and
    // returns that type's part, if any.
    int items = 0, index = -1;
    GetNumListItems(coursePanel, COURSE_EXEC_PART, items);
    GetCtrlIndex(coursePanel, COURSE_EXEC_PART, index);
    if (items < 1 || index < 0)
        return nullptr;
    int id = -1;
    GetValueFromIndex(coursePanel, COURSE_EXEC_PART, index, id);
    selectedCoursePartId = id;
    return getEditedCoursePart(id);
}

void clearCourseScreen()
{
    // Only the branch list is emptied here; refreshCourseScreen rewrites the other fields.
    ClearListCtrl(coursePanel, COURSE_BRANCHES);
    dimCoursePartControls();
}

void dimCoursePartControls()
{
    // The week rings go back to 1 and 52, the same bounds ringValue is given as fallbacks, before
    // the part controls are dimmed.
    SetCtrlVal(coursePanel, COURSE_FROM, 1);
    SetCtrlVal(coursePanel, COURSE_TO, 52);
    DeleteTableRows(coursePanel, COURSE_TABLE, 1, -1);
    for (int control : {COURSE_FROM, COURSE_TO, COURSE_TABLE, COURSE_DURATION, COURSE_HOURS, COURSE_ADD, COURSE_DELETE,
                        COURSE_INSERT, COURSE_GROUPNUM, COURSE_NALLOCGRPNUM, COURSE_PREREQUISITES})
        dim(control, 1);
}

void enableCoursePartControls()
{
    // Part controls follow whether the highlighted item has a part. Insert also needs at least one
    // turn. The hours display and detail duration are dimmed for modular courses, and the duration
    // and hours controls swap visibility by course type.
    const CoursePart *part = getSelectedCoursePart();
    for (int control : {COURSE_FROM, COURSE_TO, COURSE_TABLE, COURSE_DURATION, COURSE_HOURS, COURSE_ADD, COURSE_DELETE,
                        COURSE_GROUPNUM, COURSE_NALLOCGRPNUM, COURSE_PREREQUISITES})
        dim(control, part == nullptr);
    dim(COURSE_INSERT, !part || part->turns.count < 1);
    dim(COURSE_HRS_DISP_TYPE, !part || isModular());
    dim(COURSE_DETAIL_DURATION, !part || isModular());
    show(COURSE_DURATION, !isModular());
    show(COURSE_HOURS, isModular());
}

void fillTurnTable(const CoursePart *part)
{
    fillTurnTableFields(part, 1);
}

void refreshCourseScreen()
{
    clearCourseScreen();
    // The name is written once, not emptied first: a name the planner typed
    // with letters Windows-1250 lacks stays on screen as typed (the course
    // holds its '?' form) until OK asks about it.
    SetCtrlVal(coursePanel, COURSE_NAME, editedCourse ? editedCourse->name.value_or("") : std::string());
    if (!editedCourse)
        return;
    SetCtrlVal(coursePanel, COURSE_CODE, editedCourse->code.value_or(""));
    SetCtrlVal(coursePanel, COURSE_SELECTED, editedCourse->selectable ? 1 : 0);

    // EXEC_TYPE index 1 is modular and 0 is semester, matching isModular's result.
    SetCtrlIndex(coursePanel, COURSE_EXEC_TYPE, isModular());
    show(COURSE_DURATION, !isModular());
    show(COURSE_HOURS, isModular());
    dim(COURSE_HRS_DISP_TYPE, isModular());
    // The screen shows one course after another: the display is this
    // course's, never what the course before it left behind.
    SetCtrlIndex(coursePanel, COURSE_HRS_DISP_TYPE, hoursDisplayShown());

    int students = 0;
    // Branch ids with no branch are skipped and add no students. Each listed item reads year, a
    // dot, then the name, and its students add to the total shown.
    for (int i = 0; i < editedCourse->branches.count; ++i) {
        const Branch *branch = getBranchById(branchArray, branchCount, editedCourse->branches.items[i]);
        if (!branch)
            continue;
        InsertListItem(coursePanel, COURSE_BRANCHES, -1, std::to_string(branch->year) + ". " + branch->name,
                       branch->id);
        students += branch->students;
    }
    SetCtrlVal(coursePanel, COURSE_ALL_STUDENTS, students);

    // Unnamed items are synced before the marks are set. Every item, including one for a type with
    // no name, is then checked by whether the course has a part of that type.
    syncUnnamedPartItems();
    int items = 0;
    GetNumListItems(coursePanel, COURSE_EXEC_PART, items);
    for (int i = 0; i < items; ++i) {
        int id = 0;
        GetValueFromIndex(coursePanel, COURSE_EXEC_PART, i, id);
        CheckListItem(coursePanel, COURSE_EXEC_PART, i, getEditedCoursePart(id) ? 1 : 0);
        if (id == selectedCoursePartId)
            SetCtrlIndex(coursePanel, COURSE_EXEC_PART, i);
    }
    // The table follows selectedCoursePartId directly, even when no item was highlighted for it.
    fillTurnTable(getEditedCoursePart(selectedCoursePartId));
    enableCoursePartControls();
    // Drawing is processed now, so the refreshed screen shows before any long step that follows.
    ProcessDrawEvents();
}

void revertEditedCourse()
{
    if (!editedCourse)
        return;
    // After the revert the copy matches the year again, so the baseline is retaken and the close
    // guard sees no changes.
    revertEditedCourseCopy();
    takeCourseBaseline();
    refreshCourseScreen();
}

int courseScreenHoldsChanges()
{
    return editedCourse && courseText(editedCourse) != courseBaseline ? 1 : 0;
}

int validateCourse()
{
    // The plan keeps the last hours text that it could read; a text typed
    // after it that cannot be read would be dropped without a word.
    if (const CoursePart *part = editedCourse ? getSelectedCoursePart() : nullptr) {
        const int control = isModular() ? COURSE_HOURS : COURSE_DURATION;
        std::string text;
        GetCtrlVal(coursePanel, control, text);
        if (!hoursTextIsPlan(part, text.c_str(), isModular())) {
            tellByKey("ERROR_TITLE", "ECO_WRONG_HOURS_TEXT");
            SetActiveCtrl(coursePanel, control);
            return 0;
        }
    }
    // Then the model's own check runs with the week ring values, falling back to 1 and 52.
    return validateCourse(ringValue(COURSE_FROM, 1), ringValue(COURSE_TO, 52));
}

void applyCheckedCourse()
{
    // Writes the copy into the document. The baseline is retaken so the screen holds no changes,
    // and the document is marked modified.
    applyCourseChanges();
    ClearIntList(&deletedTurnPartIds);  // their lessons are gone now
    takeCourseBaseline();
    setDocumentModified(1);
    refreshWorkspace();
}

void setGroupDetailsOpener(void (*open)(Turn *turn, int mouseY, int mouseX))
{
    groupDetailsOpener = open;
}

// --- callbacks

int CourseNameChangedCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED || !editedCourse)
        return 0;
    std::string text;
    GetCtrlVal(panel, control, text);
    // The name is stored on every change. Its letters are checked only when OK or Add next calls
    // confirmTypedLetters.
    editedCourse->name = text;
    return 0;
}

int CourseCodeCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED || !editedCourse)
        return 0;
    std::string text;
    GetCtrlVal(panel, control, text);
    // Empty text clears the code rather than storing an empty one.
    if (text.empty())
        editedCourse->code.reset();
    else
        editedCourse->code = text;
    return 0;
}

int SetSelectedCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    int value = 0;
    GetCtrlVal(panel, control, value);
    editedCourse->selectable = value ? 1 : 0;
    return 0;
}

int ExecutionTypeCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    int index = 0;
    GetCtrlIndex(panel, control, index);
    // Ring index 1 makes the course modular; any other index makes it semester.
    setCourseKind(editedCourse, index == 1 ? MODULAR_COURSE : SEMESTER_COURSE);
    enableCoursePartControls();
    // The hours display goes back to this course type's: the total for modular, the planner's
    // stored choice for semester.
    SetCtrlIndex(panel, COURSE_HRS_DISP_TYPE, hoursDisplayShown());
    dim(COURSE_DETAIL_DURATION, isModular() || !getSelectedCoursePart());
    fillTurnTable(getSelectedCoursePart());
    return 0;
}

int HrsDisplayTypeCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    // The choice is stored only for semester courses, so a modular course never overwrites it.
    if (!isModular()) {
        hoursDisplayChoice.panel = panel;
        GetCtrlIndex(panel, control, hoursDisplayChoice.index);
    }
    fillTurnTable(getSelectedCoursePart());
    return 0;
}

int ExecutionPartCallback(int panel, int control, int event, void *, int, int)
{
    if (!editedCourse)
        return 0;
    // VAL_CHANGED is a highlight move and shows that part. COMMIT is a check toggle, found by
    // comparing the marks with the course.
    if (event == EVENT_VAL_CHANGED) {
        showHighlightedPart();
        return 0;
    }
    if (event != EVENT_COMMIT)
        return 0;
    int checked = 0;
    int index = changedPartItem(&checked);
    if (index < 0)
        return 0;
    int type = 0;
    GetValueFromIndex(panel, control, index, type);
    if (!checked) {
        // On No the item is ticked again and the part stays. On Yes the part goes, and the sync
        // then drops an unnamed item together with its part.
        if (!askByKey("CONFIRMATION_TITLE", "ECO_DELETE_COURSE_PART_TEXT")) {
            CheckListItem(panel, control, index, 1);
            return 0;
        }
        removeCoursePart(getEditedCoursePart(type));
        syncUnnamedPartItems();
        showHighlightedPart();
        return 0;
    }
    // A part is made only for a type that still has a name, starting at the selected week.
    // Otherwise, or when creation fails, the tick is undone.
    CoursePart *part = getPropertyNameById(&executionTypes, type) ? newCoursePart(editedCourse, type, getSelectedWeek())
                                                                    : nullptr;
    if (!part) {
        CheckListItem(panel, control, index, 0);
        return 0;
    }
    // The new part is the one shown, so that the planner fills it in next.
    SetCtrlIndex(panel, control, index);
    showHighlightedPart();
    return 0;
}

int CoursePartPrerequisitesCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    CoursePart *part = getSelectedCoursePart();
    if (!part)
        return 0;
    // The list is rebuilt from every checked item, not just the one toggled.
    ClearIntList(&part->prerequisites);
    for (int id : checkedItemValues(panel, control))
        AddToIntList(&part->prerequisites, id);
    return 0;
}

int CourseDateChangedCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    CoursePart *part = getSelectedCoursePart();
    if (!part)
        return 0;
    int from = ringValue(COURSE_FROM, 1);
    int to = ringValue(COURSE_TO, 52);
    // A To week before From is raised to From, on screen and in the part. For example, From 10 and
    // To 4 become 10 to 10.
    if (to < from) {
        to = from;
        SetCtrlVal(panel, COURSE_TO, to);
    }
    setCoursePartWeeks(part, from, to);
    fillTurnTable(part);
    return 0;
}

int ChangeDurationCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    CoursePart *part = getSelectedCoursePart();
    if (!part)
        return 0;
    std::string text;
    GetCtrlVal(panel, control, text);
    // The text is parsed on each change, and the third argument is 1 for the modular hours
    // control. On success the table refills without rewriting the text the planner is typing.
    if (changeCoursePartHours(part, text.c_str(), control == COURSE_HOURS ? 1 : 0) == 0)
        fillTurnTableFields(part, 0);
    return 0;
}

int AddTurnCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    CoursePart *part = getSelectedCoursePart();
    if (!part)
        return 0;
    // On failure, a part below MAX_TURNS_PER_PART is taken to lack a free id. A part at the limit
    // gets the too-many-turns message instead.
    if (!addTurnWithOnePart(part)) {
        if (part->turns.count < MAX_TURNS_PER_PART)
            tellNoFreeId();
        else
            tellByKey("ERROR_TITLE", "ECO_TOO_MANY_TURNS");
        return 0;
    }
    // The new turn is last, so its row number equals the turn count. It becomes the chosen cell
    // and shows selected after the refresh.
    selectedTurnCell = MakePoint(1, part->turns.count);
    refreshCourseScreen();
    return 0;
}

int RemoveCoursePartCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Point active{0, 0};
    // Acts on the table's active cell, not on selectedTurnCell.
    GetActiveTableCell(panel, COURSE_TABLE, active);
    Turn *turn = turnOfRow(active.y);
    if (active.y < 1 || !turn)
        return 0;
    if (!askByKey("DELETE_TITLE", "ECO_DELETE_TURN_TEXT"))
        return 0;
    removeTurn(turn);
    refreshCourseScreen();
    return 0;
}

int CourseTableCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (!editedCourse)
        return 0;
    switch (event) {
    case EVENT_LEFT_CLICK: {
        Point cell = cellAtMouse(panel, control, eventData1, eventData2);
        // A click off the cells (x 0) keeps the previous choice.
        if (cell.x > 0)
            selectedTurnCell = cell;
        break;
    }
    case EVENT_VAL_CHANGED:
        // The row of the event, not the row last clicked: the keyboard can
        // move the active cell without a click.
        if (eventData2 == 2)
            typedTurnPartCount(eventData1);
        break;
    case EVENT_LEFT_DOUBLE_CLICK: {
        Point cell = cellAtMouse(panel, control, eventData1, eventData2);
        // A double click always replaces the choice, even off the cells, where doubleClickedCell
        // then does nothing.
        selectedTurnCell = cell;
        doubleClickedCell(cell);
        break;
    }
    case EVENT_RIGHT_CLICK: {
        Point cell = cellAtMouse(panel, control, eventData1, eventData2);
        if (cell.x < 1)
            break;
        selectedTurnCell = cell;
        Turn *turn = turnOfRow(cell.y);
        // Only column 4, the groups, opens group details, and it passes the mouse position.
        if (cell.x == 4 && turn && groupDetailsOpener)
            groupDetailsOpener(turn, eventData1, eventData2);
        break;
    }
    default:
        break;
    }
    return 0;
}

int CourseConfirmCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    // A non-zero result from confirmTypedLetters or a failed validation keeps the screen open,
    // with nothing applied.
    if (confirmTypedLetters(coursePanel) != 0 || !validateCourse())
        return 0;
    applyCheckedCourse();
    closeCourseScreen();
    return 0;
}

int CourseCancelCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Deleted turn part ids are discarded here, not cleared as apply does. The working copy is
    // left for endCourseEditing once the loop ends.
    DiscardIntList(&deletedTurnPartIds);
    closeCourseScreen();
    return 0;
}

int CourseAddNextCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !editedCourse)
        return 0;
    if (confirmTypedLetters(coursePanel) != 0 || !validateCourse())
        return 0;
    applyCheckedCourse();
    // After applying as OK does, a fresh course starts in the same screen without leaving the
    // loop. The screen closes only when no id is free.
    if (newCourse() != 0) {
        closeCourseScreen();
        return 0;
    }
    SetActiveCtrl(panel, COURSE_NAME);
    return 0;
}

void registerCourseScreenCallbacks()
{
    REGISTER_CALLBACK(CourseNameChangedCallback);
    REGISTER_CALLBACK(CourseCodeCallback);
    REGISTER_CALLBACK(SetSelectedCallback);
    REGISTER_CALLBACK(ExecutionTypeCallback);
    REGISTER_CALLBACK(HrsDisplayTypeCallback);
    REGISTER_CALLBACK(ExecutionPartCallback);
    REGISTER_CALLBACK(CoursePartPrerequisitesCallback);
    REGISTER_CALLBACK(CourseDateChangedCallback);
    REGISTER_CALLBACK(ChangeDurationCallback);
    REGISTER_CALLBACK(AddTurnCallback);
    REGISTER_CALLBACK(RemoveCoursePartCallback);
    REGISTER_CALLBACK(CourseTableCallback);
    REGISTER_CALLBACK(CourseConfirmCallback);
    REGISTER_CALLBACK(CourseCancelCallback);
    REGISTER_CALLBACK(CourseAddNextCallback);
    // Lets the schedule open any course on this screen by its id.
    setScheduleCourseEditor(editCourseById);
}
