#include "engine/editschedulehandler.h"

#include <cstdio>

#include "engine/schedulechecks.h"
#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/weekgrid.h"

ScheduleEntity editedScheduleEntity;
int scheduleEditMode = SCHEDULE_MODE_NEW;
int scheduleEditTargetId = 0;
int scheduleEditWeek = 1;
std::optional<std::string> editedDisplayName;

int occupancyInsertMode = 0;
int partialInsertFromWeek = 1;
int partialInsertToWeek = 1;

namespace {

// Weeks a new lesson gets when nothing better is known: the winter semester.
constexpr int DEFAULT_FIRST_WEEK = 1;
constexpr int DEFAULT_LAST_WEEK = 15;

int defaultAskYesNo(const char *titleKey, const char *messageKey)
{
    std::printf("--- question without a window: %s / %s (answered no)\n", titleKey, messageKey);
    return 0;
}

void defaultShowMessage(const char *titleKey, const char *messageKey)
{
    std::printf("--- message without a window: %s / %s\n", titleKey, messageKey);
}

void noLessonsChanged() {}

ScheduleEditHooks hooks{defaultAskYesNo, defaultShowMessage, noLessonsChanged};

int ask(const char *titleKey, const char *messageKey)
{
    return hooks.askYesNo(titleKey, messageKey) == 1 ? 1 : 0;
}

void tell(const char *titleKey, const char *messageKey)
{
    hooks.showMessage(titleKey, messageKey);
}

const Course *courseOfTurnPart(const TurnPart *turnPart)
{
    if (!turnPart || !turnPart->turn || !turnPart->turn->coursePart)
        return nullptr;
    return turnPart->turn->coursePart->course;
}

int isModularTurnPart(const TurnPart *turnPart)
{
    const Course *course = courseOfTurnPart(turnPart);
    return course && course->type == MODULAR_COURSE ? 1 : 0;
}

int freeScheduleSlots()
{
    return scheduleEntityArray ? SCHEDULE_CAPACITY - scheduleEntityCount : 0;
}

// Appends a lesson with the next free id carrying `data`'s fields and the
// given weeks. The caller has made sure there is a free slot.
void appendScheduleCopy(const ScheduleEntity *data, int fromWeek, int toWeek)
{
    ScheduleEntity copy = *data;  // `data` may live in the array itself
    ScheduleEntity *slot = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    if (!slot)
        return;
    copyScheduleEntityData(slot, &copy);
    slot->fromWeek = fromWeek;
    slot->toWeek = toWeek;
    slot->drawn = 0;
    slot->moveCandidate = 0;
}

// How many new lessons storing the working copy appends.
int slotsNeededToStore(const ScheduleEntity *stored)
{
    if (scheduleEditMode == SCHEDULE_MODE_NEW)
        return 1;
    if (scheduleEditMode != SCHEDULE_MODE_EDIT_THIS_WEEK || !stored || stored->fromWeek == stored->toWeek)
        return 0;
    int week = scheduleEditWeek;
    return week == stored->fromWeek || week == stored->toWeek ? 1 : 2;
}

void storeThisWeek(int index)
{
    ScheduleEntity *stored = &scheduleEntityArray[index];
    const int week = scheduleEditWeek, first = stored->fromWeek, last = stored->toWeek;
    const ScheduleEntity &edited = editedScheduleEntity;
    if (first == last) {
        copyScheduleEntityData(stored, &edited);
    } else if (week == first) {
        stored->fromWeek = first + 1;
        appendScheduleCopy(&edited, week, week);
    } else if (week == last) {
        stored->toWeek = last - 1;
        appendScheduleCopy(&edited, week, week);
    } else {
        // The weeks after this one keep the stored lesson's placement under
        // a new id; the stored lesson keeps the weeks before it.
        appendScheduleCopy(stored, week + 1, last);
        scheduleEntityArray[index].toWeek = week - 1;
        appendScheduleCopy(&edited, week, week);
    }
}

// The display name typed in the dialog replaces the turn part's (an empty
// text clears it). 1 when that changed it.
int applyDisplayName(TurnPart *turnPart)
{
    if (!editedDisplayName || !turnPart)
        return 0;
    TreeText name;
    if (!editedDisplayName->empty())
        name = *editedDisplayName;
    if (name == turnPart->display_name)
        return 0;
    turnPart->display_name = name;
    return 1;
}

} // namespace

