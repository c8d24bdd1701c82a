// The tutor and room occupancy views: for one day of the week and a range of
// weeks, one row per tutor (sorted by name) or per room (array order) and one
// column per unit, coloured where the tutor is blocked or wanted, the room
// reserved, and where lessons are taught (darker where they overlap).
//
// They are ordinary windows beside the main window, at most one of each
// (the menu item that opens one is dimmed while it is open), and they read
// the document live: refreshWorkspace redraws them after every change.
// Each remembers its day page for the run, also after it was closed.
#pragma once

extern int tutorViewPanel;  // "tutor_view.uir" TUTORVIEW while open, else 0
extern int roomViewPanel;   // "room_view.uir" ROOMSVIEW while open, else 0

// Redraw the view for the weeks of its FROM and TO rings when it is open.
void refreshTutorView();
void refreshRoomView();
// Redraw the table of the shown day for the weeks firstWeek..lastWeek.
void updateTutorViewTable(int firstWeek, int lastWeek);
void updateRoomViewTable(int firstWeek, int lastWeek);
// Rebuild a day page's table: 30 unit columns, then one labelled row per
// tutor / room (every colour cleared). Gives the number of columns. The
// redraw builds a page this way the first time it draws it, and afterwards
// changes only the rows and cells that differ.
int setupTutorViewTable(int pagePanel, int table);
int setupRoomViewTable(int pagePanel, int table);
void insertTutorViewTableRows(int pagePanel, int table);
void insertRoomViewTableRows(int pagePanel, int table);
// The table control of a day's page (0..5), -1 for another day.
int tutorViewTableForDay(int day);
int roomViewTableForDay(int day);
// The day page the view shows (or will show when it opens next).
int tutorViewDay();
int roomViewDay();

// Closes both views (shut-down, and tests that start a fresh window); the
// next opening starts on Monday.
void closeOccupancyViews();

void registerOccupancyViewCallbacks();
void ViewTutorsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void ViewRoomsCallback(int menuBar, int menuItem, void *callbackData, int panel);
int CloseTutorViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CloseRoomViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ViewTutorTabCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ViewRoomTabCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ViewTutorChangeFromWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);
int ViewRoomChangeFromWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2);
int ViewTutorChangeToWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
int ViewRoomChangeToWeekCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int TutorViewCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int RoomViewCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
