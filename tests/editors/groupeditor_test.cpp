// The group editor, the group proposal and the students of a group, driven
// through their panels on the sample year.
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editors/groupeditor.h"
#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/studentgroups.h"
#include "panels/dodaj_student.h"
#include "panels/gen_skup.h"
#include "panels/skupine.h"
#include "platform/msgformat.h"
#include "ui/callbacks.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/mainwinfixture.h"

namespace {

// Fixture for the groups panel, its proposal dialog and the student chooser. The table helpers
// read groupsPanel, so open must run first. The tests read column 2 as a group's size and column 4
// as its id.
class GroupEditor : public MainWindowTest {
protected:
    // Opens the editor from the menu and sets the rings in order: programme, year, branch. One
    // test passes branch 0 to list every branch of the year.
    void open(int program, int year, int branch)
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
        ASSERT_TRUE(uitest::panelVisible(groupsPanel));
        choose(groupsPanel, GROUPS_PROGRAM, program);
        choose(groupsPanel, GROUPS_YEAR, year);
        choose(groupsPanel, GROUPS_BRANCH, branch);
    }
    // Selects a ring entry by value. The value is first looked up to an index, and the assertion
    // names the value when the ring lacks it.
    static void choose(int panel, int control, int value)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(panel, control, index, value), 0) << value;
        ASSERT_EQ(uitest::chooseItem(panel, control, index), 0);
    }
    static int rows()
    {
        int count = 0;
        GetNumTableRows(groupsPanel, GROUPS_TABLE, count);
        return count;
    }
    static int cellInt(int column, int row)
    {
        int value = 0;
        GetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(column, row), value);
        return value;
    }
    static std::string cellText(int column, int row)
    {
        std::string text;
        GetTableCellVal(groupsPanel, GROUPS_TABLE, MakePoint(column, row), text);
        return text;
    }
    static int value(int panel, int control)
    {
        int v = 0;
        GetCtrlVal(panel, control, v);
        return v;
    }
    // Copies the student's group ids in stored order, so comparing with a vector also checks their
    // order.
    static std::vector<int> groupsOf(const Student &s)
    {
        return std::vector<int>(s.group_id.items, s.group_id.items + s.group_id.count);
    }
    // Linear search over studentArray that returns the first student whose ids include groupId, or
    // nullptr when nobody is in the group.
    static Student *firstMemberOf(int groupId)
    {
        for (int i = 0; i < studentCount; i++)
            if (IntListContains(&studentArray[i].group_id, groupId))
                return &studentArray[i];
        return nullptr;
    }
    // Follows index 0 at each level of the course tree: the first course, its first part, its
    // first turn and that turn's first turn part.
    static TurnPart *firstTurnPart()
    {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, 0));
        const CoursePart *part = static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, 0));
        const Turn *turn = static_cast<const Turn *>(GetElementByIndex(&part->turns, 0));
        return static_cast<TurnPart *>(GetElementByIndex(&turn->turnParts, 0));
    }
    // A branch of the third programme's second year with no groups.
    static int addEmptyBranch(int id, int students)
    {
        // Appends a branch to branchArray under programme 3, year 2. Its code is E followed by the
        // id, the code the placing test gives to students of this branch.
        Branch &b = branchArray[branchCount++];
        b.id = id;
        b.program_id = 3;
        b.year = 2;
        b.students = students;
        b.order = 100 + id;
        setFixedText(b.name, "Empty " + std::to_string(id));
        setFixedText(b.code, "E" + std::to_string(id));
        return id;
    }
    // Runs the proposal; `inside` acts in its loop and must end it.
    static void propose(const std::function<void()> &inside)
    {
        // The callback is posted before the button is pressed, so it runs inside the proposal
        // dialog's loop. It must close the dialog for the commit to come back, and the dialog is
        // checked hidden afterwards.
        uitest::post(inside);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_PROPOSE), 0);
        EXPECT_FALSE(uitest::panelVisible(groupsGenPanel));
    }
    // Collects the size in column 2 of each row, from 1 to rows(), in table order.
    static std::vector<int> sizes()
    {
        std::vector<int> result;
        for (int r = 1; r <= rows(); r++)
            result.push_back(cellInt(2, r));
        return result;
    }
};

}  // namespace

