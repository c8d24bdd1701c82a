// Shared set-up of the UI suites: English texts, colours, callbacks
// registered, popups answered from the test hooks and a fresh popup log.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/options.h"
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
        setDefaultTimeLabels();
    }
    void SetUp() override {
        prepareUi();
        uitest::clearPopupLog();
    }
    void TearDown() override { EXPECT_EQ(uitest::clearPendingAnswers(), 0) << "a queued answer was not used"; }
};

// The captions of the buttons a popup showed (the layer logs unused slots
// as empty captions).
inline std::vector<std::string> buttonsShown(const uitest::PopupRecord &popup) {
    std::vector<std::string> shown;
    for (const std::string &caption : popup.buttons)
        if (!caption.empty()) shown.push_back(caption);
    return shown;
}

// Screenshots for a reviewer go under the run directory.
inline std::string screenshotPath(const std::string &name) { return "screenshots/" + name + ".png"; }
