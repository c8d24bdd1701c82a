// Starting and closing the user-interface run-time of a program.
//
// The panels need one application object for the whole run. Quorel's start-up
// makes it here (the code above this layer never sees Qt); test programs that
// make their own are left alone.
#pragma once

// Creates the application object with the program's arguments unless one
// exists. 0, or UIE_NO_APPLICATION when it cannot be made.
int InitUserInterfaceRuntime(int argc, char **argv);
// Destroys the application object made by InitUserInterfaceRuntime.
void CloseUserInterfaceRuntime();
