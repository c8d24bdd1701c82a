// The user-interface library the program is written against.
//
// Panels, controls, menus and popups are addressed by integer handles: a
// panel handle from LoadPanel, the control and menu-item constants generated
// from the panel files (generated/panels/<file>.h), a menu-bar handle from
// LoadMenuBar. Every operation returns 0 (or a handle / count) on success and
// a negative UIE_ status on failure, so callers can keep the plain integer
// checks they use everywhere else.
//
// All texts passed in and out are Windows-1250 bytes, like every text inside
// the program; the layer converts at the widgets.
//
// Semantics the program relies on:
//  - a callback fires only for what the user does, never for a value or an
//    attribute the program sets;
//  - QuitUserInterface ends the innermost RunUserInterface; loops nest, and a
//    quit requested inside a callback takes effect when the callback returns;
//  - InstallPopup makes the panel modal (only the top popup takes input)
//    until RemovePopup;
//  - a panel may be discarded inside one of its own callbacks (the widgets
//    go away once the event that called it is finished);
//  - RunPopupMenu calls the chosen item's callback before it returns.
//
// No Qt type appears here: code above the platform layer never sees Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Status codes (all negative)
// ---------------------------------------------------------------------------
inline constexpr int UIE_NO_ERROR = 0;
inline constexpr int UIE_NO_APPLICATION = -1;      // no QApplication exists
inline constexpr int UIE_PANEL_FILE_MISSING = -2;  // the panel file cannot be opened
inline constexpr int UIE_BAD_PANEL_FILE = -3;      // the panel file is not a valid definition
inline constexpr int UIE_NO_SUCH_PANEL = -4;       // no panel / menu bar with that id in the file
inline constexpr int UIE_LABEL_FILE_MISSING = -5;  // the label (language) file cannot be opened
inline constexpr int UIE_BAD_LABEL_FILE = -6;      // the label file cannot be read
inline constexpr int UIE_UNKNOWN_CALLBACK = -7;    // the file names a callback the program lacks
inline constexpr int UIE_BAD_HANDLE = -8;          // no such panel or menu bar
inline constexpr int UIE_BAD_CONTROL = -9;         // no such control / menu item
inline constexpr int UIE_BAD_ATTRIBUTE = -10;      // attribute not valid for that kind
inline constexpr int UIE_BAD_TYPE = -11;           // value of the wrong type for that control
inline constexpr int UIE_BAD_INDEX = -12;          // item, row, column or line out of range
inline constexpr int UIE_NOT_A_POPUP = -13;        // RemovePopup with no such popup
inline constexpr int UIE_IMAGE_FILE = -14;         // image file missing or unreadable
inline constexpr int UIE_PRINT_FAILED = -15;       // the printer could not be used
inline constexpr int UIE_VALUE_NOT_FOUND = -16;    // no list item holds that value

// A short English text for a status; GetUIErrorDetail gives the specifics of
// the last failure (file, line, name), also written to standard error by the
// loaders.
std::string GetUILErrorString(int status);
std::string GetUIErrorDetail();

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------
inline constexpr int EVENT_NONE = 0;
inline constexpr int EVENT_COMMIT = 1;             // button pressed, item committed, Enter in a string
inline constexpr int EVENT_VAL_CHANGED = 2;        // the user changed the value
inline constexpr int EVENT_LEFT_CLICK = 3;         // data1 = panel y, data2 = panel x
inline constexpr int EVENT_LEFT_DOUBLE_CLICK = 4;  // preceded by its left click
inline constexpr int EVENT_RIGHT_CLICK = 5;
inline constexpr int EVENT_RIGHT_DOUBLE_CLICK = 6; // preceded by its right click
inline constexpr int EVENT_KEYPRESS = 7;           // data1 = key code (KEY_... or a character), data2 = modifiers
inline constexpr int EVENT_GOT_FOCUS = 8;
inline constexpr int EVENT_LOST_FOCUS = 9;
inline constexpr int EVENT_ACTIVE_CELL_CHANGE = 10; // data1 = new row, data2 = new column
inline constexpr int EVENT_ACTIVE_TAB_CHANGE = 11;  // data1 = old page, data2 = new page
inline constexpr int EVENT_CLOSE = 12;              // panel callback: the window's close box (see panels/README.md)

