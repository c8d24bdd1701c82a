#include "editors/roomprops.h"

#include "editors/propertytable.h"
#include "model/coursetree.h"
#include "model/propertyedit.h"
#include "panels/roomprops.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langtexts.h"
#include "ui/workspacecommands.h"

int roomPropertiesPanel = 0;

namespace {

std::string deleteQuestion(const std::string &name, int id)
{
    PropertyUse use = countRoomPropertyUse(id);
    return use.rooms + use.courseParts > 0 ? formatMessage(RMP_DELETE_USED_MESSAGE, name, use.rooms, use.courseParts)
                                           : formatMessage(RMP_DELETE_CHECK_MESSAGE, name);
}

int held();

// A deleted property leaves the rooms and course parts on OK; room labels
// name their properties, so the lists are drawn again.
PropertyScreen screen{roomPropertiesPanel, "roomprops.uir", RM_PROPS, RM_PROPS_TABLE, &roomProperties,
                      firstFreeRoomPropertyId, noteRoomPropertyIdIssued, deleteQuestion,
                      removeRoomPropertyEverywhere, refreshRoomAndTutorLists, held};

int held()
{
    return propertyScreenHeld(screen);
}

}  // namespace

void EditRoomPropertiesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    openPropertyScreen(screen);
}

int AddNewRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    return addPropertyScreenRow(screen, event);
}

int DeleteRoomPropertyCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2)
{
    return deletePropertyScreenRow(screen, event);
}

int ConfirmRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2)
{
    return confirmPropertyScreen(screen, event);
}

int QuitRoomPropertiesScreen(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2)
{
    return quitPropertyScreen(screen, event);
}

void registerRoomPropertiesCallbacks()
{
    REGISTER_CALLBACK(EditRoomPropertiesCallback);
    REGISTER_CALLBACK(AddNewRoomPropertyCallback);
    REGISTER_CALLBACK(DeleteRoomPropertyCallback);
    REGISTER_CALLBACK(ConfirmRoomPropertiesScreen);
    REGISTER_CALLBACK(QuitRoomPropertiesScreen);
}
