// Panels, loops, popups and the dispatch of user input to callbacks.
#include "platform/testhooks.h"
#include "platform/textconv.h"
#include "platform/ui_internal.h"
#include "platform/ui_thread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <variant>

namespace ui {

namespace {

// Text that GetUIErrorDetail returns. fail sets it, using the generic message for the status when
// no detail is given. A successful call does not clear it, so it can describe an earlier failure.
std::string g_lastDetail;
// Handles start at 1, so 0 can mean "no panel": loadPanelFrom treats a parent of 0 as none, and
// topLevelOf returns 0 for an unknown panel.
int g_nextHandle = 1;
// Counts the live ProgramChange objects, so they can nest; programChanging reports any count above
// zero.
int g_changeDepth = 0;
// Nesting depth of callbacks started through fireCtrl, firePanel and fireMenu. While it is above
// zero, discardLater holds objects back instead of deleting them.
int g_callbackDepth = 0;
// -1 means no override, and currentModifiers then asks Qt for the live state. Any other value is
// the modifier set handed to the running callback by ModifierScope.
int g_modifiers = -1;

using AnyCallback = std::variant<CtrlCallbackPtr, PanelCallbackPtr, MenuCallbackPtr>;
// Maps a callback name to a control, panel or menu callback. Registering a name again replaces the
// earlier entry, whatever its kind.
std::map<std::string, AnyCallback> &registry() {
    UI_THREAD_CHECK();
    static std::map<std::string, AnyCallback> r;
    return r;
}

// Only Shift, Control and Alt are carried over; any other Qt modifier is dropped. For example,
// Shift+Control gives MOD_SHIFT|MOD_CTRL.
int modifiersOf(Qt::KeyboardModifiers m) {
    int bits = 0;
    if (m & Qt::ShiftModifier) bits |= MOD_SHIFT;
    if (m & Qt::ControlModifier) bits |= MOD_CTRL;
    if (m & Qt::AltModifier) bits |= MOD_ALT;
    return bits;
}

// Keeps the old modifier state around a nested call.
struct ModifierScope {
    // The value in force before this scope, put back by the destructor.
    int saved;
    // A negative m keeps the outer value. So a nested callback fired without modifiers of its own
    // sees the outer callback's set (say MOD_SHIFT) rather than the live keyboard.
    explicit ModifierScope(int m) : saved(g_modifiers) {
        if (m >= 0) g_modifiers = m;
    }
    ~ModifierScope() { g_modifiers = saved; }
};

// Widgets and menus discarded while a callback runs. They may have an event
// of theirs on the stack below the callback (also an outer one, when the
// callback runs a nested loop), so they are handed to Qt's deferred delete
// only once the outermost callback has returned.
std::vector<QPointer<QObject>> &graveyard() {
    // QPointer entries become null if Qt deletes the object first, and such entries are skipped
    // when the list is flushed.
    static std::vector<QPointer<QObject>> g;
    return g;
}

// Counts one callback level. When the outermost level ends, every object still alive in the
// graveyard is handed to deleteLater, so the actual deletion still waits for the event loop.
struct DepthScope {
    DepthScope() { ++g_callbackDepth; }
    ~DepthScope() {
        if (--g_callbackDepth == 0 && !graveyard().empty()) {
            for (QPointer<QObject> &o : graveyard())
                if (o) o->deleteLater();
            graveyard().clear();
        }
    }
};

} // namespace

// toQ and fromQ convert between the program's cp1250 strings and Qt's Unicode text, going through
// UTF-8 both ways.
QString toQ(const std::string &cp1250) { return QString::fromUtf8(shownToUtf8(cp1250)); }
std::string fromQ(const QString &text) { return utf8ToCp1250(text.toUtf8().toStdString()); }
// Unpacks 0xRRGGBB. Bits above the low 24 are ignored; 0x336699, for example, gives red 0x33,
// green 0x66 and blue 0x99.
QColor toColor(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Owns every loaded Panel, keyed by handle. Erasing an entry destroys the Panel record.
std::map<int, std::unique_ptr<Panel>> &panels() {
    UI_THREAD_CHECK();
    static std::map<int, std::unique_ptr<Panel>> p;
    return p;
}
std::map<int, std::unique_ptr<MenuBar>> &menuBars() {
    UI_THREAD_CHECK();
    static std::map<int, std::unique_ptr<MenuBar>> m;
    return m;
}
// Handles of the installed popups, innermost last. acceptsInput lets only the panels under the
// last entry take input.
std::vector<int> &popupStack() {
    UI_THREAD_CHECK();
    static std::vector<int> s;
    return s;
}
// One entry per running RunUserInterface call, innermost last. Each points at a QEventLoop local
// to that call, so it is valid only until that call returns.
std::vector<QEventLoop *> &loops() {
    UI_THREAD_CHECK();
    static std::vector<QEventLoop *> l;
    return l;
}
// Runs parallel to loops(): the callback depth at the moment each loop started.
std::vector<int> &loopCallbackDepths() {
    static std::vector<int> l;
    return l;
}

// Returns null for an unknown handle. The pointer stays valid until the panel's map entry is
// erased.
Panel *findPanel(int handle) {
    auto it = panels().find(handle);
    return it == panels().end() ? nullptr : it->second.get();
}
// Returns null when either the panel or the control is unknown.
Ctrl *findCtrl(int panel, int control) {
    Panel *p = findPanel(panel);
    if (!p) return nullptr;
    auto it = p->ctrls.find(control);
    return it == p->ctrls.end() ? nullptr : &it->second;
}
MenuBar *findMenuBar(int handle) {
    auto it = menuBars().find(handle);
    return it == menuBars().end() ? nullptr : it->second.get();
}

// Panels and menu bars share one handle space so a handle never means two
// things.
int newHandle() { return g_nextHandle++; }

// Records the detail and returns the status unchanged, so callers can write "return fail(...)". An
// empty detail stores GetUILErrorString's text for the status instead.
int fail(int status, const std::string &detail) {
    g_lastDetail = detail.empty() ? GetUILErrorString(status) : detail;
    return status;
}

// Returns false when no QApplication exists. The style and the input filter are set up on the
// first call that finds an application. The flag is set before that work, so it runs once even if
// the Fusion style cannot be created.
bool ensureApp() {
    UI_THREAD_CHECK();
    if (!qApp) return false;
    static bool styled = false;
    if (!styled) {
        styled = true;
        // One style everywhere, so panels look the same on every desktop
        // and in the offscreen tests.
        if (QStyle *fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
        installInputFilter();
    }
    return true;
}

// Marks a stretch in which the program, not the user, changes widgets. While any such object is
// alive, programChanging() returns true.
ProgramChange::ProgramChange() { ++g_changeDepth; }
ProgramChange::~ProgramChange() { --g_changeDepth; }
bool programChanging() { return g_changeDepth > 0; }

// A null object is ignored. Inside a callback the object waits in the graveyard until the
// outermost callback returns; outside one it goes straight to deleteLater.
void discardLater(QObject *object) {
    if (!object) return;
    if (g_callbackDepth > 0) graveyard().emplace_back(object);
    else object->deleteLater();
}
int callbackDepth() { return g_callbackDepth; }

// Follows parent links upward. A parent handle that no longer exists stops the walk at the last
// panel found. For example, a page 7 inside panel 5 inside top-level panel 3 gives 3; an unknown
// panel gives 0.
int topLevelOf(int panel) {
    Panel *p = findPanel(panel);
    while (p && p->parent) {
        Panel *up = findPanel(p->parent);
        if (!up) break;
        p = up;
    }
    return p ? p->handle : 0;
}

// With popups [4, 9] installed, panel 9 and every panel whose top level is 9 accept input, while
// panel 4 and its children do not.
bool acceptsInput(int panel) {
    int top = topLevelOf(panel);
    if (!top) return false;
    // A question, prompt or file chooser waiting for an answer holds the
    // keyboard and the mouse: the panels under it hear nothing until it is
    // gone, as the window system keeps them from its windows too.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        Panel *p = findPanel(top);
        // Any modal window that is not this panel's top-level window (a Qt dialog, for instance)
        // blocks the panel.
        if (!p || modal != p->window) return false;
    }
    if (popupStack().empty()) return true;
    return popupStack().back() == top;
}

// Returns 0 when the control or its callback is missing. The callback and its data are copied into
// locals first because the callback may discard the control and erase the Ctrl that c points to; c
// is not used after the call.
int fireCtrl(int panel, int control, int event, int data1, int data2, int modifiers) {
    Ctrl *c = findCtrl(panel, control);
    if (!c || !c->callback) return 0;
    // Controls in indicator mode send no events to their callbacks, except tables.
    if (c->mode == VAL_INDICATOR && c->kind != KIND_TABLE) return 0;
    CtrlCallbackPtr cb = c->callback;
    void *data = c->callbackData;
    ModifierScope m(modifiers);
    DepthScope d;
    return cb(panel, control, event, data, data1, data2);
}

// Same pattern as fireCtrl for the panel's own callback. Its result is what closeBox uses to
// decide whether a close goes ahead.
int firePanel(int panel, int event, int data1, int data2, int modifiers) {
    Panel *p = findPanel(panel);
    if (!p || !p->callback) return 0;
    PanelCallbackPtr cb = p->callback;
    void *data = p->callbackData;
    ModifierScope m(modifiers);
    DepthScope d;
    return cb(panel, event, data, data1, data2);
}

// No ModifierScope is set up here, so a menu callback sees the outer callback's modifiers if it is
// nested, and otherwise the live keyboard state. The callback's result is not returned.
void fireMenu(int menuBar, int item, int panel) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return;
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || !it->second.callback) return;
    MenuCallbackPtr cb = it->second.callback;
    void *data = it->second.callbackData;
    DepthScope d;
    cb(menuBar, item, data, panel);
}

