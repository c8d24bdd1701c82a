// The twelve options: the options file "misc" in the working directory,
// which carries them from one run to the next, and the options screen
// (MISC_SCR of "misc_screen.uir").
//
// The file holds the defaults a run starts with; every saved document holds
// the values of its own timetable. The file is written only by the screen's
// DEFAULTS button; confirming the screen changes this run and the document.
#pragma once

// Reads "misc" into the option globals. -1 when it exists but cannot be
// opened (the defaults then); else how many options did not read (a short
// file, a line that is no number, a value out of range, hours that end
// before they start): those keep their defaults, the others are taken. No
// file is 0, with the defaults.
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
