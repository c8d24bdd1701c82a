// Letters Windows-1250 has no place for (Cyrillic here), on every path by
// which text enters the year: the planner is told which field loses which
// letters before anything is stored, and chooses to change the text or keep
// it with '?'. Paths in messages and the window title keep their letters.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editors/exectypes.h"
#include "editors/roomprops.h"
#include "editors/studenteditor.h"
#include "editors/tutoreditor.h"
#include "editorwindow_fixture.h"
#include "model/blockedit.h"
#include "model/coursetree.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/edit_stud.h"
#include "panels/exec_type.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "panels/roomprops.h"
#include "panels/smeri.h"
#include "panels/time_labels.h"
#include "platform/textconv.h"
#include "ui/dialogs.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/timelabels.h"
#include "ui/uifixture.h"

#include "support/realpopups.h"

namespace {

// A text as the keyboard types it: the letters Windows-1250 lacks travel as
// the marks the test hooks type as those letters.
std::string typed(const std::string &utf8) { return utf8ForDisplay(utf8); }

class LetterLoss : public EditorWindowTest {
public:
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }
    // The questions about lost letters shown so far, as the planner read them.
    static std::vector<std::string> letterQuestions()
    {
        std::vector<std::string> texts;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            if (popup.buttons.size() >= 2 && popup.buttons[0] == LTR_CHANGE_TEXT && popup.buttons[1] == LTR_KEEP_TEXT)
                texts.push_back(shownToUtf8(popup.text));
        return texts;
    }
    static int rows(int panel, int table)
    {
        int count = 0;
        GetNumTableRows(panel, table, count);
        return count;
    }
    void newTutor(const std::string &surname, const std::string &name)
    {
        choose(MENUBAR_EDIT_TUTOR);
        ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_ADD), 0);
        ASSERT_EQ(uitest::typeText(tutorPanel, TUTOR_SURNAME, typed(surname), false), 0);
        ASSERT_EQ(uitest::typeText(tutorPanel, TUTOR_NAME, typed(name), false), 0);
    }
    static std::string lastTutorSurname() { return tutorCount > 0 ? tutorArray[tutorCount - 1].surname : ""; }
};

