#include "platform/runtime.h"

#include <memory>

#include <QApplication>

#include "platform/userint.h"

namespace {

// QApplication keeps a reference to argc for its whole life.
int g_argc = 0;
std::unique_ptr<QApplication> g_app;

}  // namespace

int InitUserInterfaceRuntime(int argc, char **argv)
{
    if (QApplication::instance() != nullptr)
        return 0;
    static char name[] = "Quorel";
    static char *noArguments[] = {name, nullptr};
    g_argc = argc > 0 && argv != nullptr ? argc : 1;
    g_app = std::make_unique<QApplication>(g_argc, argc > 0 && argv != nullptr ? argv : noArguments);
    return g_app ? 0 : UIE_NO_APPLICATION;
}

void CloseUserInterfaceRuntime()
{
    g_app.reset();
}
