// Test hooks: popups answered from queues, user actions sent as Qt events.
#include "platform/testhooks.h"
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>
#include <map>

namespace ui {

// Time limit in milliseconds for each real popup loop. RealPopupLoop arms its guard timer only
// when this is positive. setTestMode turns a zero here into 20000.
extern int g_loopTimeout;
// Counts the real popup loops that the guard timer closed. Tests read it with loopTimeouts and
// reset it with clearLoopTimeouts.
extern int g_loopTimeouts;
int testCursor();
bool testWait();
int testBeeps();

namespace {
// When false, RealPopupLoop is inert and queuedPopups reports false. The posted-action queue works
// either way.
bool g_testMode = false;
// Used only together with g_testMode: when true, queuedPopups is false, so popups run as real
// modal loops instead of being answered from queues.
bool g_realPopups = false;
// Stack of titles, one per active RealPopupLoop, pushed in the constructor and popped in the
// destructor. realPopupTitle reports the innermost.
std::vector<std::string> g_realPopupTitles;
// Cumulative count of real popup loops entered in test mode; nothing in this file resets it.
int g_realPopupsShown = 0;
std::vector<uitest::PopupRecord> g_log;
// FIFO of test actions; runPosted takes one per timer tick.
std::deque<std::function<void()>> g_posted;
// True while a singleShot to runPosted is pending, so at most one is queued at any time.
bool g_postArmed = false;
// Each synthetic event pre-increments this, so timestamps strictly increase and the first event
// gets 2.
quint64 g_stamp = 1;

void armPosted(int delay);

// Runs at most one posted action per tick. The flag is cleared first so that armPosted can
// schedule again from inside this call or the action. Three posted actions take three ticks.
void runPosted() {
    g_postArmed = false;
    if (g_posted.empty()) return;
    // An action belongs to a loop, not to the middle of a callback that
    // merely flushes events (ProcessDrawEvents): wait for the loop.
    const int loopDepth = loopCallbackDepths().empty() ? 0 : loopCallbackDepths().back();
    // A callback deeper than the loop is running, for example one that flushes events. The front
    // action stays queued and is retried in 5 ms.
    if (callbackDepth() > loopDepth) {
        armPosted(5);
        return;
    }
    std::function<void()> action = std::move(g_posted.front());
    g_posted.pop_front();
    // Re-armed before the action runs, because the action may enter a modal loop and not return
    // for a while. The timer still fires inside that loop, so the next action reaches it.
    if (!g_posted.empty()) armPosted(0);
    action();
}

void armPosted(int delay) {
    // Without an application object nothing is scheduled and actions stay queued; the next post
    // arms again.
    if (g_postArmed || !qApp) return;
    g_postArmed = true;
    QTimer::singleShot(delay, qApp, runPosted);
}
} // namespace

bool inTestMode() { return g_testMode; }
bool queuedPopups() { return g_testMode && !g_realPopups; }

// Only in test mode: records the title, counts the loop, and pushes the current callback depth so
// runPosted holds actions back while callbacks deeper than this loop run. Outside test mode
// active_ stays false and the destructor does nothing.
RealPopupLoop::RealPopupLoop(const std::string &title) {
    if (!g_testMode) return;
    active_ = true;
    g_realPopupTitles.push_back(title);
    ++g_realPopupsShown;
    loopCallbackDepths().push_back(callbackDepth());
    // A zero or negative limit means no guard timer, so the loop can wait indefinitely.
    if (g_loopTimeout <= 0) return;
    guard_ = std::make_unique<QTimer>();
    guard_->setSingleShot(true);
    // On timeout, closes whatever modal widget is active at that moment, which may be a popup
    // nested above this one, and counts the event.
    QObject::connect(guard_.get(), &QTimer::timeout, [] {
        ++g_loopTimeouts;
        std::fprintf(stderr, "A popup waited past the test time limit and was closed.\n");
        if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
    });
    guard_->start(g_loopTimeout);
}

// Pops the two stacks pushed by the constructor; nested loops therefore unwind in reverse order.
RealPopupLoop::~RealPopupLoop() {
    if (!active_) return;
    loopCallbackDepths().pop_back();
    g_realPopupTitles.pop_back();
}

// Function-local static, built on first use and shared by every answerNext function and by
// clearPendingAnswers.
Answers &answers() {
    static Answers a;
    return a;
}

// Appends one record to the popup log. popupLog returns it and clearPopupLog empties it.
void logPopup(const std::string &kind, const std::string &title, const std::string &text,
              std::vector<std::string> buttons, int answer, bool answered) {
    uitest::PopupRecord r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.buttons = std::move(buttons);
    r.answer = answer;
    r.answered = answered;
    g_log.push_back(std::move(r));
}

} // namespace ui