// ---------------------------------------------------------------------------
// The window of a top-level panel: its close box and its size changes.
// ---------------------------------------------------------------------------
class PanelWindow : public QWidget {
public:
    // A top-level window with no parent. It keeps only the handle and looks the Panel up on each
    // event, since the panel may already be discarded.
    explicit PanelWindow(int handle) : QWidget(nullptr, Qt::Window), handle_(handle) {}

protected:
    // The close is refused at the window level. closeBox then decides whether anything happens.
    void closeEvent(QCloseEvent *event) override {
        // The layer decides what the close box does; the window itself never
        // just disappears under a running dialog.
        event->ignore();
        closeBox(handle_);
    }
    // The menu bar spans the top at its hinted height (0 when it is hidden or absent), and the
    // area fills the rest. For example, a 600x400 window with a 24-pixel menu bar places the area
    // at (0,24) with size 600x376; anchored controls then follow the new area size.
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        Panel *p = findPanel(handle_);
        if (!p || !p->area) return;
        int top = p->menuBarWidget && !p->menuBarWidget->isHidden() ? p->menuBarWidget->sizeHint().height() : 0;
        if (p->menuBarWidget) p->menuBarWidget->setGeometry(0, 0, width(), top);
        p->area->setGeometry(0, top, width(), height() - top);
        applyAnchors(*p);
    }