// What each kind of control delivers (only for what the person does; a
// dimmed or indicator-mode control delivers nothing, except tables):
//   command                      COMMIT
//   toggle, checkbox             VAL_CHANGED, COMMIT
//   ring                         VAL_CHANGED (choice differs), COMMIT (every choice)
//   listbox                      LEFT_CLICK / RIGHT_CLICK on items, VAL_CHANGED (current item),
//                                LEFT_DOUBLE_CLICK then COMMIT, COMMIT on Enter,
//                                VAL_CHANGED + COMMIT when a check mark is ticked
//   tree                         as listbox, and COMMIT after every VAL_CHANGED
//   string, password             VAL_CHANGED per edit; COMMIT on Enter, or on leaving it after an edit
//   numeric                      VAL_CHANGED, COMMIT (arrows, Enter, leaving it after typing)
//   slider                       VAL_CHANGED while moving, COMMIT when let go (keys: both)
//   textbox                      VAL_CHANGED per edit, COMMIT on leaving it after an edit
//   textmsg, picture, color,     LEFT_CLICK, LEFT_DOUBLE_CLICK, RIGHT_CLICK
//   canvas
//   tab                          ACTIVE_TAB_CHANGE
//   table                        LEFT_CLICK, LEFT_DOUBLE_CLICK, RIGHT_CLICK, RIGHT_DOUBLE_CLICK (panel y, x;
//                                GetTableCellFromPoint gives the cell), ACTIVE_CELL_CHANGE (row, column),
//                                VAL_CHANGED then COMMIT (row, column) when a hot cell was typed into
//   every kind                   KEYPRESS while it has the focus (then the panel callback gets it),
//                                GOT_FOCUS / LOST_FOCUS when the person moves the focus (mouse, Tab)
// A callback that returns non-zero for a key press or a click swallows it
// (the control does not act on it; a key does not reach the panel callback).

// Key codes of EVENT_KEYPRESS. A printable character arrives as its
// Windows-1250 byte value (1..255); keys below are above that range. A key
// press never carries the lead byte of a double-byte character.
inline constexpr int KEY_ESCAPE = 0x1000;
inline constexpr int KEY_ENTER = 0x1001;
inline constexpr int KEY_TAB = 0x1002;
inline constexpr int KEY_BACKSPACE = 0x1003;
inline constexpr int KEY_DELETE = 0x1004;
inline constexpr int KEY_UP = 0x1005;
inline constexpr int KEY_DOWN = 0x1006;
inline constexpr int KEY_LEFT = 0x1007;
inline constexpr int KEY_RIGHT = 0x1008;
inline constexpr int KEY_F1 = 0x1011; // KEY_F1 + n - 1 is function key n (1..12)

// Keyboard modifier bits (GetKeyModifiers, the data2 of a key press).
inline constexpr int MOD_SHIFT = 1;
inline constexpr int MOD_CTRL = 2;
inline constexpr int MOD_ALT = 4;

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
using PanelCallbackPtr = int (*)(int panel, int event, void *callbackData, int eventData1, int eventData2);
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void *callbackData, int panel);

// Callbacks named in the panel files are looked up by name when a panel is
// loaded; the program registers each one once at start-up. A panel file that
// names a callback not registered (or registered with another form) does not
// load: UIE_UNKNOWN_CALLBACK with the name in GetUIErrorDetail.
void RegisterCallback(const std::string &name, CtrlCallbackPtr callback);
void RegisterCallback(const std::string &name, PanelCallbackPtr callback);
void RegisterCallback(const std::string &name, MenuCallbackPtr callback);
#define REGISTER_CALLBACK(function) RegisterCallback(#function, function)
bool IsCallbackRegistered(const std::string &name);
// The names of every registered callback, in name order.
std::vector<std::string> GetRegisteredCallbackNames();

// Every callback a panel file names that is not registered, as
// "file: owner names 'Callback'" lines (empty when all are present). Lets a
// test prove that every shipped panel loads.
std::vector<std::string> FindUnregisteredCallbacks(const std::string &panelFile);

// Callbacks set at run time (in addition to, or instead of, the file's).
int InstallCtrlCallback(int panel, int control, CtrlCallbackPtr callback, void *callbackData);
int InstallPanelCallback(int panel, PanelCallbackPtr callback, void *callbackData);

