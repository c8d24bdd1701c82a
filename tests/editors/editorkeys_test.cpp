// Keys and the close box on the editors, delivered where the window system
// delivers them: to an open drop-down list, else to the focus widget. The
// test never picks the receiver, so a key that goes astray shows.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "discardquestions.h"
#include "editorwindow_fixture.h"
#include "editors/groupeditor.h"
#include "editors/programs.h"
#include "editors/roomprops.h"
#include "editors/studentcourses.h"
#include "editors/studenteditor.h"
#include "editors/studentsingroups.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/izberi_izvajalec.h"
#include "panels/dodaj_student.h"
#include "panels/edit_stud.h"
#include "panels/gen_skup.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "panels/programs.h"
#include "panels/roomprops.h"
#include "panels/skupine.h"
#include "panels/student_courses.h"
#include "panels/smeri.h"
#include "platform/testhooks.h"
#include "platform/userint.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/panelhandles.h"
#include "ui/popupdepth.h"

namespace {

class EditorKeys : public EditorWindowTest {
protected:
    void openBranches()
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_BRANCHES), 0);
        ASSERT_TRUE(uitest::panelVisible(branchesPanel));
    }
    // The group editor on the first branch that has groups.
    void openGroups()
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
        ASSERT_TRUE(uitest::panelVisible(groupsPanel));
        ASSERT_GT(groupCount, 0);
        const Branch *branch = getBranchById(branchArray, branchCount, groupArray[0].branch_id);
        ASSERT_NE(branch, nullptr);
        choose(groupsPanel, GROUPS_PROGRAM, branch->program_id);
        choose(groupsPanel, GROUPS_YEAR, branch->year);
        choose(groupsPanel, GROUPS_BRANCH, branch->id);
        ASSERT_NE(chosenGroupBranch(), nullptr);
    }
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
    static std::string cell(int panel, int table, int column, int row)
    {
        std::string text;
        GetTableCellVal(panel, table, MakePoint(column, row), text);
        return text;
    }
    static int focused(int panel)
    {
        int control = -1;
        GetActiveCtrl(panel, control);
        return control;
    }
    static std::string text(int panel, int control)
    {
        std::string value;
        GetCtrlVal(panel, control, value);
        return value;
    }
    // New, then the name typed where the keys go and Enter: one named row
    // more.
    void typeNameAfterNew(int panel, int table, int addButton, const std::string &name, const char *screenshot)
    {
        const int before = rows(panel, table);
        ASSERT_EQ(uitest::commit(panel, addButton), 0);
        EXPECT_EQ(focused(panel), table);
        ASSERT_EQ(uitest::typeWhereFocused(name + "\n"), 0);
        ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ENTER), 0);
        EXPECT_EQ(rows(panel, table), before + 1);
        EXPECT_EQ(cell(panel, table, 1, before + 1), name);
        EXPECT_TRUE(uitest::savePanelPng(panel, mainWindowScreenshot(screenshot)));
    }
    static int questionsAsked() { return discardQuestionsAsked(); }
};

// Escape on a dropped-down list closes the list only; the editor and what
// was done in it stay, and nobody is asked anything.
TEST_F(EditorKeys, EscapeOnAnOpenListClosesOnlyTheList)
{
    struct Case {
        const char *editor;
        int ring;
    };
    openBranches();
    const int before = rows(branchesPanel, BRANCHES_TABLE);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
    for (const Case &c : {Case{"branches, year", BRANCHES_YEAR}, Case{"branches, programme", BRANCHES_PROGRAM}}) {
        SCOPED_TRACE(c.editor);
        ASSERT_EQ(uitest::openList(branchesPanel, c.ring), 1);
        ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
        EXPECT_FALSE(uitest::listOpen());
        EXPECT_TRUE(uitest::panelVisible(branchesPanel));
        EXPECT_EQ(rows(branchesPanel, BRANCHES_TABLE), before + 1);
    }
    EXPECT_TRUE(uitest::popupLog().empty());
    // With no list open, Escape is the close box: the new row is held, so
    // the planner is asked, and "No" keeps the editor.
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_TRUE(uitest::panelVisible(branchesPanel));
    EXPECT_EQ(rows(branchesPanel, BRANCHES_TABLE), before + 1);

    closeAll();
    openGroups();
    ASSERT_EQ(uitest::openList(groupsPanel, GROUPS_BRANCH), 1);
    ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    EXPECT_FALSE(uitest::listOpen());
    EXPECT_TRUE(uitest::panelVisible(groupsPanel));
}

