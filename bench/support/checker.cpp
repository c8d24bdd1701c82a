// The independent timetable check. Written from the rules, not from the
// optimiser's code: it looks at weeks, cells and lesson pairs directly.
#include "checker.h"

#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/options.h"
#include "model/records.h"
#include "model/weekgrid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace {

struct LessonFacts {
    const ScheduleEntity *lesson;
    std::vector<int> tutors;  // distinct ids that name a tutor
    std::vector<int> groups;  // distinct ids that name a group
    bool elective;
    bool isNew;
};

void addNamedId(std::vector<int> &ids, int id, bool named)
{
    if (named && std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

bool overlapsInDay(const ScheduleEntity &a, const ScheduleEntity &b)
{
    return a.day == b.day && a.units_in_day < b.units_in_day + b.duration
           && b.units_in_day < a.units_in_day + a.duration;
}

std::uint32_t unitsOf(const ScheduleEntity &l)
{
    std::uint32_t mask = 0;
    for (int u = std::max(l.units_in_day, 0); u < l.units_in_day + l.duration && u < GRID_UNITS; u++)
        mask |= 1u << u;
    return mask;
}

std::uint32_t runMaskOf(int start, int length)
{
    return static_cast<std::uint32_t>(((std::uint64_t{1} << length) - 1) << start);
}

// Idle units between the first and the last busy unit of a day.
long gapUnits(std::uint32_t day)
{
    if (day == 0)
        return 0;
    int first = __builtin_ctz(day);
    int last = 31 - __builtin_clz(day);
    return (last - first + 1) - __builtin_popcount(day);
}

// Counts the pairs among lessons of one room, tutor or group in one week.
template <typename Allowed>
long conflictingPairs(const std::vector<const LessonFacts *> &list, Allowed allowed)
{
    long n = 0;
    for (std::size_t i = 0; i < list.size(); i++)
        for (std::size_t j = i + 1; j < list.size(); j++) {
            const LessonFacts &a = *list[i], &b = *list[j];
            if ((a.isNew || b.isNew) && overlapsInDay(*a.lesson, *b.lesson) && !allowed(a, b))
                n++;
        }
    return n;
}

using LockedCell = std::tuple<int, int, int, int, int, int, int>;  // course, turn part, room, day, unit, duration, week

std::multiset<LockedCell> lockedCells(const ScheduleEntity *lessons, int count)
{
    std::multiset<LockedCell> cells;
    for (int i = 0; i < count; i++) {
        const ScheduleEntity &l = lessons[i];
        if (!l.locked)
            continue;
        for (int w = std::max(l.fromWeek, 1); w <= std::min(l.toWeek, WEEKS_IN_YEAR); w++)
            cells.emplace(l.course_id, l.turn_part_id, l.room_id, l.day, l.units_in_day, l.duration, w);
    }
    return cells;
}

// Whether a lesson stands where a locked lesson of the same turn part stood
// in an earlier week: the optimiser reuses such a place wherever it lies.
bool inheritsLockedPlace(const ScheduleEntity &l)
{
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &o = scheduleEntityArray[i];
        if (o.locked && o.course_id == l.course_id && o.turn_part_id == l.turn_part_id && o.room_id == l.room_id
            && o.day == l.day && o.units_in_day == l.units_in_day && o.fromWeek < l.fromWeek)
            return true;
    }
    return false;
}

} // namespace

std::uint32_t openUnitMask()
{
    std::uint32_t open = 0;
    for (int u = std::max(secondaryFromUnit, 0); u <= secondaryToUnit && u < GRID_UNITS; u++)
        open |= 1u << u;
    for (int u = std::max(primaryFromUnit, 0); u <= primaryToUnit && u < GRID_UNITS; u++)
        open |= 1u << u;
    return open;
}

