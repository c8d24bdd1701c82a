// The school-year settings screen "settingspanel.uir": the year the school
// year begins in and the first and last day of both semesters. OK checks
// every field in full before storing anything; a stored change restarts the
// week calendar and the main window's week slider and grid follow at once.
// Served by the running loop; loaded for each use.
#pragma once

extern int settingsPanel;

void fillSettingsPanel();
void closeSettingsPanel();

void registerSchoolYearCallbacks();

void SettingsDetailsCallback(int menuBar, int menuItem, void *callbackData, int panel);
int ConfirmSettingsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
// A date field as the planner leaves it: checked against the school year
// being set (the typed year and winter start), not the one in force.
int CheckSchoolYearDateCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
// Enter presses OK (or the focused button); F1 opens the manual; the close
// box and Escape ask before a typed year or date is dropped.
int SettingsPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int ExitSettingsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
