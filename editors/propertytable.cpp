/*
 * Keeps a property list and a two-column table in step, and runs a popup that edits a list as a
 * draft through a PropertyScreen. openPropertyScreen loads the panel, fills the table from the
 * list and starts an empty list of deleted ids; the add and delete callbacks then change only the
 * table and that list. confirmPropertyScreen writes the table back into the list and hands each
 * deleted id to the screen's hooks before closing; quitPropertyScreen only closes. screen.panel is
 * a reference, so opening and closing set the editor's own panel handle.
 */
#include "editors/propertytable.h"

#include "editors/editorrefresh.h"
#include "model/newid.h"
#include "model/properties.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"

void fillPropertyTable(int panel, int table, const PropertyList *list)
{
    // Every row goes first, so an empty or null list leaves an empty table rather than old rows.
    DeleteTableRows(panel, table, 1, -1);
    if (list == nullptr || list->count < 1)
        return;
    // Rows are 1-based: entry i lands in row i + 1, and a null name shows as empty text.
    InsertTableRows(panel, table, -1, list->count);
    for (int i = 0; i < list->count; i++) {
        const PropertyEntry &entry = list->entries[i];
        SetTableCellVal(panel, table, MakePoint(1, i + 1), entry.name != nullptr ? entry.name : "");
        SetTableCellVal(panel, table, MakePoint(2, i + 1), entry.id);
    }
}

std::vector<PropertyRow> readPropertyTable(int panel, int table)
{
    std::vector<PropertyRow> rows;
    int count = 0;
    GetNumTableRows(panel, table, count);
    for (int row = 1; row <= count; row++)
        rows.push_back({propertyRowName(panel, table, row), propertyRowId(panel, table, row)});
    return rows;
}

int propertyTableDiffers(int panel, int table, const PropertyList *list)
{
    const std::vector<PropertyRow> rows = readPropertyTable(panel, table);
    const int entries = list != nullptr ? list->count : 0;
    // Order counts: rows are compared with entries pairwise, so 3 entries against 2 rows differ,
    // and a null name matches an empty cell.
    if (static_cast<int>(rows.size()) != entries)
        return 1;
    for (int i = 0; i < entries; i++) {
        const PropertyEntry &entry = list->entries[i];
        if (rows[i].id != entry.id || rows[i].name != (entry.name != nullptr ? entry.name : ""))
            return 1;
    }
    return 0;
}

int getActivePropertyTableRow(int panel, int table)
{
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    Point cell;
    // A failed read or a cell outside 1..rows counts as no active cell, so an empty table gives 0.
    if (GetActiveTableCell(panel, table, cell) < 0 || cell.y < 1 || cell.y > rows)
        return rows;
    return cell.y;
}

void insertPropertyRow(int panel, int table, int id)
{
    // The new row goes after the active one: with 4 rows and row 2 active it becomes row 3; with
    // no active cell it becomes row 5, the end.
    int row = getActivePropertyTableRow(panel, table) + 1;
    InsertTableRows(panel, table, row, 1);
    SetTableCellVal(panel, table, MakePoint(1, row), RMP_DEFAULT_NAME);
    SetTableCellVal(panel, table, MakePoint(2, row), id);
    SetActiveCtrl(panel, table);
    SetActiveTableCell(panel, table, MakePoint(1, row));
}

namespace {

// The name as the row shows it, for a question: letters Windows-1250 lacks
// included.
std::string propertyRowShownName(int panel, int table, int row)
{
    std::string name;
    GetTableCellShownVal(panel, table, MakePoint(1, row), name);
    return name;
}

}  // namespace

std::string propertyRowName(int panel, int table, int row)
{
    std::string name;
    GetTableCellVal(panel, table, MakePoint(1, row), name);
    return name;
}

int propertyRowId(int panel, int table, int row)
{
    int id = 0;
    GetTableCellVal(panel, table, MakePoint(2, row), id);
    return id;
}

void openPropertyScreen(PropertyScreen &screen)
{
    // Only one screen at a time: opening while the panel is up does nothing.
    if (screen.panel > 0)
        return;
    int handle = loadLangPanel(0, screen.file, screen.panelConst, uiLanguage);
    if (handle < 0)
        return;
    screen.panel = handle;
    screen.deleted = NewIntList(1, 1);
    fillPropertyTable(handle, screen.table, screen.list);
    setCloseGuard(handle, screen.held);
    ProcessDrawEvents();
    InstallPopup(handle);
}

void closePropertyScreen(PropertyScreen &screen)
{
    if (screen.panel <= 0)
        return;
    RemovePopup(screen.panel);
    setCloseGuard(screen.panel, nullptr);
    DiscardPanel(screen.panel);
    // Through the reference this zeroes the editor's own handle, which propertyScreenHeld and the
    // next opening test.
    screen.panel = 0;
    DiscardIntList(&screen.deleted);
}

int propertyScreenHeld(const PropertyScreen &screen)
{
    return screen.panel > 0 && propertyTableDiffers(screen.panel, screen.table, screen.list) ? 1 : 0;
}

int addPropertyScreenRow(PropertyScreen &screen, int event)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Each id is noted as handed out when it is taken, so the next row
    // gets another.
    const int id = screen.firstFreeId();
    // With no id left, no row is added.
    if (id == NO_FREE_ID) {
        tellNoFreeId();
        return 0;
    }
    insertPropertyRow(screen.panel, screen.table, id);
    return 0;
}

int deletePropertyScreenRow(PropertyScreen &screen, int event)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = getActivePropertyTableRow(screen.panel, screen.table);
    // Row 0 only comes from an empty table; focus still returns to the table below.
    if (row >= 1) {
        // The planner sees what the deletion reaches before agreeing to it.
        int id = propertyRowId(screen.panel, screen.table, row);
        if (askYesNoKeepingWork(WARNING_TITLE,
                                screen.deleteQuestion(propertyRowShownName(screen.panel, screen.table, row), id))) {
            // The id is read before the row goes, because after DeleteTableRows that row holds
            // another entry or none.
            AddToIntListIN(&screen.deleted, id);
            DeleteTableRows(screen.panel, screen.table, row, 1);
        }
    }
    SetActiveCtrl(screen.panel, screen.table);
    return 0;
}

int confirmPropertyScreen(PropertyScreen &screen, int event)
{
    if (event != EVENT_COMMIT || confirmTypedLetters(screen.panel) != 0)
        return 0;
    SetWaitCursor(1);
    rewritePropertyList(screen.list, readPropertyTable(screen.panel, screen.table));
    // The list is rewritten first, and the deleted ids are walked before closePropertyScreen,
    // which discards screen.deleted.
    for (int i = 0; i < screen.deleted.count; i++) {
        if (screen.removeDeleted)
            screen.removeDeleted(screen.deleted.items[i]);
        screen.noteIdIssued(screen.deleted.items[i]);
    }
    SetWaitCursor(0);
    setDocumentModified(1);
    closePropertyScreen(screen);
    // afterConfirm runs with the screen already closed and the list rewritten.
    if (screen.afterConfirm)
        screen.afterConfirm();
    refreshAfterMasterDataChange();
    return 0;
}

int quitPropertyScreen(PropertyScreen &screen, int event)
{
    if (event == EVENT_COMMIT)
        closePropertyScreen(screen);
    return 0;
}
