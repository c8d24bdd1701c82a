// The lesson dialog SCHEDULE of "urnik.uir": the planner chooses course,
// turn part, room, day, start, duration and weeks of one lesson, and
// confirms. The editing state, the checks and the storing are the engine's
// (engine/editschedulehandler.h); this module fills the controls from the
// working copy, writes the planner's choices back into it and asks the
// engine's questions through the shared dialogs.
//
// The panel is loaded once at start and reused; every opening rebinds the
// selection filter and refills the tables and rings.
#pragma once

#include <string>

struct Course;
struct ScheduleEntity;
struct SelectionFilter;

// Gives the engine the shared yes/no and message dialogs (texts from the
// message table by key) and the window's refresh after a store. Called at
// start before the dialog can be used; every opening calls it again.
void installScheduleEditHooks();
// The text of a message key, with a fall-back for the keys the engine may
// name that the message table lacks.
std::string scheduleMessageText(const char *key);

// Prepares the dialog for a new lesson (0 for course and turn part when none
// is known) without showing it; runScheduleDialog then shows it.
void openScheduleEntityForNew(int courseId, int turnPartId, int roomId, int day, int startUnit, int duration);
// Shows the prepared dialog as a modal popup and runs its loop until
// CONFIRM stores the lesson or QUIT closes it. Escape and the close box act
// as QUIT, but ask first when the planner changed anything shown.
void runScheduleDialog();
// Prepares, shows and runs the dialog for a stored lesson: all its weeks
// (mode 2) or the main window's week only (mode 3). Nothing happens for a
// lesson that is not stored, or in mode 3 one without the main week.
void openScheduleEntityForEdit(const ScheduleEntity *lesson, int mode);
void editScheduleEntity(const ScheduleEntity *lesson);
void editScheduleEntityThisWeek(const ScheduleEntity *lesson);

// The course screen, once it exists, opens the course of the active course
// row and returns when it closes. Without it EDIT_COURSE stays dimmed.
void setScheduleCourseEditor(void (*editCourse)(int courseId));

// --- panel operations
// Row of the active cell, or the number of rows when no cell is active.
int getActiveOrLastRow(int panel, int table);
// Makes column 1 of the first row whose column 2 holds `value` the active
// cell; nothing when no row holds it.
void selectTableRowByValue(int panel, int table, int value);
// Active cell (1,1) when the table has rows, else (0,0).
void setDefaultActiveCell(int panel, int table);
// The courses the filter chooses, as sorted, coloured course rows.
void fillScheduleCourseTable(const SelectionFilter *filter, int panel, int table);
// Refills the course table keeping its active cell, only when the filter's
// branch list holds a branch; the table takes the focus.
void refreshScheduleCourseTable(const SelectionFilter *filter, int panel, int table);
void fillScheduleRoomsAndCourses();
// One row per turn part of the course: "course, execution type, tutors,
// turn k (its name, or else its groups)" and the turn part's id; a label
// that would repeat gets " [2]", " [3]"; fully scheduled rows coloured.
void fillTurnPartTable(const Course *course);
// The working copy into the controls.
void showScheduleEntityFields();
// After the course screen: both tables refilled, the edited lesson's rows
// chosen again.
void refreshScheduleEntityTables();

// --- callbacks of SCHEDULE
void registerScheduleDialogCallbacks();
int ScheduleSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ScheduleSelectCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int ScheduleSelectTurnPartCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2);
int ScheduleSelectRoomCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int ScheduleWeekCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ScheduleEditCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int ScheduleConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitScheduleScreenCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
