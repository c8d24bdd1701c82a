// Every callback an editor's panel and menu files name must be registered,
// and every callback the editor owns must be named by its file: a panel
// that names an unknown callback does not load, and a callback no file
// names is a command the planner cannot reach.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paneldef.h"
#include "platform/userint.h"

// Per panel file (as under panels/): the callbacks it must bind.
using BoundCallbacks = std::vector<std::pair<const char *, std::vector<const char *>>>;

// How often each callback is named in the panel file.
inline std::multiset<std::string> callbacksNamedBy(const char *panelFile)
{
    std::multiset<std::string> named;
    std::string error;
    auto file = paneldef::readPanelFile(std::string("panels/") + panelFile, error);
    EXPECT_TRUE(file) << error;
    if (file)
        for (const paneldef::CallbackUse &use : paneldef::callbacksOf(*file))
            named.insert(use.callback);
    return named;
}

inline void expectCallbacksBound(const BoundCallbacks &files)
{
    for (const auto &[name, callbacks] : files) {
        SCOPED_TRACE(name);
        std::multiset<std::string> named = callbacksNamedBy(name);
        for (const char *callback : callbacks) {
            EXPECT_TRUE(IsCallbackRegistered(callback)) << callback;
            EXPECT_TRUE(named.count(callback)) << callback;
        }
        EXPECT_TRUE(FindUnregisteredCallbacks(name).empty());
    }
}
