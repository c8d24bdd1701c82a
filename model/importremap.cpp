#include "model/importremap.h"

#include <string_view>
#include <vector>

#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"
#include "model/records.h"

namespace {

// What happens to one reference under `newIds`: 0 unchanged (no reference,
// or the same id), 1 moved to another id, 2 cleared.
enum Change { UNCHANGED, MOVED, CLEARED };

Change changeOf(const std::map<int, int> &newIds, int id)
{
    if (id <= 0)
        return UNCHANGED;
    auto found = newIds.find(id);
    if (found == newIds.end())
        return CLEARED;
    return found->second == id ? UNCHANGED : MOVED;
}

int newIdOf(const std::map<int, int> &newIds, int id)
{
    if (id <= 0)
        return id;
    auto found = newIds.find(id);
    return found == newIds.end() ? 0 : found->second;
}

void count(ImportReferenceCounts &moved, ImportReferenceCounts &cleared, Change change,
           int ImportReferenceCounts::*kind)
{
    if (change == MOVED)
        moved.*kind += 1;
    else if (change == CLEARED)
        cleared.*kind += 1;
}

// The first record of each name (a blank name matches nothing): where two
// share a name, the first is the one the lists show first.
template <typename Record, typename NameOf>
std::map<std::string, int> idsByName(const Record *records, int count, NameOf nameOf)
{
    std::map<std::string, int> ids;
    for (int i = 0; records && i < count; i++) {
        std::string name = nameOf(records[i]);
        if (name.find_first_not_of(' ') != std::string::npos)
            ids.emplace(std::move(name), records[i].id);
    }
    return ids;
}

template <typename Record, typename NameOf>
std::map<int, int> idsFollowingNames(const Record *year, int yearCount, const Record *imported, int importedCount,
                                     NameOf nameOf)
{
    const std::map<std::string, int> importedIds = idsByName(imported, importedCount, nameOf);
    std::map<int, int> newIds;
    for (int i = 0; year && i < yearCount; i++) {
        auto found = importedIds.find(nameOf(year[i]));
        if (found != importedIds.end())
            newIds.emplace(year[i].id, found->second);
    }
    return newIds;
}

std::string roomName(const Room &room)
{
    return room.name;
}

// The tutor ids of a turn after the import: each followed to its new id,
// those of no tutor left out, none twice.
std::vector<int> turnTutorsAfter(const Turn *turn, const std::map<int, int> &newIds, bool *moved, bool *cleared)
{
    std::vector<int> ids;
    for (int k = 0; k < turn->tutors.count; k++) {
        int id = turn->tutors.items[k];
        Change change = changeOf(newIds, id);
        if (change == CLEARED || id <= 0) {
            *cleared = true;
            continue;
        }
        if (change == MOVED)
            *moved = true;
        int next = newIdOf(newIds, id);
        bool seen = false;
        for (int other : ids)
            seen = seen || other == next;
        if (!seen)
            ids.push_back(next);
    }
    return ids;
}

}  // namespace

std::string tutorShownName(const Tutor &tutor)
{
    return std::string(tutor.surname) + " " + tutor.name;
}

RoomImportPlan planRoomImport(const Room *imported, int importedCount)
{
    RoomImportPlan plan;
    plan.yearRooms = roomCount;
    plan.importedRooms = importedCount;
    plan.newIds = idsFollowingNames(roomArray, roomCount, imported, importedCount, roomName);
    for (int i = 0; i < scheduleEntityCount; i++)
        count(plan.moved, plan.cleared, changeOf(plan.newIds, scheduleEntityArray[i].room_id),
              &ImportReferenceCounts::lessons);
    visitTurns([&](Turn *turn) {
        count(plan.moved, plan.cleared, changeOf(plan.newIds, turn->room_id), &ImportReferenceCounts::turns);
    });
    for (int i = 0; i < tutorCount; i++)
        count(plan.moved, plan.cleared, changeOf(plan.newIds, tutorArray[i].default_room),
              &ImportReferenceCounts::tutors);
    return plan;
}

void applyRoomImport(const RoomImportPlan &plan, const Room *imported, int importedCount)
{
    for (int i = 0; i < importedCount; i++) {
        copyRoom(&roomArray[i], &imported[i]);
        roomArray[i].weekGrid = nullptr;
    }
    roomCount = importedCount;
    for (int i = 0; i < scheduleEntityCount; i++)
        scheduleEntityArray[i].room_id = newIdOf(plan.newIds, scheduleEntityArray[i].room_id);
    // A turn's "no room" is any id below 1; it stays as it was.
    visitTurns([&](Turn *turn) { turn->room_id = newIdOf(plan.newIds, turn->room_id); });
    for (int i = 0; i < tutorCount; i++)
        tutorArray[i].default_room = newIdOf(plan.newIds, tutorArray[i].default_room);
}

TutorImportPlan planTutorImport(const Tutor *imported, int importedCount, const Room *otherRooms,
                                int otherRoomCount)
{
    TutorImportPlan plan;
    plan.yearTutors = tutorCount;
    plan.importedTutors = importedCount;
    plan.newIds = idsFollowingNames(tutorArray, tutorCount, imported, importedCount, tutorShownName);
    visitTurns([&](Turn *turn) {
        bool moved = false, cleared = false;
        turnTutorsAfter(turn, plan.newIds, &moved, &cleared);
        plan.turnsMoved += moved ? 1 : 0;
        plan.turnsCleared += cleared ? 1 : 0;
    });
    // The other document's room of the tutor's default room, then the
    // year's room of that name.
    const std::map<int, int> yearRoomsOfOtherIds =
        idsFollowingNames(otherRooms, otherRooms ? otherRoomCount : 0, roomArray, roomCount, roomName);
    for (int i = 0; i < importedCount; i++) {
        int room = imported[i].default_room;
        if (room <= 0)
            continue;
        int yearRoom = newIdOf(yearRoomsOfOtherIds, room);
        plan.defaultRooms[i] = yearRoom;
        plan.defaultRoomsCleared += yearRoom == 0 ? 1 : 0;
    }
    return plan;
}

void applyTutorImport(const TutorImportPlan &plan, const Tutor *imported, int importedCount)
{
    for (int i = 0; i < importedCount; i++) {
        copyTutor(&tutorArray[i], &imported[i]);
        tutorArray[i].weekGrid = nullptr;
        auto room = plan.defaultRooms.find(i);
        if (room != plan.defaultRooms.end())
            tutorArray[i].default_room = room->second;
    }
    tutorCount = importedCount;
    visitTurns([&](Turn *turn) {
        bool moved = false, cleared = false;
        std::vector<int> ids = turnTutorsAfter(turn, plan.newIds, &moved, &cleared);
        ClearIntList(&turn->tutors);
        for (int id : ids)
            AddToIntList(&turn->tutors, id);
    });
}
