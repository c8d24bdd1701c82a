/*
 * Shared helpers for list and table controls. Sorted insertion runs a binary search that reads
 * labels from the control itself on each comparison. Both zmoInsertListItem overloads and
 * moveCurrentListItem go through that search. The table helpers walk every cell from (1, 1) to the
 * row and column counts of the target table, read through numRows and numColumns. Because those
 * counts are 0 when they cannot be read, a failed read loops over nothing.
 */
#include "ui/guitools.h"

#include "model/zmo.h"
#include "platform/userint.h"

namespace {

int labelCompare(int panel, int list, const std::string &label, int index) {
    // Each comparison reads the stored label again: the list may have been
    // changed by others between two insertions, and nothing is cached.
    std::string stored;
    GetLabelFromIndex(panel, list, index, stored);
    // Negative when `label` sorts before the stored label, zero when equal, as with strcmp.
    return zmoStrCmp(label.c_str(), stored.c_str());
}

// The index the label goes to: a binary search that on a sorted list puts
// it after its equals; on a list that is not sorted (an "all" entry put on
// top afterwards) it still lands inside the sorted stretch.
int insertionIndex(int panel, int list, const std::string &label) {
    int count = 0;
    GetNumListItems(panel, list, count);
    // For an empty list, -1 is passed on unchanged as InsertListItem's index.
    if (count <= 0) return -1;
    // Example: inserting "D" into A, C, E compares with E (smaller), then A (not smaller), then
    // mid C (not smaller), so lo becomes 2. D < E gives index 2, between C and E. Inserting "C"
    // ends the same way, so it lands after the existing C.
    int lo = 0, hi = count - 1;
    while (lo < hi) {
        // The two ends are tested on each pass: a label at or after the last item goes after it,
        // and one before the first goes in front of it.
        if (labelCompare(panel, list, label, hi) >= 0) return hi + 1;
        if (labelCompare(panel, list, label, lo) < 0) return lo;
        int mid = (lo + hi) / 2;
        if (labelCompare(panel, list, label, mid) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return labelCompare(panel, list, label, lo) < 0 ? lo : lo + 1;
}

int numRows(int panel, int table) {
    int rows = 0;
    // 0 when the count cannot be read, so callers' loops run zero times.
    if (GetNumTableRows(panel, table, rows) < 0) return 0;
    return rows;
}

int numColumns(int panel, int table) {
    int columns = 0;
    if (GetNumTableColumns(panel, table, columns) < 0) return 0;
    return columns;
}

} // namespace

int zmoInsertListItem(int panel, int list, const std::string &label, int value) {
    int index = insertionIndex(panel, list, label);
    return InsertListItem(panel, list, index, label, value);
}

int zmoInsertListItem(int panel, int list, const std::string &label, const void *value) {
    int index = insertionIndex(panel, list, label);
    return InsertListItem(panel, list, index, label, value);
}

int moveCurrentListItem(int panel, int from, int to) {
    int index = -1;
    if (GetCtrlIndex(panel, from, index) < 0 || index < 0) return 0;
    std::string label;
    int value = 0;
    // Label and value are read before the item is deleted, so a failed read leaves `from`
    // unchanged.
    if (GetLabelFromIndex(panel, from, index, label) < 0 || GetValueFromIndex(panel, from, index, value) < 0)
        return 0;
    DeleteListItem(panel, from, index, 1);
    zmoInsertListItem(panel, to, label, value);
    return 1;
}

int selectedListValue(int panel, int list) {
    int count = 0, value = -1;
    GetNumListItems(panel, list, count);
    // The item count is checked first, because an empty list has no current value to read.
    if (count <= 0 || GetCtrlVal(panel, list, value) < 0) return -1;
    return value;
}

void clearTableData(int panel, int table) {
    int rows = numRows(panel, table);
    int columns = numColumns(panel, table);
    for (int row = 1; row <= rows; row++) {
        for (int column = 1; column <= columns; column++) {
            Point cell = MakePoint(column, row);
            SetTableCellVal(panel, table, cell, "");
            SetTableCellAttribute(panel, table, cell, ATTR_TEXT_BGCOLOR, VAL_TRANSPARENT);
            // (row - 1) % 2 gives 0 for row 1, 1 for row 2 and 0 for row 3.
            SetTableCellAttribute(panel, table, cell, ATTR_CELL_LINE_UNDER, (row - 1) % 2);
        }
    }
    ProcessDrawEvents();
}

void clearTable(int panel, int table) {
    if (numRows(panel, table) > 0) DeleteTableRows(panel, table, 1, -1);
}

void tuvDeleteTable(int panel, int table) {
    if (numRows(panel, table) > 0) DeleteTableRows(panel, table, 1, -1);
}

void copyBackground(int destPanel, int destTable, int sourcePanel, int sourceTable) {
    static const int copied[] = {ATTR_TEXT_BGCOLOR, ATTR_CELL_LINE_UNDER, ATTR_CELL_LINE_RIGHT};
    // The destination's size bounds the walk. An attribute the source cell cannot give is skipped
    // for that cell only.
    int rows = numRows(destPanel, destTable);
    int columns = numColumns(destPanel, destTable);
    for (int row = 1; row <= rows; row++) {
        for (int column = 1; column <= columns; column++) {
            Point cell = MakePoint(column, row);
            for (int attribute : copied) {
                int value = 0;
                if (GetTableCellAttribute(sourcePanel, sourceTable, cell, attribute, value) >= 0)
                    SetTableCellAttribute(destPanel, destTable, cell, attribute, value);
            }
        }
    }
}

void copyCells(int destPanel, int destTable, int sourcePanel, int sourceTable) {
    copyBackground(destPanel, destTable, sourcePanel, sourceTable);
    int rows = numRows(destPanel, destTable);
    int columns = numColumns(destPanel, destTable);
    for (int row = 1; row <= rows; row++) {
        for (int column = 1; column <= columns; column++) {
            Point cell = MakePoint(column, row);
            std::string text;
            if (GetTableCellVal(sourcePanel, sourceTable, cell, text) < 0) continue;
            // std::string's size counts bytes, so the cut falls at COPIED_CELL_TEXT_MAX bytes.
            if (text.size() > static_cast<std::size_t>(COPIED_CELL_TEXT_MAX)) text.resize(COPIED_CELL_TEXT_MAX);
            SetTableCellVal(destPanel, destTable, cell, text);
        }
    }
}
