// Keys pressed in a real question, message, prompt or file chooser that
// stands over an editor: the popup answers them (Escape its Escape button,
// Enter its default), it closes before the editor reacts, and nothing behind
// it moves. Each row: {screen under it, popup kind, key} -> {what closes,
// what the year holds after}.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editorwindow_fixture.h"
#include "editors/roomprops.h"
#include "editors/schoolyear.h"
#include "editors/studenteditor.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/tutorroomedit.h"
#include "panels/edit_stud.h"
#include "panels/gen_skup.h"
#include "panels/izberi_izvajalec.h"
#include "panels/roomprops.h"
#include "panels/settingspanel.h"
#include "panels/skupine.h"
#include "panels/smeri.h"
#include "platform/msgformat.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "support/realpopups.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/popupdepth.h"

using realpopups::Answerer;
using realpopups::key;
using realpopups::typedThenEnter;

namespace {

// Fixture for keys pressed in real popups. Real popups are turned on after the editor window is
// set up and turned off before it is torn down. The loop timeout count taken at SetUp lets each
// test check that no popup sat waiting until the event loop gave up on it.
class PopupKeys : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // Emplaced only after the base SetUp and reset before the base TearDown, so the real
        // popups exist only while the editor window fixture does.
        realPopups.emplace();
        // The baseline for every `loopTimeouts()` check; a rise means some popup was never
        // answered and the loop timed out on it.
        timeoutsBefore = uitest::loopTimeouts();
    }
    void TearDown() override
    {
        realPopups.reset();
        EditorWindowTest::TearDown();
    }
    std::optional<realpopups::Shown> realPopups;
    int timeoutsBefore = 0;

    static int rows(int panel, int table)
    {
        int count = 0;
        GetNumTableRows(panel, table, count);
        return count;
    }
    // Prefixes every name with "popupkeys_" so this suite's screenshots sit together among the
    // main window's.
    static std::string screenshot(const std::string &name) { return mainWindowScreenshot("popupkeys_" + name); }
};

// Three labels for a table row: the screen under the popup, the popup's kind and the keys pressed.
// They are used only in SCOPED_TRACE messages and, in part, in screenshot names.
struct Row {
    const char *screen;
    const char *popup;
    const char *key;
};

}  // namespace