// Escape and the close box ask before unconfirmed work goes; "Yes" discards
// it as Cancel does, Cancel itself asks nothing, and an untouched editor
// closes without a question.
TEST_F(EditorKeys, UnconfirmedChangesAreNeverDroppedWithoutAQuestion)
{
    const int branchesBefore = branchCount;
    struct Case {
        const char *how;
        int answer;  // 0: no question expected
        bool stays;
    };
    const Case cases[] = {
        {"escape, keep editing", 2, true},
        {"close box, keep editing", 2, true},
        {"escape, discard", 1, false},
        {"close box, discard", 1, false},
        {"cancel button", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        uitest::clearPopupLog();
        openBranches();
        const int before = rows(branchesPanel, BRANCHES_TABLE);
        ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
        ASSERT_EQ(uitest::typeWhereFocused("Held\n"), 0);
        if (c.answer != 0)
            uitest::answerNextGeneric(c.answer);
        const std::string how = c.how;
        if (how.rfind("escape", 0) == 0)
            ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
        else if (how.rfind("close box", 0) == 0)
            ASSERT_EQ(uitest::closeWindow(branchesPanel), 0);
        else
            ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_QUIT), 0);
        EXPECT_EQ(questionsAsked(), c.answer != 0 ? 1 : 0);
        EXPECT_EQ(uitest::panelVisible(branchesPanel), c.stays);
        if (c.stays) {
            EXPECT_EQ(rows(branchesPanel, BRANCHES_TABLE), before + 1);
            EXPECT_EQ(cell(branchesPanel, BRANCHES_TABLE, 1, before + 1), "Held");
        }
        closeAll();
        EXPECT_EQ(branchCount, branchesBefore);
        EXPECT_EQ(isDocumentModified(), 0);
    }

    // Opened and left untouched: Escape closes at once.
    uitest::clearPopupLog();
    openGroups();
    ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    EXPECT_FALSE(uitest::panelVisible(groupsPanel));
    EXPECT_TRUE(uitest::popupLog().empty());
}

// After New the keys go to the new row's name: typing names it, and Enter
// adds no further nameless rows. The confirmed name reaches the year and the file.
TEST_F(EditorKeys, TypingStraightAfterNewNamesTheNewRow)
{
    openBranches();
    ASSERT_NO_FATAL_FAILURE(
        typeNameAfterNew(branchesPanel, BRANCHES_TABLE, BRANCHES_ADD, "Typed branch", "branches_typed_after_new"));
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    int named = 0;
    for (int i = 0; i < branchCount; i++)
        named += std::string(branchArray[i].name) == "Typed branch";
    EXPECT_EQ(named, 1);

    openGroups();
    const Branch *branch = chosenGroupBranch();
    ASSERT_NO_FATAL_FAILURE(
        typeNameAfterNew(groupsPanel, GROUPS_TABLE, GROUPS_ADD, "G typed", "groups_typed_after_new"));
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
    EXPECT_FALSE(uitest::panelVisible(groupsPanel));
    int inBranch = 0;
    for (int i = 0; i < groupCount; i++)
        inBranch += std::string(groupArray[i].name) == "G typed" && groupArray[i].branch_id == branch->id;
    EXPECT_EQ(inBranch, 1);

    // The students editor likewise: what is typed straight after New lands in
    // the new row's enrolment number, and Enter adds no further row. (Keys
    // sent by the test hooks over the 0 the cell holds lose their first
    // digit, which real keys do not: scripts/xvfb_escape.py types 4711.)
    const int studentsBefore = studentCount;
    uitest::post([] {
        const int before = rows(editStudentsPanel, EDIT_STUD_TABLE);
        ASSERT_EQ(uitest::commit(editStudentsPanel, EDIT_STUD_ADD), 0);
        EXPECT_EQ(focused(editStudentsPanel), EDIT_STUD_TABLE);
        ASSERT_EQ(uitest::typeWhereFocused("4711\n"), 0);
        EXPECT_EQ(rows(editStudentsPanel, EDIT_STUD_TABLE), before + 1);
        int enrol = 0;
        GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(1, before + 1), enrol);
        EXPECT_NE(enrol, 0);
        EXPECT_TRUE(uitest::savePanelPng(editStudentsPanel, mainWindowScreenshot("students_typed_after_new")));
        EXPECT_EQ(uitest::commit(editStudentsPanel, EDIT_STUD_CONFIRM), 0);
    });
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
    EXPECT_EQ(editStudentsPanel, 0);
    ASSERT_EQ(studentCount, studentsBefore + 1);
    const Student *added = &studentArray[0];
    for (int i = 1; i < studentCount; i++)
        if (studentArray[i].id > added->id)
            added = &studentArray[i];
    EXPECT_NE(added->enrol_num, 0);

    const std::string saved = "typed_after_new.xml";
    uitest::answerNextFile(saved);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_SAVEAS), 0);
    std::ifstream in(saved);
    const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(document.find("Typed branch"), std::string::npos);
    EXPECT_NE(document.find("G typed"), std::string::npos);
}

