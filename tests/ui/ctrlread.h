// What a control, list or table shows, read back for a check: -1 (or an
// empty text) when it cannot be read, so a failed read never passes as a
// value.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/userint.h"

inline int ctrlValue(int panel, int control)
{
    int value = -1;
    GetCtrlVal(panel, control, value);
    return value;
}

inline std::string ctrlText(int panel, int control)
{
    std::string text;
    GetCtrlVal(panel, control, text);
    return text;
}

inline int ctrlAttribute(int panel, int control, int attribute)
{
    int value = -1;
    GetCtrlAttribute(panel, control, attribute, value);
    return value;
}

inline int ctrlDimmed(int panel, int control) { return ctrlAttribute(panel, control, ATTR_DIMMED); }

inline int ctrlVisible(int panel, int control) { return ctrlAttribute(panel, control, ATTR_VISIBLE); }

inline int listCount(int panel, int list)
{
    int count = -1;
    GetNumListItems(panel, list, count);
    return count;
}

// The labels of a list or ring, top down.
inline std::vector<std::string> listLabels(int panel, int list)
{
    std::vector<std::string> labels;
    for (int i = 0, n = listCount(panel, list); i < n; ++i) {
        std::string label;
        GetLabelFromIndex(panel, list, i, label);
        labels.push_back(label);
    }
    return labels;
}

inline int tableRows(int panel, int table)
{
    int rows = -1;
    GetNumTableRows(panel, table, rows);
    return rows;
}

inline std::string cellText(int panel, int table, int column, int row)
{
    std::string text;
    GetTableCellVal(panel, table, MakePoint(column, row), text);
    return text;
}

// The cell's background colour.
inline int cellColour(int panel, int table, int column, int row)
{
    int colour = -1;
    GetTableCellAttribute(panel, table, MakePoint(column, row), ATTR_TEXT_BGCOLOR, colour);
    return colour;
}

// An entry of a list or ring as the planner sees it and the value it stands for.
struct ListItem {
    std::string label;
    int value;
    bool operator==(const ListItem &o) const { return label == o.label && value == o.value; }
};

inline std::ostream &operator<<(std::ostream &out, const ListItem &item)
{
    return out << item.label << "/" << item.value;
}

// The entries of a list or ring, top down.
inline std::vector<ListItem> listItems(int panel, int list)
{
    std::vector<ListItem> items;
    for (int i = 0, n = listCount(panel, list); i < n; i++) {
        ListItem item;
        GetLabelFromIndex(panel, list, i, item.label);
        GetValueFromIndex(panel, list, i, item.value);
        items.push_back(item);
    }
    return items;
}
