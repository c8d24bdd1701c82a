// IntList: a growable list of integers, the id lists inside records (a room's
// properties, a student's groups and courses, a course's branches, a turn's
// tutors, a turn part's groups). Values may repeat unless added through
// AddToIntListIN or AddIntListToIntList; order is insertion order.
//
// Results: 0 success, 1 null list or bad index (DeleteIntByValue: -1 when the
// value is absent).
#pragma once

struct IntList {
    int *items;
    int count;
    int capacity;  // values allocated
    int growBy;    // values added when an append finds the list full
};

IntList NewIntList(int capacity, int growBy);
int AddToIntList(IntList *list, int value);
// Appends only a value that is not present yet.
int AddToIntListIN(IntList *list, int value);
int AddIntListToIntList(IntList *destination, const IntList *source);
// First index of value, -1 when absent or for a null list.
int IntListIndexOf(const IntList *list, int value);
int IntListContains(const IntList *list, int value);
// 1 when any value of b is in a; 0 when b is empty or either list is null.
int IntListContainsAny(const IntList *a, const IntList *b);
int DeleteIntByIndex(IntList *list, int index);
// Removes every occurrence; -1 when the value is absent.
int DeleteIntByValue(IntList *list, int value);
// destination := copy of source (growBy included). The destination must be a
// live list (from NewIntList) or an empty one.
int CopyIntList(IntList *destination, const IntList *source);
// Inline: the document reader empties a list before each of the tens of
// thousands it reads.
inline void ClearIntList(IntList *list)
{
    if (list)
        list->count = 0;
}
// Frees the storage and leaves the list empty and safe to append to again.
void DiscardIntList(IntList *list);
int IntListIsEmpty(const IntList *list);