// ---------------------------------------------------------------------------
// Panels and loops
// ---------------------------------------------------------------------------
// Panel files are looked up in the panel directory ("panels" under the
// working directory unless set). The file name is the one the program uses,
// e.g. "workspace.uir".
void SetPanelDirectory(const std::string &directory);
std::string GetPanelDirectory();

// Loads panel `panelId` of the file; parentPanel 0 makes a top-level window,
// otherwise the panel is placed inside the parent. Returns the handle (> 0)
// or a negative status.
int LoadPanel(int parentPanel, const std::string &fileName, int panelId);
// The same with the texts of a label file (the path as given, relative to
// the working directory). A missing label file gives UIE_LABEL_FILE_MISSING.
int LoadLocalizedPanel(int parentPanel, const std::string &fileName, int panelId,
                       const std::string &labelFile);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
// Modal until RemovePopup; popups stack. RemovePopup(0) removes the top one,
// RemovePopup(panel) that panel's popup (hidden, not discarded).
int InstallPopup(int panel);
int RemovePopup(int panel);
// Serves events until QuitUserInterface; returns the code given to it.
int RunUserInterface();
int QuitUserInterface(int returnCode);
int ProcessDrawEvents();
int ProcessSystemEvents();
int GetActivePanel();
int SetActivePanel(int panel);

// Panel attributes (values below under "Attributes").
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const std::string &value);
int SetPanelAttribute(int panel, int attribute, const char *value);
int GetPanelAttribute(int panel, int attribute, int &value);
int GetPanelAttribute(int panel, int attribute, std::string &value);

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------
// Panels
inline constexpr int ATTR_TITLE = 100;           // text
inline constexpr int ATTR_LEFT = 101;            // int, panel: screen; control: panel coordinates
inline constexpr int ATTR_TOP = 102;
inline constexpr int ATTR_WIDTH = 103;
inline constexpr int ATTR_HEIGHT = 104;
inline constexpr int ATTR_VISIBLE = 105;         // int 0/1 (panels and controls)
inline constexpr int ATTR_BACKCOLOR = 106;       // colour: panel background; swatch/canvas colour
inline constexpr int ATTR_MENU_BAR = 107;        // panel: handle of its menu bar (read only), 0 = none
inline constexpr int ATTR_CALLBACK_DATA = 108;   // void* (panel and control); use the void* overloads
// Controls
inline constexpr int ATTR_DIMMED = 200;          // int 0/1; also menu items
inline constexpr int ATTR_TEXT_COLOR = 201;      // colour; also table cells
inline constexpr int ATTR_TEXT_BGCOLOR = 202;    // colour; also table cells and list items
inline constexpr int ATTR_LABEL_TEXT = 203;      // text: caption / label; table column and row labels; tab pages
inline constexpr int ATTR_MAX_ENTRY_LENGTH = 204;// int characters, 0 = no limit; string and table column
inline constexpr int ATTR_CTRL_MODE = 205;       // VAL_NORMAL, VAL_INDICATOR, VAL_HOT
inline constexpr int ATTR_CHECK_MODE = 206;      // list box: 1 = check marks shown
inline constexpr int ATTR_MIN_VALUE = 207;       // numeric and slider
inline constexpr int ATTR_MAX_VALUE = 208;
inline constexpr int ATTR_ENABLE_POPUP_MENU = 209; // table: 0 = no built-in context menu (right clicks reach the program)
inline constexpr int ATTR_SINGLE_CHOICE = 210;   // tree: 1 = one chosen item, highlighted and marked
inline constexpr int ATTR_CTRL_KIND = 211;       // read only: one of the KIND_ values
// Tables: whole table
inline constexpr int ATTR_ROW_LABELS_VISIBLE = 300;
inline constexpr int ATTR_COLUMN_LABELS_VISIBLE = 301;
inline constexpr int ATTR_ROW_LABELS_WIDTH = 302;
// Read only: the height of the column labels and the table's frame, so a
// table shows n rows of height h without scrolling when it is this + n * h high.
inline constexpr int ATTR_COLUMN_LABELS_HEIGHT = 303;
// Tables: columns and rows
inline constexpr int ATTR_COLUMN_WIDTH = 310;
inline constexpr int ATTR_COLUMN_VISIBLE = 311;
inline constexpr int ATTR_ROW_HEIGHT = 312;
inline constexpr int ATTR_SIZE_MODE = 313;       // row: VAL_USE_EXPLICIT_SIZE or VAL_SIZE_TO_TEXT
// Tables: cells (also settable on a whole column: the cells inserted later copy it)
inline constexpr int ATTR_CELL_TYPE = 320;       // VAL_CELL_STRING, VAL_CELL_NUMERIC, VAL_CELL_PICTURE
inline constexpr int ATTR_CELL_MODE = 321;       // VAL_NORMAL (editable as the column), VAL_INDICATOR, VAL_HOT
inline constexpr int ATTR_CELL_JUSTIFY = 322;    // VAL_LEFT_JUSTIFIED, VAL_CENTER_JUSTIFIED, VAL_RIGHT_JUSTIFIED
inline constexpr int ATTR_CELL_LINE_UNDER = 323; // int 0/1: the line under the cell (the hour lines)
inline constexpr int ATTR_CELL_LINE_RIGHT = 324; // int 0/1: the line at the cell's right (set by panel files)
// List items
inline constexpr int ATTR_ITEM_COLOR = 330;      // colour of an item's mark (trees: legends)

