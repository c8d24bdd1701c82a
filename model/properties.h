// PropertyList: a growable list of id and name pairs (the global lists of
// room properties and execution types). Each entry owns its name (a heap
// text from malloc, NULL after clearing).
//
// Callers fill a list by writing entries `count` onward after making room
// with increasePropertyListCapacity.
#pragma once

struct PropertyEntry {
    int id;
    char *name;
};

struct PropertyList {
    PropertyEntry *entries;
    int count;
    int capacity;
};

// count 0, room for 5 entries. Called once per list at start: an earlier
// array is not freed.
void preparePropertyList(PropertyList *list);
// Name of the first entry with the id, or NULL.
const char *getPropertyNameById(const PropertyList *list, int id);
// Frees every name; count 0; the entry array and capacity stay.
void clearPropertyList(PropertyList *list);
// Room for n more entries; names move to the new array, not duplicated.
void increasePropertyListCapacity(PropertyList *list, int n);
// Frees the names and the entry array at exit; the list is left empty.
void discardPropertyList(PropertyList *list);
