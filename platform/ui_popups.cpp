// Message and question popups, the file chooser, cursors, beep and bitmaps
// (printing a panel: ui_print.cpp).
#include "platform/textconv.h"
#include "platform/toolbox.h"
#include "platform/ui_internal.h"
#include "platform/ui_thread.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace ui;

namespace ui {

namespace {
std::map<int, QPixmap> &bitmaps() {
    UI_THREAD_CHECK();
    static std::map<int, QPixmap> b;
    return b;
}
int g_nextBitmap = 1;
int g_mouseCursor = VAL_DEFAULT_CURSOR;
bool g_wait = false;
bool g_overrideActive = false;
int g_beeps = 0;

void applyCursor() {
    UI_THREAD_CHECK();
    if (!qApp) return;
    const bool want = g_wait || g_mouseCursor != VAL_DEFAULT_CURSOR;
    const QCursor cursor(g_wait ? Qt::WaitCursor
                                : g_mouseCursor == VAL_MOVE_CURSOR    ? Qt::SizeAllCursor
                                  : g_mouseCursor == VAL_HOUR_GLASS_CURSOR ? Qt::WaitCursor
                                                                           : Qt::ArrowCursor);
    if (want && !g_overrideActive) {
        QApplication::setOverrideCursor(cursor);
        g_overrideActive = true;
    } else if (want) {
        QApplication::changeOverrideCursor(cursor);
    } else if (g_overrideActive) {
        QApplication::restoreOverrideCursor();
        g_overrideActive = false;
    }
}

// The dialog behind GenericMessagePopup. Escape chooses the caller's
// Escape button wherever the focus is. Enter presses the button the
// focus frame is on, as Space does; while the focus is where the box put
// it (on the Enter button, or in the typed name) Enter is the caller's
// Enter button, drawn as the default so the planner sees which it is.
class GenericDialog : public QDialog {
public:
    // A question belongs over the window that asks it, and a box that waits
    // for an answer has nothing to minimise or maximise: a title and a
    // close box (which answers with the Escape button).
    GenericDialog()
        : QDialog(ownerWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint) {}
    int escapeButton = 1, chosen = 0;
    QLineEdit *input = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override {
        if (e->key() == Qt::Key_Escape) {
            chosen = escapeButton;
            accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override {
        if (!chosen) chosen = escapeButton;
        QDialog::closeEvent(e);
    }
};

} // namespace

const QPixmap *bitmapOf(int bitmap) {
    auto it = bitmaps().find(bitmap);
    return bitmap && it != bitmaps().end() ? &it->second : nullptr;
}

int testCursor() { return g_mouseCursor; }
bool testWait() { return g_wait; }
int testBeeps() { return g_beeps; }

} // namespace ui

int MessagePopup(const std::string &title, const std::string &text) {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    if (queuedPopups()) {
        logPopup("message", title, text, {"OK"}, 1, true);
        return 0;
    }
    GenericMessagePopup(title, text, "OK", "", "", nullptr, 0, 1, 1);
    return 0;
}

int GenericMessagePopup(const std::string &title, const std::string &text, const std::string &button1,
                        const std::string &button2, const std::string &button3, std::string *response,
                        int maxResponseLength, int enterButton, int escapeButton) {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    const std::string captions[3] = {button1, button2, button3};
    int count = 0;
    for (const auto &c : captions)
        if (!c.empty()) ++count;
    auto valid = [&](int b) { return b >= 1 && b <= 3 && !captions[b - 1].empty(); };
    if (!valid(enterButton)) enterButton = 1;
    if (!valid(escapeButton)) escapeButton = count >= 2 ? 2 : 1;
    if (queuedPopups()) {
        auto &queue = answers().generic;
        bool answered = !queue.empty();
        int chosen = escapeButton;
        std::string typed;
        if (answered) {
            chosen = queue.front().first;
            typed = queue.front().second;
            queue.pop_front();
            if (!valid(chosen)) chosen = escapeButton;
        }
        if (response) {
            if (maxResponseLength >= 0 && static_cast<int>(typed.size()) > maxResponseLength)
                typed.resize(static_cast<std::size_t>(maxResponseLength));
            *response = typed;
        }
        logPopup(response ? "prompt" : "generic", title, text, {button1, button2, button3}, chosen, answered);
        return chosen;
    }
    // Owned by the window it stands over, so it is held by a guard: should
    // that window go while the question waits, the answer is the Escape
    // button's, never a second delete.
    auto *owned = new GenericDialog;
    QPointer<GenericDialog> alive(owned);
    GenericDialog &dialog = *owned;
    dialog.setWindowTitle(toQ(title));
    dialog.setModal(true);
    dialog.escapeButton = escapeButton;
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(toQ(text));
    label->setWordWrap(true);
    label->setMinimumWidth(320);
    // A message that lists many things (the lessons of a busy cell, what a
    // load left out) would grow past the screen and hide its buttons: past
    // two thirds of the screen's height it scrolls.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int limit = screen ? screen->availableGeometry().height() * 2 / 3 : 500;
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines * QFontMetrics(label->font()).lineSpacing() > limit) {
        auto *area = new QScrollArea;
        area->setWidget(label);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFixedHeight(limit);
        area->setMinimumWidth(label->sizeHint().width() + 30);
        layout->addWidget(area);
    } else {
        layout->addWidget(label);
    }
    if (response) {
        dialog.input = new QLineEdit(toQ(*response));
        if (maxResponseLength > 0) dialog.input->setMaxLength(maxResponseLength);
        layout->addWidget(dialog.input);
    }
    auto *row = new QHBoxLayout();
    row->addStretch();
    QPushButton *enter = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (captions[i].empty()) continue;
        auto *b = new QPushButton(toQ(captions[i]));
        // A button that takes the focus becomes the default while it has
        // it (Enter presses it); the Enter button is the default otherwise.
        b->setAutoDefault(true);
        const int number = i + 1;
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, number] {
            dialog.chosen = number;
            dialog.accept();
        });
        row->addWidget(b);
        if (number == enterButton) {
            enter = b;
            b->setDefault(true);
        }
    }
    layout->addLayout(row);
    if (dialog.input) dialog.input->setFocus();
    else if (enter) enter->setFocus();
    {
        RealPopupLoop loop(title);
        dialog.exec();
    }
    if (!alive) return escapeButton;
    // Letters Windows-1250 lacks come back as marks, so the caller can name
    // them before anything is stored.
    if (response && dialog.input) *response = utf8ForDisplay(dialog.input->text().toUtf8().toStdString());
    const int chosen = dialog.chosen ? dialog.chosen : escapeButton;
    delete owned;
    if (inTestMode()) logPopup(response ? "prompt" : "generic", title, text, {button1, button2, button3}, chosen, true);
    return chosen;
}

