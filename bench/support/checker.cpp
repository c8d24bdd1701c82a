// The independent timetable check. Written from the rules, not from the
// optimiser's code: it looks at weeks, cells and lesson pairs directly.
#include "checker.h"

#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/options.h"
#include "model/records.h"
#include "model/weekgrid.h"

#include <algorithm>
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