// "OK and next" leaves the keys in Surname: the next tutor is typed in the
// order of the fields, and nothing lands in the password field.
TEST_F(EditorKeys, OkAndNextThenTypingFillsTheNextTutorInOrder)
{
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0);
    ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_ADD), 0);
    ASSERT_TRUE(uitest::panelVisible(tutorPanel));
    const int before = tutorCount;
    SetActiveCtrl(tutorPanel, TUTOR_SURNAME);
    ASSERT_EQ(uitest::typeWhereFocused("First\tTutor"), 0);
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_ADD_NEXT), 0);
    EXPECT_EQ(focused(tutorPanel), TUTOR_SURNAME);
    ASSERT_EQ(uitest::typeWhereFocused("Second\tAna\tSEC"), 0);
    EXPECT_EQ(text(tutorPanel, TUTOR_SURNAME), "Second");
    EXPECT_EQ(text(tutorPanel, TUTOR_NAME), "Ana");
    EXPECT_EQ(text(tutorPanel, TUTOR_CODE), "SEC");
    EXPECT_EQ(text(tutorPanel, TUTOR_PASSWORD), "");
    EXPECT_TRUE(uitest::savePanelPng(tutorPanel, mainWindowScreenshot("tutor_after_ok_and_next")));
    ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
    ASSERT_EQ(tutorCount, before + 2);
    EXPECT_STREQ(tutorArray[before].surname, "First");
    EXPECT_STREQ(tutorArray[before + 1].surname, "Second");
    EXPECT_STREQ(tutorArray[before + 1].name, "Ana");
}

// Members chosen with "set the group size" belong to the editor's work:
// Cancel takes them back with the size, OK keeps both.
TEST_F(EditorKeys, CancellingTheGroupEditorTakesBackTheMembersChosenInIt)
{
    std::vector<std::vector<int>> before;
    for (int i = 0; i < studentCount; i++)
        before.emplace_back(studentArray[i].group_id.items, studentArray[i].group_id.items + studentArray[i].group_id.count);
    const int groupId = groupArray[0].id;
    const int sizeBefore = groupArray[0].size;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        openGroups();
        ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_MAP_STUDENTS), 0);
        ASSERT_TRUE(uitest::panelVisible(addStudentPanel));
        int candidates = 0;
        GetNumListItems(addStudentPanel, ADD_STUD_ALL, candidates);
        ASSERT_GT(candidates, 0);
        ASSERT_EQ(uitest::chooseItem(addStudentPanel, ADD_STUD_ALL, 0), 0);
        uitest::answerNextGeneric(1);  // the group is full already: add anyway
        ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_ADD), 0);
        ASSERT_EQ(uitest::setValueByUser(addStudentPanel, ADD_STUD_CHECKBOX, 1), 0);
        uitest::answerNextGeneric(1);  // more students than places: go on
        ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_CONFIRM), 0);
        int moved = 0;
        for (int i = 0; i < studentCount; i++)
            moved += std::vector<int>(studentArray[i].group_id.items,
                                      studentArray[i].group_id.items + studentArray[i].group_id.count) != before[i];
        EXPECT_EQ(moved, 1);
        if (confirm) {
            uitest::answerNextGeneric(1);  // the branch's numbers no longer add up: confirm anyway
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
            EXPECT_EQ(getGroupById(groupId)->size, sizeBefore + 1);
        } else {
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
            EXPECT_EQ(getGroupById(groupId)->size, sizeBefore);
            for (int i = 0; i < studentCount; i++)
                EXPECT_EQ(std::vector<int>(studentArray[i].group_id.items,
                                           studentArray[i].group_id.items + studentArray[i].group_id.count),
                          before[i])
                    << studentArray[i].id;
        }
        EXPECT_FALSE(uitest::panelVisible(groupsPanel));
        closeAll();
    }
}