void forEachPlannedTurn(int week, const std::function<void(const Turn &, int)> &visit)
{
    visitCourseParts([&](CoursePart *part) {
        if (part->course->type != SEMESTER_COURSE || week < part->fromWeek || week > part->toWeek)
            return;
        int required = 2 * getHoursForWeek(&part->dur_str, week);
        visitMapElements<Turn>(part->turns, [&](Turn *turn) { visit(*turn, required); });
    });
}

std::vector<ScheduleEntity> snapshotLessons()
{
    return std::vector<ScheduleEntity>(scheduleEntityArray, scheduleEntityArray + scheduleEntityCount);
}

TimetableCheck checkTimetable(const std::vector<ScheduleEntity> &before)
{
    TimetableCheck check;

    std::vector<LessonFacts> facts;
    facts.reserve(static_cast<std::size_t>(scheduleEntityCount));
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &l = scheduleEntityArray[i];
        LessonFacts f{&l, {}, {}, false, l.locked == 0};
        if (const TurnPart *tp = getTurnPartOfCourse(l.course_id, l.turn_part_id)) {
            // Each id once: a turn part that names a group twice (or a turn
            // a tutor twice) must not make a lesson clash with itself.
            for (int k = 0; k < tp->groups.count; k++)
                addNamedId(f.groups, tp->groups.items[k], getGroupById(tp->groups.items[k]) != nullptr);
            for (int k = 0; k < tp->turn->tutors.count; k++)
                addNamedId(f.tutors, tp->turn->tutors.items[k], getTutorById(tp->turn->tutors.items[k]) != nullptr);
            f.elective = tp->turn->coursePart->course->selectable != 0;
        }
        facts.push_back(std::move(f));
    }

    // Units outside the primary and secondary hours are never used for new lessons.
    const std::uint32_t openUnits = openUnitMask();

    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        std::unordered_map<int, std::vector<const LessonFacts *>> byRoom, byTutor, byGroup, byTurnPart;
        std::map<std::pair<int, int>, std::uint32_t> groupDays, tutorDays;  // (id, day) -> busy units
        for (const LessonFacts &f : facts) {
            const ScheduleEntity &l = *f.lesson;
            if (week < l.fromWeek || week > l.toWeek)
                continue;
            byRoom[l.room_id].push_back(&f);
            byTurnPart[l.turn_part_id].push_back(&f);
            for (int t : f.tutors)
                byTutor[t].push_back(&f);
            for (int g : f.groups)
                byGroup[g].push_back(&f);
            std::uint32_t mask = unitsOf(l);
            for (int t : f.tutors)
                tutorDays[{t, l.day}] |= mask;
            for (int g : f.groups)
                groupDays[{g, l.day}] |= mask;
            if (!f.isNew)
                continue;
            check.newLessonWeeks++;
            // A lesson that took over an earlier week's place of its turn
            // part keeps it, on Saturday and in closed hours too.
            const bool inherited = inheritsLockedPlace(l);
            if (l.day == 5 && !genSaturdays && !inherited)
                check.saturdayLessons++;
            if (l.day < 0 || l.day >= GRID_DAYS || l.units_in_day + l.duration > GRID_UNITS
                || ((mask & ~openUnits) && !inherited))
                check.closedUnits++;
            bool blocked = false;
            for (int u = std::max(l.units_in_day, 0); u < l.units_in_day + l.duration && u < GRID_UNITS; u++) {
                for (int t : f.tutors)
                    blocked |= getWeekGridCode(&getTutorById(t)->reservations, week, l.day, u) == GRID_BLOCKED;
                for (int g : f.groups)
                    blocked |= getWeekGridCode(&getGroupById(g)->reservations, week, l.day, u) == GRID_BLOCKED;
                if (const Room *room = getRoomById(roomArray, roomCount, l.room_id))
                    blocked |= getWeekGridCode(&room->reservations, week, l.day, u) > 0;
            }
            if (blocked)
                check.blockedCells++;
        }
        auto never = [](const LessonFacts &, const LessonFacts &) { return false; };
        for (auto &[room, list] : byRoom)
            check.roomDoubleBookings += conflictingPairs(list, never);
        for (auto &[tutor, list] : byTutor)
            check.tutorDoubleBookings += conflictingPairs(list, never);
        for (auto &[group, list] : byGroup)
            check.groupDoubleBookings +=
                conflictingPairs(list, [](const LessonFacts &a, const LessonFacts &b) { return a.elective && b.elective; });
        for (auto &[turnPart, list] : byTurnPart)
            for (std::size_t i = 0; i < list.size(); i++)
                for (std::size_t j = i + 1; j < list.size(); j++)
                    if ((list[i]->isNew || list[j]->isNew) && list[i]->lesson->day == list[j]->lesson->day)
                        check.sameDayTurnPart++;
        for (auto &[key, mask] : groupDays)
            check.groupGapUnits += gapUnits(mask);
        for (auto &[key, mask] : tutorDays)
            check.tutorGapUnits += gapUnits(mask);

        // Units each turn part of a semester course misses this week.
        forEachPlannedTurn(week, [&](const Turn &turn, int required) {
            for (int k = 0; k < turn.turnParts.count; k++) {
                auto *tp = static_cast<TurnPart *>(GetElementByIndex(&turn.turnParts, k));
                int placed = 0;
                auto found = byTurnPart.find(tp->id);
                if (found != byTurnPart.end())
                    for (const LessonFacts *f : found->second)
                        placed += f->lesson->duration;
                check.plannedUnits += required;
                if (placed < required)
                    check.missingUnits += required - placed;
            }
        });
    }

    std::multiset<LockedCell> was = lockedCells(before.data(), static_cast<int>(before.size()));
    std::multiset<LockedCell> now = lockedCells(scheduleEntityArray, scheduleEntityCount);
    std::vector<LockedCell> gone, added;
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(added));
    check.lockedMissing = static_cast<long>(gone.size());
    check.lockedAdded = static_cast<long>(added.size());
    return check;
}

