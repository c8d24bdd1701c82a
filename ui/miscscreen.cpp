/*
 * Keeps the general options that live in global ints. They are read from a "misc" file in the
 * working folder, one integer per line, and edited on a popup screen. MiscMenuCallback loads the
 * panel, copies the globals into the controls through miscControls, and runs a modal loop until a
 * callback quits. Closing the window is guarded by miscScreenHoldsChanges. OK checks the hour
 * ranges, copies the controls back and marks the document modified. DEFAULTS does the same copy,
 * also writes the file and leaves the screen open. miscPanel is 0 whenever the screen is not
 * loaded.
 */
#include "ui/miscscreen.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/options.h"
#include "panels/misc_screen.h"
#include "platform/userint.h"
#include "ui/resources.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/listfills.h"
#include "ui/langtexts.h"
#include "ui/workspace.h"

// Reset to 0 after a failed load and after the panel is discarded.
int miscPanel = 0;

namespace {

const char *const MISC_FILE = "misc";
// A line of "misc" is read as at most this many characters.
constexpr size_t MISC_LINE_LENGTH = 15;

// The options in the order of the file, with the screen control of each.
struct MiscControl {
    // The global option this control edits.
    int *value;
    int control;
    bool singleChoice;  // a tree: the value is the chosen item's index
};

const MiscControl miscControls[] = {
    {&viewMode, MISC_SCR_OVERVIEW_MODE, true},
    {&defaultSeats, MISC_SCR_DEFAULT_NUM_SEATS, false},
    {&primaryFromUnit, MISC_SCR_PRIMARY_FROM, false},
    {&primaryToUnit, MISC_SCR_PRIMARY_TO, false},
    {&secondaryFromUnit, MISC_SCR_SECONDARY_FROM, false},
    {&secondaryToUnit, MISC_SCR_SECONDARY_TO, false},
    {&lecturerMode, MISC_SCR_TUTOR_SHOW_MODE, true},
    {&useTimeline, MISC_SCR_USE_TIMELINE, false},
    {&optIterations, MISC_SCR_ITERATIONS, false},
    {&printSaturdays, MISC_SCR_PRINT_SATURDAYS, false},
    {&genSaturdays, MISC_SCR_GENERATE_SATURDAYS, false},
    {&quickInsert, MISC_SCR_USE_QUICK_INSERT, false},
};

// Always reads from miscPanel, whichever panel raised the callback.
int ringValue(int control)
{
    int value = 0;
    GetCtrlVal(miscPanel, control, value);
    return value;
}

}  // namespace

namespace {

// A line of "misc": blanks, an optional sign, digits, blanks. False for
// anything else ("abc", "7xyz", an empty line).
bool wholeNumber(const std::string &line, int *value)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        i++;
    std::size_t start = i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        i++;
    std::size_t digits = i;
    long long number = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; i++)
        if (number <= INT_MAX)
            number = number * 10 + (line[i] - '0');
    // No digits, as in "+" or "-" alone, is not a number.
    if (i == digits)
        return false;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        i++;
    if (i != line.size() || number > INT_MAX)
        return false;
    *value = line[start] == '-' ? -static_cast<int>(number) : static_cast<int>(number);
    return true;
}

}  // namespace

