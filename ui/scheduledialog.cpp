#include "ui/scheduledialog.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/editschedulehandler.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/urnik.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/callbacks.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/selector.h"
#include "ui/workspace.h"

namespace {

void (*courseEditor)(int courseId) = nullptr;

// Items added to the start and duration rings for a value their lists do not
// hold (a start past the grid, a length longer than the day), by control.
// A ring asked to show a value it lacks keeps its previous choice, and OK
// would store that; so the value is added, shown, and removed again once
// the ring shows another value.
std::map<int, std::vector<int>> addedRingValues;

} // namespace

std::string scheduleMessageText(const char *key)
{
    for (int i = 0; i < messageKeyCount; ++i)
        if (std::strcmp(messageKeys[i].key, key) == 0 && messageKeys[i].text && !messageKeys[i].text->empty())
            return *messageKeys[i].text;
    return key;
}

namespace {

std::string messageText(const char *key)
{
    return scheduleMessageText(key);
}

int askByKey(const char *titleKey, const char *messageKey)
{
    return askYesNo(messageText(titleKey), messageText(messageKey));
}

void tellByKey(const char *titleKey, const char *messageKey)
{
    showMessage(messageText(titleKey), messageText(messageKey));
}

void lessonsChanged()
{
    setDocumentModified(1);
    SetWaitCursor(0);
    refreshWorkspace();
}

int tableRowCount(int panel, int table)
{
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    return rows;
}

int intCell(int panel, int table, int column, int row)
{
    int value = 0;
    if (GetTableCellVal(panel, table, MakePoint(column, row), value) < 0)
        return 0;
    return value;
}

const Course *courseOfRow(int row)
{
    if (row < 1 || row > tableRowCount(schedulePanel, SCHEDULE_COURSES))
        return nullptr;
    return getCourseById(intCell(schedulePanel, SCHEDULE_COURSES, 2, row));
}

// The time a start unit stands for, as Settings > Time labels names it (the
// grid, the print and the views use the same labels); a unit past them, or
// one left without a label, the half hours from 07:00.
std::string startUnitLabel(int unit)
{
    if (unit < 0)
        return std::to_string(unit);
    if (unit < TIME_LABEL_UNITS && startTimeLabels[unit][0] != '\0')
        return startTimeLabels[unit];
    const long long minutes = 7 * 60 + 30LL * unit;
    char label[32];
    std::snprintf(label, sizeof label, "%02lld:%02lld", minutes / 60, minutes % 60);
    return label;
}

// A length in units as the duration ring words it: "30min", "2h", "2h 30min".
std::string durationLabel(int units)
{
    if (units == 0)
        return "0h";
    if (units < 1)
        return std::to_string(units);
    if (units == 1)
        return "30min";
    return std::to_string(units / 2) + "h" + (units % 2 ? " 30min" : "");
}

void removeAddedRingValues(int control)
{
    std::vector<int> &added = addedRingValues[control];
    for (int value : added) {
        int index = -1;
        if (GetIndexFromValue(schedulePanel, control, index, value) >= 0 && index >= 0)
            DeleteListItem(schedulePanel, control, index, 1);
    }
    added.clear();
}

// Shows `value` in a ring of numbers in rising order; a value the ring does
// not hold is added in its place with `label`, so the ring shows, and OK
// reads back, exactly what the lesson has.
void showRingValue(int control, int value, const std::string &label)
{
    removeAddedRingValues(control);
    int index = -1;
    if (GetIndexFromValue(schedulePanel, control, index, value) < 0 || index < 0) {
        int count = 0, at = 0;
        GetNumListItems(schedulePanel, control, count);
        for (int item = 0; at == item && item < count; ++item) {
            int itemValue = 0;
            GetValueFromIndex(schedulePanel, control, item, itemValue);
            if (itemValue < value)
                at = item + 1;
        }
        InsertListItem(schedulePanel, control, at, label, value);
        addedRingValues[control].push_back(value);
    }
    SetCtrlVal(schedulePanel, control, value);
}

// The placement rings have no callbacks of their own: the planner's choice
// there is read into the working copy before anything redraws them from it.
void readPlacementRings()
{
    ScheduleEntity &edited = editedScheduleEntity;
    GetCtrlVal(schedulePanel, SCHEDULE_DAY, edited.day);
    GetCtrlVal(schedulePanel, SCHEDULE_BEGIN, edited.units_in_day);
    GetCtrlVal(schedulePanel, SCHEDULE_DURATION, edited.duration);
}

// The title and the confirm button say what the dialog does: add a lesson,
// change one, or change one in the main window's week only.
void showScheduleEditMode()
{
    std::string title = ESC_TITLE_NEW, confirm = ESC_CONFIRM_NEW;
    if (scheduleEditMode == SCHEDULE_MODE_EDIT) {
        title = ESC_TITLE_EDIT;
        confirm = ESC_CONFIRM_EDIT;
    } else if (scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK) {
        title = formatMessage(ESC_TITLE_EDIT_WEEK, scheduleEditWeek);
        confirm = ESC_CONFIRM_EDIT;
    }
    // Without a message table the panel file's own texts stay.
    if (!title.empty())
        SetPanelAttribute(schedulePanel, ATTR_TITLE, title);
    if (!confirm.empty())
        SetCtrlAttribute(schedulePanel, SCHEDULE_CONFIRM, ATTR_LABEL_TEXT, confirm);
}

// What tells a turn part apart from the others of its course in the turn-part
// list: its name when it has one, else its groups in their order; the
// number within its turn alone repeats in every turn.
std::string turnPartLabelTail(const TurnPart *turnPart)
{
    if (turnPart->display_name && !turnPart->display_name->empty())
        return " (" + *turnPart->display_name + ")";
    std::string groups;
    for (int i = 0; i < turnPart->groups.count; ++i) {
        const Group *group = getGroupById(turnPart->groups.items[i]);
        if (!group)
            continue;
        if (!groups.empty())
            groups += ", ";
        groups += group->name;
    }
    return groups.empty() ? std::string() : " (" + groups + ")";
}

// The week list shows the lesson's weeks; the ring holds 1..52 only.
void setWeekRing(int control, int week)
{
    if (week < 1)
        week = 1;
    if (week > 52)
        week = 52;
    SetCtrlVal(schedulePanel, control, week);
}

void showRoom()
{
    ScheduleEntity &edited = editedScheduleEntity;
    const Room *room = getRoomById(roomArray, roomCount, edited.room_id);
    if (room) {
        SetCtrlVal(schedulePanel, SCHEDULE_ROOM, room->id);
        SetCtrlVal(schedulePanel, SCHEDULE_SEL_ROOM, room->name);
        return;
    }
    // A room that is gone is shown as no room chosen, so that the planner
    // sees why the lesson cannot be stored until a room is picked.
    edited.room_id = 0;
    SetCtrlIndex(schedulePanel, SCHEDULE_ROOM, -1);
    SetCtrlVal(schedulePanel, SCHEDULE_SEL_ROOM, "");
}

void showGroups(const TurnPart *turnPart)
{
    ClearListCtrl(schedulePanel, SCHEDULE_GROUPS);
    for (int i = 0; turnPart && i < turnPart->groups.count; ++i) {
        const Group *group = getGroupById(turnPart->groups.items[i]);
        if (group)
            zmoInsertListItem(schedulePanel, SCHEDULE_GROUPS, group->name, group->id);
    }
}

void selectEditedRows()
{
    selectTableRowByValue(schedulePanel, SCHEDULE_COURSES, editedScheduleEntity.course_id);
    selectTableRowByValue(schedulePanel, SCHEDULE_TURNPARTS, editedScheduleEntity.turn_part_id);
}

// What every opening does first: the filter bound to the rings, both
// tables emptied, the hooks in place.
// The Start list names each unit by its time label; the labels may have
// changed since the dialog last opened.
void labelStartUnits()
{
    int count = 0;
    GetNumListItems(schedulePanel, SCHEDULE_BEGIN, count);
    for (int index = 0; index < count; index++) {
        int unit = -1;
        std::string label;
        GetValueFromIndex(schedulePanel, SCHEDULE_BEGIN, index, unit);
        GetLabelFromIndex(schedulePanel, SCHEDULE_BEGIN, index, label);
        const std::string wanted = startUnitLabel(unit);
        if (unit >= 0 && label != wanted)
            ReplaceListItem(schedulePanel, SCHEDULE_BEGIN, index, wanted, unit);
    }
}

void beginOpening()
{
    installScheduleEditHooks();
    labelStartUnits();
    tuvDeleteTable(schedulePanel, SCHEDULE_COURSES);
    tuvDeleteTable(schedulePanel, SCHEDULE_TURNPARTS);
    bindSelectionFilter(&scheduleSelectionFilter, schedulePanel, SCHEDULE_PROGRAM, SCHEDULE_YEAR, SCHEDULE_BRANCH, -1,
                        -1, -1);
    SetCtrlAttribute(schedulePanel, SCHEDULE_EDIT_COURSE, ATTR_DIMMED, courseEditor ? 0 : 1);
}

// The planner's entries into the working copy, as confirming reads them.
void readScheduleEntityFields()
{
    ScheduleEntity &edited = editedScheduleEntity;
    readPlacementRings();
    GetCtrlVal(schedulePanel, SCHEDULE_FROM_WEEK, edited.fromWeek);
    if (scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK)
        edited.toWeek = edited.fromWeek;
    else
        GetCtrlVal(schedulePanel, SCHEDULE_TO_WEEK, edited.toWeek);
    std::string name;
    GetCtrlVal(schedulePanel, SCHEDULE_DISPLAYNAME, name);
    editedDisplayName = name;
}

// What the dialog shows of the lesson: the choices the working copy keeps
// at once (course, turn part, room) and the entries read only on OK.
struct ShownLesson {
    int course = 0, turnPart = 0, room = 0;
    int day = 0, start = 0, duration = 0, fromWeek = 0, toWeek = 0;
    std::string displayName;
    bool operator==(const ShownLesson &) const = default;
};

ShownLesson shownLesson()
{
    ShownLesson shown;
    shown.course = editedScheduleEntity.course_id;
    shown.turnPart = editedScheduleEntity.turn_part_id;
    shown.room = editedScheduleEntity.room_id;
    GetCtrlVal(schedulePanel, SCHEDULE_DAY, shown.day);
    GetCtrlVal(schedulePanel, SCHEDULE_BEGIN, shown.start);
    GetCtrlVal(schedulePanel, SCHEDULE_DURATION, shown.duration);
    GetCtrlVal(schedulePanel, SCHEDULE_FROM_WEEK, shown.fromWeek);
    GetCtrlVal(schedulePanel, SCHEDULE_TO_WEEK, shown.toWeek);
    GetCtrlVal(schedulePanel, SCHEDULE_DISPLAYNAME, shown.displayName);
    return shown;
}

// The lesson as the dialog showed it when it opened: anything the planner
// changed since is work that Escape and the close box ask about.
ShownLesson openedLesson;

int scheduleDialogHoldsChanges()
{
    return shownLesson() == openedLesson ? 0 : 1;
}

void closeDialog()
{
    RemovePopup(0);
    QuitUserInterface(0);
}

} // namespace