private:
    int handle_;
};

// Does nothing for an unknown panel or one blocked by a popup or modal window. After the panel
// callback agrees, the panel's close control gets EVENT_COMMIT, but only if it exists, is not
// dimmed and is visible.
void closeBox(int handle) {
    Panel *p = findPanel(handle);
    if (!p || !acceptsInput(handle)) return;
    // The panel callback hears of the close first: an editor holding work
    // not yet confirmed may ask, and a non-zero result keeps it open.
    if (firePanel(handle, EVENT_CLOSE, 0, 0) != 0 || !findPanel(handle)) return;
    // Fetched again after the callback instead of reusing the earlier pointer.
    p = findPanel(handle);
    if (p->closeCtrl) {
        Ctrl *c = findCtrl(handle, p->closeCtrl);
        if (c && !c->dimmed && c->visible) fireCtrl(handle, p->closeCtrl, EVENT_COMMIT, 0, 0);
    }
}

// Each anchored control is placed from its base rectangle, shifted or stretched by how much the
// area has changed since basePanelSize. The anchor text is searched for the words left, right, top
// and bottom.
void applyAnchors(Panel &p) {
    if (!p.area) return;
    const QSize now = p.area->size();
    for (auto &[id, c] : p.ctrls) {
        if (!c.widget || c.anchor.empty()) continue;
        bool l = c.anchor.find("left") != std::string::npos, r = c.anchor.find("right") != std::string::npos;
        bool t = c.anchor.find("top") != std::string::npos, b = c.anchor.find("bottom") != std::string::npos;
        // With no horizontal word the control keeps its left edge; with no vertical word it keeps
        // its top.
        if (!l && !r) l = true;
        if (!t && !b) t = true;
        // Example: base rect (10,20) sized 100x30, base area 400x300, area now 500x350, so dx=100
        // and dy=50. "right bottom" moves the control to (110,70) at the same size; "left right"
        // stretches its width to 200. A stretch never goes below 1 pixel.
        const int dx = now.width() - c.basePanelSize.width(), dy = now.height() - c.basePanelSize.height();
        QRect g = c.baseRect;
        if (l && r) g.setWidth(std::max(1, g.width() + dx));
        else if (r) g.moveLeft(g.left() + dx);
        if (t && b) g.setHeight(std::max(1, g.height() + dy));
        else if (b) g.moveTop(g.top() + dy);
        c.widget->setGeometry(g);
        placeLabel(c);
    }
}

