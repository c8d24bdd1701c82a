/*
 * Tests three containers: Map, which keeps parallel id and element arrays, IntList, which holds
 * plain ints, and PropertyList, which holds id and name pairs. Each Map test fills a map with heap
 * ints from newInt, then has the map release them with PurgeElementsFromMap and frees its arrays
 * with DiscardMap, in that order. Elements in a Map belong to it once added: delete and purge
 * calls release them, while RemoveElementById and a refused add leave them with the caller. A Map
 * from NewMapP also needs FreeMapP after it is discarded.
 */
#include "model/intlist.h"
#include "model/map.h"
#include "model/properties.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Allocated with malloc so that tests can std::free an element the Map hands back or refuses.
int *newInt(int value)
{
    int *p = static_cast<int *>(std::malloc(sizeof(int)));
    *p = value;
    return p;
}

// Copies only the first count ids; slots past count are spare capacity.
std::vector<int> idsOf(const Map &map)
{
    return std::vector<int>(map.ids, map.ids + map.count);
}

std::vector<int> valuesOf(const IntList &list)
{
    return std::vector<int>(list.items, list.items + list.count);
}

// Starts at capacity 1 with a step of 1, so a list of more than one value has to grow while it is
// built.
IntList listOf(std::initializer_list<int> values)
{
    IntList list = NewIntList(1, 1);
    for (int v : values)
        AddToIntList(&list, v);
    return list;
}

// One sorted and one unsorted Map, so each test can check both orderings on the same input.
struct MapFixture : ::testing::Test {
    Map sorted = NewSortedMap(2, 1);
    Map unsorted = NewMap(2, 1, 0);
    // Purge must come first: DiscardMap sets the arrays to null, after which the elements could no
    // longer be reached.
    void TearDown() override
    {
        PurgeElementsFromMap(&sorted);
        DiscardMap(&sorted);
        PurgeElementsFromMap(&unsorted);
        DiscardMap(&unsorted);
    }
};

TEST_F(MapFixture, SortedKeepsIdsAscendingUnsortedKeepsInsertionOrder)
{
    for (int id : {5, 3, 9, 4}) {
        EXPECT_EQ(AddElement(&sorted, id, newInt(id * 10)), MAP_ADDED);
        EXPECT_EQ(AddElement(&unsorted, id, newInt(id * 10)), MAP_ADDED);
    }
    // Inserting 5, 3, 9, 4 leaves the sorted ids ascending and the unsorted ids in insertion
    // order.
    EXPECT_EQ(idsOf(sorted), (std::vector<int>{3, 4, 5, 9}));
    EXPECT_EQ(idsOf(unsorted), (std::vector<int>{5, 3, 9, 4}));
    // lastId is the largest id added, whatever the order of insertion.
    EXPECT_EQ(sorted.lastId, 9);
    EXPECT_EQ(unsorted.lastId, 9);
    for (Map *map : {&sorted, &unsorted}) {
        for (int id : {3, 4, 5, 9}) {
            ASSERT_NE(GetElementById(map, id), nullptr);
            EXPECT_EQ(*static_cast<int *>(GetElementById(map, id)), id * 10);
            EXPECT_EQ(MapContainsId(map, id), 1);
        }
        // Covers ids below the smallest, between stored ids, above the largest, and negative;
        // every one gives -1.
        for (int id : {0, 1, 6, 10, -3})
            EXPECT_EQ(getIndexFromId(map, id), -1) << id;
    }
}

TEST_F(MapFixture, SortedInsertionOfManyIdsInAnyOrderStaysSearchable)
{
    // Reverse, interleaved and ascending runs exercise every branch of the
    // insertion-index search.
    std::vector<int> order = {50, 10, 40, 20, 30, 5, 45, 15, 35, 25, 1, 60, 55, 2, 3};
    for (int id : order)
        ASSERT_EQ(AddElement(&sorted, id, newInt(id)), MAP_ADDED);
    // Every id must be present exactly once, and the strict ascent below also shows that none is
    // repeated.
    std::vector<int> ids = idsOf(sorted);
    ASSERT_EQ(ids.size(), order.size());
    for (size_t i = 1; i < ids.size(); i++)
        EXPECT_LT(ids[i - 1], ids[i]);
    for (int id : order)
        EXPECT_EQ(*static_cast<int *>(GetElementById(&sorted, id)), id);
}

