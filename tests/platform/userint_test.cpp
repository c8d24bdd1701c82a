/*
 * Tests the panel layer by driving it as a person would and recording what reaches the program.
 * Callbacks are registered by name once per suite, and each recording callback appends one short
 * line per event to the shared `trace`, which a test compares with an expected sequence. The
 * fixture loads the main panel and a popup menu bar before each test. After each test it checks
 * that no queued popup answer was left unused and no popup is still installed. Steps queued with
 * `uitest::post` run in order inside the loops `RunUserInterface` starts, so one test can open,
 * answer and close nested modal dialogs.
 */
#include "platform/testhooks.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "platform/ui_internal.h"

#include "test_panels/uitest.h"

#include "tempfile.h"

#include <QCoreApplication>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// SetUp clears this, so each test sees only the lines its own actions produced.
std::vector<std::string> trace;
int dialogPanel = 0;
int secondDialog = 0;
int popupBar = 0;
// Key events are dropped unless this is set, so only the key test's trace holds key lines; that
// test sets it and clears it again.
bool recordKeys = false;

// An event without a token is written as "event" plus its number, so an unexpected event shows up
// in a failed comparison.
std::string name(int event) {
    switch (event) {
    case EVENT_COMMIT: return "commit";
    case EVENT_VAL_CHANGED: return "changed";
    case EVENT_LEFT_CLICK: return "left";
    case EVENT_LEFT_DOUBLE_CLICK: return "left2";
    case EVENT_RIGHT_CLICK: return "right";
    case EVENT_RIGHT_DOUBLE_CLICK: return "right2";
    case EVENT_KEYPRESS: return "key";
    case EVENT_ACTIVE_CELL_CHANGE: return "cell";
    case EVENT_ACTIVE_TAB_CHANGE: return "tab";
    case EVENT_GOT_FOCUS: return "got";
    case EVENT_LOST_FOCUS: return "lost";
    case EVENT_CLOSE: return "close";
    default: return "event" + std::to_string(event);
    }
}

// Builds "control:token" and adds the details a test checks: the cell and shift state for clicks,
// the cell for cell changes, and the key code for keys. Focus events are never recorded.
int TestRecordCallback(int panel, int control, int event, void *, int d1, int d2) {
    if (event == EVENT_GOT_FOCUS || event == EVENT_LOST_FOCUS) return 0;
    if (event == EVENT_KEYPRESS && !recordKeys) return 0;
    std::string line = std::to_string(control) + ":" + name(event);
    if (event == EVENT_LEFT_CLICK || event == EVENT_LEFT_DOUBLE_CLICK || event == EVENT_RIGHT_CLICK ||
        event == EVENT_RIGHT_DOUBLE_CLICK) {
        Point cell;
        // The cell is looked up from the click position, with the point built as (d2, d1).
        GetTableCellFromPoint(panel, control, MakePoint(d2, d1), cell);
        // Only table clicks carry a cell; a click on the tree is recorded bare, as "tree:left".
        if (control == MAINP_TABLE) line += "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
        if (GetKeyModifiers() & MOD_SHIFT) line += "+shift";
        if (event == EVENT_RIGHT_CLICK && control == MAINP_TABLE) {
            int chosen = RunPopupMenu(popupBar, PMENU_PM, panel, d1, d2);
            trace.push_back(line);
            trace.push_back("menu returned " + std::to_string(chosen));
            return 0;
        }
    }
    if (event == EVENT_ACTIVE_CELL_CHANGE || (control == MAINP_TABLE && event == EVENT_VAL_CHANGED))
        line += "(" + std::to_string(d2) + "," + std::to_string(d1) + ")";
    if (event == EVENT_KEYPRESS) line += "=" + std::to_string(d1);
    trace.push_back(line);
    return 0;
}

int TestPanelCallback(int panel, int event, void *, int d1, int) {
    if (event == EVENT_KEYPRESS && recordKeys) trace.push_back("panel:key=" + std::to_string(d1));
    if (event == EVENT_CLOSE) trace.push_back("panel:close");
    return 0;
}

// Opening from the first dialog fills `secondDialog`; opening from anywhere else fills
// `dialogPanel`, so at most two dialogs are stacked. The nested `RunUserInterface` returns the
// code given to `QuitUserInterface` by the confirm callback.
int TestOpenCallback(int panel, int control, int event, void *, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int &target = panel == dialogPanel ? secondDialog : dialogPanel;
    target = LoadPanel(0, "uitest.uir", DLG);
    trace.push_back("open " + std::to_string(uitest::popupDepth() + 1));
    InstallPopup(target);
    int code = RunUserInterface();
    trace.push_back("closed " + std::to_string(uitest::popupDepth() + 1) + " code " + std::to_string(code));
    DiscardPanel(target);
    target = 0;
    return 0;
}

// Any other control, including the close box the test maps to cancel, counts as cancel. The popup
// is removed before quitting, and the innermost loop returns 1 for confirm or 2 for cancel.
int TestConfirmCallback(int panel, int control, int event, void *, int, int) {
    if (event != EVENT_COMMIT) return 0;
    trace.push_back(control == DLG_CONFIRM ? "confirm" : "cancel");
    RemovePopup(0);
    QuitUserInterface(control == DLG_CONFIRM ? 1 : 2);
    return 0;
}

// 7 is what the outermost `RunUserInterface` in the nested-loop test must return.
int TestQuitCallback(int, int, int event, void *, int, int) {
    if (event == EVENT_COMMIT) {
        trace.push_back("quit");
        QuitUserInterface(7);
    }
    return 0;
}

