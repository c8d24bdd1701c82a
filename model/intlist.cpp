/*
 * Implements the growable integer list. NewIntList allocates the first block. Any append that
 * finds the list full, or without storage, grows it through growIntList. Deletions shift the later
 * values down in place. Membership tests are linear scans, so AddToIntListIN and
 * AddIntListToIntList cost one scan per value added. Clearing keeps the storage; only
 * DiscardIntList frees it.
 */
#include "model/intlist.h"

#include "model/memory.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void growIntList(IntList *list)
{
    // A step of 0 would leave a full list full; grow by 1 then.
    int step = list->growBy > 0 ? list->growBy : 1;
    // Checked before adding, so the new capacity can never overflow int; the program stops rather
    // than go on with a list that cannot take the value.
    if (list->capacity > INT_MAX - step) {
        std::fprintf(stderr, "Id list cannot grow beyond %d values; cannot continue.\n", list->capacity);
        std::abort();
    }
    // Growth is by a fixed step, not by doubling: with growBy 4, a list of capacity 8 becomes 12,
    // then 16.
    int newCapacity = list->capacity + step;
    list->items = static_cast<int *>(checkedRealloc(list->items, sizeof(int) * static_cast<size_t>(newCapacity)));
    list->capacity = newCapacity;
}

} // namespace

IntList NewIntList(int capacity, int growBy)
{
    IntList list{};
    // A negative capacity is treated as 0, and no storage is allocated until the first append.
    list.capacity = capacity > 0 ? capacity : 0;
    list.growBy = growBy;
    if (list.capacity > 0)
        list.items = static_cast<int *>(checkedCalloc(static_cast<size_t>(list.capacity), sizeof(int)));
    return list;
}

int AddToIntList(IntList *list, int value)
{
    if (!list)
        return 1;
    // A list without storage (capacity 0, or after DiscardIntList) grows on its first append, even
    // though its count does not exceed its capacity.
    if (list->count >= list->capacity || !list->items)
        growIntList(list);
    list->items[list->count++] = value;
    return 0;
}

int AddToIntListIN(IntList *list, int value)
{
    if (!list)
        return 1;
    // A value already present is reported as success, so callers cannot tell a skip from an
    // append.
    if (IntListContains(list, value))
        return 0;
    return AddToIntList(list, value);
}

int AddIntListToIntList(IntList *destination, const IntList *source)
{
    if (!destination || !source)
        return 1;
    // Adding a list to itself must not read values it is appending.
    int count = source->count;
    for (int i = 0; i < count; i++)
        if (AddToIntListIN(destination, source->items[i]) != 0)
            return 1;
    return 0;
}

int IntListIndexOf(const IntList *list, int value)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->count; i++)
        if (list->items[i] == value)
            return i;
    return -1;
}

int IntListContains(const IntList *list, int value)
{
    return IntListIndexOf(list, value) >= 0 ? 1 : 0;
}

int IntListContainsAny(const IntList *a, const IntList *b)
{
    if (!a || !b)
        return 0;
    for (int i = 0; i < b->count; i++)
        if (IntListContains(a, b->items[i]))
            return 1;
    return 0;
}

int DeleteIntByIndex(IntList *list, int index)
{
    if (!list || index < 0 || index >= list->count)
        return 1;
    // Counts the values after the index: deleting index 1 of 4 moves the 2 values at 2 and 3 down
    // one place.
    int tail = list->count - index - 1;
    if (tail > 0)
        std::memmove(&list->items[index], &list->items[index + 1], sizeof(int) * static_cast<size_t>(tail));
    list->count--;
    return 0;
}

int DeleteIntByValue(IntList *list, int value)
{
    int index = IntListIndexOf(list, value);
    if (index < 0)
        return -1;
    // The search restarts from the front after each removal, so every duplicate goes; n copies
    // cost n scans.
    while (index >= 0) {
        DeleteIntByIndex(list, index);
        index = IntListIndexOf(list, value);
    }
    return 0;
}

int CopyIntList(IntList *destination, const IntList *source)
{
    if (!destination || !source)
        return 1;
    if (destination == source)
        return 0;
    // Only the count is reset, so the destination keeps and reuses its storage; the appends cannot
    // fail, since neither list is null.
    ClearIntList(destination);
    destination->growBy = source->growBy;
    for (int i = 0; i < source->count; i++)
        AddToIntList(destination, source->items[i]);
    return 0;
}

void DiscardIntList(IntList *list)
{
    if (!list)
        return;
    ClearIntList(list);
    std::free(list->items);
    list->items = nullptr;
    list->capacity = 0;
}

int IntListIsEmpty(const IntList *list)
{
    // A null list counts as empty.
    return !list || list->count < 1 ? 1 : 0;
}