void installScheduleEditHooks()
{
    ScheduleEditHooks hooks;
    hooks.askYesNo = askByKey;
    hooks.showMessage = tellByKey;
    hooks.lessonsChanged = lessonsChanged;
    setScheduleEditHooks(&hooks);
}

void setScheduleCourseEditor(void (*editCourse)(int courseId))
{
    courseEditor = editCourse;
}

int getActiveOrLastRow(int panel, int table)
{
    Point cell;
    if (GetActiveTableCell(panel, table, cell) >= 0 && cell.y > 0)
        return cell.y;
    return tableRowCount(panel, table);
}

void selectTableRowByValue(int panel, int table, int value)
{
    int rows = tableRowCount(panel, table);
    for (int row = 1; row <= rows; ++row) {
        if (intCell(panel, table, 2, row) == value) {
            SetActiveTableCell(panel, table, MakePoint(1, row));
            return;
        }
    }
}

void setDefaultActiveCell(int panel, int table)
{
    SetActiveTableCell(panel, table, tableRowCount(panel, table) > 0 ? MakePoint(1, 1) : MakePoint(0, 0));
}

void fillScheduleCourseTable(const SelectionFilter *filter, int panel, int table)
{
    if (!filter)
        return;
    for (int c = 0; c < courseMap.count; ++c) {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, c));
        if (!course)
            continue;
        bool listed;
        if (filter->branchId != 0)
            listed = courseHasBranch(course, filter->branchId);
        else
            listed = courseHasYear(course, filter->year) &&
                     (filter->programId == 0 || courseHasProgramYear(course, filter->programId, filter->year));
        if (listed)
            addCourseTableRow(panel, table, course);
    }
}

