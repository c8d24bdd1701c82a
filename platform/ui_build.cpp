// Building the widgets of a panel and turning user input into events.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace ui {

QWidget *newPanelWindow(int handle);
CtrlCallbackPtr lookupCtrlCallback(const std::string &name);
PanelCallbackPtr lookupPanelCallback(const std::string &name);
int qtModifiers(Qt::KeyboardModifiers m);
void setCtrlColors(Ctrl &c);
void applyCtrlMode(Ctrl &c);
void fillListItems(Ctrl &c, const paneldef::ControlDef &def);

namespace {

// Stores the panel handle and control id as dynamic properties, which owner() finds by walking up
// the parents; control 0 marks a panel's own area or window.
void tag(QWidget *w, int panel, int control) {
    w->setProperty("quorelPanel", panel);
    w->setProperty("quorelCtrl", control);
}

// The panel and control a widget belongs to, walking up from inner widgets
// (a table's viewport, a spin box's editor) to the control. The walk stays
// inside one window: a question, prompt or file chooser is a child of the
// window it stands over, yet what is typed into it is its own, never that
// window's. Only a drop-down list (a popup window of its ring) belongs to
// the control under it.
bool owner(QObject *o, int &panel, int &control, QWidget **ctrlWidget = nullptr) {
    for (QObject *w = o; w; w = w->parent()) {
        QVariant p = w->property("quorelPanel");
        if (p.isValid()) {
            panel = p.toInt();
            control = w->property("quorelCtrl").toInt();
            if (ctrlWidget) *ctrlWidget = qobject_cast<QWidget *>(w);
            return true;
        }
        auto *widget = qobject_cast<QWidget *>(w);
        // Any window other than a popup ends the walk, so a dialog parented to a panel's window
        // never reports that panel.
        if (widget && widget->isWindow() && widget->windowType() != Qt::Popup) return false;
    }
    return false;
}

// Maps a key press to the program's codes: named keys to KEY_ constants, F1..F12 by their offset
// from KEY_F1, and one printable character to its Windows-1250 byte. 0 means the key is not passed
// on.
int keyCode(const QKeyEvent *e) {
    switch (e->key()) {
    case Qt::Key_Escape: return KEY_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KEY_ENTER;
    case Qt::Key_Tab: return KEY_TAB;
    case Qt::Key_Backspace: return KEY_BACKSPACE;
    case Qt::Key_Delete: return KEY_DELETE;
    case Qt::Key_Up: return KEY_UP;
    case Qt::Key_Down: return KEY_DOWN;
    case Qt::Key_Left: return KEY_LEFT;
    case Qt::Key_Right: return KEY_RIGHT;
    default: break;
    }
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return KEY_F1 + (e->key() - Qt::Key_F1);
    const QString text = e->text();
    // An empty text (a lone modifier) or two UTF-16 units (a character beyond the basic plane)
    // gives 0.
    if (text.size() != 1 || !text[0].isPrint()) return 0;
    std::string cp = utf8ToCp1250(text.toUtf8().toStdString());
    // utf8ToCp1250 writes '?' for a character it cannot hold, so '?' counts only when '?' itself
    // was typed. Example: é gives 0xE9; Ж gives 0.
    if (cp.size() != 1 || (cp[0] == '?' && text != "?")) return 0;
    return static_cast<unsigned char>(cp[0]);
}

// Set by the filter on every focus loss, true when the mouse moved the focus; read through
// lastFocusOutByMouse.
bool g_focusOutByMouse = false;

// One application-wide filter, installed by installInputFilter. It sees key, mouse and focus
// events before the widgets do and turns them into control and panel events. Shortcut overrides
// and focus changes always go on to the widget. A key or mouse press is kept from the widget only
// when the program handled it.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride: noteListEscape(static_cast<QKeyEvent *>(event)); return false;
        case QEvent::KeyPress: return key(watched, static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return mouse(watched, static_cast<QMouseEvent *>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut: focus(watched, static_cast<QFocusEvent *>(event)); return false;
        default: return false;
        }
    }

private:
    // A key the focus widget leaves alone travels up to its parents, and the
    // filter sees it again each time: act on its first stop only. (The same
    // address and time stamp on a parent of the last receiver is that case.)
    const QEvent *lastKey_ = nullptr;
    // The time stamp is compared with the pointer, so a new event that reuses a freed address is
    // not taken for the old one.
    quint64 lastStamp_ = 0;
    // QPointer becomes null when the receiver is deleted, and propagated then treats the next
    // press as new.
    QPointer<QObject> lastReceiver_;

