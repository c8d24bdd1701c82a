/*
 * Plans and applies the replacement of the year's rooms, tutors and room blockings with another
 * document's records, matching records by name (a tutor by surname and name, the first record of
 * each name winning). Each plan function only reads the year: it counts references that would move
 * or be cleared, records that would go, come or change, and period cells and notes that differ.
 * The matching apply function then writes the imported records over the arrays by position and
 * follows every room or tutor reference through plan.newIds. An apply call relies on a plan built
 * from the same imported records with the year data unchanged in between.
 */
#include "model/importremap.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "model/blockedit.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"
#include "model/memory.h"
#include "model/properties.h"
#include "model/propertyedit.h"
#include "model/records.h"
#include "model/weekgrid.h"

namespace {

// What happens to one reference under `newIds`: 0 unchanged (no reference,
// or the same id), 1 moved to another id, 2 cleared.
enum Change { UNCHANGED, MOVED, CLEARED };

Change changeOf(const std::map<int, int> &newIds, int id)
{
    // Ids of 0 or below are not references. With newIds {3: 5}, id 3 gives MOVED and id 4 gives
    // CLEARED; with {3: 3}, id 3 gives UNCHANGED.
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
    // An id with no new id becomes 0, which every caller treats as no reference.
    return found == newIds.end() ? 0 : found->second;
}

void count(ImportReferenceCounts &moved, ImportReferenceCounts &cleared, Change change,
           int ImportReferenceCounts::*kind)
{
    // `kind` is a member pointer that picks which field of the counts (lessons, turns, tutors) the
    // change adds to.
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
        // A year record whose name has no imported match gets no entry, and changeOf then reads
        // its references as cleared; blank names never match, because idsByName skips them.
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
        // Ids of 0 or below are dropped as well, even though changeOf reports them unchanged, so a
        // turn holding one counts as cleared.
        if (change == CLEARED || id <= 0) {
            *cleared = true;
            continue;
        }
        if (change == MOVED)
            *moved = true;
        int next = newIdOf(newIds, id);
        bool seen = false;
        // Two year tutors that map to the same imported tutor collapse into one entry; for
        // example, ids 4 and 7 both mapping to 2 give [2].
        for (int other : ids)
            seen = seen || other == next;
        if (!seen)
            ids.push_back(next);
    }
    return ids;
}

// Records of one name on both sides: each record of the year that is the
// first of its name, with the first record of that name in the other
// document (-1: none). A record that is not the first of its name is paired
// with none, so what it holds is counted as going (or coming).
template <typename Record, typename NameOf>
std::vector<int> pairsByName(const Record *records, int count, const Record *others, int otherCount,
                             NameOf nameOf)
{
    std::map<std::string, int> firstOther;
    for (int j = 0; others && j < otherCount; j++) {
        std::string name = nameOf(others[j]);
        if (name.find_first_not_of(' ') != std::string::npos)
            firstOther.emplace(std::move(name), j);
    }
    std::set<std::string> seen;
    std::vector<int> pairs(static_cast<std::size_t>(std::max(0, count)), -1);
    for (int i = 0; records && i < count; i++) {
        std::string name = nameOf(records[i]);
        // A later record with a name already seen keeps -1. A blank name is recorded too but never
        // finds a partner, because firstOther skips blank names.
        if (!seen.insert(name).second)
            continue;
        auto found = firstOther.find(name);
        if (found != firstOther.end())
            pairs[static_cast<std::size_t>(i)] = found->second;
    }
    return pairs;
}

