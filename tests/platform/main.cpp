// The platform suite drives real Qt widgets (offscreen), so it needs a
// QApplication before the tests run.
#include "platform/testhooks.h"

#include <QApplication>
#include <gtest/gtest.h>

// What one test leaves in the layer's test state must not fail the next.
class FreshTestState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { uitest::clearLoopTimeouts(); }
};

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    uitest::setTestMode(true);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshTestState);
    return RUN_ALL_TESTS();
}
