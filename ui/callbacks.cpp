#include "ui/callbacks.h"

#include "ui/dialogs.h"
#include "ui/optpanels.h"
#include "ui/startup.h"

void registerUiCallbacks()
{
    registerDialogCallbacks();
    registerMainWindowCallbacks();
    registerOptimizerCallbacks();
}
