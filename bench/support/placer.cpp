/*
 * Places lessons into the global lesson array without clashes by keeping one bitmap per room,
 * tutor and group: a 32-bit word per (week, day), with one bit per unit. The constructor fills
 * these bitmaps from the reservation grids and from every lesson already stored, so build the
 * placer only after the year's rooms, tutors, groups and earlier lessons exist. place() picks and
 * orders candidate rooms, tries the days in shuffled order and the units from the window's start,
 * and tests every week of the range at the chosen strictness. On the first fit it appends the
 * lesson and books it, so the next call sees it. Lessons written to the array by other code after
 * construction are not booked.
 */
#include "placer.h"

#include <algorithm>

namespace {

// Bits firstUnit .. firstUnit+duration-1. For example, firstUnit 4 and duration 3 give 0b111 << 4
// = 0x70. The shift is done in 64 bits so a duration of 32 does not shift a 32-bit value by its
// full width; bits above 31 are dropped by the cast.
std::uint32_t unitMask(int firstUnit, int duration)
{
    std::uint64_t bits = ((std::uint64_t{1} << duration) - 1) << firstUnit;
    return static_cast<std::uint32_t>(bits);
}

// Masks of the cells a period list blocks, per day of one grid.
template <typename Blocks>
void blockPeriods(const PeriodGridList &list, Blocks blocks, std::vector<std::uint32_t> &words)
{
    // Weeks are clamped to 1..WEEKS_IN_YEAR so the word index stays inside the vector. A day whose
    // codes all fail the predicate is skipped before the week loop.
    for (int i = 0; i < list.count; i++) {
        const PeriodGrid &period = list.items[static_cast<size_t>(i)];
        int from = std::max(1, period.fromWeek), to = std::min(WEEKS_IN_YEAR, period.toWeek);
        for (int day = 0; day < GRID_DAYS; day++) {
            std::uint32_t mask = 0;
            for (int unit = 0; unit < GRID_UNITS; unit++)
                if (blocks(period.grid.codes[day][unit]))
                    mask |= std::uint32_t{1} << unit;
            if (!mask)
                continue;
            for (int week = from; week <= to; week++)
                words[static_cast<size_t>((week - 1) * GRID_DAYS + day)] |= mask;
        }
    }
}

// True when the room has every required property; an empty requirement list is met by any room.
bool roomOffers(const Room &room, const IntList &required)
{
    for (int i = 0; i < required.count; i++)
        if (!IntListContains(&room.room_properties, required.items[i]))
            return false;
    return true;
}

} // namespace

// The mask must be free in every week of the range; one overlapping word is enough to refuse. An
// empty range (from > to) counts as free.
bool LessonPlacer::Occupancy::free(int fromWeek, int toWeek, int day, std::uint32_t mask) const
{
    for (int week = fromWeek; week <= toWeek; week++)
        if (words[static_cast<size_t>((week - 1) * GRID_DAYS + day)] & mask)
            return false;
    return true;
}

void LessonPlacer::Occupancy::book(int fromWeek, int toWeek, int day, std::uint32_t mask)
{
    for (int week = fromWeek; week <= toWeek; week++)
        words[static_cast<size_t>((week - 1) * GRID_DAYS + day)] |= mask;
}

