// Menu bars, menus and popup menus.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace ui;

namespace ui {

// Turns a callback name from a menu definition into a callback pointer; addEntries stores the
// result in the entry, and a definition with no callback name leaves the entry's callback as it
// was default-built.
MenuCallbackPtr lookupMenuCallback(const std::string &name);

namespace {

// The lambda captures the bar and item handles, not pointers, and looks the bar up on every
// trigger, so an action that fires after its bar was discarded does nothing. While RunPopupMenu
// waits in exec(), popupPanel is set and the callback gets that panel with no acceptsInput check;
// otherwise a bar attached to a panel fires only when that panel accepts input.
void wireAction(int bar, int id, QAction *action) {
    QObject::connect(action, &QAction::triggered, action, [bar, id] {
        // Triggers that happen while the program itself is changing the menus are not reported as
        // choices.
        if (programChanging()) return;
        MenuBar *mb = findMenuBar(bar);
        if (!mb) return;
        if (mb->popupPanel) {
            fireMenu(bar, id, mb->popupPanel);
            return;
        }
        if (mb->panel && !acceptsInput(mb->panel)) return;
        fireMenu(bar, id, mb->panel);
    });
}

// Walks a definition tree depth-first, giving each entry its parent's id so RunPopupMenu can later
// climb from an item to its menu. maxId counts every id, separators included, so ids handed out
// later by NewMenu and NewMenuItem start above all of them. Separators get no entry, and submenus
// get an entry but no wireAction, so only leaf items fire callbacks.
void addEntries(MenuBar &bar, QMenu *into, int parentId, const std::vector<paneldef::MenuEntryDef> &entries) {
    for (const auto &e : entries) {
        bar.maxId = std::max(bar.maxId, e.id);
        if (e.type == paneldef::MenuEntryDef::Separator) {
            into->addSeparator();
            continue;
        }
        MenuEntry me;
        me.id = e.id;
        me.parent = parentId;
        me.name = e.fullName;
        if (e.type == paneldef::MenuEntryDef::Submenu) {
            QMenu *sub = into->addMenu(QString::fromUtf8(e.label));
            me.isMenu = true;
            me.menu = sub;
            me.action = sub->menuAction();
            sub->setEnabled(!e.dimmed);
            bar.entries[e.id] = me;
            addEntries(bar, sub, e.id, e.children);
            continue;
        }
        QAction *action = into->addAction(QString::fromUtf8(e.label));
        action->setCheckable(e.checkable);
        action->setChecked(e.checked);
        action->setEnabled(!e.dimmed);
        if (!e.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromUtf8(e.shortcut)));
        me.action = action;
        if (!e.callback.empty()) me.callback = lookupMenuCallback(e.callback);
        bar.entries[e.id] = me;
        wireAction(bar.handle, e.id, action);
    }
}

} // namespace

// Builds the whole bar under a ProgramChange and leaves it attached to no panel; SetPanelMenuBar
// attaches it. The bar owns its top-level QMenu objects, and menuOrder keeps their order for
// attachMenuBar.
int buildMenuBar(const paneldef::MenuBarDef &def) {
    ProgramChange change;
    auto bar = std::make_unique<MenuBar>();
    bar->handle = newHandle();
    for (const auto &m : def.menus) {
        auto menu = std::make_unique<QMenu>(QString::fromUtf8(m.label));
        MenuEntry me;
        me.id = m.id;
        me.isMenu = true;
        me.menu = menu.get();
        me.action = menu->menuAction();
        me.name = m.fullName;
        menu->setEnabled(!m.dimmed);
        bar->entries[m.id] = me;
        bar->menuOrder.push_back(m.id);
        bar->maxId = std::max(bar->maxId, m.id);
        addEntries(*bar, menu.get(), m.id, m.children);
        bar->menus.push_back(std::move(menu));
    }
    // The handle is read before the move, because bar is empty after it.
    const int handle = bar->handle;
    menuBars()[handle] = std::move(bar);
    return handle;
}