// Tool tips (SetCtrlToolTipAttribute)
inline constexpr int CTRL_TOOLTIP_ATTR_TEXT = 400;
inline constexpr int CTRL_TOOLTIP_ATTR_ENABLE = 401;

// Menu items (SetMenuBarAttribute)
inline constexpr int ATTR_CHECKED = 500;         // int 0/1
inline constexpr int ATTR_ITEM_NAME = 501;       // text

// Values
inline constexpr int VAL_NORMAL = 0;
inline constexpr int VAL_INDICATOR = 1;
inline constexpr int VAL_HOT = 2;
inline constexpr int VAL_CELL_STRING = 0;
inline constexpr int VAL_CELL_NUMERIC = 1;
inline constexpr int VAL_CELL_PICTURE = 2;
inline constexpr int VAL_LEFT_JUSTIFIED = 0;
inline constexpr int VAL_CENTER_JUSTIFIED = 1;
inline constexpr int VAL_RIGHT_JUSTIFIED = 2;
inline constexpr int VAL_USE_EXPLICIT_SIZE = 0;
inline constexpr int VAL_SIZE_TO_TEXT = 1;
// Colours are 0xRRGGBB; VAL_TRANSPARENT means no colour.
inline constexpr int VAL_TRANSPARENT = 0x1000000;
inline constexpr int VAL_WHITE = 0xFFFFFF;
inline constexpr int VAL_BLACK = 0x000000;

// Control kinds (ATTR_CTRL_KIND; the names used in the panel files in brackets)
inline constexpr int KIND_COMMAND = 1;    // "command"   command button
inline constexpr int KIND_TOGGLE = 2;     // "toggle"    toggle button (int 0/1)
inline constexpr int KIND_CHECKBOX = 3;   // "checkbox"  (int 0/1)
inline constexpr int KIND_RING = 4;       // "ring"      drop-down list of label + value
inline constexpr int KIND_LISTBOX = 5;    // "listbox"   visible list (check marks optional)
inline constexpr int KIND_TREE = 6;       // "tree"      flat tree used as a list, per-item colours
inline constexpr int KIND_STRING = 7;     // "string"    one-line text input
inline constexpr int KIND_PASSWORD = 8;   // "password"  masked string
inline constexpr int KIND_NUMERIC = 9;    // "numeric"   integer input (indicator mode: display)
inline constexpr int KIND_TEXTMSG = 10;   // "textmsg"   fixed text, clickable through its callback
inline constexpr int KIND_COLOR = 11;     // "color"     colour swatch; value = colour
inline constexpr int KIND_CANVAS = 12;    // "canvas"    coloured field; value = colour
inline constexpr int KIND_SLIDER = 13;    // "slider"    integer slider
inline constexpr int KIND_PROGRESS = 14;  // "progress"  progress slide, double 0..100
inline constexpr int KIND_TEXTBOX = 15;   // "textbox"   multi-line text
inline constexpr int KIND_PICTURE = 16;   // "picture"   image from a file
inline constexpr int KIND_TAB = 17;       // "tab"       tab control; each page is a panel
inline constexpr int KIND_TABLE = 18;     // "table"
inline constexpr int KIND_FRAME = 19;     // "frame"     a captioned box around other controls; no value

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------
// Values: int for rings, lists (the chosen item's value), numeric, checkbox,
// toggle, slider, colour swatch and canvas; text for string, password, text
// message, text box (replaces the text) and a button's caption; double for
// the progress slide (ints are accepted for any numeric control); a pointer
// for a list whose item values are record references. Setting a list or
// ring to a value no item holds leaves its choice as it was and returns
// UIE_VALUE_NOT_FOUND; reading an empty list returns UIE_BAD_INDEX and leaves
// the variable untouched.
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const std::string &value);
int SetCtrlVal(int panel, int control, const char *value);
int SetCtrlVal(int panel, int control, const void *value);
int GetCtrlVal(int panel, int control, int &value);
int GetCtrlVal(int panel, int control, double &value);
int GetCtrlVal(int panel, int control, std::string &value);
int GetCtrlVal(int panel, int control, void *&value);
// Into a fixed-width record field: cut to fit, always terminated.
int GetCtrlVal(int panel, int control, char *buffer, std::size_t bufferSize);

