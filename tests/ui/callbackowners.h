// Which controls, menu items and panels of a panel file bind a callback: a
// command is reached only from the owners its file gives it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/paneldef.h"

// Expects `callback` bound in panels/`panelFile` by exactly `owners` ("control
// X", "menu item Y", "panel Z"), in file order. Call it inside
// ASSERT_NO_FATAL_FAILURE: a file that does not read ASSERTs.
inline void expectCallbackOwners(const char *panelFile, const std::string &callback,
                                 const std::vector<std::string> &owners)
{
    std::string error;
    auto file = paneldef::readPanelFile(std::string("panels/") + panelFile, error);
    ASSERT_TRUE(file) << error;
    std::vector<std::string> named;
    for (const auto &use : paneldef::callbacksOf(*file))
        if (use.callback == callback)
            named.push_back(use.owner);
    EXPECT_EQ(named, owners);
}
