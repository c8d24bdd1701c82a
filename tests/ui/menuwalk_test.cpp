// Every item of the main window's menu bar, chosen on the sample year as a
// new planner would: each opens its screen over the main window (and Escape
// closes it again), or asks, or visibly does what it says. None does nothing.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "mainwinfixture.h"
#include "panelbox.h"
#include "stubprograms.h"
#include "support/filetext.h"
#include "ui/filecommands.h"
#include "ui/moveswapmode.h"
#include "ui/workspace.h"

namespace {

struct Item {
    int id;
    const char *name;
    int view = -1;  // the grid's view chosen first (the item is dimmed in others)
};

// In the order a planner might try them; New and Open come last, as they
// replace the year the others work on. Exit has its own tests (start-up).
const Item walkedItems[] = {
    {MENUBAR_EDIT_TUTOR, "Edit > Tutors"},
    {MENUBAR_EDIT_ROOM, "Edit > Rooms"},
    {MENUBAR_EDIT_STUDENTS, "Edit > Students"},
    {MENUBAR_EDIT_BRANCHES, "Edit > Branches"},
    {MENUBAR_EDIT_GROUPS, "Edit > Groups"},
    {MENUBAR_EDIT_COURSE, "Edit > Courses"},
    {MENUBAR_EDIT_PROGRAMS, "Edit > Study programmes"},
    {MENUBAR_ANALYSIS_TUTORS, "Analysis > Tutor occupancy"},
    {MENUBAR_ANALYSIS_ROOMS, "Analysis > Room occupancy"},
    {MENUBAR_ANALYSIS_NOT_ALLOCATED, "Analysis > Lessons not placed"},
    {MENUBAR_ANALYSIS_OCCUPANCY, "Analysis > Occupancy and insertion"},
    {MENUBAR_SETTINGS_MISC, "Settings > Options"},
    {MENUBAR_SETTINGS_TIME_LABELS, "Settings > Time labels"},
    {MENUBAR_SETTINGS_ROOM_PROPERTIES, "Settings > Room properties"},
    {MENUBAR_SETTINGS_EXECTYPES, "Settings > Execution types"},
    {MENUBAR_SETTINGS_DETAILS, "Settings > School year"},
    {MENUBAR_HELP_CONTENT, "Help > Contents"},
    {MENUBAR_HELP_ABOUT, "Help > About"},
    {MENUBAR_LOCKING_LOCK_SHOWN, "Locking > Lock the lessons shown"},
    {MENUBAR_LOCKING_UNLOCK_SHOWN, "Locking > Unlock the lessons shown"},
    {MENUBAR_LOCKING_LOCK_ALL, "Locking > Lock all lessons"},
    {MENUBAR_LOCKING_UNLOCK_ALL, "Locking > Unlock all lessons"},
    {MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS, "Data > Import from file > Blocked periods"},
    {MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS, "Data > Import from file > Rooms"},
    {MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS, "Data > Import from file > Tutors"},
    {MENUBAR_DATA_CSV_EXPORT, "Data > Export timetable (CSV)"},
    {MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS, "Data > Import from database > Tutors"},
    {MENUBAR_DATA_DBIMPORT_SUBMENU_BRANCHES, "Data > Import from database > Branches"},
    {MENUBAR_DATA_DBIMPORT_SUBMENU_COURSES, "Data > Import from database > Courses"},
    {MENUBAR_DATA_DBIMPORT_SUBMENU_STUDENTS, "Data > Import from database > Students"},
    {MENUBAR_DATA_EXPORT, "Data > Export to database"},
    {MENUBAR_FILE_PRINT, "File > Print"},
    {MENUBAR_FILE_SEND, "File > Send to the tutor by mail", 1},
    {MENUBAR_FILE_SAVE, "File > Save"},
    {MENUBAR_FILE_SAVEAS, "File > Save as"},
    {MENUBAR_FILE_LOAD, "File > Open"},
    {MENUBAR_FILE_NEW, "File > New"},
};

// What choosing an item showed or did.
struct Seen {
    std::vector<int> modal;        // dialogs that ran over the main window
    std::vector<int> escapeLeft;   // of those, the ones Escape did not close
    std::vector<int> notOverMain;  // of those, the ones opened away from it
    std::vector<int> windows;      // panels shown beside it, not modal
};

// A picture of a screen the walk opened, named by its title.
void savePicture(int panel, std::size_t number)
{
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, title);
    std::string file = "menu_walk_" + std::to_string(number) + "_" + title;
    std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    uitest::savePanelPng(panel, mainWindowScreenshot(file));
}

// The dialog on top is looked at, then sent away with Escape (its close box
// when Escape leaves it, so the walk goes on); a dialog it opens in turn is
// handled the same way from that dialog's own loop.
void leaveTopDialog(Seen &seen)
{
    int top = uitest::topPopup();
    if (top == 0 || std::find(seen.modal.begin(), seen.modal.end(), top) != seen.modal.end())
        return;
    seen.modal.push_back(top);
    savePicture(top, seen.modal.size());
    if (!panelBox(top).overlaps(panelBox(workspacePanel)))
        seen.notOverMain.push_back(top);
    uitest::post([&seen] { leaveTopDialog(seen); });
    uitest::pressKey(top, 0, KEY_ESCAPE);
    // The dialog's loop ends after this returns; still on top when the loop
    // runs again, Escape did not close it.
    uitest::post([&seen, top] {
        if (uitest::topPopup() == top) {
            seen.escapeLeft.push_back(top);
            uitest::closeWindow(top);
        }
    });
}

