/*
 * Runs the program's whole life. startQuorel reads the misc file and "config.ini", prepares the
 * data model and texts, starts the run-time, registers callbacks, loads the panels, opens the
 * start document and shows the main window with any warnings and the splash. quorelMain then
 * serves the event loop, and shutDownQuorel writes the config back and frees in roughly the
 * reverse order. The close commands share confirmDiscardChanges. splashPanel is nonzero only while
 * the splash is loaded, and it is zeroed each time it is discarded.
 */
#include "ui/startup.h"

#include <cstdio>
#include <string>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/options.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/izberi_program.h"
#include "panels/splash.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/runtime.h"
#include "platform/userint.h"
#include "storage/confighelper.h"
#include "ui/callbacks.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/miscscreen.h"
#include "ui/panelhandles.h"
#include "ui/plugins.h"
#include "ui/resources.h"
#include "ui/timelabels.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

// Tested by closeSplash and shutDownQuorel, so the splash panel is discarded at most once
// whichever of them runs first.
int splashPanel = 0;

namespace {

// A path relative to the working directory; it is read in startQuorel and written back in
// shutDownQuorel with the current file path and language.
const char *const CONFIG_FILE = "config.ini";

// Runs after readConfig, so the messages load in the language the config chose, before the
// run-time starts.
void loadStartupTexts()
{
    loadTimeLabels();
    loadMessages(uiLanguage);
}

}  // namespace

// Returns 1 at once when the document is unmodified, so no question appears; otherwise the
// planner's answer alone decides.
int confirmDiscardChanges()
{
    if (!isDocumentModified())
        return 1;
    return askYesNoKeepingWork(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST) ? 1 : 0;
}

// Ends the outer event loop only when the planner confirms; declining leaves every window as it
// was.
void ExitCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (confirmDiscardChanges())
        QuitUserInterface(0);
}

// Events other than a commit, and a declined question, return 0 with nothing changed.
int MainQuitCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT && confirmDiscardChanges())
        QuitUserInterface(0);
    return 0;
}

// Every popup is removed on commit; only the two panels below also end an event loop, the one
// their opener waits in.
int QuitPopupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    RemovePopup(0);
    // These two are waited for by their openers in a loop of their own.
    if (panel == schedulePanel || panel == groupsGenPanel)
        QuitUserInterface(0);
    return 0;
}

// The language number fills %d, so language 2 asks for the "_lng2" picture. splashPanel is set
// only after the panel loads, so a failed load leaves it 0 for closeSplash. The picture call's
// result is not checked.
int showSplash()
{
    char picture[64];
    std::snprintf(picture, sizeof picture, "resources/DuzuDoder_lng%d.png", uiLanguage);
    int panel = LoadPanel(0, "splash.uir", SPLASH);
    if (panel < 0)
        return -1;
    splashPanel = panel;
    DisplayImageFile(splashPanel, SPLASH_PICTURE, picture);
    InstallPopup(splashPanel);
    return 0;
}

namespace {

// The 0 test lets a click, a key and the close box all call this; the popup is removed before its
// panel is discarded, and then the handle is zeroed.
void closeSplash()
{
    if (splashPanel == 0)
        return;
    RemovePopup(splashPanel);
    DiscardPanel(splashPanel);
    splashPanel = 0;
}

}  // namespace

// Only a left click dismisses; other events on the control pass through.
int QuitSplashCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_LEFT_CLICK)
        closeSplash();
    return 0;
}

// The splash holds the main window until it goes; a planner expects Escape,
// Enter and the close box to send it away as well as a click.
int SplashCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    // The key code arrives in eventData1; returning 1 after closing marks the event as handled.
    bool dismiss = event == EVENT_CLOSE ||
                   (event == EVENT_KEYPRESS && (eventData1 == KEY_ESCAPE || eventData1 == KEY_ENTER));
    if (!dismiss)
        return 0;
    closeSplash();
    return 1;
}

// Clearing first keeps a repeated fill from doubling the list; programmes are appended in array
// order, each with its id as the item value.
void fillProgramSelListAll()
{
    ClearListCtrl(programSelPanel, PROGRAMSEL_RING);
    for (int i = 0; i < studyProgramCount; i++)
        InsertListItem(programSelPanel, PROGRAMSEL_RING, -1, studyProgramArray[i].name, studyProgramArray[i].id);
}

