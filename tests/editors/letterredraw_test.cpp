// Text typed into a row of an editor's table keeps its letters through every
// redraw of the screen until OK, also letters Windows-1250 has no place for
// (Cyrillic here): the screen never shows the '?' the year would store
// before the planner was asked, and the one question at OK names the text,
// on screen or not. Driven through the real panels on the sample year.
#include <functional>
#include <string>
#include <vector>

#include "course_uifixture.h"
#include "editors/groupeditor.h"
#include "editors/studenteditor.h"
#include "editorwindow_fixture.h"
#include "model/map.h"
#include "model/records.h"
#include "panels/course_screen.h"
#include "panels/dodaj_student.h"
#include "panels/edit_stud.h"
#include "panels/gen_skup.h"
#include "panels/izberi_program.h"
#include "panels/skupine.h"
#include "panels/smeri.h"
#include "platform/textconv.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "model/scheduledunits.h"

namespace {

// A text as the keyboard types it (see letterloss_test.cpp).
std::string typed(const std::string &utf8) { return utf8ForDisplay(utf8); }

class LetterRedraw : public EditorWindowTest {
public:
    static void choose(int panel, int control, int value)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(panel, control, index, value), 0) << value;
        ASSERT_EQ(uitest::chooseItem(panel, control, index), 0);
    }
    static int rows(int panel, int table)
    {
        int count = 0;
        GetNumTableRows(panel, table, count);
        return count;
    }
    // How many rows of the column paint exactly `utf8`.
    static int rowsPainting(int panel, int table, int column, const std::string &utf8)
    {
        int found = 0;
        for (int row = 1; row <= rows(panel, table); row++) {
            const uitest::CellTextShown shown = uitest::cellTextShown(panel, table, column, row);
            std::string text;
            for (const std::string &line : shown.lines)
                text += line;
            found += text == utf8;
        }
        return found;
    }
    // The row of the column whose stored text is `cp1250`, or 0.
    static int rowHolding(int panel, int table, int column, const std::string &cp1250)
    {
        for (int row = rows(panel, table); row >= 1; row--) {
            std::string text;
            GetTableCellVal(panel, table, MakePoint(column, row), text);
            if (text == cp1250)
                return row;
        }
        return 0;
    }
    // The questions about lost letters shown so far, as the planner read them.
    static std::vector<std::string> letterQuestions()
    {
        std::vector<std::string> texts;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            if (popup.buttons.size() >= 2 && popup.buttons[0] == LTR_CHANGE_TEXT && popup.buttons[1] == LTR_KEEP_TEXT)
                texts.push_back(shownToUtf8(popup.text));
        return texts;
    }
    static int occurrences(const std::string &text, const std::string &part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            count++;
        return count;
    }

    // Edit > Branches on the third programme's first year, a new row named.
    void newBranch(const std::string &name)
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_BRANCHES), 0);
        choose(branchesPanel, BRANCHES_PROGRAM, 3);
        choose(branchesPanel, BRANCHES_YEAR, 1);
        ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
        ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 1, rows(branchesPanel, BRANCHES_TABLE), typed(name)),
                  0);
    }
    // Edit > Groups on the first programme's first branch, a new row named.
    void newGroup(const std::string &name)
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
        choose(groupsPanel, GROUPS_PROGRAM, 1);
        choose(groupsPanel, GROUPS_YEAR, 1);
        choose(groupsPanel, GROUPS_BRANCH, 1);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
        ASSERT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 1, rows(groupsPanel, GROUPS_TABLE), typed(name)), 0);
    }
    static int branchesNamed(const std::string &cp1250)
    {
        int count = 0;
        for (int i = 0; i < branchCount; i++)
            count += cp1250 == branchArray[i].name;
        return count;
    }
    // The first branch of a programme's year.
    static int firstBranchOf(int program, int year)
    {
        for (int i = 0; i < branchCount; i++)
            if (branchArray[i].program_id == program && branchArray[i].year == year)
                return branchArray[i].id;
        return 0;
    }
    // What a case stored with '?' is renamed, so the next case starts clean.
    static void renameKept()
    {
        for (int i = 0; i < branchCount; i++)
            if (std::string(branchArray[i].name) == "??????")
                setFixedText(branchArray[i].name, "Kept " + std::to_string(i));
        for (int i = 0; i < groupCount; i++)
            if (std::string(groupArray[i].name) == "??????")
                setFixedText(groupArray[i].name, "Kept " + std::to_string(i));
    }
    static int groupsNamed(const std::string &cp1250)
    {
        int count = 0;
        for (int i = 0; i < groupCount; i++)
            count += cp1250 == groupArray[i].name;
        return count;
    }
};

