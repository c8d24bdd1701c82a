/*
 * Builds and runs the two modal obligations reports. A callback recounts the placed units, then
 * showTutorObligations or showGroupObligations loads the language panel and fills its table from
 * the rows the engine collects. runReport installs it as a popup and runs a nested event loop
 * until quitReport (QUIT or Escape) ends it, then discards the panel and zeroes its handle. While
 * a handle is nonzero the same report cannot be opened a second time.
 */
#include "ui/obligations.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/obligationsums.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/izberi_izvajalec.h"
#include "panels/obv_skup.h"
#include "panels/obveznosti.h"
#include "panels/workspace.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/guitools.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/viewkeys.h"
#include "ui/workspace.h"

int tutorObligationsPanel = 0;
int groupObligationsPanel = 0;

namespace {

// Rows not fully placed are left as the table draws them; a full row gets the colour in each of
// columns 1 to `columns`.
void colourRow(int panel, int table, int row, int columns, bool fullyScheduled)
{
    if (!fullyScheduled)
        return;
    for (int column = 1; column <= columns; column++)
        SetTableCellAttribute(panel, table, MakePoint(column, row), ATTR_TEXT_BGCOLOR, fullyScheduledColor);
}

// Shows the loaded report modally until it is closed, then discards it.
int runReport(int &panel, int allocatedSwatch)
{
    // The swatch shows the planner which colour marks the full rows.
    SetCtrlVal(panel, allocatedSwatch, fullyScheduledColor);
    InstallPopup(panel);
    // Blocks here until quitReport calls QuitUserInterface; only then is the panel discarded and
    // the handle, taken by reference, set back to 0 so the report can open again.
    RunUserInterface();
    DiscardPanel(panel);
    panel = 0;
    return 1;
}

void quitReport()
{
    // The popup comes down before the nested loop in runReport is told to end.
    RemovePopup(0);
    QuitUserInterface(0);
}

}  // namespace

namespace {

// A modular course's plan is one entry for week 0 ("0-0:12"): the planner
// reads it as the module's hours in total.
std::string planInWords(const std::string &plan)
{
    // Example: "0-0:12" becomes OBL_MODULAR_PLAN with 12; "0-0:" alone, "0-0:1x" or "1-5:3" come
    // back unchanged.
    const std::string modular = "0-0:";
    if (plan.compare(0, modular.size(), modular) != 0 || plan.size() == modular.size())
        return plan;
    // Only digits may follow the prefix, so atoi reads the whole tail and never stops early on
    // other text.
    for (std::size_t i = modular.size(); i < plan.size(); i++)
        if (plan[i] < '0' || plan[i] > '9')
            return plan;
    return formatMessage(OBL_MODULAR_PLAN, std::atoi(plan.c_str() + modular.size()));
}

} // namespace

// An id that names no tutor leaves the panel as it was.
void fillTutorObligations(int panel, int tutorId)
{
    const Tutor *tutor = getTutorById(tutorId);
    if (tutor == nullptr)
        return;
    SetCtrlVal(panel, OBL_TUTOR_NAME, formatMessage("%s %s", tutor->name, tutor->surname));
    clearTable(panel, OBL_TUTOR_TABLE);
    TutorObligations obligations;
    collectTutorObligations(tutorId, obligations);
    // All rows are inserted in one call and then filled by 1-based row number.
    if (!obligations.rows.empty())
        InsertTableRows(panel, OBL_TUTOR_TABLE, -1, static_cast<int>(obligations.rows.size()));
    for (std::size_t i = 0; i < obligations.rows.size(); i++) {
        const TutorObligationRow &row = obligations.rows[i];
        const int r = static_cast<int>(i) + 1;
        SetTableCellVal(panel, OBL_TUTOR_TABLE, MakePoint(1, r), row.course);
        SetTableCellVal(panel, OBL_TUTOR_TABLE, MakePoint(2, r), row.type);
        SetTableCellVal(panel, OBL_TUTOR_TABLE, MakePoint(3, r), row.turnParts);
        SetTableCellVal(panel, OBL_TUTOR_TABLE, MakePoint(4, r), planInWords(row.plan));
        // Planned hours with the placed ones in brackets, e.g. "30 (24)".
        SetTableCellVal(panel, OBL_TUTOR_TABLE, MakePoint(5, r),
                        formatMessage("%i (%i)", row.plannedHours, row.scheduledHours));
        colourRow(panel, OBL_TUTOR_TABLE, r, 5, row.fullyScheduled);
    }
    SetCtrlVal(panel, OBL_TUTOR_HRS_SUM, obligations.plannedTotal);
    SetCtrlVal(panel, OBL_TUTOR_ALLOC_HRS_SUM, obligations.scheduledTotal);
}

