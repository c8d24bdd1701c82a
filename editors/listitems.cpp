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