// Only a top-level panel with a window takes a bar, and one QMenuBar widget per panel is reused
// and refilled. A bar that was on this panel forgets the panel, so its items no longer check that
// panel's input state. A null bar hides the widget and gives the height back to the area.
void attachMenuBar(Panel &p, MenuBar *bar) {
    if (!p.window || p.parent) return;
    if (!p.menuBarWidget) p.menuBarWidget = new QMenuBar(p.window);
    p.menuBarWidget->clear();
    if (MenuBar *old = findMenuBar(p.menuBar); old && old != bar) old->panel = 0;
    p.menuBar = bar ? bar->handle : 0;
    if (bar) {
        bar->panel = p.handle;
        for (int id : bar->menuOrder) p.menuBarWidget->addMenu(bar->entries[id].menu);
    }
    p.menuBarWidget->setVisible(bar != nullptr);
    // Keep the panel's area its designed size below the bar.
    const int top = bar ? p.menuBarWidget->sizeHint().height() : 0;
    const QSize area = p.area->size();
    // Equal minimum and maximum sizes mean the window is fixed, so it is refixed at the new total:
    // an area of 400x300 under a 22-pixel bar gives a 400x322 window.
    if (p.window->minimumSize() == p.window->maximumSize()) {
        p.window->setFixedSize(area.width(), area.height() + top);
    } else {
        // The smallest size is the area's: the bar comes on top of it.
        if (p.minArea.isValid()) p.window->setMinimumSize(p.minArea.width(), p.minArea.height() + top);
        p.window->resize(area.width(), area.height() + top);
    }
    // The bar takes the top strip and the area moves down by its height, keeping its own width and
    // height.
    p.menuBarWidget->setGeometry(0, 0, area.width(), top);
    p.area->setGeometry(0, top, area.width(), area.height());
}

} // namespace ui

// The bar leaves its map before its menus are released, so a trigger still pending finds no bar
// and does nothing; the menus are handed to discardLater instead of being deleted here.
int DiscardMenuBar(int menuBar) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE);
    if (Panel *p = findPanel(bar->panel)) {
        if (p->menuBarWidget) p->menuBarWidget->clear();
        p->menuBar = 0;
    }
    // Moved out first so erasing the map slot does not destroy the bar while its menus are still
    // being released.
    auto owned = std::move(menuBars()[menuBar]);
    menuBars().erase(menuBar);
    // A menu may be discarded from inside one of its own item callbacks.
    for (auto &m : owned->menus) discardLater(m.release());
    return 0;
}

// A menuBar of 0 detaches whatever bar the panel has; a nonzero handle that names no bar fails and
// leaves the panel unchanged.
int SetPanelMenuBar(int panel, int menuBar) {
    Panel *p = findPanel(panel);
    if (!p) return fail(UIE_BAD_HANDLE);
    MenuBar *bar = menuBar ? findMenuBar(menuBar) : nullptr;
    if (menuBar && !bar) return fail(UIE_BAD_HANDLE);
    attachMenuBar(*p, bar);
    return 0;
}

namespace {
// Sets bar even when the item lookup then fails. Only entries that have an action count as items;
// top-level menus and submenus pass, since their menu action is stored.
int entryLookup(int menuBar, int item, MenuBar *&bar, MenuEntry *&e) {
    bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE, "no menu bar " + std::to_string(menuBar));
    auto it = bar->entries.find(item);
    if (it == bar->entries.end() || !it->second.action) return fail(UIE_BAD_CONTROL, "no menu item " + std::to_string(item));
    e = &it->second;
    return 0;
}
} // namespace

// ATTR_DIMMED disables for any nonzero value; ATTR_CHECKED also makes the item checkable, so any
// entry can be given a check mark.
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value) {
    MenuBar *bar;
    MenuEntry *e;
    if (int s = entryLookup(menuBar, item, bar, e); s < 0) return s;
    ProgramChange change;
    switch (attribute) {
    case ATTR_DIMMED: e->action->setEnabled(value == 0); return 0;
    case ATTR_CHECKED:
        e->action->setCheckable(true);
        e->action->setChecked(value != 0);
        return 0;
    default: return fail(UIE_BAD_ATTRIBUTE);
    }
}

// On a menu or submenu entry the action's text is the title shown for that menu.
int SetMenuBarAttribute(int menuBar, int item, int attribute, const std::string &value) {
    MenuBar *bar;
    MenuEntry *e;
    if (int s = entryLookup(menuBar, item, bar, e); s < 0) return s;
    if (attribute != ATTR_ITEM_NAME) return fail(UIE_BAD_ATTRIBUTE);
    e->action->setText(toQ(value));
    return 0;
}

// Both attributes come back as 0 or 1 whatever value was set.
int GetMenuBarAttribute(int menuBar, int item, int attribute, int &value) {
    MenuBar *bar;
    MenuEntry *e;
    if (int s = entryLookup(menuBar, item, bar, e); s < 0) return s;
    switch (attribute) {
    case ATTR_DIMMED: value = e->action->isEnabled() ? 0 : 1; return 0;
    case ATTR_CHECKED: value = e->action->isChecked() ? 1 : 0; return 0;
    default: return fail(UIE_BAD_ATTRIBUTE);
    }
}

int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string &value) {
    MenuBar *bar;
    MenuEntry *e;
    if (int s = entryLookup(menuBar, item, bar, e); s < 0) return s;
    if (attribute != ATTR_ITEM_NAME) return fail(UIE_BAD_ATTRIBUTE);
    value = fromQ(e->action->text());
    return 0;
}