void refreshScheduleCourseTable(const SelectionFilter *filter, int panel, int table)
{
    Point active;
    GetActiveTableCell(panel, table, active);
    tuvDeleteTable(panel, table);
    // The branch ring always holds the all entry; a branch makes it two.
    if (countFilterBranches(panel) > 1)
        fillScheduleCourseTable(filter, panel, table);
    if (active.y > 0 && active.y <= tableRowCount(panel, table))
        SetActiveTableCell(panel, table, active);
    SetActiveCtrl(panel, table);
}

void fillScheduleRoomsAndCourses()
{
    tuvDeleteTable(schedulePanel, SCHEDULE_COURSES);
    fillScheduleCourseTable(&scheduleSelectionFilter, schedulePanel, SCHEDULE_COURSES);
    // A filled table starts with its first row active, so that a new lesson
    // offers that course's turn parts at once.
    Point active;
    if (GetActiveTableCell(schedulePanel, SCHEDULE_COURSES, active) < 0 || active.y < 1)
        setDefaultActiveCell(schedulePanel, SCHEDULE_COURSES);
    ClearListCtrl(schedulePanel, SCHEDULE_ROOM);
    for (int i = 0; roomArray && i < roomCount; ++i)
        InsertListItem(schedulePanel, SCHEDULE_ROOM, -1, roomArray[i].name, roomArray[i].id);
    fillWeekLists(schedulePanel, SCHEDULE_FROM_WEEK, SCHEDULE_TO_WEEK);
}

