/*
 * Reads a panel file (an XML document rooted at <uir> holding <panel> and <menubar> elements) into
 * a PanelFile tree, checking every element and attribute on the way, then derives from that tree
 * the named constants, the callbacks it names and the keys a label file may use. Reader keeps the
 * path and the whole file text, descends from read() through panels, controls, tab pages and menu
 * entries, and throws ReadError at the first fault with "path:line: " in front. readPanelFile
 * turns that throw into an error string and a null result. Ids are handed out in reading order,
 * and constantsOf serves both callers and Reader's own final check that no constant name stands
 * for two ids.
 */
#include "platform/paneldef.h"

#include "platform/userint.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace paneldef {

namespace {

struct KindName {
    const char *name;
    int kind;
};
// Searched front to back by readControl; a kind attribute matching no name here leaves the
// control's kind at 0, which readControl reports as unknown.
const KindName kKinds[] = {
    {"command", KIND_COMMAND}, {"toggle", KIND_TOGGLE},     {"checkbox", KIND_CHECKBOX}, {"ring", KIND_RING},
    {"listbox", KIND_LISTBOX}, {"tree", KIND_TREE},         {"string", KIND_STRING},     {"password", KIND_PASSWORD},
    {"numeric", KIND_NUMERIC}, {"textmsg", KIND_TEXTMSG},   {"color", KIND_COLOR},       {"canvas", KIND_CANVAS},
    {"slider", KIND_SLIDER},   {"progress", KIND_PROGRESS}, {"textbox", KIND_TEXTBOX},   {"picture", KIND_PICTURE},
    {"tab", KIND_TAB},         {"table", KIND_TABLE},       {"frame", KIND_FRAME},
};

// A failure while reading: carries the message up to readPanelFile.
struct ReadError {
    // Already holds the whole line the caller shows: "path:line: what", or "path: what" for faults
    // that belong to the file rather than to a node.
    std::string message;
};

// One Reader per file: read() must run first, as it fills text_, which lineOf counts lines in;
// every other member is reached from read's descent and gives up through fail.
class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    // Being noreturn lets flag, mode and justify end in a fail call without a return, and lets
    // callers use a value right after the check that guards it.
    [[noreturn]] void fail(const pugi::xml_node &node, const std::string &what) const {
        throw ReadError{path_ + ":" + std::to_string(lineOf(node)) + ": " + what};
    }

