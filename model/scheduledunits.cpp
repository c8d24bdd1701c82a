/*
 * Keeps one selection-filter record per panel and the rules that decide which records its
 * cascading lists show, the recount of placed units per turn part, and two tests of tutor
 * availability. completeSelectionFilter fills unset fields from the programme down to one group,
 * course and student. applySelectionFilterChange stores a chosen value, resets the steps below it
 * and reports whether the lists must be refilled. The filter…Matches predicates then judge each
 * branch, group, course or student. Every function reads the document's global arrays and counts
 * directly; recountScheduledUnits writes its totals into the turn parts that getTurnPartOfCourse
 * returns.
 */
#include "model/scheduledunits.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/records.h"
#include "model/weekgrid.h"

// Fields in order: programme, year, branch, group, course, student. Each record starts at all
// programmes, year 1 and all branches, with no group or course chosen.
SelectionFilter groupViewFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter courseViewFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter studentViewFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter branchEditorFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter groupsEditorFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter addStudentsFilter = {0, 1, 0, -1, -1, 0};
// This record, studentCoursesFilter and scheduleSelectionFilter start the student at -1 where the
// others use 0, so completeSelectionFilter gives them no first student.
SelectionFilter studentEditorFilter = {0, 1, 0, -1, -1, -1};
SelectionFilter studentCoursesFilter = {0, 1, 0, -1, -1, -1};
SelectionFilter courseSelectionFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter addBranchFilter = {0, 1, 0, -1, -1, 0};
SelectionFilter scheduleSelectionFilter = {0, 1, 0, -1, -1, -1};

namespace {

// The branch a group belongs to, or nullptr when that branch is gone.
const Branch *branchOfGroup(const Group *group)
{
    // A null group yields a null branch, which filterBranchMatches rejects.
    if (group == nullptr)
        return nullptr;
    return getBranchById(branchArray, branchCount, group->branch_id);
}

// Group ids that name no group are skipped, so a student with only stale group ids matches no
// branch.
int studentHasGroupOfBranch(const Student *student, int branchId)
{
    for (int i = 0; i < student->group_id.count; i++) {
        const Group *group = getGroupById(student->group_id.items[i]);
        if (group != nullptr && group->branch_id == branchId)
            return 1;
    }
    return 0;
}

}  // namespace

void resetScheduledUnits()
{
    // Zeroing first matters because the recount only adds to these totals.
    visitTurnParts([](TurnPart *turnPart) { turnPart->scheduledUnits = 0; });
}

void recountScheduledUnits()
{
    resetScheduledUnits();
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        // A lesson reaches its turn part through its course id and turn part id together.
        TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
        if (turnPart == nullptr) {
            printf("Oh, no! Cannot find turn part for ScheduleEntity! [id=%i]\n", lesson->id);
            continue;
        }
        // A lesson occupies whole hours on the grid, so an odd duration
        // counts as the next even number of units.
        int units = lesson->duration + lesson->duration % 2;
        // Example: duration 3 in weeks 5 to 8 gives units 4 and weeks 4, so the turn part gains
        // 16.
        int weeks = lesson->toWeek - lesson->fromWeek + 1;
        // A lesson whose week range is reversed, or whose duration is zero, adds nothing.
        if (units > 0 && weeks > 0)
            turnPart->scheduledUnits += units * weeks;
    }
}