// maxId is not reset, so ids made after emptying never repeat ids from before. The bar stays
// linked to its panel, so NewMenu adds new menus straight to the panel's widget.
int EmptyMenuBar(int menuBar) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE);
    if (Panel *p = findPanel(bar->panel); p && p->menuBarWidget) p->menuBarWidget->clear();
    for (auto &m : bar->menus) discardLater(m.release());
    bar->menus.clear();
    bar->entries.clear();
    bar->menuOrder.clear();
    return 0;
}

// The new menu goes at the end of menuOrder; it appears at once only if the bar is attached to a
// panel that has a bar widget.
int NewMenu(int menuBar, const std::string &label) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE);
    auto menu = std::make_unique<QMenu>(toQ(label));
    const int id = ++bar->maxId;
    MenuEntry me;
    me.id = id;
    me.isMenu = true;
    me.menu = menu.get();
    me.action = menu->menuAction();
    bar->entries[id] = me;
    bar->menuOrder.push_back(id);
    if (Panel *p = findPanel(bar->panel); p && p->menuBarWidget) p->menuBarWidget->addMenu(menu.get());
    bar->menus.push_back(std::move(menu));
    return id;
}

// menu must name a menu or submenu entry. The new item records it as its parent, which is what
// lets RunPopupMenu accept the item as a choice from that menu.
int NewMenuItem(int menuBar, int menu, const std::string &label, MenuCallbackPtr callback, void *callbackData) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE);
    auto it = bar->entries.find(menu);
    if (it == bar->entries.end() || !it->second.isMenu || !it->second.menu) return fail(UIE_BAD_CONTROL);
    const int id = ++bar->maxId;
    QAction *action = it->second.menu->addAction(toQ(label));
    MenuEntry me;
    me.id = id;
    me.parent = menu;
    me.action = action;
    me.callback = callback;
    me.callbackData = callbackData;
    bar->entries[id] = me;
    wireAction(menuBar, id, action);
    return id;
}

// Returns the chosen item id, or 0 when nothing was chosen. In test mode the queued answer stands
// in for the person, and fireMenu runs here; in real use the action's own trigger runs the
// callback.
int RunPopupMenu(int menuBar, int menu, int panel, int top, int left) {
    MenuBar *bar = findMenuBar(menuBar);
    if (!bar) return fail(UIE_BAD_HANDLE);
    auto it = bar->entries.find(menu);
    if (it == bar->entries.end() || !it->second.isMenu || !it->second.menu) return fail(UIE_BAD_CONTROL);
    Panel *p = findPanel(panel);
    if (!p || !p->area) return fail(UIE_BAD_HANDLE);
    QMenu *qmenu = it->second.menu;
    int chosen = 0;
    if (inTestMode()) {
        auto &queue = answers().popupMenus;
        bool answered = !queue.empty();
        int wanted = answered ? queue.front() : 0;
        if (answered) queue.pop_front();
        // A person can choose only an enabled item of this menu.
        if (wanted) {
            auto e = bar->entries.find(wanted);
            bool inMenu = false;
            // Climbs parents from the wanted item until it reaches 0: item 7 under submenu 5 under
            // menu 3 counts as inside menu 3.
            for (int up = e == bar->entries.end() ? 0 : e->second.parent; up; ) {
                if (up == menu) inMenu = true;
                auto u = bar->entries.find(up);
                up = u == bar->entries.end() ? 0 : u->second.parent;
            }
            // The item must also be enabled and not a menu itself, just as a click could not
            // choose a dimmed item or a submenu title.
            if (inMenu && e->second.action && e->second.action->isEnabled() && !e->second.isMenu) chosen = wanted;
        }
        logPopup("popupmenu", fromQ(qmenu->title()), std::string(), {}, chosen, answered);
        if (chosen) {
            auto e = bar->entries.find(chosen);
            // Clicking a checkable item flips its check, so the test path flips it too, under a
            // ProgramChange so that no trigger is reported.
            if (e->second.action->isCheckable()) {
                ProgramChange change;
                e->second.action->setChecked(!e->second.action->isChecked());
            }
        }
    } else {
        // exec() emits the chosen action's triggered() before it returns, so
        // the item callback has run (with this panel) when we get here.
        bar->popupPanel = panel;
        // The callback run inside exec() may discard the bar or the action, so the bar is looked
        // up again afterwards and the action is held in a QPointer.
        QPointer<QAction> action = qmenu->exec(p->area->mapToGlobal(QPoint(left, top)));
        if (MenuBar *still = findMenuBar(menuBar)) {
            still->popupPanel = 0;
            if (action)
                for (const auto &[id, e] : still->entries)
                    if (e.action == action) chosen = id;
        }
        return chosen;
    }
    if (chosen) fireMenu(menuBar, chosen, panel);
    return chosen;
}