// A student in groups A and B: deleting A takes only A from the student and
// from the turn parts, and only when the editor is confirmed.
TEST_F(GroupEditor, DeletingAGroupTakesOnlyThatGroupAndOnlyOnConfirm)
{
    // The student keeps group 1 and also gets group 2, and a turn part gets group 1, so the test
    // can see that deleting group 1 leaves group 2 on the student.
    Student *student = firstMemberOf(1);
    ASSERT_NE(student, nullptr);
    AddToIntListIN(&student->group_id, 2);
    TurnPart *turnPart = firstTurnPart();
    AddToIntListIN(&turnPart->groups, 1);
    // The same deletion runs twice. The first pass is cancelled with Quit, where everything must
    // come back; the second is confirmed, where only group 1 goes.
    for (int confirm : {0, 1}) {
        SCOPED_TRACE(confirm);
        open(1, 1, 1);
        ASSERT_EQ(cellInt(4, 1), 1);
        if (!confirm)
            uitest::savePanelPng(groupsPanel, mainWindowScreenshot("group_editor"));
        ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
        // One yes is queued for the delete question, whose text must name the group as RIN1-a.
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_DELETE), 0);
        EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_DELETE_GROUP, "RIN1-a"));
        // The row leaves the table at once, three rows becoming two, while the student and the
        // turn part keep group 1 until OK.
        EXPECT_EQ(rows(), 2);
        EXPECT_EQ(groupsOf(*student), std::vector<int>({1, 2})) << "nothing changes before OK";
        if (confirm) {
            uitest::answerNextGeneric(1);  // the groups now plan fewer places than students
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
        } else {
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
        }
        EXPECT_FALSE(uitest::panelVisible(groupsPanel));
        // Confirmed, group 1 is gone from the document, the student holds only 2 and the turn part
        // loses 1; cancelled, all three stay as they were.
        EXPECT_EQ(getGroupById(1) == nullptr, confirm == 1);
        EXPECT_EQ(groupsOf(*student), confirm ? std::vector<int>({2}) : std::vector<int>({1, 2}));
        EXPECT_EQ(IntListContains(&turnPart->groups, 1), confirm ? 0 : 1);
    }
    // Only the confirmed pass marks the document changed and leaves branch 1 with 2 groups.
    EXPECT_EQ(saveDimmed(), 0);
    EXPECT_EQ(getBranchById(branchArray, branchCount, 1)->groups, 2);
}

