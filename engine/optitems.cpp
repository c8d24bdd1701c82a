// Building the optimiser's work items for one week from the course tree and
// the locked lessons.
#include "engine/optitems.h"

#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/lessons.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>

std::vector<OptimizerItem> optimizerItems;
int optimizerItemCount = 0;
int deviationPercent = 20;

// Locked lessons by turn part, in lesson-array order.
static std::unordered_map<int, std::vector<int>> lockedLessonsByTurnPart;
static bool lockedIndexBuilt = false;
// Lessons that became an item this week (by lesson index).
static std::vector<unsigned char> lessonTaken;

void indexLockedLessons()
{
    lockedLessonsByTurnPart.clear();
    for (int i = 0; i < scheduleEntityCount; i++)
        if (scheduleEntityArray[i].locked)
            lockedLessonsByTurnPart[scheduleEntityArray[i].turn_part_id].push_back(i);
    lockedIndexBuilt = true;
}

void dropLockedLessonIndex()
{
    lockedLessonsByTurnPart.clear();
    lockedIndexBuilt = false;
}

static bool lessonCoversWeek(const ScheduleEntity &lesson, int week)
{
    return lesson.fromWeek <= week && week <= lesson.toWeek;
}

// Calls visit(lesson index) for each locked lesson of the turn part that
// covers the week, in lesson-array order.
template <typename Visit>
static void forEachLockedLesson(int turnPartId, int week, Visit visit)
{
    if (lockedIndexBuilt) {
        auto found = lockedLessonsByTurnPart.find(turnPartId);
        if (found == lockedLessonsByTurnPart.end())
            return;
        for (int i : found->second)
            if (lessonCoversWeek(scheduleEntityArray[i], week))
                visit(i);
        return;
    }
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.locked && lesson.turn_part_id == turnPartId && lessonCoversWeek(lesson, week))
            visit(i);
    }
}

int countLockedSchedules(const TurnPart *turnPart, int week)
{
    if (!turnPart)
        return 0;
    int n = 0;
    forEachLockedLesson(turnPart->id, week, [&n](int) { n++; });
    return n;
}

int collectLockedSchedules(const TurnPart *turnPart, int *lessonIndices, int week)
{
    if (!turnPart)
        return 0;
    int n = 0;
    forEachLockedLesson(turnPart->id, week, [&](int i) {
        if (lessonIndices)
            lessonIndices[n] = i;
        n++;
    });
    return n;
}

int getItemCount()
{
    return optimizerItemCount;
}

void freeWeekItems()
{
    std::vector<OptimizerItem>().swap(optimizerItems);
    optimizerItemCount = 0;
}

static int countTurnParts(CoursePart *part)
{
    int n = 0;
    for (int t = 0; t < part->turns.count; t++) {
        auto *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, t));
        if (turn)
            n += turn->turnParts.count;
    }
    return n;
}

int countWeekItems(int week)
{
    int total = 0;
    for (int c = 0; c < courseMap.count; c++) {
        auto *course = static_cast<Course *>(GetElementByIndex(&courseMap, c));
        if (!course)
            continue;
        for (int p = 0; p < course->courseParts.count; p++) {
            auto *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, p));
            if (!part || week < part->fromWeek || week > part->toWeek)
                continue;
            int lessons = static_cast<int>(splitHoursText(getHoursTextForWeek(&part->dur_str, week)).size());
            total += lessons * countTurnParts(part);
        }
    }
    return total;
}

// The groups of a turn part that name a group; the others are reported and
// left out, so no item ever holds a pointer to nothing.
static std::vector<Group *> resolveGroups(const TurnPart *turnPart)
{
    std::vector<Group *> groups;
    for (int k = 0; k < turnPart->groups.count; k++) {
        int id = turnPart->groups.items[k];
        Group *group = getGroupById(id);
        if (group)
            groups.push_back(group);
        else
            std::printf("Optimizer: turn part %d names no group with id %d\n", turnPart->id, id);
    }
    return groups;
}

static std::vector<Tutor *> resolveTutors(const Turn *turn)
{
    std::vector<Tutor *> tutors;
    for (int k = 0; k < turn->tutors.count; k++) {
        int id = turn->tutors.items[k];
        Tutor *tutor = getTutorById(id);
        if (tutor)
            tutors.push_back(tutor);
        else
            std::printf("Optimizer: turn %d names no tutor with id %d\n", turn->id, id);
    }
    return tutors;
}

