// Test hooks of the user-interface layer.
//
// UI tests drive the real Qt layer (QT_QPA_PLATFORM=offscreen) with these:
//  - popups (message, generic question / text prompt, file chooser, print
//    dialog) are answered from queues instead of waiting for a person, and
//    every popup shown is logged;
//  - user actions are delivered to controls as the Qt events a person would
//    cause (mouse presses on the table's cell, key presses, clicks on
//    buttons, triggered menu actions), so they travel the same path through
//    the layer as real input: the same callbacks, in the same order, and an
//    action on a panel under a modal popup is refused like real input;
//  - actions can be posted to run inside whatever loop is running next, so a
//    test can answer a dialog that runs its own nested loop;
//  - a PNG of any panel can be saved for a reviewer.
//
// Which paths are real and which are stand-ins:
//  - panels, their controls, menus, the popup stack, modality and the
//    dispatch of keys, mouse presses and focus to callbacks are always the
//    real ones;
//  - questions, messages, text prompts (GenericMessagePopup, MessagePopup)
//    and the file chooser (FileSelectPopup) are QUEUED by default: no window
//    is shown, so nothing can be learnt there about where a key pressed in
//    one of them goes. With setRealPopups(true) they are the real windows,
//    modal over the window that asked, and a test answers them with keys
//    delivered as the window system would (pressKeyWhereFocused: to the
//    focus widget of the active modal window), posted to run inside their
//    loop (post);
//  - the print dialog and popup menus are always queued.
//
// Nothing here is used by the program itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// Test mode: popups never wait for a person; an unanswered popup takes its
// Escape button (GenericMessagePopup), nothing (FileSelectPopup), or the
// cancel of the print dialog. Also gives every RunUserInterface a time limit
// (see setLoopTimeout). Switched on by tests/*/main.cpp.
void setTestMode(bool on);
bool testMode();

// A nested loop that runs longer than this (milliseconds) is ended and
// counted in loopTimeouts(), so a faulty test fails instead of hanging.
void setLoopTimeout(int milliseconds);
int loopTimeouts();
// Each test starts counting from 0 (the suites' mains do it as a test
// starts), so one test's timeout is not every later test's failure.
void clearLoopTimeouts();

// --- popups ---------------------------------------------------------------
// Questions, messages, prompts and file choosers are shown as real windows
// (their queues are left alone) while on; each is still logged once it is
// answered, and one still open past the loop time limit is closed.
void setRealPopups(bool on);
// The title of the real popup waiting for an answer now ("" when none), and
// how many real popups have been shown so far.
std::string realPopupTitle();
int realPopupsShown();
// Saves a PNG of the real popup waiting for an answer; false when none.
bool saveRealPopupPng(const std::string &path);
// Next GenericMessagePopup: the button number 1..3 and, for a text prompt,
// the typed text (cut to the prompt's maximum length, as typing would).
void answerNextGeneric(int button, const std::string &typedText = std::string());
// Next FileSelectPopup: the path (UTF-8, as on disk) as the user would choose it;
// the result (existing / new) follows from whether the file exists. An empty
// path answers "nothing chosen".
void answerNextFile(const std::string &path);
// Next PrintPanel: print into this PDF file; an empty path cancels.
void answerNextPrint(const std::string &pdfPath);
// Next RunPopupMenu: the chosen item id (0 = dismissed).
void answerNextPopupMenu(int item);

struct PopupRecord {
    std::string kind; // "message", "generic", "file", "print", "popupmenu"
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int answer = 0;
    bool answered = false; // false when no queued answer was left
};
const std::vector<PopupRecord> &popupLog();
void clearPopupLog();
// Drops queued answers that were never used; returns how many there were.
int clearPendingAnswers();

// --- actions -------------------------------------------------------------
// Runs `action` from the event loop that is running at that moment (after
// the actions posted before it). Used to act inside a nested loop.
void post(std::function<void()> action);
// Posted actions that have not run yet.
int postedPending();

// Each returns 0, or a negative status when the control does not exist or
// does not take input now (dimmed, hidden, or under a modal popup).
// A button press; Enter on a string / numeric; a double click on a list
// item (the current one); for a ring: choosing its current item again.
int commit(int panel, int control);
// The user chooses item `index` of a ring / list / tree (value changed, then
// commit for rings, as a person's choice gives).
int chooseItem(int panel, int control, int index);
// The user ticks or unticks a list item's check mark.
int toggleCheck(int panel, int control, int index);
// A key that types a letter Windows-1250 lacks (Cyrillic, Greek; U+0001 to
// U+FFFF), for pressKey and pressKeyWhereFocused. The texts of typeText,
// typeWhereFocused and editCell may give such letters as marks of
// utf8ForDisplay: each is typed as this key.
inline constexpr int LETTER_KEY_BASE = 0x1000000;
inline constexpr int letterKey(char16_t letter) { return LETTER_KEY_BASE + letter; }
// The user types `text` into a string / numeric / password, then presses
// Enter when `commitAfter` (value changed per edit, then commit).
int typeText(int panel, int control, const std::string &text, bool commitAfter = true);
// The user moves a slider / sets a checkbox or toggle to `value`.
int setValueByUser(int panel, int control, int value);
// Mouse on a table cell (column, row from 1): press of the left or right
// button, as a single or a double click, with MOD_ modifier bits held.
enum class Button { Left, Right };
int clickCell(int panel, int control, int column, int row, Button button = Button::Left, bool doubleClick = false,
              int modifiers = 0);