// Counts the records that go, come and carry periods across, given the
// pairs of pairsByName; `differ` tells whether a pair's other fields differ.
template <typename Record, typename Differ>
ImportRecordCounts countRecordChanges(const Record *year, int yearCount, const Record *imported, int importedCount,
                                      const std::vector<int> &pairs, Differ differ)
{
    ImportRecordCounts counts;
    // Marks the imported records that found a partner; each one left unmarked is counted as come.
    std::vector<bool> paired(static_cast<std::size_t>(std::max(0, importedCount)), false);
    for (int i = 0; i < yearCount; i++) {
        int j = pairs[static_cast<std::size_t>(i)];
        const Record *other = j >= 0 ? &imported[j] : nullptr;
        if (other) {
            paired[static_cast<std::size_t>(j)] = true;
            counts.changed += differ(year[i], *other, j) ? 1 : 0;
        } else {
            counts.gone++;
        }
        // Period cells are counted for every year record; with no partner, the null `after` makes
        // each set cell count as gone.
        countPeriodCellChanges(&year[i].reservations, other ? &other->reservations : nullptr, false, counts.blocked);
        countPeriodCellChanges(&year[i].comments, other ? &other->comments : nullptr, true, counts.notes);
    }
    for (int j = 0; j < importedCount; j++) {
        if (paired[static_cast<std::size_t>(j)])
            continue;
        counts.come++;
        countPeriodCellChanges(nullptr, &imported[j].reservations, false, counts.blocked);
        countPeriodCellChanges(nullptr, &imported[j].comments, true, counts.notes);
    }
    return counts;
}

// A room's property names, in order of name.
std::vector<std::string> propertyNames(const IntList &ids, const PropertyList *list)
{
    std::vector<std::string> names;
    for (int k = 0; k < ids.count; k++) {
        const char *name = list ? getPropertyNameById(list, ids.items[k]) : nullptr;
        names.push_back(name ? name : "");
    }
    // Sorted names let two rooms from documents with different property ids compare equal when
    // they hold the same names; a name the list lacks becomes "".
    std::sort(names.begin(), names.end());
    return names;
}

bool noteSet(const GridNote &note)
{
    // An empty note counts the same as no note.
    return note.has_value() && !note->empty();
}

}  // namespace

void countPeriodCellChanges(const PeriodGridList *before, const PeriodGridList *after, bool notes,
                            PeriodCellChanges &into)
{
    bool changed = false;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        const WeekGrid *a = before ? getWeekGridForWeek(before, week) : nullptr;
        const WeekGrid *b = after ? getWeekGridForWeek(after, week) : nullptr;
        // A week that neither side covers is skipped; a week covered on one side only is compared
        // against empty cells.
        if (!a && !b)
            continue;
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++) {
                if (notes) {
                    const GridNote none;
                    const GridNote &x = a ? a->notes[day][unit] : none;
                    const GridNote &y = b ? b->notes[day][unit] : none;
                    bool xSet = noteSet(x), ySet = noteSet(y);
                    // Changed text counts as one note gone and one note come.
                    if ((!xSet && !ySet) || (xSet && ySet && *x == *y))
                        continue;
                    into.gone += xSet ? 1 : 0;
                    into.come += ySet ? 1 : 0;
                } else {
                    int x = a ? a->codes[day][unit] : 0;
                    int y = b ? b->codes[day][unit] : 0;
                    if (x == y)
                        continue;
                    // A code moving from 2 to 3 counts as both gone and come, while 0 to 3 counts
                    // only as come.
                    into.gone += x != 0 ? 1 : 0;
                    into.come += y != 0 ? 1 : 0;
                }
                changed = true;
            }
    }
    // The record counts once, however many of its cells differ.
    into.records += changed ? 1 : 0;
}

std::string tutorShownName(const Tutor &tutor)
{
    return std::string(tutor.surname) + " " + tutor.name;
}