// Students editor, file chooser of the import: Escape closes the chooser
// only; a file then chosen with typed keys and Enter is imported into the
// editor that is still open, its message is closed with Enter, and the
// confirmed students are in the year. With a typed student held, Escape in
// the chooser asks nothing and keeps the typed student.
TEST_F(PopupKeys, StudentImportChooserAndItsMessage)
{
    studentEditorFilter = {1, 1, 1, -1, -1, -1};
    // In the folder the chooser opens on, typed by its name.
    std::ofstream("samples/two.csv") << "901,Kos,Ana\n902,Novak,Eva\n";
    const std::string file = "two.csv";
    // The CSV written above has two lines, so a good import and confirm adds exactly two students
    // to this count.
    const int before = studentCount;

    Row row{"students editor", "file chooser", "Escape, then a typed file and Enter, then Enter on the message"};
    SCOPED_TRACE(row.screen);
    bool editorStayed = false, rowsImported = false;
    std::vector<std::string> answered;
    // Posted before the menu item opens the editor, so this runs while the editor is up. Its flags
    // are read only after `chooseMenuItem` has returned.
    uitest::post([&] {
        const int p = editStudentsPanel;
        // Row count before any import; the import is judged against it.
        const int shown = rows(p, EDIT_STUD_TABLE);
        {
            // Each entry of an Answerer answers one popup, in order. Here the single Escape is for
            // the chooser. The block ends the Answerer before the editor's state is read.
            Answerer escape({key(KEY_ESCAPE)});
            escape.screenshotsAs(screenshot("student_import_chooser"));
            uitest::commit(p, EDIT_STUD_IMPORT);
            answered = escape.titles();
        }
        // Checking the global handle as well as visibility catches an editor that closed and was
        // opened again under a new handle.
        editorStayed = uitest::panelVisible(p) && editStudentsPanel == p;
        {
            // Two popups are expected in turn: the chooser gets the file name typed and Enter,
            // then the import's message gets Enter.
            Answerer choose({typedThenEnter(file), key(KEY_ENTER)});
            uitest::commit(p, EDIT_STUD_IMPORT);
            for (const std::string &t : choose.titles())
                answered.push_back(t);
        }
        // The expected count is `shown + 2`, one row for each CSV line, still in the same editor
        // instance.
        rowsImported = editStudentsPanel == p && rows(p, EDIT_STUD_TABLE) == shown + 2;
        // Confirming stores the imported rows and closes the editor, which lets `chooseMenuItem`
        // return. It is skipped if the handle changed, so the commit is never sent to a handle
        // that is gone.
        if (editStudentsPanel == p)
            uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    EXPECT_TRUE(editorStayed) << "Escape in the chooser closed the editor under it";
    EXPECT_TRUE(rowsImported);
    // Three titles: the chooser answered with Escape, the chooser answered with a file, and the
    // import message.
    EXPECT_EQ(answered.size(), 3u);
    EXPECT_EQ(studentCount, before + 2);
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore) << "a popup was left waiting";
    // Removes any popup still open, so the second half starts from the main window.
    while (uitest::popupDepth() > 0)
        RemovePopup(0);

    // A typed student is held: Escape in the chooser is the chooser's.
    const int held = studentCount;
    bool typedKept = false;
    // Starts at -1, so the check against 0 fails if the posted lambda never ran.
    int questions = -1;
    uitest::post([&] {
        const int p = editStudentsPanel;
        // Adding a row gives the editor a typed, unsaved student. That is the state in which an
        // Escape could be taken as a request to close the editor.
        uitest::commit(p, EDIT_STUD_ADD);
        const int shown = rows(p, EDIT_STUD_TABLE);
        const int popupsBefore = uitest::realPopupsShown();
        {
            // The second Escape answers a question about the editor if one appears. The count
            // below shows whether it was needed.
            Answerer escape({key(KEY_ESCAPE), key(KEY_ESCAPE)});
            uitest::commit(p, EDIT_STUD_IMPORT);
        }
        // One popup shown is the chooser itself. Anything beyond it counts as a question that the
        // Escape raised about the editor behind it.
        questions = uitest::realPopupsShown() - popupsBefore - 1;
        // An unchanged row count means the added row is still there and nothing was imported.
        typedKept = editStudentsPanel == p && uitest::panelVisible(p) && rows(p, EDIT_STUD_TABLE) == shown;
        if (editStudentsPanel == p)
            uitest::commit(p, EDIT_STUD_CLOSE);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    EXPECT_TRUE(typedKept);
    EXPECT_EQ(questions, 0) << "Escape in the chooser asked about the editor behind it";
    EXPECT_EQ(studentCount, held);
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
}

// Questions and messages over the editors of the sample year: one key, one
// popup answered, the editor under it still open and its data as it was.
TEST_F(PopupKeys, AKeyInAQuestionOrMessageIsThePopupsOwn)
{
    // One row of the table. `open` shows the editor and returns its panel, `ask` makes the popup
    // appear over it, `key` is the single key the Answerer presses, and `unchanged` checks the
    // editor's data afterwards.
    struct Case {
        Row row;
        std::function<int()> open;           // the editor; its panel
        std::function<void(int)> ask;        // the action that shows the popup
        int key;
        std::function<bool(int)> unchanged;  // the editor's state after
    };
    const int branchesBefore = branchCount;
    const int propertiesBefore = roomProperties.count;
    const int tutorsBefore = tutorCount;
    // Finds the first tutor that `canDeleteTutor` refuses; deleting that tutor shows a message
    // instead of a question. 0 marks "none found" and also ends the loop once one is found.
    int teaching = 0;
    for (int i = 0; i < tutorCount && !teaching; i++)
        if (!canDeleteTutor(tutorArray[i].id))
            teaching = tutorArray[i].id;
    ASSERT_NE(teaching, 0);
    const int winterMonth = winterFromMonth;

    // The typed row "Held" is not stored yet. Because of it, Escape on the branches editor shows
    // the close-and-discard question.
    auto branchesWithARow = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_BRANCHES), 0);
        EXPECT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
        EXPECT_EQ(uitest::typeWhereFocused("Held\n"), 0);
        return branchesPanel;
    };
    // Builds an `ask` that ignores the panel and presses `k` on whatever control has focus.
    auto pressHere = [](int k) { return [k](int) { uitest::pressKeyWhereFocused(k); }; };
    // Leaves "12" in the first date field. The case's `ask` then presses Enter, which shows the
    // date error; the case's own key answers that error.
    auto schoolYearBadDate = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_DETAILS), 0);
        EXPECT_EQ(uitest::typeText(settingsPanel, SETTINGS_FROM_1, "12", false), 0);
        return settingsPanel;
    };
    const std::vector<Case> cases = {
        {{"branches, a row typed", "close and discard question", "Escape"},
         branchesWithARow, pressHere(KEY_ESCAPE), KEY_ESCAPE,
         [](int p) {
             std::string last;
             // Column 1 of the last row still reading "Held" means the unsaved row survived the
             // question.
             GetTableCellVal(p, BRANCHES_TABLE, MakePoint(1, rows(p, BRANCHES_TABLE)), last);
             return last == "Held";
         }},
        {{"room properties", "delete question", "Escape"},
         [this] {
             EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_ROOM_PROPERTIES), 0);
             // Selects the first property, so Delete shows its question instead of doing nothing.
             uitest::clickCell(roomPropertiesPanel, RM_PROPS_TABLE, 1, 1);
             return roomPropertiesPanel;
         },
         [](int p) { uitest::commit(p, RM_PROPS_DELETE); }, KEY_ESCAPE,
         [&](int p) { return rows(p, RM_PROPS_TABLE) == propertiesBefore; }},
        {{"tutor list", "cannot-delete message", "Escape"},
         [this, teaching] {
             EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0);
             int index = -1;
             // The ring is indexed by position, so the tutor's id is first turned into its index.
             GetIndexFromValue(tutorSelPanel, TUTOR_SEL_RING, index, teaching);
             uitest::chooseItem(tutorSelPanel, TUTOR_SEL_RING, index);
             return tutorSelPanel;
         },
         [](int p) { uitest::commit(p, TUTOR_SEL_DELETE); }, KEY_ESCAPE,
         [&](int) { return tutorCount == tutorsBefore; }},
        {{"school year, a bad date", "date error", "Escape"},
         schoolYearBadDate, pressHere(KEY_ENTER), KEY_ESCAPE,
         [&](int) { return winterFromMonth == winterMonth; }},
        {{"school year, a bad date", "date error", "Enter"},
         schoolYearBadDate, pressHere(KEY_ENTER), KEY_ENTER,
         [&](int) { return winterFromMonth == winterMonth; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row.screen) + " / " + c.row.popup + " / " + c.row.key);
        uitest::clearPopupLog();
        const int p = c.open();
        ASSERT_GT(p, 0);
        const int shownBefore = uitest::realPopupsShown();
        std::vector<std::string> titles;
        {
            Answerer answer({key(c.key)});
            // Names the screenshot after the first six characters of the popup label plus the key.
            // For example, "delete question" with "Escape" gives "delete_Escape", and "date error"
            // with "Enter" gives "date e_Enter".
            answer.screenshotsAs(screenshot(std::string(c.row.popup).substr(0, 6) + "_" + c.row.key));
            c.ask(p);
            titles = answer.titles();
        }
        // One title means the Answerer answered exactly one popup.
        EXPECT_EQ(titles.size(), 1u);
        // A second popup would mean the key went on to the editor and made it ask again.
        EXPECT_EQ(uitest::realPopupsShown() - shownBefore, 1) << "the key reached the editor and asked again";
        EXPECT_TRUE(uitest::realPopupTitle().empty()) << "a popup is left open";
        EXPECT_TRUE(uitest::panelVisible(p)) << "the editor under the popup closed";
        // The editor must be the top popup again, with nothing left stacked over it.
        EXPECT_EQ(uitest::topPopup(), p);
        EXPECT_TRUE(c.unchanged(p));
        EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
        // The baseline is refreshed after each case, so one timed-out popup fails only its own
        // case.
        timeoutsBefore = uitest::loopTimeouts();
        // The School year is let go by its own Cancel (it keeps its handle
        // until then); the other editors are plain popups.
        if (settingsPanel > 0)
            uitest::commit(settingsPanel, SETTINGS_QUIT);
        // The room properties keep their screen loaded until their own
        // Cancel: a screen only hidden would be the one the next test opens.
        if (roomPropertiesPanel > 0)
            uitest::commit(roomPropertiesPanel, RM_PROPS_QUIT);
        // Closing everything here means the next case opens its editor from the main window.
        closeAll();
    }
    // After every case, none of the answered popups may have changed the year.
    EXPECT_EQ(branchCount, branchesBefore);
    EXPECT_EQ(roomProperties.count, propertiesBefore);
    EXPECT_EQ(isDocumentModified(), 0);
}