namespace {

// Blocked units of a day, a bit each, of one reservation list in one week.
std::uint32_t reservedUnits(const PeriodGridList *list, int week, int day, bool anyCode)
{
    const WeekGrid *grid = getWeekGridForWeek(list, week);
    std::uint32_t mask = 0;
    if (grid)
        for (int u = 0; u < GRID_UNITS; u++)
            if (anyCode ? grid->codes[day][u] > 0 : grid->codes[day][u] == GRID_BLOCKED)
                mask |= 1u << u;
    return mask;
}

// Start units of the runs of `length` units that lie wholly in `free`.
std::uint32_t runStarts(std::uint32_t free, int length)
{
    std::uint32_t starts = free;
    for (int k = 1; k < length && starts; k++)
        starts &= free >> k;
    return starts;
}

// The most lessons that can each take a day of its own (a matching of
// lessons to days, by augmenting paths; a handful of each at most).
int lessonsOnDaysOfTheirOwn(const std::vector<unsigned> &daysOf)
{
    std::vector<int> dayTaker(GRID_DAYS, -1);
    std::function<bool(int, unsigned &)> assign = [&](int lesson, unsigned &seen) {
        for (int d = 0; d < GRID_DAYS; d++) {
            if (!(daysOf[lesson] & (1u << d)) || (seen & (1u << d)))
                continue;
            seen |= 1u << d;
            if (dayTaker[d] < 0 || assign(dayTaker[d], seen)) {
                dayTaker[d] = lesson;
                return true;
            }
        }
        return false;
    };
    int matched = 0;
    for (int i = 0; i < static_cast<int>(daysOf.size()); i++) {
        unsigned seen = 0;
        if (assign(i, seen))
            matched++;
    }
    return matched;
}

} // namespace