int readMiscFile()
{
    // The probe tells a missing file from one that cannot be opened. Both leave the defaults; only
    // a missing file returns 0, any other failure returns -1.
    std::FILE *probe = std::fopen(MISC_FILE, "r");
    if (probe == nullptr) {
        setDefaultMiscSettings();
        return errno == ENOENT ? 0 : -1;
    }
    std::fclose(probe);
    // Every option that does not read (a short file, a line that is no
    // number, a value out of range, primary or secondary hours that end
    // before they start) keeps its default; the rest are taken.
    setDefaultMiscSettings();
    std::ifstream file(MISC_FILE);
    int replaced = 0;
    for (int i = 0; i < MISC_OPTION_COUNT; i++) {
        std::string line;
        int value = 0;
        // Once the file runs out, getline fails for every remaining option and each one counts as
        // replaced.
        if (!std::getline(file, line) || line.size() > MISC_LINE_LENGTH || !wholeNumber(line, &value)) {
            replaced++;
            continue;
        }
        const MiscOption &option = miscOptions[i];
        // A 0/1 switch out of range is not counted, though its value still goes through
        // checkedOptionValue.
        bool isSwitch = option.minimum == 0 && option.maximum == 1;
        if (!isSwitch && (value < option.minimum || value > option.maximum))
            replaced++;
        *option.value = checkedOptionValue(i, value);
    }
    // The result is the number of options that did not read as written, including those
    // keepUnitWindowsForward adjusted.
    replaced += keepUnitWindowsForward();
    return replaced;
}

int writeMiscFile()
{
    std::string text;
    // One value per line in miscOptions order, the order readMiscFile reads back.
    for (int i = 0; i < MISC_OPTION_COUNT; i++)
        text += std::to_string(*miscOptions[i].value) + "\n";
    std::FILE *file = std::fopen(MISC_FILE, "w");
    if (file == nullptr)
        return -1;
    // A short write or a failed close gives -1; the close also flushes the buffered text.
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0)
        ok = false;
    return ok ? 0 : -1;
}

int loadMiscScreen()
{
    // A negative handle is turned back into 0, so the rest of the file sees the screen as not
    // loaded.
    miscPanel = loadLangPanel(0, "misc_screen.uir", MISC_SCR, uiLanguage);
    if (miscPanel < 0) {
        miscPanel = 0;
        return -1;
    }
    for (int heading : {MISC_SCR_LABEL_1, MISC_SCR_LABEL_2, MISC_SCR_LABEL_3, MISC_SCR_PRINT_OPTS_L})
        SetCtrlAttribute(miscPanel, heading, ATTR_TEXT_BGCOLOR, selectionTextColor);
    // "from" rings get start labels and "to" rings end labels; each item's value is the unit
    // index, so the hour checks compare indexes.
    fillUnitList(miscPanel, MISC_SCR_PRIMARY_FROM, startTimeLabels);
    fillUnitList(miscPanel, MISC_SCR_PRIMARY_TO, endTimeLabels);
    fillUnitList(miscPanel, MISC_SCR_SECONDARY_FROM, startTimeLabels);
    fillUnitList(miscPanel, MISC_SCR_SECONDARY_TO, endTimeLabels);
    return 0;
}

void showMiscSettings()
{
    for (const MiscControl &option : miscControls) {
        if (option.singleChoice) {
            int count = 0;
            GetNumListItems(miscPanel, option.control, count);
            for (int i = 0; i < count; i++)
                CheckListItem(miscPanel, option.control, i, i == *option.value ? 1 : 0);
            if (*option.value >= 0 && *option.value < count)
                SetCtrlIndex(miscPanel, option.control, *option.value);
        } else {
            SetCtrlVal(miscPanel, option.control, *option.value);
        }
    }
}

namespace {

int shownValue(const MiscControl &option)
{
    int value = 0;
    // A tree control's value is its chosen index, matching what showMiscSettings set.
    if (option.singleChoice)
        GetCtrlIndex(miscPanel, option.control, value);
    else
        GetCtrlVal(miscPanel, option.control, value);
    return value;
}

// What Cancel would drop: an option whose control no longer shows the value
// in force (DEFAULTS has taken the screen's values already).
int miscScreenHoldsChanges()
{
    // Returns 1 at the first control that differs from its option.
    for (const MiscControl &option : miscControls)
        if (shownValue(option) != *option.value)
            return 1;
    return 0;
}

}  // namespace

void readMiscScreen()
{
    for (const MiscControl &option : miscControls)
        *option.value = shownValue(option);
}

