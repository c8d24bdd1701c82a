// The popups as a person meets them (test mode off): the real dialog and
// menu, answered by key presses sent while they run their own loops.
#include "platform/testhooks.h"
#include "platform/userint.h"

#include "tempfile.h"
#include "test_panels/uitest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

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

// Serves events until the dialog is the active window and its focus
// widget has been told it has the focus, as a person's next look at it
// would find it. The bound (below the layer's own limit on a popup left
// waiting) only stops a run that would never get there.
void waitForFocusDelivered(QWidget *dialog) {
    QPointer<QWidget> alive(dialog);
    auto delivered = [&alive] {
        QWidget *focus = alive ? alive->focusWidget() : nullptr;
        return focus && alive->isActiveWindow() && QApplication::focusWidget() == focus;
    };
    QElapsedTimer bound;
    bound.start();
    while (alive && !delivered() && bound.elapsed() < 10000) {
        QEventLoop serve;
        QTimer::singleShot(10, &serve, &QEventLoop::quit);
        serve.exec();
    }
    EXPECT_TRUE(delivered()) << "the dialog never became active with its focus delivered";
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

// Enter presses the button the focus is on, and that button is drawn as
// the default; untouched, it is the caller's Enter button. Space on the
// focused button gives the same answer. Each row: {box, keys before the
// last key, last key} -> {button chosen, caption drawn as the default}.
TEST_F(RealPopups, EnterPressesTheFocusedButtonWhichIsDrawnAsTheDefault)
{
    enum Box { QUESTION_YES, QUESTION_NO, PROMPT };
    struct Case {
        Box box;
        const char *keys;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> before;
        int last;                         // Qt key of the answer
        Qt::KeyboardModifiers lastMods;
        int chosen;
        const char *drawnDefault;         // "" when the focus is in the name
    };
    const std::pair<int, Qt::KeyboardModifiers> tab{Qt::Key_Tab, Qt::NoModifier},
        backtab{Qt::Key_Backtab, Qt::ShiftModifier};
    const Case cases[] = {
        {QUESTION_YES, "Enter", {}, Qt::Key_Return, Qt::NoModifier, 1, "Yes"},
        {QUESTION_YES, "Tab, Enter", {tab}, Qt::Key_Return, Qt::NoModifier, 2, "No"},
        {QUESTION_YES, "Tab, keypad Enter", {tab}, Qt::Key_Enter, Qt::KeypadModifier, 2, "No"},
        {QUESTION_YES, "Tab, Space", {tab}, Qt::Key_Space, Qt::NoModifier, 2, "No"},
        {QUESTION_YES, "Shift+Tab, Enter", {backtab}, Qt::Key_Return, Qt::NoModifier, 2, "No"},
        {QUESTION_YES, "Tab Tab, Enter", {tab, tab}, Qt::Key_Return, Qt::NoModifier, 1, "Yes"},
        {QUESTION_NO, "Enter", {}, Qt::Key_Return, Qt::NoModifier, 2, "No"},
        {QUESTION_NO, "Shift+Tab, Enter", {backtab}, Qt::Key_Return, Qt::NoModifier, 1, "Yes"},
        {QUESTION_NO, "Shift+Tab, Space", {backtab}, Qt::Key_Space, Qt::NoModifier, 1, "Yes"},
        {PROMPT, "Enter", {}, Qt::Key_Return, Qt::NoModifier, 1, "OK"},
        {PROMPT, "keypad Enter", {}, Qt::Key_Enter, Qt::KeypadModifier, 1, "OK"},
        {PROMPT, "Tab, Enter", {tab}, Qt::Key_Return, Qt::NoModifier, 1, "OK"},
        {PROMPT, "Shift+Tab, Enter", {backtab}, Qt::Key_Return, Qt::NoModifier, 2, "Cancel"},
        {PROMPT, "Tab Tab, Enter", {tab, tab}, Qt::Key_Return, Qt::NoModifier, 2, "Cancel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box == PROMPT ? "prompt" : c.box == QUESTION_YES ? "Yes default" : "No default") +
                     ", " + c.keys);
        QString drawn = "none";
        whenUp([&c, &drawn](QWidget *dialog) {
            auto send = [dialog](int k, Qt::KeyboardModifiers mods) {
                QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
                const QString text = k == Qt::Key_Space ? " " : k == Qt::Key_Return || k == Qt::Key_Enter ? "\r" : "";
                QKeyEvent press(QEvent::KeyPress, k, mods, text);
                QCoreApplication::sendEvent(focus, &press);
                QKeyEvent release(QEvent::KeyRelease, k, mods, text);
                QCoreApplication::sendEvent(focus, &release);
            };
            for (auto [k, mods] : c.before)
                send(k, mods);
            // A button draws itself as the default when its focus-in event
            // arrives, and a window that is not active yet gets that event
            // only once it is; on a busy machine that is after the keys.
            waitForFocusDelivered(dialog);
            drawn.clear();
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->isDefault())
                    drawn += b->text();
            send(c.last, c.lastMods);
        });
        std::string reply;
        const int chosen = c.box == PROMPT ? GenericMessagePopup("Name", "Type a name", "OK", "Cancel", "", &reply, 8, 1, 2)
                           : GenericMessagePopup("Question", "Go on?", "Yes", "No", "", nullptr, 0,
                                                 c.box == QUESTION_YES ? 1 : 2, 2);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(drawn.toStdString(), c.drawnDefault) << "one button, the one Enter presses, is drawn as the default";
    }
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

// The chooser gives the name as it is on disk (UTF-8), also for letters
// Windows-1250 cannot hold. (A save chooser answered this way sometimes
// stays open: its folder is still being read when it is accepted.)
TEST_F(RealPopups, TheFileChooserGivesTheNameOnDisk) {
    const std::string folder = tempPath("\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xC4\x8D");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string existing =
        folder + "/\xD0\xA0\xD0\xB0\xD1\x81\xD0\xBF\xD0\xB8\xD1\x81\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5 \xC5\xBE.xml";
    std::fclose(std::fopen(existing.c_str(), "w"));
    whenUp([&existing](QWidget *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(chooser);
        chooser->selectFile(QString::fromUtf8(existing));
        static_cast<QDialog *>(chooser)->accept();  // as the Open button does
    });
    std::string path;
    EXPECT_EQ(FileSelectPopup(folder, "*.xml", "Open", VAL_LOAD_BUTTON, path), VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(path, existing);
    std::remove(existing.c_str());
    rmdir(folder.c_str());
}

} // namespace