void registerMainWindowCallbacks()
{
    REGISTER_CALLBACK(MainSelectLookCallback);
    REGISTER_CALLBACK(RefreshWorkspaceCallback);
    REGISTER_CALLBACK(WorkspaceSelectGroupCallback);
    REGISTER_CALLBACK(MainZoomCallback);
    REGISTER_CALLBACK(PrintCallback);
    REGISTER_CALLBACK(NewFileCallback);
    REGISTER_CALLBACK(LoadXmlCallback);
    REGISTER_CALLBACK(SaveXmlCallback);
    REGISTER_CALLBACK(SaveAsXmlCallback);
    REGISTER_CALLBACK(SaveButtonCallback);
    REGISTER_CALLBACK(ImportBlocksCallback);
    REGISTER_CALLBACK(ImportRoomsCallback);
    REGISTER_CALLBACK(ImportTutorsFromFileCallback);
    REGISTER_CALLBACK(CSVExportCallback);
    REGISTER_CALLBACK(ExitCallback);
    REGISTER_CALLBACK(MainQuitCallback);
    REGISTER_CALLBACK(QuitPopupCallback);
    REGISTER_CALLBACK(QuitSplashCallback);
    REGISTER_CALLBACK(SplashCallback);
    REGISTER_CALLBACK(WeekslideCallback);
    REGISTER_CALLBACK(DateInputCallback);
    REGISTER_CALLBACK(MoveRoomCallback);
    REGISTER_CALLBACK(HelpContentCallback);
    REGISTER_CALLBACK(TulvoLinkCallback);
    REGISTER_CALLBACK(RoomBlockTypeCallback);
    REGISTER_CALLBACK(MiscMenuCallback);
    REGISTER_CALLBACK(ConfirmMiscCallback);
    REGISTER_CALLBACK(SetDefaultsMiscCallback);
    REGISTER_CALLBACK(CancelMiscCallback);
    REGISTER_CALLBACK(MiscPrimaryHrsCallback);
    REGISTER_CALLBACK(MiscSecondaryHrsCallback);
    REGISTER_CALLBACK(TimeLabelsCallback);
    REGISTER_CALLBACK(ConfirmTimeLabelsCallback);
    REGISTER_CALLBACK(SetDefaultTimeLabelsCallback);
    REGISTER_CALLBACK(QuitTimeLabelsCallback);
}

// The order matters: settings and config are read and texts loaded before the run-time exists, and
// callbacks are registered before any panel that names them is loaded.
int startQuorel(int argc, char **argv)
{
    // The count of unread entries is kept until the main window is shown, where it can be
    // reported.
    int miscNotRead = readMiscFile();
    initColors();
    setDefaultSchoolYearSettings();
    preparePropertyList(&roomProperties);
    // A default comes first, so a missing or damaged config still leaves a language set; damage is
    // only flagged here.
    uiLanguage = CONFIG_DEFAULT_LANGUAGE;
    int configDamaged = 0;
    readConfig(CONFIG_FILE, &currentFilePath, &uiLanguage, &configDamaged);
    allocDataModel();
    runStartupSteps();
    loadStartupTexts();

    // Failing here returns before any panel exists, so the caller has nothing to shut down.
    if (InitUserInterfaceRuntime(argc, argv) < 0)
        return -1;
    // A picture needs the run-time: loaded any earlier it would fail and the
    // compact grid would never show a lock mark. A missing picture only
    // loses the lock marks.
    if (lockBitmap == 0)
        GetBitmapFromFile("resources/key.png", lockBitmap);
    registerUiCallbacks();
    if (loadAllPanels() < 0)
        return -1;

    setMainToolTips();
    fillProgramSelListAll();
    setMainTitle("");
    // The slider starts at week 1 before the document is opened.
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 1);

    // The start document, whatever "config.ini" names; without it the
    // planner starts from an empty, untitled year, and is told why.
    if (loadDocument(START_DOCUMENT, LOAD_AT_START) != 0)
        startEmptyDocument();
    // Brings the week display in step with the slider at week 1, now that the document is in
    // place.
    updateWeekSlider(workspacePanel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, 1);

    // The main window is shown and drawn before the warnings and the splash, so those appear over
    // it.
    DisplayPanel(workspacePanel);
    refreshWorkspace();
    // The two settings files are read before any window can speak; what
    // in them did not read has its default, and the planner is told.
    if (miscNotRead > 0)
        showMessage(WARNING_TITLE, formatMessage(MISC_FILE_DAMAGED, miscNotRead));
    if (configDamaged)
        showMessage(WARNING_TITLE, CONFIG_FILE_DAMAGED);
    // The result is ignored: without a splash the program still runs.
    showSplash();
    return 0;
}

// The splash and the main window go first and the config is written with whatever file path saves
// left. The run-time is closed last, after the bitmap and messages it may hold are freed.
void shutDownQuorel()
{
    if (splashPanel > 0) {
        DiscardPanel(splashPanel);
        splashPanel = 0;
    }
    DiscardPanel(workspacePanel);
    workspacePanel = 0;
    writeConfig(CONFIG_FILE, currentFilePath, uiLanguage);
    runShutdownSteps();
    freeDataModel();
    if (lockBitmap != 0) {
        DiscardBitmap(lockBitmap);
        lockBitmap = 0;
    }
    freeMessages();
    CloseUserInterfaceRuntime();
}

// RunUserInterface returns once a close callback calls QuitUserInterface; shut-down runs only
// after a successful start.
int quorelMain(int argc, char **argv)
{
    if (startQuorel(argc, argv) != 0)
        return -1;
    RunUserInterface();
    shutDownQuorel();
    return 0;
}