// Linear search; -1 tells callers the id is unknown, and they then skip that room, tutor or group.
int LessonPlacer::indexOf(const std::vector<int> &ids, int id)
{
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

// Group ids not found in the group array add no seats, so a part with only unknown groups needs 0.
int turnPartSeats(const TurnPart *turnPart)
{
    if (turnPart->use_cust_stud_num)
        return turnPart->actual_students;
    int seats = 0;
    for (int i = 0; i < turnPart->groups.count; i++) {
        int g = getGroupIndexFromId(turnPart->groups.items[i]);
        if (g >= 0)
            seats += groupArray[g].size;
    }
    return seats;
}

// Rooms treat codes 1 to 4 as blocked, tutors only code 1, and groups any non-zero code. The id
// vectors are pushed in array order, so position i of each bitmap vector belongs to element i of
// its array at construction time.
LessonPlacer::LessonPlacer()
{
    for (int i = 0; i < roomCount; i++) {
        roomIds_.push_back(roomArray[i].id);
        rooms_.emplace_back();
        blockPeriods(roomArray[i].reservations, [](int code) { return code >= 1 && code <= 4; }, rooms_.back().words);
    }
    for (int i = 0; i < tutorCount; i++) {
        tutorIds_.push_back(tutorArray[i].id);
        tutors_.emplace_back();
        blockPeriods(tutorArray[i].reservations, [](int code) { return code == 1; }, tutors_.back().words);
    }
    for (int i = 0; i < groupCount; i++) {
        groupIds_.push_back(groupArray[i].id);
        groups_.emplace_back();
        blockPeriods(groupArray[i].reservations, [](int code) { return code != 0; }, groups_.back().words);
    }
    // Every stored lesson is booked, locked or not, so new placements avoid all existing lessons.
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        book(lesson, getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id));
    }
}

void LessonPlacer::book(const ScheduleEntity &lesson, const TurnPart *turnPart)
{
    // A lesson with an invalid day or duration, or one running past the last unit, is ignored
    // rather than booked partly.
    if (lesson.day < 0 || lesson.day >= GRID_DAYS || lesson.duration < 1 ||
        lesson.units_in_day + lesson.duration > GRID_UNITS)
        return;
    int from = std::max(1, lesson.fromWeek), to = std::min(WEEKS_IN_YEAR, lesson.toWeek);
    std::uint32_t mask = unitMask(lesson.units_in_day, lesson.duration);
    int r = indexOf(roomIds_, lesson.room_id);
    if (r >= 0)
        rooms_[static_cast<size_t>(r)].book(from, to, lesson.day, mask);
    // Without a turn part only the room is booked; the tutors come from the turn and the groups
    // from the turn part.
    if (!turnPart)
        return;
    const IntList &tutors = turnPart->turn->tutors;
    for (int i = 0; i < tutors.count; i++) {
        int t = indexOf(tutorIds_, tutors.items[i]);
        if (t >= 0)
            tutors_[static_cast<size_t>(t)].book(from, to, lesson.day, mask);
    }
    for (int i = 0; i < turnPart->groups.count; i++) {
        int g = indexOf(groupIds_, turnPart->groups.items[i]);
        if (g >= 0)
            groups_[static_cast<size_t>(g)].book(from, to, lesson.day, mask);
    }
}