// {path of entry, text with letters outside Windows-1250} -> {the question,
// what the year holds once the planner keeps the text with '?'}.
TEST_F(LetterLoss, EveryEditorNamesTheFieldAndItsLettersBeforeStoring)
{
    struct Case {
        const char *entry;
        std::function<void(LetterLoss &)> enter;  // opens the screen and types
        std::function<void()> ok;
        std::vector<std::string> named;           // lines the question holds (UTF-8)
        std::function<std::string()> held;        // what the year holds after OK (Windows-1250)
        std::string expected;
    } cases[] = {
        {"Edit > Tutors > New",
         [](LetterLoss &t) { t.newTutor("Иванов", "Пётр"); },
         [] { uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON); },
         {"Surname: [Иванов]", "First name: [Пётр]"},
         [] { return std::string(tutorArray[tutorCount - 1].surname) + "," + tutorArray[tutorCount - 1].name; },
         "??????,????"},
        {"Edit > Rooms > New",
         [](LetterLoss &t) {
             t.choose(MENUBAR_EDIT_ROOM);
             ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
             ASSERT_EQ(uitest::typeText(roomPanel, ROOM_NAME, typed("Аудитория 5"), false), 0);
         },
         [] { uitest::commit(roomPanel, ROOM_CONFIRM); },
         {"Name: [Аудитория] 5"},
         [] { return std::string(roomArray[roomCount - 1].name); },
         "????????? 5"},
        {"Settings > Execution types, a new type",
         [](LetterLoss &t) {
             t.choose(MENUBAR_SETTINGS_EXECTYPES);
             ASSERT_EQ(uitest::commit(execTypesPanel, EXEC_TYPE_ADD), 0);
             ASSERT_EQ(uitest::editCell(execTypesPanel, EXEC_TYPE_TABLE, 1, rows(execTypesPanel, EXEC_TYPE_TABLE),
                                        typed("Семинар")),
                       0);
         },
         [] { uitest::commit(execTypesPanel, EXEC_TYPE_CONFIRM); },
         {"row 4: [Семинар]"},
         [] { return std::string(executionTypes.entries[executionTypes.count - 1].name); },
         "???????"},
        {"Settings > Room properties, a new property",
         [](LetterLoss &t) {
             t.choose(MENUBAR_SETTINGS_ROOM_PROPERTIES);
             ASSERT_EQ(uitest::commit(roomPropertiesPanel, RM_PROPS_ADD), 0);
             ASSERT_EQ(uitest::editCell(roomPropertiesPanel, RM_PROPS_TABLE, 1,
                                        rows(roomPropertiesPanel, RM_PROPS_TABLE), typed("Проектор")),
                       0);
         },
         [] { uitest::commit(roomPropertiesPanel, RM_PROPS_CONFIRM); },
         {"[Проектор]"},
         [] { return std::string(roomProperties.entries[roomProperties.count - 1].name); },
         "????????"},
        {"Edit > Branches, a new branch",
         [](LetterLoss &t) {
             t.choose(MENUBAR_EDIT_BRANCHES);
             ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
             ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 1, rows(branchesPanel, BRANCHES_TABLE),
                                        typed("Физика")),
                       0);
         },
         [] { uitest::commit(branchesPanel, BRANCHES_CONFIRM); },
         {"[Физика]"},
         [] {
             for (int i = 0; i < branchCount; i++)
                 if (std::string(branchArray[i].name) == "??????")
                     return std::string(branchArray[i].name);
             return std::string("(no such branch)");
         },
         "??????"},
        {"Settings > Time labels",
         [](LetterLoss &t) {
             t.choose(MENUBAR_SETTINGS_TIME_LABELS);
             ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 1, 1, typed("7ч")), 0);
         },
         [] { uitest::commit(timeLabelsPanel, TIMELABELS_CONFIRM); },
         {"Start, row 1: 7[ч]"},
         [] { return std::string(startTimeLabels[0]); },
         "7?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        uitest::clearPopupLog();
        c.enter(*this);
        uitest::answerNextGeneric(2);  // keep with '?'
        c.ok();
        const std::vector<std::string> questions = letterQuestions();
        ASSERT_EQ(questions.size(), 1u);
        for (const std::string &line : c.named)
            EXPECT_NE(questions[0].find(line), std::string::npos) << questions[0];
        EXPECT_EQ(c.held(), c.expected);
        closeAll();
    }
}

// A password is named, its letters are not shown.
TEST_F(LetterLoss, APasswordIsNamedWithoutItsLetters)
{
    newTutor("Novak", "Ana");
    ASSERT_EQ(uitest::typeText(tutorPanel, TUTOR_PASSWORD, typed("пароль"), false), 0);
    uitest::clearPopupLog();
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    const std::vector<std::string> questions = letterQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(": *****"), std::string::npos) << questions[0];
    EXPECT_EQ(questions[0].find("п"), std::string::npos) << questions[0];
}

// "Change the text" stores nothing and puts the planner back in the field,
// the letters still there; after the change, OK stores without a question.
TEST_F(LetterLoss, ChangingTheTextStoresNothingUntilItFits)
{
    const int before = tutorCount;
    newTutor("Иванов", "Petr");
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    EXPECT_EQ(tutorCount, before);
    EXPECT_TRUE(uitest::panelVisible(tutorPanel));
    int active = 0;
    GetActiveCtrl(tutorPanel, active);
    EXPECT_EQ(active, TUTOR_SURNAME);
    EXPECT_EQ(FindTypedLetterLoss(tutorPanel).size(), 1u);

    ASSERT_EQ(uitest::typeText(tutorPanel, TUTOR_SURNAME, "Ivanov", false), 0);
    uitest::clearPopupLog();
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    EXPECT_TRUE(letterQuestions().empty());
    EXPECT_EQ(tutorCount, before + 1);
    EXPECT_EQ(lastTutorSurname(), "Ivanov");
}