int validateMiscHours()
{
    // Each range must end at or after its start unit; PRIMARY_FROM 5 with PRIMARY_TO 4 fails and
    // the warning is shown.
    if (ringValue(MISC_SCR_PRIMARY_TO) >= ringValue(MISC_SCR_PRIMARY_FROM) &&
        ringValue(MISC_SCR_SECONDARY_TO) >= ringValue(MISC_SCR_SECONDARY_FROM))
        return 1;
    showMessage(WARNING_TITLE, MSC_DATA_VALIDATION_FAILED);
    return 0;
}

void MiscMenuCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (loadMiscScreen() != 0)
        return;
    showMiscSettings();
    // The guard is installed before the popup runs and removed before the panel is discarded.
    setCloseGuard(miscPanel, miscScreenHoldsChanges);
    InstallPopup(miscPanel);
    // Blocks until OK or Cancel calls QuitUserInterface.
    RunUserInterface();
    RemovePopup(miscPanel);
    setCloseGuard(miscPanel, nullptr);
    DiscardPanel(miscPanel);
    miscPanel = 0;
}

int ConfirmMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Invalid hours leave the screen open after the warning.
    if (event != EVENT_COMMIT || !validateMiscHours())
        return 0;
    readMiscScreen();
    setDocumentModified(1);
    refreshWorkspace();
    QuitUserInterface(0);
    return 0;
}

int SetDefaultsMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT || !validateMiscHours())
        return 0;
    readMiscScreen();
    // DEFAULTS does not close the screen and does not mark the document modified; a failed write
    // only warns.
    if (writeMiscFile() < 0)
        showMessage(ERROR_TITLE, MSC_SAVE_FAILED);
    refreshWorkspace();
    return 0;
}

int CancelMiscCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        QuitUserInterface(0);
    return 0;
}

int MiscPrimaryHrsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int primaryFrom = ringValue(MISC_SCR_PRIMARY_FROM);
    int primaryTo = ringValue(MISC_SCR_PRIMARY_TO);
    int secondaryFrom = ringValue(MISC_SCR_SECONDARY_FROM);
    int secondaryTo = ringValue(MISC_SCR_SECONDARY_TO);
    // A change of the primary range widens the secondary range around it.
    if (primaryTo < primaryFrom) {
        // Example: primary from 10 to 8 becomes 10 to 10; a secondary start of 12 becomes 10 and a
        // secondary end of 9 becomes 10.
        primaryTo = primaryFrom;
        SetCtrlVal(panel, MISC_SCR_PRIMARY_TO, primaryTo);
    }
    if (secondaryFrom > primaryFrom) {
        secondaryFrom = primaryFrom;
        SetCtrlVal(panel, MISC_SCR_SECONDARY_FROM, secondaryFrom);
    }
    if (secondaryTo < primaryTo) {
        secondaryTo = primaryTo;
        SetCtrlVal(panel, MISC_SCR_SECONDARY_TO, secondaryTo);
    }
    return 0;
}

int MiscSecondaryHrsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int primaryFrom = ringValue(MISC_SCR_PRIMARY_FROM);
    int primaryTo = ringValue(MISC_SCR_PRIMARY_TO);
    int secondaryFrom = ringValue(MISC_SCR_SECONDARY_FROM);
    int secondaryTo = ringValue(MISC_SCR_SECONDARY_TO);
    // A change of the secondary range narrows the primary range into it.
    if (secondaryTo < secondaryFrom) {
        // Example: secondary 6 to 12 with primary 4 to 14 moves the primary start to 6 and the
        // primary end to 12.
        secondaryTo = secondaryFrom;
        SetCtrlVal(panel, MISC_SCR_SECONDARY_TO, secondaryTo);
    }
    if (secondaryFrom > primaryFrom) {
        primaryFrom = secondaryFrom;
        SetCtrlVal(panel, MISC_SCR_PRIMARY_FROM, primaryFrom);
    }
    if (secondaryTo < primaryTo) {
        primaryTo = secondaryTo;
        SetCtrlVal(panel, MISC_SCR_PRIMARY_TO, primaryTo);
    }
    return 0;
}
