// The reverse of the panel loader's check: every callback the program
// registers is named by a panel or menu file, so the running program can
// reach it. A callback registered and bound to nothing is a command the
// planner clicks without effect.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "callbackowners.h"
#include "platform/paneldef.h"
#include "platform/userint.h"
#include "uifixture.h"

namespace {

// Callbacks the code attaches at run time instead of through a file.
const std::set<std::string> attachedAtRunTime = {
    "SelectFromMultipleSchedulesCallback",  // the pick menu is built item by item for each use
};

std::set<std::string> callbacksNamedByPanelFiles()
{
    std::set<std::string> named;
    // The program's panels, and the panels of the tests that register
    // callbacks of their own in this process.
    std::vector<std::filesystem::directory_entry> files;
    for (const char *folder : {"panels", QUOREL_SOURCE_DIR "/tests/ui", QUOREL_TEST_DATA "/ui"})
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry);
    for (const auto &entry : files) {
        if (entry.path().extension() != ".uir")
            continue;
        std::string error;
        auto file = paneldef::readPanelFile(entry.path().string(), error);
        EXPECT_TRUE(file) << error;
        if (!file)
            continue;
        for (const auto &use : paneldef::callbacksOf(*file))
            named.insert(use.callback);
    }
    return named;
}

} // namespace

TEST_F(UiTest, EveryRegisteredCallbackIsNamedByAPanelOrMenuFile)
{
    const std::set<std::string> named = callbacksNamedByPanelFiles();
    std::vector<std::string> unbound;
    for (const std::string &name : GetRegisteredCallbackNames())
        if (!named.count(name) && !attachedAtRunTime.count(name))
            unbound.push_back(name);
    EXPECT_EQ(unbound, std::vector<std::string>{});
    for (const std::string &name : attachedAtRunTime)
        EXPECT_TRUE(IsCallbackRegistered(name)) << name << " is no longer registered: drop it from the list";
}

// The commands of the main window's grid, help and link, and of the room
// list, are reached from their files.
TEST_F(UiTest, MainWindowCommandsAreBoundInTheirFiles)
{
    struct Case {
        const char *file;
        const char *callback;
        std::vector<std::string> owners;
    };
    const std::vector<Case> cases = {
        {"workspace.uir", "SwapSchedulesCallback", {"menu item MAINPMENU_PM_SWAP", "menu item MAINPMENU_PM_SWAP_THIS"}},
        {"workspace.uir", "WorkspaceCallback", {"panel WORKSPACE"}},
        {"workspace.uir", "HelpContentCallback", {"menu item MENUBAR_HELP_CONTENT"}},
        {"workspace.uir", "TulvoLinkCallback", {"control WORKSPACE_TEXTMSG"}},
        {"workspace.uir", "MailpostCallback", {"menu item MENUBAR_FILE_SEND"}},
        {"workspace.uir", "AboutCallback", {"menu item MENUBAR_HELP_ABOUT"}},
        {"about.uir", "AboutCloseCallback", {"control ABOUT_CLOSE"}},
        {"about.uir", "AboutLinkCallback", {"control ABOUT_TEXTMSG_4"}},
        {"izberi_prostor.uir", "MoveRoomCallback", {"control ROOM_SEL_UP", "control ROOM_SEL_DOWN"}},
        {"prostor.uir", "RoomBlockTypeCallback", {"control ROOM_BLOCKTYPE"}},
        {"izberi_prostor.uir", "QuitPopupCallback", {"control ROOM_SEL_QUIT"}},
        {"izberi_izvajalec.uir", "QuitPopupCallback", {"control TUTOR_SEL_QUIT"}},
        {"gen_skup.uir", "QuitPopupCallback", {"control GROUPS_GEN_CANCEL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.callback);
        ASSERT_NO_FATAL_FAILURE(expectCallbackOwners(c.file, c.callback, c.owners));
    }
}