// Branch 50 has 65 students and no groups. The proposal offers 3 groups named by prefix and
// number, S1 to S3, and shares 65 as 22, 22 and 21: 65 / 3 is 21 with 2 left, and those 2 go to
// the first groups.
TEST_F(GroupEditor, ProposalSharesTheStudentsAndRefusesImpossibleCounts)
{
    addEmptyBranch(50, 65);
    addEmptyBranch(51, 10);
    open(3, 2, 50);
    EXPECT_EQ(value(groupsPanel, GROUPS_NOT_ALLOCATED), 65);
    propose([] {
        EXPECT_EQ(value(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS), 3);
        uitest::typeText(groupsGenPanel, GROUPS_GEN_PREFIX, "S", false);
        // Enter in the field presses OK.
        uitest::pressKey(groupsGenPanel, GROUPS_GEN_PREFIX, KEY_ENTER);
        EXPECT_FALSE(uitest::panelVisible(groupsGenPanel));
    });
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cellText(1, 1) + cellText(1, 2) + cellText(1, 3), "S1S2S3");
    EXPECT_EQ(sizes(), std::vector<int>({22, 22, 21}));
    EXPECT_EQ(value(groupsPanel, GROUPS_NOT_ALLOCATED), 0);
    uitest::savePanelPng(groupsPanel, mainWindowScreenshot("group_editor_generated"));

    // Branch 51 has 10 students. A count of 0 or of 11 is refused with the range message naming
    // 10, and the dialog stays open for the next try.
    choose(groupsPanel, GROUPS_BRANCH, 51);
    propose([] {
        struct Case {
            const char *count;
            int limit;
        } refused[] = {{"0", 10}, {"11", 10}};
        for (const Case &c : refused) {
            SCOPED_TRACE(c.count);
            uitest::typeText(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, c.count);
            uitest::commit(groupsGenPanel, GROUPS_GEN_OK);
            EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_GEN_GROUPS_RANGE, c.limit));
            EXPECT_TRUE(uitest::panelVisible(groupsGenPanel));
        }
        uitest::savePanelPng(groupsGenPanel, mainWindowScreenshot("group_proposal"));
        uitest::typeText(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, "8");
        uitest::commit(groupsGenPanel, GROUPS_GEN_OK);
    });
    // With 8 groups for 10 students, the first five groups get 2 each and the last three none.
    EXPECT_EQ(sizes(), std::vector<int>({2, 2, 2, 2, 2, 0, 0, 0}));

    // Two places left in the branch: more is refused, the proposal keeps to it.
    propose([] {
        // With 8 rows, the range left is 10 - 8 = 2, so 3 is refused with a message naming 2. The
        // dialog offers 1, and Cancel leaves the rows at 8.
        EXPECT_EQ(value(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS), 1);
        uitest::typeText(groupsGenPanel, GROUPS_GEN_NUM_OF_GROUPS, "3");
        uitest::commit(groupsGenPanel, GROUPS_GEN_OK);
        EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_GEN_GROUPS_RANGE, 2));
        uitest::commit(groupsGenPanel, GROUPS_GEN_CANCEL);
    });
    EXPECT_EQ(rows(), 8);
    // Two adds fill the branch to 10 groups. The third add and a further proposal are both refused
    // with the full-branch message naming 10, and no proposal dialog opens.
    for (int i = 0; i < 2; i++)
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_GROUPS_BRANCH_FULL, 10));
    EXPECT_EQ(rows(), 10);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_PROPOSE), 0);
    EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_GROUPS_BRANCH_FULL, 10));
    EXPECT_FALSE(uitest::panelVisible(groupsGenPanel));
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

