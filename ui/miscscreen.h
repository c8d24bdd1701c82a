// The twelve options: the options file "misc" in the working directory,
// which carries them from one run to the next, and the options screen
// (MISC_SCR of "misc_screen.uir").
//
// The file holds the defaults a run starts with; every saved document holds
// the values of its own timetable. The file is written only by the screen's
// DEFAULTS button; confirming the screen changes this run and the document.
#pragma once

// Reads "misc" into the option globals. 0 when it was read whole or does not
// exist (the defaults then), -1 when it is short or unreadable (the defaults
// again). Values out of range take their option's default.
int readMiscFile();
// Writes the twelve options to "misc", one "%i" line each. 0, or -1.
int writeMiscFile();

void MiscMenuCallback(int menuBar, int menuItem, void *callbackData, int panel);
// Loads the screen and fills its hour rings; 0, or -1 when it cannot load.
int loadMiscScreen();
void showMiscSettings();
void readMiscScreen();
// 1 when neither unit range on the screen runs backwards; else the warning
// and 0.
int validateMiscHours();

int ConfirmMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SetDefaultsMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CancelMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int MiscPrimaryHrsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int MiscSecondaryHrsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);

// Handle of the options screen while it is open, else 0.
extern int miscPanel;