    // A drop-down list closes on Escape while the key is still offered as
    // a shortcut, before its key press arrives: by then no list is open,
    // yet that press must close the list only, never the dialog under it.
    quint64 listEscapeStamp_ = 0;
    bool listEscapeSeen_ = false;

    void noteListEscape(const QKeyEvent *e) {
        // Only an Escape offered while a popup (a dropped list) is open is noted.
        if (e->key() != Qt::Key_Escape || !QApplication::activePopupWidget()) return;
        listEscapeSeen_ = true;
        listEscapeStamp_ = e->timestamp();
    }

    bool escapeClosedList(const QKeyEvent *e) {
        // The flag is cleared whether or not the stamps match, so a stale note never swallows a
        // later Escape.
        const bool closed = listEscapeSeen_ && e->timestamp() == listEscapeStamp_;
        listEscapeSeen_ = false;
        return closed;
    }

    bool propagated(QObject *watched, const QKeyEvent *e) {
        // Propagated only when the event and stamp match the last first stop and the watched
        // object is that receiver or one of its ancestors.
        if (e != lastKey_ || e->timestamp() != lastStamp_ || !lastReceiver_) return false;
        for (QObject *o = lastReceiver_; o; o = o->parent())
            if (o == watched) return true;
        return false;
    }

    // Routes a key press in this order: the control's callback, Enter on a focused button, the
    // panel callbacks up through tab pages, Escape closing the dialog, then Enter on a tree. A
    // nonzero callback return ends the routing and keeps the key from the widget. A key with code
    // 0 stays the widget's.
    bool key(QObject *watched, QKeyEvent *e) {
        if (propagated(watched, e)) return false;
        int panel = 0, control = 0;
        if (!owner(watched, panel, control)) return false;
        // The first stop is recorded before the panel checks, so a key refused here is not
        // considered again at the parents.
        lastKey_ = e;
        lastStamp_ = e->timestamp();
        lastReceiver_ = watched;
        if (!findPanel(panel) || !acceptsInput(panel)) return false;
        const int code = keyCode(e);
        // The list's own key: neither the control, the panel nor the dialog
        // hears of it.
        if (code == KEY_ESCAPE && escapeClosedList(e)) return false;
        if (code == 0) return false;
        const int mods = qtModifiers(e->modifiers());
        if (control && fireCtrl(panel, control, EVENT_KEYPRESS, code, mods, mods) != 0) return true;
        // Enter on a focused button presses it, as Space does: the panel's
        // own Enter (its OK) is for the focus anywhere else.
        if (code == KEY_ENTER && pressFocusedButton(panel, control)) return true;
        // The key goes on to the panel callback: a tab page's, else the one
        // of the panel holding the page.
        for (int h = panel; h; ) {
            Panel *p = findPanel(h);
            // A callback discarded the panel; the key is swallowed since nothing is left to
            // receive it.
            if (!p) return true;
            if (p->callback) {
                if (firePanel(h, EVENT_KEYPRESS, code, mods, mods) != 0) return true;
                break;
            }
            // A tab page hands the key on to its parent panel; a panel that is not a page and has
            // no callback ends the walk.
            h = p->isPage ? p->parent : 0;
        }
        if (code == KEY_ESCAPE && escapeClosesDialog(panel, control)) {
            // The whole top-level window closes, not the page or child panel the key arrived in.
            closeBox(topLevelOf(panel));
            return true;
        }
        // Enter in a list box is no choice of its item (a double click is):
        // the panel callback above may make it the dialog's OK. A set of
        // options drawn as a tree takes Enter as its choice.
        if (!control) return false;
        // Looked up again after the callbacks, which may have removed the control; c is null then.
        Ctrl *c = findCtrl(panel, control);
        if (c && code == KEY_ENTER && c->kind == KIND_TREE) {
            fireCtrl(panel, control, EVENT_COMMIT, 0, 0, mods);
            return true;
        }
        return false;
    }