// The tutor editor: typed fields and painted periods are work held; opened
// and left alone it closes at once.
TEST_F(EditorKeys, TheTutorEditorAsksOnlyWhenSomethingWasChanged)
{
    ASSERT_GT(tutorCount, 0);
    const int before = tutorCount;
    struct Case {
        const char *change;
        int questions;
    };
    for (const Case &c : {Case{"nothing", 0}, Case{"surname typed", 1}, Case{"a period painted", 1}}) {
        SCOPED_TRACE(c.change);
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0);
        ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_EDIT), 0);
        ASSERT_TRUE(uitest::panelVisible(tutorPanel));
        const std::string change = c.change;
        if (change == "surname typed") {
            SetActiveCtrl(tutorPanel, TUTOR_SURNAME);
            ASSERT_EQ(uitest::typeWhereFocused("x"), 0);
        } else if (change == "a period painted") {
            ASSERT_EQ(uitest::clickCell(tutorPanel, TUTOR_TABLE, 2, 3), 0);
        }
        if (c.questions > 0)
            uitest::answerNextGeneric(1);  // discard
        ASSERT_EQ(uitest::closeWindow(tutorPanel), 0);
        EXPECT_EQ(questionsAsked(), c.questions);
        EXPECT_FALSE(uitest::panelVisible(tutorPanel));
        closeAll();
    }
    EXPECT_EQ(tutorCount, before);
    EXPECT_EQ(isDocumentModified(), 0);
}

// The group proposal, opened again after Escape, has the keys in its count
// (its text chosen, so typing replaces it): what the planner types there,
// confirmed with Enter, makes that many groups in the branch shown.
TEST_F(EditorKeys, TheReopenedGroupProposalTakesTheTypedCount)
{
    openGroups();
    const int branchId = chosenGroupBranch()->id;
    const int before = rows(groupsPanel, GROUPS_TABLE);
    whenDepth(2, [] {
        EXPECT_EQ(focused(groupsGenPanel), GROUPS_GEN_NUM_OF_GROUPS);
        EXPECT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    });
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_PROPOSE), 0);
    EXPECT_EQ(uitest::popupDepth(), 1);
    EXPECT_EQ(rows(groupsPanel, GROUPS_TABLE), before);

    whenDepth(2, [] {
        EXPECT_EQ(focused(groupsGenPanel), GROUPS_GEN_NUM_OF_GROUPS);
        EXPECT_EQ(uitest::typeWhereFocused("2"), 0);
        int count = 0;
        GetCtrlVal(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, count);
        EXPECT_EQ(count, 2);
        EXPECT_TRUE(uitest::savePanelPng(groupsGenPanel, mainWindowScreenshot("group_proposal_typed")));
        // Enter is the dialog's OK.
        EXPECT_EQ(uitest::pressKeyWhereFocused(KEY_ENTER), 0);
    });
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_PROPOSE), 0);
    EXPECT_EQ(uitest::popupDepth(), 1);
    ASSERT_EQ(rows(groupsPanel, GROUPS_TABLE), before + 2);
    EXPECT_EQ(chosenGroupBranch()->id, branchId);
    EXPECT_EQ(static_cast<int>(stagedGroupsOfBranch(groupStaging, branchId)->size()), before + 2);
}

