// Editing one course: the working copy behind the course screen and every
// change the screen makes to it, without a window.
//
// The screen (editors/coursescreen) shows `editedCourse`, a deep copy of the
// stored course (or a new course), and edits only that copy. Nothing reaches
// courseMap or the lessons before applyCourseChanges (engine/coursevalidation):
//  - a new course is added to courseMap on its first apply;
//  - turn parts removed from the copy (a turn, a course part, a lower turn-part
//    count, the turn editor) are listed in deletedTurnPartIds, and their
//    lessons are deleted only when the course is applied;
//  - lessons outside their part's weeks are clipped only when the course is
//    applied after the planner agreed.
// So closing the screen without applying leaves the year exactly as it was.
//
// States of the screen (courseScreenState):
//   COURSE_SCREEN_NEW     from beginNewCourse until the first apply
//   COURSE_SCREEN_STORED  from beginEditCourse, and after the first apply
//
// Ids: every new course, turn and turn-part id follows the one rule of
// model/newid.h, clear of the year, of the working copy and of every id
// handed out before in this run. nextTurnId and nextTurnPartId stand above
// the last ones the screen handed out (the turn editor takes turn-part ids
// through the same counter), so an id is never handed out twice while a
// course is being edited.
#pragma once

#include <string>
#include <vector>

#include "model/intlist.h"

struct Course;
struct CoursePart;
struct Turn;
struct TurnPart;

enum CourseScreenState { COURSE_SCREEN_CLOSED = 0, COURSE_SCREEN_NEW = 1, COURSE_SCREEN_STORED = 2 };

// --- the state of the course screen (one course at a time)
// The working copy shown on the screen; NULL while no course is edited.
extern Course *editedCourse;
// The course in courseMap that the working copy replaces on apply; NULL for a
// new course until its first apply.
extern Course *storedCourse;
extern int courseScreenState;
// Execution type id of the course part shown, -1 when none.
extern int selectedCoursePartId;
// Turn parts removed from the working copy since the screen opened (or since
// the last "OK and next"); their lessons are deleted on apply.
extern IntList deletedTurnPartIds;
extern int nextTurnId;
extern int nextTurnPartId;

// A turn may hold at most this many turn parts, and a course part this many
// turns: more is a typing slip, and every count stays well inside the lists.
constexpr int MAX_TURN_PARTS_PER_TURN = 99;
constexpr int MAX_TURNS_PER_PART = 99;

// How the engine asks and tells the planner (message-table keys). Without
// hooks a question is answered "no" and a message goes to standard output,
// so nothing is changed behind the planner's back.
struct CourseEditHooks {
    int (*askYesNo)(const char *titleKey, const char *messageKey) = nullptr;
    void (*showMessage)(const char *titleKey, const char *messageKey) = nullptr;
};
void setCourseEditHooks(const CourseEditHooks *hooks);  // NULL restores the defaults
int askCourseQuestion(const char *titleKey, const char *messageKey);
void tellCourseMessage(const char *titleKey, const char *messageKey);

// 1 when a turn of the working copy names the tutor: such a tutor must not
// be deleted while the copy waits to be applied.
int editedCourseNamesTutor(int tutorId);

// --- opening and closing
// Raises nextTurnId to at least getNextTurnId(): the course list sets it when
// it opens, and a screen opened from elsewhere must not hand out stale ids.
void refreshNextTurnId();
// A new working copy: course id from courseMap, one part of the first
// execution type (none when there is none), the branch when above 0; the
// previous copy is freed. `selectedWeek` is the main window's week.
// 0, or -1 with nothing changed when no course id is free (NO_FREE_ID).
int beginNewCourse(int branchId, int selectedWeek);
// The id of a new turn part by the one rule, noted as handed out, the
// counter raised above it; NO_FREE_ID (nothing changed) when none is free.
int takeNewTurnPartId(int *counter);
// A working copy of the stored course (ids included). -1 for NULL.
int beginEditCourse(Course *stored);
// Frees the working copy and forgets the stored course; deleted ids dropped.
void endCourseEditing();
// The working copy becomes a fresh copy of the stored course (after an
// insert). Nothing when there is no stored course.
void revertEditedCourseCopy();

// --- course parts
// The part of the working copy with that execution type, or NULL.
CoursePart *getEditedCoursePart(int executionTypeId);
// A new part of `type` in `course` with one turn of one turn part. Its weeks
// are the semester of `selectedWeek`: the winter weeks unless the week lies
// from 5 weeks after the winter start to the summer end. NULL when the course
// has that part already, or for NULL.
CoursePart *newCoursePart(Course *course, int type, int selectedWeek);
// The weeks of the winter and summer semesters, each within 1..52.
void getSemesterWeeks(int *winterFrom, int *winterTo, int *summerFrom, int *summerTo);
// Lists the part's turn parts as deleted, then deletes the part. -1 for NULL.
int removeCoursePart(CoursePart *part);
// The part's weeks; TO is pulled up to FROM; a one-entry plan follows them.
void setCoursePartWeeks(CoursePart *part, int fromWeek, int toWeek);
// Typed hours: a semester course's plan text (all or nothing), or a modular
// course's hours. 0 when the plan took it, -1 when it stays as it was.
int changeCoursePartHours(CoursePart *part, const char *text, int modular);
// The course becomes a semester or a modular course (SEMESTER_COURSE,
// MODULAR_COURSE); each part's plan follows: a modular part holds its hours
// text once at week 0, a semester part the same text in each of its weeks.
void setCourseKind(Course *course, int type);
// 1 when the hours text on the screen is what the part's plan holds: the
// plan's own text, or a text the plan would take. 0 for a text that never
// reached the plan (the plan keeps the last text that did).
int hoursTextIsPlan(const CoursePart *part, const char *text, int modular);

// --- turns and turn parts
// A new turn with one turn part at the end of the part's turns; NULL (nothing
// changed) at MAX_TURNS_PER_PART, for NULL, or when no id is free.
Turn *addTurnWithOnePart(CoursePart *part);
// Results of setTurnPartCount.
enum { TURN_PART_COUNT_SET = 0, TURN_PART_COUNT_REFUSED = -1 };
// Adds turn parts with new ids, or lists the last ones as deleted and removes
// them, until the turn has n. A negative n or one above
// MAX_TURN_PARTS_PER_TURN is refused with nothing changed.
int setTurnPartCount(Turn *turn, int n);
// The turn at the 1-based row of the part's turn table, or NULL.
Turn *getTurnOfRow(const CoursePart *part, int row);
// Lists every turn part of the turn as deleted and removes the turn from the
// working copy; its lessons go when the course is applied. -1 for NULL.
int removeTurn(Turn *turn);
// The chosen tutors (in the order given) become the turn's; a turn that got
// no room since it was made (room_id 0) takes the default room of a single
// tutor. -1 (nothing changed) when the list is empty.
int setTurnTutors(Turn *turn, const std::vector<int> &tutorIds);

// --- texts of the turn table
// Column 3: the plan's hours text when it is one entry over exactly the
// part's weeks, else "1-5:4, 6-15:8" with each value times the turn's turn
// parts.
std::string formatTurnHours(const Turn *turn, int firstWeek, int lastWeek);
// Turn parts of all turns of the part, and how many are not fully scheduled.
int countPartTurnParts(const CoursePart *part);
int countPartUnscheduledTurnParts(const CoursePart *part);

// --- the course list
// Deletes the course and every lesson that names its id. -1 when absent.
int deleteCourseWithLessons(int courseId);
// Swaps the display order of two courses. -1 for NULL.
int swapCourseOrder(Course *a, Course *b);