template <std::size_t N> int GetCtrlVal(int panel, int control, char (&buffer)[N]) {
    return GetCtrlVal(panel, control, buffer, N);
}
// A char pointer is a text buffer, never a record reference: pass the array
// itself, or the buffer and its size.
int GetCtrlVal(int panel, int control, char *&value) = delete;
template <typename T> int GetCtrlVal(int panel, int control, T *&value) {
    void *v = nullptr;
    int status = GetCtrlVal(panel, control, v);
    if (status >= 0) value = static_cast<T *>(v);
    return status;
}

int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, const std::string &value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *value);
int SetCtrlAttribute(int panel, int control, int attribute, void *value); // ATTR_CALLBACK_DATA
int GetCtrlAttribute(int panel, int control, int attribute, int &value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string &value);
int GetCtrlAttribute(int panel, int control, int attribute, void *&value);

int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel, int &control);
int SetCtrlToolTipAttribute(int panel, int control, int attribute, int value);
int SetCtrlToolTipAttribute(int panel, int control, int attribute, const std::string &value);
int SetCtrlToolTipAttribute(int panel, int control, int attribute, const char *value);

// ---------------------------------------------------------------------------
// Lists, rings and trees (indices from 0)
// ---------------------------------------------------------------------------
int ClearListCtrl(int panel, int control);
// index -1 appends. The value is an integer or a record reference.
int InsertListItem(int panel, int control, int index, const std::string &label, int value);
int InsertListItem(int panel, int control, int index, const std::string &label, const void *value);
int DeleteListItem(int panel, int control, int index, int count); // count -1: to the end
int ReplaceListItem(int panel, int control, int index, const std::string &label, int value);
int ReplaceListItem(int panel, int control, int index, const std::string &label, const void *value);
int GetNumListItems(int panel, int control, int &count);
int GetCtrlIndex(int panel, int control, int &index);   // -1 when the list is empty
int SetCtrlIndex(int panel, int control, int index);
int GetLabelFromIndex(int panel, int control, int index, std::string &label);
int GetLabelLengthFromIndex(int panel, int control, int index, int &length);
int GetValueFromIndex(int panel, int control, int index, int &value);
int GetValueFromIndex(int panel, int control, int index, void *&value);
// The index of the first item holding the value; UIE_VALUE_NOT_FOUND if none.
int GetIndexFromValue(int panel, int control, int &index, int value);
int GetIndexFromValue(int panel, int control, int &index, const void *value);
int IsListItemChecked(int panel, int control, int index, int &checked);
int CheckListItem(int panel, int control, int index, int checked);
int SetListItemAttribute(int panel, int control, int index, int attribute, int value);
int GetListItemAttribute(int panel, int control, int index, int attribute, int &value);

// ---------------------------------------------------------------------------
// Tables (rows and columns from 1; a cell is Point{column, row})
// ---------------------------------------------------------------------------
struct Point {
    int x = 0; // column, or horizontal coordinate
    int y = 0; // row, or vertical coordinate
};
struct Rect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

// A text typed into a string, password or text box, or into a string cell
// of a table, holding letters Windows-1250 has no place for: reading it
// would store each as '?'. Found on the screen, where the text is whole.
struct TypedLetterLoss {
    int panel = 0;
    int control = 0;
    Point cell;               // table: column and row from 1; else {0, 0}
    std::string field;        // the control's or the column's caption (Windows-1250)
    std::string letters;      // the letters that would be lost, each once (UTF-8); a '*' each for a password
    std::string text;         // the whole text as typed (UTF-8); as many '*' for a password
};
// Every such text on the panel and on the panels inside it (tab pages),
// controls in the order of their ids; indicators are not typed into.
std::vector<TypedLetterLoss> FindTypedLetterLoss(int panel);