const std::string PHYSICS = "Физика";
const std::string GROUP = "Группа";

// {screen, typed text, action that redraws} -> {rows painting the typed
// text and none the '?' form, how often the question at OK names the text
// (with its lost letters in brackets), how many records the year holds
// with '?' once the planner keeps the text}.
TEST_F(LetterRedraw, TypedRowsKeepTheirLettersThroughEveryRedrawUntilOk)
{
    struct Case {
        const char *screen;
        const std::string *text;
        const char *action;
        std::function<void(LetterRedraw &)> open;  // opens the screen and types into a new row
        std::function<void(LetterRedraw &)> redraw;
        std::function<int()> panel;
        int table;
        int shown;  // rows painting the typed text after the redraw
        std::function<void()> ok;
        int named;  // times the question names "[text]"
        std::function<int()> held;
        int expected;
    };
    const auto branchOk = [] { uitest::commit(branchesPanel, BRANCHES_CONFIRM); };
    const auto groupOk = [] { uitest::commit(groupsPanel, GROUPS_CONFIRM); };
    const auto branches = [] { return branchesNamed("??????"); };
    const auto groups = [] { return groupsNamed("??????"); };
    const auto branchPanel = [] { return branchesPanel; };
    const auto groupPanel = [] { return groupsPanel; };
    const auto typedBranch = [](LetterRedraw &t) { t.newBranch(PHYSICS); };
    const auto typedGroup = [](LetterRedraw &t) { t.newGroup(GROUP); };
    const auto typedBranchRow = [] { return rowHolding(branchesPanel, BRANCHES_TABLE, 1, "??????"); };
    const Case cases[] = {
        {"Branches", &PHYSICS, "New branch", typedBranch,
         [](LetterRedraw &) { uitest::commit(branchesPanel, BRANCHES_ADD); }, branchPanel, BRANCHES_TABLE, 1,
         branchOk, 1, branches, 1},
        {"Branches", &PHYSICS, "Move up", typedBranch,
         [&](LetterRedraw &) {
             uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, typedBranchRow());
             uitest::commit(branchesPanel, BRANCHES_UP);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 1, branches, 1},
        {"Branches", &PHYSICS, "Move down", typedBranch,
         [&](LetterRedraw &) {
             uitest::commit(branchesPanel, BRANCHES_ADD);
             uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, typedBranchRow());
             uitest::commit(branchesPanel, BRANCHES_DOWN);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 1, branches, 1},
        {"Branches", &PHYSICS, "another year and back", typedBranch,
         [](LetterRedraw &) {
             choose(branchesPanel, BRANCHES_YEAR, 2);
             choose(branchesPanel, BRANCHES_YEAR, 1);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 1, branches, 1},
        {"Branches", &PHYSICS, "another programme and back", typedBranch,
         [](LetterRedraw &) {
             choose(branchesPanel, BRANCHES_PROGRAM, 1);
             choose(branchesPanel, BRANCHES_PROGRAM, 3);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 1, branches, 1},
        // OK while the row is out of sight still names it.
        {"Branches", &PHYSICS, "another year, OK there", typedBranch,
         [](LetterRedraw &) { choose(branchesPanel, BRANCHES_YEAR, 2); }, branchPanel, BRANCHES_TABLE, 0, branchOk,
         1, branches, 1},
        {"Branches", &PHYSICS, "Move to programme (1, year 2), then shown there", typedBranch,
         [&](LetterRedraw &) {
             uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, typedBranchRow());
             uitest::commit(branchesPanel, BRANCHES_NEW_PROGRAM);
             uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 0);
             uitest::chooseItem(programSelPanel, PROGRAMSEL_YEAR, 1);
             uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE);
             choose(branchesPanel, BRANCHES_PROGRAM, 1);
             choose(branchesPanel, BRANCHES_YEAR, 2);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 1, branches, 1},
        // The copy in the second year is named too: it is a second text.
        {"Branches", &PHYSICS, "Copy to programme (3, year 2)", typedBranch,
         [&](LetterRedraw &) {
             uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, typedBranchRow());
             uitest::commit(branchesPanel, BRANCHES_COPY_TO_PROGRAM);
             uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 2);
             uitest::toggleCheck(programSelPanel, PROGRAMSEL_YEAR, 1);
             uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE);
         },
         branchPanel, BRANCHES_TABLE, 1, branchOk, 2, branches, 2},
        {"Groups", &GROUP, "New group", typedGroup, [](LetterRedraw &) { uitest::commit(groupsPanel, GROUPS_ADD); },
         groupPanel, GROUPS_TABLE, 1, groupOk, 1, groups, 1},
        {"Groups", &GROUP, "all branches and back", typedGroup,
         [](LetterRedraw &) {
             choose(groupsPanel, GROUPS_BRANCH, 0);
             choose(groupsPanel, GROUPS_BRANCH, 1);
         },
         groupPanel, GROUPS_TABLE, 1, groupOk, 1, groups, 1},
        {"Groups", &GROUP, "another year's branch, OK there", typedGroup,
         [](LetterRedraw &) {
             choose(groupsPanel, GROUPS_YEAR, 2);
             choose(groupsPanel, GROUPS_BRANCH, firstBranchOf(1, 2));
         },
         groupPanel, GROUPS_TABLE, 0, groupOk, 1, groups, 1},
        {"Groups", &GROUP, "OK in Students of the group", typedGroup,
         [](LetterRedraw &) {
             uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, rowHolding(groupsPanel, GROUPS_TABLE, 1, "??????"));
             uitest::commit(groupsPanel, GROUPS_MAP_STUDENTS);
             uitest::commit(addStudentPanel, ADD_STUD_CONFIRM);
         },
         groupPanel, GROUPS_TABLE, 1, groupOk, 1, groups, 1},
        {"Groups", &GROUP, "Propose groups", typedGroup,
         [](LetterRedraw &) {
             uitest::post([] {
                 uitest::setValueByUser(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, 1);
                 uitest::typeText(groupsGenPanel, GROUPS_GEN_PREFIX, "P", false);
                 uitest::commit(groupsGenPanel, GROUPS_GEN_OK);
             });
             uitest::commit(groupsPanel, GROUPS_PROPOSE);
         },
         groupPanel, GROUPS_TABLE, 1, groupOk, 1, groups, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ", " + c.action);
        ASSERT_NO_FATAL_FAILURE(c.open(*this));
        c.redraw(*this);
        EXPECT_EQ(rowsPainting(c.panel(), c.table, 1, *c.text), c.shown);
        EXPECT_EQ(rowsPainting(c.panel(), c.table, 1, "??????"), 0) << "a '?' shown before the planner was asked";
        uitest::clearPopupLog();
        uitest::answerNextGeneric(2);  // keep with '?'
        uitest::answerNextGeneric(1);  // and yes to a question on the number of students
        c.ok();
        uitest::clearPendingAnswers();
        const std::vector<std::string> questions = letterQuestions();
        EXPECT_EQ(questions.size(), 1u);
        if (questions.size() == 1)
            EXPECT_EQ(occurrences(questions[0], "[" + *c.text + "]"), c.named) << questions[0];
        EXPECT_FALSE(uitest::panelVisible(c.panel()));
        EXPECT_EQ(c.held(), c.expected);
        closeAll();
        renameKept();
    }
}

