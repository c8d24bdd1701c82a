// What a control, list or table shows, read back for a check: -1 (or an
// empty text) when it cannot be read, so a failed read never passes as a
// value.
#pragma once

#include <string>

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

inline int ctrlDimmed(int panel, int control)
{
    int dimmed = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, dimmed);
    return dimmed;
}

inline int ctrlVisible(int panel, int control)
{
    int shown = -1;
    GetCtrlAttribute(panel, control, ATTR_VISIBLE, shown);
    return shown;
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
