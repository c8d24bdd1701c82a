// The time labels' file "times" in the working directory (60 lines: the 30
// start labels of units 0..29, then the 30 end labels) and the time-labels
// screen (TIMELABELS of "time_labels.uir").
#pragma once

// The default labels, then those of "times" when it can be read whole. A
// label longer than 5 characters is cut; a file of fewer than 60 lines
// leaves every label at its default, so starts and ends never mix.
void loadTimeLabels();
// Writes the 60 labels to "times". 0, or -1.
int writeTimesFile();

void TimeLabelsCallback(int menuBar, int menuItem, void *callbackData, int panel);
void fillTimeLabelsTable();
int ConfirmTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int SetDefaultTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int QuitTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// Handle of the screen while it is open, else 0.
extern int timeLabelsPanel;
