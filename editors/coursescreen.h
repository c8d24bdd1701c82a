// The course screen COURSE ("course_screen.uir", handle coursePanel in
// ui/panelhandles.h): one course on a working copy, its parts, turns and turn
// parts. It runs as a popup in a nested loop that CONFIRM and CLOSE end.
//
// The working copy and its state live in engine/courseedit.h (included
// here): editedCourse, storedCourse, courseScreenState, selectedCoursePartId,
// deletedTurnPartIds, nextTurnId, nextTurnPartId. The checks and the
// write-back are engine/coursevalidation.h; validateCourse() below runs them
// with the weeks the screen shows.
//
// For the dialogs opened from this screen (branches, insert, group details):
//  - edit editedCourse only, then call refreshCourseScreen();
//  - selectedTurnCell.y is the 1-based row of the turn last clicked, which
//    may name no turn any more (check with getTurnOfRow);
//  - before anything reaches the timetable: validateCourse(), then
//    applyCheckedCourse(); storedCourse is then the course in courseMap;
//  - revertEditedCourse() replaces the working copy by a fresh copy of the
//    stored course and refreshes the screen.
#pragma once

#include "engine/courseedit.h"
#include "engine/coursevalidation.h"
#include "platform/userint.h"

// The cell of the turn table last clicked (x column, y row; 1-based; 0 none).
extern Point selectedTurnCell;

// --- entry points
// A new course on the screen (the screen is not shown here); -1, told,
// when no course id is free.
int newCourse();
// Opens the course of the table's active row (course id in hidden column 2)
// and returns when the screen closes.
void editCourse(int panel, int table);
// The same for a course id (the lesson dialog's "edit course"). Nothing for
// an id that names no course.
void editCourseById(int courseId);
// Shows the screen as a popup and runs its nested loop until it closes.
void runCourseScreen();

// --- the refresh family
// The part shown (its execution type is the highlighted EXEC_PART item), or
// NULL when there is none; sets selectedCoursePartId.
CoursePart *getSelectedCoursePart();
void refreshCourseScreen();
void fillTurnTable(const CoursePart *part);
void enableCoursePartControls();
void dimCoursePartControls();
void clearCourseScreen();
// The working copy becomes a fresh copy of the stored course; screen refreshed.
void revertEditedCourse();
// 1 when the working copy differs from the course as it stood when the
// screen opened or last applied or reverted it.
int courseScreenHoldsChanges();

// validateCourse (engine) with the weeks of the screen's FROM and TO.
int validateCourse();
// After a successful validateCourse: applyCourseChanges, which also deletes
// the lessons of the removed turn parts, so their list starts again empty;
// the document is modified and the main window shows the change.
void applyCheckedCourse();

// The group details of a turn open on a right click on column 4 of the turn
// table: the dialog that shows them registers itself here (mouse point in
// panel coordinates). Without it the right click only chooses the cell.
void setGroupDetailsOpener(void (*open)(Turn *turn, int mouseY, int mouseX));

void registerCourseScreenCallbacks();
int CourseNameChangedCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseCodeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SetSelectedCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ExecutionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int HrsDisplayTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ExecutionPartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CoursePartPrerequisitesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);
int CourseDateChangedCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ChangeDurationCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddTurnCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RemoveCoursePartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseCancelCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseAddNextCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