// Removes, quits and discards its own panel, then keeps serving events. The test checks that this
// still ends the loop with 3 and reaches "discarded".
int TestDiscardCallback(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT) return 0;
    RemovePopup(panel);
    QuitUserInterface(3);
    DiscardPanel(panel);
    // Work goes on inside the callback, serving events now and then (as a
    // long run does) while the button's press is still being handled.
    for (int i = 0; i < 3; ++i) ProcessSystemEvents();
    trace.push_back("discarded");
    return 0;
}

// `panel` is nonzero when the menu belongs to a panel, giving the " on panel" suffix that every
// menu test expects.
void TestMenuCallback(int menuBar, int item, void *, int panel) {
    trace.push_back("menu " + std::to_string(item) + (panel ? " on panel" : ""));
}

class UserInterface : public testing::Test {
protected:
    static void SetUpTestSuite() {
        REGISTER_CALLBACK(TestRecordCallback);
        REGISTER_CALLBACK(TestPanelCallback);
        REGISTER_CALLBACK(TestOpenCallback);
        REGISTER_CALLBACK(TestConfirmCallback);
        REGISTER_CALLBACK(TestQuitCallback);
        REGISTER_CALLBACK(TestDiscardCallback);
        REGISTER_CALLBACK(TestMenuCallback);
        SetPanelDirectory(QUOREL_TEST_DATA "/panels");
    }
    void SetUp() override {
        trace.clear();
        uitest::clearPopupLog();
        panel = LoadPanel(0, "uitest.uir", MAINP);
        // A failed load returns a negative error code, and its detail text is printed with the
        // failure.
        ASSERT_GT(panel, 0) << GetUIErrorDetail();
        DisplayPanel(panel);
        popupBar = LoadMenuBar(0, "uitest.uir", PMENU);
        ASSERT_GT(popupBar, 0) << GetUIErrorDetail();
    }
    void TearDown() override {
        DiscardPanel(panel);
        DiscardMenuBar(popupBar);
        // Every queued answer must have been consumed by the test, and no popup may remain open.
        EXPECT_EQ(uitest::clearPendingAnswers(), 0);
        EXPECT_EQ(uitest::popupDepth(), 0);
        ProcessSystemEvents();
    }
    int panel = 0;
};

using Trace = std::vector<std::string>;

// The trace shows both dialogs opened, the inner one confirmed (code 1), the outer one cancelled
// through its close box (code 2), then quit with 7. An unchanged timeout count shows no loop was
// ended by a timeout.
TEST_F(UserInterface, NestedLoopsEachEndedByItsOwnConfirm) {
    const int timeoutsBefore = uitest::loopTimeouts();
    uitest::post([&] { EXPECT_EQ(uitest::commit(panel, MAINP_OPEN), 0); });
    uitest::post([&] {
        // The main window is under a modal popup: a click on it goes nowhere.
        EXPECT_LT(uitest::commit(panel, MAINP_QUIT), 0);
        EXPECT_EQ(uitest::commit(dialogPanel, DLG_OPEN), 0);
    });
    uitest::post([&] {
        // The first dialog, covered by the second, refuses its confirm too; only the top dialog
        // takes input.
        EXPECT_LT(uitest::commit(dialogPanel, DLG_CONFIRM), 0);
        EXPECT_EQ(uitest::commit(secondDialog, DLG_CONFIRM), 0);
    });
    uitest::post([&] { EXPECT_EQ(uitest::closeWindow(dialogPanel), 0); }); // its close box is CANCEL
    uitest::post([&] { EXPECT_EQ(uitest::commit(panel, MAINP_QUIT), 0); });
    EXPECT_EQ(RunUserInterface(), 7);
    EXPECT_EQ(trace, (Trace{"open 1", "open 2", "confirm", "closed 2 code 1", "cancel", "closed 1 code 2", "quit"}));
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
    EXPECT_EQ(uitest::livePanelCount(), 1);
}

TEST_F(UserInterface, TableDoubleClickAndPopupMenuChoiceInOrder) {
    // A shifted double click gives three lines: the click, the active-cell change, then the double
    // click, each with the cell and "+shift".
    uitest::clickCell(panel, MAINP_TABLE, 2, 3, uitest::Button::Left, true, MOD_SHIFT);
    const std::string t = std::to_string(MAINP_TABLE);
    EXPECT_EQ(trace, (Trace{t + ":left(2,3)+shift", t + ":cell(2,3)", t + ":left2(2,3)+shift"}));
    Point active;
    GetActiveTableCell(panel, MAINP_TABLE, active);
    EXPECT_EQ(active.x, 2);
    EXPECT_EQ(active.y, 3);

    trace.clear();
    // The queued answer is what the next `RunPopupMenu` returns.
    uitest::answerNextPopupMenu(PMENU_PM_ADD);
    uitest::clickCell(panel, MAINP_TABLE, 1, 4, uitest::Button::Right);
    // The item's callback has run before RunPopupMenu returned.
    EXPECT_EQ(trace, (Trace{"menu " + std::to_string(PMENU_PM_ADD) + " on panel", t + ":right(1,4)",
                            "menu returned " + std::to_string(PMENU_PM_ADD), t + ":cell(1,4)"}));
    // A dimmed item cannot be chosen: the menu is dismissed.
    trace.clear();
    uitest::answerNextPopupMenu(PMENU_PM_DELETE);
    // A dimmed item makes the menu return 0. The double-click flag then adds the "right2" line
    // after the menu.
    uitest::clickCell(panel, MAINP_TABLE, 1, 4, uitest::Button::Right, true);
    EXPECT_EQ(trace, (Trace{t + ":right(1,4)", "menu returned 0", t + ":right2(1,4)"}));
    // Answered 0 so no queued answer is left for TearDown's check.
    uitest::answerNextPopupMenu(0);
    uitest::clickCell(panel, MAINP_TABLE, 1, 1, uitest::Button::Right);
}