TEST_F(MapFixture, DuplicateIdIsRefusedAndWarnedOnce)
{
    int *second = newInt(2);
    // A successful add returns MAP_ADDED, which the course tests compare against 0.
    ASSERT_EQ(AddElement(&sorted, 7, newInt(1)), MAP_ADDED);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AddElement(&sorted, 7, second), MAP_DUPLICATE_ID);
    // AddElement prints this warning to stdout and does not overwrite the element stored under 7.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "  -- element with id '7' already exists!\n");
    EXPECT_EQ(sorted.count, 1);
    EXPECT_EQ(*static_cast<int *>(GetElementById(&sorted, 7)), 1);

    // The silent variant tells the caller the element was not stored, so the
    // caller knows it still owns it.
    testing::internal::CaptureStdout();
    EXPECT_EQ(AddNonUniqueElement(&sorted, 7, second), MAP_DUPLICATE_ID);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sorted.count, 1);
    // The refused element was never stored, so only the caller can free it.
    std::free(second);
    EXPECT_EQ(AddNonUniqueElement(&sorted, 8, newInt(8)), MAP_ADDED);
}

TEST_F(MapFixture, NullMapResults)
{
    int dummy = 0;
    // With a null map, lookups give nullptr or -1 and deletions give 1; purge and discard do
    // nothing.
    EXPECT_EQ(AddElement(nullptr, 1, &dummy), MAP_NULL);
    EXPECT_EQ(GetElementById(nullptr, 1), nullptr);
    EXPECT_EQ(getIndexFromId(nullptr, 1), -1);
    EXPECT_EQ(GetElementByIndex(nullptr, 0), nullptr);
    EXPECT_EQ(GetNextId(nullptr), -1);
    EXPECT_EQ(DeleteElementByIndex(nullptr, 0), 1);
    EXPECT_EQ(DeleteElementById(nullptr, 1), 1);
    EXPECT_EQ(RemoveElementById(nullptr, 1), 1);
    EXPECT_EQ(DeleteLastElement(nullptr), 1);
    PurgeElementsFromMap(nullptr);
    DiscardMap(nullptr);
}

TEST_F(MapFixture, LastIdNeverFalls)
{
    AddElement(&sorted, 1, newInt(1));
    AddElement(&sorted, 2, newInt(2));
    EXPECT_EQ(DeleteElementById(&sorted, 2), 0);
    // Each GetNextId call moves lastId up by one, even though id 2 has been deleted, so 3 and then
    // 4 are issued.
    EXPECT_EQ(GetNextId(&sorted), 3);
    EXPECT_EQ(GetNextId(&sorted), 4);
    EXPECT_EQ(sorted.count, 1);
    // Adding a smaller id leaves lastId alone.
    AddElement(&sorted, 0, newInt(0));
    EXPECT_EQ(sorted.lastId, 4);
}

TEST_F(MapFixture, IndexBoundsAndDeleteVersusRemove)
{
    for (int id : {1, 2, 3})
        AddElement(&unsorted, id, newInt(id));
    // An index equal to count is out of range, as is -1.
    EXPECT_EQ(GetElementByIndex(&unsorted, unsorted.count), nullptr);
    EXPECT_EQ(GetElementByIndex(&unsorted, -1), nullptr);
    EXPECT_EQ(DeleteElementByIndex(&unsorted, 3), 1);
    EXPECT_EQ(DeleteElementById(&unsorted, 99), 1);

    int *two = static_cast<int *>(GetElementById(&unsorted, 2));
    // RemoveElementById takes the element out of the map without freeing it, while the Delete
    // variants release it.
    EXPECT_EQ(RemoveElementById(&unsorted, 2), 0);  // not freed: still ours
    EXPECT_EQ(*two, 2);
    std::free(two);
    EXPECT_EQ(idsOf(unsorted), (std::vector<int>{1, 3}));
    EXPECT_EQ(DeleteElementByIndex(&unsorted, 0), 0);
    EXPECT_EQ(idsOf(unsorted), (std::vector<int>{3}));
    // Ids 1, 2, 3 went to {1, 3} after the remove and to {3} after deleting index 0; this deletes
    // 3, and the second call finds the map empty and returns 1.
    EXPECT_EQ(DeleteLastElement(&unsorted), 0);
    EXPECT_EQ(DeleteLastElement(&unsorted), 1);
}