// "Change the text" after a redraw: nothing is stored, the text is still
// whole on screen, and once it fits OK stores it without a question.
TEST_F(LetterRedraw, ChangingTheTextAfterARedrawStoresWhatWasTyped)
{
    const int before = branchCount;
    newBranch(PHYSICS);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
    uitest::answerNextGeneric(1);  // change the text
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    EXPECT_EQ(branchCount, before);
    ASSERT_TRUE(uitest::panelVisible(branchesPanel));
    EXPECT_EQ(rowsPainting(branchesPanel, BRANCHES_TABLE, 1, PHYSICS), 1);
    const int row = rowHolding(branchesPanel, BRANCHES_TABLE, 1, "??????");
    ASSERT_GT(row, 0);
    ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 1, row, "Fizika"), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
    EXPECT_EQ(rowsPainting(branchesPanel, BRANCHES_TABLE, 1, "Fizika"), 1);
    uitest::clearPopupLog();
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    EXPECT_TRUE(letterQuestions().empty());
    EXPECT_EQ(branchesNamed("Fizika"), 1);
    EXPECT_EQ(branchesNamed("??????"), 0);
}

// The students editor refills its table on a filter change and after a
// deletion: the typed surname stays whole, and OK names it wherever it is.
TEST_F(LetterRedraw, StudentRowsKeepTheirLettersThroughRefills)
{
    const std::string surname = "Иванова";
    struct Case {
        const char *action;
        std::function<void()> redraw;
        int shown;
    } cases[] = {
        {"another year and back",
         [] {
             choose(editStudentsPanel, EDIT_STUD_YEAR, 2);
             choose(editStudentsPanel, EDIT_STUD_YEAR, 1);
         },
         1},
        {"another student deleted",
         [] {
             uitest::clickCell(editStudentsPanel, EDIT_STUD_TABLE, 1, 1);
             uitest::answerNextGeneric(1);  // yes, delete
             uitest::commit(editStudentsPanel, EDIT_STUD_DELETE);
         },
         1},
        {"another year, OK there", [] { choose(editStudentsPanel, EDIT_STUD_YEAR, 2); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        studentEditorFilter = {1, 1, 1, -1, -1, -1};
        int shown = -1;
        int lost = -1;
        uitest::post([&] {
            uitest::commit(editStudentsPanel, EDIT_STUD_ADD);
            const int row = rows(editStudentsPanel, EDIT_STUD_TABLE);
            uitest::editCell(editStudentsPanel, EDIT_STUD_TABLE, 1, row, "9999");
            uitest::editCell(editStudentsPanel, EDIT_STUD_TABLE, 2, row, typed(surname));
            c.redraw();
            shown = rowsPainting(editStudentsPanel, EDIT_STUD_TABLE, 2, surname);
            lost = rowsPainting(editStudentsPanel, EDIT_STUD_TABLE, 2, "???????");
            uitest::clearPopupLog();
            uitest::answerNextGeneric(2);  // keep with '?'
            uitest::commit(editStudentsPanel, EDIT_STUD_CONFIRM);
        });
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
        EXPECT_EQ(uitest::clearPendingAnswers(), 0);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(lost, 0);
        const std::vector<std::string> questions = letterQuestions();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("[" + surname + "]"), std::string::npos) << questions[0];
        int held = 0;
        for (int i = 0; i < studentCount; i++)
            held += std::string(studentArray[i].surname) == "???????";
        EXPECT_EQ(held, 1);
        // The next row starts from the stored year.
        for (int i = 0; i < studentCount; i++)
            if (std::string(studentArray[i].surname) == "???????")
                setFixedText(studentArray[i].surname, "Ivanova");
    }
}

// The course screen keeps its working copy's name in Windows-1250 and draws
// the screen again after each change of its turns: the name field keeps the
// letters as typed, and OK names them.
class CourseNameRedraw : public courseui::CourseUiTest {};

TEST_F(CourseNameRedraw, TheCourseNameKeepsItsLettersThroughTheScreensRedraws)
{
    struct Case {
        const char *action;
        std::function<void()> redraw;
    } cases[] = {
        {"a turn added", [] { uitest::commit(coursePanel, COURSE_ADD); }},
        {"two turns added",
         [] {
             uitest::commit(coursePanel, COURSE_ADD);
             uitest::commit(coursePanel, COURSE_ADD);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        std::vector<TypedLetterLoss> onScreen;
        std::size_t typedBefore = 0;
        std::vector<std::string> questions;
        editStored(course->id, [&] {
            ASSERT_EQ(uitest::typeText(coursePanel, COURSE_NAME, typed(PHYSICS), false), 0);
            typedBefore = FindTypedLetterLoss(coursePanel).size();
            c.redraw();
            onScreen = FindTypedLetterLoss(coursePanel);
            uitest::clearPopupLog();
            uitest::answerNextGeneric(2);  // keep with '?'
            uitest::answerNextGeneric(1);  // yes to the checks of the new turn (no groups yet)
            uitest::answerNextGeneric(1);
            ASSERT_EQ(uitest::commit(coursePanel, COURSE_CONFIRM), 0);
            questions = LetterRedraw::letterQuestions();
        });
        uitest::clearPendingAnswers();
        EXPECT_EQ(typedBefore, 1u);
        ASSERT_EQ(onScreen.size(), 1u);
        EXPECT_EQ(onScreen[0].control, COURSE_NAME);
        EXPECT_EQ(onScreen[0].text, PHYSICS);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("[" + PHYSICS + "]"), std::string::npos) << questions[0];
        EXPECT_EQ(course->name.value_or(""), "??????");
        course->name = "Algorithms";
    }
}

}  // namespace
