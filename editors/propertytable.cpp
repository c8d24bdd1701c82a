#include "editors/propertytable.h"

#include "model/properties.h"
#include "platform/userint.h"
#include "ui/langtexts.h"

void fillPropertyTable(int panel, int table, const PropertyList *list)
{
    DeleteTableRows(panel, table, 1, -1);
    if (list == nullptr || list->count < 1)
        return;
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
    if (GetActiveTableCell(panel, table, cell) < 0 || cell.y < 1 || cell.y > rows)
        return rows;
    return cell.y;
}

void insertPropertyRow(int panel, int table, int id)
{
    int row = getActivePropertyTableRow(panel, table) + 1;
    InsertTableRows(panel, table, row, 1);
    SetTableCellVal(panel, table, MakePoint(1, row), RMP_DEFAULT_NAME);
    SetTableCellVal(panel, table, MakePoint(2, row), id);
    SetActiveCtrl(panel, table);
    SetActiveTableCell(panel, table, MakePoint(1, row));
}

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
