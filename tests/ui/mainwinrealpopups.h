// The main window on the sample year with real popups shown: questions,
// messages and choosers appear as the planner sees them and take keys.
#pragma once

#include <optional>

#include "mainwinfixture.h"
#include "support/realpopups.h"

class MainWindowRealPopupsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        realPopups.emplace();
    }
    void TearDown() override
    {
        realPopups.reset();
        MainWindowTest::TearDown();
    }
    std::optional<realpopups::Shown> realPopups;
};
