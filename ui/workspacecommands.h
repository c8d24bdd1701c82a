// Main-window commands around the grid: the week slider and the typed week
// or date, the room and tutor rings, and the window's tool tips.
#pragma once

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