void setScheduleEditHooks(const ScheduleEditHooks *newHooks)
{
    hooks = ScheduleEditHooks{defaultAskYesNo, defaultShowMessage, noLessonsChanged};
    if (!newHooks)
        return;
    if (newHooks->askYesNo)
        hooks.askYesNo = newHooks->askYesNo;
    if (newHooks->showMessage)
        hooks.showMessage = newHooks->showMessage;
    if (newHooks->lessonsChanged)
        hooks.lessonsChanged = newHooks->lessonsChanged;
}

void disableSchedulePartiallyInsertMode()
{
    occupancyInsertMode = OCCUPANCY_INSERT_WHOLE;
}

void enableSchedulePartiallyInsertMode(int fromWeek, int toWeek)
{
    occupancyInsertMode = OCCUPANCY_INSERT_PARTIAL;
    partialInsertFromWeek = fromWeek;
    partialInsertToWeek = toWeek;
}

void prepareScheduleEntityForNew(int courseId, int turnPartId, int roomId, int day, int startUnit, int duration)
{
    scheduleEditMode = SCHEDULE_MODE_NEW;
    scheduleEditTargetId = 0;
    editedDisplayName.reset();

    ScheduleEntity &edited = editedScheduleEntity;
    initScheduleEntity(&edited);
    edited.id = getNextScheduleId(scheduleEntityArray, scheduleEntityCount);
    edited.course_id = courseId;
    edited.turn_part_id = turnPartId;
    edited.room_id = roomId;
    edited.day = day;
    edited.units_in_day = startUnit;
    edited.duration = duration;

    const TurnPart *turnPart = getTurnPartOfCourse(courseId, turnPartId);
    if (occupancyInsertMode == OCCUPANCY_INSERT_PARTIAL) {
        edited.fromWeek = partialInsertFromWeek;
        edited.toWeek = partialInsertToWeek;
    } else if (turnPart && turnPart->turn && turnPart->turn->coursePart) {
        edited.fromWeek = turnPart->turn->coursePart->fromWeek;
        edited.toWeek = turnPart->turn->coursePart->toWeek;
    } else {
        edited.fromWeek = DEFAULT_FIRST_WEEK;
        edited.toWeek = DEFAULT_LAST_WEEK;
    }
    edited.locked = isModularTurnPart(turnPart);
}

int prepareScheduleEntityForEdit(int lessonId, int mode, int mainWeek)
{
    if (mode != SCHEDULE_MODE_EDIT && mode != SCHEDULE_MODE_EDIT_THIS_WEEK)
        return -1;
    int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, lessonId);
    if (index < 0)
        return -1;
    const ScheduleEntity *stored = &scheduleEntityArray[index];
    // Cutting out a week the lesson does not have would stretch it instead.
    if (mode == SCHEDULE_MODE_EDIT_THIS_WEEK && (mainWeek < stored->fromWeek || mainWeek > stored->toWeek))
        return -1;
    scheduleEditMode = mode;
    scheduleEditTargetId = lessonId;
    scheduleEditWeek = mainWeek;
    editedDisplayName.reset();
    initScheduleEntity(&editedScheduleEntity);
    copyScheduleEntity(&editedScheduleEntity, stored);
    if (mode == SCHEDULE_MODE_EDIT_THIS_WEEK)
        editedScheduleEntity.fromWeek = editedScheduleEntity.toWeek = mainWeek;
    return 0;
}