    int lineOf(const pugi::xml_node &node) const {
        // pugixml gives byte offsets; the line is what a person looks for.
        if (!node) return 0;
        std::ptrdiff_t offset = node.offset_debug();
        int line = 1;
        for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text_.size()); ++i)
            if (text_[static_cast<std::size_t>(i)] == '\n') ++line;
        return line;
    }

    // Rejects attributes this element does not know, so a misspelt attribute
    // is an error rather than silently ignored.
    void checkAttributes(const pugi::xml_node &node, std::initializer_list<const char *> known) const {
        // `known` is the whole list for this element; an empty list, as separators pass, makes any
        // attribute at all an error.
        for (const pugi::xml_attribute &a : node.attributes()) {
            bool ok = false;
            for (const char *k : known)
                if (std::string(a.name()) == k) ok = true;
            if (!ok) fail(node, std::string("unknown attribute '") + a.name() + "' on <" + node.name() + ">");
        }
    }

    std::string requiredText(const pugi::xml_node &node, const char *name) const {
        pugi::xml_attribute a = node.attribute(name);
        // A present but empty value counts as missing, so const="" reports that 'const' is needed.
        if (!a || std::string(a.value()).empty())
            fail(node, std::string("<") + node.name() + "> needs the attribute '" + name + "'");
        return a.value();
    }

    // strtoll with base 0 takes decimal, "0x" hex and leading-zero octal: "0x10" gives 16 and
    // "010" gives 8, while "12px" or "" fails. `present` tells the caller whether the attribute
    // was written, which is how hasMin and hasMax are set; the fallback itself is not checked.
    long long integer(const pugi::xml_node &node, const char *name, long long fallback, bool *present = nullptr) const {
        pugi::xml_attribute a = node.attribute(name);
        if (present) *present = static_cast<bool>(a);
        if (!a) return fallback;
        const std::string text = a.value();
        char *end = nullptr;
        long long v = std::strtoll(text.c_str(), &end, 0);
        if (text.empty() || *end != '\0')
            fail(node, std::string("attribute '") + name + "' is not a whole number: '" + text + "'");
        return v;
    }

    int smallInt(const pugi::xml_node &node, const char *name, int fallback, int lo, int hi) const {
        // The range is checked on the fallback as well, so readPanel and readMenuBar test that
        // 'id' is present first: otherwise its fallback 0 against the lower bound 1 would report a
        // range error rather than the missing attribute.
        long long v = integer(node, name, fallback);
        if (v < lo || v > hi)
            fail(node, std::string("attribute '") + name + "' must be between " + std::to_string(lo) + " and " +
                           std::to_string(hi));
        return static_cast<int>(v);
    }

    bool flag(const pugi::xml_node &node, const char *name, bool fallback) const {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        std::string v = a.value();
        // Exactly these six spellings, case included: "Yes" or "on" fails.
        if (v == "1" || v == "yes" || v == "true") return true;
        if (v == "0" || v == "no" || v == "false") return false;
        fail(node, std::string("attribute '") + name + "' must be 0 or 1");
    }

    int color(const pugi::xml_node &node, const char *name) const {
        pugi::xml_attribute a = node.attribute(name);
        // -1 marks a colour left unset (backColor, textColor, textBgColor); parseColor never
        // yields it, as it refuses negative values.
        if (!a) return -1;
        int c = 0;
        if (!parseColor(a.value(), c)) fail(node, std::string("attribute '") + name + "' is not a colour");
        return c;
    }

    int mode(const pugi::xml_node &node) const {
        std::string m = node.attribute("mode").value();
        // Absent or empty is normal; columns call this only when they carry their own mode.
        if (m.empty() || m == "normal") return VAL_NORMAL;
        if (m == "indicator") return VAL_INDICATOR;
        if (m == "hot") return VAL_HOT;
        fail(node, "mode must be normal, indicator or hot");
    }

    int justify(const pugi::xml_node &node, int fallback) const {
        std::string j = node.attribute("justify").value();
        // The caller picks the fallback: centred for tables, left for other controls, the
        // control's own justification for its columns.
        if (j.empty()) return fallback;
        if (j == "left") return VAL_LEFT_JUSTIFIED;
        if (j == "center") return VAL_CENTER_JUSTIFIED;
        if (j == "right") return VAL_RIGHT_JUSTIFIED;
        fail(node, "justify must be left, center or right");
    }

    // "MAIN_OK2" passes, "Main" and "2ND" do not; these names are joined with '_' into the full
    // names that become constants.
    static bool validConstName(const std::string &name) {
        if (name.empty() || !(std::isupper(static_cast<unsigned char>(name[0])))) return false;
        for (char c : name)
            if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                  c == '_'))
                return false;
        return true;
    }

    std::string constName(const pugi::xml_node &node) const {
        std::string name = requiredText(node, "const");
        if (!validConstName(name))
            fail(node, "constant '" + name + "' must be upper-case letters, digits and '_', starting with a letter");
        return name;
    }

    static bool validCallbackName(const std::string &name) {
        // A letter or '_' first, then letters, digits and '_': "on_ok1" passes, "1ok" and "on-ok"
        // fail.
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
        return true;
    }

    std::string callbackName(const pugi::xml_node &node) const {
        // An absent callback gives "", which every later stage reads as "none".
        std::string name = node.attribute("callback").value();
        if (!name.empty() && !validCallbackName(name)) fail(node, "callback '" + name + "' is not a function name");
        return name;
    }

    // ------------------------------------------------------------------
    std::unique_ptr<PanelFile> read() {
        // Binary mode keeps the text byte for byte as pugixml sees it, so the offsets lineOf and
        // the parse error below count in match it.
        std::ifstream in(path_, std::ios::binary);
        if (!in) throw ReadError{path_ + ": cannot open the panel file"};
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text_ = buffer.str();
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text_.data(), text_.size());
        if (!result) {
            // No node exists on a parse error, so the line is counted from the parser's offset the
            // same way lineOf does it.
            int line = 1;
            for (std::ptrdiff_t i = 0; i < result.offset && i < static_cast<std::ptrdiff_t>(text_.size()); ++i)
                if (text_[static_cast<std::size_t>(i)] == '\n') ++line;
            throw ReadError{path_ + ":" + std::to_string(line) + ": " + result.description()};
        }
        pugi::xml_node root = doc.child("uir");
        if (!root) throw ReadError{path_ + ": the root element must be <uir>"};
        auto file = std::make_unique<PanelFile>();
        file->path = path_;
        // Ids are unique per kind only: a panel and a menu bar may share an id.
        std::set<int> panelIds, barIds;
        for (pugi::xml_node node : root.children()) {
            // Comments and whitespace text between elements are skipped; any other element is an
            // error.
            if (node.type() != pugi::node_element) continue;
            std::string tag = node.name();
            if (tag == "panel") {
                auto panel = readPanel(node, false);
                if (!panelIds.insert(panel->id).second)
                    fail(node, "a second panel with id " + std::to_string(panel->id));
                file->panels.push_back(std::move(panel));
            } else if (tag == "menubar") {
                MenuBarDef bar = readMenuBar(node);
                if (!barIds.insert(bar.id).second) fail(node, "a second menu bar with id " + std::to_string(bar.id));
                file->menuBars.push_back(std::move(bar));
            } else {
                fail(node, "unknown element <" + tag + "> (expected <panel> or <menubar>)");
            }
        }
        // Checked only after the loop, so a panel may name a menu bar that appears later in the
        // file; the panel's stored line stands in for its node.
        for (const auto &panel : file->panels)
            if (!panel->menuBar.empty() && !file->findMenuBarByName(panel->menuBar))
                throw ReadError{path_ + ":" + std::to_string(panel->line) + ": panel " + panel->constName +
                                " names the menu bar '" + panel->menuBar + "', which the file does not hold"};
        // Last, as it needs the whole tree: constants from every panel and menu bar are compared
        // at once.
        checkUniqueNames(*file);
        return file;
    }

    // With `page` set this reads a tab page: only const and label are allowed, the label becomes
    // the title, and id, width and height are filled in by readControl; callback, position, close
    // and colours keep their defaults.
    std::unique_ptr<PanelDef> readPanel(const pugi::xml_node &node, bool page) {
        auto panel = std::make_unique<PanelDef>();
        panel->line = lineOf(node);
        if (page) {
            checkAttributes(node, {"const", "label"});
            panel->constName = constName(node);
            panel->title = node.attribute("label").value();
        } else {
            checkAttributes(node, {"const", "id", "title", "left", "top", "width", "height", "callback", "close",
                                   "resizable", "minwidth", "minheight", "menubar", "bgcolor"});
            panel->constName = constName(node);
            if (!node.attribute("id")) fail(node, "<panel> needs the attribute 'id'");
            panel->id = smallInt(node, "id", 0, 1, 1000000);
            panel->title = node.attribute("title").value();
            // -1, the default, is allowed for left and top alongside 0 and up.
            panel->left = smallInt(node, "left", -1, -1, 10000);
            panel->top = smallInt(node, "top", -1, -1, 10000);
            panel->width = smallInt(node, "width", 400, 20, 10000);
            panel->height = smallInt(node, "height", 300, 20, 10000);
            panel->callback = callbackName(node);
            panel->closeControl = node.attribute("close").value();
            panel->resizable = flag(node, "resizable", false);
            panel->minWidth = smallInt(node, "minwidth", 0, 0, 10000);
            panel->minHeight = smallInt(node, "minheight", 0, 0, 10000);
            panel->menuBar = node.attribute("menubar").value();
            panel->backColor = color(node, "bgcolor");
        }
        // Control ids restart at 2 on each panel and each page and follow document order: the
        // first control gets 2, the third 4.
        int nextId = 2;
        // Bare const names, unique within this panel; 'close' is checked against these, not
        // against full names.
        std::set<std::string> names;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "control")
                fail(child, std::string("unknown element <") + child.name() + "> inside a panel");
            auto control = readControl(child, panel->constName);
            if (!names.insert(control->constName).second)
                fail(child, "a second control " + control->constName + " on panel " + panel->constName);
            control->id = nextId++;
            panel->controls.push_back(std::move(control));
        }
        // Checked after every child is read, so 'close' may name a control further down.
        if (!panel->closeControl.empty() && !names.count(panel->closeControl))
            fail(node, "close names the control '" + panel->closeControl + "', which the panel does not hold");
        return panel;
    }

    std::unique_ptr<ControlDef> readControl(const pugi::xml_node &node, const std::string &panelName) {
        checkAttributes(node, {"const", "kind", "left", "top", "width", "height", "label", "labelpos", "callback",
                               "dimmed", "visible", "tooltip", "anchor", "mode", "textcolor", "textbgcolor", "bold",
                               "fontsize", "justify", "value", "min", "max", "maxlen", "checkmode", "singlechoice",
                               "image", "rows", "rowheight", "rowlabels", "rowlabelwidth", "columnlabels", "fitcolumns",
                               "highlight", "tint"});
        auto c = std::make_unique<ControlDef>();
        c->line = lineOf(node);
        c->constName = constName(node);
        // Panel MAIN and control OK give MAIN_OK; on a tab page the page's own const name is the
        // prefix.
        c->fullName = panelName + "_" + c->constName;
        c->kindName = requiredText(node, "kind");
        for (const KindName &k : kKinds)
            if (c->kindName == k.name) c->kind = k.kind;
        // A kind still 0 after the table search matched nothing.
        if (c->kind == 0) fail(node, "unknown control kind '" + c->kindName + "'");
        c->left = smallInt(node, "left", 0, 0, 10000);
        c->top = smallInt(node, "top", 0, 0, 10000);
        c->width = smallInt(node, "width", 100, 1, 10000);
        c->height = smallInt(node, "height", 22, 1, 10000);
        c->label = node.attribute("label").value();
        c->labelPos = node.attribute("labelpos").value();
        // An absent or empty labelpos means top.
        if (c->labelPos.empty()) c->labelPos = "top";
        if (c->labelPos != "top" && c->labelPos != "left" && c->labelPos != "none")
            fail(node, "labelpos must be top, left or none");
        c->callback = callbackName(node);
        c->dimmed = flag(node, "dimmed", false);
        c->visible = flag(node, "visible", true);
        c->toolTip = node.attribute("tooltip").value();
        c->anchor = node.attribute("anchor").value();
        {
            // Any mix of the four words, separated by whitespace, in any order; repeats and an
            // empty anchor are accepted.
            std::istringstream words(c->anchor);
            std::string w;
            while (words >> w)
                if (w != "left" && w != "top" && w != "right" && w != "bottom")
                    fail(node, "anchor takes the words left, top, right and bottom");
        }
        c->mode = mode(node);
        c->textColor = color(node, "textcolor");
        c->textBgColor = color(node, "textbgcolor");
        c->bold = flag(node, "bold", false);
        c->fontSize = smallInt(node, "fontsize", 0, 0, 72);
        c->justify = justify(node, c->kind == KIND_TABLE ? VAL_CENTER_JUSTIFIED : VAL_LEFT_JUSTIFIED);
        // The value is kept as written; whether it must be a colour or a whole number depends on
        // the kind and is checked below.
        if (pugi::xml_attribute v = node.attribute("value")) {
            c->hasValue = true;
            c->value = v.value();
        }
        // Defaults: sliders run from 1 to 100, progress bars keep the wide minimum with a maximum
        // of 100, every other kind runs from -2147483647 to 2147483647.
        c->minValue = integer(node, "min", c->kind == KIND_SLIDER ? 1 : -2147483647, &c->hasMin);
        c->maxValue = integer(node, "max", c->kind == KIND_SLIDER || c->kind == KIND_PROGRESS ? 100 : 2147483647,
                              &c->hasMax);
        // Compared after the defaults are applied: a slider with only max="0" fails, as its
        // default min is 1.
        if (c->minValue > c->maxValue) fail(node, "min is above max");
        c->maxLength = smallInt(node, "maxlen", 0, 0, 100000);
        c->checkMode = flag(node, "checkmode", false);
        // Single choice is on by default for trees only.
        c->singleChoice = flag(node, "singlechoice", c->kind == KIND_TREE);
        c->image = node.attribute("image").value();
        c->rows = smallInt(node, "rows", 0, 0, 100000);
        c->rowHeight = smallInt(node, "rowheight", 0, 0, 1000);
        c->rowLabels = flag(node, "rowlabels", false);
        c->rowLabelWidth = smallInt(node, "rowlabelwidth", 60, 0, 2000);
        c->columnLabels = flag(node, "columnlabels", true);
        c->fitColumns = flag(node, "fitcolumns", false);
        c->highlight = flag(node, "highlight", true);
        c->tint = flag(node, "tint", true);
        if ((c->kind == KIND_COLOR || c->kind == KIND_CANVAS) && c->hasValue) {
            int col = 0;
            // Parsed only to reject a bad colour; the result is dropped and value stays text.
            if (!parseColor(c->value, col)) fail(node, "value of a colour control must be a colour");
        }
        if (c->kind == KIND_NUMERIC || c->kind == KIND_SLIDER || c->kind == KIND_TOGGLE ||
            c->kind == KIND_CHECKBOX || c->kind == KIND_RING || c->kind == KIND_LISTBOX || c->kind == KIND_TREE)
            if (c->hasValue) integer(node, "value", 0);

        // Page names need only be unique within this one tab control.
        std::set<std::string> pageNames;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            std::string tag = child.name();
            if (tag == "item") {
                if (c->kind != KIND_RING && c->kind != KIND_LISTBOX && c->kind != KIND_TREE)
                    fail(child, "<item> belongs in a ring, listbox or tree");
                checkAttributes(child, {"value", "label"});
                ItemDef item;
                // The label attribute wins over the element text: <item>Open</item> gives the
                // label "Open".
                item.label = child.attribute("label") ? child.attribute("label").value() : child.text().get();
                // The default value is the item's position: a third item without a value gets 2,
                // whatever values the earlier items were given.
                item.value = integer(child, "value", static_cast<long long>(c->items.size()));
                c->items.push_back(item);
            } else if (tag == "column") {
                if (c->kind != KIND_TABLE) fail(child, "<column> belongs in a table");
                checkAttributes(child, {"label", "width", "type", "mode", "justify", "maxlen", "visible", "lineright"});
                ColumnDef col;
                col.label = child.attribute("label").value();
                col.width = smallInt(child, "width", 80, 0, 10000);
                std::string type = child.attribute("type").value();
                if (type.empty() || type == "string") col.cellType = VAL_CELL_STRING;
                else if (type == "numeric") col.cellType = VAL_CELL_NUMERIC;
                else if (type == "picture") col.cellType = VAL_CELL_PICTURE;
                else fail(child, "column type must be string, numeric or picture");
                // A column inherits the control's mode and justification unless it sets its own.
                col.mode = child.attribute("mode") ? mode(child) : c->mode;
                col.justify = justify(child, c->justify);
                col.maxLength = smallInt(child, "maxlen", 0, 0, 100000);
                col.visible = flag(child, "visible", true);
                col.lineRight = flag(child, "lineright", false);
                c->columns.push_back(col);
            } else if (tag == "page") {
                if (c->kind != KIND_TAB) fail(child, "<page> belongs in a tab control");
                // Pages are read as panels, each with its own control ids from 2; the page id is
                // its 1-based position, and its size is the tab control's.
                auto page = readPanel(child, true);
                if (!pageNames.insert(page->constName).second) fail(child, "a second page " + page->constName);
                page->id = static_cast<int>(c->pages.size()) + 1;
                page->width = c->width;
                page->height = c->height;
                c->pages.push_back(std::move(page));
            } else {
                fail(child, "unknown element <" + tag + "> inside a control");
            }
        }
        return c;
    }

    // nextId is shared by reference across a whole menu bar, so ids rise in depth-first document
    // order: the first menu gets 2, its first entry 3, and a separator uses up a number too.
    MenuEntryDef readMenuEntry(const pugi::xml_node &node, const std::string &parentName, int &nextId) {
        MenuEntryDef e;
        e.line = lineOf(node);
        std::string tag = node.name();
        if (tag == "separator") {
            // A separator takes no attributes, has no name and its children are not read.
            checkAttributes(node, {});
            e.type = MenuEntryDef::Separator;
            e.id = nextId++;
            return e;
        }
        if (tag == "menu") e.type = MenuEntryDef::Menu;
        else if (tag == "submenu") e.type = MenuEntryDef::Submenu;
        else if (tag == "item") e.type = MenuEntryDef::Item;
        else fail(node, "unknown element <" + tag + "> in a menu bar");
        // Menus and submenus accept only const, label and dimmed, so their callback, shortcut,
        // checkable and checked keep the empty or false defaults.
        if (e.type == MenuEntryDef::Item)
            checkAttributes(node, {"const", "label", "callback", "shortcut", "checkable", "checked", "dimmed"});
        else
            checkAttributes(node, {"const", "label", "dimmed"});
        e.constName = constName(node);
        // The chain of names: bar MENUBAR, menu FILE, item OPEN gives MENUBAR_FILE_OPEN.
        e.fullName = parentName + "_" + e.constName;
        e.id = nextId++;
        e.label = node.attribute("label").value();
        e.callback = callbackName(node);
        e.shortcut = node.attribute("shortcut").value();
        e.checkable = flag(node, "checkable", false);
        e.checked = flag(node, "checked", false);
        e.dimmed = flag(node, "dimmed", false);
        if (e.checked && !e.checkable) fail(node, "checked needs checkable=\"1\"");
        std::set<std::string> names;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            // An item with any child element fails; only menus and submenus nest.
            if (e.type == MenuEntryDef::Item) fail(child, "an <item> holds no entries (use <submenu>)");
            std::string childTag = child.name();
            if (childTag == "menu") fail(child, "<menu> belongs directly in <menubar> (use <submenu>)");
            MenuEntryDef sub = readMenuEntry(child, e.fullName, nextId);
            // Separators have an empty name, so they are left out of the repeat check.
            if (sub.type != MenuEntryDef::Separator && !names.insert(sub.constName).second)
                fail(child, "a second entry " + sub.constName + " in " + e.fullName);
            e.children.push_back(std::move(sub));
        }
        return e;
    }

    // Holds <menu> elements only; a separator directly in the bar is rejected here.
    MenuBarDef readMenuBar(const pugi::xml_node &node) {
        checkAttributes(node, {"const", "id"});
        MenuBarDef bar;
        bar.line = lineOf(node);
        bar.constName = constName(node);
        if (!node.attribute("id")) fail(node, "<menubar> needs the attribute 'id'");
        bar.id = smallInt(node, "id", 0, 1, 1000000);
        int nextId = 2;
        std::set<std::string> names;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "menu") fail(child, "a <menubar> holds <menu> elements only");
            MenuEntryDef menu = readMenuEntry(child, bar.constName, nextId);
            if (!names.insert(menu.constName).second) fail(child, "a second menu " + menu.constName);
            bar.menus.push_back(std::move(menu));
        }
        return bar;
    }

    // A name repeated with the same id is accepted: two tab controls whose first pages are both
    // named P give P for 1 twice, and their first controls P_X for 2 twice.
    void checkUniqueNames(const PanelFile &file) const {
        std::map<std::string, int> seen;
        for (const auto &[name, value] : constantsOf(file)) {
            auto [it, fresh] = seen.emplace(name, value);
            if (!fresh && it->second != value)
                throw ReadError{path_ + ": the constant " + name + " stands for two different things"};
        }
    }

