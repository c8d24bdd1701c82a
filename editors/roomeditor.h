// The rooms: the room list (ROOM_SEL, "izberi_prostor.uir", opened from the
// main window's Edit menu) with adding, opening, deleting and reordering,
// and the room editor (ROOM, "prostor.uir") that changes one working copy
// of a room (name, seats, properties, strict use and its reserved periods)
// and writes it back only when the planner confirms. Its week table is the
// shared one of editors/blockedperiods.h.
#pragma once

#include "model/blockedit.h"
#include "model/records.h"

extern Room editedRoom;
extern int roomEditMode;  // ROOM_EDIT_NEW or ROOM_EDIT_EXISTING
extern BlockWeekBuffer roomWeekBuffer;
extern int roomNotesMode;

enum { ROOM_EDIT_NEW = 1, ROOM_EDIT_EXISTING = 2 };

// --- the list (editors/roomlist.cpp)
// EDIT and DELETE of the list dimmed (1) or enabled (0).
void dimRoomSelButtons(int dim);
void SelectRoomCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// --- the editor (editors/roomeditor.cpp)
// A new, empty room in the working copy, shown. 0; -1 when the room array
// is full (the planner was told, nothing written).
int newRoom();
// The working copy becomes a copy of the room with the id, shown. 0, or -1
// when no room has it.
int openRoom(int roomId);
void loadRoomEditor();
void fillRoomPropertyList();
// 0 when the room was stored; 1 when it was refused (the planner was told
// and the editor keeps what was typed).
int storeRoom();
void showRoomWeek();
void paintRoomScheduledLessons(int panel, int table, int week);

int ConfirmRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ProstorCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int AddNextRoomCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitRoomScreenCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int StrictUseCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int EditRoomDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditRoomWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int RoomTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RoomsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int RoomBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                      int eventData2);
int RoomDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);

void registerRoomEditorCallbacks();