static int fixedRoomOf(const Turn *turn)
{
    if (turn->room_id < 1)
        return -1;
    int index = getRoomIndexFromId(roomArray, roomCount, turn->room_id);
    if (index < 0)
        std::printf("Optimizer: turn %d names no room with id %d\n", turn->id, turn->room_id);
    return index;
}

// Fields every item of a turn part shares.
static OptimizerItem turnPartItemBase(TurnPart *turnPart, const std::vector<Tutor *> &tutors)
{
    Turn *turn = turnPart->turn;
    CoursePart *part = turn->coursePart;
    Course *course = part->course;
    OptimizerItem item;
    item.tutors = tutors;
    item.tutorCount = static_cast<int>(tutors.size());
    item.groups = resolveGroups(turnPart);
    item.groupCount = static_cast<int>(item.groups.size());
    item.requiredProperties = part->prerequisites.items;
    item.requiredPropertyCount = part->prerequisites.count;
    item.fixedRoomIndex = fixedRoomOf(turn);
    item.parallel = course->selectable ? 1 : 0;
    item.courseId = course->id;
    item.turnPartId = turnPart->id;
    return item;
}

// The groups' sizes come from the document and may be anything an int
// holds: summed wide and held at INT_MAX, which no room reaches, so a
// lesson of huge groups finds no room rather than a small one.
static long long groupSeatsWide(const OptimizerItem &item)
{
    long long seats = 0;
    for (const Group *g : item.groups)
        seats += g->size;
    return std::clamp<long long>(seats, INT_MIN, INT_MAX);
}

static int groupSeats(const OptimizerItem &item)
{
    return static_cast<int>(groupSeatsWide(item));
}

// Makes a locked lesson an item that keeps its place in both slots.
static void appendLockedItem(OptimizerItem item, const TurnPart *turnPart, int lessonIndex)
{
    const ScheduleEntity &lesson = scheduleEntityArray[lessonIndex];
    item.locked = 1;
    item.turnPartId = lesson.turn_part_id;
    item.duration = lesson.duration;
    item.seats = turnPart && turnPart->use_cust_stud_num ? turnPart->actual_students : groupSeats(item);
    item.lessonRoomId = lesson.room_id;
    Room *room = getRoomById(roomArray, roomCount, lesson.room_id);
    ItemPlacement place{room, lesson.day, lesson.units_in_day, 1};
    item.slots[0] = place;
    item.slots[1] = place;
    optimizerItems.push_back(std::move(item));
    if (lessonIndex < static_cast<int>(lessonTaken.size()))
        lessonTaken[lessonIndex] = 1;
}

// The lengths (units) of the new lessons a turn part gets in the week: its
// plan for the week less its locked lessons there, split as the plan splits
// it. None for a modular course, whose lessons reach the optimiser only as
// locked lessons. `say` prints what is odd about the plan, once per run:
// the count before the run asks quietly.
static std::vector<int> newLessonLengths(const TurnPart *turnPart, int week, bool say)
{
    const CoursePart *part = turnPart->turn->coursePart;
    const char *hours = getHoursTextForWeek(&part->dur_str, week);
    int remaining = 2 * getHoursValue(hours);
    forEachLockedLesson(turnPart->id, week, [&](int i) { remaining -= scheduleEntityArray[i].duration; });
    if (part->course->type != SEMESTER_COURSE || remaining <= 0)
        return {};
    if (remaining == 1) {
        if (say)
            std::printf("Oh no! Left duration is just half an hour!\n");
        return {};
    }
    std::vector<int> lengths;
    int assigned = 0;
    for (int hoursOfLesson : splitHoursText(hours)) {
        if (assigned >= remaining)
            break;
        int length = 2 * hoursOfLesson;
        if (length > remaining - assigned)
            length = remaining - assigned;
        assigned += length;
        lengths.push_back(length);
    }
    return lengths;
}

static void addTurnPartItemsWith(TurnPart *turnPart, const std::vector<Tutor *> &tutors, int week)
{
    CoursePart *part = turnPart->turn->coursePart;
    const char *hours = getHoursTextForWeek(&part->dur_str, week);

    OptimizerItem base = turnPartItemBase(turnPart, tutors);
    base.lessonsThisWeek = static_cast<int>(splitHoursText(hours).size());

    forEachLockedLesson(turnPart->id, week, [&](int i) { appendLockedItem(base, turnPart, i); });

    const std::vector<int> lengths = newLessonLengths(turnPart, week, true);
    if (lengths.empty())
        return;
    // Lowered by the deviation percent and cut toward zero, in whole numbers
    // so no rounding of a fraction can take a seat too many or too few.
    int seats = static_cast<int>(groupSeatsWide(base) * (100 - deviationPercent) / 100);
    if (turnPart->use_cust_stud_num)
        seats = turnPart->actual_students;
    for (int length : lengths) {
        OptimizerItem item = base;
        item.duration = length;
        item.seats = seats;
        optimizerItems.push_back(std::move(item));
    }
}

