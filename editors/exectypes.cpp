#include "editors/exectypes.h"

#include "editors/propertytable.h"
#include "model/coursetree.h"
#include "model/propertyedit.h"
#include "panels/exec_type.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langtexts.h"

int execTypesPanel = 0;

namespace {

std::string deleteQuestion(const std::string &name, int id)
{
    int parts = countCoursePartsOfType(id);
    return parts > 0 ? formatMessage(EXT_DELETE_USED_MESSAGE, name, parts)
                     : formatMessage(RMP_DELETE_CHECK_MESSAGE, name);
}

int held();

// A deleted type's course parts stay, with their lessons, and show no type
// name; the id is only kept from being handed out again.
PropertyScreen screen{execTypesPanel, "exec_type.uir", EXEC_TYPE, EXEC_TYPE_TABLE, &executionTypes,
                      firstFreeExecTypeId, noteExecTypeIdIssued, deleteQuestion, nullptr, nullptr, held};

int held()
{
    return propertyScreenHeld(screen);
}

}  // namespace

void EditExecTypesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    openPropertyScreen(screen);
}

int AddNewExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return addPropertyScreenRow(screen, event);
}

int DeleteExecTypeCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return deletePropertyScreenRow(screen, event);
}

int ConfirmExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return confirmPropertyScreen(screen, event);
}

int QuitExecTypesScreen(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    return quitPropertyScreen(screen, event);
}

void registerExecTypesCallbacks()
{
    REGISTER_CALLBACK(EditExecTypesCallback);
    REGISTER_CALLBACK(AddNewExecTypeCallback);
    REGISTER_CALLBACK(DeleteExecTypeCallback);
    REGISTER_CALLBACK(ConfirmExecTypesScreen);
    REGISTER_CALLBACK(QuitExecTypesScreen);
}