// The room-property and programme editors: untouched, Escape closes them;
// with a row added, Escape or the close box asks ("No" keeps the row);
// Cancel drops it without a question.
TEST_F(EditorKeys, TableEditorsAskOnlyWithARowChanged)
{
    const int entries = roomProperties.count;
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_ROOM_PROPERTIES), 0);
    ASSERT_GT(roomPropertiesPanel, 0);
    ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    EXPECT_EQ(roomPropertiesPanel, 0);
    EXPECT_TRUE(uitest::popupLog().empty());

    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_SETTINGS_ROOM_PROPERTIES), 0);
    const int panel = roomPropertiesPanel;
    ASSERT_EQ(uitest::commit(panel, RM_PROPS_ADD), 0);
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(roomPropertiesPanel, panel);
    EXPECT_EQ(rows(panel, RM_PROPS_TABLE), entries + 1);
    ASSERT_EQ(uitest::commit(panel, RM_PROPS_QUIT), 0);
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(roomPropertiesPanel, 0);
    EXPECT_EQ(roomProperties.count, entries);

    // The programmes editor likewise, with a programme added.
    uitest::clearPopupLog();
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_PROGRAMS), 0);
    ASSERT_GT(programsPanel, 0);
    const int programs = studyProgramCount;
    ASSERT_EQ(uitest::commit(programsPanel, PROGRAMS_ADD), 0);
    uitest::answerNextGeneric(1);  // discard
    ASSERT_EQ(uitest::closeWindow(programsPanel), 0);
    EXPECT_EQ(questionsAsked(), 1);
    EXPECT_EQ(programsPanel, 0);
    EXPECT_EQ(studyProgramCount, programs);
}

