#include "ui/notallocated.h"

#include <vector>

#include "engine/editschedulehandler.h"
#include "engine/unallocated.h"
#include "model/coursetree.h"
#include "model/scheduledunits.h"
#include "panels/not_allocated_screen.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancypanel.h"
#include "ui/resources.h"

int notAllocatedPanel = 0;

namespace {

// The planner's last choice, kept for the whole run as the turn part it
// named: a refill (after an insert) marks that turn part's row wherever it
// now stands, and no row once it is placed in full; never another
// course's row that took its number.
int selectedRow = -1;
int selectedTurnPartId = 0;

constexpr int LAST_COLOURED_COLUMN = 4;
constexpr int TURN_PART_ID_COLUMN = 5;

int rowCount()
{
    int rows = 0;
    if (notAllocatedPanel > 0)
        GetNumTableRows(notAllocatedPanel, NOT_ALLOC_TABLE, rows);
    return rows;
}

void addUnallocatedRow(const UnallocatedRow &row)
{
    InsertTableRows(notAllocatedPanel, NOT_ALLOC_TABLE, -1, 1);
    const int r = rowCount();
    SetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(1, r), row.label);
    SetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(2, r), formatMessage("%i", row.requiredHours));
    SetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(3, r), formatMessage("%i", row.scheduledHours));
    SetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(4, r), row.weeks);
    SetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(TURN_PART_ID_COLUMN, r), row.turnPartId);
}

int rowTurnPartId(int row)
{
    int id = 0;
    GetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(TURN_PART_ID_COLUMN, row), id);
    return id;
}

void followSelectedTurnPart()
{
    selectedRow = -1;
    const int rows = rowCount();
    for (int r = 1; r <= rows && selectedTurnPartId != 0; ++r)
        if (rowTurnPartId(r) == selectedTurnPartId)
            selectedRow = r;
}

void closeReport()
{
    if (notAllocatedPanel <= 0)
        return;
    RemovePopup(notAllocatedPanel);
    DiscardPanel(notAllocatedPanel);
    notAllocatedPanel = 0;
}

} // namespace

int getSelectedUnallocatedRow()
{
    return selectedRow;
}

void forgetUnallocatedChoice()
{
    selectedRow = -1;
    selectedTurnPartId = 0;
}

void fillUnallocatedTable()
{
    if (notAllocatedPanel <= 0)
        return;
    SetWaitCursor(1);
    DeleteTableRows(notAllocatedPanel, NOT_ALLOC_TABLE, 1, -1);
    const std::vector<UnallocatedRow> rows = collectUnallocatedTurnParts();
    for (const UnallocatedRow &row : rows)
        addUnallocatedRow(row);
    SetCtrlVal(notAllocatedPanel, NOT_ALLOC_NUMBER, static_cast<int>(rows.size()));
    followSelectedTurnPart();
    highlightUnallocatedRow();
    SetWaitCursor(0);
}

void highlightUnallocatedRow()
{
    const int rows = rowCount();
    for (int r = 1; r <= rows; ++r) {
        const int colour = r == selectedRow ? occupiedColor : VAL_TRANSPARENT;
        SetTableCellRangeAttribute(notAllocatedPanel, NOT_ALLOC_TABLE, MakeRect(r, 1, 1, LAST_COLOURED_COLUMN),
                                   ATTR_TEXT_BGCOLOR, colour);
    }
    ProcessDrawEvents();
}

void insertUnallocatedTurnPart(int turnPartId)
{
    const TurnPart *turnPart = getTurnPartById(turnPartId);
    int first = 0, last = 0;
    // A turn part deleted since the table was filled: the refill drops it.
    if (getUnallocatedInsertWeeks(turnPart, getSelectedWeek(), &first, &last) < 0 ||
        prepareOccupancyForTurnPart(turnPart, first, last) < 0) {
        fillUnallocatedTable();
        return;
    }
    enableSchedulePartiallyInsertMode(first, last);
    SetWaitCursor(0);
    recountScheduledUnits();
    runOccupancyPanel();
    recountScheduledUnits();
    fillUnallocatedTable();
    ProcessDrawEvents();
}

void NotAllocatedPrintoutCallback(int, int, void *, int)
{
    closeReport();
    const int panel = loadLangPanel(0, "not_allocated_screen.uir", NOT_ALLOC, uiLanguage);
    if (panel < 0)
        return;
    notAllocatedPanel = panel;
    SetWaitCursor(1);
    recountScheduledUnits();
    fillUnallocatedTable();
    SetWaitCursor(0);
    // The keys start in the table, the focus frame on the chosen row (the
    // first when none is): Enter and Insert act on the row it is on.
    if (rowCount() > 0) {
        SetActiveCtrl(notAllocatedPanel, NOT_ALLOC_TABLE);
        SetActiveTableCell(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(1, selectedRow >= 1 ? selectedRow : 1));
    }
    InstallPopup(notAllocatedPanel);
}

int CloseNotAllocatedCallback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        closeReport();
    return 0;
}

namespace {

void chooseRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    selectedRow = row;
    selectedTurnPartId = rowTurnPartId(row);
    highlightUnallocatedRow();
}

} // namespace

int InsertNotAllocatedCallback(int panel, int control, int event, void *, int eventData1, int eventData2)
{
    if (control == NOT_ALLOC_TABLE && event == EVENT_LEFT_CLICK) {
        Point cell;
        if (GetTableCellFromPoint(panel, control, MakePoint(eventData2, eventData1), cell) >= 0 && cell.y > 0)
            chooseRow(cell.y);
        return 0;
    }
    // The row the focus frame moves to with the arrows is the chosen one,
    // as a click on it makes it.
    if (control == NOT_ALLOC_TABLE && event == EVENT_ACTIVE_CELL_CHANGE) {
        chooseRow(eventData1);
        return 0;
    }
    const bool enter = control == NOT_ALLOC_TABLE && event == EVENT_KEYPRESS && eventData1 == KEY_ENTER;
    const bool insert = (control == NOT_ALLOC_INSERT && event == EVENT_COMMIT) ||
                        (control == NOT_ALLOC_TABLE && event == EVENT_LEFT_DOUBLE_CLICK) || enter;
    if (!insert)
        return 0;
    // Nothing chosen yet: the row with the focus frame. (A chosen turn part
    // since placed in full leaves no other row to act on.)
    if (selectedTurnPartId == 0 && (selectedRow < 1 || selectedRow > rowCount())) {
        Point active;
        if (GetActiveTableCell(notAllocatedPanel, NOT_ALLOC_TABLE, active) >= 0)
            chooseRow(active.y);
    }
    if (selectedRow < 1 || selectedRow > rowCount())
        return enter ? 1 : 0;
    int turnPartId = 0;
    if (GetTableCellVal(notAllocatedPanel, NOT_ALLOC_TABLE, MakePoint(TURN_PART_ID_COLUMN, selectedRow), turnPartId) >= 0)
        insertUnallocatedTurnPart(turnPartId);
    return enter ? 1 : 0;
}

void registerNotAllocatedCallbacks()
{
    REGISTER_CALLBACK(NotAllocatedPrintoutCallback);
    REGISTER_CALLBACK(CloseNotAllocatedCallback);
    REGISTER_CALLBACK(InsertNotAllocatedCallback);
}