TEST(Map, GrowsByItsStepAndByOneWhenTheStepIsZero)
{
    // Capacity 1 with a step of 1: the second add grows capacity to 2.
    Map map = NewMap(1, 1, 1);
    AddElement(&map, 1, newInt(1));
    AddElement(&map, 2, newInt(2));
    EXPECT_EQ(map.capacity, 2);
    EXPECT_EQ(map.count, 2);
    PurgeElementsFromMap(&map);
    DiscardMap(&map);

    // With a step of 0 the map still grows by one slot per add, so three adds end at capacity 3.
    Map zero = NewMap(1, 0, 0);
    for (int id = 1; id <= 3; id++)
        ASSERT_EQ(AddElement(&zero, id, newInt(id)), MAP_ADDED);
    EXPECT_EQ(zero.capacity, 3);
    PurgeElementsFromMap(&zero);
    DiscardMap(&zero);

    // A Map made with no slots at all still takes elements.
    Map *empty = NewMapP(0, 1, 1);
    AddElement(empty, 4, newInt(4));
    EXPECT_EQ(empty->count, 1);
    PurgeElementsFromMap(empty);
    DiscardMap(empty);
    // NewMapP allocates the Map itself; DiscardMap frees only its arrays, so the struct is freed
    // separately.
    FreeMapP(empty);
}

TEST(Map, ClearPurgeAndDiscard)
{
    Map map = NewSortedMap(4, 1);
    int kept[2] = {1, 2};
    AddElement(&map, 1, &kept[0]);
    AddElement(&map, 2, &kept[1]);
    // ClearMap only resets count; capacity and lastId stay as they were.
    ClearMap(&map);  // elements are not freed: they live on the stack here
    EXPECT_EQ(map.count, 0);
    EXPECT_EQ(map.capacity, 4);
    EXPECT_EQ(map.lastId, 2);

    AddElement(&map, 5, newInt(5));
    PurgeElementsFromMap(&map);
    EXPECT_EQ(map.count, 0);
    // Purge releases the elements and sets their slots to null.
    EXPECT_EQ(map.elements[0], nullptr);
    DiscardMap(&map);
    EXPECT_EQ(map.elements, nullptr);
    EXPECT_EQ(map.ids, nullptr);
    EXPECT_EQ(map.count, 0);
}

// A global counter, because the destroy hook is a lambda without captures and so cannot hold state
// of its own.
int destroyed = 0;

TEST(Map, OwnDestroyFunctionIsUsedForItsElements)
{
    struct Thing {
        std::vector<int> values;
    };
    Map map = NewMap(1, 1, 0);
    map.destroy = [](void *p) {
        delete static_cast<Thing *>(p);
        destroyed++;
    };
    AddElement(&map, 1, new Thing{{1, 2, 3}});
    AddElement(&map, 2, new Thing{{4}});
    // Reset after the adds, so only the calls below are counted.
    destroyed = 0;
    DeleteElementById(&map, 1);
    PurgeElementsFromMap(&map);
    // One element was released by the delete and the other by the purge, both through the map's
    // own destroy.
    EXPECT_EQ(destroyed, 2);
    DiscardMap(&map);
}

TEST(IntList, AppendGrowAndDeduplicate)
{
    IntList list = NewIntList(1, 0);  // a step of 0 still grows
    for (int v : {4, 7, 4, 4})
        EXPECT_EQ(AddToIntList(&list, v), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{4, 7, 4, 4}));
    // AddToIntListIN skips a value that is already present and returns 0 as well, so count stays
    // at 4.
    EXPECT_EQ(AddToIntListIN(&list, 7), 0);
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(IntListIndexOf(&list, 7), 1);
    EXPECT_EQ(DeleteIntByValue(&list, 5), -1);
    // Removes every occurrence of 4, three in all, and leaves {7}; an absent value gives -1.
    EXPECT_EQ(DeleteIntByValue(&list, 4), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{7}));
    DiscardIntList(&list);
}