// Same pattern as the tutor report, with three columns and no totals.
void fillGroupObligations(int panel, int groupId)
{
    const Group *group = getGroupById(groupId);
    if (group == nullptr)
        return;
    SetCtrlVal(panel, OBL_GROUP_NAME, group->name);
    clearTable(panel, OBL_GROUP_TABLE);
    std::vector<GroupObligationRow> rows;
    collectGroupObligations(groupId, rows);
    if (!rows.empty())
        InsertTableRows(panel, OBL_GROUP_TABLE, -1, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); i++) {
        const int r = static_cast<int>(i) + 1;
        SetTableCellVal(panel, OBL_GROUP_TABLE, MakePoint(1, r), rows[i].course);
        SetTableCellVal(panel, OBL_GROUP_TABLE, MakePoint(2, r), rows[i].type);
        SetTableCellVal(panel, OBL_GROUP_TABLE, MakePoint(3, r), planInWords(rows[i].plan));
        colourRow(panel, OBL_GROUP_TABLE, r, 3, rows[i].fullyScheduled);
    }
}

// The open-handle check refuses a second tutor report while one already runs its nested loop.
int showTutorObligations(int tutorId)
{
    // The list offers only existing tutors; an id from a stale list shows
    // nothing rather than a report of nobody.
    if (getTutorById(tutorId) == nullptr || tutorObligationsPanel > 0)
        return -1;
    int panel = loadLangPanel(0, "obveznosti.uir", OBL_TUTOR, uiLanguage);
    if (panel < 0)
        return -1;
    tutorObligationsPanel = panel;
    fillTutorObligations(panel, tutorId);
    return runReport(tutorObligationsPanel, OBL_TUTOR_ALLOCATED_C);
}

int showGroupObligations(int groupId)
{
    if (getGroupById(groupId) == nullptr || groupObligationsPanel > 0)
        return -1;
    int panel = loadLangPanel(0, "obv_skup.uir", OBL_GROUP, uiLanguage);
    if (panel < 0)
        return -1;
    groupObligationsPanel = panel;
    fillGroupObligations(panel, groupId);
    return runReport(groupObligationsPanel, OBL_GROUP_ALLOCATED_C);
}

// The main window's view ring picks the report: the tutor chosen in its list, or the group of the
// group view; any other view does nothing. The units are recounted first so the placed hours are
// current.
int ObligationsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int view = -1;
    GetCtrlIndex(workspacePanel, WORKSPACE_RING, view);
    if (view == VIEW_TUTOR) {
        int tutorId = selectedListValue(workspacePanel, WORKSPACE_TUTOR);
        recountScheduledUnits();
        showTutorObligations(tutorId);
    } else if (view == VIEW_GROUP) {
        recountScheduledUnits();
        showGroupObligations(groupViewFilter.groupId);
    }
    return 0;
}

// Same report, for the tutor chosen on the tutor selection panel.
int TutorObligationCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int tutorId = selectedListValue(tutorSelPanel, TUTOR_SEL_RING);
    recountScheduledUnits();
    showTutorObligations(tutorId);
    return 0;
}

int ObligationScreenQuitCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2)
{
    if (event == EVENT_COMMIT)
        quitReport();
    return 0;
}

// Escape on the tutor report closes it like QUIT.
int ObveznostiCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (viewKeyPressed(event, eventData1) == VIEW_KEY_ESCAPE)
        quitReport();
    return 0;
}

// Escape on the group report closes it like QUIT.
int ObvSkupCallback(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    if (viewKeyPressed(event, eventData1) == VIEW_KEY_ESCAPE)
        quitReport();
    return 0;
}

void registerObligationCallbacks()
{
    REGISTER_CALLBACK(ObligationsCallback);
    REGISTER_CALLBACK(TutorObligationCallback);
    REGISTER_CALLBACK(ObligationScreenQuitCallback);
    REGISTER_CALLBACK(ObveznostiCallback);
    REGISTER_CALLBACK(ObvSkupCallback);
}