// Enter on the group proposal's range error closes the error; the proposal
// stays open under it and makes no groups.
TEST_F(PopupKeys, EnterOnTheGroupProposalsErrorClosesOnlyTheError)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
    ASSERT_GT(groupCount, 0);
    // The first group's branch gives a program, year and branch for which the groups table has at
    // least one row.
    const Branch *branch = getBranchById(branchArray, branchCount, groupArray[0].branch_id);
    ASSERT_NE(branch, nullptr);
    // Each ring is set by value: the value is turned into an index, and then the item is chosen.
    // Program, year and branch are set in this order.
    for (auto [control, value] : {std::pair{GROUPS_PROGRAM, branch->program_id}, std::pair{GROUPS_YEAR, branch->year},
                                  std::pair{GROUPS_BRANCH, branch->id}}) {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(groupsPanel, control, index, value), 0);
        ASSERT_EQ(uitest::chooseItem(groupsPanel, control, index), 0);
    }
    const int before = rows(groupsPanel, GROUPS_TABLE);
    int shown = -1;
    bool proposalStayed = false;
    // Registered before GROUPS_PROPOSE is committed. The callback uses `groupsGenPanel`, so it is
    // meant to run once the proposal is open over the groups editor.
    whenDepth(2, [&] {
        const int popupsBefore = uitest::realPopupsShown();
        {
            Answerer enter({key(KEY_ENTER)});
            enter.screenshotsAs(screenshot("group_proposal_error"));
            // Zero groups is outside the proposal's range. Enter on the proposal therefore shows
            // the range error, and the Answerer presses Enter on that error.
            uitest::typeText(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, "0", false);
            uitest::pressKeyWhereFocused(KEY_ENTER);
        }
        // Exactly one popup, the error, is expected. A second would mean the Enter also pressed
        // the proposal's OK again.
        shown = uitest::realPopupsShown() - popupsBefore;
        proposalStayed = uitest::panelVisible(groupsGenPanel) && uitest::topPopup() == groupsGenPanel;
        // Cancelling the proposal ends the modal call, which lets the commit below return.
        uitest::commit(groupsGenPanel, GROUPS_GEN_CANCEL);
    });
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_PROPOSE), 0);
    EXPECT_EQ(shown, 1) << "Enter on the error pressed the proposal's OK again";
    EXPECT_TRUE(proposalStayed);
    // An unchanged row count shows that the proposal made no groups.
    EXPECT_EQ(rows(groupsPanel, GROUPS_TABLE), before);
    EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
}