// The const names of the menu bar's items in the panel file, to see that
// the walk leaves none out.
std::vector<std::string> itemsInPanelFile()
{
    const std::string all = fileText(std::string(QUOREL_SOURCE_DIR) + "/panels/workspace.uir");
    std::size_t from = all.find("<menubar const=\"MENUBAR\"");
    std::size_t to = all.find("</menubar>", from);
    std::string bar = all.substr(from, to - from);
    std::vector<std::string> names;
    std::regex item("<item const=\"([A-Z_0-9]+)\"");
    for (auto it = std::sregex_iterator(bar.begin(), bar.end(), item); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

class MenuWalk : public MainWindowTest {
protected:
    // Lets every posted action run before the next item (they hold on to
    // this item's record). The wait ends once they have run; its limit (a
    // minute) only keeps a fault from hanging the walk.
    static void runPosted()
    {
        QElapsedTimer waited;
        waited.start();
        while (uitest::postedPending() > 0 && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 5; i++)
            QCoreApplication::processEvents();
        ASSERT_EQ(uitest::postedPending(), 0);
    }

    // Runs `act` (a menu choice), sends away with Escape what it opened and
    // checks the screens were where a planner expects them. `didWork` tells
    // whether the choice changed something without a word.
    void chooseAndLeave(const std::function<int()> &act, const std::function<bool()> &didWork)
    {
        setDocumentModified(0);
        uitest::clearPopupLog();
        std::vector<int> before = uitest::visiblePanels();

        Seen seen;
        uitest::post([&seen] { leaveTopDialog(seen); });
        ASSERT_EQ(act(), 0);
        // A dialog left open after the item returned, and the posted look
        // when no dialog ran a loop of its own.
        runPosted();
        leaveTopDialog(seen);
        runPosted();
        for (int panel : uitest::visiblePanels())
            if (std::find(before.begin(), before.end(), panel) == before.end())
                seen.windows.push_back(panel);

        // The context menu itself is no answer.
        bool asked = std::any_of(uitest::popupLog().begin(), uitest::popupLog().end(),
                                 [](const uitest::PopupRecord &r) { return r.kind != "popupmenu"; });
        bool changed = isDocumentModified() != 0;
        EXPECT_TRUE(!seen.modal.empty() || !seen.windows.empty() || asked || changed || didWork())
            << "nothing shown, asked or changed";
        EXPECT_TRUE(seen.escapeLeft.empty()) << "Escape left a dialog open";
        EXPECT_TRUE(seen.notOverMain.empty()) << "a dialog opened away from the main window";
        for (int window : seen.windows) {
            savePicture(window, 1);
            EXPECT_TRUE(panelBox(window).overlaps(panelBox(workspacePanel)))
                << "a window opened away from the main window";
            uitest::pressKey(window, 0, KEY_ESCAPE);
            EXPECT_FALSE(uitest::panelVisible(window)) << "Escape left a window open";
            if (uitest::panelVisible(window))
                uitest::closeWindow(window);
        }
        EXPECT_EQ(uitest::popupDepth(), 0);
        EXPECT_EQ(uitest::clearPendingAnswers(), 0);
        EXPECT_TRUE(uitest::panelVisible(workspacePanel));
    }
};

}  // namespace

TEST_F(MenuWalk, EveryItemOpensAsksOrDoesSomething)
{
    // Every item but Exit is walked.
    EXPECT_EQ(itemsInPanelFile().size(), std::size(walkedItems) + 1);

    StubPrograms stubs;
    stubs.add("xdg-open");
    const int bar = menuBar();
    for (const Item &item : walkedItems) {
        SCOPED_TRACE(item.name);
        std::size_t calls = stubs.calls().size();
        // Save writes the open year's file without a word, as editors do.
        std::error_code noFile;
        if (item.id == MENUBAR_FILE_SAVE)
            std::filesystem::remove(currentFilePath, noFile);
        if (item.view >= 0) {
            ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, item.view), 0);
        }
        chooseAndLeave([&] { return uitest::chooseMenuItem(bar, item.id); },
                       [&] {
                           if (item.id == MENUBAR_FILE_SAVE)
                               return std::filesystem::exists(currentFilePath);
                           return item.id == MENUBAR_HELP_CONTENT && stubs.waitForCalls(calls + 1).size() > calls;
                       });
    }
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}

// The grid's context menu on a lesson (the sample's first room, Thursday
// 08:00 of week 1): every item opens, asks, or does its work.
TEST_F(MenuWalk, EveryContextMenuItemOnALessonOpensAsksOrDoesSomething)
{
    const Item items[] = {
        {MAINPMENU_PM_VIEW_BY_WEEKS, "Show by weeks"},
        {MAINPMENU_PM_EDIT, "Edit lesson"},
        {MAINPMENU_PM_EDIT_THIS, "Edit lesson in this week only"},
        {MAINPMENU_PM_ADD, "Add lesson"},
        {MAINPMENU_PM_LOCKED, "Locked"},
        {MAINPMENU_PM_SWAP, "Move or swap"},
        {MAINPMENU_PM_SWAP_THIS, "Move or swap in this week only"},
        {MAINPMENU_PM_DELETE_THIS, "Delete lesson in this week only"},
        {MAINPMENU_PM_DELETE, "Delete lesson"},
    };
    const int day = 3, unit = 2;
    ASSERT_GT(cellScheduleCount[day][unit], 0);
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        chooseAndLeave(
            [&] {
                uitest::answerNextPopupMenu(item.id);
                return uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Right);
            },
            [] { return moveModeActive != 0; });
        refreshWorkspace();  // leaves the move mode
        EXPECT_EQ(moveModeActive, 0);
    }
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}
