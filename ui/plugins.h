// The editors sit above this layer (they call the main window, the lists
// and the shared dialogs), yet start-up, the panel loader and shut-down
// must reach them. They plug in here once, before start-up: the program's
// main and the UI test programs call installEditors (editors/editors.h),
// which adds its steps below. Each list runs in the order it was filled.
#pragma once

// Called by registerUiCallbacks, so an editor's callbacks are known before
// any panel file that names them is loaded.
void addCallbackRegistrar(void (*registrar)());

// Start-up steps of the editors (their globals), run by startQuorel before
// the panels load; shut-down steps, run by shutDownQuorel before the data
// model is freed.
void addStartupStep(void (*step)());
void addShutdownStep(void (*step)());

void runCallbackRegistrars();
void runStartupSteps();
void runShutdownSteps();
