// The optimiser's two panels and the run they start: the settings panel
// "opt_settings.uir" asked for the seat deviation before every run, and the
// progress panel "opt_progress.uir" shown while the run works through weeks
// 1 to 52, with its abort question. The main window's optimise button
// (after its warning that unlocked lessons are replaced) opens the settings.
//
// The run itself is the engine's (engine/optrun.h); this side gives it the
// clock-seeded random source, the progress panel and the abort flag, and
// afterwards marks the document modified, redraws the grid and tells the
// planner the gap hours reached.
#pragma once

#include "engine/optprogress.h"

class OptRandomSource;

extern int optSettingsPanel;  // OPT_STNGS while the settings are open, else 0
extern int optProgressPanel;  // OPT_PRGRSS while a run is shown, else 0
// 0 during a run, 1 once the planner chose to stop it. Only the abort
// question sets it, from inside the event processing the run does.
extern int optAbortRequested;

// Shows the settings panel as a modal popup and serves it until it closes
// (by its close button or by starting the run, which happens inside the
// start button's callback). 0 after it closed, -1 when "opt_settings.uir"
// cannot be loaded (the loader has told the planner).
int runOptimizerSettings();

// The progress panel: shown as a popup that does not block the run (it has
// no loop of its own; the run's event processing serves it). 0, or -1 when
// "opt_progress.uir" cannot be loaded.
int showOptProgress();
// The bar at `percent` (0 to 100); pending events are processed.
void setOptProgress(double percent);
// One line "iteration, placed, group gap hours, tutor gap hours" at the end
// of the text box, which keeps the last 51 lines; pending events are
// processed.
void addOptProgressLine(int iteration, int placed, int groupGapHours, int tutorGapHours);
// Removes and discards the progress panel.
void closeOptProgress();

// What the engine reports to: the functions above.
class OptProgressPanel : public OptProgressSink {
public:
    void setOptProgress(double percent) override;
    void addOptProgressLine(int iteration, int placed, int groupGapHours, int tutorGapHours) override;
    void keepAlive() override;
};

// The random source of the runs the start button begins. Null (the default)
// is the program's own source, seeded from the clock at every week; tests
// pass a fixed seed here so a run through the panels can be replayed. The
// caller keeps the source alive while it is set.
void setOptimizerRandomSource(OptRandomSource *source);

// Callbacks of the two panels and of WORKSPACE_OPTIMIZE.
void registerOptimizerCallbacks();
int OptimizeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int OptStartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int OptSettingsCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int OptCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int OptAbortCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