// ---------------------------------------------------------------------------
// Building a panel from its definition
// ---------------------------------------------------------------------------
namespace {

// Collects the owner names ("panel NAME" and "control NAME") of this panel and, recursively, of
// the pages inside its controls. Every callback use belonging to one of those owners must be
// registered with the right kind: form 'p' needs a panel callback and any other form a control
// callback. The first failure is printed to stderr and returned as UIE_UNKNOWN_CALLBACK. Uses
// belonging to other panels in the same file are not checked.
int checkCallbacks(const paneldef::PanelFile &file, const paneldef::PanelDef &panel) {
    const std::vector<paneldef::CallbackUse> uses = paneldef::callbacksOf(file);
    // Only the callbacks of this panel (its controls and pages) and of its
    // attached menu bar matter for this load.
    std::vector<std::string> owners;
    std::function<void(const paneldef::PanelDef &)> collect = [&](const paneldef::PanelDef &p) {
        owners.push_back("panel " + p.constName);
        for (const auto &c : p.controls) {
            owners.push_back("control " + c->fullName);
            for (const auto &page : c->pages) collect(*page);
        }
    };
    collect(panel);
    for (const auto &u : uses) {
        bool mine = false;
        for (const auto &o : owners)
            if (o == u.owner) mine = true;
        if (!mine) continue;
        auto it = registry().find(u.callback);
        const char *form = u.form == 'p' ? "panel" : "control";
        if (it == registry().end()) {
            std::string detail = file.path + ": " + u.owner + " names the callback '" + u.callback +
                                 "', which the program does not have";
            std::fprintf(stderr, "%s\n", detail.c_str());
            return fail(UIE_UNKNOWN_CALLBACK, detail);
        }
        bool right = u.form == 'p' ? std::holds_alternative<PanelCallbackPtr>(it->second)
                                   : std::holds_alternative<CtrlCallbackPtr>(it->second);
        if (!right) {
            std::string detail = file.path + ": " + u.owner + " names '" + u.callback +
                                 "', which the program has, but not as a " + form + " callback";
            std::fprintf(stderr, "%s\n", detail.c_str());
            return fail(UIE_UNKNOWN_CALLBACK, detail);
        }
    }
    return 0;
}

// Label keys: the panel's constName sets the title. A control's fullName sets its label, and
// fullName.tooltip its tooltip. Items use fullName.itemN counted from 0, and columns use
// fullName.colN counted from 1; for a control X, the second item is X.item1 and the first column
// is X.col1. A missing key keeps the text from the panel file, and pages are handled recursively.
void applyLabels(paneldef::PanelDef &panel, const paneldef::LabelFile &labels) {
    auto text = [&](const std::string &key, std::string &into) {
        auto it = labels.texts.find(key);
        if (it != labels.texts.end()) into = it->second;
    };
    text(panel.constName, panel.title);
    for (auto &c : panel.controls) {
        text(c->fullName, c->label);
        text(c->fullName + ".tooltip", c->toolTip);
        for (std::size_t i = 0; i < c->items.size(); ++i) text(c->fullName + ".item" + std::to_string(i), c->items[i].label);
        for (std::size_t i = 0; i < c->columns.size(); ++i)
            text(c->fullName + ".col" + std::to_string(i + 1), c->columns[i].label);
        for (auto &page : c->pages) applyLabels(*page, labels);
    }
}

// Menu entries are keyed by their fullName and handled recursively through their children.
void applyMenuLabels(paneldef::MenuEntryDef &e, const paneldef::LabelFile &labels) {
    auto it = labels.texts.find(e.fullName);
    if (it != labels.texts.end()) e.label = it->second;
    for (auto &child : e.children) applyMenuLabels(child, labels);
}

// Declared ahead because readFiles, which comes before the definition, uses it.
std::string panelPath(const std::string &fileName);

struct LoadedFile {
    std::unique_ptr<paneldef::PanelFile> file;
    paneldef::LabelFile labels;
    // Tells whether labels was filled from a language file.
    bool hasLabels = false;
};

// If the reader's error mentions "cannot open", the result is UIE_PANEL_FILE_MISSING; any other
// read error is UIE_BAD_PANEL_FILE. A negative status from the label reader is passed on as it is.
// Label keys that name nothing in the panel file only produce a warning.
int readFiles(const std::string &fileName, const std::string *labelFile, LoadedFile &out) {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    std::string error;
    const std::string path = panelPath(fileName);
    out.file = paneldef::readPanelFile(path, error);
    if (!out.file) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return fail(error.find("cannot open") != std::string::npos ? UIE_PANEL_FILE_MISSING : UIE_BAD_PANEL_FILE,
                    error);
    }
    if (labelFile) {
        int status = paneldef::readLabelFile(*labelFile, out.labels, error);
        if (status < 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return fail(status, error);
        }
        out.hasLabels = true;
        for (const std::string &key : paneldef::unknownLabelKeys(*out.file, out.labels))
            std::fprintf(stderr, "%s: the key %s names nothing in %s\n", labelFile->c_str(), key.c_str(),
                         fileName.c_str());
    }
    return 0;
}

// A relative directory, so it resolves against the process's working directory.
std::string g_panelDir = "panels";

// A name starting with '/' is used as given. An empty directory also leaves the name unchanged;
// otherwise "main" becomes "panels/main".
std::string panelPath(const std::string &fileName) {
    if (!fileName.empty() && fileName[0] == '/') return fileName;
    return g_panelDir.empty() ? fileName : g_panelDir + "/" + fileName;
}

// Order matters: the files are read, the parent is checked, labels are applied and callbacks are
// checked, all before anything is built. A failure in those steps leaves no panel or menu bar
// behind. If the menu bar fails after the panel is built, the panel is discarded again.
int loadPanelFrom(int parentPanel, const std::string &fileName, int panelId, const std::string *labelFile) {
    LoadedFile loaded;
    int status = readFiles(fileName, labelFile, loaded);
    if (status < 0) return status;
    if (parentPanel && !findPanel(parentPanel)) return fail(UIE_BAD_HANDLE, "no parent panel " + std::to_string(parentPanel));
    paneldef::PanelDef *def = nullptr;
    // If several panels share the id, the last one in the file is used.
    for (auto &p : loaded.file->panels)
        if (p->id == panelId) def = p.get();
    if (!def) return fail(UIE_NO_SUCH_PANEL, fileName + ": no panel with id " + std::to_string(panelId));
    if (loaded.hasLabels) {
        applyLabels(*def, loaded.labels);
        for (auto &bar : loaded.file->menuBars)
            for (auto &menu : bar.menus) applyMenuLabels(menu, loaded.labels);
    }
    status = checkCallbacks(*loaded.file, *def);
    if (status < 0) return status;
    const paneldef::MenuBarDef *barDef = def->menuBar.empty() ? nullptr : loaded.file->findMenuBarByName(def->menuBar);
    if (barDef && (status = resolveMenuCallbacks(*barDef, loaded.file->path)) < 0) return status;
    int handle = buildPanel(parentPanel, *loaded.file, *def, false, nullptr);
    if (handle < 0) return handle;
    // Records the name as the caller gave it, not the resolved path.
    findPanel(handle)->file = fileName;
    if (barDef) {
        int bar = buildMenuBar(*barDef);
        if (bar < 0) {
            DiscardPanel(handle);
            return bar;
        }
        attachMenuBar(*findPanel(handle), findMenuBar(bar));
    }
    return handle;
}