// Two new groups in branch 50, which has 30 students, get sizes that miss 30: 12 + 12 = 24 is 6
// too few, 16 + 15 = 31 is 1 too many, 14 + 13 = 27 is 3 too few. OK asks first, and answer 2
// declines. Each count picks its own verb and noun text.
TEST_F(GroupEditor, WrongNumberOfPlacesAsksBeforeWriting)
{
    addEmptyBranch(50, 30);
    struct Case {
        const char *first, *second;
        const std::string *verb, *noun, *side;
        int count;
    } cases[] = {
        {"12", "12", &MAIN_IS_ALLOCATED_4, &MAIN_STUDENT_4, &MAIN_TOO_FEW, 6},
        {"16", "15", &MAIN_IS_ALLOCATED_1, &MAIN_STUDENT_1, &MAIN_TOO_MANY, 1},
        {"14", "13", &MAIN_IS_ALLOCATED_3, &MAIN_STUDENT_3, &MAIN_TOO_FEW, 3},
    };
    open(3, 2, 50);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 2, 1, c.first), 0);
        ASSERT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 2, 2, c.second), 0);
        uitest::answerNextGeneric(2);
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
        EXPECT_EQ(uitest::popupLog().back().text,
                  formatMessage(MAIN_WRONG_NUM_OF_STUDENTS, *c.verb, c.count, *c.noun, *c.side));
        EXPECT_TRUE(uitest::panelVisible(groupsPanel)) << "declining keeps the editor open";
    }
    // After three declines, branch 50 still records no groups, so nothing was written.
    EXPECT_EQ(getBranchById(branchArray, branchCount, 50)->groups, 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

// Students put into a group that is never confirmed do not keep its id, and
// the next new group starts without members.
TEST_F(GroupEditor, StudentsOfAnUnconfirmedGroupAreReleasedOnCancel)
{
    // Branch 1 has three groups, so the added one is row 4. Its id is read from column 4 before
    // any students are chosen.
    open(1, 1, 1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    ASSERT_EQ(rows(), 4);
    int newId = cellInt(4, 4);
    ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 4), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_MAP_STUDENTS), 0);
    ASSERT_TRUE(uitest::panelVisible(addStudentPanel));
    // The chooser opens with nobody selected for the new group and 81 students to choose from.
    EXPECT_EQ(value(addStudentPanel, ADD_STUD_ALL_NO), 0);
    int candidates = 0;
    GetNumListItems(addStudentPanel, ADD_STUD_ALL, candidates);
    EXPECT_EQ(candidates, 81);
    for (int i = 0; i < 2; i++) {
        // Index 0 is taken twice. Each add asks with the full-group text, answered yes, because
        // the new group plans no places.
        ASSERT_EQ(uitest::chooseItem(addStudentPanel, ADD_STUD_ALL, 0), 0);
        uitest::answerNextGeneric(1);  // the new group has no places yet
        ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_ADD), 0);
        EXPECT_EQ(uitest::popupLog().back().text, AST_GROUP_FULL);
    }
    EXPECT_EQ(value(addStudentPanel, ADD_STUD_SEL_NO), 2);
    // Two chosen against no planned places gives a missing count of 0 - 2 = -2.
    EXPECT_EQ(value(addStudentPanel, ADD_STUD_MISSING_NO), -2);
    uitest::savePanelPng(addStudentPanel, mainWindowScreenshot("students_of_group"));
    // With the checkbox set, confirming asks with the too-full text. Answered yes, the size
    // becomes the 2 chosen and the students take the new id at once, before the editor's OK, which
    // enables Save.
    ASSERT_EQ(uitest::setValueByUser(addStudentPanel, ADD_STUD_CHECKBOX, 1), 0);
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_CONFIRM), 0);
    EXPECT_EQ(uitest::popupLog().back().text, MAIN_GROUP_TOO_FULL);
    EXPECT_FALSE(uitest::panelVisible(addStudentPanel));
    EXPECT_EQ(countGroupMembers(newId), 2);
    EXPECT_EQ(cellInt(2, 4), 2) << "the group's size became the number chosen";
    EXPECT_EQ(saveDimmed(), 0) << "the students changed at once";

    // Quit drops the unconfirmed group, so its id must leave both students, and no student may
    // keep an id that names no group.
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
    EXPECT_EQ(countGroupMembers(newId), 0);
    for (int i = 0; i < studentCount; i++)
        for (int g = 0; g < studentArray[i].group_id.count; g++)
            EXPECT_NE(getGroupById(studentArray[i].group_id.items[g]), nullptr);

    // A group added after reopening has an id at least the dropped one's and starts with no
    // members.
    open(1, 1, 1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_ADD), 0);
    EXPECT_GE(cellInt(4, 4), newId);
    EXPECT_EQ(countGroupMembers(cellInt(4, 4)), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

TEST_F(GroupEditor, ChoosingARangeAndTakingStudentsOut)
{
    // The chooser for group 1 opens with its current members counted as selected.
    open(1, 1, 1);
    ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_MAP_STUDENTS), 0);
    int members = value(addStudentPanel, ADD_STUD_SEL_NO);
    EXPECT_EQ(members, countGroupMembers(1));
    // An empty end of the range is told in the dialog's own words.
    uitest::typeText(addStudentPanel, ADD_STUD_FROM, "A", false);
    // Select with this range shows an error popup, checked by its title, and the number selected
    // stays as it was.
    ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_SELECT), 0);
    EXPECT_EQ(uitest::popupLog().back().title, "Napaka");
    EXPECT_EQ(value(addStudentPanel, ADD_STUD_SEL_NO), members);
    // Every candidate: from the smallest label up to every label.
    uitest::typeText(addStudentPanel, ADD_STUD_FROM, "0", false);
    uitest::typeText(addStudentPanel, ADD_STUD_TO, "\x9E\x9E", false);
    // After this range, no candidate is left unselected in ADD_STUD_ALL.
    ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_SELECT), 0);
    int candidates = -1;
    GetNumListItems(addStudentPanel, ADD_STUD_ALL, candidates);
    EXPECT_EQ(candidates, 0);
    // Take one out again and confirm: only this group's id leaves it.
    ASSERT_EQ(uitest::chooseItem(addStudentPanel, ADD_STUD_SELECTED, 0), 0);
    int removed = 0;
    GetValueFromIndex(addStudentPanel, ADD_STUD_SELECTED, 0, removed);
    Student *student = getStudentById(studentArray, studentCount, removed);
    ASSERT_NE(student, nullptr);
    AddToIntListIN(&student->group_id, 2);
    AddToIntListIN(&student->group_id, 1);
    ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_REMOVE), 0);
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(addStudentPanel, ADD_STUD_CONFIRM), 0);
    EXPECT_EQ(groupsOf(*student), std::vector<int>({2}));
    EXPECT_EQ(countGroupMembers(1), 80);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

