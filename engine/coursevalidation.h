// When the course screen's working copy may replace the stored course, and
// the replacement itself.
//
// validateCourse runs the checks in a fixed order and stops at the first that
// fails; questions go through the course-edit hooks (engine/courseedit.h).
// It changes nothing: when the planner agrees that lessons outside their
// part's weeks be cut, that decision is kept and carried out by the
// applyCourseChanges that follows, so an answer "no" to a later question
// leaves the lessons as they were.
#pragma once

struct Course;
struct IntList;
struct TurnPart;

// --- the predicates of the checks, on the working copy
int courseHasName(const Course *course);
int periodFieldsValid(int fromWeek, int toWeek);
// No turn part holds more scheduled units than its plan requires, once its
// lessons are cut to its part's weeks: shortening a fully placed part lowers
// what it requires, and the cut that the validation offers next brings the
// lessons down with it. Lessons wholly inside the weeks count as they are.
int hoursCoverScheduled(const Course *course);
// The units of the turn part's lessons (of that course id) that lie outside
// the weeks of its course part.
int unitsOutsidePartWeeks(int courseId, const TurnPart *turnPart);
int courseHasBranches(const Course *course);
int allTurnPartsHaveGroups(const Course *course);
// Every lesson of the course id lies within the weeks; with a list, only the
// lessons of those turn parts count.
int scheduleWithinPeriod(int courseId, int fromWeek, int toWeek, const IntList *turnPartIds = nullptr);
// Every lesson of the course whose turn part is in the course lies within its
// own part's weeks. Lessons of turn parts removed from the course are not
// judged: they go when it is applied.
int courseScheduleWithinParts(const Course *course);

// 1 when the working copy may be applied, 0 after the planner was told why
// or answered no. fromWeek and toWeek are the weeks shown on the screen.
int validateCourse(int fromWeek, int toWeek);
// 1 when the last successful validation decided to cut lessons to their
// parts' weeks; applyCourseChanges does it and clears the decision.
int isScheduleClipPending();

// Writes the working copy back: a new course is added to courseMap (once), a
// stored one overwritten; then the lessons of the removed turn parts are
// deleted, the clip decided by the validation is made, and the placed units
// are counted again. Nothing happens without a working copy.
void applyCourseChanges();

// Deletes the lessons of the course (of those turn parts only, with a list)
// that lie wholly outside the weeks, and shortens those that reach outside.
// Returns how many lessons were deleted.
int clipScheduleToPeriod(int courseId, int fromWeek, int toWeek, const IntList *turnPartIds = nullptr);
// The largest display order of all courses plus 1 (1 when none is above 0).
int nextCourseOrder();
