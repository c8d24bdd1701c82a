/*
 * Gives the room-property and execution-type editors their ids and their list rewrite, each
 * through a thin wrapper over the newid.h functions for that kind. Rewriting a list clears it,
 * grows it if needed and refills it from the rows. Removal and counting walk the global rooms and
 * every course part through visitCourseParts.
 */
#include "model/propertyedit.h"

#include <algorithm>
#include <vector>

#include "model/coursetree.h"
#include "model/memory.h"
#include "model/newid.h"
#include "model/properties.h"
#include "model/records.h"

int firstFreeRoomPropertyId()
{
    return newYearId(ID_ROOM_PROPERTY);
}

int firstFreeExecTypeId()
{
    return newYearId(ID_EXEC_TYPE);
}

void noteRoomPropertyIdIssued(int id)
{
    noteIdIssued(ID_ROOM_PROPERTY, id);
}

void noteExecTypeIdIssued(int id)
{
    noteIdIssued(ID_EXEC_TYPE, id);
}

void forgetPropertyIdsIssued()
{
    forgetIssuedIds(ID_ROOM_PROPERTY);
    forgetIssuedIds(ID_EXEC_TYPE);
}

void rewritePropertyList(PropertyList *list, const std::vector<PropertyRow> &rows)
{
    if (list == nullptr)
        return;
    // Clearing first frees every old name, so overwriting the entries below leaks none of them.
    clearPropertyList(list);
    int n = static_cast<int>(rows.size());
    if (list->capacity < n)
        increasePropertyListCapacity(list, n - list->capacity);
    for (int r = 0; r < n; r++) {
        list->entries[r].id = rows[r].id;
        list->entries[r].name = dupText(rows[r].name.c_str());
    }
    // The count is set only after every entry holds its row's id and its own copy of the name.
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
    // The comparison adds 1 for a match and 0 otherwise.
    visitCourseParts([&](const CoursePart *part) { count += part->type == typeId; });
    return count;
}

