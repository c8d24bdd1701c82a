// What the editors' choosing dialogs read of a list or ring: how many items
// it holds and which one is current.
#pragma once

// The number of items; 0 for a control that holds none.
int listItemCount(int panel, int list);
// The current item's value into `value`. The item's index, or -1 with
// `value` left alone when the list has no current item.
int currentItemValue(int panel, int list, int &value);