// Moves between two lists are changes as typing is: Escape and the close
// box ask while the lists differ from what the dialog showed on opening,
// and close at once when they do not (a move taken back, a value refused
// and put back). Each row: {screen, what is done, way out, answer} ->
// {questions, the dialog still open, what the year holds after}.
TEST_F(EditorKeys, MovesAreChangesAndWhatIsPutBackIsNone)
{
    enum Way { ESCAPE, CLOSE_BOX };
    struct Case {
        const char *screen;
        const char *done;
        std::function<int()> open;   // the dialog; its panel
        std::function<void(int)> act;
        Way way;
        int answer;                  // queued for the question: 1 discard, 2 keep editing, 0 none
        int asked;
        bool stays;
        std::function<void()> leave; // closes what is left open
        int menuLoop = 0;            // the menu item whose own loop the row runs in (0: none)
    };
    std::vector<std::vector<int>> groupsBefore, coursesBefore;
    for (int i = 0; i < studentCount; i++) {
        groupsBefore.emplace_back(studentArray[i].group_id.items, studentArray[i].group_id.items + studentArray[i].group_id.count);
        coursesBefore.emplace_back(studentArray[i].course_id.items,
                                   studentArray[i].course_id.items + studentArray[i].course_id.count);
    }
    auto studentsOfTheGroup = [this] {
        openGroups();
        EXPECT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
        EXPECT_EQ(uitest::commit(groupsPanel, GROUPS_MAP_STUDENTS), 0);
        return addStudentPanel;
    };
    auto moveIn = [](int p) {
        ASSERT_EQ(uitest::chooseItem(p, ADD_STUD_ALL, 0), 0);
        uitest::answerNextGeneric(1);  // the group is full already: add anyway
        ASSERT_EQ(uitest::commit(p, ADD_STUD_ADD), 0);
        uitest::clearPendingAnswers();
    };
    auto moveInAndBack = [moveIn](int p) {
        int count = 0;
        GetNumListItems(p, ADD_STUD_SELECTED, count);
        moveIn(p);
        // The one moved in is the one not there before: take each out and
        // back until the list is as it was.
        int after = 0;
        GetNumListItems(p, ADD_STUD_SELECTED, after);
        ASSERT_EQ(after, count + 1);
        for (int i = 0; i < after; i++) {
            ASSERT_EQ(uitest::chooseItem(p, ADD_STUD_SELECTED, i), 0);
            int id = 0;
            GetValueFromIndex(p, ADD_STUD_SELECTED, i, id);
            if (IntListContains(&selectedStudents, id) && !std::any_of(studentArray, studentArray + studentCount,
                                                                      [id](const Student &s) {
                                                                          return s.id == id && IntListContains(&s.group_id, currentGroupId);
                                                                      })) {
                ASSERT_EQ(uitest::commit(p, ADD_STUD_REMOVE), 0);
                break;
            }
        }
    };
    auto leaveGroups = [] {
        if (uitest::panelVisible(addStudentPanel))
            uitest::commit(addStudentPanel, ADD_STUD_QUIT);
        uitest::commit(groupsPanel, GROUPS_QUIT);
    };
    // The students editor runs a loop of its own: the row runs inside it
    // (menuLoop below).
    auto coursesOfTheStudent = [] {
        EXPECT_EQ(uitest::clickCell(editStudentsPanel, EDIT_STUD_TABLE, 1, 1), 0);
        EXPECT_EQ(uitest::commit(editStudentsPanel, EDIT_STUD_COURSES), 0);
        return studentCoursesPanel;
    };
    auto courseOut = [](int p) {
        int count = 0;
        GetNumListItems(p, STUDCOURSE_SELECTED, count);
        ASSERT_GT(count, 0);
        ASSERT_EQ(uitest::chooseItem(p, STUDCOURSE_SELECTED, 0), 0);
        ASSERT_EQ(uitest::commit(p, STUDCOURSE_REMOVE), 0);  // >>
    };
    auto leaveStudents = [] {
        if (studentCoursesPanel > 0)
            uitest::commit(studentCoursesPanel, STUDCOURSE_QUIT);
        uitest::commit(editStudentsPanel, EDIT_STUD_CLOSE);
    };
    auto programmes = [this] {
        EXPECT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_PROGRAMS), 0);
        return programsPanel;
    };
    auto shortenRefused = [](int p) {
        std::string years;
        GetTableCellVal(p, PROGRAMS_TABLE, MakePoint(2, 1), years);
        ASSERT_NE(years, "1");
        uitest::answerNextGeneric(2);  // shorten the programme? No: put back
        ASSERT_EQ(uitest::editCell(p, PROGRAMS_TABLE, 2, 1, "1"), 0);
        uitest::clearPendingAnswers();
        std::string after;
        GetTableCellVal(p, PROGRAMS_TABLE, MakePoint(2, 1), after);
        ASSERT_EQ(after, years);
    };
    auto leavePrograms = [] {
        if (programsPanel > 0)
            uitest::commit(programsPanel, PROGRAMS_QUIT);
    };
    const Case cases[] = {
        {"students of the group", "a student moved in", studentsOfTheGroup, moveIn, ESCAPE, 2, 1, true, leaveGroups},
        {"students of the group", "a student moved in", studentsOfTheGroup, moveIn, CLOSE_BOX, 1, 1, false, leaveGroups},
        {"students of the group", "moved in and out again", studentsOfTheGroup, moveInAndBack, ESCAPE, 0, 0, false,
         leaveGroups},
        {"students of the group", "nothing", studentsOfTheGroup, [](int) {}, CLOSE_BOX, 0, 0, false, leaveGroups},
        {"courses of the student", "a course moved out (>>)", coursesOfTheStudent, courseOut, ESCAPE, 2, 1, true,
         leaveStudents, MENUBAR_EDIT_STUDENTS},
        {"courses of the student", "a course moved out (>>)", coursesOfTheStudent, courseOut, CLOSE_BOX, 1, 1, false,
         leaveStudents, MENUBAR_EDIT_STUDENTS},
        {"courses of the student", "nothing", coursesOfTheStudent, [](int) {}, ESCAPE, 0, 0, false, leaveStudents,
         MENUBAR_EDIT_STUDENTS},
        {"study programmes", "years shortened, refused and put back", programmes, shortenRefused, ESCAPE, 0, 0, false,
         leavePrograms},
    };
    studentEditorFilter = {1, 1, 1, -1, -1, -1};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ", " + c.done + (c.way == ESCAPE ? ", Escape" : ", close box"));
        auto row = [&c] {
            const int p = c.open();
            ASSERT_GT(p, 0);
            ASSERT_TRUE(uitest::panelVisible(p));
            c.act(p);
            uitest::clearPopupLog();
            if (c.answer != 0)
                uitest::answerNextGeneric(c.answer);
            if (c.way == ESCAPE)
                ASSERT_EQ(uitest::pressKeyWhereFocused(KEY_ESCAPE), 0);
            else
                ASSERT_EQ(uitest::closeWindow(p), 0);
            uitest::clearPendingAnswers();
            EXPECT_EQ(questionsAsked(), c.asked);
            EXPECT_EQ(uitest::panelVisible(p), c.stays);
        };
        if (c.menuLoop != 0) {
            uitest::post([&c, row] {
                row();
                c.leave();
            });
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), c.menuLoop), 0);
        } else {
            row();
            c.leave();
        }
        closeAll();
        for (int i = 0; i < studentCount; i++) {
            EXPECT_EQ(std::vector<int>(studentArray[i].group_id.items,
                                       studentArray[i].group_id.items + studentArray[i].group_id.count),
                      groupsBefore[i]);
            EXPECT_EQ(std::vector<int>(studentArray[i].course_id.items,
                                       studentArray[i].course_id.items + studentArray[i].course_id.count),
                      coursesBefore[i]);
        }
    }
    EXPECT_EQ(isDocumentModified(), 0);
}

