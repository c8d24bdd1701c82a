// The main window started as the program starts it, in a private working
// directory (panels, language files, pictures and the sample year of the run
// directory), so the files it writes there ("config.ini", "misc", "times",
// saved documents) never meet those of another test running beside it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "panels/splash.h"
#include "panels/workspace.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "ui/panelhandles.h"
#include "ui/startup.h"

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        previousDirectory = fs::current_path();
        std::string pattern = folderPattern();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        const fs::path run = QUOREL_RUNDIR;
        for (const char *linked : {"panels", "lng", "resources", "Help"})
            fs::create_directory_symlink(run / linked, directory / linked);
        // The checkout's sample, not the run folder's: a planner may have saved
        // over that one.
        fs::copy(fs::path(QUOREL_SOURCE_DIR) / "samples", directory / "samples", fs::copy_options::recursive);
        prepareFiles();
        fs::current_path(directory);

        uitest::setTestMode(true);
        uitest::clearPopupLog();
        ASSERT_EQ(startQuorel(0, nullptr), 0);
        started = true;
        if (closeSplash) {
            ASSERT_GT(splashPanel, 0);
            ASSERT_EQ(uitest::clickControl(splashPanel, SPLASH_PICTURE), 0);
            ASSERT_EQ(splashPanel, 0);
        }
    }

    void TearDown() override
    {
        if (started)
            shutDownQuorel();
        // The suites' application outlives the program's run-time: the
        // panels it loaded go too, so no later test meets them.
        discardAllPanels();
        EXPECT_EQ(uitest::clearPendingAnswers(), 0) << "a queued answer was not used";
        std::filesystem::current_path(previousDirectory);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

    // Files a test wants in the working directory before start-up.
    virtual void prepareFiles() {}
    // The working directory's name, for mkdtemp.
    virtual std::string folderPattern() const { return "/tmp/quorel-mainwin-XXXXXX"; }

    int menuBar() const
    {
        int bar = 0;
        GetPanelAttribute(workspacePanel, ATTR_MENU_BAR, bar);
        return bar;
    }
    std::string title() const
    {
        std::string text;
        GetPanelAttribute(workspacePanel, ATTR_TITLE, text);
        return text;
    }
    int saveDimmed() const
    {
        int dimmed = -1;
        GetCtrlAttribute(workspacePanel, WORKSPACE_SAVE, ATTR_DIMMED, dimmed);
        return dimmed;
    }
    int cellColor(int table, int column, int row) const
    {
        int color = -1;
        GetTableCellAttribute(workspacePanel, table, MakePoint(column, row), ATTR_TEXT_BGCOLOR, color);
        return color;
    }
    std::string cellText(int table, int column, int row) const
    {
        std::string text;
        GetTableCellVal(workspacePanel, table, MakePoint(column, row), text);
        return text;
    }
    std::string path(const std::string &name) const { return (directory / name).string(); }

    std::filesystem::path previousDirectory;
    std::filesystem::path directory;
    bool started = false;
    bool closeSplash = true;
};

// Screenshots for a reviewer go under the run directory.
inline std::string mainWindowScreenshot(const std::string &name)
{
    std::filesystem::create_directories(QUOREL_RUNDIR "/screenshots");
    return std::string(QUOREL_RUNDIR) + "/screenshots/" + name + ".png";
}
