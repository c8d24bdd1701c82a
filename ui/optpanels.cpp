#include "ui/optpanels.h"

#include <string>

#include "engine/optitems.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "engine/optrandom.h"
#include "engine/optrun.h"
#include "panels/opt_progress.h"
#include "panels/opt_settings.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/help.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/workspace.h"

int optSettingsPanel = 0;
int optProgressPanel = 0;
int optAbortRequested = 0;

namespace {

// The text box keeps this many lines; older ones scroll away for good.
constexpr int PROGRESS_LINES_KEPT = 51;

OptRandomSource *randomOverride = nullptr;
// Whether the progress box of this run has its first line yet (it gets no
// line break in front).
bool progressHasLine = false;

// The courses of lessons removed without a new place, the first few by
// name (or code), the rest counted.
std::string droppedCourseNames(const OptDroppedLessons &dropped) {
    constexpr std::size_t NAMED = 3;
    std::string names;
    for (std::size_t i = 0; i < dropped.courseIds.size() && i < NAMED; i++) {
        const Course *course = getCourseById(dropped.courseIds[i]);
        std::string name;
        if (!course)
            name = formatMessage(OPT_DELETED_COURSE, dropped.courseIds[i]);
        else if (!course->name.value_or("").empty())
            name = *course->name;
        else
            name = course->code.value_or("") + " (id " + std::to_string(course->id) + ")";
        names += (i > 0 ? ", " : "") + name;
    }
    if (dropped.courseIds.size() > NAMED)
        names = formatMessage(OPT_MORE_COURSES, names, static_cast<int>(dropped.courseIds.size() - NAMED));
    return names;
}

void discardSettingsPanel() {
    if (optSettingsPanel <= 0) return;
    RemovePopup(optSettingsPanel);
    DiscardPanel(optSettingsPanel);
    optSettingsPanel = 0;
}

} // namespace

void setOptimizerRandomSource(OptRandomSource *source) { randomOverride = source; }

int runOptimizerSettings() {
    registerOptimizerCallbacks();
    int panel = loadLangPanel(0, "opt_settings.uir", OPT_STNGS, uiLanguage);
    if (panel < 0) return -1;
    optSettingsPanel = panel;
    InstallPopup(panel);
    RunUserInterface();
    // Closing and starting discard the panel themselves; this only tidies up
    // after a loop that ended some other way.
    discardSettingsPanel();
    return 0;
}

int OptCloseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    QuitUserInterface(0);
    discardSettingsPanel();
    return 0;
}