void fillTurnPartTable(const Course *course)
{
    tuvDeleteTable(schedulePanel, SCHEDULE_TURNPARTS);
    if (!course)
        return;
    const std::string courseName = course->name.value_or("");
    std::map<std::string, int> labelsUsed;
    for (int p = 0; p < course->courseParts.count; ++p) {
        const CoursePart *part = static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, p));
        if (!part)
            continue;
        for (int t = 0; t < part->turns.count; ++t) {
            const Turn *turn = static_cast<const Turn *>(GetElementByIndex(&part->turns, t));
            if (!turn)
                continue;
            const std::string tutors = formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1);
            for (int k = 0; k < turn->turnParts.count; ++k) {
                const TurnPart *turnPart = static_cast<const TurnPart *>(GetElementByIndex(&turn->turnParts, k));
                if (!turnPart)
                    continue;
                std::string label = courseName + ", " + getExecutionTypeName(part->type) + ", " + tutors + ", " +
                                    ESC_TURN + " " + std::to_string(k + 1) + turnPartLabelTail(turnPart);
                // Two turn parts alike in all of that still get labels of
                // their own, or the planner could not tell which is chosen.
                const int seen = labelsUsed[label]++;
                if (seen > 0)
                    label += " [" + std::to_string(seen + 1) + "]";
                InsertTableRows(schedulePanel, SCHEDULE_TURNPARTS, -1, 1);
                int row = tableRowCount(schedulePanel, SCHEDULE_TURNPARTS);
                SetTableCellVal(schedulePanel, SCHEDULE_TURNPARTS, MakePoint(1, row), label);
                SetTableCellVal(schedulePanel, SCHEDULE_TURNPARTS, MakePoint(2, row), turnPart->id);
                int colour = isTurnPartScheduled(turnPart) ? fullyScheduledColor : VAL_TRANSPARENT;
                SetTableCellRangeAttribute(schedulePanel, SCHEDULE_TURNPARTS, MakeRect(row, 1, 1, 2),
                                           ATTR_TEXT_BGCOLOR, colour);
            }
        }
    }
}

