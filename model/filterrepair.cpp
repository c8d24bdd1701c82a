/*
 * Resets a selection filter's choices that name records no longer present, working top down:
 * programme, year, branch, then the group, course and student below them. A reset at any of the
 * upper steps also clears the lower choices, even when their records still exist. The second
 * function runs the repair over a fixed list of filter records and ignores the results.
 */
#include "model/filterrepair.h"

#include "model/coursetree.h"
#include "model/records.h"
#include "model/scheduledunits.h"

int dropStaleFilterChoices(SelectionFilter *filter)
{
    if (filter == nullptr)
        return 0;
    int changed = 0;
    if (filter->programId != 0 && getStudyProgramById(studyProgramArray, studyProgramCount, filter->programId) == nullptr) {
        filter->programId = 0;
        changed = 1;
    }
    // The year is judged against filterYearCount of the programme id as it stands now, so a
    // programme just reset to 0 is checked through filterYearCount(0).
    if (filter->year < 1 || filter->year > filterYearCount(filter->programId)) {
        filter->year = 1;
        changed = 1;
    }
    if (filter->branchId != 0 && !filterBranchIdMatches(filter, filter->branchId)) {
        filter->branchId = 0;
        changed = 1;
    }
    // Below a changed step the old choice means nothing any more. Group,
    // course and student are alternatives below the branch, not steps of
    // their own.
    const int upper = changed;
    // Snapshot of whether programme, year or branch changed, taken before the lower resets can set
    // `changed` themselves.
    if (filter->groupId > 0 && (upper || getGroupById(filter->groupId) == nullptr)) {
        filter->groupId = 0;
        changed = 1;
    }
    if (filter->courseId > 0 && (upper || getCourseById(filter->courseId) == nullptr)) {
        // Course and student fall back to -1, while group falls back to 0; each field keeps its
        // own "not chosen" value.
        filter->courseId = -1;
        changed = 1;
    }
    if (filter->studentId > 0 && (upper || getStudentById(studentArray, studentCount, filter->studentId) == nullptr)) {
        filter->studentId = -1;
        changed = 1;
    }
    return changed;
}

void dropStaleChoicesOfAllFilters()
{
    SelectionFilter *filters[] = {&groupViewFilter,    &courseViewFilter,       &studentViewFilter,
                                  &branchEditorFilter, &groupsEditorFilter,     &addStudentsFilter,
                                  &studentEditorFilter, &studentCoursesFilter,  &courseSelectionFilter,
                                  &addBranchFilter,    &scheduleSelectionFilter};
    for (SelectionFilter *filter : filters)
        dropStaleFilterChoices(filter);
}