namespace {

// One new lesson of the week that some room and open hour can take.
struct PlaceableLesson {
    int length;
    std::uint64_t rooms;  // bit r: room-array index r may take it
    int tutor;            // its first tutor's index, -1 none
    int group;            // its first group's index when the course is not elective, -1 otherwise
};

// The most units lessons of the given lengths (bit l: length l) can fill
// in the free units of a day: each lesson lies within one stretch of free
// units, so a stretch holds at most the largest sum of lengths that fits.
long packableUnits(std::uint32_t free, std::uint32_t lengths)
{
    std::uint32_t sums = 1;  // bit t: t units are a sum of lengths
    for (int t = 1; t <= GRID_UNITS; t++)
        for (int l = 1; l <= t; l++)
            if ((lengths & (1u << l)) && (sums & (1u << (t - l)))) {
                sums |= 1u << t;
                break;
            }
    long units = 0;
    while (free) {
        int start = __builtin_ctz(free);
        int stretch = __builtin_ctz(~(free >> start));
        free &= ~runMaskOf(start, stretch);
        std::uint32_t fits = sums & ((stretch >= 31 ? ~0u : (1u << (stretch + 1)) - 1));
        units += 31 - __builtin_clz(fits);
    }
    return units;
}

// Free units of one room, tutor or group in the week, per day.
using DayUnits = std::array<std::uint32_t, GRID_DAYS>;

long packableUnits(const DayUnits &free, std::uint32_t lengths)
{
    long units = 0;
    for (std::uint32_t day : free)
        units += packableUnits(day, lengths);
    return units;
}

// Units the lessons of one tutor (or group) ask beyond what its free time
// can hold, summed over the tutors: sets that share no lesson.
long personalShort(const std::vector<PlaceableLesson> &lessons, bool byTutor,
                   const std::function<DayUnits(int)> &freeOf)
{
    std::unordered_map<int, std::pair<long, std::uint32_t>> asked;  // units, lengths
    for (const PlaceableLesson &l : lessons) {
        int key = byTutor ? l.tutor : l.group;
        if (key < 0)
            continue;
        auto &entry = asked[key];
        entry.first += l.length;
        entry.second |= 1u << l.length;
    }
    long total = 0;
    for (const auto &[key, entry] : asked)
        total += std::max(0L, entry.first - packableUnits(freeOf(key), entry.second));
    return total;
}

// The most units by which the lessons that can only use a set of rooms
// exceed what that set's free cells can hold, over the room sets the
// lessons have.
long roomCellsShort(const std::vector<PlaceableLesson> &lessons, const std::vector<DayUnits> &roomFree)
{
    std::vector<std::uint64_t> sets;
    for (const PlaceableLesson &l : lessons)
        if (std::find(sets.begin(), sets.end(), l.rooms) == sets.end())
            sets.push_back(l.rooms);
    long most = 0;
    for (std::uint64_t set : sets) {
        long asked = 0, cells = 0;
        std::uint32_t lengths = 0;
        for (const PlaceableLesson &l : lessons)
            if ((l.rooms & ~set) == 0) {
                asked += l.length;
                lengths |= 1u << l.length;
            }
        for (std::size_t r = 0; r < roomFree.size(); r++)
            if (set & (std::uint64_t{1} << r))
                cells += packableUnits(roomFree[r], lengths);
        most = std::max(most, asked - cells);
    }
    return most;
}

} // namespace