void showScheduleEntityFields()
{
    const ScheduleEntity &edited = editedScheduleEntity;
    const bool thisWeek = scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK;
    SetCtrlVal(schedulePanel, SCHEDULE_DAY, edited.day);
    showRingValue(SCHEDULE_BEGIN, edited.units_in_day, startUnitLabel(edited.units_in_day));
    showRingValue(SCHEDULE_DURATION, edited.duration, durationLabel(edited.duration));
    if (thisWeek) {
        setWeekRing(SCHEDULE_FROM_WEEK, scheduleEditWeek);
        setWeekRing(SCHEDULE_TO_WEEK, scheduleEditWeek);
    } else {
        setWeekRing(SCHEDULE_FROM_WEEK, edited.fromWeek);
        setWeekRing(SCHEDULE_TO_WEEK, edited.toWeek);
    }
    showRoom();

    const TurnPart *turnPart = getTurnPartOfCourse(edited.course_id, edited.turn_part_id);
    showGroups(turnPart);
    if (!turnPart) {
        SetCtrlVal(schedulePanel, SCHEDULE_DISPLAYNAME, "");
        SetCtrlVal(schedulePanel, SCHEDULE_SEL_COURSE, "");
    } else {
        SetCtrlVal(schedulePanel, SCHEDULE_DISPLAYNAME, turnPart->display_name.value_or(""));
        std::string description;
        int row = getActiveOrLastRow(schedulePanel, SCHEDULE_TURNPARTS);
        if (row > 0)
            GetTableCellVal(schedulePanel, SCHEDULE_TURNPARTS, MakePoint(1, row), description);
        SetCtrlVal(schedulePanel, SCHEDULE_SEL_COURSE, description);
    }
    // This week only: the week is the main window's, not the planner's to
    // move (moving it would empty one week and double another).
    SetCtrlAttribute(schedulePanel, SCHEDULE_TO_WEEK, ATTR_VISIBLE, thisWeek ? 0 : 1);
    SetCtrlAttribute(schedulePanel, SCHEDULE_FROM_WEEK, ATTR_DIMMED, thisWeek ? 1 : 0);
    ProcessDrawEvents();
}

void refreshScheduleEntityTables()
{
    refreshScheduleCourseTable(&scheduleSelectionFilter, schedulePanel, SCHEDULE_COURSES);
    fillTurnPartTable(getCourseById(editedScheduleEntity.course_id));
    selectEditedRows();
    showScheduleEntityFields();
}

void openScheduleEntityForNew(int courseId, int turnPartId, int roomId, int day, int startUnit, int duration)
{
    beginOpening();
    prepareScheduleEntityForNew(courseId, turnPartId, roomId, day, startUnit, duration);
    scheduleEditWeek = getSelectedWeek();
    showScheduleEditMode();
    fillScheduleRoomsAndCourses();
    if (getTurnPartOfCourse(courseId, turnPartId)) {
        fillTurnPartTable(getCourseById(courseId));
        selectEditedRows();
    } else {
        Point active;
        if (GetActiveTableCell(schedulePanel, SCHEDULE_COURSES, active) >= 0 && active.y > 0) {
            const Course *course = courseOfRow(active.y);
            fillTurnPartTable(course);
            if (course)
                selectTableRowByValue(schedulePanel, SCHEDULE_COURSES, course->id);
        }
    }
    showScheduleEntityFields();
}

void runScheduleDialog()
{
    openedLesson = shownLesson();
    setCloseGuard(schedulePanel, scheduleDialogHoldsChanges);
    // The keys start in the Courses table, which shows the focus frame: an
    // arrow moves its row, never the programme above it.
    SetActiveCtrl(schedulePanel, SCHEDULE_COURSES);
    InstallPopup(schedulePanel);
    RunUserInterface();
}

void openScheduleEntityForEdit(const ScheduleEntity *lesson, int mode)
{
    if (!lesson)
        return;
    // The lesson is taken by id: the pointer may not outlive the dialog.
    const int lessonId = lesson->id, courseId = lesson->course_id;
    if (prepareScheduleEntityForEdit(lessonId, mode, getSelectedWeek()) < 0)
        return;
    // The courses listed are those of the lesson's course's first branch.
    const Course *course = getCourseById(courseId);
    if (course && course->branches.count > 0) {
        const Branch *branch = getBranchById(branchArray, branchCount, course->branches.items[0]);
        if (branch) {
            scheduleSelectionFilter.programId = branch->program_id;
            scheduleSelectionFilter.year = branch->year;
            scheduleSelectionFilter.branchId = branch->id;
        }
    }
    beginOpening();
    showScheduleEditMode();
    fillScheduleRoomsAndCourses();
    fillTurnPartTable(getCourseById(courseId));
    selectEditedRows();
    showScheduleEntityFields();
    runScheduleDialog();
}