TEST(IntList, AddListAddsOnlyMissingValuesInSourceOrder)
{
    IntList destination = listOf({3, 1});
    IntList source = listOf({5, 1, 9, 3, 5});
    // Source {5, 1, 9, 3, 5} against {3, 1}: 5 and 9 are appended, 1 and 3 are already there, and
    // the second 5 is skipped because the first one was just added.
    EXPECT_EQ(AddIntListToIntList(&destination, &source), 0);
    EXPECT_EQ(valuesOf(destination), (std::vector<int>{3, 1, 5, 9}));
    EXPECT_EQ(IntListContainsAny(&destination, &source), 1);
    IntList none = listOf({});
    // An empty source never contains a common value.
    EXPECT_EQ(IntListContainsAny(&destination, &none), 0);
    IntList other = listOf({2, 4});
    EXPECT_EQ(IntListContainsAny(&destination, &other), 0);

    // CopyIntList replaces the old contents of other and takes the source's growBy as well.
    CopyIntList(&other, &source);
    EXPECT_EQ(valuesOf(other), valuesOf(source));
    EXPECT_EQ(other.growBy, source.growBy);
    for (IntList *l : {&destination, &source, &none, &other})
        DiscardIntList(l);
}

TEST(IntList, BadIndexNullListAndDiscard)
{
    IntList list = listOf({1, 2});
    // An index equal to count, or a negative index, returns 1 and leaves the list unchanged.
    EXPECT_EQ(DeleteIntByIndex(&list, list.count), 1);
    EXPECT_EQ(DeleteIntByIndex(&list, -1), 1);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(DeleteIntByIndex(&list, 0), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{2}));

    EXPECT_EQ(AddToIntList(nullptr, 1), 1);
    EXPECT_EQ(AddToIntListIN(nullptr, 1), 1);
    EXPECT_EQ(IntListIndexOf(nullptr, 1), -1);
    EXPECT_EQ(IntListContains(nullptr, 1), 0);
    EXPECT_EQ(DeleteIntByIndex(nullptr, 0), 1);
    EXPECT_EQ(DeleteIntByValue(nullptr, 0), -1);

    DiscardIntList(&list);
    // A discarded list is zeroed, so it reads as empty.
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(IntListIsEmpty(&list), 1);
    EXPECT_EQ(IntListContains(&list, 2), 0);
    // Discarding twice, and appending after a discard, are safe.
    DiscardIntList(&list);
    // Appending to a discarded list allocates a fresh array.
    EXPECT_EQ(AddToIntList(&list, 8), 0);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{8}));
    DiscardIntList(&list);
    DiscardIntList(nullptr);
}

TEST(PropertyList, FillClearAndGrow)
{
    PropertyList list{};
    // Gives a fresh list room for 5 entries.
    preparePropertyList(&list);
    EXPECT_EQ(list.capacity, 5);
    const char *names[] = {"projektor", "tabla", "PC"};
    for (int i = 0; i < 3; i++) {
        // Entries are filled in directly; names are strdup'd so that clearing the list can free
        // them.
        list.entries[list.count].id = i + 1;
        list.entries[list.count].name = strdup(names[i]);
        list.count++;
    }
    const char *tabla = list.entries[1].name;
    // Growing adds 4 slots to the 5 and moves the existing name pointers across without copying
    // them.
    increasePropertyListCapacity(&list, 4);
    EXPECT_EQ(list.capacity, 9);
    EXPECT_EQ(list.entries[1].name, tabla);  // moved, not duplicated
    EXPECT_STREQ(getPropertyNameById(&list, 3), "PC");
    EXPECT_EQ(getPropertyNameById(&list, 4), nullptr);
    // Clearing releases the names and sets them to null but keeps capacity, so lookups afterwards
    // find nothing.
    clearPropertyList(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.capacity, 9);
    EXPECT_EQ(list.entries[0].name, nullptr);
    EXPECT_EQ(getPropertyNameById(&list, 1), nullptr);
    discardPropertyList(&list);
    EXPECT_EQ(list.entries, nullptr);

    // executionTypes starts with no entry array at all.
    PropertyList empty{};
    EXPECT_EQ(getPropertyNameById(&empty, 1), nullptr);
    // A zero-initialised list with no entry array can still grow from capacity 0.
    increasePropertyListCapacity(&empty, 2);
    EXPECT_EQ(empty.capacity, 2);
    discardPropertyList(&empty);
}

} // namespace