void completeSelectionFilter(SelectionFilter *filter)
{
    // The programme taken is the one at index 1, so it needs at least two programmes; a filter
    // with a programme already chosen is left untouched.
    if (filter == nullptr || filter->programId != 0 || studyProgramCount < 2)
        return;
    filter->programId = studyProgramArray[1].id;
    // With a branch already chosen, the group, course and student stay as they are.
    if (filter->branchId != 0)
        return;
    for (int i = 0; i < branchCount; i++) {
        if (branchArray[i].program_id == filter->programId && branchArray[i].year == filter->year) {
            filter->branchId = branchArray[i].id;
            break;
        }
    }
    // branchId is still 0 when no branch has that programme and year, and then nothing below it is
    // filled.
    if (filter->branchId <= 0)
        return;
    // Only a group id of 0 is replaced; -1 stays.
    if (filter->groupId == 0) {
        for (int i = 0; i < groupCount; i++) {
            if (groupArray[i].branch_id == filter->branchId) {
                filter->groupId = groupArray[i].id;
                break;
            }
        }
    }
    // The first course in the map's index order whose branch list holds the branch is taken.
    if (filter->courseId == -1) {
        for (int c = 0; c < courseMap.count; c++) {
            const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, c));
            if (course != nullptr && IntListContains(&course->branches, filter->branchId)) {
                filter->courseId = course->id;
                break;
            }
        }
    }
    // The first student in array order with a group of the branch is taken, and only when
    // studentId is 0.
    if (filter->studentId == 0) {
        for (int i = 0; i < studentCount; i++) {
            if (studentHasGroupOfBranch(&studentArray[i], filter->branchId)) {
                filter->studentId = studentArray[i].id;
                break;
            }
        }
    }
}

int filterYearCount(int programId)
{
    int years;
    // An unknown programme id falls back to the programme at index 0. With no programmes at all it
    // falls back to 4 years.
    if (programId != 0) {
        const StudyProgram *program = getStudyProgramById(studyProgramArray, studyProgramCount, programId);
        if (program == nullptr && studyProgramCount > 0)
            program = &studyProgramArray[0];
        years = program != nullptr ? program->years : 4;
    } else {
        // For all programmes, the largest year count is used: programmes of 3 and 5 years give 5.
        years = 1;
        for (int i = 0; i < studyProgramCount; i++) {
            if (studyProgramArray[i].years > years)
                years = studyProgramArray[i].years;
        }
    }
    // A programme read from a document may carry any number; the list shows
    // at least the first year and never an absurd number of entries.
    if (years < 1)
        years = 1;
    if (years > FILTER_MAX_YEARS)
        years = FILTER_MAX_YEARS;
    return years;
}

int filterBranchMatches(const SelectionFilter *filter, const Branch *branch)
{
    if (filter == nullptr || branch == nullptr)
        return 0;
    if (branch->year != filter->year)
        return 0;
    return filter->programId == 0 || branch->program_id == filter->programId;
}

int filterBranchIdMatches(const SelectionFilter *filter, int branchId)
{
    return filterBranchMatches(filter, getBranchById(branchArray, branchCount, branchId));
}

int filterGroupMatches(const SelectionFilter *filter, const Group *group)
{
    if (filter == nullptr || group == nullptr)
        return 0;
    // A chosen branch is compared by id alone, so its year and programme are not looked up again.
    if (filter->branchId != 0)
        return group->branch_id == filter->branchId;
    return filterBranchMatches(filter, branchOfGroup(group));
}

int filterCourseMatches(const SelectionFilter *filter, const Course *course)
{
    if (filter == nullptr || course == nullptr)
        return 0;
    if (filter->branchId != 0)
        return IntListContains(&course->branches, filter->branchId);
    // Branch ids that name no branch fail, because filterBranchMatches gets null.
    for (int i = 0; i < course->branches.count; i++) {
        if (filterBranchIdMatches(filter, course->branches.items[i]))
            return 1;
    }
    return 0;
}

int filterStudentMatches(const SelectionFilter *filter, const Student *student)
{
    if (filter == nullptr || student == nullptr)
        return 0;
    // The first of the student's groups that matches is enough.
    for (int i = 0; i < student->group_id.count; i++) {
        const Group *group = getGroupById(student->group_id.items[i]);
        if (group == nullptr)
            continue;
        if (filter->branchId != 0) {
            if (group->branch_id == filter->branchId)
                return 1;
        } else if (filterBranchMatches(filter, branchOfGroup(group))) {
            return 1;
        }
    }
    return 0;
}