RoomImportPlan planRoomImport(const Room *imported, int importedCount, const PropertyList *importedProperties)
{
    RoomImportPlan plan;
    plan.yearRooms = roomCount;
    plan.importedRooms = importedCount;
    plan.newIds = idsFollowingNames(roomArray, roomCount, imported, importedCount, roomName);
    // References are counted in the lessons, the turns' rooms and the tutors' default rooms, which
    // are the same places applyRoomImport rewrites.
    for (int i = 0; i < scheduleEntityCount; i++)
        count(plan.moved, plan.cleared, changeOf(plan.newIds, scheduleEntityArray[i].room_id),
              &ImportReferenceCounts::lessons);
    visitTurns([&](Turn *turn) {
        count(plan.moved, plan.cleared, changeOf(plan.newIds, turn->room_id), &ImportReferenceCounts::turns);
    });
    for (int i = 0; i < tutorCount; i++)
        count(plan.moved, plan.cleared, changeOf(plan.newIds, tutorArray[i].default_room),
              &ImportReferenceCounts::tutors);

    // Each property of the other document by its name in the year's list;
    // a name the list lacks gets a new entry.
    std::map<std::string, int> yearPropertyIds;
    for (int k = 0; k < roomProperties.count; k++)
        if (roomProperties.entries[k].name)
            yearPropertyIds.emplace(roomProperties.entries[k].name, roomProperties.entries[k].id);
    // New property names take consecutive ids from here in the order they are first met; the
    // emplace into the map being searched gives a name repeated across imported rooms a single id.
    int nextPropertyId = firstFreeRoomPropertyId();
    plan.properties.resize(static_cast<std::size_t>(std::max(0, importedCount)));
    for (int i = 0; i < importedCount; i++) {
        const IntList &ids = imported[i].room_properties;
        for (int k = 0; k < ids.count; k++) {
            const char *name = importedProperties ? getPropertyNameById(importedProperties, ids.items[k]) : nullptr;
            if (!name)
                continue;  // the reader keeps only listed ids
            auto found = yearPropertyIds.find(name);
            if (found == yearPropertyIds.end()) {
                found = yearPropertyIds.emplace(name, nextPropertyId).first;
                plan.addedProperties.push_back(name);
                plan.addedPropertyIds.push_back(nextPropertyId++);
            }
            // plan.properties[i] holds the year-list ids for imported room i, in the order of its
            // own list.
            plan.properties[static_cast<std::size_t>(i)].push_back(found->second);
        }
    }

    plan.records = countRecordChanges(
        roomArray, roomCount, imported, importedCount,
        pairsByName(roomArray, roomCount, imported, importedCount, roomName),
        [importedProperties](const Room &year, const Room &other, int) {
            // A pair differs in seats, `strict` or its set of property names, with each side's
            // names read from its own property list.
            return year.num_of_seats != other.num_of_seats || year.strict != other.strict ||
                   propertyNames(year.room_properties, &roomProperties) !=
                       propertyNames(other.room_properties, importedProperties);
        });
    return plan;
}

void applyRoomImport(const RoomImportPlan &plan, const Room *imported, int importedCount)
{
    for (std::size_t k = 0; k < plan.addedProperties.size(); k++) {
        // The list grows by half its capacity plus one whenever it is full.
        if (roomProperties.count >= roomProperties.capacity)
            increasePropertyListCapacity(&roomProperties, 1 + roomProperties.capacity / 2);
        PropertyEntry &entry = roomProperties.entries[roomProperties.count++];
        entry.id = plan.addedPropertyIds[k];
        entry.name = dupText(plan.addedProperties[k].c_str());
        noteRoomPropertyIdIssued(entry.id);
    }
    for (int i = 0; i < importedCount; i++) {
        // Rooms are overwritten by position, so the array takes the imported order and ids; this
        // is why newIds maps year ids to imported ids.
        copyRoom(&roomArray[i], &imported[i]);
        roomArray[i].weekGrid = nullptr;
        // The copied property ids belong to the other document's list, so they are replaced with
        // the planned year-list ids.
        ClearIntList(&roomArray[i].room_properties);
        for (int id : plan.properties[static_cast<std::size_t>(i)])
            AddToIntList(&roomArray[i].room_properties, id);
    }
    // The rooms that went hold nothing any more.
    for (int i = importedCount; i < roomCount; i++) {
        clearRoom(&roomArray[i]);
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
        // A turn counts once as moved and once as cleared at most, however many of its tutors
        // change.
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
        // Keyed by imported tutor index; 0 when the year has no room of that name, which is then
        // counted as cleared.
        plan.defaultRooms[i] = yearRoom;
        plan.defaultRoomsCleared += yearRoom == 0 ? 1 : 0;
    }
    plan.records = countRecordChanges(
        tutorArray, tutorCount, imported, importedCount,
        pairsByName(tutorArray, tutorCount, imported, importedCount, tutorShownName),
        [&plan](const Tutor &year, const Tutor &other, int index) {
            auto room = plan.defaultRooms.find(index);
            // The translated room is compared where one exists, and max(0, …) treats every id of 0
            // or below as no room.
            int defaultRoom = room != plan.defaultRooms.end() ? room->second : other.default_room;
            return year.code != other.code || year.password != other.password ||
                   std::max(0, year.default_room) != std::max(0, defaultRoom);
        });
    return plan;
}

