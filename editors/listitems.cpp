/*
 * Turns the list functions' status returns into plain values: a count falls back to 0, a list with
 * no current item gives -1, and checked items whose value cannot be read are left out.
 */
#include "editors/listitems.h"

#include "platform/userint.h"

int listItemCount(int panel, int list)
{
    int count = 0;
    GetNumListItems(panel, list, count);
    return count;
}

int currentItemValue(int panel, int list, int &value)
{
    int index = -1;
    if (GetCtrlIndex(panel, list, index) < 0 || index < 0)
        return -1;
    return GetValueFromIndex(panel, list, index, value) < 0 ? -1 : index;
}

std::vector<int> checkedItemValues(int panel, int list)
{
    std::vector<int> values;
    const int count = listItemCount(panel, list);
    for (int i = 0; i < count; i++) {
        int checked = 0, value = 0;
        IsListItemChecked(panel, list, i, checked);
        if (checked && GetValueFromIndex(panel, list, i, value) >= 0)
            values.push_back(value);
    }
    return values;
}