    static bool pressFocusedButton(int panel, int control) {
        Ctrl *c = control ? findCtrl(panel, control) : nullptr;
        // Only enabled command and toggle buttons are pressed; click() emits clicked, which
        // connectCtrl turns into the button's events.
        if (!c || (c->kind != KIND_COMMAND && c->kind != KIND_TOGGLE)) return false;
        auto *button = qobject_cast<QPushButton *>(c->widget.data());
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }

    // Escape that nothing else took leaves a dialog as its close box does
    // (its Cancel). Not the main window (the panel with a menu bar, whose
    // close box is Exit), nor while a list drops down or a cell is edited:
    // there Escape only ends that.
    static bool escapeClosesDialog(int panel, int control) {
        // Looks at the top-level panel, so Escape on a tab page or child panel closes the dialog
        // that holds it.
        Panel *top = findPanel(topLevelOf(panel));
        if (!top || top->menuBar || !top->window || !top->window->isVisible()) return false;
        if (QApplication::activePopupWidget()) return false;
        if (Ctrl *c = findCtrl(panel, control); c && c->kind == KIND_TABLE) {
            // A cell's editor lives on the table's viewport and has the focus.
            auto *view = qobject_cast<QAbstractItemView *>(c->widget.data());
            QWidget *focus = QApplication::focusWidget();
            // A cell editor is a direct child of the viewport, other than the view, that holds the
            // focus; while one is open, Escape only ends the edit.
            if (view && focus && focus != view && focus->parentWidget() == view->viewport()) return false;
        }
        return true;
    }

    // Turns left and right presses and double clicks into click events, on item views and on
    // labels, pictures, canvases and colour boxes. Returns false unless a callback took the press,
    // so the widget still selects or activates as usual.
    bool mouse(QObject *watched, QMouseEvent *e) {
        int panel = 0, control = 0;
        QWidget *ctrlWidget = nullptr;
        if (!owner(watched, panel, control, &ctrlWidget) || !control) return false;
        Ctrl *c = findCtrl(panel, control);
        Panel *p = findPanel(panel);
        if (!c || !p || !p->area) return false;
        if (!acceptsInput(panel)) return false;
        const bool viewKind = c->kind == KIND_TABLE || c->kind == KIND_LISTBOX || c->kind == KIND_TREE;
        if (viewKind) {
            // Only presses on the cells or items, not on headers or scroll bars.
            auto *view = qobject_cast<QAbstractItemView *>(c->widget.data());
            if (!view || watched != view->viewport()) return false;
        } else if ((c->kind != KIND_TEXTMSG && c->kind != KIND_PICTURE && c->kind != KIND_CANVAS &&
                    c->kind != KIND_COLOR) ||
                   watched != ctrlWidget) {
            // (A press the label ignores reaches its parents too: act once.)
            return false;
        }
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        int ev = 0;
        if (e->button() == Qt::LeftButton) ev = dbl ? EVENT_LEFT_DOUBLE_CLICK : EVENT_LEFT_CLICK;
        else if (e->button() == Qt::RightButton) ev = dbl ? EVENT_RIGHT_DOUBLE_CLICK : EVENT_RIGHT_CLICK;
        if (!ev) return false;
        // The point is relative to the panel's area, not the control, and is passed as y, then x.
        // Example: a press 10 px below and 40 px right of the area's corner fires with 10, 40.
        const QPoint at = p->area->mapFromGlobal(e->globalPosition().toPoint());
        const int mods = qtModifiers(e->modifiers());
        if (fireCtrl(panel, control, ev, at.y(), at.x(), mods) != 0) return true;
        // The double click commits the list box's item only if the control still exists, since the
        // click callback may have removed it.
        if (ev == EVENT_LEFT_DOUBLE_CLICK && c->kind == KIND_LISTBOX && findCtrl(panel, control)) {
            fireCtrl(panel, control, EVENT_COMMIT, 0, 0, mods);
        }
        return false;
    }