void applyTutorImport(const TutorImportPlan &plan, const Tutor *imported, int importedCount)
{
    for (int i = 0; i < importedCount; i++) {
        copyTutor(&tutorArray[i], &imported[i]);
        tutorArray[i].weekGrid = nullptr;
        auto room = plan.defaultRooms.find(i);
        // The translated room overrides the other document's id that copyTutor brought along.
        if (room != plan.defaultRooms.end())
            tutorArray[i].default_room = room->second;
    }
    for (int i = importedCount; i < tutorCount; i++) {
        clearTutor(&tutorArray[i]);
        tutorArray[i].weekGrid = nullptr;
    }
    tutorCount = importedCount;
    visitTurns([&](Turn *turn) {
        bool moved = false, cleared = false;
        // Each turn's tutor list is rebuilt from the translated, deduplicated ids.
        std::vector<int> ids = turnTutorsAfter(turn, plan.newIds, &moved, &cleared);
        ClearIntList(&turn->tutors);
        for (int id : ids)
            AddToIntList(&turn->tutors, id);
    });
}

BlockImportPlan planBlockImport(const Room *otherRooms, int otherRoomCount, const ScheduleEntity *lessons,
                                int lessonCount)
{
    BlockImportPlan plan;
    std::map<std::string, int> yearIndexOfName;
    for (int i = 0; i < roomCount; i++) {
        std::string name = roomArray[i].name;
        // First index of each non-blank room name; a lesson's room is found in the year through
        // the other document's room name.
        if (name.find_first_not_of(' ') != std::string::npos)
            yearIndexOfName.emplace(std::move(name), i);
    }
    std::map<int, const Room *> otherOfId;
    for (int j = 0; otherRooms && j < otherRoomCount; j++)
        otherOfId.emplace(otherRooms[j].id, &otherRooms[j]);

    // The cells each of the year's rooms is taken in, by week.
    using Weeks = std::vector<std::vector<bool>>;
    std::map<int, Weeks> taken;  // year's room index ->
    for (int l = 0; lessons && l < lessonCount; l++) {
        const ScheduleEntity &lesson = lessons[l];
        auto other = otherOfId.find(lesson.room_id);
        // Counted when the lesson has no room or names a room id that the other document does not
        // list.
        if (lesson.room_id <= 0 || other == otherOfId.end()) {
            plan.lessonsWithoutRoom++;
            continue;
        }
        auto year = yearIndexOfName.find(other->second->name);
        if (year == yearIndexOfName.end()) {
            plan.lessonsInMissingRooms++;
            const std::string name = other->second->name;
            // Each missing room name is listed once, in the order lessons first meet it.
            if (std::find(plan.missingRooms.begin(), plan.missingRooms.end(), name) == plan.missingRooms.end())
                plan.missingRooms.push_back(name);
            continue;
        }
        if (lesson.day < 0 || lesson.day >= GRID_DAYS || lesson.units_in_day < 0)
            continue;  // the reader keeps no such lesson
        Weeks &weeks = taken[year->second];
        // A room's week grids are allocated only when its first lesson arrives.
        if (weeks.empty())
            weeks.assign(WEEKS_IN_YEAR, std::vector<bool>(GRID_DAYS * GRID_UNITS, false));
        // Units are clipped at GRID_UNITS and weeks at 1 to WEEKS_IN_YEAR; a lesson at unit 3
        // lasting 2 units marks units 3 and 4 in every week it covers.
        const int last = std::min(lesson.units_in_day + lesson.duration, GRID_UNITS);
        for (int week = std::max(1, lesson.fromWeek); week <= std::min(WEEKS_IN_YEAR, lesson.toWeek); week++)
            for (int unit = lesson.units_in_day; unit < last; unit++)
                weeks[static_cast<std::size_t>(week - 1)][static_cast<std::size_t>(lesson.day * GRID_UNITS + unit)] =
                    true;
    }

    for (auto &[index, weeks] : taken) {
        const Room &room = roomArray[index];
        BlockImportRoom blocked;
        blocked.roomId = room.id;
        blocked.weeks.resize(WEEKS_IN_YEAR);
        for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
            const std::vector<bool> &cells = weeks[static_cast<std::size_t>(week - 1)];
            std::vector<bool> lessonThere(GRID_DAYS * GRID_UNITS, false);
            bool looked = false;
            for (int cell = 0; cell < GRID_DAYS * GRID_UNITS; cell++) {
                if (!cells[static_cast<std::size_t>(cell)])
                    continue;
                // A cell that is already not free is only counted, not added to the plan.
                if (getWeekGridCode(&room.reservations, week, cell / GRID_UNITS, cell % GRID_UNITS) != GRID_FREE) {
                    plan.alreadyBlocked++;
                    continue;
                }
                // The room's own lessons are read at most once per week, and only when that week
                // has a cell to add.
                if (!looked) {
                    for (const LessonCells &own : roomLessonCells(room.id, week))
                        for (int u = own.firstUnit; u < own.firstUnit + own.count; u++)
                            lessonThere[static_cast<std::size_t>(own.day * GRID_UNITS + u)] = true;
                    looked = true;
                }
                blocked.weeks[static_cast<std::size_t>(week - 1)].push_back(cell);
                blocked.cells++;
                // A clash is a new blocked cell where one of the room's own lessons already sits.
                blocked.clashes += lessonThere[static_cast<std::size_t>(cell)] ? 1 : 0;
            }
        }
        // Rooms with nothing new are left out; `taken` is ordered by index, so plan.rooms follow
        // the year's room order.
        if (blocked.cells == 0)
            continue;
        plan.cells += blocked.cells;
        plan.clashes += blocked.clashes;
        plan.rooms.push_back(std::move(blocked));
    }
    return plan;
}

void applyBlockImport(const BlockImportPlan &plan)
{
    // One buffer of week grids is reused for every room.
    auto weeks = std::make_unique<WeekGrid[]>(WEEKS_IN_YEAR);
    for (const BlockImportRoom &blocked : plan.rooms) {
        Room *room = getRoomById(roomArray, roomCount, blocked.roomId);
        if (!room)
            continue;
        // Each week as every lookup sees it (the first period holding it).
        for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
            WeekGrid &grid = weeks[week - 1];
            initWeekGrid(&grid);
            // The current codes are copied first, so blockings already present are kept.
            if (const WeekGrid *now = getWeekGridForWeek(&room->reservations, week))
                copyWeekGridCodes(&grid, now);
            for (int cell : blocked.weeks[static_cast<std::size_t>(week - 1)])
                grid.codes[cell / GRID_UNITS][cell % GRID_UNITS] = GRID_OTHER_USE;
        }
        PeriodGridList periods;
        // The room's reservations are replaced only when compressWeeksToPeriodGrids returns 0;
        // otherwise they stay as they were.
        if (compressWeeksToPeriodGrids(&periods, weeks.get()) == 0)
            copyPeriodGridList(&room->reservations, &periods);
    }
}