private:
    std::string path_;
    std::string text_;
};

// Order: the panel, then each control, each followed by the constants of its pages and their
// controls; a page's controls are prefixed with the page's name.
void addPanelConstants(const PanelDef &panel, std::vector<std::pair<std::string, int>> &out) {
    out.emplace_back(panel.constName, panel.id);
    for (const auto &c : panel.controls) {
        out.emplace_back(panel.constName + "_" + c->constName, c->id);
        for (const auto &page : c->pages) addPanelConstants(*page, out);
    }
}

void addMenuConstants(const MenuEntryDef &e, std::vector<std::pair<std::string, int>> &out) {
    // Separators are not named, so they give no constant.
    if (e.type == MenuEntryDef::Separator) return;
    out.emplace_back(e.fullName, e.id);
    for (const auto &child : e.children) addMenuConstants(child, out);
}

void addPanelCallbacks(const PanelDef &panel, std::vector<CallbackUse> &out) {
    // The letter tells the kind of user: 'p' panel, 'c' control, 'm' menu item. A page never reads
    // a callback, so pages add only their controls' callbacks.
    if (!panel.callback.empty()) out.push_back({panel.callback, "panel " + panel.constName, 'p'});
    for (const auto &c : panel.controls) {
        if (!c->callback.empty()) out.push_back({c->callback, "control " + c->fullName, 'c'});
        for (const auto &page : c->pages) addPanelCallbacks(*page, out);
    }
}