// A missing menu bar id reports UIE_NO_SUCH_PANEL, whose text covers menu bars too. An unknown
// panel does not fail the load: the bar is built and its handle returned without being attached.
int loadMenuBarFrom(int panel, const std::string &fileName, int menuBarId, const std::string *labelFile) {
    LoadedFile loaded;
    int status = readFiles(fileName, labelFile, loaded);
    if (status < 0) return status;
    paneldef::MenuBarDef *def = nullptr;
    for (auto &b : loaded.file->menuBars)
        if (b.id == menuBarId) def = &b;
    if (!def) return fail(UIE_NO_SUCH_PANEL, fileName + ": no menu bar with id " + std::to_string(menuBarId));
    if (loaded.hasLabels)
        for (auto &menu : def->menus) applyMenuLabels(menu, loaded.labels);
    if ((status = resolveMenuCallbacks(*def, loaded.file->path)) < 0) return status;
    int handle = buildMenuBar(*def);
    if (handle > 0 && panel > 0) {
        if (Panel *p = findPanel(panel)) attachMenuBar(*p, findMenuBar(handle));
    }
    return handle;
}

} // namespace

// Walks the entries depth-first. An entry with no callback name is skipped, but its children are
// still checked. The first name that is missing, or registered as another kind, is printed and
// returned as UIE_UNKNOWN_CALLBACK.
int resolveMenuCallbacks(const paneldef::MenuBarDef &def, const std::string &file) {
    std::function<int(const paneldef::MenuEntryDef &)> check = [&](const paneldef::MenuEntryDef &e) -> int {
        if (!e.callback.empty()) {
            auto it = registry().find(e.callback);
            if (it == registry().end() || !std::holds_alternative<MenuCallbackPtr>(it->second)) {
                std::string detail = file + ": menu item " + e.fullName + " names the callback '" + e.callback +
                                     (it == registry().end() ? "', which the program does not have"
                                                             : "', which the program has, but not as a menu callback");
                std::fprintf(stderr, "%s\n", detail.c_str());
                return fail(UIE_UNKNOWN_CALLBACK, detail);
            }
        }
        for (const auto &child : e.children)
            if (int s = check(child); s < 0) return s;
        return 0;
    };
    for (const auto &menu : def.menus)
        if (int s = check(menu); s < 0) return s;
    return 0;
}

// Each lookup returns null when the name is unknown or is registered as a different kind of
// callback.
MenuCallbackPtr lookupMenuCallback(const std::string &name) {
    auto it = registry().find(name);
    if (it == registry().end() || !std::holds_alternative<MenuCallbackPtr>(it->second)) return nullptr;
    return std::get<MenuCallbackPtr>(it->second);
}
CtrlCallbackPtr lookupCtrlCallback(const std::string &name) {
    auto it = registry().find(name);
    if (it == registry().end() || !std::holds_alternative<CtrlCallbackPtr>(it->second)) return nullptr;
    return std::get<CtrlCallbackPtr>(it->second);
}
PanelCallbackPtr lookupPanelCallback(const std::string &name) {
    auto it = registry().find(name);
    if (it == registry().end() || !std::holds_alternative<PanelCallbackPtr>(it->second)) return nullptr;
    return std::get<PanelCallbackPtr>(it->second);
}

QWidget *newPanelWindow(int handle) { return new PanelWindow(handle); }

void setPanelDirectory(const std::string &d) {
    UI_THREAD_CHECK();
    g_panelDir = d;
}
std::string panelDirectory() {
    UI_THREAD_CHECK();
    return g_panelDir;
}
int loadPanel(int parent, const std::string &f, int id, const std::string *lf) { return loadPanelFrom(parent, f, id, lf); }
int loadMenuBar(int panel, const std::string &f, int id, const std::string *lf) { return loadMenuBarFrom(panel, f, id, lf); }
// Inside a callback fired with modifiers, this returns those; otherwise it returns the keyboard
// state queried from Qt at this moment, or 0 when no application exists.
int currentModifiers() {
    UI_THREAD_CHECK();
    if (g_modifiers >= 0) return g_modifiers;
    return qApp ? modifiersOf(QGuiApplication::queryKeyboardModifiers()) : 0;
}
int qtModifiers(Qt::KeyboardModifiers m) { return modifiersOf(m); }

// Replaces any earlier callback of the same name, even one of another kind.
void registerAny(const std::string &name, AnyCallback cb) { registry()[name] = cb; }
bool registered(const std::string &name) { return registry().count(name) > 0; }
std::string lastDetail() { return g_lastDetail; }

} // namespace ui

// ===========================================================================
// Public operations
// ===========================================================================
using namespace ui;

namespace ui {

// Each side is first cut to the room and then raised to the minimum, so the minimum wins over the
// room. For example, 1400x900 with minimum 600x400 and room 1264x672 gives 1264x672; with room
// only 500 wide the width becomes 600.
QSize fitWindowSize(const QSize &size, const QSize &minimum, const QSize &room) {
    return QSize(std::max(minimum.width(), std::min(size.width(), room.width())),
                 std::max(minimum.height(), std::min(size.height(), room.height())));
}
void registerAny(const std::string &name, std::variant<CtrlCallbackPtr, PanelCallbackPtr, MenuCallbackPtr> cb);
bool registered(const std::string &name);
std::string lastDetail();
void setPanelDirectory(const std::string &d);
std::string panelDirectory();
int loadPanel(int parent, const std::string &f, int id, const std::string *lf);
int loadMenuBar(int panel, const std::string &f, int id, const std::string *lf);
int currentModifiers();
} // namespace ui