int applySelectionFilterChange(SelectionFilter *filter, int step, int value)
{
    if (filter == nullptr)
        return 0;
    switch (step) {
    case FILTER_STEP_PROGRAM:
        if (value == filter->programId)
            return 0;
        if (value != 0) {
            const StudyProgram *program = getStudyProgramById(studyProgramArray, studyProgramCount, value);
            // Example: year 4 and a programme of 3 years gives year 3. A programme of 0 years
            // gives year 1. An unknown programme id leaves the year alone.
            if (program != nullptr && filter->year > program->years)
                filter->year = program->years > 0 ? program->years : 1;
        }
        filter->programId = value;
        break;
    case FILTER_STEP_YEAR:
        if (value == filter->year)
            return 0;
        filter->year = value;
        break;
    case FILTER_STEP_BRANCH:
        if (value == filter->branchId)
            return 0;
        filter->branchId = value;
        // The branch keeps its new value; only the steps below it are reset.
        filter->groupId = -1;
        filter->courseId = -1;
        filter->studentId = -1;
        return 1;
    // Choosing a group, course or student changes no list, so 0 is returned even for a new value.
    case FILTER_STEP_GROUP:
        filter->groupId = value;
        return 0;
    case FILTER_STEP_COURSE:
        filter->courseId = value;
        return 0;
    case FILTER_STEP_STUDENT:
        filter->studentId = value;
        return 0;
    default:
        return 0;
    }
    // A new programme or year shows all its branches again.
    filter->branchId = 0;
    filter->groupId = -1;
    filter->courseId = -1;
    filter->studentId = -1;
    return 1;
}

int isTutorBlocked(int tutorId, int fromWeek, int toWeek, int day, int startUnit, int duration)
{
    const Tutor *tutor = getTutorById(tutorId);
    if (tutor == nullptr)
        return 0;
    // Weeks are clipped to 1..52 before the grid is read.
    if (fromWeek < 1)
        fromWeek = 1;
    if (toWeek > 52)
        toWeek = 52;
    // Only cells of the grid can be blocked; clipping also keeps a wild
    // duration from running the loop for ever.
    int firstUnit = startUnit < 0 ? 0 : startUnit;
    // Widened so that startUnit + duration cannot overflow int. Example: start 2 and duration 3
    // check units 2 to 4. A duration of 0 or less checks no unit.
    long long lastUnit = static_cast<long long>(startUnit) + duration - 1;
    if (lastUnit > GRID_UNITS - 1)
        lastUnit = GRID_UNITS - 1;
    for (int week = fromWeek; week <= toWeek; week++) {
        for (int unit = firstUnit; unit <= lastUnit; unit++) {
            // The codes come from the tutor's own reservation grid for that week, day and unit.
            int code = getWeekGridCode(&tutor->reservations, week, day, unit);
            // 5 marks a wanted period, which is no obstacle.
            if (code != 0 && code != 5)
                return 1;
        }
    }
    return 0;
}

int areTutorsFree(const IntList *tutorIds, int fromWeek, int toWeek, int day, int startUnit, int duration)
{
    // An empty or missing tutor list can never clash, so it counts as free.
    if (tutorIds == nullptr || tutorIds->count == 0)
        return 1;
    // Both unit ranges are inclusive, as is the lesson's range below.
    int lastUnit = startUnit + duration - 1;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity *lesson = &scheduleEntityArray[i];
        if (lesson->day != day)
            continue;
        if (!rangesOverlap(lesson->fromWeek, lesson->toWeek, fromWeek, toWeek))
            continue;
        if (!rangesOverlap(lesson->units_in_day, lesson->units_in_day + lesson->duration - 1, startUnit, lastUnit))
            continue;
        const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
        // A lesson whose turn part or turn is missing blocks no tutor.
        if (turnPart == nullptr || turnPart->turn == nullptr)
            continue;
        // One shared tutor in an overlapping lesson is enough to make the slot unavailable.
        if (IntListContainsAny(&turnPart->turn->tutors, tutorIds))
            return 0;
    }
    return 1;
}
