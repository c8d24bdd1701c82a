// Map: an id-keyed collection of heap elements, kept either sorted by id
// (binary search, used for the big course map) or in insertion order (linear
// search, used for the small inner maps of the course tree).
//
// Ownership: the Map owns its two arrays and every element it holds. The
// Delete... operations free the element, the Remove... operations only take
// the pointer out and hand it back to the caller. Elements are single heap
// blocks from malloc/calloc, freed with free(), unless the Map is given its
// own `destroy` function (for elements that are C++ objects made with new).
// An element that owns further heap blocks is emptied by its owner before
// it is deleted.
//
// Ids are unique within a Map. `lastId` never falls, so an id handed out by
// GetNextId is never handed out again by the same Map during the run.
//
// Results: 0 success, 1 null map or bad index, 2 duplicate id (AddElement...).
#pragma once

typedef void (*MapElementDestroy)(void *element);

struct Map {
    void **elements;   // parallel to ids
    int *ids;          // ascending when sorted is 1
    int count;         // slots 0..count-1 in use
    int capacity;      // slots allocated in each array
    int lastId;        // largest id ever added or handed out
    int growBy;        // slots added when an insertion finds the Map full
    int sorted;        // 1: ids ascending, binary search; 0: insertion order
    MapElementDestroy destroy;  // how an element is freed; NULL means free()
};

// Results of AddElementGeneral and its two wrappers.
enum {
    MAP_ADDED = 0,
    MAP_NULL = 1,
    MAP_DUPLICATE_ID = 2
};

Map NewMap(int capacity, int growBy, int sorted);
Map NewSortedMap(int capacity, int growBy);
// Heap-allocated Map; release it with DiscardMap and then FreeMapP.
Map *NewMapP(int capacity, int growBy, int sorted);
void FreeMapP(Map *map);

// Stores the element under id. On a duplicate id nothing is stored, the
// result is MAP_DUPLICATE_ID and the element stays the caller's to free.
int AddElement(Map *map, int id, void *element);
// Like AddElement but silent on a duplicate id: for callers that expect the
// id may be present already. The result still tells them whether the element
// was stored (MAP_ADDED) or is still theirs (MAP_DUPLICATE_ID).
int AddNonUniqueElement(Map *map, int id, void *element);
// warn 1 prints one line to standard output for a duplicate id.
int AddElementGeneral(Map *map, int id, void *element, int warn);

void *GetElementById(const Map *map, int id);
int MapContainsId(const Map *map, int id);
int getIndexFromId(const Map *map, int id);
void *GetElementByIndex(const Map *map, int index);
// The element at index as the record type the Map holds (NULL for a bad index).
template <typename T>
T *elementAt(const Map &map, int index)
{
    return static_cast<T *>(GetElementByIndex(&map, index));
}
// Raises lastId by 1 and returns it (-1 for a null map); the id is not added.
int GetNextId(Map *map);

int DeleteElementByIndex(Map *map, int index);
int DeleteElementById(Map *map, int id);
int RemoveElementByIndex(Map *map, int index);
int RemoveElementById(Map *map, int id);
int DeleteLastElement(Map *map);

// count := 0 without freeing elements; arrays, capacity and lastId stay.
void ClearMap(Map *map);
// Frees every element, then ClearMap. A null map is accepted.
void PurgeElementsFromMap(Map *map);
// Frees both arrays (not the elements); count and capacity 0. A null map is
// accepted. The Map is not used again until replaced by a new one.
void DiscardMap(Map *map);

// Binary search helpers over the sorted ids array (slots lo..hi).
int getIndexFromIdHelper(const int *ids, int count, int id);
int getInsertIndexFromIdHelper(const int *ids, int id, int lo, int hi);