TEST_F(GroupEditor, ReleasingAndDealingOutChangeTheStudentsAndMarkTheDocument)
{
    open(1, 1, 1);
    // Release all asks with its own text, answered yes. Afterwards no student has any group id and
    // the document is marked changed.
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_RELEASE_ALL_GROUPS), 0);
    EXPECT_EQ(uitest::popupLog().back().text, MAIN_RELEASE_ALL_GROUPS);
    for (int i = 0; i < studentCount; i++)
        EXPECT_EQ(studentArray[i].group_id.count, 0);
    EXPECT_EQ(saveDimmed(), 0);

    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_GROUP_ALL_STUDENTS), 0);
    // Each group in array order takes what its branch has left.
    std::map<int, int> left;
    // left counts, per branch id, the students whose year and code match the branch. Each group
    // then takes min(size, left) in array order: 30 such students and groups of 20 and 15 give 20
    // and 10.
    for (int b = 0; b < branchCount; b++)
        for (int i = 0; i < studentCount; i++)
            left[branchArray[b].id] += studentArray[i].year == branchArray[b].year &&
                                       std::string(studentArray[i].code) == branchArray[b].code;
    for (int g = 0; g < groupCount; g++) {
        const Group &group = groupArray[g];
        int expected = std::min(group.size, left[group.branch_id]);
        left[group.branch_id] -= expected;
        SCOPED_TRACE(group.name);
        EXPECT_EQ(countGroupMembers(group.id), expected);
    }
    // Releasing the chosen branch's groups empties group 1 but leaves members in group 4 of
    // another branch. members > 0 shows group 1 had students to lose.
    int members = countGroupMembers(1);
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_GROUP_STUDENTS_2), 0);
    EXPECT_EQ(uitest::popupLog().back().text, MAIN_RELEASE_GROUPS);
    EXPECT_EQ(countGroupMembers(1), 0);
    EXPECT_GT(members, 0);
    EXPECT_GT(countGroupMembers(4), 0) << "another branch keeps its students";
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