// A note of a blocked-period table goes into the week's buffer as it is
// typed, and another week may be shown before OK: the question comes with
// the typed note, while it can still be changed.
TEST_F(LetterLoss, ANoteIsToldAsItIsTypedNotOnlyAtOk)
{
    newTutor("Notes", "Nina");
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_WEEKSLIDE, 7), 0);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_NOTES_CB, 1), 0);
    const auto noteOfWeek7 = [] { return blockWeek(&tutorWeekBuffer, 7)->notes[3][3].value_or(""); };

    uitest::clearPopupLog();
    uitest::answerNextGeneric(1);  // change the text
    ASSERT_EQ(uitest::editCell(tutorPanel, TUTOR_TABLE, 4, 4, typed("Приём")), 0);
    ASSERT_EQ(letterQuestions().size(), 1u);
    EXPECT_NE(letterQuestions()[0].find("\nThursday, row 4: [Приём]\n"), std::string::npos) << letterQuestions()[0];
    EXPECT_EQ(noteOfWeek7(), "") << "nothing is stored while the planner changes the note";

    uitest::clearPopupLog();
    uitest::answerNextGeneric(2);  // keep it with '?'
    ASSERT_EQ(uitest::editCell(tutorPanel, TUTOR_TABLE, 4, 4, typed("Приём 2")), 0);
    EXPECT_EQ(letterQuestions().size(), 1u);
    ASSERT_EQ(uitest::setValueByUser(tutorPanel, TUTOR_WEEKSLIDE, 8), 0);
    EXPECT_EQ(noteOfWeek7(), "????? 2");
}

// The question as the planner meets it: a real window over the editor,
// answered with keys where the window system sends them. Enter takes its
// first button (change); Tab and Space the second (keep).
TEST_F(LetterLoss, TheRealQuestionTakesEnterAsChangeAndTabSpaceAsKeep)
{
    const int before = tutorCount;
    newTutor("Иванов", "Пётр");
    {
        realpopups::Shown shown;
        const int timeouts = uitest::loopTimeouts();
        realpopups::Answerer change({realpopups::key(KEY_ENTER)});
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
        EXPECT_EQ(tutorCount, before);
        EXPECT_TRUE(uitest::panelVisible(tutorPanel));

        realpopups::Answerer keep({realpopups::Answer{KEY_TAB, ' '}});
        ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
        EXPECT_EQ(uitest::loopTimeouts(), timeouts);
    }
    const std::vector<std::string> questions = letterQuestions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].find("First name: [Пётр]"), std::string::npos) << questions[1];
    ASSERT_EQ(tutorCount, before + 1);
    EXPECT_EQ(lastTutorSurname(), "??????");
}

