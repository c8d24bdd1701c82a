/*
 * Implements the checks for a lesson placed by hand. collectScheduleConflicts first tests that the
 * run fits the day. It then runs the blocked-period tests for the room, each tutor of the turn and
 * each group of the turn part, and finally scans the stored lessons for a room, tutor or group
 * clash. The three blocked tests share periodsBlockRun and differ only in which grid code blocks.
 * The three clash searches share findOtherLesson and differ only in what makes another lesson
 * match. Findings are appended in that fixed order.
 */
#include "engine/schedulechecks.h"

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/records.h"
#include "model/weekgrid.h"

namespace {

// 1 when any period of the list overlapping the weeks has, at a unit of the
// run, a code the predicate calls blocking. Every overlapping period counts:
// a lesson over weeks 1..10 meets a period of weeks 8..12 as well as one of
// weeks 1..7.
template <typename Blocks>
int periodsBlockRun(const PeriodGridList *list, int day, int startUnit, int duration, int fromWeek, int toWeek,
                    Blocks blocks)
{
    // The bounds test comes first so that codes[day][unit] below is only ever indexed inside the
    // day; a run outside it reports no block.
    if (!list || !isScheduleRunInDay(day, startUnit, duration))
        return 0;
    // Walks the smaller of the declared count and the stored items, so a count of 5 over 3 stored
    // periods reads only 3.
    int count = list->count < static_cast<int>(list->items.size()) ? list->count
                                                                    : static_cast<int>(list->items.size());
    for (int p = 0; p < count; ++p) {
        const PeriodGrid &period = list->items[p];
        if (!rangesOverlap(period.fromWeek, period.toWeek, fromWeek, toWeek))
            continue;
        // One blocking unit blocks the whole run: a run starting at 4 for 3 units tests units 4, 5
        // and 6.
        for (int unit = startUnit; unit < startUnit + duration; ++unit)
            if (blocks(period.grid.codes[day][unit]))
                return 1;
    }
    return 0;
}

// A null turn part gives a null turn, so lookups of lessons whose turn part is gone can be chained
// without their own test.
const Turn *turnOf(const TurnPart *turnPart)
{
    return turnPart ? turnPart->turn : nullptr;
}

// Linear scan over every stored lesson, giving the index of the first one at the same time that
// `matches` accepts; each conflict search therefore costs one full pass.
template <typename Matches>
int findOtherLesson(const ScheduleEntity *lesson, Matches matches)
{
    if (!lesson || !scheduleEntityArray)
        return -1;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity *other = &scheduleEntityArray[i];
        if (isOtherLessonAtSameTime(lesson, other) && matches(other))
            return i;
    }
    return -1;
}

} // namespace

int isScheduleRunInDay(int day, int startUnit, int duration)
{
    // Example: day 5, start 28, duration 2 gives 30 <= 30 and fits; start 29 would need unit 30
    // and is refused.
    return day >= 0 && day < GRID_DAYS && startUnit >= 0 && duration >= 1 && startUnit + duration <= GRID_UNITS
               ? 1
               : 0;
}

int isRoomReservedForRun(const Room *room, int day, int startUnit, int duration, int fromWeek, int toWeek)
{
    // Code 1 (reserved for regular students) leaves the room to the planner.
    return room ? periodsBlockRun(&room->reservations, day, startUnit, duration, fromWeek, toWeek,
                                  [](int code) { return code > GRID_BLOCKED; })
                : 0;
}

int isTutorBlockedForRun(const Tutor *tutor, int day, int startUnit, int duration, int fromWeek, int toWeek)
{
    // A wanted period (5) is the opposite of an obstacle.
    return tutor ? periodsBlockRun(&tutor->reservations, day, startUnit, duration, fromWeek, toWeek,
                                   [](int code) { return code == GRID_BLOCKED; })
                 : 0;
}

int isGroupBlockedForRun(const Group *group, int day, int startUnit, int duration, int fromWeek, int toWeek)
{
    // Any code other than GRID_FREE blocks a group, which is stricter than the room and tutor
    // rules above.
    return group ? periodsBlockRun(&group->reservations, day, startUnit, duration, fromWeek, toWeek,
                                   [](int code) { return code != GRID_FREE; })
                 : 0;
}