void addTurnPartItems(TurnPart *turnPart, Tutor **tutors, int tutorCount, int week)
{
    if (!turnPart || !turnPart->turn)
        return;
    std::vector<Tutor *> list;
    for (int k = 0; k < tutorCount; k++)
        if (tutors && tutors[k])
            list.push_back(tutors[k]);
    addTurnPartItemsWith(turnPart, list, week);
    optimizerItemCount = static_cast<int>(optimizerItems.size());
}

// A locked lesson that no course part of the week turned into an item (its
// part's weeks do not hold the week, or its turn part is gone) still keeps
// its place: the optimiser keeps every locked lesson.
static void addRemainingLockedLessons(int week)
{
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lesson.locked || lessonTaken[i] || !lessonCoversWeek(lesson, week))
            continue;
        TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        OptimizerItem item;
        if (turnPart && turnPart->turn && turnPart->turn->coursePart) {
            item = turnPartItemBase(turnPart, resolveTutors(turnPart->turn));
            const char *hours = getHoursTextForWeek(&turnPart->turn->coursePart->dur_str, week);
            item.lessonsThisWeek = static_cast<int>(splitHoursText(hours).size());
        } else {
            item.courseId = lesson.course_id;
        }
        appendLockedItem(std::move(item), turnPart, i);
    }
}

// Calls visit(turn) for every turn of a course part whose weeks hold the
// week, in course-map order: the order the items are built in.
template <typename Visit>
static void forEachTurnOfWeek(int week, Visit visit)
{
    for (int c = 0; c < courseMap.count; c++) {
        auto *course = static_cast<Course *>(GetElementByIndex(&courseMap, c));
        if (!course)
            continue;
        for (int p = 0; p < course->courseParts.count; p++) {
            auto *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, p));
            if (!part || week < part->fromWeek || week > part->toWeek)
                continue;
            for (int t = 0; t < part->turns.count; t++) {
                auto *turn = static_cast<Turn *>(GetElementByIndex(&part->turns, t));
                if (turn)
                    visit(turn);
            }
        }
    }
}

OptimizerItem *buildWeekItems(int *count, int week)
{
    optimizerItems.clear();
    optimizerItems.reserve(static_cast<std::size_t>(countWeekItems(week) + scheduleEntityCount));
    lessonTaken.assign(static_cast<std::size_t>(scheduleEntityCount), 0);

    for (int r = 0; r < roomCount; r++)
        roomArray[r].weekGrid = getWeekGridForWeek(&roomArray[r].reservations, week);
    for (int t = 0; t < tutorCount; t++)
        tutorArray[t].weekGrid = getWeekGridForWeek(&tutorArray[t].reservations, week);
    for (int g = 0; g < groupCount; g++)
        groupArray[g].weekGrid = getWeekGridForWeek(&groupArray[g].reservations, week);

    forEachTurnOfWeek(week, [week](Turn *turn) {
        std::vector<Tutor *> tutors = resolveTutors(turn);
        for (int k = 0; k < turn->turnParts.count; k++) {
            auto *turnPart = static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, k));
            if (turnPart)
                addTurnPartItemsWith(turnPart, tutors, week);
        }
    });
    addRemainingLockedLessons(week);

    optimizerItemCount = static_cast<int>(optimizerItems.size());
    if (count)
        *count = optimizerItemCount;
    return optimizerItems.data();
}

void forEachTurnPartWithNewLessons(int week, const std::function<void(int courseId, int turnPartId)> &visit)
{
    forEachTurnOfWeek(week, [week, &visit](Turn *turn) {
        for (int k = 0; k < turn->turnParts.count; k++) {
            auto *turnPart = static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, k));
            if (turnPart && !newLessonLengths(turnPart, week, false).empty())
                visit(turnPart->turn->coursePart->course->id, turnPart->id);
        }
    });
}

void clearWeekGridPointers()
{
    for (int r = 0; r < roomCount; r++)
        roomArray[r].weekGrid = nullptr;
    for (int t = 0; t < tutorCount; t++)
        tutorArray[t].weekGrid = nullptr;
    for (int g = 0; g < groupCount; g++)
        groupArray[g].weekGrid = nullptr;
}
