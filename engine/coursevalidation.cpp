#include "engine/coursevalidation.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/courseedit.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"
#include "model/scheduledunits.h"

namespace {

// Set by a validation whose planner agreed to cut lessons to their weeks.
int clipPending = 0;

// Calls f(turnPart) for every turn part of the part.
template <typename F>
void forEachTurnPartOf(const CoursePart *part, F f)
{
    visitMapElements<const Turn>(part->turns,
                                 [&](const Turn *turn) { visitMapElements<const TurnPart>(turn->turnParts, f); });
}

// Calls f(turnPart) for every turn part of the course.
template <typename F>
void forEachTurnPartOf(const Course *course, F f)
{
    if (course)
        visitMapElements<const CoursePart>(course->courseParts,
                                           [&](const CoursePart *part) { forEachTurnPartOf(part, f); });
}

// The ids of the turn parts of one course part.
IntList turnPartIdsOf(const CoursePart *part)
{
    IntList ids = NewIntList(8, 8);
    forEachTurnPartOf(part, [&](const TurnPart *turnPart) { AddToIntList(&ids, turnPart->id); });
    return ids;
}

int isLessonOf(const ScheduleEntity &lesson, int courseId, const IntList *turnPartIds)
{
    return lesson.course_id == courseId && (!turnPartIds || IntListContains(turnPartIds, lesson.turn_part_id));
}

// Clips the lessons of every part of the course to that part's own weeks: a
// part's weeks say nothing about the lessons of the course's other parts.
void clipCourseToPartWeeks(const Course *course)
{
    for (int p = 0; course && p < course->courseParts.count; ++p) {
        const CoursePart *part = elementAt<CoursePart>(course->courseParts, p);
        IntList ids = turnPartIdsOf(part);
        if (ids.count > 0)
            clipScheduleToPeriod(course->id, part->fromWeek, part->toWeek, &ids);
        DiscardIntList(&ids);
    }
}

} // namespace

int courseHasName(const Course *course)
{
    return course && course->name && !course->name->empty() ? 1 : 0;
}

int periodFieldsValid(int fromWeek, int toWeek)
{
    return fromWeek <= toWeek ? 1 : 0;
}

int unitsOutsidePartWeeks(int courseId, const TurnPart *turnPart)
{
    if (!turnPart || !turnPart->turn || !turnPart->turn->coursePart)
        return 0;
    const CoursePart *part = turnPart->turn->coursePart;
    int outside = 0;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.course_id != courseId || lesson.turn_part_id != turnPart->id || lesson.toWeek < lesson.fromWeek)
            continue;
        // Counted as recountScheduledUnits counts them: whole hours a week.
        const int units = lesson.duration + lesson.duration % 2;
        const int weeks = lesson.toWeek - lesson.fromWeek + 1;
        const int kept = std::max(0, std::min(lesson.toWeek, part->toWeek) - std::max(lesson.fromWeek, part->fromWeek) + 1);
        if (units > 0)
            outside += units * (weeks - kept);
    }
    return outside;
}

int hoursCoverScheduled(const Course *course)
{
    int covered = 1;
    forEachTurnPartOf(course, [&](const TurnPart *turnPart) {
        if (turnPart->scheduledUnits - unitsOutsidePartWeeks(course->id, turnPart) >
            getTurnPartRequiredUnits(turnPart))
            covered = 0;
    });
    return covered;
}

int courseHasBranches(const Course *course)
{
    return course && course->branches.count > 0 ? 1 : 0;
}

int allTurnPartsHaveGroups(const Course *course)
{
    int all = 1;
    forEachTurnPartOf(course, [&](const TurnPart *turnPart) {
        if (turnPart->groups.count < 1)
            all = 0;
    });
    return all;
}

int scheduleWithinPeriod(int courseId, int fromWeek, int toWeek, const IntList *turnPartIds)
{
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (isLessonOf(lesson, courseId, turnPartIds) && (lesson.fromWeek < fromWeek || lesson.toWeek > toWeek))
            return 0;
    }
    return 1;
}

// Whether a lesson of the stored course names a turn part removed from the
// working copy: a course never applied has no lessons to lose.
static int removedTurnPartsHaveLessons()
{
    if (!storedCourse || IntListIsEmpty(&deletedTurnPartIds))
        return 0;
    for (int i = 0; i < scheduleEntityCount; ++i)
        if (isLessonOf(scheduleEntityArray[i], storedCourse->id, &deletedTurnPartIds))
            return 1;
    return 0;
}

