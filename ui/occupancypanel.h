// The occupancy panel OCCUPANCY of "zasedenost.uir": for one room, up to 6
// tutors, up to 10 groups and a range of weeks, what already takes each day
// and unit, and from a cell the lessons behind it or an insert of the turn
// part the panel was prepared for.
//
// Three ways in: the main menu (free mode: any tutors and groups), the
// course screen and the not-allocated report (turn-part mode: the lists show
// that turn part's tutors and groups and cannot be changed). The panel is
// loaded once at start; every opening refills it and runs a nested loop
// that QUIT ends. What the cells show and what an insert offers are the
// engine's (engine/occupancy.h); this module reads the controls into a
// selection and writes the results back.
#pragma once

#include "platform/userint.h"

struct TurnPart;

// The course and turn part an insert places; set by the course screen and
// the not-allocated report, left as they are by the menu entry.
extern int occupancyCourseId;
extern int occupancyTurnPartId;
// The table cell (column, row from 1) last double-clicked or right-clicked.
extern Point occupancyClickedCell;

// Both lists emptied; every group (array order) into the chosen list when
// its id is among the ids, else into the available list, sorted by name.
void fillOccupancyGroupLists(int panel, int availableList, int chosenList, const int *groupIds, int count);
// The same for tutors, labelled "surname name".
void fillOccupancyTutorLists(int panel, int availableList, int chosenList, const int *tutorIds, int count);
// Repaints the table from the controls.
void updateOccupancyTable();
// The details message of a cell; nothing for a cell off the grid.
void showOccupancyCellDetails(int column, int row);

// Free mode (1): the four lists operable on white, the four buttons enabled.
// Turn-part mode (0): the lists display-only on no colour, the buttons
// dimmed; the insert then may store at once with the quick-insert option.
void setOccupancyListsOperable(int operable);
// Prepares the panel for one turn part in turn-part mode: its groups and its
// turn's tutors chosen, every room listed with the turn's room chosen, the
// weeks fromWeek..toWeek, the table repainted. -1 (nothing changed) for a
// turn part that is not in a stored course.
int prepareOccupancyForTurnPart(const TurnPart *turnPart, int fromWeek, int toWeek);
// Shows the panel as a modal popup and returns when QUIT closes it.
void runOccupancyPanel();
// Called after every insert while set (the course screen refreshes its
// working copy from the stored course); NULL when no course screen is open.
void setOccupancyInsertListener(void (*listener)());

void registerOccupancyCallbacks();
void ShowOccupancyCallback(int menuBar, int menuItem, void *callbackData, int panel);
int OccupancyAddTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int OccupancyRemoveTutorCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int OccupancyAddGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int OccupancyRemoveGroupCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int OccupancySelectRoomCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int OccupancyChangeFromWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);
int OccupancyChangeToWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
int OccupancyTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
void ShowDetailsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void OccupancyInsertCallback(int menuBar, int menuItem, void *callbackData, int panel);
int QuitOccupancyCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
