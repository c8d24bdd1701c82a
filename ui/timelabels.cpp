#include "ui/timelabels.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/options.h"
#include "panels/time_labels.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/letterloss.h"
#include "ui/listfills.h"
#include "ui/langtexts.h"
#include "ui/workspace.h"

int timeLabelsPanel = 0;

namespace {

const char *const TIMES_FILE = "times";

std::string shownLabel(int column, int unit)
{
    std::string text;
    GetTableCellVal(timeLabelsPanel, TIMELABELS_TABLE, MakePoint(column, unit + 1), text);
    return text;
}

// A label typed (or the defaults put back) that OK has not stored yet.
int timeLabelsScreenHoldsChanges()
{
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++)
        if (shownLabel(1, unit) != startTimeLabels[unit] || shownLabel(2, unit) != endTimeLabels[unit])
            return 1;
    return 0;
}

// Minutes after midnight of a label written "HH:MM"; -1 for any other
// text (a label may name a period in words).
int labelMinutes(const std::string &label)
{
    int hours = 0, minutes = 0;
    char rest = 0;
    if (std::sscanf(label.c_str(), "%2d:%2d%c", &hours, &minutes, &rest) != 2 || hours > 23 || minutes > 59)
        return -1;
    return hours * 60 + minutes;
}

// The first unit whose times run into the next unit's (both written as
// times), or -1.
int firstOverlap()
{
    for (int unit = 0; unit + 1 < TIME_LABEL_UNITS; unit++) {
        const int end = labelMinutes(shownLabel(2, unit)), nextStart = labelMinutes(shownLabel(1, unit + 1));
        if (end >= 0 && nextStart >= 0 && nextStart < end)
            return unit;
    }
    return -1;
}

void closeTimeLabelsScreen()
{
    setCloseGuard(timeLabelsPanel, nullptr);
    RemovePopup(timeLabelsPanel);
    DiscardPanel(timeLabelsPanel);
    timeLabelsPanel = 0;
}

}  // namespace

void loadTimeLabels()
{
    setDefaultTimeLabels();
    std::ifstream file(TIMES_FILE);
    if (!file)
        return;
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 2 * TIME_LABEL_UNITS && std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    if (lines.size() < 2 * TIME_LABEL_UNITS)
        return;
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        setTimeLabel(startTimeLabels[unit], lines[unit].c_str());
        setTimeLabel(endTimeLabels[unit], lines[TIME_LABEL_UNITS + unit].c_str());
    }
}

int writeTimesFile()
{
    std::string text;
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++)
        text += std::string(startTimeLabels[unit]) + "\n";
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++)
        text += std::string(endTimeLabels[unit]) + "\n";
    std::FILE *file = std::fopen(TIMES_FILE, "w");
    if (file == nullptr)
        return -1;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0)
        ok = false;
    return ok ? 0 : -1;
}

void fillTimeLabelsTable()
{
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        SetTableCellVal(timeLabelsPanel, TIMELABELS_TABLE, MakePoint(1, unit + 1), startTimeLabels[unit]);
        SetTableCellVal(timeLabelsPanel, TIMELABELS_TABLE, MakePoint(2, unit + 1), endTimeLabels[unit]);
    }
}

void TimeLabelsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (timeLabelsPanel > 0)
        return;  // already open
    int handle = loadLangPanel(0, "time_labels.uir", TIMELABELS, uiLanguage);
    if (handle < 0)
        return;
    timeLabelsPanel = handle;
    SetTableColumnAttribute(handle, TIMELABELS_TABLE, 1, ATTR_MAX_ENTRY_LENGTH, TIME_LABEL_LENGTH);
    SetTableColumnAttribute(handle, TIMELABELS_TABLE, 2, ATTR_MAX_ENTRY_LENGTH, TIME_LABEL_LENGTH);
    InsertTableRows(handle, TIMELABELS_TABLE, -1, TIME_LABEL_UNITS);
    // Tall enough that all 30 units show without scrolling: the column
    // labels, the frame and every row. The panel grows by as much, the
    // buttons stay below the table, and the layer opens the panel over the
    // main window, kept on the screen.
    int labels = 0;
    int rows = 0;
    GetCtrlAttribute(handle, TIMELABELS_TABLE, ATTR_COLUMN_LABELS_HEIGHT, labels);
    for (int row = 1; row <= TIME_LABEL_UNITS; row++) {
        int height = 0;
        GetTableRowAttribute(handle, TIMELABELS_TABLE, row, ATTR_ROW_HEIGHT, height);
        rows += height;
    }
    int tableHeight = 0;
    GetCtrlAttribute(handle, TIMELABELS_TABLE, ATTR_HEIGHT, tableHeight);
    int grow = std::max(601, labels + rows) - tableHeight;
    int panelHeight = 0;
    SetCtrlAttribute(handle, TIMELABELS_TABLE, ATTR_HEIGHT, tableHeight + grow);
    GetPanelAttribute(handle, ATTR_HEIGHT, panelHeight);
    SetPanelAttribute(handle, ATTR_HEIGHT, panelHeight + grow);
    for (int button : {TIMELABELS_DEFAULTS, TIMELABELS_CONFIRM, TIMELABELS_QUIT}) {
        int buttonTop = 0;
        GetCtrlAttribute(handle, button, ATTR_TOP, buttonTop);
        SetCtrlAttribute(handle, button, ATTR_TOP, buttonTop + grow);
    }
    fillTimeLabelsTable();
    setCloseGuard(handle, timeLabelsScreenHoldsChanges);
    InstallPopup(handle);
}

int ConfirmTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2)
{
    if (event != EVENT_COMMIT || confirmTypedLetters(timeLabelsPanel) != 0)
        return 0;
    // Overlapping times put two lessons of a group at once on the print
    // and the views: the planner is told, and may go back to mend them.
    if (const int unit = firstOverlap(); unit >= 0 &&
        !askYesNo(WARNING_TITLE, formatMessage(TLB_OVERLAP, unit + 1, shownLabel(1, unit), shownLabel(2, unit),
                                               unit + 2, shownLabel(1, unit + 1), shownLabel(2, unit + 1)))) {
        SetActiveCtrl(panel, TIMELABELS_TABLE);
        SetActiveTableCell(panel, TIMELABELS_TABLE, MakePoint(1, unit + 2));
        return 0;
    }
    const int changed = timeLabelsScreenHoldsChanges();
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        setTimeLabel(startTimeLabels[unit], shownLabel(1, unit).c_str());
        setTimeLabel(endTimeLabels[unit], shownLabel(2, unit).c_str());
    }
    // Refilling the unit tables empties the grid's cells: draw it again.
    fillAllUnitTables();
    refreshWorkspace();
    if (writeTimesFile() != 0)
        showMessage(ERROR_TITLE, MSC_SAVE_FAILED);
    if (changed)
        setDocumentModified(1);
    closeTimeLabelsScreen();
    return 0;
}

int SetDefaultTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    setDefaultTimeLabels();
    fillTimeLabelsTable();
    return 0;
}

int QuitTimeLabelsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        closeTimeLabelsScreen();
    return 0;
}
