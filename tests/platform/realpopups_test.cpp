// The popups as a person meets them (test mode off): the real dialog and
// menu, answered by key presses sent while they run their own loops.
#include "platform/testhooks.h"
#include "platform/userint.h"

#include "test_panels/uitest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> menuTrace;

void RealMenuCallback(int, int item, void *, int panel) {
    menuTrace.push_back("item " + std::to_string(item) + (panel ? " on panel" : ""));
}

// Runs `act` on the modal dialog or popup menu once it is up.
void whenUp(std::function<void(QWidget *)> act) {
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget *w = QApplication::activePopupWidget();
        if (!w) w = QApplication::activeModalWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

void key(QWidget *w, int qtKey, const QString &text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

class RealPopups : public testing::Test {
protected:
    void SetUp() override { uitest::setTestMode(false); }
    void TearDown() override { uitest::setTestMode(true); }
};

TEST_F(RealPopups, EnterAndEscapeChooseTheNamedButtons) {
    whenUp([](QWidget *dialog) {
        // A question has a title and a close box, nothing to minimise or maximise.
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        key(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(GenericMessagePopup("Question", "Go on?", "Yes", "No", "", nullptr, 0, 1, 2), 2);
    whenUp([](QWidget *dialog) { key(dialog, Qt::Key_Return, "\r"); });
    EXPECT_EQ(GenericMessagePopup("Question", "Go on?", "Continue", "Cancel", "", nullptr, 0, 1, 2), 1);
    whenUp([](QWidget *dialog) { key(dialog, Qt::Key_Return, "\r"); });
    EXPECT_EQ(GenericMessagePopup("Abort", "Stop?", "Continue", "Stop", "", nullptr, 0, 2, 1), 2);

    std::string reply = "old";
    whenUp([](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), "old");
        edit->setText(QString::fromUtf8("Lab Šola and more"));
        key(edit, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(GenericMessagePopup("Name", "Type a name", "OK", "Cancel", "", &reply, 8, 1, 2), 1);
    EXPECT_EQ(reply, "Lab \x8Aola"); // cut at 8 characters, Windows-1250
}

// A message listing many lines scrolls instead of growing past the screen,
// so its buttons stay on it.
TEST_F(RealPopups, ALongMessageFitsTheScreenAndKeepsItsButtons) {
    std::string text = "Many lines:";
    for (int i = 0; i < 200; i++) text += "\nline " + std::to_string(i);
    int height = 0, screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    whenUp([&height](QWidget *dialog) {
        dialog->adjustSize();
        height = dialog->sizeHint().height();
        key(dialog, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(GenericMessagePopup("Report", text, "OK", "", "", nullptr, 0, 1, 1), 1);
    EXPECT_GT(height, 0);
    EXPECT_LE(height, screenHeight);
}

TEST_F(RealPopups, PopupMenuRunsTheChosenItemBeforeReturning) {
    RegisterCallback("RealMenuCallback", RealMenuCallback);
    SetPanelDirectory(QUOREL_TEST_DATA "/panels");
    int panel = LoadPanel(0, "uitest.uir", PLAIN);
    ASSERT_GT(panel, 0);
    DisplayPanel(panel);
    int bar = LoadMenuBar(0, "uitest.uir", PICKBAR);
    ASSERT_GT(bar, 0);
    EmptyMenuBar(bar);
    int menu = NewMenu(bar, "Pick");
    NewMenuItem(bar, menu, "First", RealMenuCallback, nullptr);
    int second = NewMenuItem(bar, menu, "Second", RealMenuCallback, nullptr);
    menuTrace.clear();
    whenUp([](QWidget *popup) {
        key(popup, Qt::Key_Down);
        key(popup, Qt::Key_Down);
        key(popup, Qt::Key_Return, "\r");
    });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel, 20, 20), second);
    EXPECT_EQ(menuTrace, std::vector<std::string>{"item " + std::to_string(second) + " on panel"});
    whenUp([](QWidget *popup) { key(popup, Qt::Key_Escape); });
    EXPECT_EQ(RunPopupMenu(bar, menu, panel, 20, 20), 0);
    DiscardMenuBar(bar);
    DiscardPanel(panel);
}

} // namespace