inline Point MakePoint(int x, int y) { return Point{x, y}; }
inline Rect MakeRect(int top, int left, int height, int width) { return Rect{top, left, height, width}; }

// index -1 appends; new cells take the column's cell attributes.
int InsertTableRows(int panel, int control, int index, int count);
int DeleteTableRows(int panel, int control, int index, int count); // count -1: to the end
int GetNumTableRows(int panel, int control, int &count);
int InsertTableColumns(int panel, int control, int index, int count);
int DeleteTableColumns(int panel, int control, int index, int count);
int GetNumTableColumns(int panel, int control, int &count);

int SetTableCellVal(int panel, int control, Point cell, int value);
int SetTableCellVal(int panel, int control, Point cell, const std::string &value);
int SetTableCellVal(int panel, int control, Point cell, const char *value);
int SetTableCellVal(int panel, int control, Point cell, const void *value);
int GetTableCellVal(int panel, int control, Point cell, int &value);
int GetTableCellVal(int panel, int control, Point cell, std::string &value);
int GetTableCellVal(int panel, int control, Point cell, void *&value);
int GetTableCellVal(int panel, int control, Point cell, char *buffer, std::size_t bufferSize);
// A string cell as the planner sees it: Windows-1250, with each letter
// Windows-1250 lacks kept as a mark of utf8ForDisplay. GetTableCellVal gives
// what the program stores ('?' for such a letter). A text with marks given
// to SetTableCellVal shows those letters again, and stores '?' for them.
int GetTableCellShownVal(int panel, int control, Point cell, std::string &shown);
template <std::size_t N> int GetTableCellVal(int panel, int control, Point cell, char (&buffer)[N]) {
    return GetTableCellVal(panel, control, cell, buffer, N);
}
int GetTableCellVal(int panel, int control, Point cell, char *&value) = delete;
template <typename T> int GetTableCellVal(int panel, int control, Point cell, T *&value) {
    void *v = nullptr;
    int status = GetTableCellVal(panel, control, cell, v);
    if (status >= 0) value = static_cast<T *>(v);
    return status;
}
// A picture cell shows a bitmap (GetBitmapFromFile); 0 removes the picture.
int SetTableCellPicture(int panel, int control, Point cell, int bitmap);

int SetTableCellAttribute(int panel, int control, Point cell, int attribute, int value);
int GetTableCellAttribute(int panel, int control, Point cell, int attribute, int &value);
int SetTableCellRangeAttribute(int panel, int control, Rect cells, int attribute, int value);
int SetTableColumnAttribute(int panel, int control, int column, int attribute, int value);
int SetTableColumnAttribute(int panel, int control, int column, int attribute, const std::string &value);
int GetTableColumnAttribute(int panel, int control, int column, int attribute, int &value);
int GetTableColumnAttribute(int panel, int control, int column, int attribute, std::string &value);
int SetTableRowAttribute(int panel, int control, int row, int attribute, int value);
int SetTableRowAttribute(int panel, int control, int row, int attribute, const std::string &value);
int GetTableRowAttribute(int panel, int control, int row, int attribute, int &value);
int GetTableRowAttribute(int panel, int control, int row, int attribute, std::string &value);

int GetActiveTableCell(int panel, int control, Point &cell);
int SetActiveTableCell(int panel, int control, Point cell);
int GetTableSelection(int panel, int control, Rect &selection); // empty Rect: nothing selected
int SetTableSelection(int panel, int control, Rect selection);
// point in panel coordinates (x horizontal, y vertical) -> cell; {0, 0} when
// the point is outside the cells.
int GetTableCellFromPoint(int panel, int control, Point point, Point &cell);

// ---------------------------------------------------------------------------
// Tab control, text box, pictures
// ---------------------------------------------------------------------------
int GetPanelHandleFromTabPage(int panel, int control, int pageIndex, int &pagePanel);
int GetActiveTabPage(int panel, int control, int &pageIndex);
int SetActiveTabPage(int panel, int control, int pageIndex);
int GetNumTextBoxLines(int panel, int control, int &count);
int DeleteTextBoxLine(int panel, int control, int lineIndex); // from 0
int AppendTextBox(int panel, int control, const std::string &text); // text as is; "\n" starts a line