    void focus(QObject *watched, QFocusEvent *e) {
        // Seen before the widget that loses the focus acts on it: a field
        // that commits when left can tell a click elsewhere from Tab.
        if (e->type() == QEvent::FocusOut) g_focusOutByMouse = e->reason() == Qt::MouseFocusReason;
        // Only focus the person moves (mouse, Tab); not a window opening
        // over it or the program's own SetActiveCtrl.
        if (programChanging()) return;
        const Qt::FocusReason r = e->reason();
        // Focus moved by the window system or by the program for any other reason (window
        // activation, popups) is ignored.
        if (r != Qt::MouseFocusReason && r != Qt::TabFocusReason && r != Qt::BacktabFocusReason &&
            r != Qt::ShortcutFocusReason)
            return;
        int panel = 0, control = 0;
        QWidget *ctrlWidget = nullptr;
        // Only the control's own widget counts, not an inner editor or viewport, so each focus
        // change fires once.
        if (!owner(watched, panel, control, &ctrlWidget) || !control || watched != ctrlWidget) return;
        fireCtrl(panel, control, e->type() == QEvent::FocusIn ? EVENT_GOT_FOCUS : EVENT_LOST_FOCUS, 0, 0);
        // Leaving a text box the person typed into commits it.
        Ctrl *c = findCtrl(panel, control);
        // Looked up again after the focus callback, which may have removed the control. dirty is
        // cleared before the commit, so a nested focus loss cannot commit twice.
        if (c && c->kind == KIND_TEXTBOX && e->type() == QEvent::FocusOut && c->dirty) {
            c->dirty = false;
            fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        }
    }
};

