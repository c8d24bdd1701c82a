/*
 * Manages the storage of a PropertyList. Preparing allocates five zeroed slots. Clearing frees
 * each name but keeps the entry array for refilling. Growing swaps in a larger zeroed array that
 * takes over the existing entries and their names. Discarding clears and then frees the array.
 * Lookups scan only entries 0..count-1.
 */
#include "model/properties.h"

#include "model/memory.h"

#include <cstdlib>
#include <cstring>

void preparePropertyList(PropertyList *list)
{
    if (!list)
        return;
    list->count = 0;
    list->capacity = 5;
    list->entries = static_cast<PropertyEntry *>(checkedCalloc(5, sizeof(PropertyEntry)));
}

const char *getPropertyNameById(const PropertyList *list, int id)
{
    if (!list || !list->entries)
        return nullptr;
    for (int i = 0; i < list->count; i++)
        if (list->entries[i].id == id)
            return list->entries[i].name;
    return nullptr;
}

void clearPropertyList(PropertyList *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        std::free(list->entries[i].name);
        // Nulling the pointer means a second clear, or a discard after a clear, finds nothing left
        // to free.
        list->entries[i].name = nullptr;
    }
    list->count = 0;
}

void increasePropertyListCapacity(PropertyList *list, int n)
{
    if (!list || n <= 0)
        return;
    int newCapacity = list->capacity + n;
    // calloc: the new slots start with no id and no name, so a caller that
    // clears the list before filling every slot frees nothing stale.
    auto *entries = static_cast<PropertyEntry *>(checkedCalloc(static_cast<size_t>(newCapacity), sizeof(PropertyEntry)));
    // Only the count entries in use are copied. The name pointers move to the new array as they
    // are, so the new array now owns them.
    if (list->count > 0 && list->entries)
        std::memcpy(entries, list->entries, sizeof(PropertyEntry) * static_cast<size_t>(list->count));
    // Only the old array is freed here. The names it pointed to now belong to the new array.
    std::free(list->entries);
    list->entries = entries;
    list->capacity = newCapacity;
}

void discardPropertyList(PropertyList *list)
{
    if (!list)
        return;
    clearPropertyList(list);
    std::free(list->entries);
    list->entries = nullptr;
    list->capacity = 0;
}
