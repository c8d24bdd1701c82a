/*
 * Keeps id-keyed element pointers in two parallel arrays, ids and elements. A sorted Map keeps ids
 * ascending and uses binary search and sorted insertion; an unsorted one keeps insertion order and
 * scans linearly. An insertion refuses a duplicate id, grows both arrays by growBy slots when
 * full, shifts the tail up to open a slot and raises lastId. A removal shifts the tail down
 * through takeSlot. Delete calls release the element through destroy or free(), while Remove calls
 * only drop it.
 */
#include "model/map.h"

#include "model/memory.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A step of 0 (or less) would leave a full Map full forever; grow by 1 then.
int effectiveGrowBy(int growBy)
{
    return growBy > 0 ? growBy : 1;
}

// A null element is skipped before either release path, so a destroy function never receives NULL.
void destroyElement(const Map *map, void *element)
{
    if (!element)
        return;
    if (map->destroy)
        map->destroy(element);
    else
        std::free(element);
}

// Both arrays are replaced rather than resized: new blocks of capacity + step slots are made, the
// first count slots are copied and the old blocks are freed. Example: capacity 4 with growBy 0
// gives step 1 and capacity 5.
void growMap(Map *map)
{
    int step = effectiveGrowBy(map->growBy);
    // The test is written as capacity > INT_MAX - step so the check itself cannot overflow; a Map
    // that would pass INT_MAX slots ends the program.
    if (map->capacity > INT_MAX - step) {
        std::fprintf(stderr, "Map cannot grow beyond %d elements; cannot continue.\n", map->capacity);
        std::abort();
    }
    int newCapacity = map->capacity + step;
    int *ids = static_cast<int *>(checkedMalloc(sizeof(int) * static_cast<size_t>(newCapacity)));
    void **elements = static_cast<void **>(checkedCalloc(static_cast<size_t>(newCapacity), sizeof(void *)));
    if (map->count > 0) {
        std::memcpy(ids, map->ids, sizeof(int) * static_cast<size_t>(map->count));
        std::memcpy(elements, map->elements, sizeof(void *) * static_cast<size_t>(map->count));
    }
    std::free(map->ids);
    std::free(map->elements);
    map->ids = ids;
    map->elements = elements;
    map->capacity = newCapacity;
}

// Takes slot index out of the Map (later slots move down) and returns its
// element.
void *takeSlot(Map *map, int index)
{
    // Example: count 4 and index 1 give tail 2, so slots 2 and 3 move to 1 and 2. The order is
    // kept, so a sorted Map stays ascending.
    void *element = map->elements[index];
    int tail = map->count - index - 1;
    if (tail > 0) {
        std::memmove(&map->elements[index], &map->elements[index + 1], sizeof(void *) * static_cast<size_t>(tail));
        std::memmove(&map->ids[index], &map->ids[index + 1], sizeof(int) * static_cast<size_t>(tail));
    }
    map->count--;
    map->elements[map->count] = nullptr;
    map->ids[map->count] = 0;
    return element;
}

bool validIndex(const Map *map, int index)
{
    return map && index >= 0 && index < map->count;
}

} // namespace

Map NewMap(int capacity, int growBy, int sorted)
{
    Map map{};
    // A negative capacity becomes 0, and the arrays stay NULL until the first insertion grows
    // them; Map{} leaves count, lastId and destroy zero.
    map.capacity = capacity > 0 ? capacity : 0;
    map.growBy = growBy;
    map.sorted = sorted ? 1 : 0;
    if (map.capacity > 0) {
        map.ids = static_cast<int *>(checkedCalloc(static_cast<size_t>(map.capacity), sizeof(int)));
        map.elements = static_cast<void **>(checkedCalloc(static_cast<size_t>(map.capacity), sizeof(void *)));
    }
    return map;
}

Map NewSortedMap(int capacity, int growBy)
{
    return NewMap(capacity, growBy, 1);
}

Map *NewMapP(int capacity, int growBy, int sorted)
{
    Map *map = static_cast<Map *>(checkedMalloc(sizeof(Map)));
    *map = NewMap(capacity, growBy, sorted);
    return map;
}

void FreeMapP(Map *map)
{
    // Releases the struct only; arrays and elements not released before this call stay allocated.
    std::free(map);
}

int AddElement(Map *map, int id, void *element)
{
    return AddElementGeneral(map, id, element, 1);
}

int AddNonUniqueElement(Map *map, int id, void *element)
{
    return AddElementGeneral(map, id, element, 0);
}

