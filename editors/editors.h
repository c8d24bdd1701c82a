// The master-data editors, one source per dialog. installEditors plugs them
// into start-up, the panel loader and shut-down (ui/plugins.h); the program's
// main and the UI test programs call it once before anything else.
#pragma once

void installEditors();

// Every editor's callbacks; each editor adds its own register function here.
void registerEditorCallbacks();
