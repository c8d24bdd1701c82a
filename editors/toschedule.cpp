#include "editors/toschedule.h"

#include <string>

#include "editors/coursescreen.h"
#include "engine/courseedit.h"
#include "engine/editschedulehandler.h"
#include "model/coursetree.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/course_screen.h"
#include "panels/to_schedule.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/guitools.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/scheduledialog.h"
#include "ui/workspace.h"

int toScheduleTurnId = 0;
int toScheduleTurnIndex = -1;
int toScheduleTurnPartIndex = -1;

namespace {

// Group names in a TO_SCH row.
constexpr int ROW_GROUP_NAMES_SIZE = 54;

CoursePart *storedPartShown()
{
    if (!storedCourse)
        return nullptr;
    return static_cast<CoursePart *>(GetElementById(&storedCourse->courseParts, selectedCoursePartId));
}

Turn *toScheduleTurn()
{
    CoursePart *part = storedPartShown();
    return part ? static_cast<Turn *>(GetElementById(&part->turns, toScheduleTurnId)) : nullptr;
}

int rowColour(int fullyScheduled, int chosen)
{
    if (fullyScheduled)
        return chosen ? fullyScheduledSelectedColor : fullyScheduledColor;
    return chosen ? occupiedColor : VAL_TRANSPARENT;
}

void colourRow(int row, int colour)
{
    SetTableCellRangeAttribute(toSchedulePanel, TO_SCH_TABLE, MakeRect(row, 1, 1, 2), ATTR_TEXT_BGCOLOR, colour);
}

int rowCount()
{
    int rows = 0;
    GetNumTableRows(toSchedulePanel, TO_SCH_TABLE, rows);
    return rows;
}

// Rows keep their scheduled state in the colour of column 1.
void chooseRow(int chosenRow)
{
    for (int row = 1; row <= rowCount(); ++row) {
        int colour = VAL_TRANSPARENT;
        GetTableCellAttribute(toSchedulePanel, TO_SCH_TABLE, MakePoint(1, row), ATTR_TEXT_BGCOLOR, colour);
        const int fullyScheduled = colour != VAL_TRANSPARENT && colour != occupiedColor;
        colourRow(row, rowColour(fullyScheduled, row == chosenRow));
    }
    ProcessDrawEvents();
}

// The occupancy panel over the course screen, for the chosen turn part;
// every insert refreshes the course screen's working copy. The course
// screen is open beneath, so the lesson dialog may not open it a second
// time meanwhile: closing that second one would take the panel and the
// working copy away from this one.
void runOccupancyForTurnPart()
{
    if (fillOccupancyForTurnPart() < 0)
        return;
    setOccupancyInsertListener(revertEditedCourse);
    setScheduleCourseEditor(nullptr);
    runOccupancyPanel();
    setScheduleCourseEditor(editCourseById);
    setOccupancyInsertListener(nullptr);
}

// The course screen was opened from the lesson dialog, which waits beneath
// it: an insert would need that dialog a second time.
int isLessonDialogOpen()
{
    int visible = 0;
    GetPanelAttribute(schedulePanel, ATTR_VISIBLE, visible);
    return visible;
}

} // namespace

int fillOccupancyForTurnPart()
{
    SetWaitCursor(1);
    disableSchedulePartiallyInsertMode();
    const Turn *turn = toScheduleTurn();
    const TurnPart *turnPart = nullptr;
    if (turn && toScheduleTurnPartIndex >= 0 && toScheduleTurnPartIndex < turn->turnParts.count)
        turnPart = static_cast<const TurnPart *>(GetElementByIndex(&turn->turnParts, toScheduleTurnPartIndex));
    int result = -1;
    if (turnPart) {
        const CoursePart *part = turn->coursePart;
        int first = part->fromWeek, last = part->toWeek;
        if (part->course->type == MODULAR_COURSE)
            first = last = getSelectedWeek();
        result = prepareOccupancyForTurnPart(turnPart, first, last);
    }
    SetWaitCursor(0);
    return result;
}

