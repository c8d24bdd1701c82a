// Main-window commands around the grid: the week slider and the typed week
// or date, the room and tutor rings, the window's tool tips, the help
// command and the link to the maker's web page.
#pragma once

#include <string>

// The slider := week; the label := "d.m. - d.m.  (week)" of its Monday and
// Sunday.
void updateWeekSlider(int panel, int weekLabelControl, int sliderControl, int week);
// Refills the room lists and the tutor lists.
void refreshRoomAndTutorLists();
void setMainToolTips();

// UP and DOWN of the room list ROOM_SEL: the chosen room changes places
// with its neighbour in the list and in the room array, whose order the
// document keeps.
int MoveRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

int WeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DateInputCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Help > Contents: the manual of the interface language, else the English
// one (ui/help.h); the link opens the maker's web page.
void HelpContentCallback(int menuBar, int menuItem, void *callbackData, int panel);
int TulvoLinkCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// The room editor's block type list: choosing an item changes nothing
// here; the painting reads the list's index when a cell is painted.
int RoomBlockTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