int FileSelectPopup(const std::string &directory, const std::string &pattern, const std::string &title, int button,
                    std::string &path) {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    std::string chosen;
    if (queuedPopups()) {
        auto &queue = answers().files;
        bool answered = !queue.empty();
        if (answered) {
            chosen = queue.front();
            queue.pop_front();
        }
        // A chooser that loads takes only an existing file.
        if (button == VAL_LOAD_BUTTON && !chosen.empty() && !FileExists(chosen)) chosen.clear();
        logPopup("file", title, directory + "|" + pattern, {}, chosen.empty() ? 0 : 1, answered);
    } else {
        // Paths stay the file system's UTF-8 both ways: a name Windows-1250
        // cannot hold must come back as the file it names. The chooser asks
        // nothing about a name already there: the program asks before it
        // writes, once, whatever way the name was given.
        RealPopupLoop loop(title);
        const QString dir = QString::fromUtf8(directory), filter = toQ(pattern.empty() ? "*" : pattern) + ";;*";
        QString file = button == VAL_SAVE_BUTTON
                           ? QFileDialog::getSaveFileName(ownerWindow(), toQ(title), dir, filter, nullptr,
                                                          QFileDialog::DontConfirmOverwrite)
                           : QFileDialog::getOpenFileName(ownerWindow(), toQ(title), dir, filter);
        chosen = file.toUtf8().toStdString();
        if (inTestMode()) logPopup("file", title, directory + "|" + pattern, {}, chosen.empty() ? 0 : 1, true);
    }
    if (chosen.empty()) return VAL_NO_FILE_SELECTED;
    path = chosen;
    return FileExists(chosen) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

int SetWaitCursor(int on) {
    g_wait = on != 0;
    applyCursor();
    return 0;
}

int SetMouseCursor(int cursor) {
    g_mouseCursor = cursor;
    applyCursor();
    return 0;
}

void Beep() {
    UI_THREAD_CHECK();
    ++g_beeps;
    if (qApp) QApplication::beep();
}

int GetBitmapFromFile(const std::string &fileName, int &bitmap) {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    QPixmap pix(QString::fromUtf8(fileName));
    if (pix.isNull()) return fail(UIE_IMAGE_FILE, pathForDisplay(fileName) + ": cannot read the image");
    bitmap = g_nextBitmap++;
    bitmaps()[bitmap] = pix;
    return 0;
}

int DiscardBitmap(int bitmap) {
    if (!bitmaps().erase(bitmap)) return fail(UIE_BAD_HANDLE);
    return 0;
}
