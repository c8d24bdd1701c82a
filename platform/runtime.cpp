#include "platform/runtime.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QEvent>

#include "platform/ui_internal.h"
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
    if (!g_app)
        return;
    // Every window and menu goes while the application and its platform
    // plug-in still exist; left to the exit handlers they would be torn
    // down after the plug-in and crash the program on its way out.
    std::vector<int> handles;
    for (const auto &[handle, panel] : ui::panels())
        if (panel->parent == 0)
            handles.push_back(handle);
    for (int handle : handles)
        DiscardPanel(handle);
    handles.clear();
    for (const auto &[handle, bar] : ui::menuBars())
        handles.push_back(handle);
    for (int handle : handles)
        DiscardMenuBar(handle);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_app.reset();
}