void fillToScheduleTable()
{
    tuvDeleteTable(toSchedulePanel, TO_SCH_TABLE);
    const Turn *turn = toScheduleTurn();
    if (!turn)
        return;
    const CoursePart *part = turn->coursePart;
    SetCtrlVal(toSchedulePanel, TO_SCH_NAME,
               formatTutorNames(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0));
    SetCtrlVal(toSchedulePanel, TO_SCH_COURSE,
               formatMessage("%s, %s", part->course->name ? *part->course->name : std::string(),
                             getExecutionTypeName(part->type)));
    for (int k = 0; k < turn->turnParts.count; ++k) {
        const TurnPart *turnPart = static_cast<const TurnPart *>(GetElementByIndex(&turn->turnParts, k));
        char groups[ROW_GROUP_NAMES_SIZE + 1] = {};
        formatGroupNames(groups, sizeof groups, turnPart->groups.items, turnPart->groups.count);
        InsertTableRows(toSchedulePanel, TO_SCH_TABLE, -1, 1);
        const int row = rowCount();
        SetTableCellVal(toSchedulePanel, TO_SCH_TABLE, MakePoint(1, row), formatMessage("%d.", k + 1));
        SetTableCellVal(toSchedulePanel, TO_SCH_TABLE, MakePoint(2, row), groups);
        colourRow(row, rowColour(isTurnPartScheduled(turnPart), 0));
    }
    ProcessDrawEvents();
}

int ToScheduleCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (isLessonDialogOpen()) {
        showMessage(WARNING_TITLE, ECO_INSERT_UNDER_LESSON_DIALOG);
        return 0;
    }
    // The row shown selected, not merely the row clicked last: a refill of
    // the table or another part shown leaves no row chosen.
    Rect selection{};
    GetTableSelection(coursePanel, COURSE_TABLE, selection);
    const int index = selection.height > 0 ? selection.top - 1 : -1;
    const Turn *shownTurn = index >= 0 ? getTurnOfRow(getSelectedCoursePart(), index + 1) : nullptr;
    if (!shownTurn)
        return 0;
    if (shownTurn->tutors.count == 0 && askYesNo(WARNING_TITLE, ECO_NO_TUTOR_SELECTED) != 1)
        return 0;
    // A stored course the planner has not changed has nothing to apply.
    const bool applyNeeded = courseScreenState != COURSE_SCREEN_STORED || courseScreenHoldsChanges();
    if (applyNeeded && askYesNo(WARNING_TITLE, ECO_APPLY_NEEDED) != 1)
        return 0;
    if (!validateCourse())
        return 0;

    SetWaitCursor(1);
    // The stored course changes here (a new course is added, the lessons of
    // removed turn parts go) whether or not anything is inserted after.
    applyCheckedCourse();
    toScheduleTurnIndex = index;
    const Turn *turn = getTurnOfRow(storedPartShown(), index + 1);
    toScheduleTurnId = turn ? turn->id : 0;
    SetWaitCursor(0);
    if (!turn)
        return 0;

    if (turn->turnParts.count == 1) {
        toScheduleTurnPartIndex = 0;
        runOccupancyForTurnPart();
        return 0;
    }
    toScheduleTurnPartIndex = -1;
    fillToScheduleTable();
    InstallPopup(toSchedulePanel);
    return 0;
}

int InsertTurnCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (control == TO_SCH_TABLE && event == EVENT_LEFT_CLICK) {
        Point cell;
        if (GetTableCellFromPoint(panel, control, MakePoint(eventData2, eventData1), cell) >= 0 && cell.x > 0 &&
            cell.y > 0) {
            toScheduleTurnPartIndex = cell.y - 1;
            chooseRow(cell.y);
        }
        return 0;
    }
    const bool insert = (control == TO_SCH_INSERT && event == EVENT_COMMIT) ||
                        (control == TO_SCH_TABLE && event == EVENT_LEFT_DOUBLE_CLICK);
    if (!insert || toScheduleTurnPartIndex < 0)
        return 0;
    runOccupancyForTurnPart();
    fillToScheduleTable();
    return 0;
}

int QuitToScheduleCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    revertEditedCourse();
    RemovePopup(toSchedulePanel);
    return 0;
}

void registerToScheduleCallbacks()
{
    REGISTER_CALLBACK(ToScheduleCallback);
    REGISTER_CALLBACK(InsertTurnCallback);
    REGISTER_CALLBACK(QuitToScheduleCallback);
}
