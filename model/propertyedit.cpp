#include "model/propertyedit.h"

#include <algorithm>
#include <vector>

#include "model/coursetree.h"
#include "model/memory.h"
#include "model/properties.h"
#include "model/records.h"

namespace {

// Largest ids handed out in this run (see the header).
int roomPropertyIdMark = 0;
int execTypeIdMark = 0;

int largestListId(const PropertyList &list)
{
    int largest = 0;
    for (int i = 0; list.entries != nullptr && i < list.count; i++)
        largest = std::max(largest, list.entries[i].id);
    return largest;
}

int largestIdIn(const IntList &list)
{
    int largest = 0;
    for (int i = 0; i < list.count; i++)
        largest = std::max(largest, list.items[i]);
    return largest;
}

}  // namespace

int firstFreeRoomPropertyId()
{
    int largest = std::max(largestListId(roomProperties), roomPropertyIdMark);
    for (int i = 0; i < roomCount; i++)
        largest = std::max(largest, largestIdIn(roomArray[i].room_properties));
    visitCourseParts([&](const CoursePart *part) { largest = std::max(largest, largestIdIn(part->prerequisites)); });
    return largest + 1;
}

int firstFreeExecTypeId()
{
    int largest = std::max(largestListId(executionTypes), execTypeIdMark);
    visitCourseParts([&](const CoursePart *part) { largest = std::max(largest, part->type); });
    return largest + 1;
}

void noteRoomPropertyIdIssued(int id)
{
    roomPropertyIdMark = std::max(roomPropertyIdMark, id);
}

void noteExecTypeIdIssued(int id)
{
    execTypeIdMark = std::max(execTypeIdMark, id);
}

void forgetPropertyIdsIssued()
{
    roomPropertyIdMark = 0;
    execTypeIdMark = 0;
}

void rewritePropertyList(PropertyList *list, const std::vector<PropertyRow> &rows)
{
    if (list == nullptr)
        return;
    clearPropertyList(list);
    int n = static_cast<int>(rows.size());
    if (list->capacity < n)
        increasePropertyListCapacity(list, n - list->capacity);
    for (int r = 0; r < n; r++) {
        list->entries[r].id = rows[r].id;
        list->entries[r].name = dupText(rows[r].name.c_str());
    }
    list->count = n;
}

void removeRoomPropertyEverywhere(int propertyId)
{
    for (int i = 0; i < roomCount; i++)
        DeleteIntByValue(&roomArray[i].room_properties, propertyId);
    visitCourseParts([&](CoursePart *part) { DeleteIntByValue(&part->prerequisites, propertyId); });
}

PropertyUse countRoomPropertyUse(int propertyId)
{
    PropertyUse use;
    for (int i = 0; i < roomCount; i++)
        use.rooms += IntListContains(&roomArray[i].room_properties, propertyId) ? 1 : 0;
    visitCourseParts([&](const CoursePart *part) {
        use.courseParts += IntListContains(&part->prerequisites, propertyId) ? 1 : 0;
    });
    return use;
}

int countCoursePartsOfType(int typeId)
{
    int count = 0;
    visitCourseParts([&](const CoursePart *part) { count += part->type == typeId; });
    return count;
}

