// The room properties editor "roomprops.uir": the list of what rooms offer
// and course parts may require, as a draft table. OK rewrites the list and
// takes every deleted property out of the rooms and course parts; Cancel
// drops the draft. Served by the running loop; loaded for each use.
#pragma once

extern int roomPropertiesPanel;

void registerRoomPropertiesCallbacks();

void EditRoomPropertiesCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddNewRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int DeleteRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int ConfirmRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int QuitRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
