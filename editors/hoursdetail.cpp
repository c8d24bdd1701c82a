/*
 * Shows the hours plan of the course part selected on the course screen as one table row per week,
 * each row labelled with its week number, and turns the rows back into the plan on confirm.
 * Opening loads a fresh panel, fills it from planWeekTexts, remembers those texts for the close
 * guard and installs the popup. Confirm checks every row with firstWrongHoursRow, reads the plan
 * back, closes the panel and refills the course screen's turn table. Cancel closes without
 * reading. detailDurationPanel is the handle all of these share: nonzero only between opening and
 * closing, and reading and closing do nothing while it is 0.
 */
#include "editors/hoursdetail.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "editors/coursescreen.h"
#include "engine/hoursrows.h"
#include "model/coursetree.h"
#include "panels/det_dur_screen.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"

int detailDurationPanel = 0;

namespace {

int rowCount()
{
    int rows = 0;
    GetNumTableRows(detailDurationPanel, DETAIL_DUR_TABLE, rows);
    return rows;
}

// Row r becomes element r-1, so index i stands for the week in the label of row i+1.
std::vector<std::string> readRows()
{
    std::vector<std::string> texts;
    for (int r = 1; r <= rowCount(); ++r) {
        std::string text;
        GetTableCellVal(detailDurationPanel, DETAIL_DUR_TABLE, MakePoint(1, r), text);
        texts.push_back(text);
    }
    return texts;
}

// The week texts as the screen opened with them: a difference is typed
// hours that Cancel would drop.
std::vector<std::string> openedTexts;

// The close guard's question: 1 when any row's text differs from the opening text, so a week typed
// back to what it was counts as no change.
int hoursDetailHoldsChanges()
{
    return readRows() != openedTexts ? 1 : 0;
}

} // namespace

// On a failed load detailDurationPanel is left as it was and no rows are built.
int openDurationDetailScreen(const DurationDetail *plan, int firstWeek, int lastWeek)
{
    int panel = loadLangPanel(0, "det_dur_screen.uir", DETAIL_DUR, uiLanguage);
    if (panel < 0)
        return -1;
    detailDurationPanel = panel;
    SetWaitCursor(1);
    std::vector<std::string> texts = planWeekTexts(plan, firstWeek, lastWeek);
    if (!texts.empty())
        InsertTableRows(detailDurationPanel, DETAIL_DUR_TABLE, -1, static_cast<int>(texts.size()));
    // Labels count up from firstWeek: with firstWeek 5, row 3 is labelled "7".
    for (int r = 1; r <= static_cast<int>(texts.size()); ++r) {
        SetTableRowAttribute(detailDurationPanel, DETAIL_DUR_TABLE, r, ATTR_LABEL_TEXT,
                             std::to_string(firstWeek + r - 1));
        SetTableCellVal(detailDurationPanel, DETAIL_DUR_TABLE, MakePoint(1, r), texts[r - 1]);
    }
    SetWaitCursor(0);
    // Taken after filling, so the guard compares against exactly what the screen showed.
    openedTexts = texts;
    setCloseGuard(detailDurationPanel, hoursDetailHoldsChanges);
    InstallPopup(detailDurationPanel);
    return 0;
}

// The first week comes from row 1's label rather than from the course part, so the plan keys on
// the weeks the screen was opened with; an empty table hands over week 0 and no texts.
void readDurationDetailScreen(DurationDetail *plan)
{
    if (!plan || !detailDurationPanel)
        return;
    std::vector<std::string> texts = readRows();
    if (texts.empty()) {
        readPlanFromWeekTexts(plan, 0, texts);
        return;
    }
    std::string label;
    GetTableRowAttribute(detailDurationPanel, DETAIL_DUR_TABLE, 1, ATTR_LABEL_TEXT, label);
    readPlanFromWeekTexts(plan, std::atoi(label.c_str()), texts);
}

void closeDurationDetailScreen()
{
    // Clearing the handle to 0 makes a second close and any later read do nothing.
    if (!detailDurationPanel)
        return;
    setCloseGuard(detailDurationPanel, nullptr);
    RemovePopup(detailDurationPanel);
    DiscardPanel(detailDurationPanel);
    detailDurationPanel = 0;
}

int DetailDurationCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Without a selected course part nothing opens; otherwise the open's result (-1 on a failed
    // load) is returned.
    const CoursePart *part = getSelectedCoursePart();
    if (!part)
        return 0;
    return openDurationDetailScreen(&part->dur_str, part->fromWeek, part->toWeek);
}

int CopyDurationDetailCallback(int panel, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Point active{0, 0};
    GetActiveTableCell(panel, DETAIL_DUR_TABLE, active);
    int step = 1;
    GetCtrlVal(panel, DETAIL_DUR_STEP, step);
    std::vector<std::string> texts = readRows();
    // When copyTextToEveryStep reports 0 the table is left untouched. Otherwise, per the header,
    // with the active row 2 and step 3, rows 5, 8 and so on take row 2's text.
    if (copyTextToEveryStep(texts, active.y, step) == 0)
        return 0;
    // Every row below the active one is written back, unchanged ones with their own text; rows
    // above stay as they are.
    for (int r = active.y + 1; r <= static_cast<int>(texts.size()); ++r)
        SetTableCellVal(panel, DETAIL_DUR_TABLE, MakePoint(1, r), texts[r - 1]);
    ProcessDrawEvents();
    return 0;
}

int ConfirmDurationCallback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // A text that is no number of hours would reach the plan as it is typed
    // and come back from the document as another plan: it stays on screen
    // to be corrected.
    const int wrongRow = firstWrongHoursRow(readRows());
    if (wrongRow > 0) {
        std::string label;
        GetTableRowAttribute(detailDurationPanel, DETAIL_DUR_TABLE, wrongRow, ATTR_LABEL_TEXT, label);
        // The message names the week from the row's label, not the row number, and the cursor goes
        // to the wrong cell.
        showMessage(ERROR_TITLE, formatMessage(DET_WRONG_HOURS, std::atoi(label.c_str())));
        SetActiveTableCell(detailDurationPanel, DETAIL_DUR_TABLE, MakePoint(1, wrongRow));
        SetActiveCtrl(detailDurationPanel, DETAIL_DUR_TABLE);
        return 0;
    }
    CoursePart *part = getSelectedCoursePart();
    // The plan is read before closing because reading needs the panel, which closing discards.
    if (part)
        readDurationDetailScreen(&part->dur_str);
    closeDurationDetailScreen();
    fillTurnTable(part);
    return 0;
}

int CancelDetailDurationCallback(int, int, int event, void *, int, int)
{
    // Cancel drops the rows unread, so the plan keeps its state from before opening.
    if (event == EVENT_COMMIT)
        closeDurationDetailScreen();
    return 0;
}

void registerHoursDetailCallbacks()
{
    REGISTER_CALLBACK(DetailDurationCallback);
    REGISTER_CALLBACK(CopyDurationDetailCallback);
    REGISTER_CALLBACK(ConfirmDurationCallback);
    REGISTER_CALLBACK(CancelDetailDurationCallback);
}