// The user types `text` into a hot table cell and leaves it (value changed).
int editCell(int panel, int control, int column, int row, const std::string &text);
// A left click on a control (text message, picture, canvas) at its middle.
int clickControl(int panel, int control);
// A key (KEY_... or a character) pressed while `control` (0: the panel
// itself) has the focus.
int pressKey(int panel, int control, int key, int modifiers = 0);
// A key pressed as the window system delivers it: to the focus widget of an
// open drop-down list, else of a real question, prompt or chooser waiting
// for an answer, else to the focus widget of the top panel's window
// (the panel itself when nothing in it has the focus). Unlike pressKey, the
// test does not choose the receiver, so a key that goes astray is seen.
int pressKeyWhereFocused(int key, int modifiers = 0);
// Typed characters, each delivered as pressKeyWhereFocused does ('\n' is
// Enter, '\t' is Tab).
int typeWhereFocused(const std::string &text);
// A left click on a ring, which drops its list down; 1 when a list is open
// afterwards, 0 when not, negative when the ring takes no input.
int openList(int panel, int control);
// Whether a drop-down list is open now.
bool listOpen();
// A menu item chosen from the panel's menu bar (or a shortcut).
int chooseMenuItem(int menuBar, int item);
// The user picks tab page `pageIndex`.
int chooseTabPage(int panel, int control, int pageIndex);
// The close box of the panel's window.
int closeWindow(int panel);
// The person drags the window's frame: the panel's area becomes width x
// height (a resizable panel only); anchored controls follow.
int resizeWindow(int panel, int width, int height);

// --- looking -------------------------------------------------------------
// Paints a control now, as the screen would, into an image that is thrown
// away (also a hidden control): what a redraw of it costs, for benchmarks.
bool paintControl(int panel, int control);
// Paints every visible cell of a table now, into an image that is thrown
// away: what a redraw after the program changed its cells repaints at most
// (the headers and scroll bars are left alone by such a change).
bool paintTableCells(int panel, int control);
// Paint events a table's parts have had: its cells, its two headers, its
// scroll bars. The first call starts counting (all 0); restart sets the
// counts back to 0 after reading them. -1 each for no such table.
struct TablePaints {
    int cells = 0, headers = 0, scrollBars = 0;
};
TablePaints countTablePaints(int panel, int control, bool restart = false);
// The least a redraw of a table must do, for benchmarks to compare with:
// a plain QPainter fills the visible cells' rectangles with their colours,
// draws their lines and sets their texts (word-wrapped, uncached) into an
// image of the table's size.
bool paintTableCellsPlainly(int panel, int control);
// The control painted as the screen would, as ARGB pixels row by row
// (width pixels a row): along the layer's quick path, or along the plain
// reference path it must match pixel for pixel.
// How many cells of a table the layer has announced as changed (repainted)
// so far: a cell the program changes and sets back before the window draws
// is not one of them.
int announcedCellChanges(int panel, int control);
bool renderControlPixels(int panel, int control, bool reference, std::vector<unsigned> &pixels, int &width);
// Saves a PNG of the panel as it would be drawn (also a hidden panel).
bool savePanelPng(int panel, const std::string &path);
// The cursor the layer last set (VAL_..._CURSOR), wait cursor on or off,
// and the number of beeps so far.
int currentMouseCursor();
bool waitCursorOn();
int beepCount();
// Tool tip text and whether it is on.
std::string toolTipText(int panel, int control);
bool toolTipEnabled(int panel, int control);
// The text of a table cell as it is painted: the lines shown (UTF-8), the
// height of one line and the height the cell gives its text.
struct CellTextShown {
    std::vector<std::string> lines;
    int lineSpacing = 0;
    int height = 0;
};
CellTextShown cellTextShown(int panel, int control, int column, int row);
// Whether a table cell is a picture cell holding a loaded picture.
bool cellShowsPicture(int panel, int control, int column, int row);
// Whether a panel is shown / is the top popup, and the popup depth.
bool panelVisible(int panel);
int popupDepth();
// The popup on top (0: none), and every panel whose window is shown now.
int topPopup();
std::vector<int> visiblePanels();
// Number of live panels (loaded and not discarded).
int livePanelCount();

// --- programs started -------------------------------------------------------
// How many programs LaunchExecutable has started in this process (a child
// spawned), counted when it returns: a test that waits for what the started
// programs do knows how many to wait for, and one that expects nothing
// started sees it at once.
int programsStarted();

} // namespace uitest
