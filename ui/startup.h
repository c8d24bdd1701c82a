// Start-up and shut-down of Quorel, the close commands of the main window
// and of the popups, and the question asked before unsaved work is lost.
#pragma once

#include <string>

// The whole program: prepares the data model and the texts, loads the
// panels, opens the start document, shows the main window and serves it
// until the planner quits; then writes "config.ini" back and frees what it
// allocated. 0 after a normal end, -1 when the run-time or a panel cannot
// start.
int quorelMain(int argc, char **argv);

// The two halves of quorelMain around the outer event loop, so that tests
// can start the program, drive it and end it. startQuorel gives 0 or -1 (the
// run-time or a panel failed: nothing to shut down).
int startQuorel(int argc, char **argv);
void shutDownQuorel();

// 1 go on, 0 stop: nothing unsaved, or the planner agreed to lose it.
int confirmDiscardChanges();

// Registers every callback the main window's files name.
void registerMainWindowCallbacks();

// The start document, opened whatever "config.ini" names.
inline const char *const START_DOCUMENT = "samples/sample_uni.xml";

// Shows the splash picture as a popup until it is clicked, or Escape, Enter
// or its close box sends it away. 0, or -1 when
// "splash.uir" cannot be loaded.
int showSplash();
extern int splashPanel;

void fillProgramSelListAll();

void ExitCallback(int menuBar, int menuItem, void *callbackData, int panel);
int MainQuitCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitPopupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitSplashCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// Panel callback of the splash: Escape, Enter and the close box send it away.
int SplashCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