int chooseScheduleTurnPart(int turnPartId, int mainWeek)
{
    TurnPart *turnPart = getTurnPartById(turnPartId);
    const Course *course = courseOfTurnPart(turnPart);
    if (!turnPart || !course)
        return -1;
    ScheduleEntity &edited = editedScheduleEntity;
    // A click on the row of the turn part a stored lesson already has is no
    // request to give it the plan's length and weeks: a lesson the optimiser
    // made longer or shorter would change without the planner changing it.
    if (scheduleEditMode != SCHEDULE_MODE_NEW && edited.turn_part_id == turnPart->id && edited.course_id == course->id)
        return 0;
    edited.turn_part_id = turnPart->id;
    edited.course_id = course->id;

    const CoursePart *part = turnPart->turn->coursePart;
    int first = 0, last = 0;
    const char *hours = findDurationEntry(&part->dur_str, mainWeek, &first, &last);
    if (hours) {
        edited.fromWeek = first;
        edited.toWeek = last;
        edited.duration = 2 * getHoursValue(hours);
    } else {
        edited.fromWeek = part->fromWeek;
        edited.toWeek = part->toWeek;
    }
    if (scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK)
        edited.fromWeek = edited.toWeek = scheduleEditWeek;
    edited.locked = isModularTurnPart(turnPart);
    return 0;
}

int checkScheduleConflicts(int day, int startUnit, int duration, int fromWeek, int toWeek)
{
    ScheduleEntity lesson = editedScheduleEntity;
    lesson.day = day;
    lesson.units_in_day = startUnit;
    lesson.duration = duration;
    lesson.fromWeek = fromWeek;
    lesson.toWeek = toWeek;
    for (const ScheduleFinding &finding : collectScheduleConflicts(&lesson)) {
        if (finding.kind == SCHEDULE_FINDING_REFUSAL) {
            tell(finding.titleKey, finding.messageKey);
            return 0;
        }
        if (!ask(finding.titleKey, finding.messageKey))
            return 0;
    }
    return 1;
}

int checkTurnPartHours(const TurnPart *turnPart, int duration, int fromWeek, int toWeek)
{
    if (!turnPart)
        return 1;
    int allowance = getTurnPartRequiredUnits(turnPart);
    if (scheduleEditMode == SCHEDULE_MODE_EDIT || scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK) {
        int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, scheduleEditTargetId);
        if (index >= 0) {
            const ScheduleEntity *stored = &scheduleEntityArray[index];
            // Only the stored lesson's own turn part has its units counted.
            if (getTurnPartOfCourse(stored->course_id, stored->turn_part_id) == turnPart) {
                if (scheduleEditMode == SCHEDULE_MODE_EDIT)
                    allowance += stored->duration * (stored->toWeek - stored->fromWeek + 1);
                else
                    allowance += stored->duration;
            }
        }
    }
    if (turnPart->scheduledUnits + duration * (toWeek - fromWeek + 1) <= allowance)
        return 1;
    tell("WARNING_TITLE", "ESC_TOO_MANY_HOURS");
    return 0;
}

