#include "editors/editors.h"

#include "ui/plugins.h"

void registerEditorCallbacks()
{
    // One line per editor source, in the order the menus list them.
}

void installEditors()
{
    addCallbackRegistrar(registerEditorCallbacks);
}
