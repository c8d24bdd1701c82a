// File > Send through the real menu of the main window on the sample year,
// with a stub Mailpost that records what it is given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mainwinfixture.h"
#include "model/records.h"
#include "storage/csvexport.h"
#include "stubprograms.h"
#include "support/savefailure.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/mailcommand.h"
#include "ui/workspace.h"

namespace fs = std::filesystem;

namespace {

class MailSend : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        stubs.add("Mailpost");
        mailpostFolder = stubs.folder().string();
    }
    void TearDown() override
    {
        mailpostFolder.clear();
        MainWindowTest::TearDown();
    }

    // The tutor view on the first tutor of the list who teaches; that
    // tutor's id.
    int showFirstTutor()
    {
        EXPECT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, VIEW_TUTOR), 0);
        int count = 0;
        GetNumListItems(workspacePanel, WORKSPACE_TUTOR, count);
        int id = 0;
        for (int index = 0; index < count; index++) {
            EXPECT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_TUTOR, index), 0);
            GetCtrlVal(workspacePanel, WORKSPACE_TUTOR, id);
            if (tutorExport(id).find("\n\"") != std::string::npos)
                break;
        }
        return id;
    }
    int send() { return uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_SEND); }

    // The tutor's timetable as the semicolon export writes it.
    static std::string tutorExport(int tutorId)
    {
        std::FILE *file = std::tmpfile();
        exportTutorDuzudoder(file, tutorId, csvMessageTexts());
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }

    StubPrograms stubs;
};

}  // namespace

TEST_F(MailSend, TheTutorsTimetableGoesToMailpostAsOneArgumentPerText)
{
    // The working folder's name would split or run commands in a shell.
    fs::path folder = directory / "a b\"c;$(id)";
    fs::create_directory(folder);
    fs::current_path(folder);

    int tutorId = showFirstTutor();
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("main_window_tutor_view")));
    const Tutor *tutor = getTutorById(tutorId);
    ASSERT_NE(tutor, nullptr);
    ASSERT_EQ(send(), 0);

    fs::path file = folder / EML_DUZUDODER;
    auto calls = stubs.waitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"Mailpost", file.string(), "", ""}));
    std::string expected = std::string(tutor->name) + " " + tutor->surname + "\n\n" + tutorExport(tutorId);
    EXPECT_EQ(fileText(file), expected);
    EXPECT_NE(expected.find("\n\""), std::string::npos) << "the tutor's lessons are listed";
    EXPECT_TRUE(uitest::popupLog().empty());
}

TEST_F(MailSend, AFailedWriteStartsNothingTellsThePlannerAndKeepsTheOldFile)
{
    showFirstTutor();
    fs::path file = directory / EML_DUZUDODER;
    std::ofstream(file) << "the mail of last week";

    int sent = -1;
    ASSERT_NO_FATAL_FAILURE(saveWithShortWrites(8, [this] { return send(); }, &sent));
    ASSERT_EQ(sent, 0);

    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].title, ERROR_TITLE);
    EXPECT_EQ(uitest::popupLog()[0].text.rfind(EML_PREPARE_FAILED, 0), 0u);
    EXPECT_TRUE(stubs.waitForCalls(0).empty());
    EXPECT_EQ(fileText(file), "the mail of last week");
    for (const auto &entry : fs::directory_iterator(directory))
        EXPECT_EQ(entry.path().filename().string().rfind(EML_DUZUDODER + ".", 0), std::string::npos)
            << "a temporary file was left: " << entry.path();
}

TEST_F(MailSend, NoTutorShownWritesAndStartsNothing)
{
    showFirstTutor();
    // The list emptied under the command (the menu item is dimmed then).
    ClearListCtrl(workspacePanel, WORKSPACE_TUTOR);
    MailpostCallback(menuBar(), MENUBAR_FILE_SEND, nullptr, workspacePanel);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text.rfind(EML_PREPARE_FAILED, 0), 0u);
    EXPECT_FALSE(fs::exists(directory / EML_DUZUDODER));
    EXPECT_TRUE(stubs.waitForCalls(0).empty());
}

// Mailpost starts but finds no composer: the planner is told, with the file
// that holds the timetable.
TEST_F(MailSend, NoMailComposerIsToldWithTheFileThatHoldsTheTimetable)
{
    stubs.add("Mailpost", "exit 2");
    showFirstTutor();
    ASSERT_EQ(send(), 0);
    // Starting the mail program may take seconds: the wait cursor shows
    // until it has ended, and is gone when its message is told.
    EXPECT_TRUE(uitest::waitCursorOn());
    EXPECT_EQ(stubs.waitForCalls(1).size(), 1u);
    auto messages = StubPrograms::waitForMessages(1);
    EXPECT_FALSE(uitest::waitCursorOn());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, ERROR_TITLE);
    EXPECT_EQ(messages[0].text, "No mail composer could be opened for the timetable (Mailpost ended with status 2).\n"
                                "The timetable is saved in the file\n" +
                                    getDuzudoderTempFilePath() + "\nAttach it to a mail in your mail program.");
    EXPECT_TRUE(fs::exists(getDuzudoderTempFilePath()));
}

TEST_F(MailSend, AMissingMailpostIsToldToThePlannerAndNeverLookedUpInPath)
{
    showFirstTutor();
    // The stub stays first on PATH; Mailpost's own folder has none.
    fs::path empty = directory / "programs";
    fs::create_directory(empty);
    mailpostFolder = empty.string();
    ASSERT_EQ(send(), 0);
    EXPECT_FALSE(uitest::waitCursorOn());
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text.rfind(EML_SEND_FAILED, 0), 0u);
    EXPECT_TRUE(fs::exists(directory / EML_DUZUDODER));
    EXPECT_TRUE(stubs.waitForCalls(0).empty());
}