// The tutor and room lists: Enter opens the highlighted item as a double
// click does, and Enter on a focused button presses it as Space does.
// Each row: {list, where the focus is, key} -> {the item's editor opens}.
TEST_F(EditorKeys, EnterInTheTutorAndRoomListsOpensTheItem)
{
    struct Case {
        const char *list;
        const char *where;
        int menuItem;
        const int *listPanel;
        int focus;
        int key;
        const int *editorPanel;
        int editorCancel;
    };
    const Case cases[] = {
        {"tutors", "the list", MENUBAR_EDIT_TUTOR, &tutorSelPanel, TUTOR_SEL_RING, KEY_ENTER, &tutorPanel, TUTOR_QUIT},
        {"tutors", "Edit...", MENUBAR_EDIT_TUTOR, &tutorSelPanel, TUTOR_SEL_EDIT, KEY_ENTER, &tutorPanel, TUTOR_QUIT},
        {"tutors", "Edit...", MENUBAR_EDIT_TUTOR, &tutorSelPanel, TUTOR_SEL_EDIT, ' ', &tutorPanel, TUTOR_QUIT},
        {"rooms", "the list", MENUBAR_EDIT_ROOM, &roomSelPanel, ROOM_SEL_RING, KEY_ENTER, &roomPanel, ROOM_QUIT},
        {"rooms", "Edit...", MENUBAR_EDIT_ROOM, &roomSelPanel, ROOM_SEL_EDIT, KEY_ENTER, &roomPanel, ROOM_QUIT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.list) + ", " + c.where + (c.key == ' ' ? ", Space" : ", Enter"));
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), c.menuItem), 0);
        const int list = *c.listPanel;
        ASSERT_TRUE(uitest::panelVisible(list));
        ASSERT_EQ(SetActiveCtrl(list, c.focus), 0);
        ASSERT_EQ(uitest::pressKeyWhereFocused(c.key), 0);
        EXPECT_TRUE(uitest::panelVisible(*c.editorPanel)) << "the editor did not open";
        EXPECT_TRUE(uitest::panelVisible(list)) << "the key closed the list";
        if (uitest::panelVisible(*c.editorPanel))
            uitest::commit(*c.editorPanel, c.editorCancel);
        EXPECT_EQ(questionsAsked(), 0);
        closeAll();
    }
}

}  // namespace
