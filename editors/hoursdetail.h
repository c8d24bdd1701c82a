// The hours detail dialog DETAIL_DUR ("det_dur_screen.uir"): the hours plan
// of the course part shown on the course screen, one row per week of the
// part, with a command that copies one week's hours to every n-th following
// week. Loaded per opening, a popup served by the running loop; nothing
// reaches the plan before CONFIRM.
#pragma once

struct DurationDetail;

// The loaded DETAIL_DUR while it is open, else 0.
extern int detailDurationPanel;

// -1 when the panel cannot be loaded (the loader has told the planner), else
// 0 once the dialog is shown.
int openDurationDetailScreen(const DurationDetail *plan, int firstWeek, int lastWeek);
// The plan rebuilt from the rows.
void readDurationDetailScreen(DurationDetail *plan);
void closeDurationDetailScreen();

void registerHoursDetailCallbacks();
int DetailDurationCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CopyDurationDetailCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int ConfirmDurationCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CancelDetailDurationCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