void addMenuCallbacks(const MenuEntryDef &e, std::vector<CallbackUse> &out) {
    if (!e.callback.empty()) out.push_back({e.callback, "menu item " + e.fullName, 'm'});
    for (const auto &child : e.children) addMenuCallbacks(child, out);
}

} // namespace

// Searches only the panel's own controls, not those on its tab pages, whose ids repeat from 2.
const ControlDef *PanelDef::findControl(int wanted) const {
    for (const auto &c : controls)
        if (c->id == wanted) return c.get();
    return nullptr;
}

// Only top-level panels; tab pages are reached through their controls.
const PanelDef *PanelFile::findPanel(int wanted) const {
    for (const auto &p : panels)
        if (p->id == wanted) return p.get();
    return nullptr;
}

const MenuBarDef *PanelFile::findMenuBar(int wanted) const {
    for (const auto &b : menuBars)
        if (b.id == wanted) return &b;
    return nullptr;
}

const MenuBarDef *PanelFile::findMenuBarByName(const std::string &name) const {
    for (const auto &b : menuBars)
        if (b.constName == name) return &b;
    return nullptr;
}

std::unique_ptr<PanelFile> readPanelFile(const std::string &path, std::string &error) {
    try {
        Reader reader(path);
        return reader.read();
    } catch (const ReadError &e) {
        error = e.message;
        return nullptr;
    }
}

