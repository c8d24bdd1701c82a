#include "editors/editors.h"

#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerTutorEditorCallbacks();
    registerRoomEditorCallbacks();
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
}
