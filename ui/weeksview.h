// The weeks view: one cell of the main grid over the whole year. For the day
// and unit clicked and the room, tutor, group, course or student shown, a
// table of 52 week columns lists every lesson that covers that unit, each
// in every week it runs. A read-only popup, loaded for each opening and
// discarded when it closes.
#pragma once

#include <string>

extern int weekScreenPanel;  // "week_screen.uir" WEEKSCREEN while open, else 0

// Opens the view for the view mode (0 room .. 4 student), the object's id,
// the day (0..5) and the unit (0..29). An unknown mode is reported on
// standard output and shows nothing.
void showWeeksView(int mode, int objectId, int day, int unit);

// Removes and discards the view when it is open (its Close button, Escape,
// and shut-down).
void closeWeekScreen();

// Loads the panel with its 52 columns and one row; 0, or -1 when it cannot
// be loaded (the loader has told the planner).
int loadWeekScreen();
void setupWeekScreenColumns();
void addWeekScreenRow();
struct ScheduleEntity;
// The lesson's description, formatted once, into its column of every week
// it runs.
void addScheduleToWeekScreen(const ScheduleEntity *lesson);
// The text into the next free cell of the week's column (index 0..51),
// adding a row first when the column is full.
void addWeekScreenText(const std::string &text, int weekIndex);

void registerWeeksViewCallbacks();
void WeeksViewCallback(int menuBar, int menuItem, void *callbackData, int panel);
int CloseWeekViewCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int WeekScreenCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