void editScheduleEntity(const ScheduleEntity *lesson)
{
    openScheduleEntityForEdit(lesson, SCHEDULE_MODE_EDIT);
}

void editScheduleEntityThisWeek(const ScheduleEntity *lesson)
{
    openScheduleEntityForEdit(lesson, SCHEDULE_MODE_EDIT_THIS_WEEK);
}

int ScheduleSelectorCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    readPlacementRings();
    selectionFilterChanged(panel, control);
    refreshScheduleCourseTable(&scheduleSelectionFilter, panel, SCHEDULE_COURSES);
    setDefaultActiveCell(panel, SCHEDULE_COURSES);
    editedScheduleEntity.turn_part_id = 0;
    tuvDeleteTable(panel, SCHEDULE_TURNPARTS);
    showScheduleEntityFields();
    return 0;
}

int ScheduleSelectCourseCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_ACTIVE_CELL_CHANGE)
        return 0;
    int row = getActiveOrLastRow(panel, control);
    const Course *course = courseOfRow(row);
    if (row > 0 && course && course->id != editedScheduleEntity.course_id) {
        readPlacementRings();
        editedScheduleEntity.turn_part_id = 0;
        editedScheduleEntity.course_id = course->id;
        fillTurnPartTable(course);
        showScheduleEntityFields();
    }
    return 0;
}

int ScheduleSelectTurnPartCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    int row = 0;
    if (event == EVENT_ACTIVE_CELL_CHANGE) {
        row = eventData1;
    } else if (event == EVENT_LEFT_CLICK) {
        Point cell;
        if (GetTableCellFromPoint(panel, control, MakePoint(eventData2, eventData1), cell) >= 0)
            row = cell.y;
    } else {
        return 0;
    }
    if (row < 1 || row > tableRowCount(panel, control))
        return 0;
    readPlacementRings();
    if (chooseScheduleTurnPart(intCell(panel, control, 2, row), getSelectedWeek()) < 0)
        return 0;
    showScheduleEntityFields();
    return 0;
}

int ScheduleSelectRoomCallback(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    readPlacementRings();
    GetCtrlVal(panel, control, editedScheduleEntity.room_id);
    showScheduleEntityFields();
    return 0;
}

int ScheduleWeekCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    ScheduleEntity &edited = editedScheduleEntity;
    GetCtrlVal(panel, SCHEDULE_FROM_WEEK, edited.fromWeek);
    GetCtrlVal(panel, SCHEDULE_TO_WEEK, edited.toWeek);
    if (edited.toWeek < edited.fromWeek) {
        edited.toWeek = edited.fromWeek;
        SetCtrlVal(panel, SCHEDULE_TO_WEEK, edited.toWeek);
    }
    return 0;
}

int ScheduleEditCourseCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || !courseEditor)
        return 0;
    const Course *course = courseOfRow(getActiveOrLastRow(panel, SCHEDULE_COURSES));
    if (!course)
        return 0;
    readPlacementRings();
    courseEditor(course->id);
    recountScheduledUnits();
    refreshScheduleEntityTables();
    // The turn part's name is shown afresh from what the course screen
    // stored; that is no change of the planner's here.
    GetCtrlVal(panel, SCHEDULE_DISPLAYNAME, openedLesson.displayName);
    return 0;
}

int ScheduleConfirmCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT || confirmTypedLetters(schedulePanel) != 0)
        return 0;
    readScheduleEntityFields();
    if (commitScheduleEntity() == 1)
        closeDialog();
    return 0;
}

int QuitScheduleScreenCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    refreshWorkspace();
    closeDialog();
    return 0;
}

void registerScheduleDialogCallbacks()
{
    // Registered once at start: the engine's questions go through the
    // dialogs from then on, also for a store without this dialog.
    installScheduleEditHooks();
    REGISTER_CALLBACK(ScheduleSelectorCallback);
    REGISTER_CALLBACK(ScheduleSelectCourseCallback);
    REGISTER_CALLBACK(ScheduleSelectTurnPartCallback);
    REGISTER_CALLBACK(ScheduleSelectRoomCallback);
    REGISTER_CALLBACK(ScheduleWeekCallback);
    REGISTER_CALLBACK(ScheduleEditCourseCallback);
    REGISTER_CALLBACK(ScheduleConfirmCallback);
    REGISTER_CALLBACK(QuitScheduleScreenCallback);
}