// Any code not listed yields "Unknown error " followed by the number.
std::string GetUILErrorString(int status) {
    switch (status) {
    case UIE_NO_ERROR: return "No error";
    case UIE_NO_APPLICATION: return "The user interface is not running";
    case UIE_PANEL_FILE_MISSING: return "The panel file cannot be opened";
    case UIE_BAD_PANEL_FILE: return "The panel file is not a valid panel definition";
    case UIE_NO_SUCH_PANEL: return "The panel file holds no panel or menu bar with that id";
    case UIE_LABEL_FILE_MISSING: return "The language file cannot be opened";
    case UIE_BAD_LABEL_FILE: return "The language file cannot be read";
    case UIE_UNKNOWN_CALLBACK: return "The panel file names a callback the program does not have";
    case UIE_BAD_HANDLE: return "No such panel or menu bar";
    case UIE_BAD_CONTROL: return "No such control or menu item";
    case UIE_BAD_ATTRIBUTE: return "The attribute does not apply to this control";
    case UIE_BAD_TYPE: return "The value does not suit this control";
    case UIE_BAD_INDEX: return "Index out of range";
    case UIE_NOT_A_POPUP: return "The panel is not a popup";
    case UIE_IMAGE_FILE: return "The image file cannot be read";
    case UIE_PRINT_FAILED: return "Printing failed";
    case UIE_VALUE_NOT_FOUND: return "No item holds that value";
    default: return "Unknown error " + std::to_string(status);
    }
}
std::string GetUIErrorDetail() { return lastDetail(); }

void RegisterCallback(const std::string &name, CtrlCallbackPtr callback) { registerAny(name, callback); }
void RegisterCallback(const std::string &name, PanelCallbackPtr callback) { registerAny(name, callback); }
void RegisterCallback(const std::string &name, MenuCallbackPtr callback) { registerAny(name, callback); }
bool IsCallbackRegistered(const std::string &name) { return registered(name); }
// The names come out in sorted order, since the registry is a std::map.
std::vector<std::string> GetRegisteredCallbackNames() {
    std::vector<std::string> names;
    for (const auto &entry : registry()) names.push_back(entry.first);
    return names;
}

// Checks every callback in the file, whatever panel it belongs to, for presence only, not kind. A
// name with no '/' is read from the panel directory; any other name is used as given. A file that
// cannot be read yields a list holding just the reader's message.
std::vector<std::string> FindUnregisteredCallbacks(const std::string &panelFile) {
    std::vector<std::string> out;
    std::string error;
    auto file = paneldef::readPanelFile(panelFile.find('/') == std::string::npos
                                            ? panelDirectory() + "/" + panelFile
                                            : panelFile,
                                        error);
    if (!file) return {error};
    for (const auto &u : paneldef::callbacksOf(*file))
        if (!registered(u.callback)) out.push_back(panelFile + ": " + u.owner + " names '" + u.callback + "'");
    return out;
}

// Reports UIE_BAD_HANDLE when the panel is unknown and UIE_BAD_CONTROL when only the control is. A
// null callback removes the current one. Text messages and pictures show a pointing-hand cursor
// only while they have a callback.
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void *callbackData) {
    Ctrl *c = findCtrl(panel, control);
    if (!c) return fail(findPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_HANDLE);
    c->callback = callback;
    c->callbackData = callbackData;
    if (c->kind == KIND_TEXTMSG || c->kind == KIND_PICTURE)
        if (c->widget) c->widget->setCursor(callback ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return 0;
}

int InstallPanelCallback(int panel, PanelCallbackPtr callback, void *callbackData) {
    Panel *p = findPanel(panel);
    if (!p) return fail(UIE_BAD_HANDLE);
    p->callback = callback;
    p->callbackData = callbackData;
    return 0;
}

void SetPanelDirectory(const std::string &directory) { setPanelDirectory(directory); }
std::string GetPanelDirectory() { return panelDirectory(); }

// LoadPanel and LoadMenuBar pass no language file. Their localized forms pass the path of one,
// whose texts replace those in the panel file.
int LoadPanel(int parentPanel, const std::string &fileName, int panelId) {
    return loadPanel(parentPanel, fileName, panelId, nullptr);
}
int LoadLocalizedPanel(int parentPanel, const std::string &fileName, int panelId, const std::string &labelFile) {
    return loadPanel(parentPanel, fileName, panelId, &labelFile);
}
int LoadMenuBar(int panel, const std::string &fileName, int menuBarId) {
    return loadMenuBar(panel, fileName, menuBarId, nullptr);
}
int LoadLocalizedMenuBar(int panel, const std::string &fileName, int menuBarId, const std::string &labelFile) {
    return loadMenuBar(panel, fileName, menuBarId, &labelFile);
}

namespace ui {
// Prefers the innermost visible popup other than the dialog itself. Failing that, it picks the
// visible top-level, non-page panel window with the largest area; on a tie the earlier one found
// stays. Returns null when no such window is shown.
QWidget *ownerWindow(const Panel *dialog) {
    const auto &stack = popupStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Panel *q = findPanel(*it);
        if (q && q != dialog && q->window && q->window->isVisible()) return q->window;
    }
    QWidget *largest = nullptr;
    for (const auto &[h, q] : panels()) {
        if (q.get() == dialog || q->parent || q->isPage || !q->window || !q->window->isVisible()) continue;
        const QSize size = q->window->size();
        if (!largest || size.width() * size.height() > largest->width() * largest->height()) largest = q->window;
    }
    return largest;
}
} // namespace ui

