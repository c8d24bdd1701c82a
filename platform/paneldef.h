// Reading the panel definition files (panels/*.uir, format in
// panels/README.md) and their label files (lng/*_lng<N>.lwl).
//
// Used twice: by the build-time generator of the control constants, and by
// the loader that builds the widgets. Both see the same numbering, so the
// constants compiled into the program always match the files read at run
// time (as long as the files are not edited after the build; the loader
// checks every name it resolves).
//
// Texts in the definitions are kept as UTF-8 here; the loader converts.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace paneldef {

struct ItemDef {          // list / ring / tree item
    std::string label;
    long long value = 0;
};

struct ColumnDef {        // table column
    std::string label;
    int width = 80;
    int cellType = 0;     // VAL_CELL_...
    int mode = 0;         // VAL_NORMAL, VAL_INDICATOR, VAL_HOT
    int justify = 0;      // VAL_..._JUSTIFIED
    int maxLength = 0;
    bool visible = true;
    bool lineRight = false;
};

struct PanelDef;

struct ControlDef {
    std::string constName;  // as written ("TABLE")
    std::string fullName;   // generated constant ("WORKSPACE_TABLE")
    int id = 0;
    int kind = 0;           // KIND_...
    std::string kindName;
    int left = 0, top = 0, width = 0, height = 0;
    std::string label;
    std::string labelPos;   // "top", "left", "none"
    std::string callback;
    bool dimmed = false;
    bool visible = true;
    std::string toolTip;
    std::string anchor;     // subset of "left top right bottom"
    int mode = 0;           // VAL_NORMAL / VAL_INDICATOR / VAL_HOT
    int textColor = -1;     // -1: the style's own
    int textBgColor = -1;
    bool bold = false;
    int fontSize = 0;       // 0: the default
    int justify = 0;
    // value-ish
    bool hasValue = false;
    std::string value;      // as written; interpreted by kind
    long long minValue = 0, maxValue = 100;
    bool hasMin = false, hasMax = false;
    int maxLength = 0;
    bool checkMode = false;
    bool singleChoice = false;
    std::string image;      // picture
    std::vector<ItemDef> items;
    // table
    std::vector<ColumnDef> columns;
    int rows = 0;
    int rowHeight = 0;      // 0: the default
    bool rowLabels = false;
    int rowLabelWidth = 60;
    bool columnLabels = true;
    bool fitColumns = false;  // the visible columns share the table's width
    bool highlight = true;    // 0: no current-cell frame or selection tint
    bool tint = true;         // 0: the frame only, no tint over selected cells
    // tab
    std::vector<std::unique_ptr<PanelDef>> pages;
    int line = 0;           // source line, for messages
};

struct PanelDef {
    std::string constName;  // "WORKSPACE", or the page's "TABPANEL_1"
    int id = 0;
    std::string title;      // for a tab page: the page label
    int left = -1, top = -1; // -1: centred on the screen
    int width = 400, height = 300;
    std::string callback;
    std::string closeControl;
    bool resizable = false;
    int minWidth = 0, minHeight = 0; // resizable: the smallest size (0: a small default)
    std::string menuBar;    // constant of a menu bar of the same file
    int backColor = -1;
    std::vector<std::unique_ptr<ControlDef>> controls;
    int line = 0;
    const ControlDef *findControl(int id) const;
};

struct MenuEntryDef {      // a menu, an item, a submenu or a separator
    enum Type { Menu, Item, Submenu, Separator } type = Item;
    std::string constName;
    std::string fullName;
    int id = 0;
    std::string label;
    std::string callback;
    std::string shortcut;  // as Qt reads it: "Ctrl+S", "F1"
    bool checkable = false;
    bool checked = false;
    bool dimmed = false;
    std::vector<MenuEntryDef> children;
    int line = 0;
};

struct MenuBarDef {
    std::string constName;
    int id = 0;
    std::vector<MenuEntryDef> menus;
    int line = 0;
};

struct PanelFile {
    std::string path;
    std::vector<std::unique_ptr<PanelDef>> panels;
    std::vector<MenuBarDef> menuBars;
    const PanelDef *findPanel(int id) const;
    const MenuBarDef *findMenuBar(int id) const;
    const MenuBarDef *findMenuBarByName(const std::string &name) const;
};

// Reads and checks a panel file. On failure returns null and puts a message
// naming the file and line into `error`.
std::unique_ptr<PanelFile> readPanelFile(const std::string &path, std::string &error);

// Every (constant name, value) of the file, in file order.
std::vector<std::pair<std::string, int>> constantsOf(const PanelFile &file);

// Every callback the file names: (callback, what names it, form) with form
// 'c' control, 'p' panel, 'm' menu item.
struct CallbackUse {
    std::string callback;
    std::string owner;
    char form = 'c';
};
std::vector<CallbackUse> callbacksOf(const PanelFile &file);

// A label file: key -> text (UTF-8, "<nl>" already turned into line breaks).
struct LabelFile {
    std::map<std::string, std::string> texts;
};
// 0 on success; UIE_LABEL_FILE_MISSING when it cannot be opened,
// UIE_BAD_LABEL_FILE (with `error`) when a line is not "KEY=text".
int readLabelFile(const std::string &path, LabelFile &labels, std::string &error);
// Keys of the label file that name nothing in the panel file.
std::vector<std::string> unknownLabelKeys(const PanelFile &file, const LabelFile &labels);

// Colour text: "0xRRGGBB", "#RRGGBB", a decimal number or "transparent".
bool parseColor(const std::string &text, int &color);

} // namespace paneldef