int AddElementGeneral(Map *map, int id, void *element, int warn)
{
    if (!map)
        return MAP_NULL;
    // The duplicate test comes before any growth, so a refused insertion leaves the Map and the
    // element untouched.
    if (getIndexFromId(map, id) >= 0) {
        if (warn)
            std::printf("  -- element with id '%i' already exists!\n", id);
        return MAP_DUPLICATE_ID;
    }
    if (map->count >= map->capacity)
        growMap(map);

    // Example: with ids 3 7 9 and id 8, the helper finds 8 above ids[1] = 7, recurses on slot 2
    // and returns 2. A tail of 1 then moves 9 to slot 3, and 8 lands in slot 2.
    int position = map->sorted ? getInsertIndexFromIdHelper(map->ids, id, 0, map->count - 1) : map->count;
    int tail = map->count - position;
    if (tail > 0) {
        std::memmove(&map->elements[position + 1], &map->elements[position], sizeof(void *) * static_cast<size_t>(tail));
        std::memmove(&map->ids[position + 1], &map->ids[position], sizeof(int) * static_cast<size_t>(tail));
    }
    map->ids[position] = id;
    map->elements[position] = element;
    map->count++;
    if (id > map->lastId)
        map->lastId = id;
    return MAP_ADDED;
}

int getIndexFromIdHelper(const int *ids, int count, int id)
{
    int lo = 0;
    int hi = count - 1;
    // The test hi >= 0 ends an empty search at once (count 0 gives hi -1); a range narrowed to one
    // slot is settled by a direct comparison.
    while (lo <= hi && hi >= 0) {
        if (lo == hi)
            return ids[lo] == id ? lo : -1;
        int mid = (lo + hi) / 2;
        if (ids[mid] == id)
            return mid;
        if (id > ids[mid])
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int getInsertIndexFromIdHelper(const int *ids, int id, int lo, int hi)
{
    // hi is below 0 only for an empty array, where slot 0 is the place.
    if (hi < 0)
        return 0;
    if (id < ids[lo])
        return lo;
    if (id > ids[hi])
        return hi + 1;
    if (lo == hi)
        return id < ids[lo] ? lo : lo + 1;
    int mid = (lo + hi) / 2;
    if (ids[mid] == id)
        return mid;
    if (id > ids[mid])
        return getInsertIndexFromIdHelper(ids, id, mid + 1, hi);
    // mid - 1 may fall below lo when hi = lo + 1; the id then belongs at lo.
    if (mid - 1 < lo)
        return lo;
    return getInsertIndexFromIdHelper(ids, id, lo, mid - 1);
}

int getIndexFromId(const Map *map, int id)
{
    if (!map || map->count <= 0)
        return -1;
    if (map->sorted)
        return getIndexFromIdHelper(map->ids, map->count, id);
    for (int i = 0; i < map->count; i++)
        if (map->ids[i] == id)
            return i;
    return -1;
}

void *GetElementById(const Map *map, int id)
{
    int index = getIndexFromId(map, id);
    return index >= 0 ? map->elements[index] : nullptr;
}

int MapContainsId(const Map *map, int id)
{
    return getIndexFromId(map, id) >= 0 ? 1 : 0;
}

void *GetElementByIndex(const Map *map, int index)
{
    return validIndex(map, index) ? map->elements[index] : nullptr;
}

int GetNextId(Map *map)
{
    if (!map)
        return -1;
    // lastId rises even though nothing is stored, so the next call gives a higher id whether or
    // not this one is used.
    map->lastId++;
    return map->lastId;
}

int DeleteElementByIndex(Map *map, int index)
{
    if (!validIndex(map, index))
        return 1;
    destroyElement(map, takeSlot(map, index));
    return 0;
}

int DeleteElementById(Map *map, int id)
{
    int index = getIndexFromId(map, id);
    if (index < 0)
        return 1;
    return DeleteElementByIndex(map, index);
}

int RemoveElementByIndex(Map *map, int index)
{
    if (!validIndex(map, index))
        return 1;
    takeSlot(map, index);
    return 0;
}

int RemoveElementById(Map *map, int id)
{
    int index = getIndexFromId(map, id);
    if (index < 0)
        return 1;
    return RemoveElementByIndex(map, index);
}

int DeleteLastElement(Map *map)
{
    if (!map || map->count < 1)
        return 1;
    return DeleteElementByIndex(map, map->count - 1);
}

void ClearMap(Map *map)
{
    if (map)
        map->count = 0;
}

void PurgeElementsFromMap(Map *map)
{
    if (!map)
        return;
    for (int i = 0; i < map->count; i++) {
        destroyElement(map, map->elements[i]);
        // Each slot is nulled after its element is released, so no freed pointer stays in the
        // array.
        map->elements[i] = nullptr;
    }
    ClearMap(map);
}

void DiscardMap(Map *map)
{
    if (!map)
        return;
    std::free(map->elements);
    std::free(map->ids);
    map->elements = nullptr;
    map->ids = nullptr;
    map->count = 0;
    map->capacity = 0;
}
