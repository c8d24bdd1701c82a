/*
 * Runs the room properties popup on its own globals, in the same steps as a PropertyScreen. The
 * menu command loads the panel and fills RM_PROPS_TABLE from roomProperties; Add and Delete change
 * only the table and deletedPropertyIds. OK writes the table back and removes each deleted id from
 * rooms and course parts, while Cancel only closes. Ids for new rows come from nextPropertyId,
 * which is set at each opening.
 */
#include "editors/roomprops.h"

#include <string>
#include <vector>

#include "editors/editorrefresh.h"
#include "editors/propertytable.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/propertyedit.h"
#include "panels/roomprops.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/workspacecommands.h"

// 0 while the popup is closed, and a positive handle while it is open.
int roomPropertiesPanel = 0;

namespace {

// Starts at firstFreeRoomPropertyId at each opening and moves up by one for each added row.
int nextPropertyId = 1;
// Rows deleted in the draft: their ids leave rooms and course parts on OK.
IntList deletedPropertyIds = {};

}  // namespace

int getActivePropertyRow()
{
    return getActivePropertyTableRow(roomPropertiesPanel, RM_PROPS_TABLE);
}

void closeRoomPropertiesPanel()
{
    if (roomPropertiesPanel <= 0)
        return;
    RemovePopup(roomPropertiesPanel);
    setCloseGuard(roomPropertiesPanel, nullptr);
    DiscardPanel(roomPropertiesPanel);
    roomPropertiesPanel = 0;
    // The deleted ids go with the panel, so Cancel forgets them.
    DiscardIntList(&deletedPropertyIds);
}

namespace {

int roomPropertiesHeld()
{
    // The close guard: 1 only while the popup is open and the table no longer matches
    // roomProperties.
    return roomPropertiesPanel > 0 && propertyTableDiffers(roomPropertiesPanel, RM_PROPS_TABLE, &roomProperties) ? 1 : 0;
}

}  // namespace

void EditRoomPropertiesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    // Opening a second time while the popup is up does nothing.
    if (roomPropertiesPanel > 0)
        return;
    int handle = loadLangPanel(0, "roomprops.uir", RM_PROPS, uiLanguage);
    if (handle < 0)
        return;
    roomPropertiesPanel = handle;
    deletedPropertyIds = NewIntList(1, 1);
    nextPropertyId = firstFreeRoomPropertyId();
    fillPropertyTable(handle, RM_PROPS_TABLE, &roomProperties);
    setCloseGuard(handle, roomPropertiesHeld);
    ProcessDrawEvents();
    InstallPopup(handle);
}

int AddNewRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The id is noted before the row takes it; with nextPropertyId at 7, this row gets 7 and the
    // next row gets 8.
    noteRoomPropertyIdIssued(nextPropertyId);
    insertPropertyRow(panel, RM_PROPS_TABLE, nextPropertyId++);
    return 0;
}

int DeleteRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    int row = getActivePropertyRow();
    // Row 0 only comes from an empty table.
    if (row < 1) {
        SetActiveCtrl(panel, RM_PROPS_TABLE);
        return 0;
    }
    // The planner sees what the deletion reaches before agreeing to it.
    std::string name = propertyRowName(panel, RM_PROPS_TABLE, row);
    PropertyUse use = countRoomPropertyUse(propertyRowId(panel, RM_PROPS_TABLE, row));
    // A property still in use names how many rooms and course parts hold it; an unused one gets
    // the plain check.
    std::string question = use.rooms + use.courseParts > 0
                               ? formatMessage(RMP_DELETE_USED_MESSAGE, name, use.rooms, use.courseParts)
                               : formatMessage(RMP_DELETE_CHECK_MESSAGE, name);
    if (askYesNo(WARNING_TITLE, question)) {
        // The id is read while the row still holds it.
        AddToIntListIN(&deletedPropertyIds, propertyRowId(panel, RM_PROPS_TABLE, row));
        DeleteTableRows(panel, RM_PROPS_TABLE, row, 1);
    }
    SetActiveCtrl(panel, RM_PROPS_TABLE);
    return 0;
}

int ConfirmRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    // When confirmTypedLetters returns nonzero, the popup stays open and nothing is written.
    if (event != EVENT_COMMIT || confirmTypedLetters(panel) != 0)
        return 0;
    rewritePropertyList(&roomProperties, readPropertyTable(panel, RM_PROPS_TABLE));
    // The loop must run before closeRoomPropertiesPanel, which discards deletedPropertyIds.
    for (int i = 0; i < deletedPropertyIds.count; i++) {
        removeRoomPropertyEverywhere(deletedPropertyIds.items[i]);
        // Gone from the document now, so only the mark keeps a later
        // opening from giving the id out again.
        noteRoomPropertyIdIssued(deletedPropertyIds.items[i]);
    }
    setDocumentModified(1);
    closeRoomPropertiesPanel();
    // Room labels name their properties.
    refreshRoomAndTutorLists();
    refreshAfterMasterDataChange();
    return 0;
}

int QuitRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    if (event == EVENT_COMMIT)
        closeRoomPropertiesPanel();
    return 0;
}

void registerRoomPropertiesCallbacks()
{
    REGISTER_CALLBACK(EditRoomPropertiesCallback);
    REGISTER_CALLBACK(AddNewRoomPropertyCallback);
    REGISTER_CALLBACK(DeleteRoomPropertyCallback);
    REGISTER_CALLBACK(ConfirmRoomPropertiesScreen);
    REGISTER_CALLBACK(QuitRoomPropertiesScreen);
}
