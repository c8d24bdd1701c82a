// The two id-and-name lists the document keeps, room properties and
// execution types, as their editors rewrite them, and what a deleted entry
// leaves behind.
//
// A room property is named by rooms and by the course parts that require
// it; an execution type keys the course parts of that kind. A deleted id is
// taken out of all of them on confirm, and no later entry gets an id that a
// record still names or that was handed out before in this run: otherwise a
// newcomer would silently inherit what its predecessor left.
#pragma once

#include <string>
#include <vector>

struct PropertyList;

struct PropertyRow {
    std::string name;
    int id = 0;
};

// The id of a new row of the room-property editor, by the one rule of
// model/newid.h: above every id in the list, every id a room or a course
// part still names, and every id handed out (so noted) in this run;
// NO_FREE_ID when there is none. The same for execution types, whose ids
// key the course parts.
int firstFreeRoomPropertyId();
int firstFreeExecTypeId();
// Raise the mark: for ids handed out, and for ids deleted on confirm.
void noteRoomPropertyIdIssued(int id);
void noteExecTypeIdIssued(int id);
// The marks belong to the year: a year that replaces it (New, Open, start)
// starts from its own largest ids.
void forgetPropertyIdsIssued();

// The list becomes the rows, in row order (names copied; the list grows as
// needed).
void rewritePropertyList(PropertyList *list, const std::vector<PropertyRow> &rows);

// Takes the property out of every room and every course part (all
// occurrences).
void removeRoomPropertyEverywhere(int propertyId);
// How many rooms have the property and how many course parts require it.
struct PropertyUse {
    int rooms = 0;
    int courseParts = 0;
};
PropertyUse countRoomPropertyUse(int propertyId);

// Course parts of that execution type in the whole course tree.
int countCoursePartsOfType(int typeId);

