#include "editors/editors.h"

#include "editors/exectypes.h"
#include "editors/programs.h"
#include "editors/roomprops.h"
#include "editors/schoolyear.h"
#include "editors/studenteditor.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerStudentEditorCallbacks();
    registerProgramsEditorCallbacks();
    registerRoomPropertiesCallbacks();
    registerExecTypesCallbacks();
    registerSchoolYearCallbacks();
    registerTutorEditorCallbacks();
    registerRoomEditorCallbacks();
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
}