// The settings panel: Enter presses Start, or Close when it has the focus.
int OptSettingsCallback(int panel, int event, void *callbackData, int eventData1, int eventData2) {
    if (event == EVENT_CLOSE) return closeRefused(panel);
    if (enterPressesButton(panel, event, eventData1,
                           {{OPT_STNGS_START, OptStartCallback}, {OPT_STNGS_CLOSE, OptCloseCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

int OptStartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    int deviation = deviationPercent;
    if (GetCtrlVal(panel, OPT_STNGS_DEVIATION, deviation) >= 0) deviationPercent = deviation;
    // The settings loop ends once this callback returns, after the run.
    QuitUserInterface(0);
    discardSettingsPanel();

    SetWaitCursor(1);
    optAbortRequested = 0;
    // Without its progress panel the planner could neither follow nor stop
    // the run: it does not start (the loader has said why).
    if (showOptProgress() < 0) {
        SetWaitCursor(0);
        return 0;
    }

    OptProgramRandom programRandom;
    OptRandomSource &random = randomOverride ? *randomOverride : programRandom;
    OptProgressPanel progress;
    OptRunResult result;
    int status = runOptimizer(random, &progress, &optAbortRequested, &result);

    SetWaitCursor(0);
    closeOptProgress();

    // Every run counts as a change of the document, also one that was
    // stopped and left the lessons as they were: at worst a save writes the
    // same timetable again.
    setDocumentModified(1);
    refreshWorkspace();
    if (status == OPT_RUN_BUFFER_FULL) {
        // The lessons the run found do not fit the lesson array; the stored
        // ones stay, and no gap figures of a run that was thrown away.
        showMessage(ERROR_TITLE, OPT_TOO_MANY_LESSONS);
        return 0;
    }
    if (status == OPT_RUN_ABORTED) {
        // Stopped: nothing was taken over, and the gap hours of a run cut
        // short say nothing about the lessons the planner keeps.
        showMessage(MESSAGE_TITLE, OPT_OPTIMIZATION_STOPPED);
        return 0;
    }
    std::string finished = formatMessage(OPT_OPTIMIZATION_FINISHED, result.groupGapHours, result.tutorGapHours);
    if (result.dropped.lessons > 0)
        finished += "\n\n" + formatMessage(OPT_LESSONS_REMOVED, result.dropped.lessons,
                                           droppedCourseNames(result.dropped));
    // The removed lessons are only one reason; this is everything the plans
    // ask for that has no place now, counted from the lessons as they stand.
    finished += "\n\n" + (result.unplaced.lessons > 0
                                ? formatMessage(OPT_LESSONS_NOT_PLACED, result.unplaced.lessons,
                                                result.unplaced.hours, result.unplaced.turnParts)
                                : OPT_ALL_LESSONS_PLACED);
    showMessage(MESSAGE_TITLE, finished);
    return 0;
}

int showOptProgress() {
    registerOptimizerCallbacks();
    int panel = loadLangPanel(0, "opt_progress.uir", OPT_PRGRSS, uiLanguage);
    if (panel < 0) return -1;
    optProgressPanel = panel;
    progressHasLine = false;
    SetCtrlVal(panel, OPT_PRGRSS_PROGRESSBAR, 0.0);
    // Modal, so nothing else is touched during the run; there is no loop of
    // its own: the run's event processing serves it.
    InstallPopup(panel);
    ProcessDrawEvents();
    return 0;
}

void setOptProgress(double percent) {
    if (optProgressPanel > 0) SetCtrlVal(optProgressPanel, OPT_PRGRSS_PROGRESSBAR, percent);
    ProcessSystemEvents();
}

void addOptProgressLine(int iteration, int placed, int groupGapHours, int tutorGapHours) {
    if (optProgressPanel > 0) {
        int lines = 0;
        GetNumTextBoxLines(optProgressPanel, OPT_PRGRSS_TEXTBOX, lines);
        if (lines >= PROGRESS_LINES_KEPT) DeleteTextBoxLine(optProgressPanel, OPT_PRGRSS_TEXTBOX, 0);
        std::string line = progressHasLine ? "\n" : "";
        line += std::to_string(iteration) + ", " + std::to_string(placed) + ", " + std::to_string(groupGapHours) +
                ", " + std::to_string(tutorGapHours);
        AppendTextBox(optProgressPanel, OPT_PRGRSS_TEXTBOX, line);
        progressHasLine = true;
    }
    ProcessSystemEvents();
}

void closeOptProgress() {
    if (optProgressPanel <= 0) return;
    RemovePopup(optProgressPanel);
    DiscardPanel(optProgressPanel);
    optProgressPanel = 0;
}

void OptProgressPanel::setOptProgress(double percent) { ::setOptProgress(percent); }

void OptProgressPanel::addOptProgressLine(int iteration, int placed, int groupGapHours, int tutorGapHours) {
    ::addOptProgressLine(iteration, placed, groupGapHours, tutorGapHours);
}

void OptProgressPanel::keepAlive() { ProcessSystemEvents(); }

int OptAbortCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // Continue is the default (Enter); Escape stops.
    int button = GenericMessagePopup(OPT_CANCEL_TITLE, OPT_CANCEL_TEXT, OPT_CONTINUE, OPT_CANCEL, "", nullptr, 0, 1, 2);
    if (button == 2) optAbortRequested = 1;
    return 0;
}

int OptimizeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    // Unlocked lessons the run will not place again (a modular course, a
    // turn part that is gone) are removed for good: the planner hears how
    // many, and of which courses, before they go. The engine counts them
    // the way the run will.
    OptDroppedLessons dropped = predictDroppedLessons();
    std::string question = MAIN_UNLOCKED_PROCESSES_LOST;
    if (dropped.lessons > 0)
        question = formatMessage(OPT_LESSONS_WILL_BE_REMOVED, dropped.lessons, droppedCourseNames(dropped)) + "\n" +
                   OPT_PREDICTION_NOTE + "\n\n" + question;
    if (askYesNoKeepingWork(WARNING_TITLE, question)) runOptimizerSettings();
    return 0;
}

void registerOptimizerCallbacks() {
    REGISTER_CALLBACK(OptimizeCallback);
    REGISTER_CALLBACK(OptStartCallback);
    REGISTER_CALLBACK(OptSettingsCallback);
    REGISTER_CALLBACK(OptCloseCallback);
    REGISTER_CALLBACK(OptAbortCallback);
}
