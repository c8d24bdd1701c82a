// Taking the rooms or the tutors of another document in place of the
// year's. Lessons, turns and tutors name rooms, and turns name tutors, by
// id; ids of another document mean other records, so a reference follows
// the record's name as the planner sees it (a room's name; a tutor's
// surname and first name, as the lists show them): it is changed to the
// id of the other document's record of that name, whatever its id, and
// cleared when the other document has no record of that name. After the
// import nothing names a record the year does not have.
//
// What goes and comes with the records themselves is counted too: rooms
// and tutors of a name the other side lacks, changed seats, strictness,
// codes and passwords, blocked (and wanted) periods and cell notes, cell by
// cell and week by week, and the room properties. A room keeps its
// properties by name: each property of the other document is found in the
// year's list by its name, and a name the year's list lacks is added to it.
//
// A plan is worked out first and changes nothing, so the planner can be
// asked with its counts and the year stays exactly as it was on No.
#pragma once

#include <map>
#include <string>
#include <vector>

struct PeriodGridList;
struct PropertyList;
struct Room;
struct ScheduleEntity;
struct Tutor;

// Cells of blocked periods (or of notes) that differ between a record of
// the year and the record that takes its place, counted week by week: a
// cell whose code changes counts as one that goes and one that comes.
struct PeriodCellChanges {
    int gone = 0;     // cells set in the year that are free (or set otherwise) after
    int come = 0;     // cells set after that were free (or set otherwise) in the year
    int records = 0;  // records with any such cell
};
// Adds what replacing `before` by `after` changes (either may be NULL: no
// periods). `notes`: compares the notes, else the codes.
void countPeriodCellChanges(const PeriodGridList *before, const PeriodGridList *after, bool notes,
                            PeriodCellChanges &into);

// The records themselves, matched by name.
struct ImportRecordCounts {
    int gone = 0;     // records of the year whose name the other document lacks
    int come = 0;     // records of the other document whose name the year lacks
    int changed = 0;  // records of one name whose other fields differ (seats, strictness, properties;
                      // code, password, default room)
    PeriodCellChanges blocked;  // blocked periods (a tutor's wanted periods too)
    PeriodCellChanges notes;    // cell notes
};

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
    ImportRecordCounts records;
    // Each imported room's properties as ids of the year's list, by index.
    std::vector<std::vector<int>> properties;
    // Names the year's list lacks, added to it under these ids.
    std::vector<std::string> addedProperties;
    std::vector<int> addedPropertyIds;
};

// `imported`: the other document's rooms, as read with `importedProperties`,
// its room-property list (NULL: the rooms name no property).
RoomImportPlan planRoomImport(const Room *imported, int importedCount, const PropertyList *importedProperties);
// The rooms are replaced (the room array's capacity is the reader's, so
// they fit) and every lesson, turn and tutor changed as the plan says; the
// properties the plan adds are added to the year's list. Rooms past the new
// count are emptied.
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
    ImportRecordCounts records;
};

// `otherRooms`: the rooms of the same other document, so its tutors'
// default rooms can be followed by name (null: every default room cleared).
TutorImportPlan planTutorImport(const Tutor *imported, int importedCount, const Room *otherRooms,
                                int otherRoomCount);
// Tutors past the new count are emptied.
void applyTutorImport(const TutorImportPlan &plan, const Tutor *imported, int importedCount);

// Taking the blocked periods of another document: every lesson of the
// other document blocks, in each of its weeks, the units it takes in the
// year's room of the same name (rooms matched as the room import matches
// them), as reserved for other use. The other document's lessons are
// another timetable's use of a room both share, so the year's own
// reservations (codes 1 to 4) stay as they are: only free cells are
// blocked. A lesson whose room the year lacks, or that has no room, blocks
// nothing and is counted.
struct BlockImportRoom {
    int roomId = 0;  // the year's room
    int cells = 0;   // cells it blocks, counted week by week
    int clashes = 0; // of those, cells where a lesson of the year stands that week
    // Week n at index n - 1: the cells (day * GRID_UNITS + unit) it blocks.
    std::vector<std::vector<int>> weeks;
};

struct BlockImportPlan {
    std::vector<BlockImportRoom> rooms;  // in the year's room order; rooms with cells to block only
    int cells = 0;
    int clashes = 0;
    int alreadyBlocked = 0;  // cells the other document takes that the year has blocked already
    int lessonsWithoutRoom = 0;
    int lessonsInMissingRooms = 0;  // lessons whose room the year has no room of that name for
    std::vector<std::string> missingRooms;  // those rooms' names, in the order first met
};

// `otherRooms` and `lessons`: the other document's, as read.
BlockImportPlan planBlockImport(const Room *otherRooms, int otherRoomCount, const ScheduleEntity *lessons,
                                int lessonCount);
// Blocks the cells of the plan with the code for other use.
void applyBlockImport(const BlockImportPlan &plan);

// The name a tutor is shown by in the lists: surname, a blank, first name.
std::string tutorShownName(const Tutor &tutor);
