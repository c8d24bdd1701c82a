// Inner parts of the user-interface layer shared by its sources (Qt inside).
#pragma once

#include "platform/paneldef.h"
#include "platform/userint.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QMenuBar;
class QTableWidget;
class QEventLoop;
class QTimer;

namespace ui {

// Item data roles used by lists and tables.
enum Role {
    RoleValue = 0x0100,  // qint64: integer value or record reference
    RoleCp,              // QByteArray: the Windows-1250 text as the program gave it
    RoleBg,              // int colour, VAL_TRANSPARENT = none
    RoleFg,              // int colour, -1 = default
    RoleLineUnder,       // int 0/1
    RoleLineRight,       // int 0/1
    RoleMode,            // int VAL_NORMAL / VAL_INDICATOR / VAL_HOT
    RoleType,            // int VAL_CELL_...
    RoleJustify,         // int VAL_..._JUSTIFIED
    RoleBitmap,          // int bitmap handle, 0 = none
    RoleItemColor,       // int colour of a list item's mark
};

QString toQ(const std::string &cp1250);
std::string fromQ(const QString &text);
QColor toColor(int rgb);
// The colour a cell's text is drawn in: the one the program gave (fg), else
// `normal`, or white on a dark background (the deep blue and teal of the
// grid's move mode), so the text stays readable.
QColor cellTextColor(int bg, int fg, const QColor &normal);

struct Column {
    int cellType = VAL_CELL_STRING;
    int mode = VAL_NORMAL;
    int justify = VAL_CENTER_JUSTIFIED;
    int maxLength = 0;
    bool lineRight = false;
};

struct Ctrl {
    int id = 0;
    int kind = 0;
    std::string name;                // generated constant, for messages
    QPointer<QWidget> widget;
    QPointer<QLabel> label;          // caption outside the control, if any
    std::string labelPos = "top";
    CtrlCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    int mode = VAL_NORMAL;
    bool dimmed = false;
    bool visible = true;
    int textColor = -1;
    int textBgColor = -1;
    int color = VAL_TRANSPARENT;     // colour swatch and canvas
    QRect baseRect;                  // geometry at baseSize of the panel
    QSize basePanelSize;
    std::string anchor;
    std::string toolTip;
    bool toolTipOn = true;
    bool dirty = false;              // typed into since the last commit
    bool singleChoice = false;
    bool checkMode = false;
    int minValue = 0, maxValue = 0;
    std::vector<Column> columns;     // table
    bool highlight = true;           // table: current-cell frame and selection tint shown
    bool tint = true;                // table: selected cells tinted (with highlight)
    std::vector<int> pages;          // tab: page panel handles
    int lastTab = 0;
    int bitmap = 0;                  // picture
};

class PanelWindow;

struct Panel {
    int handle = 0;
    int parent = 0;                   // parent panel (tab pages: the panel holding the tab)
    bool isPage = false;
    std::string file;                 // panel file name, for messages
    std::string name;                 // constant
    QPointer<QWidget> window;         // top-level window, or the page / child widget
    QPointer<QWidget> area;           // where the controls live (panel coordinates)
    QPointer<QMenuBar> menuBarWidget;
    std::map<int, Ctrl> ctrls;
    PanelCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    int closeCtrl = 0;
    int menuBar = 0;
    int backColor = -1;
    bool positioned = false;          // left/top given or set
    QSize minArea;                    // resizable: the smallest area, below the menu bar
    std::string title;
};

struct MenuEntry {
    int id = 0;
    int parent = 0;                   // 0 for a menu of the bar
    bool isMenu = false;
    QPointer<QMenu> menu;             // menus and submenus
    QPointer<QAction> action;
    MenuCallbackPtr callback = nullptr;
    void *callbackData = nullptr;
    std::string name;
};

struct MenuBar {
    int handle = 0;
    int panel = 0;                    // attached to
    int popupPanel = 0;               // the panel a popup menu runs over
    std::vector<std::unique_ptr<QMenu>> menus; // owned top-level menus
    std::map<int, MenuEntry> entries;
    std::vector<int> menuOrder;
    int maxId = 1;
};

// ---- registry of live objects -------------------------------------------
Panel *findPanel(int handle);
Ctrl *findCtrl(int panel, int control);
MenuBar *findMenuBar(int handle);
std::map<int, std::unique_ptr<Panel>> &panels();
std::map<int, std::unique_ptr<MenuBar>> &menuBars();
int newHandle();
int fail(int status, const std::string &detail = std::string());
bool ensureApp();

// ---- program changes and event dispatch ----------------------------------
// While a ProgramChange lives, signals from widgets are the program's own
// doing and call no callback.
struct ProgramChange {
    ProgramChange();
    ~ProgramChange();
    ProgramChange(const ProgramChange &) = delete;
    ProgramChange &operator=(const ProgramChange &) = delete;
};
bool programChanging();
// Deletes a discarded widget or menu once no callback is running any more.
void discardLater(QObject *object);

// Calls the control's callback (if any). Returns its result; 0 when the
// control or panel is gone or has no callback.
int fireCtrl(int panel, int control, int event, int data1, int data2, int modifiers = -1);
int firePanel(int panel, int event, int data1, int data2, int modifiers = -1);
void fireMenu(int menuBar, int item, int panel);
int callbackDepth();

// Whether user input may reach the panel now (it is the top popup, or no
// popup is up; tab pages follow the panel holding them).
bool acceptsInput(int panel);
int topLevelOf(int panel);
std::vector<int> &popupStack();

// ---- building ------------------------------------------------------------
int buildPanel(int parentPanel, const paneldef::PanelFile &file, const paneldef::PanelDef &def, bool isPage,
               QWidget *pageWidget);
void placeLabel(Ctrl &c);
void applyAnchors(Panel &p);
// What the window's close box does: the commit of the panel's close control,
// or EVENT_CLOSE to the panel callback when it names none.
void closeBox(int panel);
void connectCtrl(Panel &p, Ctrl &c);
void installInputFilter();
int buildMenuBar(const paneldef::MenuBarDef &def);
void attachMenuBar(Panel &p, MenuBar *bar);
int resolveMenuCallbacks(const paneldef::MenuBarDef &def, const std::string &file);

// ---- tables ----------------------------------------------------------------
QTableWidget *makeTable(Ctrl &c, const paneldef::ControlDef &def, QWidget *parent);
void connectTable(Panel &p, Ctrl &c);
// The lines a cell shows as the grid paints them (wrapped, whole lines, an
// ellipsis where text was left out), the spacing of the lines and the height
// they have (row and column from 0).
std::vector<QString> cellTextLines(QTableWidget *t, int row, int column, int &lineSpacing, int &height);
// Repaints now the cells the program changed since the last time, where
// they look different (a table announces them on its own a moment later).
void announceCellChanges();
// How many tables hold changes not yet announced (each counted once).
int pendingCellTables();
// How many cell changes the table has announced so far.
int announcedCellCount(QTableWidget *t);
// Cells paint along the plain, slower path (stroked lines, no caches): the
// reference the quick path must match pixel for pixel, for tests.
extern bool referenceCellPaint;

// ---- test mode --------------------------------------------------------------
bool inTestMode();
// Test mode answers questions, prompts and file choosers from the queues,
// except while a test asks for the real windows (uitest::setRealPopups).
bool queuedPopups();
// Around the loop of a question, prompt or chooser shown as a real window.
// In test mode: actions the test posts run inside that loop, the test can
// see it is open (uitest::realPopupTitle), and a person who never comes is
// given up on after the loop time limit (the popup closes as its close box
// would). Outside test mode it does nothing.
class RealPopupLoop {
public:
    explicit RealPopupLoop(const std::string &title);
    ~RealPopupLoop();
    RealPopupLoop(const RealPopupLoop &) = delete;
    RealPopupLoop &operator=(const RealPopupLoop &) = delete;

private:
    bool active_ = false;
    std::unique_ptr<QTimer> guard_;
};
struct Answers {
    std::deque<std::pair<int, std::string>> generic;
    std::deque<std::string> files;
    std::deque<std::string> prints;
    std::deque<int> popupMenus;
};
Answers &answers();
void logPopup(const std::string &kind, const std::string &title, const std::string &text,
              std::vector<std::string> buttons, int answer, bool answered);
const QPixmap *bitmapOf(int bitmap);
// The window a new dialog belongs over: the top popup still shown, else the
// largest shown top-level panel (the main window); `dialog` itself never.
// nullptr when nothing is shown.
QWidget *ownerWindow(const Panel *dialog = nullptr);
// The picture a table cell paints: only a picture cell paints its picture.
// The cell painter and the test hook that reports a shown picture both ask
// here, so a test sees what the screen shows.
inline int shownCellBitmap(int cellType, int bitmap) { return cellType == VAL_CELL_PICTURE ? bitmap : 0; }
void noteCursor(int mouse, int wait);

// A resizable window's size on a screen with `room` for it: as large as it
// was made where it fits, never below its minimum.
QSize fitWindowSize(const QSize &size, const QSize &minimum, const QSize &room);

// The loop stack (innermost last).
std::vector<QEventLoop *> &loops();
std::vector<int> &loopCallbackDepths();

// Whether the last focus to leave a widget left it for a mouse press.
bool lastFocusOutByMouse();

} // namespace ui