std::vector<std::pair<std::string, int>> constantsOf(const PanelFile &file) {
    std::vector<std::pair<std::string, int>> out;
    // Panels first, then each menu bar followed by its entries; checkUniqueNames walks this same
    // list.
    for (const auto &panel : file.panels) addPanelConstants(*panel, out);
    for (const auto &bar : file.menuBars) {
        out.emplace_back(bar.constName, bar.id);
        for (const auto &menu : bar.menus) addMenuConstants(menu, out);
    }
    return out;
}

std::vector<CallbackUse> callbacksOf(const PanelFile &file) {
    std::vector<CallbackUse> out;
    for (const auto &panel : file.panels) addPanelCallbacks(*panel, out);
    for (const auto &bar : file.menuBars)
        for (const auto &menu : bar.menus) addMenuCallbacks(menu, out);
    return out;
}

int readLabelFile(const std::string &path, LabelFile &labels, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    // On a failed open the old texts are kept, as they are cleared only after opening succeeds; a
    // format error later returns with the lines read so far already stored.
    if (!in) {
        error = path + ": cannot open the label file";
        return UIE_LABEL_FILE_MISSING;
    }
    labels.texts.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Lines ended by CR LF lose the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark at the start of the file is dropped before the line is read.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        std::size_t start = line.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is '#' or ';' are skipped.
        if (start == std::string::npos || line[start] == '#' || line[start] == ';') continue;
        // The first '=' splits the line, so "A=b=c" gives the key A and the text "b=c".
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected KEY=text";
            return UIE_BAD_LABEL_FILE;
        }
        std::string key = line.substr(start, eq - start);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        if (key.empty()) {
            error = path + ":" + std::to_string(number) + ": a line with no key";
            return UIE_BAD_LABEL_FILE;
        }
        std::string text = line.substr(eq + 1);
        // Everything after '=' is the text, except the one space people put
        // after it for readability.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        // Every "<nl>" becomes a line break: "One<nl>Two" gives two lines.
        for (std::size_t at; (at = text.find("<nl>")) != std::string::npos;) text.replace(at, 4, "\n");
        // A later line with the same key replaces the earlier text.
        labels.texts[key] = text;
    }
    return 0;
}