// A text prompt (a turn part's name) hands back what was typed whole, so the
// same question comes before the answer is taken.
TEST_F(LetterLoss, APromptAsksBeforeItsAnswerIsTaken)
{
    struct Case {
        const char *what;
        std::vector<int> buttons;       // the prompt's, the question's, the prompt's again...
        std::vector<std::string> texts; // typed into each prompt
        int result;
        std::string answer;
        std::size_t questions;
    } cases[] = {
        {"kept with ?", {1, 2}, {"Ёж 1"}, 1, "?? 1", 1},
        {"changed, then fits", {1, 1, 1}, {"Ёж 1", "Jez 1"}, 1, "Jez 1", 1},
        {"changed, then cancelled", {1, 1, 2}, {"Ёж 1", "Ёж 1"}, 0, "before", 1},
        {"letters the year holds", {1}, {"Ježek"}, 1, "Je\x9E" "ek", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uitest::clearPopupLog();
        std::size_t typedIndex = 0;
        for (std::size_t i = 0; i < c.buttons.size(); i++) {
            // Prompts come at even places when every question is answered.
            const bool prompt = i % 2 == 0;
            uitest::answerNextGeneric(c.buttons[i], prompt && typedIndex < c.texts.size() ? typed(c.texts[typedIndex++])
                                                                                           : std::string());
        }
        std::string answer = "before";
        EXPECT_EQ(askForText(AGH_NAME_INPUT, AGH_DISPLAY_MESSAGE_INPUT_TEXT, answer, 32), c.result);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(letterQuestions().size(), c.questions);
        EXPECT_EQ(uitest::clearPendingAnswers(), 0);
    }
}

// The student file: each student whose surname or name lost letters is
// named by line and field, and the editor's table holds what will be
// stored; one student is "1 student", one line "1 line".
TEST_F(LetterLoss, TheStudentFileNamesTheLinesThatLostLetters)
{
    studentEditorFilter = {1, 1, 1, -1, -1, -1};
    const std::string file = path("samples/letters.csv");
    std::ofstream(file, std::ios::binary) << "8,Москва,Ёлка\n9,Novak,Ana\n9,Kos,Eva\n";
    std::string shown;
    std::string surname;
    uitest::post([&] {
        uitest::answerNextFile(file);
        uitest::commit(editStudentsPanel, EDIT_STUD_IMPORT);
        shown = shownToUtf8(uitest::popupLog().back().text);
        const int rowCount = rows(editStudentsPanel, EDIT_STUD_TABLE);
        for (int row = 1; row <= rowCount; row++) {
            int enrol = 0;
            GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(1, row), enrol);
            if (enrol == 8)
                GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(2, row), surname);
        }
        uitest::answerNextGeneric(1);  // leave without storing
        uitest::commit(editStudentsPanel, EDIT_STUD_CLOSE);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    uitest::clearPendingAnswers();
    EXPECT_NE(shown.find("2 students were imported."), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 line was not imported"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 student held letters the program cannot keep"), std::string::npos) << shown;
    EXPECT_NE(shown.find("line 1, surname: [Москва]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("line 1, name: [Ёлка]"), std::string::npos) << shown;
    EXPECT_EQ(surname, "??????");
}

// A UTF-8 student file with one stray Windows-1250 byte: the line names the
// whole surname, the byte as the letter it stands for and in brackets, never
// as a raw byte or a replacement mark.
TEST_F(LetterLoss, AStrayByteInAUtf8StudentFileIsNamedAsItsLetter)
{
    studentEditorFilter = {1, 1, 1, -1, -1, -1};
    const std::string file = path("samples/stray.csv");
    std::ofstream(file, std::ios::binary) << "8,Москва,Ёлка\n9,Nov\xE1k,Ana\n";
    std::string shown;
    uitest::post([&] {
        uitest::answerNextFile(file);
        uitest::commit(editStudentsPanel, EDIT_STUD_IMPORT);
        shown = shownToUtf8(uitest::popupLog().back().text);
        uitest::answerNextGeneric(1);  // leave without storing
        uitest::commit(editStudentsPanel, EDIT_STUD_CLOSE);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    uitest::clearPendingAnswers();
    EXPECT_NE(shown.find("2 students held letters the program cannot keep"), std::string::npos) << shown;
    EXPECT_NE(shown.find("line 2, surname: Nov[á]k"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\xE1'), std::string::npos) << shown;
}

// A document in a Cyrillic folder: the title and a failure message name it
// as the file system does.
TEST_F(LetterLoss, PathsInTheTitleAndInMessagesKeepTheirLetters)
{
    const std::filesystem::path folder = std::filesystem::path(path("Документы"));
    std::filesystem::create_directories(folder);
    const std::string document = (folder / "Год.xml").string();
    std::filesystem::copy_file(path("samples/sample_uni.xml"), document);
    uitest::answerNextFile(document);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_LOAD), 0);
    std::string title;
    GetPanelAttribute(workspacePanel, ATTR_TITLE, title);
    EXPECT_NE(shownToUtf8(title).find(document), std::string::npos) << shownToUtf8(title);

    // A student file that is no text: the refusal names it whole.
    const std::string noText = (folder / "Студенты.csv").string();
    std::ofstream(noText, std::ios::binary) << std::string("8,A\0,B\n", 7);
    studentEditorFilter = {1, 1, 1, -1, -1, -1};
    std::string shown;
    uitest::post([&] {
        uitest::answerNextFile(noText);
        uitest::commit(editStudentsPanel, EDIT_STUD_IMPORT);
        shown = shownToUtf8(uitest::popupLog().back().text);
        uitest::commit(editStudentsPanel, EDIT_STUD_CLOSE);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    EXPECT_NE(shown.find(noText), std::string::npos) << shown;
    EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
}

}  // namespace
