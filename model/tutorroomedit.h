// The data side of the tutor and room editors: preparing a new record,
// writing a confirmed working copy back, and deleting a tutor or a room
// with everything that names it. The editors in editors/ fill the screens
// and tell the planner; every decision is taken here.
//
// What callers may rely on:
//  - a new record is prepared in a working copy only; the array is written
//    when the planner confirms, and then only below its capacity;
//  - a new id follows the one rule of model/newid.h: above every id stored,
//    handed out in this run, or that lessons, turns or default rooms still
//    name, within the reader's limit (else the lowest such id that is free;
//    EDIT_REFUSED_NO_ID with the copy untouched when there is none);
//  - a write-back to a record that no longer exists is refused (-1).
#pragma once

struct Tutor;
struct Room;

// Results of the write-back and prepare operations besides an index.
enum {
    EDIT_REFUSED_NO_ID = -3, // every id up to the reader's limit is held or named (model/newid.h)
    EDIT_REFUSED_FULL = -2,  // the array holds its capacity of records
    EDIT_NOT_FOUND = -1,     // no record with the id
};

// --- tutors
// 1 when another tutor can be added.
int canAddTutor();
// The working copy becomes an empty tutor with the next id. 0, or
// EDIT_REFUSED_FULL (the copy untouched) when the array is full, or
// EDIT_REFUSED_NO_ID.
int prepareNewTutor(Tutor *working);
// A new tutor (isNew 1) is appended; an existing one replaces the tutor
// with its id. The index written, or EDIT_REFUSED_FULL / EDIT_NOT_FOUND.
int writeBackTutor(const Tutor *working, int isNew);

// Editors that hold copies of courses not yet applied (the course screen)
// tell here whether their copy names a tutor, so that such a tutor is not
// deleted under them. A check gives 1 when its copy names the tutor.
void addStagedTutorUseCheck(int (*namesTutor)(int tutorId));
// 1 when neither the course tree nor a staged copy names the tutor.
int canDeleteTutor(int tutorId);
// Takes the tutor out of every turn and deletes it. 0, or -1 when no tutor
// has the id (nothing changed).
int deleteTutorEverywhere(int tutorId);

// --- rooms
int canAddRoom();
// An empty room with the next id and the option's default seats. 0, or
// EDIT_REFUSED_FULL / EDIT_REFUSED_NO_ID.
int prepareNewRoom(Room *working);
int writeBackRoom(const Room *working, int isNew);
// Deletes the room: turns that used it have no room, its lessons are
// deleted, tutors whose default room it was have none (the id is handed
// out again later, and would otherwise silently become their room). 0, or
// -1 when no room has the id (nothing changed).
int deleteRoomEverywhere(int roomId);
