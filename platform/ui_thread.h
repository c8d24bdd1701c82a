// The window layer belongs to the thread that made the application object:
// Qt widgets, and the layer's own tables of panels and menu bars, are
// touched from no other. The exchange's, the document reader's and the
// child-process waiter's threads hand their results to the window's thread
// instead (see docs/design.md, "Threads").
//
// UI_THREAD_CHECK() at an entry point of the layer stops the program with a
// message naming the function when it runs on another thread. It is in
// every build, release builds too: a call from the wrong thread corrupts
// the window's state silently and far from its cause, and the check is one
// comparison of thread ids.
#pragma once

namespace ui {

// Reports a call of `where` off the window's thread and aborts; returns at
// once when it runs on that thread or before there is an application object.
void checkUiThread(const char *where);

} // namespace ui

#define UI_THREAD_CHECK() ::ui::checkUiThread(__func__)
