#include "editors/editors.h"

#include "editors/studenteditor.h"
#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
    registerStudentEditorCallbacks();
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
}
