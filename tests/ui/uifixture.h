// Shared set-up of the UI suites: English texts, colours, callbacks
// registered, popups answered from the test hooks and a fresh popup log.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/testhooks.h"
#include "ui/callbacks.h"
#include "ui/langtexts.h"
#include "ui/resources.h"

class UiTest : public testing::Test {
protected:
    static void prepareUi() {
        uitest::setTestMode(true);
        registerUiCallbacks();
        uiLanguage = 2;
        loadMessages(2);
        initColors();
    }
    void SetUp() override {
        prepareUi();
        uitest::clearPopupLog();
    }
    void TearDown() override { EXPECT_EQ(uitest::clearPendingAnswers(), 0) << "a queued answer was not used"; }
};

// Screenshots for a reviewer go under the run directory.
inline std::string screenshotPath(const std::string &name) { return "screenshots/" + name + ".png"; }
