#include "ui/callbacks.h"

#include "ui/dialogs.h"
#include "ui/startup.h"

void registerUiCallbacks()
{
    registerDialogCallbacks();
    registerMainWindowCallbacks();
}
