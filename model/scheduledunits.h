// Services many screens share that need no window: the recount of placed
// units per turn part, the selection-filter record with its defaults and the
// rules that decide which records its cascading lists show, and two tutor
// availability tests used when a turn part is moved on the course screen.
//
// The list fills themselves (rings, tables) live in ui/listfills and
// ui/selector; they ask these predicates what to show, so the rules can be
// tested without a panel.
#pragma once

#include "model/intlist.h"

struct Branch;
struct Group;
struct Student;
struct Course;

// The choice of one panel with cascading lists: programme, year, branch and
// below them a group, a course or a student. Each panel owns one record for
// the whole run; it is never stored in the document.
struct SelectionFilter {
    int programId;  // 0 = all programmes
    int year;       // 1-based year of study
    int branchId;   // 0 = all branches of the programme and year
    int groupId;    // 0 = all groups, -1 = not chosen yet
    int courseId;   // -1 = not chosen yet
    int studentId;  // -1 = not chosen yet
};

// The records of the panels that show cascading lists, one per panel (the
// main window has one per view). They keep the planner's last choice while a
// panel is closed; the engine's lesson dialog and the editors reach them here.
extern SelectionFilter groupViewFilter;
extern SelectionFilter courseViewFilter;
extern SelectionFilter studentViewFilter;
extern SelectionFilter branchEditorFilter;
extern SelectionFilter groupsEditorFilter;
extern SelectionFilter addStudentsFilter;
extern SelectionFilter studentEditorFilter;
extern SelectionFilter studentCoursesFilter;
extern SelectionFilter courseSelectionFilter;
extern SelectionFilter addBranchFilter;
extern SelectionFilter scheduleSelectionFilter;

// Steps of the cascade, top down.
enum SelectionFilterStep {
    FILTER_STEP_PROGRAM = 0,
    FILTER_STEP_YEAR,
    FILTER_STEP_BRANCH,
    FILTER_STEP_GROUP,
    FILTER_STEP_COURSE,
    FILTER_STEP_STUDENT,
    FILTER_STEP_COUNT
};

// Sets scheduledUnits of every turn part in courseMap to 0.
void resetScheduledUnits();
// Recomputes scheduledUnits of every turn part from the lessons: each lesson
// adds its duration rounded up to an even number times its number of weeks.
// A lesson whose turn part no longer exists is reported on standard output
// and skipped.
void recountScheduledUnits();

// Fills the unset fields of a filter with sensible first choices: the first
// programme, its first branch of the filter's year, and below that branch its
// first group, course and student. Does nothing when a programme is chosen
// already or the document has no programme.
void completeSelectionFilter(SelectionFilter *filter);

// Number of years the year list offers for a programme id (0 = all
// programmes). Always between 1 and FILTER_MAX_YEARS, so a broken document
// can neither empty the list nor make it huge.
constexpr int FILTER_MAX_YEARS = 99;
int filterYearCount(int programId);

// Which records the lists of a filter show. A branch passes when it is of the
// filter's year and (unless all programmes are chosen) of its programme.
// References that name no record are skipped: a group whose branch is gone,
// a course branch id or a student group id that names nothing.
int filterBranchMatches(const SelectionFilter *filter, const Branch *branch);
int filterBranchIdMatches(const SelectionFilter *filter, int branchId);
int filterGroupMatches(const SelectionFilter *filter, const Group *group);
int filterCourseMatches(const SelectionFilter *filter, const Course *course);
int filterStudentMatches(const SelectionFilter *filter, const Student *student);

// Applies a value chosen in one step's list to the record and resets the
// steps below it. Returns 1 when the lists must be refilled, 0 when nothing
// changed that the lists depend on (the same value chosen again, or a group,
// course or student chosen).
//
// Changing the programme, year or branch also forgets the chosen student:
// otherwise a student view would keep showing a student of the old branch
// while its ring already lists the new branch's students.
int applySelectionFilterChange(SelectionFilter *filter, int step, int value);

// 1 when in any of the weeks any cell of the units start .. start+duration-1
// of that day is blocked for the tutor (a code other than 0 and 5). 0 for a
// tutor id that names no tutor.
int isTutorBlocked(int tutorId, int fromWeek, int toWeek, int day, int startUnit, int duration);
// 0 when a lesson on that day, overlapping the weeks and the units, belongs to
// a turn that has any of the tutors; else 1. Lessons whose turn part is gone
// are skipped.
int areTutorsFree(const IntList *tutorIds, int fromWeek, int toWeek, int day, int startUnit, int duration);