int commitScheduleEntity()
{
    ScheduleEntity &edited = editedScheduleEntity;
    // A room that no longer exists is no chosen room.
    if (edited.room_id == 0 || getRoomIndexFromId(roomArray, roomCount, edited.room_id) < 0) {
        tell("ERROR_TITLE", "ESC_NO_ROOM_SELECTED");
        return 0;
    }
    // The turn part may have been deleted on the course screen meanwhile.
    TurnPart *turnPart = getTurnPartOfCourse(edited.course_id, edited.turn_part_id);
    if (edited.turn_part_id == 0 || !turnPart) {
        tell("ERROR_TITLE", "ESC_NO_TURNPART_SELECTED");
        return 0;
    }
    int index = -1;
    if (scheduleEditMode != SCHEDULE_MODE_NEW) {
        index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, scheduleEditTargetId);
        if (index < 0) {
            tell("ERROR_TITLE", ESC_SCHEDULE_GONE_KEY);
            return 0;
        }
    }
    if (scheduleEditMode == SCHEDULE_MODE_EDIT_THIS_WEEK) {
        edited.fromWeek = edited.toWeek = scheduleEditWeek;
        // Storing an unchanged placement would only shrink the lesson to
        // this week; there is no lesson to store, only a new display name.
        if (isSameSchedulePlacement(&edited, &scheduleEntityArray[index])) {
            if (applyDisplayName(turnPart))
                hooks.lessonsChanged();
            return 1;
        }
    }
    if (edited.toWeek < edited.fromWeek) {
        tell("WARNING_TITLE", "ESC_TO_WEEK_BEFORE_FROM_WEEK");
        return 0;
    }
    if (freeScheduleSlots() < slotsNeededToStore(index >= 0 ? &scheduleEntityArray[index] : nullptr)) {
        tell("ERROR_TITLE", ESC_TOO_MANY_SCHEDULES_KEY);
        return 0;
    }
    if (scheduleEditMode == SCHEDULE_MODE_NEW) {
        // Lessons are at most the array's capacity, far below the id limit,
        // so one is always free; the refusal is the full timetable's.
        edited.id = getNextScheduleId(scheduleEntityArray, scheduleEntityCount);
        if (edited.id == NO_FREE_ID) {
            tell("ERROR_TITLE", ESC_TOO_MANY_SCHEDULES_KEY);
            return 0;
        }
    }
    if (!checkScheduleConflicts(edited.day, edited.units_in_day, edited.duration, edited.fromWeek, edited.toWeek))
        return 0;
    // OK on a lesson left as it was stores nothing and marks nothing
    // modified (it adds no hours either); only a new display name counts.
    if (scheduleEditMode == SCHEDULE_MODE_EDIT && isSameSchedulePlacement(&edited, &scheduleEntityArray[index]) &&
        edited.fromWeek == scheduleEntityArray[index].fromWeek && edited.toWeek == scheduleEntityArray[index].toWeek) {
        if (applyDisplayName(turnPart))
            hooks.lessonsChanged();
        return 1;
    }
    // The course screen may have changed lessons since the last recount.
    recountScheduledUnits();
    if (!checkTurnPartHours(turnPart, edited.duration, edited.fromWeek, edited.toWeek))
        return 0;

    applyDisplayName(turnPart);
    if (scheduleEditMode == SCHEDULE_MODE_NEW) {
        ScheduleEntity *slot = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        if (slot) {
            copyScheduleEntity(slot, &edited);
            slot->drawn = 0;
            slot->moveCandidate = 0;
        }
    } else if (scheduleEditMode == SCHEDULE_MODE_EDIT) {
        copyScheduleEntity(&scheduleEntityArray[index], &edited);
    } else {
        storeThisWeek(index);
    }
    recountScheduledUnits();
    hooks.lessonsChanged();
    return 1;
}

int deleteScheduleThisWeek(int lessonId, int week)
{
    int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, lessonId);
    if (index < 0)
        return -1;
    ScheduleEntity *lesson = &scheduleEntityArray[index];
    if (week < lesson->fromWeek || week > lesson->toWeek)
        return -1;
    if (lesson->fromWeek == lesson->toWeek)
        return deleteScheduleAt(scheduleEntityArray, scheduleEntityCount, index) == 0 ? 0 : -1;
    if (week == lesson->fromWeek) {
        lesson->fromWeek += 1;
        return 0;
    }
    if (week == lesson->toWeek) {
        lesson->toWeek -= 1;
        return 0;
    }
    if (freeScheduleSlots() < 1)
        return -2;
    appendScheduleCopy(lesson, week + 1, lesson->toWeek);
    scheduleEntityArray[index].toWeek = week - 1;
    return 0;
}
