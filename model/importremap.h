// Taking the rooms or the tutors of another document in place of the
// year's. Lessons, turns and tutors name rooms, and turns name tutors, by
// id; ids of another document mean other records, so a reference follows
// the record's name as the planner sees it (a room's name; a tutor's
// surname and first name, as the lists show them): it is changed to the
// id of the other document's record of that name, whatever its id, and
// cleared when the other document has no record of that name. After the
// import nothing names a record the year does not have.
//
// A plan is worked out first and changes nothing, so the planner can be
// asked with its counts and the year stays exactly as it was on No.
#pragma once

#include <map>
#include <string>

struct Room;
struct Tutor;

// Records whose reference changes, by kind.
struct ImportReferenceCounts {
    int lessons = 0;
    int turns = 0;
    int tutors = 0;
    int total() const { return lessons + turns + tutors; }
};

struct RoomImportPlan {
    int yearRooms = 0;      // rooms that go
    int importedRooms = 0;  // rooms that take their place
    // The year's room ids whose room the other document has under the same
    // name, with that room's id there; an id not listed will name nothing.
    std::map<int, int> newIds;
    ImportReferenceCounts moved;    // now name the other document's room of the same name, under another id
    ImportReferenceCounts cleared;  // name a room the other document does not have: left without a room
};

// `imported`: the other document's rooms, as read.
RoomImportPlan planRoomImport(const Room *imported, int importedCount);
// The rooms are replaced (the room array's capacity is the reader's, so
// they fit) and every lesson, turn and tutor changed as the plan says.
void applyRoomImport(const RoomImportPlan &plan, const Room *imported, int importedCount);

struct TutorImportPlan {
    int yearTutors = 0;
    int importedTutors = 0;
    std::map<int, int> newIds;  // the year's tutor id -> the other document's tutor of the same shown name
    int turnsMoved = 0;         // turns of which a tutor now has another id
    int turnsCleared = 0;       // turns that lose a tutor the other document does not have
    // The other document's tutors' default rooms name its own rooms: each
    // follows its room's name to the year's room of that name, and is
    // cleared when the year has none (or the other document has no room of
    // that id). The new default room of each imported tutor, by index.
    std::map<int, int> defaultRooms;  // imported index -> room id of the year (0: none)
    int defaultRoomsCleared = 0;
};

// `otherRooms`: the rooms of the same other document, so its tutors'
// default rooms can be followed by name (null: every default room cleared).
TutorImportPlan planTutorImport(const Tutor *imported, int importedCount, const Room *otherRooms,
                                int otherRoomCount);
void applyTutorImport(const TutorImportPlan &plan, const Tutor *imported, int importedCount);

// The name a tutor is shown by in the lists: surname, a blank, first name.
std::string tutorShownName(const Tutor &tutor);
