// Choosing between the two solutions of a week and collecting the lessons.
#include "engine/optcollect.h"

// Ties keep the slot already held, since only a strictly worse score replaces the candidate; slot
// starts at 0, so slot 0 is rebuilt when no score counts as worse than the starting candidate. The
// tie-breakers here run tutor gaps before group gaps, the reverse of bestSolutionSlot.
int pickWorseSolution()
{
    SolutionScore candidate{BEST_GAPS_NONE, 0, 0};
    int slot = 0;
    for (int s = 0; s < 2; s++) {
        const SolutionScore &sc = solutionScores[s];
        bool worse = sc.placedCount < candidate.placedCount
                     || (sc.placedCount == candidate.placedCount && sc.tutorGapUnits > candidate.tutorGapUnits)
                     || (sc.placedCount == candidate.placedCount && sc.tutorGapUnits == candidate.tutorGapUnits
                         && sc.groupGapUnits > candidate.groupGapUnits);
        if (worse) {
            candidate = sc;
            slot = s;
        }
    }
    return slot;
}

void copySolutionScore(SolutionScore *destination, const SolutionScore *source)
{
    *destination = *source;
}

std::size_t OptResultBuffer::PlacementHash::operator()(const Placement &p) const
{
    // These are the 64-bit FNV-1a offset and prime. Each field goes through unsigned first, so a
    // negative value mixes in as its bit pattern, and equal placements hash alike, as operator==
    // requires.
    std::size_t h = 1469598103934665603ull;
    for (int v : {p.course, p.turnPart, p.room, p.day, p.unit, p.duration, p.locked})
        h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(v))) * 1099511628211ull;
    return h;
}

// The vector is sized to capacity once and never shrinks, so addOrMerge can write lessons[count]
// directly; count alone says how many entries are in use.
OptResultBuffer::OptResultBuffer() : lessons(SCHEDULE_CAPACITY) {}

void OptResultBuffer::clear()
{
    count = 0;
    ids = IdClaims{};
    byPlacement.clear();
}

int OptResultBuffer::addOrMerge(const ScheduleEntity &lesson)
{
    if (optReferenceMode) {
        int at = addOrMergeSchedule(lessons.data(), count, &lesson, SCHEDULE_CAPACITY);
        if (at >= 0)
            ids.add(lessons[at].id);
        return at;
    }
    // Weeks are left out of the key, so lessons that differ only in weeks share a bucket and can
    // be widened into one.
    Placement key{lesson.course_id, lesson.turn_part_id, lesson.room_id, lesson.day,
                  lesson.units_in_day, lesson.duration, lesson.locked};
    auto found = byPlacement.find(key);
    if (found != byPlacement.end()) {
        // Same placement: the first one (buffer order) whose weeks touch.
        for (int i : found->second) {
            if (canMergeScheduleWeeks(&lessons[i], &lesson)) {
                mergeScheduleWeeks(&lessons[i], &lesson);
                return i;
            }
        }
    }
    // Capacity is checked before an id is taken, so a full buffer leaves the id claims unchanged.
    if (count >= SCHEDULE_CAPACITY)
        return -1;
    const int id = ids.take();
    if (id == NO_FREE_ID)
        return -1;
    ScheduleEntity &slot = lessons[count];
    slot = lesson;
    slot.id = id;
    // Indices are appended as count grows, so each bucket stays ascending and the merge loop meets
    // lessons in buffer order.
    byPlacement[key].push_back(count);
    return count++;
}

void itemToScheduleEntity(ScheduleEntity *lesson, int item, int slot, int week)
{
    const OptimizerItem &it = optimizerItems[item];
    const ItemPlacement &place = it.slots[slot];
    initScheduleEntity(lesson);
    lesson->course_id = it.courseId;
    lesson->turn_part_id = it.turnPartId;
    // A locked lesson keeps its room id even when that room is gone.
    lesson->room_id = place.room ? place.room->id : it.lessonRoomId;
    lesson->day = place.day;
    lesson->units_in_day = place.unit;
    lesson->duration = it.duration;
    lesson->locked = it.locked;
    lesson->fromWeek = week;
    lesson->toWeek = week;
}

// The candidate starts at zero placed, so a slot that placed nothing never wins and best stays -1.
// Example: slot 0 has 12 placed, 4 group gaps and 2 tutor gaps, and slot 1 has 12, 4 and 1. Slot 0
// beats the start; slot 1 ties on placed and group gaps but has fewer tutor gaps, so 1 is
// returned.
int bestSolutionSlot()
{
    SolutionScore candidate{0, 0, 0};
    int best = -1;
    for (int s = 0; s < 2; s++) {
        const SolutionScore &sc = solutionScores[s];
        bool better = sc.placedCount > candidate.placedCount
                      || (sc.placedCount == candidate.placedCount && sc.groupGapUnits < candidate.groupGapUnits)
                      || (sc.placedCount == candidate.placedCount && sc.groupGapUnits == candidate.groupGapUnits
                          && sc.tutorGapUnits < candidate.tutorGapUnits);
        if (better) {
            candidate = sc;
            best = s;
        }
    }
    return candidate.placedCount == 0 || best < 0 ? 0 : best;
}

int collectBestSolution(OptResultBuffer *buffer, int week, int *groupGapHours, int *tutorGapHours)
{
    const int best = bestSolutionSlot();
    for (int i = 0; i < engineItemCount; i++) {
        if (!optimizerItems[i].slots[best].placed)
            continue;
        ScheduleEntity lesson;
        itemToScheduleEntity(&lesson, i, best, week);
        if (buffer->addOrMerge(lesson) < 0)
            return -1;
    }
    if (groupGapHours)
        *groupGapHours = static_cast<int>(solutionScores[best].groupGapUnits / 2);
    if (tutorGapHours)
        *tutorGapHours = static_cast<int>(solutionScores[best].tutorGapUnits / 2);
    return 0;
}
