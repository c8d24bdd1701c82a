#include "model/tutorroomedit.h"

#include <algorithm>

#include <vector>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/options.h"
#include "model/records.h"

namespace {

std::vector<int (*)(int)> &stagedTutorUseChecks()
{
    static std::vector<int (*)(int)> checks;
    return checks;
}

// An import of rooms or tutors replaces the array, and lessons, turns and
// default rooms may still name ids that no record has now. A new record
// with such an id would silently inherit them: the one rule keeps clear of
// them (newYearId).

}  // namespace

int canAddTutor()
{
    return hasFreeSlot(tutorCount, TUTOR_CAPACITY);
}

int prepareNewTutor(Tutor *working)
{
    if (!working)
        return EDIT_NOT_FOUND;
    if (!canAddTutor())
        return EDIT_REFUSED_FULL;
    const int id = yearIdClaims(ID_TUTOR).take();  // taken only once written back
    if (id == NO_FREE_ID)
        return EDIT_REFUSED_NO_ID;
    clearTutor(working);
    working->weekGrid = nullptr;
    working->id = id;
    return 0;
}

int writeBackTutor(const Tutor *working, int isNew)
{
    if (!working)
        return EDIT_NOT_FOUND;
    if (isNew) {
        // Checked again here: the slot after the last tutor exists only
        // below the capacity.
        if (!canAddTutor())
            return EDIT_REFUSED_FULL;
        Tutor *slot = &tutorArray[tutorCount];
        copyTutor(slot, working);
        return tutorCount++;
    }
    int index = getTutorIndexFromId(working->id);
    if (index < 0)
        return EDIT_NOT_FOUND;
    copyTutor(&tutorArray[index], working);
    return index;
}

void addStagedTutorUseCheck(int (*namesTutor)(int tutorId))
{
    auto &checks = stagedTutorUseChecks();
    if (namesTutor && std::find(checks.begin(), checks.end(), namesTutor) == checks.end())
        checks.push_back(namesTutor);
}

int canDeleteTutor(int tutorId)
{
    if (!isTutorUnused(tutorId))
        return 0;
    for (int (*namesTutor)(int) : stagedTutorUseChecks())
        if (namesTutor(tutorId))
            return 0;
    return 1;
}

int deleteTutorEverywhere(int tutorId)
{
    if (getTutorIndexFromId(tutorId) < 0)
        return -1;
    removeTutorFromCourses(tutorId);
    return deleteTutorById(tutorId);
}

int canAddRoom()
{
    return hasFreeSlot(roomCount, ROOM_CAPACITY);
}

int prepareNewRoom(Room *working)
{
    if (!working)
        return EDIT_NOT_FOUND;
    if (!canAddRoom())
        return EDIT_REFUSED_FULL;
    const int id = yearIdClaims(ID_ROOM).take();  // taken only once written back
    if (id == NO_FREE_ID)
        return EDIT_REFUSED_NO_ID;
    clearRoom(working);
    working->weekGrid = nullptr;
    working->id = id;
    working->num_of_seats = defaultSeats;
    return 0;
}

int writeBackRoom(const Room *working, int isNew)
{
    if (!working)
        return EDIT_NOT_FOUND;
    if (isNew) {
        if (!canAddRoom())
            return EDIT_REFUSED_FULL;
        copyRoom(&roomArray[roomCount], working);
        return roomCount++;
    }
    int index = getRoomIndexFromId(roomArray, roomCount, working->id);
    if (index < 0)
        return EDIT_NOT_FOUND;
    copyRoom(&roomArray[index], working);
    return index;
}

int deleteRoomEverywhere(int roomId)
{
    // Nothing at all changes for an id that names no room: deleteRoomById
    // would still delete lessons that carry it.
    if (getRoomIndexFromId(roomArray, roomCount, roomId) < 0)
        return -1;
    removeRoomFromCourses(roomId);
    for (int i = 0; i < tutorCount; i++)
        if (tutorArray[i].default_room == roomId)
            tutorArray[i].default_room = 0;
    return deleteRoomById(roomArray, roomCount, roomId);
}