int isOtherLessonAtSameTime(const ScheduleEntity *lesson, const ScheduleEntity *other)
{
    // The id test keeps a stored lesson that is checked again from clashing with its own record.
    if (!lesson || !other || other->id == lesson->id || other->day != lesson->day)
        return 0;
    if (!rangesOverlap(other->fromWeek, other->toWeek, lesson->fromWeek, lesson->toWeek))
        return 0;
    // Ends are exclusive: start 4 for 3 units covers 4..6, so a lesson starting at 7 fails 7 < 7
    // and touching runs do not clash.
    return other->units_in_day < lesson->units_in_day + lesson->duration &&
                   lesson->units_in_day < other->units_in_day + other->duration
               ? 1
               : 0;
}

int findRoomConflict(const ScheduleEntity *lesson)
{
    return findOtherLesson(lesson, [lesson](const ScheduleEntity *other) { return other->room_id == lesson->room_id; });
}

int findTutorConflict(const ScheduleEntity *lesson, const TurnPart *turnPart)
{
    const Turn *turn = turnOf(turnPart);
    // A turn without tutors cannot clash, so -1 comes back without a scan.
    if (!turn || turn->tutors.count < 1)
        return -1;
    return findOtherLesson(lesson, [turn](const ScheduleEntity *other) {
        // Each other lesson's turn is looked up afresh from its course and turn-part ids; one that
        // cannot be found never matches.
        const Turn *otherTurn = turnOf(getTurnPartOfCourse(other->course_id, other->turn_part_id));
        return otherTurn && IntListContainsAny(&otherTurn->tutors, &turn->tutors);
    });
}

int findGroupConflict(const ScheduleEntity *lesson, const TurnPart *turnPart)
{
    // A turn part without groups cannot clash, so no scan is made.
    if (!turnPart || turnPart->groups.count < 1)
        return -1;
    return findOtherLesson(lesson, [turnPart](const ScheduleEntity *other) {
        const TurnPart *otherPart = getTurnPartOfCourse(other->course_id, other->turn_part_id);
        return otherPart && IntListContainsAny(&otherPart->groups, &turnPart->groups);
    });
}

std::vector<ScheduleFinding> collectScheduleConflicts(const ScheduleEntity *lesson)
{
    std::vector<ScheduleFinding> findings;
    if (!lesson)
        return findings;
    const int day = lesson->day, start = lesson->units_in_day, duration = lesson->duration;
    const int first = lesson->fromWeek, last = lesson->toWeek;
    // The refusal is the only finding: no lookups or further checks follow.
    if (!isScheduleRunInDay(day, start, duration)) {
        findings.push_back({SCHEDULE_FINDING_REFUSAL, "ERROR_TITLE", "ESC_OUT_OF_BOUNDS"});
        return findings;
    }
    // Every later finding is a question, which the planner may answer with yes.
    auto ask = [&findings](const char *key) { findings.push_back({SCHEDULE_FINDING_QUESTION, "WARNING_TITLE", key}); };

    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    const Turn *turn = turnOf(turnPart);

    // A room id that cannot be found gives null, which counts as not reserved.
    if (isRoomReservedForRun(getRoomById(roomArray, roomCount, lesson->room_id), day, start, duration, first, last))
        ask("ESC_ROOM_RESERVED");

    bool tutorBlocked = false;
    // The loop stops at the first blocked tutor, so one question stands for any number of blocked
    // tutors; groups below work the same way.
    for (int t = 0; turn && t < turn->tutors.count && !tutorBlocked; ++t)
        tutorBlocked = isTutorBlockedForRun(getTutorById(turn->tutors.items[t]), day, start, duration, first, last);
    if (tutorBlocked)
        ask("ESC_TUTOR_BLOCKED");

    bool groupBlocked = false;
    for (int g = 0; turnPart && g < turnPart->groups.count && !groupBlocked; ++g)
        groupBlocked = isGroupBlockedForRun(getGroupById(turnPart->groups.items[g]), day, start, duration, first, last);
    if (groupBlocked)
        ask("ESC_GROUP_BLOCKED");

    // The clash searches come after the blocked-period questions, keeping the order the findings
    // are presented in.
    if (findRoomConflict(lesson) >= 0)
        ask("ESC_ROOM_ALLOCATED");
    if (findTutorConflict(lesson, turnPart) >= 0)
        ask("ESC_TUTOR_ALLOCATED");
    if (findGroupConflict(lesson, turnPart) >= 0)
        ask("ESC_GROUP_ALLOCATED");
    return findings;
}
