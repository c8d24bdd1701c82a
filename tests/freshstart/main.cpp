// Start-up exactly as the program meets it: no application object exists
// before Quorel makes its own, unlike the other UI suites, whose main makes
// one first and so hides whatever start-up does before the run-time is up.
#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "editors/editors.h"
#include "platform/testhooks.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    uitest::setTestMode(true);
    installEditors();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
