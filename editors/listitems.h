// What the editors read of a list or ring: how many items it holds, which
// one is current and which ones are checked.
#pragma once

#include <vector>

// The number of items; 0 for a control that holds none.
int listItemCount(int panel, int list);
// The current item's value into `value`. The item's index, or -1 with
// `value` left alone when the list has no current item.
int currentItemValue(int panel, int list, int &value);
// The values of the checked items, in list order.
std::vector<int> checkedItemValues(int panel, int list);