// Program-made changes must produce no callbacks; person-made changes must produce exactly the
// listed sequence.
TEST_F(UserInterface, CallbacksOnlyForWhatTheUserDoes) {
    // Everything the program sets stays silent.
    SetCtrlVal(panel, MAINP_RING, 20);
    SetCtrlVal(panel, MAINP_NAME, "abc");
    SetCtrlVal(panel, MAINP_NUM, 5);
    SetCtrlVal(panel, MAINP_SLIDE, 30);
    SetCtrlVal(panel, MAINP_CHECK, 1);
    SetCtrlVal(panel, MAINP_TREE, 1);
    SetCtrlIndex(panel, MAINP_LIST, 2);
    CheckListItem(panel, MAINP_LIST, 0, 1);
    InsertListItem(panel, MAINP_LIST, 0, "Zero", 0);
    InsertTableRows(panel, MAINP_TABLE, 1, 2);
    SetTableCellVal(panel, MAINP_TABLE, MakePoint(2, 1), "x");
    SetActiveTableCell(panel, MAINP_TABLE, MakePoint(2, 2));
    SetActiveTabPage(panel, MAINP_TAB, 1);
    SetActiveCtrl(panel, MAINP_NAME);
    // Row count -1 deletes every row from row 1 on.
    DeleteTableRows(panel, MAINP_TABLE, 1, -1);
    ProcessSystemEvents();
    // The streamed message is evaluated only on failure, so `front()` is never called on an empty
    // trace.
    EXPECT_TRUE(trace.empty()) << trace.front();
    int v = 0;
    GetCtrlVal(panel, MAINP_RING, v);
    EXPECT_EQ(v, 20);
    GetCtrlVal(panel, MAINP_TREE, v);
    EXPECT_EQ(v, 1);

    // The same changes made by a person call back.
    InsertTableRows(panel, MAINP_TABLE, -1, 3);
    const std::string r = std::to_string(MAINP_RING), n = std::to_string(MAINP_NAME),
                      s = std::to_string(MAINP_SLIDE), tr = std::to_string(MAINP_TREE),
                      tb = std::to_string(MAINP_TAB), tl = std::to_string(MAINP_TABLE);
    uitest::chooseItem(panel, MAINP_RING, 0);
    uitest::typeText(panel, MAINP_NAME, "Longer than five");
    uitest::setValueByUser(panel, MAINP_SLIDE, 12);
    uitest::chooseItem(panel, MAINP_TREE, 0);
    uitest::chooseTabPage(panel, MAINP_TAB, 0);
    uitest::editCell(panel, MAINP_TABLE, 2, 3, "abcdef");
    // The edit is refused with a negative result and adds nothing to the trace.
    EXPECT_LT(uitest::editCell(panel, MAINP_TABLE, 1, 3, "no"), 0); // not a hot cell
    Trace expected{r + ":changed", r + ":commit"};
    for (int i = 0; i < 5; ++i) expected.push_back(n + ":changed"); // maxlen 5 stops the typing
    expected.push_back(n + ":commit");
    Trace rest{s + ":changed", s + ":commit", tr + ":left", tr + ":changed", tr + ":commit", tb + ":tab",
               tl + ":cell(2,3)", tl + ":changed(2,3)", tl + ":commit"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(trace, expected);
    std::string text;
    GetCtrlVal(panel, MAINP_NAME, text);
    EXPECT_EQ(text, "Longe");
    GetTableCellVal(panel, MAINP_TABLE, MakePoint(2, 3), text);
    // The cell keeps only the first four characters of "abcdef".
    EXPECT_EQ(text, "abcd");
    int checked = 0;
    IsListItemChecked(panel, MAINP_TREE, 0, checked);
    EXPECT_EQ(checked, 1);

    // A dimmed control takes nothing.
    trace.clear();
    SetCtrlAttribute(panel, MAINP_RING, ATTR_DIMMED, 1);
    // The choice is refused, the dimmed state stays set, and nothing reaches the trace.
    EXPECT_LT(uitest::chooseItem(panel, MAINP_RING, 1), 0);
    int dimmed = 0;
    GetCtrlAttribute(panel, MAINP_RING, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(UserInterface, KeysGoToTheControlThenThePanel) {
    recordKeys = true;
    // Enter on the table reaches the table, then the panel. Escape with control 0 reaches only the
    // panel.
    uitest::pressKey(panel, MAINP_TABLE, KEY_ENTER);
    uitest::pressKey(panel, 0, KEY_ESCAPE);
    uitest::pressKey(panel, MAINP_NAME, KEY_F1);
    const std::string t = std::to_string(MAINP_TABLE), n = std::to_string(MAINP_NAME);
    EXPECT_EQ(trace, (Trace{t + ":key=" + std::to_string(KEY_ENTER), "panel:key=" + std::to_string(KEY_ENTER),
                            "panel:key=" + std::to_string(KEY_ESCAPE), n + ":key=" + std::to_string(KEY_F1),
                            "panel:key=" + std::to_string(KEY_F1)}));
    recordKeys = false;
}

// Checks that a panel discarding itself inside its own callback leaves the panel count as before,
// and that its handle then fails.
TEST_F(UserInterface, PanelDiscardedInsideItsOwnCallback) {
    const int before = uitest::livePanelCount();
    dialogPanel = LoadPanel(0, "uitest.uir", DLG);
    ASSERT_GT(dialogPanel, 0);
    InstallPopup(dialogPanel);
    uitest::post([] { uitest::commit(dialogPanel, DLG_DISCARD); });
    EXPECT_EQ(RunUserInterface(), 3);
    EXPECT_EQ(trace, (Trace{"discarded"}));
    EXPECT_EQ(uitest::livePanelCount(), before);
    EXPECT_LT(SetCtrlVal(dialogPanel, DLG_CONFIRM, "x"), 0);
    ProcessSystemEvents();
    dialogPanel = 0;
}

TEST_F(UserInterface, MenusAndMenuBars) {
    int bar = 0;
    GetPanelAttribute(panel, ATTR_MENU_BAR, bar);
    ASSERT_GT(bar, 0);
    uitest::chooseMenuItem(bar, BAR_FILE_SAVE);
    // Once dimmed, the item cannot be chosen and adds no trace line.
    SetMenuBarAttribute(bar, BAR_FILE_SAVE, ATTR_DIMMED, 1);
    EXPECT_LT(uitest::chooseMenuItem(bar, BAR_FILE_SAVE), 0);
    // Choosing this item leaves it checked, read back as 1.
    uitest::chooseMenuItem(bar, BAR_FILE_LOCKED);
    int checked = 0;
    GetMenuBarAttribute(bar, BAR_FILE_LOCKED, ATTR_CHECKED, checked);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(trace, (Trace{"menu " + std::to_string(BAR_FILE_SAVE) + " on panel",
                            "menu " + std::to_string(BAR_FILE_LOCKED) + " on panel"}));

    // A pick menu built at run time: consecutive ids, the chosen one called.
    trace.clear();
    // Items are rebuilt on the fixture's bar. Ids of items added in a row are consecutive, and the
    // queued answer picks the second.
    EmptyMenuBar(popupBar);
    int menu = NewMenu(popupBar, "Pick");
    int first = NewMenuItem(popupBar, menu, "A - lecture", TestMenuCallback, nullptr);
    int second = NewMenuItem(popupBar, menu, "B - lab", TestMenuCallback, nullptr);
    EXPECT_EQ(second, first + 1);
    uitest::answerNextPopupMenu(second);
    EXPECT_EQ(RunPopupMenu(popupBar, menu, panel, 10, 10), second);
    EXPECT_EQ(trace, (Trace{"menu " + std::to_string(second) + " on panel"}));
}

TEST_F(UserInterface, PopupsAnsweredFromTheQueue) {
    uitest::answerNextGeneric(1);
    EXPECT_EQ(GenericMessagePopup("Q", "Sure?", "Yes", "No", "", nullptr, 0, 1, 2), 1);
    // With no queued answer, the popup returns its escape value, 2 here, and is logged as
    // unanswered.
    EXPECT_EQ(GenericMessagePopup("Q", "Sure?", "Yes", "No", "", nullptr, 0, 1, 2), 2); // unanswered: Escape
    std::string reply = "old";
    uitest::answerNextGeneric(1, "a long name");
    // The reply is limited to 6 characters, so "a long name" becomes "a long".
    EXPECT_EQ(GenericMessagePopup("P", "Name", "OK", "Cancel", "", &reply, 6, 1, 2), 1);
    EXPECT_EQ(reply, "a long");
    MessagePopup("Error", "Something");
    const auto &log = uitest::popupLog();
    // Three generic popups and one message popup are logged, in call order.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_FALSE(log[1].answered);
    EXPECT_EQ(log[3].kind, "message");
    EXPECT_EQ(log[3].text, "Something");

    std::string path;
    const std::string existing = QUOREL_TEST_DATA "/panels/uitest.uir";
    uitest::answerNextFile(existing);
    // A load button with an existing file gives "existing"; a save button with a new path gives
    // "new"; a load button with a missing file, or no queued answer at all, gives "no file".
    EXPECT_EQ(FileSelectPopup("samples", "*.uir", "Open", VAL_LOAD_BUTTON, path), VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(path, existing);
    uitest::answerNextFile(tempPath("new.xml"));
    EXPECT_EQ(FileSelectPopup("samples", "*.xml", "Save", VAL_SAVE_BUTTON, path), VAL_NEW_FILE_SELECTED);
    uitest::answerNextFile(tempPath("missing.xml"));
    EXPECT_EQ(FileSelectPopup("samples", "*.xml", "Open", VAL_LOAD_BUTTON, path), VAL_NO_FILE_SELECTED);
    EXPECT_EQ(FileSelectPopup("samples", "*.xml", "Open", VAL_LOAD_BUTTON, path), VAL_NO_FILE_SELECTED);
}

TEST_F(UserInterface, PrintsToPdfAndSavesPng) {
    const std::string pdf = tempPath("panel.pdf"), png = tempPath("panel.png");
    std::remove(pdf.c_str());
    uitest::answerNextPrint(pdf);
    // The queued path makes printing write a PDF there. An empty answer acts as a cancelled
    // dialog, and printing still returns 0.
    EXPECT_EQ(PrintPanel(panel), 0);
    long long size = 0;
    EXPECT_EQ(FileExists(pdf, &size), 1);
    EXPECT_GT(size, 1000);
    uitest::answerNextPrint("");
    EXPECT_EQ(PrintPanel(panel), 0); // cancelled in the dialog
    EXPECT_TRUE(uitest::savePanelPng(panel, png));
    EXPECT_EQ(FileExists(png, &size), 1);
    EXPECT_GT(size, 1000);
    std::remove(pdf.c_str());
    std::remove(png.c_str());
}

TEST_F(UserInterface, LoadingChecksCallbacksLabelsAndFiles) {
    // Each failure returns its own code. The unknown-callback case names the callback in the error
    // detail.
    EXPECT_EQ(LoadPanel(0, "uitest.uir", BADCB), UIE_UNKNOWN_CALLBACK);
    EXPECT_NE(GetUIErrorDetail().find("NoSuchCallbackAnywhere"), std::string::npos);
    EXPECT_EQ(LoadPanel(0, "nosuch.uir", 1), UIE_PANEL_FILE_MISSING);
    EXPECT_EQ(LoadPanel(0, "uitest.uir", 99), UIE_NO_SUCH_PANEL);
    EXPECT_EQ(LoadLocalizedPanel(0, "uitest.uir", MAINP, "lng/uitest_lng9.lwl"), UIE_LABEL_FILE_MISSING);
    EXPECT_EQ(FindUnregisteredCallbacks("uitest.uir").size(), 1u);

    // The label file replaces titles, labels, ring items, column labels and menu item names.
    int p = LoadLocalizedPanel(0, "uitest.uir", MAINP, QUOREL_TEST_DATA "/panels/lng/uitest_lng2.lwl");
    ASSERT_GT(p, 0) << GetUIErrorDetail();
    std::string text;
    GetPanelAttribute(p, ATTR_TITLE, text);
    EXPECT_EQ(text, "Main window");
    GetCtrlAttribute(p, MAINP_OPEN, ATTR_LABEL_TEXT, text);
    // Labels are returned in Windows-1250, so the ellipsis is one byte.
    EXPECT_EQ(text, "Open\x85"); // the ellipsis, as Windows-1250
    GetLabelFromIndex(p, MAINP_RING, 1, text);
    EXPECT_EQ(text, "Twenty (20)");
    GetTableColumnAttribute(p, MAINP_TABLE, 1, ATTR_LABEL_TEXT, text);
    EXPECT_EQ(text, "Monday");
    int bar = 0;
    GetPanelAttribute(p, ATTR_MENU_BAR, bar);
    GetMenuBarAttribute(bar, BAR_FILE_SAVE, ATTR_ITEM_NAME, text);
    EXPECT_EQ(text, "Save file");
    DiscardPanel(p);
}

TEST_F(UserInterface, ListsTablesAndAttributes) {
    // Lists: insert, replace, values, record references.
    static int records[3];
    ClearListCtrl(panel, MAINP_LIST);
    for (int i = 0; i < 3; ++i) InsertListItem(panel, MAINP_LIST, -1, "R" + std::to_string(i), &records[i]);
    InsertListItem(panel, MAINP_LIST, 0, "top", 0);
    int count = 0, index = -1;
    GetNumListItems(panel, MAINP_LIST, count);
    EXPECT_EQ(count, 4);
    // "top" was inserted at 0, shifting R0..R2 to indexes 1..3, so `&records[1]` is at index 2.
    EXPECT_EQ(GetIndexFromValue(panel, MAINP_LIST, index, &records[1]), 0);
    EXPECT_EQ(index, 2);
    SetCtrlIndex(panel, MAINP_LIST, 3);
    int *chosen = nullptr;
    // Index 3 is R2, so the list's value is `&records[2]`.
    GetCtrlVal(panel, MAINP_LIST, chosen);
    EXPECT_EQ(chosen, &records[2]);
    ReplaceListItem(panel, MAINP_LIST, 3, "R2b", 42);
    int value = 0;
    GetValueFromIndex(panel, MAINP_LIST, 3, value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(SetCtrlVal(panel, MAINP_RING, 999), UIE_VALUE_NOT_FOUND);
    // Four items hold indexes 0..3, so index 4 is out of range.
    EXPECT_EQ(DeleteListItem(panel, MAINP_LIST, 4, 1), UIE_BAD_INDEX);
    // A count of -1 deletes from index 1 to the end, leaving only "top".
    DeleteListItem(panel, MAINP_LIST, 1, -1);
    GetNumListItems(panel, MAINP_LIST, count);
    EXPECT_EQ(count, 1);
    char buffer[4];
    SetCtrlVal(panel, MAINP_NAME, "abcdef");
    // The four-byte buffer holds three characters plus the terminator, so "abcdef" is read back as
    // "abc".
    GetCtrlVal(panel, MAINP_NAME, buffer);
    EXPECT_STREQ(buffer, "abc");

    // Tables: cells, attributes, lines, hidden record column.
    DeleteTableRows(panel, MAINP_TABLE, 1, -1);
    InsertTableRows(panel, MAINP_TABLE, -1, 3);
    // The cell stores the pointer itself, read back as the same address.
    SetTableCellVal(panel, MAINP_TABLE, MakePoint(3, 2), &records[0]);
    void *ref = nullptr;
    GetTableCellVal(panel, MAINP_TABLE, MakePoint(3, 2), ref);
    EXPECT_EQ(ref, &records[0]);
    SetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 2), ATTR_TEXT_BGCOLOR, 0xC0C0C0);
    SetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 2), ATTR_CELL_LINE_UNDER, 0);
    int color = 0, line = 1, right = 0;
    GetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 2), ATTR_TEXT_BGCOLOR, color);
    GetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 2), ATTR_CELL_LINE_UNDER, line);
    GetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 1), ATTR_CELL_LINE_RIGHT, right);
    EXPECT_EQ(color, 0xC0C0C0);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(SetTableCellVal(panel, MAINP_TABLE, MakePoint(4, 1), "x"), UIE_BAD_INDEX);
    SetTableRowAttribute(panel, MAINP_TABLE, 2, ATTR_LABEL_TEXT, "07:00 - 07:30");
    std::string label;
    GetTableRowAttribute(panel, MAINP_TABLE, 2, ATTR_LABEL_TEXT, label);
    EXPECT_EQ(label, "07:00 - 07:30");
    InsertTableColumns(panel, MAINP_TABLE, -1, 2);
    GetNumTableColumns(panel, MAINP_TABLE, count);
    EXPECT_EQ(count, 5);

    // A point outside the cells is cell (0, 0); a point on one is that cell.
    Point cell{9, 9};
    // (5,5) lies on no cell, so the result is (0,0).
    GetTableCellFromPoint(panel, MAINP_TABLE, MakePoint(5, 5), cell);
    EXPECT_EQ(cell.x, 0);
    EXPECT_EQ(cell.y, 0);

    // Text box lines, tab pages, swatches, tool tips.
    AppendTextBox(panel, MAINP_BOX, "one");
    AppendTextBox(panel, MAINP_BOX, "\ntwo\nthree");
    GetNumTextBoxLines(panel, MAINP_BOX, count);
    EXPECT_EQ(count, 3);
    DeleteTextBoxLine(panel, MAINP_BOX, 0);
    std::string box;
    GetCtrlVal(panel, MAINP_BOX, box);
    EXPECT_EQ(box, "two\nthree");
    int page = 0;
    GetPanelHandleFromTabPage(panel, MAINP_TAB, 0, page);
    GetCtrlVal(page, TPAGE_1_TEXT, box);
    EXPECT_EQ(box, "On page");
    SetCtrlVal(panel, MAINP_SWATCH, 0x00FF00);
    GetCtrlVal(panel, MAINP_SWATCH, color);
    EXPECT_EQ(color, 0x00FF00);
    SetCtrlToolTipAttribute(panel, MAINP_RING, CTRL_TOOLTIP_ATTR_TEXT, "View");
    SetCtrlToolTipAttribute(panel, MAINP_RING, CTRL_TOOLTIP_ATTR_ENABLE, 1);
    EXPECT_TRUE(uitest::toolTipEnabled(panel, MAINP_RING));
    EXPECT_EQ(uitest::toolTipText(panel, MAINP_RING), "View");

    // Panel size and the anchored table growing with it.
    int width = 0, tableWidth = 0, tabLeft = 0;
    SetPanelAttribute(panel, ATTR_WIDTH, 600);
    GetCtrlAttribute(panel, MAINP_TABLE, ATTR_WIDTH, tableWidth);
    GetCtrlAttribute(panel, MAINP_TAB, ATTR_LEFT, tabLeft);
    // At width 600, the table is 460 wide.
    EXPECT_EQ(tableWidth, 460);
    // The person makes the window bigger: the grid grows, the tab moves.
    ASSERT_EQ(uitest::resizeWindow(panel, 700, 450), 0);
    int grown = 0, height = 0, movedLeft = 0;
    GetCtrlAttribute(panel, MAINP_TABLE, ATTR_WIDTH, grown);
    GetCtrlAttribute(panel, MAINP_TABLE, ATTR_HEIGHT, height);
    GetCtrlAttribute(panel, MAINP_TAB, ATTR_LEFT, movedLeft);
    EXPECT_EQ(grown, tableWidth + 100);
    EXPECT_EQ(height, 250);
    EXPECT_EQ(movedLeft, tabLeft + 100);
    // The dialog has a fixed size, so resizing is refused. The handle is kept only to discard it.
    EXPECT_LT(uitest::resizeWindow(dialogPanel = LoadPanel(0, "uitest.uir", DLG), 500, 500), 0); // fixed size
    DiscardPanel(dialogPanel);
    dialogPanel = 0;
    SetPanelAttribute(panel, ATTR_TITLE, "New title");
    GetPanelAttribute(panel, ATTR_WIDTH, width);
    EXPECT_EQ(width, 700);
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, title);
    EXPECT_EQ(title, "New title");
}

} // namespace

