/*
 * Runs the execution-type editor as a popup over a draft table. Opening fills the table from
 * executionTypes, sets the id counter and creates the list of ids deleted in the draft. Add and
 * Delete change only the table. OK writes the table back over the list, reserves every deleted id,
 * marks the document modified and refreshes the main window. The close guard reports held changes
 * while the table differs from the list.
 */
#include "editors/exectypes.h"

#include <vector>

#include "editors/editorrefresh.h"
#include "editors/propertytable.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/propertyedit.h"
#include "panels/exec_type.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"

// Handle of the loaded panel, or 0 while the editor is closed; a nonzero value keeps a second
// opening out.
int execTypesPanel = 0;

namespace {

// Id for the next added row; reset to the first free id at each opening and raised after each Add.
int nextExecTypeId = 1;
// Types deleted in the draft. Their course parts stay, with their lessons,
// and show no type name; the ids are only kept from being handed out again.
IntList deletedExecTypeIds = {};

}  // namespace

int getExecTypeInsertRow()
{
    // Delete uses this as the row to remove; a value below 1 means no row is active.
    return getActivePropertyTableRow(execTypesPanel, EXEC_TYPE_TABLE);
}

void closeExecTypesScreen()
{
    if (execTypesPanel <= 0)
        return;
    RemovePopup(execTypesPanel);
    setCloseGuard(execTypesPanel, nullptr);
    DiscardPanel(execTypesPanel);
    execTypesPanel = 0;
    // The list is created anew at each opening, so it is freed at each close.
    DiscardIntList(&deletedExecTypeIds);
}

namespace {

int execTypesHeld()
{
    return execTypesPanel > 0 && propertyTableDiffers(execTypesPanel, EXEC_TYPE_TABLE, &executionTypes) ? 1 : 0;
}

}  // namespace

void EditExecTypesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (execTypesPanel > 0)
        return;
    int handle = loadLangPanel(0, "exec_type.uir", EXEC_TYPE, uiLanguage);
    if (handle < 0)
        return;
    execTypesPanel = handle;
    deletedExecTypeIds = NewIntList(1, 1);
    nextExecTypeId = firstFreeExecTypeId();
    fillPropertyTable(handle, EXEC_TYPE_TABLE, &executionTypes);
    setCloseGuard(handle, execTypesHeld);
    ProcessDrawEvents();
    InstallPopup(handle);
}

int AddNewExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The id is noted as issued before the row is inserted, and the counter then moves on, so two
    // Adds in a row get different ids.
    noteExecTypeIdIssued(nextExecTypeId);
    insertPropertyRow(panel, EXEC_TYPE_TABLE, nextExecTypeId++);
    return 0;
}

int DeleteExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = getExecTypeInsertRow();
    if (row >= 1) {
        std::string name = propertyRowName(panel, EXEC_TYPE_TABLE, row);
        int id = propertyRowId(panel, EXEC_TYPE_TABLE, row);
        // A type still used by course parts gets a question that names the number of parts; an
        // unused type gets the plain delete question. For example, with 3 parts of the type, the
        // planner is told 3 before deciding.
        int parts = countCoursePartsOfType(id);
        std::string question = parts > 0 ? formatMessage(EXT_DELETE_USED_MESSAGE, name, parts)
                                         : formatMessage(RMP_DELETE_CHECK_MESSAGE, name);
        if (askYesNo(WARNING_TITLE, question)) {
            AddToIntListIN(&deletedExecTypeIds, id);
            DeleteTableRows(panel, EXEC_TYPE_TABLE, row, 1);
        }
    }
    SetActiveCtrl(panel, EXEC_TYPE_TABLE);
    return 0;
}

int ConfirmExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    // Letters the table cannot keep are asked about first; a nonzero answer leaves the draft open.
    if (event != EVENT_COMMIT || confirmTypedLetters(panel) != 0)
        return 0;
    SetWaitCursor(1);
    rewritePropertyList(&executionTypes, readPropertyTable(panel, EXEC_TYPE_TABLE));
    // A part of a deleted type keeps its type id; a new type given that id
    // would adopt the part, so the id is never handed out again.
    for (int i = 0; i < deletedExecTypeIds.count; i++)
        noteExecTypeIdIssued(deletedExecTypeIds.items[i]);
    SetWaitCursor(0);
    setDocumentModified(1);
    // Closing before the refresh frees the deleted-id list, which is no longer needed once its ids
    // are noted.
    closeExecTypesScreen();
    refreshAfterMasterDataChange();
    return 0;
}

int QuitExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    if (event == EVENT_COMMIT)
        closeExecTypesScreen();
    return 0;
}

void registerExecTypesCallbacks()
{
    REGISTER_CALLBACK(EditExecTypesCallback);
    REGISTER_CALLBACK(AddNewExecTypeCallback);
    REGISTER_CALLBACK(DeleteExecTypeCallback);
    REGISTER_CALLBACK(ConfirmExecTypesScreen);
    REGISTER_CALLBACK(QuitExecTypesScreen);
}
