// The main window's timetable grid: the week of one room, tutor, group,
// course or student, chosen by the view-mode ring and the lists beside it.
//
// The grid keeps no state of its own: refreshWorkspace rebuilds it whole from
// the data after every change. What it leaves behind for the click handling
// is the cell lists (the lessons starting in each cell) and each lesson's
// `drawn` flag.
#pragma once

#include <string>
#include <vector>

#include "model/weekgrid.h"

struct ScheduleEntity;
struct TurnPart;
struct IntList;

// View modes: the item index of WORKSPACE_RING.
enum WorkspaceView { VIEW_ROOM = 0, VIEW_TUTOR = 1, VIEW_GROUP = 2, VIEW_COURSE = 3, VIEW_STUDENT = 4 };

// A lesson's text: at most this many lines, one per cell, each cut to
// MAX_LESSON_LINE_LENGTH characters.
constexpr int MAX_LESSON_LINES = 12;
constexpr int MAX_LESSON_LINE_LENGTH = 255;
// Lessons listed per start cell; a 16th one is reported, not drawn, and
// counted so that its cell shows that lessons are hidden.
constexpr int MAX_CELL_SCHEDULES = 15;

// The lessons starting in each cell (day, start unit) of the current view.
extern ScheduleEntity *cellSchedules[GRID_DAYS][GRID_UNITS][MAX_CELL_SCHEDULES];
extern int cellScheduleCount[GRID_DAYS][GRID_UNITS];

// Rebuilds the grid for the view mode, object and week shown.
void refreshWorkspace();

void displayRoom(int roomId, int week);
void displayTutor(int tutorId, int week);
// groupId 0: every group of the group view's filter.
void displayGroup(int groupId, int week);
void displayCourse(int courseId, int week);
void displayStudent(int studentId, int week);

void clearCellScheduleCounts();
// Lists the lesson under its first cell; 0, or -1 (reported on standard
// output) when the cell already lists MAX_CELL_SCHEDULES lessons or the
// lesson lies outside the grid.
int addToCellSchedules(ScheduleEntity *lesson);
void addIfInWeek(ScheduleEntity *lesson, int week);
// Draws every listed lesson, then marks the cells that had more lessons than
// a list holds.
void drawCellSchedules();
void markHiddenLessons();
// Lessons starting in a cell that its list could not take (not drawn).
extern int cellHiddenCount[GRID_DAYS][GRID_UNITS];
void drawScheduleEntity(ScheduleEntity *lesson);

// Text lines of a lesson in the lesson grid: the header line (course,
// execution type, tutors, room), then its group names.
std::vector<std::string> formatScheduleLines(const ScheduleEntity *lesson);
// Wraps the turn part's group names (or its display name) into `lines` from
// `firstLine` on: chunks of at most `width` characters, `chunksPerLineLess1`
// + 1 chunks per line, at most `extraLines` lines in all.
void wrapGroupNames(const TurnPart *turnPart, std::vector<std::string> &lines, int firstLine, int width,
                    int extraLines, int chunksPerLineLess1);
void showCellNotes(const WeekGrid *notes);
int groupIdsHaveBranch(int branchId, const IntList *groupIds);

// The compact grid's lock mark (resources/key.png), 0 when it is missing.
extern int lockBitmap;

// Callbacks of WORKSPACE.
int MainSelectLookCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RefreshWorkspaceCallback(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
int WorkspaceSelectGroupCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int MainZoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void PrintCallback(int menuBar, int menuItem, void *callbackData, int panel);

// The print header of the current view's object into `control` of `panel`.
void setPrintHeader(int panel, int control);