namespace {
// A window that can be resized and is larger than the screen opens at the
// screen's size (never below its own minimum), so its bottom row of buttons
// is not off a laptop's screen. The offscreen platform's screen is a fixed
// 800x600 stand-in that no planner sees, so windows keep their size there.
void fitResizableWindow(Panel &p, const QRect &avail) {
    QWidget *w = p.window;
    // Windows with equal minimum and maximum sizes cannot be resized, so they are left as they
    // are.
    if (w->minimumSize() == w->maximumSize() || QGuiApplication::platformName() == "offscreen") return;
    // Before a window is first shown its frame is not known yet (it comes
    // from the window manager): room is kept for a usual title bar and
    // border, or the frame would push the window's foot off the screen.
    QSize frame = w->frameGeometry().size() - w->size();
    // Before the window is first shown the frame difference is zero or less, so the fixed
    // allowance from the comment above is used instead.
    if (frame.height() <= 0) frame = QSize(16, 48);
    const QSize room = avail.size() - frame;
    const QSize fitted = fitWindowSize(w->size(), w->minimumSize(), room);
    if (fitted != w->size()) w->resize(fitted);
}

// A dialog opens centred over the window it belongs to (the screen's middle
// when nothing is shown yet), kept on the screen with its title bar visible.
void centreIfUnplaced(Panel &p) {
    // Runs once per panel, because positioned is set at once, and only for top-level panels; a
    // panel placed earlier keeps its place.
    if (p.positioned || p.parent || !p.window) return;
    p.positioned = true;
    QWidget *over = ownerWindow(&p);
    QScreen *screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    fitResizableWindow(p, avail);
    const QRect around = over ? over->frameGeometry() : avail;
    // The frame size may still equal or undercut the client size before the first show, so the
    // larger of the two is used.
    const QSize size = p.window->frameGeometry().size().expandedTo(p.window->size());
    int x = around.x() + (around.width() - size.width()) / 2;
    int y = around.y() + (around.height() - size.height()) / 2;
    // QRect::right() is left+width-1, hence the +1. For example, with a screen spanning 0..1919,
    // an 800-wide window over an owner at x=1500 that is 600 wide centres at 1400, then clamps to
    // 1920-800=1120. If the window is wider than the screen, the left edge wins because max is
    // applied last.
    x = std::max(avail.left(), std::min(x, avail.right() + 1 - size.width()));
    y = std::max(avail.top(), std::min(y, avail.bottom() + 1 - size.height()));
    p.window->move(x, y);
}
// The field that has the keys when a window opens shows its text chosen,
// as when Tab reaches it: what the planner types replaces the value rather
// than joining it. With no focus given, the keys go to the first control
// Tab would reach, as the window system would do on activation.
void selectOpeningField(QWidget *window) {
    // Changes to focus and selection made here count as the program's own changes, not the user's.
    ProgramChange change;
    QWidget *focus = window->focusWidget();
    if (!focus) {
        // Looks for the first control in Tab order that is visible, enabled, reachable by Tab and
        // inside this same window.
        for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == window) {
                focus = w;
                break;
            }
        if (!focus) return;
        focus->setFocus(Qt::TabFocusReason);
    }
    // The focus can sit on a widget inside a spin box, so the parents are searched for the spin
    // box, which then selects its own text.
    for (QWidget *w = focus; w && w != window; w = w->parentWidget()) {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            spin->selectAll();
            return;
        }
    }
    if (auto *edit = qobject_cast<QLineEdit *>(focus)) edit->selectAll();
}
} // namespace

// Centres the panel on its first display only. A child panel is just shown. A top-level panel is
// raised and activated on every call, but its opening field is selected only when it was hidden
// before. This does not make the panel modal or add it to the popup stack.
int DisplayPanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    centreIfUnplaced(*p);
    const bool opening = !p->window->isVisible();
    p->window->show();
    if (!p->parent) {
        if (opening) selectOpeningField(p->window);
        p->window->raise();
        p->window->activateWindow();
    }
    return 0;
}

// If the panel was an installed popup, it leaves the stack and loses its modality. The panel stays
// loaded either way.
int HidePanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    auto &stack = popupStack();
    for (auto it = stack.begin(); it != stack.end(); ++it)
        if (*it == panel) {
            stack.erase(it);
            p->window->setWindowModality(Qt::NonModal);
            break;
        }
    p->window->hide();
    return 0;
}

int DiscardPanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p) return fail(UIE_BAD_HANDLE);
    // Pages and child panels go with their panel.
    std::vector<int> children;
    // Child handles are gathered first because the recursive DiscardPanel erases entries from the
    // map being walked.
    for (const auto &[h, q] : panels())
        if (q->parent == panel) children.push_back(h);
    for (int child : children) DiscardPanel(child);
    auto &stack = popupStack();
    for (auto it = stack.begin(); it != stack.end();)
        it = *it == panel ? stack.erase(it) : it + 1;
    if (p->menuBar) {
        // The bar is detached from this panel before it is discarded.
        if (MenuBar *bar = findMenuBar(p->menuBar)) bar->panel = 0;
        DiscardMenuBar(p->menuBar);
    }
    // Copied before erase, because erasing destroys the Panel record these fields live in. A
    // page's window is not hidden or handed to discardLater here.
    QPointer<QWidget> window = p->window;
    bool page = p->isPage;
    panels().erase(panel);
    // The panel may be discarded inside one of its own callbacks, with Qt
    // still inside an event of one of its widgets: hide now, delete once
    // that event is finished.
    if (window && !page) {
        window->hide();
        discardLater(window);
    }
    return 0;
}

// Child panels are refused. A panel that is already installed moves to the top of the stack
// instead of appearing twice.
int InstallPopup(int panel) {
    Panel *p = findPanel(panel);
    if (!p || !p->window || p->parent) return fail(UIE_BAD_HANDLE);
    auto &stack = popupStack();
    for (auto it = stack.begin(); it != stack.end(); ++it)
        if (*it == panel) {
            stack.erase(it);
            break;
        }
    stack.push_back(panel);
    centreIfUnplaced(*p);
    // Qt takes a new modality only when the window is shown again.
    const bool opening = !p->window->isVisible();
    // A visible window that is not yet application-modal is hidden first, so that the show below
    // applies the new modality.
    if (p->window->isVisible() && p->window->windowModality() != Qt::ApplicationModal) p->window->hide();
    p->window->setWindowModality(Qt::ApplicationModal);
    p->window->show();
    if (opening) selectOpeningField(p->window);
    p->window->raise();
    p->window->activateWindow();
    return 0;
}

// Passing 0 removes the top popup. Any installed popup may be named, not only the top one. The
// panel is hidden and made non-modal but stays loaded.
int RemovePopup(int panel) {
    auto &stack = popupStack();
    if (stack.empty()) return fail(UIE_NOT_A_POPUP);
    int which = panel == 0 ? stack.back() : panel;
    auto it = std::find(stack.begin(), stack.end(), which);
    if (it == stack.end()) return fail(UIE_NOT_A_POPUP);
    stack.erase(it);
    if (Panel *p = findPanel(which); p && p->window) {
        p->window->hide();
        p->window->setWindowModality(Qt::NonModal);
    }
    return 0;
}

namespace ui {
// g_loopTimeout is the watchdog time in milliseconds, used only in test mode; 0 turns it off.
// g_loopTimeouts counts the loops the watchdog has ended.
int g_loopTimeout = 0;
int g_loopTimeouts = 0;
} // namespace ui

// Loops can nest. Each call returns the code given to QuitUserInterface for its own loop, or -1
// when the test watchdog ended it. The loop and the callback depth are pushed before exec and
// popped after it, keeping the two stacks parallel.
int RunUserInterface() {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    QEventLoop loop;
    loops().push_back(&loop);
    loopCallbackDepths().push_back(callbackDepth());
    QTimer watchdog;
    if (inTestMode() && g_loopTimeout > 0) {
        watchdog.setSingleShot(true);
        // The loop serves as the connection's context, so the lambda cannot fire once the loop is
        // gone; the timer itself is a local and ends with this call.
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [&loop] {
            ++g_loopTimeouts;
            std::fprintf(stderr, "A user-interface loop ran past the test time limit and was ended.\n");
            loop.exit(-1);
        });
        watchdog.start(g_loopTimeout);
    }
    int code = loop.exec();
    loops().pop_back();
    loopCallbackDepths().pop_back();
    return code;
}

int QuitUserInterface(int returnCode) {
    // Ends the innermost loop once the running callback returns to it; with
    // no loop running there is nothing to end.
    if (loops().empty()) return 0;
    // Only the innermost loop is ended; outer loops keep running until their own exit.
    loops().back()->exit(returnCode);
    return 0;
}

// Pending cell changes are announced before queued events are handled. Keyboard and mouse events
// are left queued by this call.
int ProcessDrawEvents() {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    announceCellChanges();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return 0;
}

int ProcessSystemEvents() {
    if (!ensureApp()) return fail(UIE_NO_APPLICATION);
    announceCellChanges();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

// Returns the panel whose window is Qt's active window. Failing that it returns the top popup, and
// 0 when there is neither.
int GetActivePanel() {
    UI_THREAD_CHECK();
    QWidget *w = QApplication::activeWindow();
    for (const auto &[h, p] : panels())
        if (p->window == w) return h;
    if (!popupStack().empty()) return popupStack().back();
    return 0;
}

// A minimized window is restored first; otherwise raising it would not bring it into view.
int SetActivePanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    if (p->window->isMinimized()) p->window->showNormal();
    p->window->raise();
    p->window->activateWindow();
    return 0;
}

int GetKeyModifiers() { return currentModifiers(); }

// Returns 1 when lastFocusOutByMouse() reports that the last focus loss came from the mouse, and 0
// otherwise.
int FocusMovedByMouse() {
    UI_THREAD_CHECK();
    return ui::lastFocusOutByMouse() ? 1 : 0;
}

