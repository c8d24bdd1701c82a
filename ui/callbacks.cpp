#include "ui/callbacks.h"

#include "ui/dialogs.h"

void registerUiCallbacks() { registerDialogCallbacks(); }