int GetBitmapFromFile(const std::string &fileName, int &bitmap);
int DiscardBitmap(int bitmap);
int DisplayImageFile(int panel, int control, const std::string &fileName);

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
int LoadMenuBar(int panel, const std::string &fileName, int menuBarId);
int LoadLocalizedMenuBar(int panel, const std::string &fileName, int menuBarId, const std::string &labelFile);
int DiscardMenuBar(int menuBar);
int SetPanelMenuBar(int panel, int menuBar); // 0 removes it
int SetMenuBarAttribute(int menuBar, int item, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int item, int attribute, const std::string &value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, int &value);
int GetMenuBarAttribute(int menuBar, int item, int attribute, std::string &value);
int EmptyMenuBar(int menuBar);
// New ids continue after the largest id of the bar, so items made one after
// another have consecutive ids. Return the new id or a negative status.
int NewMenu(int menuBar, const std::string &label);
int NewMenuItem(int menuBar, int menu, const std::string &label, MenuCallbackPtr callback, void *callbackData);
// Shows the menu at (top, left) of the panel; when the user chooses an item
// its callback runs, then the item id is returned; 0 when dismissed.
int RunPopupMenu(int menuBar, int menu, int panel, int top, int left);

// ---------------------------------------------------------------------------
// Popups
// ---------------------------------------------------------------------------
int MessagePopup(const std::string &title, const std::string &text);
// Up to three buttons (an empty caption leaves the button out). With
// `response` a text input is shown above the buttons (at most
// maxResponseLength characters, focus in it; the typed text comes back
// with each letter Windows-1250 lacks kept as a mark of utf8ForDisplay, for
// the caller to name before it stores the text); otherwise the focus is on
// the Enter button. Enter chooses enterButton, Escape (and the close box)
// escapeButton. Returns the button number 1..3.
int GenericMessagePopup(const std::string &title, const std::string &text, const std::string &button1,
                        const std::string &button2, const std::string &button3, std::string *response,
                        int maxResponseLength, int enterButton, int escapeButton);
inline constexpr int VAL_LOAD_BUTTON = 0;
inline constexpr int VAL_SAVE_BUTTON = 1;
inline constexpr int VAL_NO_FILE_SELECTED = 0;
inline constexpr int VAL_EXISTING_FILE_SELECTED = 1;
inline constexpr int VAL_NEW_FILE_SELECTED = 2;
// directory and pattern (e.g. "*.xml") start the chooser; path receives the
// chosen file as the file system names it (UTF-8, never Windows-1250: see
// pathForDisplay). Returns one of the VAL_..._SELECTED values.
int FileSelectPopup(const std::string &directory, const std::string &pattern, const std::string &title,
                    int button, std::string &path);

// Prints the whole panel, scaled onto one page, after the print dialog
// (which also offers printing to a PDF file; it opens over the window the
// planner works in). Texts and tables are drawn as text and lines, never as
// a picture: a table's cells that no line separates share one box for their
// texts, set smaller where they would not fit. 0 printed or cancelled by the
// user, negative when the printer failed.
// With `pdf` given, a PDF file the planner prints to is not written here:
// its path (as the file system names it) and its bytes are handed back for
// the caller to write safely; the path stays empty for a printer or a cancel.
struct PrintedPdf {
    std::string path;
    std::string bytes;
};
int PrintPanel(int panel, PrintedPdf *pdf = nullptr);

// ---------------------------------------------------------------------------
// Other services
// ---------------------------------------------------------------------------
int SetWaitCursor(int on);
inline constexpr int VAL_DEFAULT_CURSOR = 0;
inline constexpr int VAL_MOVE_CURSOR = 1;
inline constexpr int VAL_HOUR_GLASS_CURSOR = 2;
int SetMouseCursor(int cursor);
void Beep();
// Modifier state (MOD_ bits) of the event being handled; outside callbacks
// the keyboard's current state.
int GetKeyModifiers();
// 1 while the focus moves to where the person clicked (the control it left
// hears of it in its callbacks), 0 when it moves by Tab, Shift+Tab or for
// the program.
int FocusMovedByMouse();