namespace {

// Items give .item0 upwards, counted from 0; columns .col1 upwards and rows .row1 up to `rows`,
// counted from 1; every control also has a .tooltip key.
void addLabelKeys(const PanelDef &panel, std::set<std::string> &keys) {
    keys.insert(panel.constName);
    for (const auto &c : panel.controls) {
        keys.insert(c->fullName);
        keys.insert(c->fullName + ".tooltip");
        for (std::size_t i = 0; i < c->items.size(); ++i) keys.insert(c->fullName + ".item" + std::to_string(i));
        for (std::size_t i = 0; i < c->columns.size(); ++i) keys.insert(c->fullName + ".col" + std::to_string(i + 1));
        for (int r = 1; r <= c->rows; ++r) keys.insert(c->fullName + ".row" + std::to_string(r));
        for (const auto &page : c->pages) addLabelKeys(*page, keys);
    }
}

void addMenuLabelKeys(const MenuEntryDef &e, std::set<std::string> &keys) {
    if (e.type == MenuEntryDef::Separator) return;
    keys.insert(e.fullName);
    for (const auto &child : e.children) addMenuLabelKeys(child, keys);
}

} // namespace

// Reports keys of the label file that no panel, control or menu entry gives; keys the file lacks
// are not reported.
std::vector<std::string> unknownLabelKeys(const PanelFile &file, const LabelFile &labels) {
    std::set<std::string> keys;
    for (const auto &panel : file.panels) addLabelKeys(*panel, keys);
    for (const auto &bar : file.menuBars)
        for (const auto &menu : bar.menus) addMenuLabelKeys(menu, keys);
    std::vector<std::string> unknown;
    for (const auto &[key, text] : labels.texts)
        if (!keys.count(key)) unknown.push_back(key);
    return unknown;
}

bool parseColor(const std::string &text, int &color) {
    // "transparent" is taken as a word, "0x" or "#" mark hexadecimal, anything else is decimal:
    // "#FF" gives 255, "0x10" and "16" give 16, while "", "#" and "12ab" fail.
    if (text == "transparent") {
        color = VAL_TRANSPARENT;
        return true;
    }
    std::string digits = text;
    int base = 10;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
        digits.erase(0, 2);
        base = 16;
    } else if (!digits.empty() && digits[0] == '#') {
        digits.erase(0, 1);
        base = 16;
    }
    if (digits.empty()) return false;
    char *end = nullptr;
    long v = std::strtol(digits.c_str(), &end, base);
    // Only values from 0 up to VAL_TRANSPARENT are colours, and the whole text must be digits of
    // the base.
    if (*end != '\0' || v < 0 || v > VAL_TRANSPARENT) return false;
    color = static_cast<int>(v);
    return true;
}

} // namespace paneldef
