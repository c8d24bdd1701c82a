// The main of the UI and editor suites: they drive the real Qt layer, so
// they need an application object; they run without a display (offscreen
// platform).
#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include "editors/editors.h"
#include "platform/testhooks.h"

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    uitest::setTestMode(true);
    installEditors();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
