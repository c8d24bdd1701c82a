/*
 * Runs the school-year settings dialog, with a year field and four day-month date fields for the
 * start and end of both semesters. Opening loads the panel, fills it from the year and dates in
 * force, and installs a close guard that compares what is shown with those values. Each date field
 * is checked when it is left. OK reads and stores every field together, marks the document
 * modified only when a stored value differs, closes the panel and updates the main window's week
 * slider and grid. The handle settingsPanel is the state these functions share: at 0 no dialog is
 * open, and the opener will not load a second one.
 */
#include "editors/schoolyear.h"

#include <string>

#include "model/calendar.h"
#include "model/schoolyearsettings.h"
#include "panels/settingspanel.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/enterkey.h"
#include "ui/filecommands.h"
#include "ui/help.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

// Handle of the open dialog, or 0 when none is open. SettingsDetailsCallback loads the panel only
// while this is not positive, and closeSettingsPanel sets it back to 0.
int settingsPanel = 0;

namespace {

// The date fields in the order of SchoolYearField.
const int dateFields[SCHOOL_YEAR_FIELD_COUNT] = {SETTINGS_FROM_1, SETTINGS_TO_1, SETTINGS_FROM_2, SETTINGS_TO_2};

void tellProblem(const SchoolYearProblem &problem)
{
    // Every code not listed here, an out-of-range year among them, falls to the range message
    // built from MIN_SCHOOL_YEAR and MAX_SCHOOL_YEAR. Focus then goes to the field at fault: a
    // non-negative problem.field indexes dateFields, and a negative one points to the year.
    switch (problem.code) {
    case DATE_WRONG_MONTH:
        showMessage(ERROR_TITLE, DTU_WRONG_MONTH);
        break;
    case DATE_WRONG_DAY:
        showMessage(ERROR_TITLE, formatMessage(DTU_WRONG_DAY, problem.days));
        break;
    case SCHOOL_DATE_NOT_DAY_MONTH:
        showMessage(ERROR_TITLE, SET_DATE_NOT_DAY_MONTH);
        break;
    case SEMESTER_WRONG_ORDER:
        showMessage(ERROR_TITLE, SET_SEMESTER_ORDER);
        break;
    case SCHOOL_DATE_AFTER_WEEK_52:
        showMessage(ERROR_TITLE, formatMessage(SET_DATE_AFTER_WEEK_52, problem.lastDay, problem.lastMonth));
        break;
    default:
        showMessage(ERROR_TITLE, formatMessage(SET_YEAR_OUT_OF_RANGE, MIN_SCHOOL_YEAR, MAX_SCHOOL_YEAR));
        break;
    }
    SetActiveCtrl(settingsPanel, problem.field >= 0 ? dateFields[problem.field] : SETTINGS_YEAR);
}

int fieldOfControl(int control)
{
    // Maps a control back to its position in dateFields, so SETTINGS_TO_2 gives 3. Any other
    // control gives -1, which lets the date callback ignore it.
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++)
        if (dateFields[f] == control)
            return f;
    return -1;
}

// The dates in force, in the order of SchoolYearField, as the fields show them.
void datesInForce(std::string (&texts)[SCHOOL_YEAR_FIELD_COUNT])
{
    // Positions 0 and 1 hold the winter semester and 2 and 3 the summer semester, matching
    // dateFields. formatDayMonth produces the text the fields hold, so callers can detect edits
    // with a plain string compare.
    texts[0] = formatDayMonth(winterFromDay, winterFromMonth);
    texts[1] = formatDayMonth(winterToDay, winterToMonth);
    texts[2] = formatDayMonth(summerFromDay, summerFromMonth);
    texts[3] = formatDayMonth(summerToDay, summerToMonth);
}

// A year or a date typed that OK has not stored yet.
int schoolYearScreenHoldsChanges()
{
    int year = 0;
    GetCtrlVal(settingsPanel, SETTINGS_YEAR, year);
    // A year that differs from schoolYear is enough to count as a change. The dates are compared
    // as text only when the year matches, so a date retyped to the same text counts as unchanged.
    if (year != schoolYear)
        return 1;
    std::string stored[SCHOOL_YEAR_FIELD_COUNT];
    datesInForce(stored);
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++) {
        std::string shown;
        GetCtrlVal(settingsPanel, dateFields[f], shown);
        if (shown != stored[f])
            return 1;
    }
    return 0;
}

}  // namespace

void fillSettingsPanel()
{
    // Overwrites whatever the fields held with the year and dates in force.
    SetCtrlVal(settingsPanel, SETTINGS_YEAR, schoolYear);
    std::string dates[SCHOOL_YEAR_FIELD_COUNT];
    datesInForce(dates);
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++)
        SetCtrlVal(settingsPanel, dateFields[f], dates[f]);
}

void closeSettingsPanel()
{
    // Does nothing when no dialog is open. Otherwise it clears the guard, removes and discards the
    // panel, and resets the handle so the dialog can be opened again.
    if (settingsPanel <= 0)
        return;
    setCloseGuard(settingsPanel, nullptr);
    RemovePopup(settingsPanel);
    DiscardPanel(settingsPanel);
    settingsPanel = 0;
}

void SettingsDetailsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (settingsPanel > 0)
        return;
    int handle = loadLangPanel(0, "settingspanel.uir", SETTINGS, uiLanguage);
    if (handle < 0)
        return;
    // The handle is stored before fillSettingsPanel runs, because that function writes through
    // settingsPanel. A failed load leaves settingsPanel at 0.
    settingsPanel = handle;
    for (int heading : {SETTINGS_TEXTMSG_3, SETTINGS_TEXTMSG, SETTINGS_TEXTMSG_2})
        SetCtrlAttribute(handle, heading, ATTR_TEXT_BGCOLOR, selectionTextColor);
    // The year field takes only the range that tellProblem reports for a year out of range.
    SetCtrlAttribute(handle, SETTINGS_YEAR, ATTR_MIN_VALUE, MIN_SCHOOL_YEAR);
    SetCtrlAttribute(handle, SETTINGS_YEAR, ATTR_MAX_VALUE, MAX_SCHOOL_YEAR);
    fillSettingsPanel();
    setCloseGuard(handle, schoolYearScreenHoldsChanges);
    InstallPopup(handle);
}

int ConfirmSettingsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Acts only on a commit, and only when confirmTypedLetters returns 0. Any other result leaves
    // the dialog open with nothing stored.
    if (event != EVENT_COMMIT || confirmTypedLetters(panel) != 0)
        return 0;
    int year = 0;
    GetCtrlVal(panel, SETTINGS_YEAR, year);
    std::string fields[SCHOOL_YEAR_FIELD_COUNT];
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++)
        GetCtrlVal(panel, dateFields[f], fields[f]);
    SchoolYearSettings settings;
    SchoolYearProblem problem;
    // The values in force are taken before storing, so the comparison below can tell whether
    // storing changed anything.
    const int yearBefore = schoolYear;
    std::string datesBefore[SCHOOL_YEAR_FIELD_COUNT];
    datesInForce(datesBefore);
    // Storing runs only after reading succeeds. On either failure the message is shown and the
    // dialog stays open with what was typed.
    if (readSchoolYearSettings(year, fields, settings, problem) != 0 || storeSchoolYearSettings(settings) != 0) {
        tellProblem(problem);
        return 0;
    }
    // OK on what the year already holds (a value typed and put back, or
    // one the field would not take) leaves the document as it was.
    std::string datesAfter[SCHOOL_YEAR_FIELD_COUNT];
    datesInForce(datesAfter);
    // For example, if the year is kept and only the summer end moves by a day, the date loop sets
    // changed. An identical year and identical texts leave the modified flag alone.
    bool changed = schoolYear != yearBefore;
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++)
        changed = changed || datesAfter[f] != datesBefore[f];
    if (changed)
        setDocumentModified(1);
    closeSettingsPanel();
    // Every week now begins on another day: the slider's dates and the grid
    // follow at once.
    if (workspacePanel > 0)
        updateWeekSlider(workspacePanel, WORKSPACE_WEEK, WORKSPACE_WEEKSLIDE, getSelectedWeek());
    refreshWorkspace();
    return 0;
}

int CheckSchoolYearDateCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    const int field = fieldOfControl(control);
    // Only commits on one of the four date fields are checked, and none while closeQuestionUp
    // reports that the close question is showing.
    if (event != EVENT_COMMIT || field < 0 || closeQuestionUp())
        return 0;
    // Left by a click on OK or Cancel: OK checks every field itself, and
    // Cancel drops them; a message here would take the click the planner
    // made. Tab from the last field onto OK is leaving it like any other.
    int focus = 0;
    GetActiveCtrl(panel, focus);
    if ((focus == SETTINGS_CONFIRM || focus == SETTINGS_QUIT) && FocusMovedByMouse())
        return 0;
    int year = 0;
    GetCtrlVal(panel, SETTINGS_YEAR, year);
    std::string start, text;
    // When the field being left is the winter start itself, start and text hold the same typed
    // value.
    GetCtrlVal(panel, SETTINGS_FROM_1, start);
    GetCtrlVal(panel, control, text);
    SchoolYearProblem problem;
    // A problem only shows a message and moves focus back. Nothing is stored and the typed text
    // stays in the field.
    if (checkSchoolYearField(year, start, field, text, problem) != 0)
        tellProblem(problem);
    return 0;
}

int SettingsPanelCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_CLOSE)
        return closeRefused(panel);
    // Enter runs the matching button callback as if it were clicked, and returning 1 tells the
    // loop the key was handled.
    if (enterPressesButton(panel, event, eventData1,
                           {{SETTINGS_CONFIRM, ConfirmSettingsCallback}, {SETTINGS_QUIT, ExitSettingsCallback}}))
        return 1;
    return helpKeyPressed(event, eventData1);
}

int ExitSettingsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        closeSettingsPanel();
    return 0;
}

void registerSchoolYearCallbacks()
{
    REGISTER_CALLBACK(SettingsDetailsCallback);
    REGISTER_CALLBACK(ConfirmSettingsCallback);
    REGISTER_CALLBACK(ExitSettingsCallback);
    REGISTER_CALLBACK(CheckSchoolYearDateCallback);
    REGISTER_CALLBACK(SettingsPanelCallback);
}
