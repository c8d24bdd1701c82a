// The main of the UI and editor suites: they drive the real Qt layer, so
// they need an application object; they run without a display (offscreen
// platform).
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include "editors/editors.h"
#include "platform/testhooks.h"

// What one test leaves in the layer's test state must not fail the next.
class FreshTestState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { uitest::clearLoopTimeouts(); }
};

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    uitest::setTestMode(true);
    installEditors();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshTestState);
    return RUN_ALL_TESTS();
}