int courseScheduleWithinParts(const Course *course)
{
    for (int p = 0; course && p < course->courseParts.count; ++p) {
        const CoursePart *part = elementAt<CoursePart>(course->courseParts, p);
        IntList ids = turnPartIdsOf(part);
        int within = ids.count == 0 || scheduleWithinPeriod(course->id, part->fromWeek, part->toWeek, &ids);
        DiscardIntList(&ids);
        if (!within)
            return 0;
    }
    return 1;
}

int validateCourse(int fromWeek, int toWeek)
{
    clipPending = 0;
    const Course *course = editedCourse;
    if (!course)
        return 0;
    if (!courseHasName(course)) {
        tellCourseMessage("ERROR_TITLE", "ESC_COURSE_NAME_EMPTY");
        return 0;
    }
    if (!periodFieldsValid(fromWeek, toWeek)) {
        tellCourseMessage("ERROR_TITLE", "ESC_TO_WEEK_BEFORE_FROM_WEEK");
        return 0;
    }
    if (!hoursCoverScheduled(course)) {
        tellCourseMessage("ERROR_TITLE", "ESC_TOO_MANY_HOURS");
        return 0;
    }
    if (!courseHasBranches(course)) {
        tellCourseMessage("ERROR_TITLE", "ESC_TOO_FEW_BRANCHES_SELECTED");
        return 0;
    }
    if (!allTurnPartsHaveGroups(course) && !askCourseQuestion("WARNING_TITLE", "ESC_NO_GROUPS"))
        return 0;
    int clip = 0;
    if (!courseScheduleWithinParts(course)) {
        if (!askCourseQuestion("CONFIRMATION_TITLE", "ESC_ADJUST_SCHEDULES"))
            return 0;
        clip = 1;
    }
    if (removedTurnPartsHaveLessons() && !askCourseQuestion("CONFIRMATION_TITLE", "ESC_DELETE_FROM_SCHEDULE"))
        return 0;
    clipPending = clip;
    return 1;
}

int isScheduleClipPending()
{
    return clipPending;
}

void applyCourseChanges()
{
    if (!editedCourse)
        return;
    if (courseScreenState != COURSE_SCREEN_STORED || !storedCourse) {
        editedCourse->order = nextCourseOrder();
        Course *stored = allocCourse(-1);
        copyCourse(stored, editedCourse);
        if (AddElement(&courseMap, stored->id, stored) != MAP_ADDED) {
            std::printf("applyCourseChanges\n");
            freeCourse(stored);
            return;
        }
        storedCourse = stored;
        courseScreenState = COURSE_SCREEN_STORED;
    } else {
        copyCourse(storedCourse, editedCourse);
    }
    // Only this course's lessons: a document may give two courses turn parts
    // with the same id, and the other course's lessons must stay.
    deleteSchedulesWhere(scheduleEntityArray, scheduleEntityCount, [](const ScheduleEntity &lesson) {
        return isLessonOf(lesson, storedCourse->id, &deletedTurnPartIds);
    });
    if (clipPending)
        clipCourseToPartWeeks(storedCourse);
    clipPending = 0;
    recountScheduledUnits();
    // The working copy shows the units just counted.
    copyCourse(editedCourse, storedCourse);
}

int clipScheduleToPeriod(int courseId, int fromWeek, int toWeek, const IntList *turnPartIds)
{
    // Lessons wholly outside the weeks go; the others of the course are cut
    // to them.
    return deleteSchedulesWhere(scheduleEntityArray, scheduleEntityCount, [&](ScheduleEntity &lesson) {
        if (!isLessonOf(lesson, courseId, turnPartIds))
            return false;
        if (lesson.toWeek < fromWeek || lesson.fromWeek > toWeek)
            return true;
        lesson.fromWeek = std::max(lesson.fromWeek, fromWeek);
        lesson.toWeek = std::min(lesson.toWeek, toWeek);
        return false;
    });
}

int nextCourseOrder()
{
    int largest = 0;
    visitCourses([&](const Course *course) { largest = std::max(largest, course->order); });
    // An order at INT_MAX (from a document) leaves the new course last beside it.
    return largest < INT_MAX ? largest + 1 : INT_MAX;
}