namespace {

TEST_F(UserInterface, PicturesCursorsAndBeep) {
    const std::string png = tempPath("picture.png");
    ASSERT_TRUE(uitest::savePanelPng(panel, png));
    int bitmap = 0;
    // The panel image just saved is loaded as a bitmap, which a table cell can then show.
    ASSERT_EQ(GetBitmapFromFile(png, bitmap), 0);
    EXPECT_EQ(SetTableCellPicture(panel, MAINP_TABLE, MakePoint(1, 1), bitmap), 0);
    EXPECT_EQ(GetBitmapFromFile(png + ".missing", bitmap), UIE_IMAGE_FILE);
    int plain = LoadPanel(0, "uitest.uir", PLAIN);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(DisplayImageFile(plain, PLAIN_PICTURE, png), 0);
    EXPECT_EQ(DisplayImageFile(plain, PLAIN_PICTURE, png + ".missing"), UIE_IMAGE_FILE);
    DiscardPanel(plain);
    EXPECT_EQ(DiscardBitmap(bitmap), 0);
    // A second discard of the same handle is an error.
    EXPECT_EQ(DiscardBitmap(bitmap), UIE_BAD_HANDLE);
    // The cell that showed it draws without it.
    EXPECT_TRUE(uitest::savePanelPng(panel, png));
    std::remove(png.c_str());

    SetWaitCursor(1);
    EXPECT_TRUE(uitest::waitCursorOn());
    SetWaitCursor(0);
    SetMouseCursor(VAL_MOVE_CURSOR);
    EXPECT_EQ(uitest::currentMouseCursor(), VAL_MOVE_CURSOR);
    SetMouseCursor(VAL_DEFAULT_CURSOR);
    EXPECT_FALSE(uitest::waitCursorOn());
    const int beeps = uitest::beepCount();
    Beep();
    EXPECT_EQ(uitest::beepCount(), beeps + 1);
}

} // namespace