MissingBound missingUnitsBound(int deviationPercent)
{
    MissingBound bound;
    const std::uint32_t openUnits = openUnitMask();
    const int days = genSaturdays ? GRID_DAYS : 5;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        // Locked lessons of the week keep their rooms, tutors and groups busy.
        std::unordered_map<int, std::vector<const ScheduleEntity *>> locked;  // by turn part, this week's
        std::unordered_map<int, std::vector<const ScheduleEntity *>> lockedEarlier;
        std::vector<DayUnits> roomBusy(static_cast<std::size_t>(roomCount));
        std::vector<DayUnits> tutorBusy(static_cast<std::size_t>(tutorCount));
        std::vector<DayUnits> groupBusy(static_cast<std::size_t>(groupCount));
        for (auto *busy : {&roomBusy, &tutorBusy, &groupBusy})
            for (auto &days : *busy)
                days.fill(0);
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &l = scheduleEntityArray[i];
            if (!l.locked)
                continue;
            if (l.fromWeek < week)
                lockedEarlier[l.turn_part_id].push_back(&l);
            if (l.fromWeek > week || week > l.toWeek)
                continue;
            locked[l.turn_part_id].push_back(&l);
            if (l.day < 0 || l.day >= GRID_DAYS)
                continue;
            std::uint32_t run = unitsOf(l);
            int r = getRoomIndexFromId(roomArray, roomCount, l.room_id);
            if (r >= 0)
                roomBusy[r][l.day] |= run;
            if (const TurnPart *tp = getTurnPartOfCourse(l.course_id, l.turn_part_id)) {
                for (int k = 0; k < tp->turn->tutors.count; k++)
                    if (const Tutor *t = getTutorById(tp->turn->tutors.items[k]))
                        tutorBusy[t - tutorArray][l.day] |= run;
                for (int k = 0; k < tp->groups.count; k++)
                    if (const Group *g = getGroupById(tp->groups.items[k]))
                        groupBusy[g - groupArray][l.day] |= run;
            }
        }
        // Free units: open, not reserved, not taken by a locked lesson.
        std::vector<DayUnits> roomFree(static_cast<std::size_t>(roomCount));
        for (int r = 0; r < roomCount; r++)
            for (int d = 0; d < GRID_DAYS; d++)
                roomFree[r][d] = d < days ? openUnits & ~reservedUnits(&roomArray[r].reservations, week, d, true) : 0;
        auto personalFree = [&](const PeriodGridList *reservations, const DayUnits &busy) {
            DayUnits free{};
            for (int d = 0; d < days; d++)
                free[d] = openUnits & ~reservedUnits(reservations, week, d, false) & ~busy[d];
            return free;
        };

        std::vector<PlaceableLesson> placeable;
        long sameDay = 0, cutOff = 0;
        forEachPlannedTurn(week, [&](const Turn &turn, int required) {
            const CoursePart *part = turn.coursePart;
            std::vector<int> lengths = splitHoursText(getHoursTextForWeek(&part->dur_str, week));
            std::vector<const Tutor *> tutors;
            for (int k = 0; k < turn.tutors.count; k++)
                if (const Tutor *t = getTutorById(turn.tutors.items[k]))
                    tutors.push_back(t);
            const Room *fixedRoom = turn.room_id > 0 ? getRoomById(roomArray, roomCount, turn.room_id) : nullptr;
            const bool elective = part->course->selectable != 0;
            for (int k = 0; k < turn.turnParts.count; k++) {
                auto *tp = static_cast<const TurnPart *>(GetElementByIndex(&turn.turnParts, k));
                int remaining = required;
                unsigned lockedDays = 0;
                for (const ScheduleEntity *l : locked[tp->id]) {
                    remaining -= l->duration;
                    if (l->day >= 0 && l->day < GRID_DAYS)
                        lockedDays |= 1u << l->day;
                }
                if (remaining <= 0)
                    continue;
                if (remaining == 1) {
                    bound.halfHour++;
                    cutOff++;
                    continue;
                }
                std::vector<const Group *> groups;
                long students = 0;
                for (int g = 0; g < tp->groups.count; g++) {
                    const Group *group = getGroupById(tp->groups.items[g]);
                    if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) {
                        groups.push_back(group);
                        students += std::max(group->size, 0);
                    }
                }
                long seats = tp->use_cust_stud_num ? tp->actual_students : students * (100 - deviationPercent) / 100;
                // The units the lesson's own people have free, per day.
                std::uint32_t personal[GRID_DAYS];
                for (int d = 0; d < GRID_DAYS; d++) {
                    personal[d] = ~0u;
                    for (const Tutor *t : tutors)
                        personal[d] &= ~reservedUnits(&t->reservations, week, d, false) & ~tutorBusy[t - tutorArray][d];
                    for (const Group *g : groups)
                        personal[d] &= ~reservedUnits(&g->reservations, week, d, false);
                }
                // Rooms that may take the lesson at all.
                int largest = 0;
                for (int r = 0; r < roomCount; r++)
                    largest = std::max(largest, roomArray[r].num_of_seats);
                std::uint64_t rooms = 0;
                for (int r = 0; r < roomCount && r < 64; r++) {
                    const Room &room = roomArray[r];
                    if (room.id == -1)
                        continue;
                    bool fits;
                    if (fixedRoom) {
                        fits = room.num_of_seats >= fixedRoom->num_of_seats;
                    } else {
                        fits = room.num_of_seats >= seats || (seats > largest && room.num_of_seats == largest);
                        fits = fits && (!room.strict || room.room_properties.count <= part->prerequisites.count);
                        for (int q = 0; q < part->prerequisites.count && fits; q++)
                            fits = IntListContains(&room.room_properties, part->prerequisites.items[q]);
                    }
                    if (fits)
                        rooms |= std::uint64_t{1} << r;
                }

                std::vector<int> cut;
                int assigned = 0;
                for (int hours : lengths) {
                    if (assigned >= remaining)
                        break;
                    int length = std::min(2 * hours, remaining - assigned);
                    assigned += length;
                    cut.push_back(length);
                }
                std::vector<unsigned> daysOf;
                std::vector<int> placeableLengths;
                for (int length : cut) {
                    // An earlier week's place of a locked lesson of the turn
                    // part may be taken wherever it lies.
                    bool reusable = false;
                    for (const ScheduleEntity *l : lockedEarlier[tp->id])
                        reusable |= l->duration == length;
                    if (reusable)
                        continue;
                    unsigned placeDays = 0;
                    for (int r = 0; r < roomCount && r < 64; r++)
                        if (rooms & (std::uint64_t{1} << r))
                            for (int d = 0; d < days; d++)
                                if (runStarts(roomFree[r][d] & ~roomBusy[r][d] & personal[d], length))
                                    placeDays |= 1u << d;
                    // Two lessons of a turn part never share a day.
                    placeDays &= ~lockedDays;
                    if (rooms == 0) {
                        bound.noRoom += length;
                        cutOff += length;
                    } else if (placeDays == 0) {
                        bound.noOpenHour += length;
                        cutOff += length;
                    } else {
                        daysOf.push_back(placeDays);
                        placeableLengths.push_back(length);
                        int tutor = tutors.empty() ? -1 : static_cast<int>(tutors[0] - tutorArray);
                        int group = groups.empty() || elective ? -1 : static_cast<int>(groups[0] - groupArray);
                        placeable.push_back({length, rooms, tutor, group});
                    }
                }
                if (!daysOf.empty()) {
                    int fit = lessonsOnDaysOfTheirOwn(daysOf);
                    std::sort(placeableLengths.begin(), placeableLengths.end());
                    for (int i = 0; i + fit < static_cast<int>(placeableLengths.size()); i++)
                        sameDay += placeableLengths[i];
                }
            }
        });

        // The lessons that have a place each still compete: for rooms, and
        // for the time of their first tutor and of their first group.
        std::vector<DayUnits> roomLeft(roomFree);
        for (int r = 0; r < roomCount; r++)
            for (int d = 0; d < GRID_DAYS; d++)
                roomLeft[r][d] &= ~roomBusy[r][d];
        long competing = std::max(
            {sameDay, roomCellsShort(placeable, roomLeft),
             personalShort(placeable, true,
                           [&](int t) { return personalFree(&tutorArray[t].reservations, tutorBusy[t]); }),
             personalShort(placeable, false,
                           [&](int g) { return personalFree(&groupArray[g].reservations, groupBusy[g]); })});
        bound.sameDay += sameDay;
        bound.competing += competing;
        bound.total += cutOff + competing;
    }
    return bound;
}
