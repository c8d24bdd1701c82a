#include "ui/callbacks.h"

#include "ui/dialogs.h"
#include "ui/optpanels.h"

void registerUiCallbacks()
{
    registerDialogCallbacks();
    registerOptimizerCallbacks();
}