// What a table shows stays readable: a row the program asks low still holds
// a whole line, text on a dark cell turns white, a cell that stops being a
// picture cell shows no picture, and a printout carries its texts as text.
TEST_F(UserInterface, TableCellsStayReadableAndPrintAsText) {
    DeleteTableRows(panel, MAINP_TABLE, 1, -1);
    InsertTableRows(panel, MAINP_TABLE, -1, 3);
    // A row asked to be 15 high still shows the whole line, descenders included.
    ASSERT_EQ(SetTableRowAttribute(panel, MAINP_TABLE, 1, ATTR_ROW_HEIGHT, 15), 0);
    SetTableCellVal(panel, MAINP_TABLE, MakePoint(1, 1), "Programiranje gjpq");
    const uitest::CellTextShown shown = uitest::cellTextShown(panel, MAINP_TABLE, 1, 1);
    ASSERT_EQ(shown.lines.size(), 1u);
    EXPECT_GE(shown.height, shown.lineSpacing) << "descenders are cut";

    const QColor black(Qt::black);
    // Arguments are the cell background, the program's text colour (-1 for none) and the default.
    // The dark blue and teal give white text, grey and transparent give the default, and a set
    // text colour is used as given.
    EXPECT_EQ(ui::cellTextColor(0x0000FF, -1, black), QColor(Qt::white));    // the moved lesson's blue
    EXPECT_EQ(ui::cellTextColor(0x008080, -1, black), QColor(Qt::white));    // a move target's teal
    EXPECT_EQ(ui::cellTextColor(0xC0C0C0, -1, black), black);               // a lesson's grey
    EXPECT_EQ(ui::cellTextColor(VAL_TRANSPARENT, -1, black), black);
    EXPECT_EQ(ui::cellTextColor(0x0000FF, 0xFF0000, black), QColor(Qt::red)); // the program's own colour wins

    int bitmap = 0;
    ASSERT_EQ(GetBitmapFromFile(QUOREL_SOURCE_DIR "/resources/key.png", bitmap), 0);
    const Point cell = MakePoint(1, 2);
    // Changing the cell away from a picture cell drops its picture, and changing it back does not
    // restore it.
    SetTableCellAttribute(panel, MAINP_TABLE, cell, ATTR_CELL_TYPE, VAL_CELL_PICTURE);
    SetTableCellPicture(panel, MAINP_TABLE, cell, bitmap);
    EXPECT_TRUE(uitest::cellShowsPicture(panel, MAINP_TABLE, 1, 2));
    SetTableCellAttribute(panel, MAINP_TABLE, cell, ATTR_CELL_TYPE, VAL_CELL_STRING);
    EXPECT_FALSE(uitest::cellShowsPicture(panel, MAINP_TABLE, 1, 2));
    SetTableCellAttribute(panel, MAINP_TABLE, cell, ATTR_CELL_TYPE, VAL_CELL_PICTURE);
    EXPECT_FALSE(uitest::cellShowsPicture(panel, MAINP_TABLE, 1, 2)) << "the old picture came back";
    DiscardBitmap(bitmap);

    const std::string pdf = tempPath("cells.pdf");
    uitest::answerNextPrint(pdf);
    ASSERT_EQ(PrintPanel(panel), 0);
    // The printout is read whole; an embedded font program shows that texts were printed as text.
    std::FILE *file = std::fopen(pdf.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(file);
    std::remove(pdf.c_str());
    // Buttons and lists are drawn as they look; texts and tables as text.
    EXPECT_NE(bytes.find("/FontFile"), std::string::npos);
}

// A table with cell changes waits once in the layer's list until it has
// announced them, whether the event loop or ProcessDrawEvents announces,
// and a table discarded before it could announce leaves the list with it.
TEST_F(UserInterface, TablesWaitingToAnnounceAreHeldOnceAndForgotten) {
    // Announces whatever earlier steps left waiting, so the count starts at 0.
    ProcessDrawEvents();
    ASSERT_EQ(ui::pendingCellTables(), 0);
    int cellText = 0;
    // Each call writes new texts to two cells of one table, so each call is a real change.
    auto change = [&](int onPanel) {
        SetTableCellVal(onPanel, MAINP_TABLE, MakePoint(1, 1), "t" + std::to_string(++cellText));
        SetTableCellVal(onPanel, MAINP_TABLE, MakePoint(1, 2), "u" + std::to_string(cellText));
    };
    struct Case {
        const char *what;
        std::function<void()> run;
        int waitingAfter;
    };
    const Case cases[] = {
        {"changed twice before drawing", [&] { change(panel); change(panel); }, 1},
        {"announced by the event loop", [&] { QCoreApplication::processEvents(); }, 0},
        {"changed again, event loop again",
         [&] {
             change(panel);
             QCoreApplication::processEvents();
         },
         0},
        {"changed, then drawn", [&] { change(panel); ProcessDrawEvents(); }, 0},
        {"a second table discarded before it announced",
         [&] {
             const int other = LoadPanel(0, "uitest.uir", MAINP);
             ASSERT_GT(other, 0);
             change(other);
             change(panel);
             DiscardPanel(other);
             // Runs only the deferred deletions. The discarded panel's table leaves the list while
             // the main table stays waiting, which leaves 1.
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         1},
        {"the rest announced", [&] { QCoreApplication::processEvents(); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(ui::pendingCellTables(), c.waitingAfter);
    }
    ProcessDrawEvents();
    std::string text;
    GetTableCellVal(panel, MAINP_TABLE, MakePoint(1, 1), text);
    // After all announcements, the cell holds the latest text written.
    EXPECT_EQ(text, "t" + std::to_string(cellText));
}

// The window layer stops the program (in every build) that calls it from
// another thread, whatever the entry point.
TEST_F(UserInterface, CallsFromAnotherThreadStopTheProgram) {
    // The threadsafe style re-executes the test binary for each death statement, since this
    // process already runs threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        std::function<void()> call;
        // Where the check stops it, when that must be before the call asks
        // Qt or reads the layer's state: the entry point itself.
        const char *checkedIn = nullptr;
    };
    const Case cases[] = {
        {"SetCtrlVal", [&] { SetCtrlVal(panel, MAINP_NUM, 3); }},
        {"SetTableCellVal", [&] { SetTableCellVal(panel, MAINP_TABLE, MakePoint(1, 1), "x"); }},
        {"DisplayPanel", [&] { DisplayPanel(panel); }},
        {"LoadPanel", [] { LoadPanel(0, "uitest.uir", DLG); }},
        {"MessagePopup", [] { MessagePopup("Title", "Text"); }},
        {"SetMenuBarAttribute", [] { SetMenuBarAttribute(popupBar, PMENU_PM_ADD, ATTR_DIMMED, 1); }},
        {"QuitUserInterface", [] { QuitUserInterface(0); }},
        {"SetWaitCursor", [] { SetWaitCursor(1); }},
        {"Beep", [] { Beep(); }},
        {"GetKeyModifiers", [] { GetKeyModifiers(); }},
        {"ProcessDrawEvents", [] { ProcessDrawEvents(); }},
        {"GetActivePanel", [] { GetActivePanel(); }, "GetActivePanel"},
        {"FocusMovedByMouse", [] { FocusMovedByMouse(); }, "FocusMovedByMouse"},
        {"SetPanelDirectory", [] { SetPanelDirectory("elsewhere"); }, "setPanelDirectory"},
        {"GetPanelDirectory", [] { GetPanelDirectory(); }, "panelDirectory"},
        {"RegisterCallback",
         [] { RegisterCallback("OffThreadCallback", static_cast<CtrlCallbackPtr>(nullptr)); }, "registry"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each call runs on a new thread and must kill the process with the "off the window's
        // thread" message.
        EXPECT_DEATH(std::thread(c.call).join(),
                     std::string("off the window's thread") + (c.checkedIn ? std::string(": ") + c.checkedIn : ""));
    }
    // On the window's thread the same calls go through.
    EXPECT_EQ(SetCtrlVal(panel, MAINP_NUM, 3), 0);
}

// Rows are built from one cell per column copied into each row; a column
// still gets cells made one by one. Both must be the same cells: every role,
// the flags, and a change to one copy must leave the others alone.
TEST_F(UserInterface, NewRowsHoldTheCellsANewColumnGets) {
    DeleteTableRows(panel, MAINP_TABLE, 1, -1);
    // Three rows are appended, then two inserted at row 2, giving five.
    ASSERT_EQ(InsertTableRows(panel, MAINP_TABLE, -1, 3), 0);
    ASSERT_EQ(InsertTableRows(panel, MAINP_TABLE, 2, 2), 0);  // between rows, too
    ui::Ctrl *c = ui::findCtrl(panel, MAINP_TABLE);
    ASSERT_NE(c, nullptr);
    auto *t = static_cast<QTableWidget *>(c->widget.data());
    const int columns = t->columnCount(), rows = t->rowCount();
    ASSERT_EQ(rows, 5);
    // A copy of each column right after it: "like the one before it".
    for (int col = columns; col >= 1; --col) ASSERT_EQ(InsertTableColumns(panel, MAINP_TABLE, col + 1, 1), 0);
    const int roles[] = {Qt::DisplayRole,  Qt::CheckStateRole, ui::RoleValue, ui::RoleCp,     ui::RoleBg,
                         ui::RoleFg,       ui::RoleLineUnder,  ui::RoleLineRight, ui::RoleMode, ui::RoleType,
                         ui::RoleJustify,  ui::RoleBitmap};
    for (int col = 0; col < columns; ++col)
        for (int row = 0; row < rows; ++row) {
            SCOPED_TRACE("column " + std::to_string(col + 1) + ", row " + std::to_string(row + 1));
            const QTableWidgetItem *inRow = t->item(row, 2 * col), *inColumn = t->item(row, 2 * col + 1);
            ASSERT_NE(inRow, nullptr);
            ASSERT_NE(inColumn, nullptr);
            EXPECT_EQ(inRow->flags(), inColumn->flags());
            // Every listed role and the flags must match between a row-built cell and its
            // column-built twin.
            for (int role : roles) EXPECT_EQ(inRow->data(role), inColumn->data(role)) << "role " << role;
        }
    SetTableCellAttribute(panel, MAINP_TABLE, MakePoint(1, 1), ATTR_TEXT_BGCOLOR, 0xC0C0C0);
    SetTableCellVal(panel, MAINP_TABLE, MakePoint(1, 1), "changed");
    // Changing cell (1,1), Qt item (0,0), must leave the row below alone. Item (1,0) keeps the
    // same background as its twin and no text of its own.
    EXPECT_EQ(t->item(1, 0)->data(ui::RoleBg), t->item(1, 1)->data(ui::RoleBg));
    EXPECT_EQ(t->item(1, 0)->data(ui::RoleCp).toByteArray(), QByteArray());
    EXPECT_EQ(t->item(1, 0)->text(), QString());
}
