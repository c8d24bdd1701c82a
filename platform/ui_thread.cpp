/*
 * Aborts with a message naming the caller when the window layer runs off the application object's
 * thread, adding a sanitizer stack trace when built with one.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>) && defined(QUOREL_SANITIZE)
#include <sanitizer/common_interface_defs.h>
#define QUOREL_HAVE_SANITIZER_TRACE 1
#endif
#endif

namespace ui {

void checkUiThread(const char *where) {
    const QCoreApplication *app = QCoreApplication::instance();
    // Before the application object exists, any thread passes.
    if (app == nullptr || QThread::currentThread() == app->thread()) return;
    std::fprintf(stderr, "window layer called off the window's thread: %s\n", where ? where : "?");
#ifdef QUOREL_HAVE_SANITIZER_TRACE
    __sanitizer_print_stack_trace();
#endif
    // abort does not flush stdio, so flushing first keeps the message.
    std::fflush(stderr);
    std::abort();
}

} // namespace ui