using namespace ui;

namespace uitest {

namespace {
// The table widget behind a panel's control; nullptr for any other control.
QTableWidget *tableAt(int panel, int control) {
    Ctrl *c = findCtrl(panel, control);
    // Only a control of table kind is cast. A null widget pointer also gives nullptr.
    return c && c->kind == KIND_TABLE ? static_cast<QTableWidget *>(c->widget.data()) : nullptr;
}
} // namespace

void setTestMode(bool on) {
    g_testMode = on;
    // Supplies a default 20-second limit only when none is set. A negative limit is kept, and
    // turning test mode off leaves the limit as it is.
    if (on && g_loopTimeout == 0) g_loopTimeout = 20000;
}
bool testMode() { return g_testMode; }
void setRealPopups(bool on) { g_realPopups = on; }
// Empty when no real popup loop is active.
std::string realPopupTitle() { return g_realPopupTitles.empty() ? std::string() : g_realPopupTitles.back(); }
int realPopupsShown() { return g_realPopupsShown; }
void setLoopTimeout(int milliseconds) { g_loopTimeout = milliseconds; }
int loopTimeouts() { return g_loopTimeouts; }
void clearLoopTimeouts() { g_loopTimeouts = 0; }

void answerNextGeneric(int button, const std::string &typedText) { answers().generic.emplace_back(button, typedText); }
void answerNextFile(const std::string &path) { answers().files.push_back(path); }
void answerNextPrint(const std::string &pdfPath) { answers().prints.push_back(pdfPath); }
void answerNextPopupMenu(int item) { answers().popupMenus.push_back(item); }

const std::vector<PopupRecord> &popupLog() { return g_log; }
void clearPopupLog() { g_log.clear(); }
// Counts every queued answer before dropping all four queues, so a test can see answers it never
// used. For example, 2 generic answers and 1 file answer return 3.
int clearPendingAnswers() {
    Answers &a = answers();
    int n = static_cast<int>(a.generic.size() + a.files.size() + a.prints.size() + a.popupMenus.size());
    a = Answers{};
    return n;
}

// Actions run later from the event loop, in the order posted, one per tick.
void post(std::function<void()> action) {
    g_posted.push_back(std::move(action));
    armPosted(0);
}

int postedPending() { return static_cast<int>(g_posted.size()); }

namespace {

// The control, if a person could act on it now.
Ctrl *operable(int panel, int control) {
    // Null when the control is missing, has no widget, is dimmed or hidden, its panel does not
    // accept input, or the widget or any ancestor is disabled. The loop walks the parent chain up
    // to the top-level window.
    Ctrl *c = findCtrl(panel, control);
    if (!c || !c->widget || c->dimmed || !c->visible || !acceptsInput(panel)) return nullptr;
    for (QWidget *w = c->widget; w; w = w->parentWidget())
        if (!w->isEnabled()) return nullptr;
    return c;
}

// Sends press and then release, plus a double-click and a second release when asked. The local
// point also serves as the scene position. MOD_* flags map to Qt modifiers.
void sendMouse(QWidget *target, QPoint at, Qt::MouseButton button, bool doubleClick, int modifiers) {
    Qt::KeyboardModifiers mods;
    if (modifiers & MOD_SHIFT) mods |= Qt::ShiftModifier;
    if (modifiers & MOD_CTRL) mods |= Qt::ControlModifier;
    if (modifiers & MOD_ALT) mods |= Qt::AltModifier;
    const QPointF local(at), global(target->mapToGlobal(at));
    // A handler may delete the widget between events; the guard then skips the remaining ones.
    QPointer<QWidget> guard(target);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (!guard) return;
        QMouseEvent e(type, local, local, global, button, buttons, mods);
        e.setTimestamp(++g_stamp);
        QCoreApplication::sendEvent(guard, &e);
    };
    // The press carries the button; releases carry no buttons, since none is held afterwards.
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// Turns a key code into a Qt key press and release. Named keys map directly, and only Enter and
// Tab carry text.
void sendKey(QWidget *target, int key, int modifiers) {
    Qt::KeyboardModifiers mods;
    if (modifiers & MOD_SHIFT) mods |= Qt::ShiftModifier;
    if (modifiers & MOD_CTRL) mods |= Qt::ControlModifier;
    if (modifiers & MOD_ALT) mods |= Qt::AltModifier;
    int qtKey = 0;
    QString text;
    switch (key) {
    case KEY_ESCAPE: qtKey = Qt::Key_Escape; break;
    case KEY_ENTER: qtKey = Qt::Key_Return; text = "\r"; break;
    case KEY_TAB: qtKey = Qt::Key_Tab; text = "\t"; break;
    case KEY_BACKSPACE: qtKey = Qt::Key_Backspace; break;
    case KEY_DELETE: qtKey = Qt::Key_Delete; break;
    case KEY_UP: qtKey = Qt::Key_Up; break;
    case KEY_DOWN: qtKey = Qt::Key_Down; break;
    case KEY_LEFT: qtKey = Qt::Key_Left; break;
    case KEY_RIGHT: qtKey = Qt::Key_Right; break;
    default:
        // F-keys map by offset: KEY_F1 + 4 becomes Qt::Key_F5. Twelve keys are covered.
        if (key >= KEY_F1 && key < KEY_F1 + 12) {
            qtKey = Qt::Key_F1 + (key - KEY_F1);
        } else if (key > 0 && key < 256) {
            text = QString::fromUtf8(cp1250ToUtf8(std::string(1, static_cast<char>(key))));
            qtKey = text.isEmpty() ? 0 : text.toUpper()[0].unicode();
        } else if (key > uitest::LETTER_KEY_BASE && key <= uitest::LETTER_KEY_BASE + 0xFFFF) {
            text = QString(QChar(static_cast<char16_t>(key - uitest::LETTER_KEY_BASE)));
            qtKey = text.toUpper()[0].unicode();
        }
    }
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    press.setTimestamp(++g_stamp);
    QCoreApplication::sendEvent(target, &press);
    // If handling the press destroyed the target, no release is sent.
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    release.setTimestamp(++g_stamp);
    QCoreApplication::sendEvent(guard, &release);
}

// The keys that type `text` (Windows-1250; a letter it lacks given as a
// mark of utf8ForDisplay): '\n' is Enter, '\t' is Tab.
std::vector<int> typedKeys(const std::string &text) {
    // Works per UTF-16 unit. fromQ turning a character other than '?' into "?" means the code page
    // lacks it, so that character becomes a LETTER_KEY_BASE key.
    std::vector<int> keys;
    for (QChar ch : QString::fromUtf8(shownToUtf8(text))) {
        const std::string byte = fromQ(QString(ch));
        if (ch == QLatin1Char('\n')) keys.push_back(KEY_ENTER);
        else if (ch == QLatin1Char('\t')) keys.push_back(KEY_TAB);
        else if (byte.size() == 1 && (byte != "?" || ch == QLatin1Char('?')))
            keys.push_back(static_cast<unsigned char>(byte[0]));
        else keys.push_back(uitest::LETTER_KEY_BASE + ch.unicode());
    }
    return keys;
}

// Keys for a spin box go to its inner line edit; otherwise they go to the focus proxy when one is
// set, else to the widget.
QWidget *keyTarget(QWidget *w) {
    if (auto *spin = qobject_cast<QSpinBox *>(w)) return spin->findChild<QLineEdit *>();
    return w->focusProxy() ? w->focusProxy() : w;
}

} // namespace

// Acts as a person would to commit the control. Buttons are clicked at their centre, text-like
// kinds and trees get Enter, lists get a double click, and rings emit activated directly. Any
// other kind returns UIE_BAD_TYPE.
int commit(int panel, int control) {
    Ctrl *c = operable(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    QWidget *w = c->widget;
    switch (c->kind) {
    case KIND_COMMAND:
    case KIND_TOGGLE:
    case KIND_CHECKBOX: sendMouse(w, w->rect().center(), Qt::LeftButton, false, 0); return 0;
    case KIND_STRING:
    case KIND_PASSWORD:
    case KIND_NUMERIC:
    case KIND_TREE:
        w->setFocus(Qt::OtherFocusReason);
        sendKey(keyTarget(w), KEY_ENTER, 0);
        return 0;
    case KIND_LISTBOX: {
        // A double click on the current item (on the list's empty foot
        // when none is current), as a person chooses an item.
        auto *list = static_cast<QListWidget *>(w);
        w->setFocus(Qt::OtherFocusReason);
        QListWidgetItem *item = list->currentItem();
        if (item) list->scrollToItem(item);
        // With no current item, the click lands 2 px in from the bottom-left of the viewport.
        const QPoint at = item ? list->visualItemRect(item).center() : QPoint(2, list->viewport()->height() - 2);
        sendMouse(list->viewport(), at, Qt::LeftButton, true, 0);
        return 0;
    }
    case KIND_RING: {
        auto *box = static_cast<QComboBox *>(w);
        // Emitted without any mouse input, reporting the index already selected.
        emit box->activated(box->currentIndex());
        return 0;
    }
    default: return UIE_BAD_TYPE;
    }
}

int chooseItem(int panel, int control, int index) {
    Ctrl *c = operable(panel, control);
    if (!c || c->mode == VAL_INDICATOR) return UIE_BAD_CONTROL;
    if (c->kind == KIND_RING) {
        auto *box = static_cast<QComboBox *>(c->widget.data());
        if (index < 0 || index >= box->count()) return UIE_BAD_INDEX;
        box->setCurrentIndex(index);
        // Callbacks run by setCurrentIndex may discard the control, so it is looked up again
        // before activated is emitted.
        if (findCtrl(panel, control)) emit box->activated(index);
        return 0;
    }
    if (c->kind == KIND_LISTBOX || c->kind == KIND_TREE) {
        // Trees are handled as list widgets here as well.
        auto *list = static_cast<QListWidget *>(c->widget.data());
        if (index < 0 || index >= list->count()) return UIE_BAD_INDEX;
        list->scrollToItem(list->item(index));
        const QRect r = list->visualItemRect(list->item(index));
        // Clicked on the text, right of any check mark.
        sendMouse(list->viewport(), QPoint(std::min(r.right() - 2, r.left() + 40), r.center().y()), Qt::LeftButton,
                  false, 0);
        return 0;
    }
    return UIE_BAD_TYPE;
}

// Flips the check state directly, without a mouse event. Items that are not user-checkable are
// rejected with UIE_BAD_TYPE.
int toggleCheck(int panel, int control, int index) {
    Ctrl *c = operable(panel, control);
    if (!c || (c->kind != KIND_LISTBOX && c->kind != KIND_TREE) || c->mode == VAL_INDICATOR) return UIE_BAD_CONTROL;
    auto *list = static_cast<QListWidget *>(c->widget.data());
    if (index < 0 || index >= list->count()) return UIE_BAD_INDEX;
    QListWidgetItem *item = list->item(index);
    if (!(item->flags() & Qt::ItemIsUserCheckable)) return UIE_BAD_TYPE;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return 0;
}

// Only string, password and numeric controls whose key target is a line edit are accepted.
int typeText(int panel, int control, const std::string &text, bool commitAfter) {
    Ctrl *c = operable(panel, control);
    if (!c || c->mode == VAL_INDICATOR) return UIE_BAD_CONTROL;
    if (c->kind != KIND_STRING && c->kind != KIND_PASSWORD && c->kind != KIND_NUMERIC) return UIE_BAD_TYPE;
    QWidget *target = keyTarget(c->widget);
    auto *edit = qobject_cast<QLineEdit *>(target);
    if (!edit) return UIE_BAD_TYPE;
    c->widget->setFocus(Qt::OtherFocusReason);
    // Selecting everything makes the first typed key replace the old contents. For empty text,
    // Delete clears the selection instead.
    edit->selectAll();
    if (text.empty()) sendKey(edit, KEY_DELETE, 0);
    for (int key : typedKeys(text)) {
        // A key's callback may remove the control; typing then stops, yet 0 is still returned.
        if (!findCtrl(panel, control)) return 0;
        sendKey(edit, key, 0);
    }
    if (commitAfter && findCtrl(panel, control)) sendKey(edit, KEY_ENTER, 0);
    return 0;
}

// Sliders and numeric controls take the value directly, and the widget's own range clamps it.
int setValueByUser(int panel, int control, int value) {
    Ctrl *c = operable(panel, control);
    if (!c || c->mode == VAL_INDICATOR) return UIE_BAD_CONTROL;
    QWidget *w = c->widget;
    switch (c->kind) {
    case KIND_SLIDER: static_cast<QSlider *>(w)->setValue(value); return 0;
    case KIND_NUMERIC: static_cast<QSpinBox *>(w)->setValue(value); return 0;
    case KIND_CHECKBOX:
    case KIND_TOGGLE:
        // Any nonzero value means checked. The control is clicked only when its state differs, so
        // a value of 5 clicks an unchecked box and a value of 0 clicks a checked one.
        if (static_cast<QAbstractButton *>(w)->isChecked() != (value != 0))
            sendMouse(w, w->rect().center(), Qt::LeftButton, false, 0);
        return 0;
    default: return UIE_BAD_TYPE;
    }
}

// Column and row are 1-based. A cell with no item is reported as UIE_BAD_INDEX. Any button other
// than Left sends a right click.
int clickCell(int panel, int control, int column, int row, Button button, bool doubleClick, int modifiers) {
    Ctrl *c = operable(panel, control);
    if (!c || c->kind != KIND_TABLE) return UIE_BAD_CONTROL;
    auto *t = static_cast<QTableWidget *>(c->widget.data());
    if (column < 1 || row < 1 || column > t->columnCount() || row > t->rowCount()) return UIE_BAD_INDEX;
    QTableWidgetItem *item = t->item(row - 1, column - 1);
    if (!item) return UIE_BAD_INDEX;
    t->scrollToItem(item);
    const QRect r = t->visualItemRect(item);
    sendMouse(t->viewport(), r.center(), button == Button::Left ? Qt::LeftButton : Qt::RightButton, doubleClick,
              modifiers);
    return 0;
}

// Stores the text straight into the item's display data, with no editor opened. Cells without an
// item, or not editable, give UIE_BAD_TYPE.
int editCell(int panel, int control, int column, int row, const std::string &text) {
    Ctrl *c = operable(panel, control);
    if (!c || c->kind != KIND_TABLE) return UIE_BAD_CONTROL;
    auto *t = static_cast<QTableWidget *>(c->widget.data());
    if (column < 1 || row < 1 || column > t->columnCount() || row > t->rowCount()) return UIE_BAD_INDEX;
    QTableWidgetItem *item = t->item(row - 1, column - 1);
    if (!item || !(item->flags() & Qt::ItemIsEditable)) return UIE_BAD_TYPE;
    // What the cell editor hands back when the person leaves the cell.
    QString typed = QString::fromUtf8(shownToUtf8(text));
    // Uses the column's maxLength only when column metadata exists for it. With maxLength 4,
    // "abcdef" becomes "abcd"; 0 means no limit.
    const int max = static_cast<std::size_t>(column - 1) < c->columns.size()
                        ? c->columns[static_cast<std::size_t>(column - 1)].maxLength
                        : 0;
    if (max > 0) typed.truncate(max);
    t->setCurrentCell(row - 1, column - 1);
    // Setting the current cell can run callbacks that remove the control, hence the lookup before
    // writing.
    if (findCtrl(panel, control)) item->setData(Qt::DisplayRole, typed);
    return 0;
}

// Clicks the centre of any operable control, whatever its kind.
int clickControl(int panel, int control) {
    Ctrl *c = operable(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    sendMouse(c->widget, c->widget->rect().center(), Qt::LeftButton, false, 0);
    return 0;
}

int pressKey(int panel, int control, int key, int modifiers) {
    // Control 0 sends the key to the panel's area. Only acceptsInput is checked, not the operable
    // tests.
    if (control == 0) {
        Panel *p = findPanel(panel);
        if (!p || !p->area || !acceptsInput(panel)) return UIE_BAD_HANDLE;
        sendKey(p->area, key, modifiers);
        return 0;
    }
    Ctrl *c = operable(panel, control);
    if (!c) return UIE_BAD_CONTROL;
    c->widget->setFocus(Qt::OtherFocusReason);
    sendKey(keyTarget(c->widget), key, modifiers);
    return 0;
}

namespace {

// Where the window system sends a key: the open drop-down list, else the
// focus widget of the window on top.
QWidget *keyReceiver() {
    // An open drop-down or other popup widget takes the key first.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    // A question, prompt or chooser waiting for an answer is the active
    // window: the key is its own.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && !modal->property("quorelPanel").isValid())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    // Otherwise the window of the topmost panel on the popup stack, or failing that the active
    // window.
    Panel *top = popupStack().empty() ? nullptr : findPanel(popupStack().back());
    QWidget *window = top && top->window ? top->window.data() : QApplication::activeWindow();
    if (!window) return nullptr;
    if (QWidget *focus = window->focusWidget()) return focus;
    // With no focus widget, the topmost panel's area gets the key, or else the window itself.
    return top ? top->area.data() : window;
}

} // namespace

int pressKeyWhereFocused(int key, int modifiers) {
    QWidget *target = keyReceiver();
    if (!target) return UIE_BAD_HANDLE;
    sendKey(target, key, modifiers);
    // Events raised by the key are processed before returning.
    QCoreApplication::processEvents();
    return 0;
}

// Stops at the first failure; keys sent before it have already been delivered.
int typeWhereFocused(const std::string &text) {
    for (int key : typedKeys(text)) {
        int status = pressKeyWhereFocused(key);
        if (status != 0) return status;
    }
    return 0;
}

int openList(int panel, int control) {
    Ctrl *c = operable(panel, control);
    if (!c || c->kind != KIND_RING) return UIE_BAD_CONTROL;
    c->widget->setFocus(Qt::MouseFocusReason);
    sendMouse(c->widget, c->widget->rect().center(), Qt::LeftButton, false, 0);
    QCoreApplication::processEvents();
    // Returns 1 when a popup widget is active after the click, meaning the list opened.
    return listOpen() ? 1 : 0;
}

bool listOpen() { return QApplication::activePopupWidget() != nullptr; }

// Rejects submenus, entries without an action, and disabled entries.
int chooseMenuItem(int menuBar, int item) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return UIE_BAD_HANDLE;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || it->second.isMenu || !it->second.action) return UIE_BAD_CONTROL;
    if (!it->second.action->isEnabled()) return UIE_BAD_CONTROL;
    // Walks the parent chain until parent 0 or a missing entry; any disabled ancestor rejects the
    // item.
    for (int up = it->second.parent; up;) {
        auto u = bar->entries.find(up);
        if (u == bar->entries.end()) break;
        if (u->second.action && !u->second.action->isEnabled()) return UIE_BAD_CONTROL;
        up = u->second.parent;
    }
    // A bar attached to a panel also needs that panel to accept input.
    if (bar->panel && !acceptsInput(bar->panel)) return UIE_BAD_CONTROL;
    it->second.action->trigger();
    return 0;
}

// Switches the page directly; no mouse event is sent.
int chooseTabPage(int panel, int control, int pageIndex) {
    Ctrl *c = operable(panel, control);
    if (!c || c->kind != KIND_TAB) return UIE_BAD_CONTROL;
    auto *tabs = static_cast<QTabWidget *>(c->widget.data());
    if (pageIndex < 0 || pageIndex >= tabs->count()) return UIE_BAD_INDEX;
    tabs->setCurrentIndex(pageIndex);
    return 0;
}

int closeWindow(int panel) {
    Panel *p = findPanel(panel);
    // Only panels without a parent, which own their window, can be closed here.
    if (!p || !p->window || p->parent) return UIE_BAD_HANDLE;
    p->window->close();
    return 0;
}

// Width and height are for the panel area. A window with equal minimum and maximum size is
// rejected.
int resizeWindow(int panel, int width, int height) {
    Panel *p = findPanel(panel);
    if (!p || !p->window || p->parent) return UIE_BAD_HANDLE;
    if (p->window->minimumSize() == p->window->maximumSize()) return UIE_BAD_ATTRIBUTE;
    // Extra window height above the area. With a window 520 px tall and an area 500 px tall this
    // is 20, so a request of 300×200 resizes the window to 300×220.
    const int menu = p->window->height() - p->area->height();
    p->window->resize(width, height + menu);
    QCoreApplication::processEvents();
    // Succeeds only if the area ended up exactly at the requested size, for example when size
    // limits did not interfere.
    return p->area->width() == width && p->area->height() == height ? 0 : UIE_BAD_ATTRIBUTE;
}

// Renders into a static canvas that is reused and reallocated when the size changes. The image is
// not returned; false means only that the control or its widget is missing.
bool paintControl(int panel, int control) {
    Ctrl *c = findCtrl(panel, control);
    if (!c || !c->widget) return false;
    QWidget *w = c->widget;
    static QImage canvas;
    if (canvas.size() != w->size()) canvas = QImage(w->size(), QImage::Format_ARGB32_Premultiplied);
    // As the screen paints it: the control's own background only where it
    // fills it itself (a window background is the panel's, painted apart).
    w->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return true;
}

// Same as paintControl, but only for the table's cell viewport.
bool paintTableCells(int panel, int control) {
    QTableWidget *t = tableAt(panel, control);
    if (!t) return false;
    QWidget *cells = t->viewport();
    static QImage canvas;
    if (canvas.size() != cells->size()) canvas = QImage(cells->size(), QImage::Format_ARGB32_Premultiplied);
    cells->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return true;
}

namespace {
// Counts the paint events of a table's parts from the moment it is set up.
class PaintCounter : public QObject {
public:
    // Parented to the table, so it is deleted with it. Filters the five parts listed by parts().
    explicit PaintCounter(QTableWidget *t) : QObject(t), table_(t) {
        for (QWidget *w : parts()) w->installEventFilter(this);
    }
    uitest::TablePaints counts() const { return counts_; }
    void reset() { counts_ = {}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Paint events are counted by part; anything watched that is neither the viewport nor a
        // header counts as a scroll bar.
        if (event->type() == QEvent::Paint && table_) {
            if (watched == table_->viewport()) ++counts_.cells;
            else if (watched == table_->horizontalHeader() || watched == table_->verticalHeader()) ++counts_.headers;
            else ++counts_.scrollBars;
        }
        // Never consumes the event, so painting proceeds normally.
        return false;
    }

private:
    std::vector<QWidget *> parts() const {
        return {table_->viewport(), table_->horizontalHeader(), table_->verticalHeader(),
                table_->horizontalScrollBar(), table_->verticalScrollBar()};
    }
    QPointer<QTableWidget> table_;
    uitest::TablePaints counts_;
};
} // namespace

// Returns the counts so far, then resets them when restart is set. The first call creates the
// counter, so counting starts there. A non-table gives -1 in all three fields.
TablePaints countTablePaints(int panel, int control, bool restart) {
    QTableWidget *t = tableAt(panel, control);
    if (!t) return {-1, -1, -1};
    // Kept by table: a class without the meta-object macro cannot be found
    // among the table's children by type.
    static std::map<QTableWidget *, QPointer<PaintCounter>> counters;
    QPointer<PaintCounter> &counter = counters[t];
    // When the table has been deleted, its QPointer is null, so a new table at the same address
    // gets a fresh counter.
    if (!counter) counter = new PaintCounter(t);
    const TablePaints now = counter->counts();
    if (restart) counter->reset();
    return now;
}

int announcedCellChanges(int panel, int control) {
    QTableWidget *t = tableAt(panel, control);
    // -1 when the control is not a table.
    return t ? announcedCellCount(t) : -1;
}

// Renders onto white in ARGB32 and returns pixels row by row. The height is pixels.size() / width.
bool renderControlPixels(int panel, int control, bool reference, std::vector<unsigned> &pixels, int &width) {
    Ctrl *c = findCtrl(panel, control);
    if (!c || !c->widget) return false;
    QWidget *w = c->widget;
    QImage canvas(w->size(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    // The flag is set only for the duration of this render and cleared afterwards.
    referenceCellPaint = reference;
    w->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    referenceCellPaint = false;
    width = canvas.width();
    pixels.clear();
    for (int y = 0; y < canvas.height(); ++y) {
        // Copies exactly width pixels per row, skipping any scan-line padding.
        const auto *line = reinterpret_cast<const unsigned *>(canvas.constScanLine(y));
        pixels.insert(pixels.end(), line, line + canvas.width());
    }
    return true;
}

// Draws each cell that overlaps the viewport: background from RoleBg unless transparent, black
// text centred at the top with word wrap inside margins of 3 and 1 px, and grey right and bottom
// lines. Headers and scroll bars are not drawn.
bool paintTableCellsPlainly(int panel, int control) {
    QTableWidget *t = tableAt(panel, control);
    if (!t) return false;
    static QImage canvas;
    if (canvas.size() != t->size()) canvas = QImage(t->size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(t->font());
    // visualRect is in viewport coordinates; adding the viewport's position maps it into the
    // table's own coordinates used by the canvas.
    const QPoint offset = t->viewport()->pos();
    const QRect shown(QPoint(0, 0), t->viewport()->size());
    for (int row = 0; row < t->rowCount(); ++row)
        for (int col = 0; col < t->columnCount(); ++col) {
            const QRect r = t->visualRect(t->model()->index(row, col));
            if (!r.intersects(shown)) continue;
            const QRect cell = r.translated(offset);
            const QTableWidgetItem *item = t->item(row, col);
            const int bg = item ? item->data(RoleBg).toInt() : VAL_TRANSPARENT;
            if (bg != VAL_TRANSPARENT) p.fillRect(cell, toColor(bg));
            const QString text = item ? item->data(Qt::DisplayRole).toString() : QString();
            if (!text.isEmpty()) {
                p.setPen(Qt::black);
                p.drawText(cell.adjusted(3, 1, -3, -1), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            }
            p.setPen(QColor(150, 150, 150));
            p.drawLine(cell.topRight(), cell.bottomRight());
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    return true;
}

bool savePanelPng(int panel, const std::string &path) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return false;
    // Polished first, so the grab uses the final style.
    p->window->ensurePolished();
    return p->window->grab().save(QString::fromStdString(path), "PNG");
}

bool saveRealPopupPng(const std::string &path) {
    QWidget *modal = QApplication::activeModalWidget();
    // Only a modal widget without the quorelPanel property is saved; otherwise false.
    if (!modal || modal->property("quorelPanel").isValid()) return false;
    return modal->grab().save(QString::fromStdString(path), "PNG");
}

int currentMouseCursor() { return testCursor(); }
bool waitCursorOn() { return testWait(); }
int beepCount() { return testBeeps(); }

std::string toolTipText(int panel, int control) {
    Ctrl *c = findCtrl(panel, control);
    return c ? c->toolTip : std::string();
}

CellTextShown cellTextShown(int panel, int control, int column, int row) {
    CellTextShown shown;
    QTableWidget *t = tableAt(panel, control);
    // Column and row are 1-based. Out of range, the result is left default-constructed with no
    // lines.
    if (!t || row < 1 || column < 1 || row > t->rowCount() || column > t->columnCount()) return shown;
    // cellTextLines also fills in line spacing and height.
    for (const QString &line : cellTextLines(t, row - 1, column - 1, shown.lineSpacing, shown.height))
        shown.lines.push_back(line.toUtf8().toStdString());
    return shown;
}

bool cellShowsPicture(int panel, int control, int column, int row) {
    QTableWidget *t = tableAt(panel, control);
    // An out-of-range position gives no item, which yields false.
    QTableWidgetItem *item = t ? t->item(row - 1, column - 1) : nullptr;
    if (!item) return false;
    const int bitmap = shownCellBitmap(item->data(RoleType).toInt(), item->data(RoleBitmap).toInt());
    // Bitmap 0 means no picture; a missing or null pixmap also yields false.
    const QPixmap *pix = bitmap != 0 ? bitmapOf(bitmap) : nullptr;
    return pix && !pix->isNull();
}

bool toolTipEnabled(int panel, int control) {
    Ctrl *c = findCtrl(panel, control);
    // Requires the tooltip to be switched on and its text to be non-empty.
    return c && c->toolTipOn && !c->toolTip.empty();
}

bool panelVisible(int panel) {
    Panel *p = findPanel(panel);
    return p && p->window && p->window->isVisible();
}

int popupDepth() { return static_cast<int>(popupStack().size()); }

// 0 when the popup stack is empty.
int topPopup() { return popupStack().empty() ? 0 : popupStack().back(); }

// Page panels are excluded, and so are panels without a window or with a hidden one.
std::vector<int> visiblePanels() {
    std::vector<int> shown;
    for (const auto &[h, p] : panels())
        if (!p->isPage && p->window && p->window->isVisible()) shown.push_back(h);
    return shown;
}

// Counts every non-page panel, visible or not.
int livePanelCount() {
    int n = 0;
    for (const auto &[h, p] : panels())
        if (!p->isPage) ++n;
    return n;
}

} // namespace uitest