// Students who find no place are told about: how many of those waiting
// were placed, and why the rest were not.
TEST_F(GroupEditor, PlacingSaysHowManyWerePlacedAndWhyNotTheRest)
{
    struct Case {
        const char *what;
        int control;    // the dealing button pressed
        int roomInRin;  // free places in the first-year groups of RIN
        int waitingRin; // new students of RIN without a group
        int waitingEmpty;  // new students of a branch without groups
        const char *message;
    };
    const Case cases[] = {
        {"the branch's groups are full", GROUPS_GROUP_STUDENTS, 0, 10, 0,
         "0 of 10 students were placed: the groups are full."},
        {"room for four", GROUPS_GROUP_STUDENTS, 4, 10, 0, "4 of 10 students were placed: the groups are full."},
        {"room for all", GROUPS_GROUP_STUDENTS, 12, 10, 0, "10 of 10 students were placed."},
        {"every branch: full groups and a branch without groups", GROUPS_GROUP_ALL_STUDENTS, 3, 10, 5,
         "3 of 15 students were placed: the groups are full (7), their branch has no groups (5)."},
        {"every branch: only a branch without groups", GROUPS_GROUP_ALL_STUDENTS, 0, 0, 5,
         "0 of 5 students were placed: their branch has no groups."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reloads the sample, so nothing from the previous case carries over, and the
        // sample starts with every student in a group.
        ASSERT_EQ(loadDocument(path("samples/sample_uni.xml"), 1), 0);
        for (int i = 0; i < studentCount; i++)
            ASSERT_GT(studentArray[i].group_id.count, 0) << "nobody of the sample waits";
        // The first-year groups of RIN (branch 1) take exactly their members,
        // the first one `roomInRin` more; the branch plans as many places.
        int places = 0;
        // Each RIN group is sized to its members, the first one roomInRin more while places is
        // still 0. The branch's students are set to the sum, so exactly roomInRin places are free.
        for (int g = 0; g < groupCount; g++) {
            Group &group = groupArray[g];
            if (group.branch_id != 1)
                continue;
            group.size = countGroupMembers(group.id) + (places == 0 ? c.roomInRin : 0);
            places += group.size;
        }
        branchArray[0].students = places;
        // Waiting students get ids from 5000, which the count below uses to tell them apart. Code
        // RIN with year 1 matches branch 1; code E300 with year 2 matches the new branch 300,
        // which has no groups.
        addEmptyBranch(300, c.waitingEmpty);
        int nextId = 5000;
        auto addWaiting = [&](const char *code, int year, int count) {
            for (int k = 0; k < count; k++) {
                Student &s = studentArray[studentCount++];
                initStudent(&s);
                s.id = nextId++;
                s.enrol_num = 9000 + s.id;
                s.year = year;
                setFixedText(s.code, code);
                setFixedText(s.surname, "Waiting");
            }
        };
        addWaiting("RIN", 1, c.waitingRin);
        addWaiting("E300", 2, c.waitingEmpty);

        open(1, 1, 1);
        uitest::answerNextGeneric(1);
        // Case four traced: 3 free places and 10 + 5 = 15 waiting. 3 are placed, the other 7 of
        // RIN find full groups and the 5 of branch 300 find no groups, as the message counts.
        ASSERT_EQ(uitest::commit(groupsPanel, c.control), 0);
        EXPECT_EQ(uitest::popupLog().back().title, MESSAGE_TITLE);
        EXPECT_EQ(uitest::popupLog().back().text, c.message);
        int placed = 0;
        for (int i = 0; i < studentCount; i++)
            placed += studentArray[i].id >= 5000 && studentArray[i].group_id.count > 0;
        // Only RIN's waiting students can be placed, min(roomInRin, waitingRin): 4 of 10 with room
        // 4, and 10 of 10 with room 12.
        EXPECT_EQ(placed, std::min(c.roomInRin, c.waitingRin));
        ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
    }
}

TEST_F(GroupEditor, AllBranchesListTheYearReadOnly)
{
    // Branch 0 lists the groups of every branch in year 2 of programme 1, three rows. Cell edits
    // are refused with UIE_BAD_TYPE, and the controls that act on one branch are dimmed.
    open(1, 2, 0);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 1, 1, "renamed"), UIE_BAD_TYPE);
    for (int control : {GROUPS_ADD, GROUPS_DELETE, GROUPS_PROPOSE, GROUPS_MAP_STUDENTS, GROUPS_STUDENTS,
                        GROUPS_NOT_ALLOCATED}) {
        int dimmed = 0;
        GetCtrlAttribute(groupsPanel, control, ATTR_DIMMED, dimmed);
        EXPECT_EQ(dimmed, 1) << control;
    }
    // Back to one branch: the rows can be edited again.
    choose(groupsPanel, GROUPS_BRANCH, 2);
    // With branch 2 chosen, the first row is group 4, and the rename reaches the document on
    // confirm.
    ASSERT_EQ(uitest::editCell(groupsPanel, GROUPS_TABLE, 1, 1, "renamed"), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
    EXPECT_STREQ(getGroupById(4)->name, "renamed");
}

