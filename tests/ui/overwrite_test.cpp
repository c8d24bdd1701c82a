// Every command that writes a file the planner names asks before it
// replaces one already there, once, with No as the safe default, and writes
// nothing until the answer is Yes. Driven through the real file chooser and
// the real question, answered with keys where the window system sends them.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "mainwinrealpopups.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/testhooks.h"
#include "support/filetext.h"
#include "support/realpopups.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

using realpopups::Answer;
using realpopups::Answerer;
using realpopups::firstButton;
using realpopups::key;
using realpopups::typedThenEnter;

namespace {

class Overwrite : public MainWindowRealPopupsTest {
protected:
    // How many times the replace question named `file`.
    static int replaceQuestions(const std::string &file)
    {
        int asked = 0;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            asked += popup.text == formatMessage(MAIN_REPLACE_FILE, pathForDisplay(file));
        return asked;
    }
};

enum Command { SAVE_AS, FIRST_SAVE, CSV_EXPORT };

}  // namespace

TEST_F(Overwrite, EveryWritingCommandAsksOnceBeforeReplacingAFile)
{
    const std::string precious = "precious bytes";
    struct Case {
        const char *command;
        Command which;
        const char *existing;  // "" when the chosen name is new
        const char *typed;     // as typed in the chooser
        const char *written;   // the file the command writes
        const char *answer;    // "", "Enter", "Escape", "Yes"
        bool replaced;
    };
    // Each row its own names, in the folder the chooser opens on.
    const Case cases[] = {
        {"save as", SAVE_AS, "", "fresh.xml", "fresh.xml", "", true},
        {"save as", SAVE_AS, "kept1.xml", "kept1.xml", "kept1.xml", "Enter", false},
        {"save as", SAVE_AS, "kept2.xml", "kept2.xml", "kept2.xml", "Escape", false},
        {"save as", SAVE_AS, "kept3.xml", "kept3.xml", "kept3.xml", "Yes", true},
        {"save as, extension added", SAVE_AS, "kept4.xml", "kept4", "kept4.xml", "Enter", false},
        {"save as, extension added", SAVE_AS, "kept5.xml", "kept5", "kept5.xml", "Yes", true},
        {"first save of a new year", FIRST_SAVE, "kept6.xml", "kept6.xml", "kept6.xml", "Enter", false},
        {"first save of a new year", FIRST_SAVE, "kept7.xml", "kept7.xml", "kept7.xml", "Yes", true},
        {"semicolon export", CSV_EXPORT, "", "fresh.csv", "fresh.csv", "", true},
        {"semicolon export", CSV_EXPORT, "kept8.csv", "kept8.csv", "kept8.csv", "Enter", false},
        {"semicolon export", CSV_EXPORT, "kept9.csv", "kept9.csv", "kept9.csv", "Yes", true},
    };
    const std::filesystem::path dir = std::filesystem::current_path() / "samples";
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + ", " + (*c.existing ? "existing" : "new") + ", " + c.answer);
        ++row;
        const std::string written = (dir / c.written).string();
        if (*c.existing)
            std::ofstream(dir / c.existing, std::ios::binary) << precious;
        if (c.which == FIRST_SAVE) {
            uitest::setRealPopups(false);
            setDocumentModified(0);
            uitest::answerNextGeneric(1);  // a new year keeping the master data
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_NEW), 0);
            uitest::setRealPopups(true);
            ASSERT_EQ(currentFilePath, "");
        }
        setDocumentModified(1);
        uitest::clearPopupLog();
        std::vector<Answer> answers{typedThenEnter(c.typed)};
        const std::string answer = c.answer;
        if (answer == "Enter")
            answers.push_back(key(KEY_ENTER));
        else if (answer == "Escape")
            answers.push_back(key(KEY_ESCAPE));
        else if (answer == "Yes")
            answers.push_back(firstButton());
        const int timeouts = uitest::loopTimeouts();
        {
            Answerer answerer(answers);
            if (row == 2)
                answerer.screenshotsAs(mainWindowScreenshot("overwrite_save_as"));
            const int item = c.which == SAVE_AS      ? MENUBAR_FILE_SAVEAS
                             : c.which == FIRST_SAVE ? MENUBAR_FILE_SAVE
                                                     : MENUBAR_DATA_CSV_EXPORT;
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0);
            EXPECT_EQ(answerer.titles().size(), answers.size());
        }
        EXPECT_EQ(uitest::loopTimeouts(), timeouts) << "a popup was left waiting";
        EXPECT_EQ(replaceQuestions(written), *c.existing ? 1 : 0);
        const std::string bytes = fileText(written);
        if (c.replaced) {
            EXPECT_NE(bytes, precious);
            EXPECT_NE(bytes.find(c.which == CSV_EXPORT ? ";" : "<schedules"), std::string::npos);
        } else {
            EXPECT_EQ(bytes, precious);
        }
        if (c.which != CSV_EXPORT) {
            EXPECT_EQ(currentFilePath == written, c.replaced);
        }
    }
}