// Enter presses the button the focus frame is on; untouched, the focus is
// on the box's Enter button. Each row: {screen, box, keys before Enter} ->
// {button pressed, what the screen and the year hold after}.
TEST_F(PopupKeys, EnterPressesTheButtonThatHasTheFocus)
{
    struct Case {
        Row row;
        std::vector<int> before;              // keys before Enter
        std::function<int()> open;            // the screen; its panel (0: the main window)
        std::function<void(int)> ask;         // what shows the box
        int cancel;                           // the screen's Cancel (0: none)
        std::string pressed;                  // the button Enter pressed
        std::function<std::string(int)> held; // what is held after
        const char *expected;
    };
    // Key sequences pressed before Enter. Together with the expectations below, they show that
    // each box has two buttons: one Tab or Shift+Tab moves the focus to the other button, and two
    // Tabs bring it back.
    const std::vector<int> none, tab{KEY_TAB}, shiftTab{realpopups::SHIFT_TAB}, tabTab{KEY_TAB, KEY_TAB};

    // A note typed into cell (3,1) is unsaved work, so Escape on the groups editor shows the
    // close-and-discard question.
    auto groupsWithANote = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
        const Branch *branch = getBranchById(branchArray, branchCount, groupArray[0].branch_id);
        EXPECT_NE(branch, nullptr);
        for (auto [control, value] : {std::pair{GROUPS_PROGRAM, branch->program_id}, std::pair{GROUPS_YEAR, branch->year},
                                      std::pair{GROUPS_BRANCH, branch->id}}) {
            int index = -1;
            GetIndexFromValue(groupsPanel, control, index, value);
            uitest::chooseItem(groupsPanel, control, index);
        }
        EXPECT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 3, 1, "Held"), 0);
        return groupsPanel;
    };
    // Returns "closed" or "open, note …". The result is compared as a whole string with the row's
    // `expected`.
    auto groupsHeld = [](int p) {
        if (!uitest::panelVisible(p))
            return std::string("closed");
        std::string note;
        GetTableCellVal(p, GROUPS_TABLE, MakePoint(3, 1), note);
        return "open, note " + note;
    };
    auto branchesWithARow = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_BRANCHES), 0);
        EXPECT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
        EXPECT_EQ(uitest::typeWhereFocused("Held\n"), 0);
        return branchesPanel;
    };
    auto branchesHeld = [](int p) {
        if (!uitest::panelVisible(p))
            return std::string("closed");
        std::string last;
        GetTableCellVal(p, BRANCHES_TABLE, MakePoint(1, rows(p, BRANCHES_TABLE)), last);
        return "open, last row " + last;
    };
    // Escape on the editor is the action that shows its close-and-discard question.
    auto escape = [](int) { uitest::pressKeyWhereFocused(KEY_ESCAPE); };
    auto propertiesOpen = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_ROOM_PROPERTIES), 0);
        uitest::clickCell(roomPropertiesPanel, RM_PROPS_TABLE, 1, 1);
        return roomPropertiesPanel;
    };
    const int properties = roomProperties.count;
    // The property count is captured by value before any case runs. "one deleted" then means Yes
    // was pressed and a property left the table.
    auto propertiesHeld = [properties](int p) {
        return rows(p, RM_PROPS_TABLE) == properties ? std::string("all properties") : std::string("one deleted");
    };
    // Data > Export over a file already there: No is the box's Enter.
    const std::string precious = "precious bytes";
    const std::filesystem::path exported = std::filesystem::current_path() / "samples" / "kept.csv";
    // The file is rewritten before every export, so a replace question appears each time and the
    // bytes can show whether it was overwritten.
    auto exportOver = [&](int) {
        std::ofstream(exported, std::ios::binary) << precious;
        uitest::chooseMenuItem(menuBar(), MENUBAR_DATA_CSV_EXPORT);
    };
    // Reads the whole file. An exact match with `precious` means No was pressed and the export did
    // not write.
    auto exportHeld = [&](int) {
        std::ifstream in(exported, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes == precious ? std::string("file kept") : std::string("file written");
    };
    // 0 stands for the main window: there is no panel to cancel, so the row's `cancel` is 0 too.
    auto mainWindow = [] { return 0; };

    // Trace for the groups rows: no keys leaves the focus on No, so Enter presses No and the note
    // stays. {Tab} moves to Yes, so Enter closes the editor. {Tab, Tab} comes back to No.
    const std::vector<Case> cases = {
        // A question whose Yes throws work away opens on No: Enter keeps
        // the work, Yes is one Tab away.
        {{"groups, a note typed", "close and discard question", "Enter"}, none, groupsWithANote, escape,
         GROUPS_QUIT, NO_TEXT, groupsHeld, "open, note Held"},
        {{"groups, a note typed", "close and discard question", "Tab, Enter"}, tab, groupsWithANote, escape,
         GROUPS_QUIT, YES_TEXT, groupsHeld, "closed"},
        {{"groups, a note typed", "close and discard question", "Shift+Tab, Enter"}, shiftTab, groupsWithANote,
         escape, GROUPS_QUIT, YES_TEXT, groupsHeld, "closed"},
        {{"groups, a note typed", "close and discard question", "Tab Tab, Enter"}, tabTab, groupsWithANote, escape,
         GROUPS_QUIT, NO_TEXT, groupsHeld, "open, note Held"},
        {{"branches, a row typed", "close and discard question", "Enter"}, none, branchesWithARow, escape,
         BRANCHES_QUIT, NO_TEXT, branchesHeld, "open, last row Held"},
        {{"branches, a row typed", "close and discard question", "Tab, Enter"}, tab, branchesWithARow, escape,
         BRANCHES_QUIT, YES_TEXT, branchesHeld, "closed"},
        {{"room properties", "delete question", "Enter"}, none, propertiesOpen,
         [](int p) { uitest::commit(p, RM_PROPS_DELETE); }, RM_PROPS_QUIT, NO_TEXT, propertiesHeld, "all properties"},
        {{"room properties", "delete question", "Tab, Enter"}, tab, propertiesOpen,
         [](int p) { uitest::commit(p, RM_PROPS_DELETE); }, RM_PROPS_QUIT, YES_TEXT, propertiesHeld, "one deleted"},
        {{"room properties", "delete question", "Shift+Tab, Enter"}, shiftTab, propertiesOpen,
         [](int p) { uitest::commit(p, RM_PROPS_DELETE); }, RM_PROPS_QUIT, YES_TEXT, propertiesHeld, "one deleted"},
        {{"main window", "replace file question", "Enter"}, none, mainWindow, exportOver, 0, NO_TEXT, exportHeld,
         "file kept"},
        {{"main window", "replace file question", "Shift+Tab, Enter"}, shiftTab, mainWindow, exportOver, 0, YES_TEXT,
         exportHeld, "file written"},
        {{"main window", "replace file question", "Tab, Enter"}, tab, mainWindow, exportOver, 0, YES_TEXT, exportHeld,
         "file written"},
        {{"main window", "replace file question", "Tab Tab, Enter"}, tabTab, mainWindow, exportOver, 0, NO_TEXT,
         exportHeld, "file kept"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row.screen) + " / " + c.row.popup + " / " + c.row.key);
        const int p = c.open();
        // `ASSERT_GE` rather than `ASSERT_GT`, because the main window's rows use panel 0.
        ASSERT_GE(p, 0);
        // The log is cleared after `open`, so `log.back()` below is the box under test and not a
        // popup from opening the screen.
        uitest::clearPopupLog();
        std::vector<realpopups::Answer> answers;
        // Export shows a file chooser before the replace question. That chooser gets the existing
        // file's name and Enter, so the box is the second popup.
        if (p == 0)
            answers.push_back(realpopups::typedThenEnter(exported.filename().string()));
        // The box's answer is the keys before Enter followed by Enter. For example, `tab` gives
        // {KEY_TAB, KEY_ENTER}.
        realpopups::Answer keys = c.before;
        keys.push_back(KEY_ENTER);
        answers.push_back(keys);
        {
            Answerer answer(answers);
            c.ask(p);
            // Every prepared answer must have been used, each on its own popup.
            EXPECT_EQ(answer.titles().size(), answers.size());
        }
        const std::vector<uitest::PopupRecord> &log = uitest::popupLog();
        ASSERT_FALSE(log.empty());
        const uitest::PopupRecord &box = log.back();
        // `answer` is a 1-based button index. It is checked against the button count before it
        // indexes `buttons`; for example, answer 2 reads `buttons[1]`.
        ASSERT_GE(box.answer, 1);
        ASSERT_LE(box.answer, static_cast<int>(box.buttons.size()));
        EXPECT_EQ(box.buttons[static_cast<std::size_t>(box.answer - 1)], c.pressed);
        EXPECT_EQ(c.held(p), c.expected);
        EXPECT_TRUE(uitest::realPopupTitle().empty()) << "a popup is left open";
        EXPECT_EQ(uitest::loopTimeouts(), timeoutsBefore);
        timeoutsBefore = uitest::loopTimeouts();
        // An editor still open after No is cancelled through its own button. Rows that closed it,
        // and the main window, skip this.
        if (p > 0 && uitest::panelVisible(p))
            uitest::commit(p, c.cancel);
        closeAll();
    }
    // Rows answered with Yes delete a property only on the editor's working copy. The year must
    // still hold them all, because each editor is cancelled and never confirmed.
    EXPECT_EQ(roomProperties.count, properties) << "a property left the year before OK";
}