// Creates the Qt widget for one control kind, parented to the panel's area; buildPanel then sets
// its geometry, first value and signals. List boxes and trees are both single-selection list
// widgets. An unknown kind gives nullptr.
QWidget *makeWidget(Panel &p, Ctrl &c, const paneldef::ControlDef &def, QWidget *area) {
    const QString label = QString::fromUtf8(def.label);
    switch (def.kind) {
    case KIND_COMMAND: return new QPushButton(label, area);
    case KIND_TOGGLE: {
        auto *b = new QPushButton(label, area);
        b->setCheckable(true);
        return b;
    }
    case KIND_CHECKBOX: return new QCheckBox(label, area);
    case KIND_RING: return new QComboBox(area);
    case KIND_LISTBOX:
    case KIND_TREE: {
        auto *l = new QListWidget(area);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setUniformItemSizes(true);
        return l;
    }
    case KIND_STRING:
    case KIND_PASSWORD: {
        auto *e = new QLineEdit(area);
        if (def.kind == KIND_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (def.maxLength > 0) e->setMaxLength(def.maxLength);
        return e;
    }
    case KIND_NUMERIC: {
        auto *s = new QSpinBox(area);
        // Without keyboard tracking, valueChanged waits for Enter, focus loss or an arrow step,
        // not each typed digit, so connectCtrl does not commit on every keystroke.
        s->setKeyboardTracking(false);
        return s;
    }
    case KIND_TEXTMSG: {
        auto *l = new QLabel(label, area);
        // Wraps only when the label is taller than one and a half lines: with a 16 px font,
        // heights above 24 wrap.
        l->setWordWrap(def.height > l->fontMetrics().height() * 3 / 2);
        l->setAlignment((def.justify == VAL_CENTER_JUSTIFIED  ? Qt::AlignHCenter
                         : def.justify == VAL_RIGHT_JUSTIFIED ? Qt::AlignRight
                                                              : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        return l;
    }
    case KIND_COLOR: {
        auto *f = new QFrame(area);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setAutoFillBackground(true);
        return f;
    }
    case KIND_CANVAS: {
        auto *f = new QFrame(area);
        f->setAutoFillBackground(true);
        return f;
    }
    case KIND_SLIDER: {
        // A control taller than it is wide becomes a vertical slider.
        auto *s = new QSlider(def.height > def.width ? Qt::Vertical : Qt::Horizontal, area);
        s->setTickPosition(QSlider::TicksBelow);
        return s;
    }
    case KIND_PROGRESS: {
        auto *b = new QProgressBar(area);
        // The range 0..1000 keeps one decimal of a percentage: buildPanel stores the value 42.5 as
        // 425, and the format shows the percentage of the range.
        b->setRange(0, 1000);
        b->setTextVisible(true);
        b->setFormat("%p%");
        return b;
    }
    case KIND_TEXTBOX: {
        auto *t = new QPlainTextEdit(area);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return t;
    }
    case KIND_PICTURE: {
        auto *l = new QLabel(area);
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    case KIND_TAB: return new QTabWidget(area);
    case KIND_TABLE: return makeTable(c, def, area);
    case KIND_FRAME: return new QGroupBox(label, area);
    default: return nullptr;
    }
    (void)p;
}

// Kinds whose widget draws its own caption; buildPanel sets their labelPos to "none", so they get
// no separate label.
bool ownsCaption(int kind) {
    return kind == KIND_COMMAND || kind == KIND_TOGGLE || kind == KIND_CHECKBOX || kind == KIND_TEXTMSG ||
           kind == KIND_FRAME;
}

} // namespace

bool lastFocusOutByMouse() { return g_focusOutByMouse; }

// The filter is a function-local static, so it lives as long as the program and every call
// installs the same object.
void installInputFilter() {
    static InputFilter filter;
    qApp->installEventFilter(&filter);
}

// Places a control's separate label. For "left" it is right-aligned, ends 6 px before the widget
// and is centred on it vertically. For any other position it sits above, its bottom 2 px over the
// widget's top, at least as wide as the widget. Both are clamped at 0. Example: a widget at x 100
// with a 60 px label puts the label at x 34.
void placeLabel(Ctrl &c) {
    if (!c.label || !c.widget) return;
    const QRect g = c.widget->geometry();
    QLabel *l = c.label;
    const QSize hint = l->sizeHint();
    if (c.labelPos == "left") {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        int w = hint.width();
        l->setGeometry(std::max(0, g.left() - 6 - w), g.top() + (g.height() - hint.height()) / 2, w, hint.height());
    } else {
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        l->setGeometry(g.left(), std::max(0, g.top() - 2 - hint.height()), std::max(g.width(), hint.width()),
                       hint.height());
    }
    // Hidden when the control is hidden, when its widget is hidden within its parent, or when the
    // text is empty.
    l->setVisible(c.visible && c.widget->isVisibleTo(c.widget->parentWidget()) && !l->text().isEmpty());
}

// Creates the panel record and its widgets from a definition and returns the new handle. A tab
// page uses the page widget it is given. A child panel gets an area inside its parent's area, and
// a top-level panel gets its own window. Each tab page is built recursively as a panel whose
// parent is this one.
int buildPanel(int parentPanel, const paneldef::PanelFile &file, const paneldef::PanelDef &def, bool isPage,
               QWidget *pageWidget) {
    // Marks the whole build as the program's own change, as connectCtrl does around its check-mark
    // updates.
    ProgramChange change;
    const int handle = newHandle();
    auto owned = std::make_unique<Panel>();
    Panel &p = *owned;
    // The panel is stored before its controls exist, so the page builds below can find it by
    // handle as their parent.
    panels()[handle] = std::move(owned);
    p.handle = handle;
    p.parent = parentPanel;
    p.isPage = isPage;
    p.name = def.constName;
    p.title = def.title;
    if (isPage) {
        p.window = pageWidget;
        p.area = pageWidget;
    } else if (parentPanel) {
        Panel *parent = findPanel(parentPanel);
        auto *area = new QWidget(parent->area);
        area->setGeometry(std::max(0, def.left), std::max(0, def.top), def.width, def.height);
        p.window = area;
        p.area = area;
        // A child panel takes its place from the definition, with negative corners clamped to 0.
        p.positioned = true;
    } else {
        QWidget *window = newPanelWindow(handle);
        window->setWindowTitle(QString::fromUtf8(def.title));
        auto *area = new QWidget(window);
        area->setGeometry(0, 0, def.width, def.height);
        window->resize(def.width, def.height);
        if (def.resizable) {
            // A resizable window may shrink to the given minimum, capped at its own size. Without
            // one it may shrink to 320 by 240, or to its own size when that is smaller. Example:
            // width 800 with no minimum gives 320; width 200 gives 200.
            p.minArea = QSize(def.minWidth > 0 ? std::min(def.minWidth, def.width) : std::min(def.width, 320),
                              def.minHeight > 0 ? std::min(def.minHeight, def.height) : std::min(def.height, 240));
            window->setMinimumSize(p.minArea);
        }
        else window->setFixedSize(def.width, def.height);
        // A negative corner leaves placement to the window system, and positioned stays false.
        if (def.left >= 0 && def.top >= 0) {
            window->move(def.left, def.top);
            p.positioned = true;
        }
        p.window = window;
        p.area = area;
    }
    // The panel's text is UTF-8 in the file; the program sees Windows-1250.
    p.title = utf8ToCp1250(def.title);
    tag(p.area, handle, 0);
    if (p.window != p.area) tag(p.window, handle, 0);
    // A page fills its background only when it has a colour of its own; every other panel fills.
    p.area->setAutoFillBackground(!isPage || def.backColor >= 0);
    p.backColor = def.backColor;
    if (def.backColor >= 0 && def.backColor != VAL_TRANSPARENT) {
        QPalette pal = p.area->palette();
        pal.setColor(QPalette::Window, toColor(def.backColor));
        p.area->setPalette(pal);
    }
    if (!def.callback.empty()) p.callback = lookupPanelCallback(def.callback);
    const QSize panelSize(def.width, def.height);
    std::vector<const paneldef::ControlDef *> frames;
    for (const auto &cdefPtr : def.controls) {
        const paneldef::ControlDef &cd = *cdefPtr;
        Ctrl &c = p.ctrls[cd.id];
        c.id = cd.id;
        c.kind = cd.kind;
        c.name = cd.fullName;
        c.labelPos = ownsCaption(cd.kind) ? "none" : cd.labelPos;
        c.mode = cd.mode;
        c.anchor = cd.anchor;
        c.toolTip = utf8ToCp1250(cd.toolTip);
        c.checkMode = cd.checkMode;
        c.singleChoice = cd.kind == KIND_TREE && cd.singleChoice;
        // The definition's 64-bit bounds are clamped into int for the spin box and slider ranges.
        c.minValue = static_cast<int>(std::max<long long>(cd.minValue, -2147483647));
        c.maxValue = static_cast<int>(std::min<long long>(cd.maxValue, 2147483647));
        c.textColor = cd.textColor;
        c.textBgColor = cd.textBgColor;
        if (!cd.callback.empty()) c.callback = lookupCtrlCallback(cd.callback);
        QWidget *w = makeWidget(p, c, cd, p.area);
        c.widget = w;
        w->setGeometry(cd.left, cd.top, cd.width, cd.height);
        // The designed rectangle and panel size are kept with the control beside its anchor.
        c.baseRect = w->geometry();
        c.basePanelSize = panelSize;
        tag(w, handle, cd.id);
        // Item views receive presses on their viewport, so it is tagged too; mouse() accepts
        // presses only there.
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) tag(view->viewport(), handle, cd.id);
        if (cd.bold || cd.fontSize > 0) {
            QFont f = w->font();
            if (cd.bold) f.setBold(true);
            if (cd.fontSize > 0) f.setPointSize(cd.fontSize);
            w->setFont(f);
        }
        if (c.labelPos != "none" && !cd.label.empty()) {
            c.label = new QLabel(QString::fromUtf8(cd.label), p.area);
            placeLabel(c);
        }
        if (cd.kind == KIND_FRAME) frames.push_back(&cd);
        // first values
        switch (cd.kind) {
        // A toggle or check box starts on only when a value is given and parses to a nonzero
        // integer.
        case KIND_TOGGLE: static_cast<QPushButton *>(w)->setChecked(cd.hasValue && std::atoll(cd.value.c_str()) != 0); break;
        case KIND_CHECKBOX: static_cast<QCheckBox *>(w)->setChecked(cd.hasValue && std::atoll(cd.value.c_str()) != 0); break;
        case KIND_RING:
        case KIND_LISTBOX:
        case KIND_TREE: fillListItems(c, cd); break;
        case KIND_STRING:
        case KIND_PASSWORD: static_cast<QLineEdit *>(w)->setText(QString::fromUtf8(cd.value)); break;
        case KIND_NUMERIC: {
            auto *s = static_cast<QSpinBox *>(w);
            s->setRange(c.minValue, c.maxValue);
            // With no value, a numeric box starts at 0, or at its minimum when that is above 0; a
            // slider starts at its minimum.
            s->setValue(cd.hasValue ? static_cast<int>(std::atoll(cd.value.c_str())) : std::max(0, c.minValue));
            break;
        }
        case KIND_SLIDER: {
            auto *s = static_cast<QSlider *>(w);
            s->setRange(c.minValue, c.maxValue);
            s->setValue(cd.hasValue ? static_cast<int>(std::atoll(cd.value.c_str())) : c.minValue);
            break;
        }
        case KIND_PROGRESS: static_cast<QProgressBar *>(w)->setValue(static_cast<int>(std::atof(cd.value.c_str()) * 10)); break;
        case KIND_TEXTBOX: static_cast<QPlainTextEdit *>(w)->setPlainText(QString::fromUtf8(cd.value)); break;
        case KIND_COLOR:
        case KIND_CANVAS: {
            // A colour box defaults to white and a canvas to transparent.
            int col = cd.kind == KIND_COLOR ? 0xFFFFFF : VAL_TRANSPARENT;
            if (cd.hasValue) paneldef::parseColor(cd.value, col);
            c.color = col;
            break;
        }
        case KIND_PICTURE:
            if (!cd.image.empty()) {
                QPixmap pix(QString::fromUtf8(cd.image));
                if (!pix.isNull())
                    static_cast<QLabel *>(w)->setPixmap(pix.scaled(w->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
            break;
        case KIND_TAB: {
            auto *tabs = static_cast<QTabWidget *>(w);
            for (const auto &pageDef : cd.pages) {
                auto *page = new QWidget();
                tabs->addTab(page, QString::fromUtf8(pageDef->title));
                int pageHandle = buildPanel(handle, file, *pageDef, true, page);
                // p is still valid: panels are held by pointer.
                p.ctrls[cd.id].pages.push_back(pageHandle);
            }
            break;
        }
        default: break;
        }
        Ctrl &cc = p.ctrls[cd.id];
        setCtrlColors(cc);
        applyCtrlMode(cc);
        if (!cc.toolTip.empty()) w->setToolTip(toQ(cc.toolTip));
        // A label or picture with a callback shows the pointing-hand cursor.
        if ((cd.kind == KIND_TEXTMSG || cd.kind == KIND_PICTURE) && cc.callback) w->setCursor(Qt::PointingHandCursor);
        cc.dimmed = cd.dimmed;
        cc.visible = cd.visible;
        // A dimmed control is disabled together with its label.
        w->setEnabled(!cd.dimmed);
        if (cc.label) cc.label->setEnabled(!cd.dimmed);
        if (!cd.visible) {
            w->hide();
            if (cc.label) cc.label->hide();
        }
        // Signals are connected last, after the first values are in place.
        connectCtrl(p, cc);
    }
    for (auto &[id, c] : p.ctrls)
        if (c.kind == KIND_FRAME && c.widget) c.widget->lower();
    if (!def.closeControl.empty())
        for (const auto &cd : def.controls)
            if (cd->constName == def.closeControl) p.closeCtrl = cd->id;
    return handle;
}

// Connects each widget's Qt signals to control events. Handlers capture the panel handle and
// control id, not pointers. After each fire they look the control up again, since a callback may
// discard the panel. user() drops signals raised while the program itself changes values.
void connectCtrl(Panel &p, Ctrl &c) {
    const int panel = p.handle, control = c.id;
    QWidget *w = c.widget;
    auto user = [] { return !programChanging(); };
    // Fires EVENT_VAL_CHANGED, then EVENT_COMMIT, skipping the commit when the first callback
    // removed the control.
    auto changedThenCommit = [panel, control] {
        fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
        if (findCtrl(panel, control)) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
    };
    switch (c.kind) {
    case KIND_COMMAND:
        QObject::connect(static_cast<QPushButton *>(w), &QPushButton::clicked, w, [=] {
            if (user()) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        break;
    case KIND_TOGGLE:
    case KIND_CHECKBOX:
        QObject::connect(static_cast<QAbstractButton *>(w), &QAbstractButton::clicked, w, [=] {
            if (user()) changedThenCommit();
        });
        break;
    case KIND_RING: {
        auto *box = static_cast<QComboBox *>(w);
        // currentIndexChanged fires for any change of the shown item; activated fires only when
        // the person picks one, which is the commit.
        QObject::connect(box, &QComboBox::currentIndexChanged, w, [=] {
            if (user()) fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
        });
        QObject::connect(box, &QComboBox::activated, w, [=] {
            if (user()) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        break;
    }
    case KIND_LISTBOX:
    case KIND_TREE: {
        auto *list = static_cast<QListWidget *>(w);
        const bool tree = c.kind == KIND_TREE;
        QObject::connect(list, &QListWidget::currentRowChanged, w, [=](int row) {
            if (!user()) return;
            Ctrl *cc = findCtrl(panel, control);
            if (cc && cc->singleChoice && row >= 0) {
                // Setting the check marks raises itemChanged, which its handler drops as the
                // program's own change.
                ProgramChange change;
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setCheckState(i == row ? Qt::Checked : Qt::Unchecked);
            }
            fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
            // A tree commits on every change of the current row; a list box commits only on a
            // double click or through its panel.
            if (tree && findCtrl(panel, control)) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        QObject::connect(list, &QListWidget::itemChanged, w, [=](QListWidgetItem *item) {
            if (!user()) return;
            Ctrl *cc = findCtrl(panel, control);
            if (!cc) return;
            if (cc->singleChoice) {
                // A click on the mark chooses the item, as a click on its text does.
                ProgramChange change;
                int row = list->row(item);
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setCheckState(i == row ? Qt::Checked : Qt::Unchecked);
                // Done under the same ProgramChange, so the row handler ignores the resulting row
                // change and only the commit below fires.
                list->setCurrentRow(row);
            }
            changedThenCommit();
        });
        break;
    }
    case KIND_STRING:
    case KIND_PASSWORD: {
        auto *edit = static_cast<QLineEdit *>(w);
        // textEdited fires for the person's edits only, not for setText; dirty records that the
        // field holds an uncommitted change.
        QObject::connect(edit, &QLineEdit::textEdited, w, [=] {
            if (!user()) return;
            if (Ctrl *cc = findCtrl(panel, control)) cc->dirty = true;
            fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
        });
        QObject::connect(edit, &QLineEdit::returnPressed, w, [=] {
            if (!user()) return;
            // Clearing dirty keeps the editingFinished that follows Enter from committing a second
            // time.
            if (Ctrl *cc = findCtrl(panel, control)) cc->dirty = false;
            fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        QObject::connect(edit, &QLineEdit::editingFinished, w, [=] {
            Ctrl *cc = findCtrl(panel, control);
            if (!user() || !cc || !cc->dirty) return;
            // A question or chooser opening over the window takes the focus
            // away without the planner leaving the field: it is still the
            // window's focus, and is left only when the focus moves on in
            // its own window. (Else its check would stack a second message
            // over the one that took the focus.)
            QWidget *window = edit->window();
            if (window->isVisible() && !window->isActiveWindow() && window->focusWidget() == edit) return;
            cc->dirty = false;
            fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        break;
    }
    case KIND_NUMERIC:
        QObject::connect(static_cast<QSpinBox *>(w), &QSpinBox::valueChanged, w, [=] {
            if (user()) changedThenCommit();
        });
        break;
    case KIND_SLIDER: {
        auto *s = static_cast<QSlider *>(w);
        QObject::connect(s, &QSlider::valueChanged, w, [=] {
            if (!user()) return;
            fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
            // While the handle is dragged, only value changes are sent and the commit waits for
            // sliderReleased; keyboard and click steps commit at once.
            if (!s->isSliderDown() && findCtrl(panel, control)) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        QObject::connect(s, &QSlider::sliderReleased, w, [=] {
            if (user()) fireCtrl(panel, control, EVENT_COMMIT, 0, 0);
        });
        break;
    }
    case KIND_TEXTBOX: {
        auto *t = static_cast<QPlainTextEdit *>(w);
        // A text box only marks itself dirty here; the filter's focus handler commits it when it
        // loses the focus.
        QObject::connect(t, &QPlainTextEdit::textChanged, w, [=] {
            if (!user()) return;
            if (Ctrl *cc = findCtrl(panel, control)) cc->dirty = true;
            fireCtrl(panel, control, EVENT_VAL_CHANGED, 0, 0);
        });
        break;
    }
    case KIND_TAB: {
        auto *tabs = static_cast<QTabWidget *>(w);
        QObject::connect(tabs, &QTabWidget::currentChanged, w, [=](int index) {
            Ctrl *cc = findCtrl(panel, control);
            if (!cc) return;
            int old = cc->lastTab;
            // lastTab follows every change, the program's too, so the old index sent with a later
            // event is the tab actually shown before.
            cc->lastTab = index;
            if (user() && old != index) fireCtrl(panel, control, EVENT_ACTIVE_TAB_CHANGE, old, index);
        });
        break;
    }
    case KIND_TABLE: connectTable(p, c); break;
    default: break;
    }
}

} // namespace ui
