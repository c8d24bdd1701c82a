// The question that guards unsaved work ("The changes that are not saved
// will be lost. Continue?") before File > New, Open, the imports and Exit,
// shown for real and answered with keys where the window system sends them:
// it opens on No, so Enter keeps the year open and unchanged; Yes is one
// Tab away and goes on with the command.
#include <optional>
#include <string>
#include <vector>

#include "mainwinrealpopups.h"
#include "model/lessons.h"
#include "model/records.h"
#include "platform/testhooks.h"
#include "support/realpopups.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

using realpopups::Answer;
using realpopups::Answerer;
using realpopups::key;

namespace {

class UnsavedWork : public MainWindowRealPopupsTest {
protected:

    static int questionsAsked()
    {
        int asked = 0;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            asked += popup.text == MAIN_DATA_WILL_BE_LOST;
        return asked;
    }
};

}  // namespace

// {command, keys in the question} -> {the year still open and unchanged,
// or the command went on: the next box it shows, and what the year holds}.
TEST_F(UnsavedWork, TheQuestionOpensOnNoSoEnterKeepsTheWork)
{
    struct Case {
        const char *command;
        int item;
        Answer keys;
        bool goesOn;              // the command went on past the question
        Answer next;              // keys for the box the command shows next (when it goes on)
        const char *nextTitle;    // that box's title ("" for a question without one)
    };
    const Answer enter = key(KEY_ENTER), tabEnter{KEY_TAB, KEY_ENTER}, shiftTabEnter{realpopups::SHIFT_TAB, KEY_ENTER};
    const Answer escape = key(KEY_ESCAPE);
    const std::string loadTitle = MAIN_LOAD_FILE_TITLE;
    const std::string roomsTitle = MAIN_ROOM_DATA_FILE_SELECT;
    const std::string blocksTitle = MAIN_IMPORT_BLOCKS_FILE_SELECT;
    const std::string tutorsTitle = MAIN_IMPORT_TUTORS_FILE_SELECT;
    const Case cases[] = {
        {"File > New", MENUBAR_FILE_NEW, enter, false, {}, ""},
        {"File > New", MENUBAR_FILE_NEW, escape, false, {}, ""},
        {"File > Open", MENUBAR_FILE_LOAD, enter, false, {}, ""},
        {"File > Open", MENUBAR_FILE_LOAD, tabEnter, true, escape, loadTitle.c_str()},
        {"File > Open", MENUBAR_FILE_LOAD, shiftTabEnter, true, escape, loadTitle.c_str()},
        {"Data > Import > Rooms", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS, enter, false, {}, ""},
        {"Data > Import > Rooms", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_ROOMS, tabEnter, true, escape,
         roomsTitle.c_str()},
        {"Data > Import > Blocked periods", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS, enter, false, {}, ""},
        {"Data > Import > Blocked periods", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_BLOCKS, tabEnter, true, escape,
         blocksTitle.c_str()},
        {"Data > Import > Tutors", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS, enter, false, {}, ""},
        {"Data > Import > Tutors", MENUBAR_DATA_FILEIMPORT_SUBMENU_2_TUTORS, tabEnter, true, escape,
         tutorsTitle.c_str()},
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.keys == enter ? ", Enter" : c.keys == escape ? ", Escape" : ", Tab Enter"));
        ++row;
        setDocumentModified(1);
        const std::string path = currentFilePath;
        const int lessons = scheduleEntityCount;
        const int rooms = roomCount;
        uitest::clearPopupLog();
        const int timeouts = uitest::loopTimeouts();
        std::vector<Answer> answers{c.keys};
        if (c.goesOn)
            answers.push_back(c.next);
        {
            Answerer answerer(answers);
            if (row == 1)
                answerer.screenshotsAs(mainWindowScreenshot("unsaved_work_question"));
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), c.item), 0);
            ASSERT_EQ(answerer.titles().size(), answers.size());
            EXPECT_EQ(answerer.titles()[0], WARNING_TITLE);
            if (c.goesOn && *c.nextTitle)
                EXPECT_EQ(answerer.titles()[1], c.nextTitle);
        }
        EXPECT_EQ(uitest::loopTimeouts(), timeouts) << "a popup was left waiting";
        EXPECT_EQ(questionsAsked(), 1);
        const uitest::PopupRecord &question = uitest::popupLog().front();
        EXPECT_EQ(question.buttons[static_cast<std::size_t>(question.answer - 1)], c.goesOn ? YES_TEXT : NO_TEXT);
        if (!c.goesOn || c.item != MENUBAR_FILE_NEW) {
            // Kept, or the chooser was cancelled: the year as it was.
            EXPECT_EQ(currentFilePath, path);
            EXPECT_EQ(scheduleEntityCount, lessons);
            EXPECT_EQ(roomCount, rooms);
            EXPECT_TRUE(isDocumentModified());
        } else {
            EXPECT_EQ(currentFilePath, "");
            EXPECT_EQ(scheduleEntityCount, 0);
            EXPECT_EQ(roomCount, 0);
            // Back to the sample for the rows after this one.
            setDocumentModified(0);
            ASSERT_EQ(loadDocument(path, 1), 0);
        }
    }
}

// Exit: Enter keeps the program running with the year open; Tab Enter ends
// it. The menu command runs inside the program's loop, as it does for the
// planner.
TEST_F(UnsavedWork, ExitTakesEnterAsNo)
{
    struct Case {
        const char *keys;
        Answer answer;
        bool exits;
    } cases[] = {
        {"Enter", key(KEY_ENTER), false},
        {"Escape", key(KEY_ESCAPE), false},
        {"Tab, Enter", Answer{KEY_TAB, KEY_ENTER}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        setDocumentModified(1);
        uitest::clearPopupLog();
        bool afterwards = false;
        {
            Answerer answerer({c.answer});
            uitest::post([this, &afterwards] {
                uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_EXIT);
                // Runs only when Exit left the loop running.
                uitest::post([&afterwards] {
                    afterwards = true;
                    QuitUserInterface(0);
                });
            });
            RunUserInterface();
            EXPECT_EQ(answerer.titles().size(), 1u);
        }
        EXPECT_EQ(afterwards, !c.exits);
        if (!afterwards) {
            // The second action is still waiting: let it end its own loop.
            RunUserInterface();
            EXPECT_TRUE(afterwards);
        }
        EXPECT_EQ(questionsAsked(), 1);
        EXPECT_TRUE(isDocumentModified());
    }
}