// A branch chosen last time and moved to another year since is not shown
// as chosen: the rings could not show it, and edits would go astray.
TEST_F(GroupEditor, ABranchMovedAwayIsNoLongerTheChosenOne)
{
    open(1, 1, 1);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
    // Branch 1 is moved to year 2 after the editor last chose it. Reopening clears the filter's
    // branch to 0, so no branch is chosen, Add is dimmed and the table is empty.
    getBranchById(branchArray, branchCount, 1)->year = 2;
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
    EXPECT_EQ(groupsEditorFilter.branchId, 0);
    EXPECT_EQ(chosenGroupBranch(), nullptr);
    int dimmed = 0;
    GetCtrlAttribute(groupsPanel, GROUPS_ADD, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 1);
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_QUIT), 0);
}

// Every callback the editors' panels and menu items name exists, and the
// ones the editors are built around are bound where they belong.
TEST(EditorPanels, EveryCallbackIsRegisteredAndBound)
{
    // Callbacks are registered before any lookup. Each case pairs a panel file with callback names
    // it must bind.
    registerUiCallbacks();
    struct Case {
        const char *file;
        std::vector<const char *> callbacks;
    } cases[] = {
        {"smeri.uir",
         {"BranchSelectYearCallback", "BranchTableValueChangedCallback", "NewBranchCallback", "DeleteBranchCallback",
          "MoveCourseCallback", "SetNewProgramCallback", "CopyToProgramCallback", "ConfirmBranchCallback",
          "QuitPopupCallback"}},
        {"izberi_program.uir", {"ProgramSelChangedCallback", "ChooseProgramCallback", "QuitPopupCallback"}},
        {"skupine.uir",
         {"GroupSelectBranchCallback", "GroupTableValueChangedCallback", "AddGroupCallback", "DeleteGroupCallback",
          "EditGroupBlockCallback", "ProposeGroupsCallback", "ConfirmGroupsCallback", "QuitGroupsCallback",
          "MapStudentsCallback", "GroupAllStudentsCallback",
          "GroupBranchStudentsCallback", "ReleaseAllGroupsCallback", "ReleaseBranchGroupsCallback"}},
        {"gen_skup.uir", {"GroupGenConfirmCallback", "QuitPopupCallback"}},
        {"dodaj_student.uir",
         {"GroupSelectStudentsCallback", "DeselectStudentCallback", "SelectStudentCallback",
          "SelectStudentsPopupCallback", "ShowOnlyUnallocatedCallback", "AddStudnetsConfirmCallback",
          "QuitPopupCallback"}},
        {"skupina_zas.uir",
         {"ConfirmGroupBlockCallback", "GroupBlockCancelCallback", "GroupBlockTableCallback", "EditGroupDateCallback",
          "EditGroupWeekslideCallback", "GroupsNotesCheckboxCallback", "GroupBlockDistributionTypeCallback",
          "GroupDistributeBlocksCallback", "CheckDateCallback"}},
        {"workspace.uir", {"SelectBranchesCallback", "SelectGroupsCallback"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // No callback the file names may be unregistered. The file's text is then read from the
        // run directory, and each listed name must appear in it as a callback="name" attribute.
        EXPECT_TRUE(FindUnregisteredCallbacks(c.file).empty());
        std::ifstream in(std::string(QUOREL_RUNDIR) + "/panels/" + c.file);
        std::stringstream text;
        text << in.rdbuf();
        for (const char *name : c.callbacks) {
            EXPECT_TRUE(IsCallbackRegistered(name)) << name;
            EXPECT_NE(text.str().find(std::string("callback=\"") + name + "\""), std::string::npos) << name;
        }
    }
}