ScheduleEntity *LessonPlacer::place(const TurnPart *turnPart, int fromWeek, int toWeek, int duration,
                                    const PlacementWindow &window, PlacementStrictness strictness,
                                    YearRandom &random, int avoidDay)
{
    if (!turnPart || !turnPart->turn || duration < 1 || duration > GRID_UNITS)
        return nullptr;
    // When the lesson array has no free slot, nothing is placed.
    if (!hasFreeSlot(scheduleEntityCount, SCHEDULE_CAPACITY))
        return nullptr;
    const Turn *turn = turnPart->turn;
    const CoursePart *part = turn->coursePart;
    // The week range is clamped the same way as in book(), so free() and book() index the same
    // words.
    fromWeek = std::max(1, fromWeek);
    toWeek = std::min(WEEKS_IN_YEAR, toWeek);
    if (fromWeek > toWeek)
        return nullptr;

    // Rooms that may take the lesson, smallest first, so big halls stay
    // free for big lectures.
    std::vector<int> candidates;
    int seats = turnPartSeats(turnPart);
    for (int i = 0; i < roomCount; i++) {
        const Room &room = roomArray[i];
        // A turn's fixed room is its only candidate and is taken whatever its seats or properties.
        // The other checks apply only in the strict pass.
        if (turn->room_id > 0 && room.id != turn->room_id)
            continue;
        // A strict room is kept for parts that need all it offers.
        if (strictness == PLACE_STRICT && turn->room_id <= 0 &&
            (room.num_of_seats < seats || !roomOffers(room, part->prerequisites) ||
             (room.strict && part->prerequisites.count < room.room_properties.count)))
            continue;
        candidates.push_back(i);
    }
    // No candidate room (for example, every room too small in the strict pass) means no placement
    // at any time.
    if (candidates.empty())
        return nullptr;
    // A stable sort keeps the room array order among rooms with equal seats, so a seed gives the
    // same choice each run.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](int a, int b) { return roomArray[a].num_of_seats < roomArray[b].num_of_seats; });

    // Fisher-Yates shuffle of the window's days with the generator's own random source. avoidDay
    // is left out of the shuffle and appended last, and only when it lies inside the window.
    std::vector<int> days;
    for (int day = window.firstDay; day <= window.lastDay; day++)
        if (day != avoidDay)
            days.push_back(day);
    for (size_t i = days.size(); i > 1; i--)
        std::swap(days[i - 1], days[static_cast<size_t>(random.below(static_cast<int>(i)))]);
    if (avoidDay >= window.firstDay && avoidDay <= window.lastDay)
        days.push_back(avoidDay);

    // Only tutors and groups known to the placer are checked; unknown ids are skipped, not treated
    // as busy.
    std::vector<int> tutorSlots, groupSlots;
    for (int i = 0; i < turn->tutors.count; i++) {
        int t = indexOf(tutorIds_, turn->tutors.items[i]);
        if (t >= 0)
            tutorSlots.push_back(t);
    }
    for (int i = 0; i < turnPart->groups.count; i++) {
        int g = indexOf(groupIds_, turnPart->groups.items[i]);
        if (g >= 0)
            groupSlots.push_back(g);
    }

    // The last start at which the lesson still ends inside both the window and the grid. For
    // example, lastUnit 23 and duration 4 give 20, so the lesson covers units 20 to 23. A negative
    // result or one below firstUnit leaves no start at all.
    int lastStart = std::min(window.lastUnit, GRID_UNITS - 1) - duration + 1;
    // Days are tried in the shuffled order and units from the earliest, so within a day the
    // earliest free start wins.
    for (int day : days) {
        for (int unit = window.firstUnit; unit <= lastStart; unit++) {
            std::uint32_t mask = unitMask(unit, duration);
            // Only the strict pass checks tutors and groups; the room-only and anywhere passes may
            // double-book people.
            if (strictness == PLACE_STRICT) {
                bool peopleFree = true;
                for (int t : tutorSlots)
                    peopleFree = peopleFree && tutors_[static_cast<size_t>(t)].free(fromWeek, toWeek, day, mask);
                for (int g : groupSlots)
                    peopleFree = peopleFree && groups_[static_cast<size_t>(g)].free(fromWeek, toWeek, day, mask);
                if (!peopleFree)
                    continue;
            }
            for (int roomIndex : candidates) {
                int r = indexOf(roomIds_, roomArray[roomIndex].id);
                // The anywhere pass skips the room test, so the smallest candidate is taken at the
                // first unit tried.
                if (strictness != PLACE_ANYWHERE && !rooms_[static_cast<size_t>(r)].free(fromWeek, toWeek, day, mask))
                    continue;
                ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
                if (!lesson)
                    return nullptr;
                lesson->course_id = part->course->id;
                lesson->turn_part_id = turnPart->id;
                lesson->room_id = roomArray[roomIndex].id;
                lesson->day = day;
                lesson->units_in_day = unit;
                lesson->duration = duration;
                // New lessons are unlocked and cover the clamped week range.
                lesson->locked = 0;
                lesson->fromWeek = fromWeek;
                lesson->toWeek = toWeek;
                // Booking at once makes later calls on the same placer see this lesson.
                book(*lesson, turnPart);
                return lesson;
            }
        }
    }
    return nullptr;
}
