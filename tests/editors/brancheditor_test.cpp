// The branch editor and its programme chooser, driven through their panels
// on the sample year.
#include <set>
#include <string>
#include <vector>

#include "editors/brancheditor.h"
#include "model/coursetree.h"
#include "model/map.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/izberi_program.h"
#include "panels/smeri.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/mainwinfixture.h"

namespace {

// Fixture for driving the branch editor like a user: it opens the panel from the menu, picks a
// programme and a year, and reads the branch table. Table rows and columns count from 1, and
// column 1 holds the name. Column 6 holds the branch id, which the tests pass to getBranchById.
// The static helpers read the global branchArray instead, so they see only edits that were
// confirmed.
class BranchEditor : public MainWindowTest {
protected:
    // Both steps use ASSERT inside a void helper, so a failure ends only this helper and the
    // calling test carries on.
    void open()
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_BRANCHES), 0);
        ASSERT_TRUE(uitest::panelVisible(branchesPanel));
    }
    // The ring is chosen by value rather than by position: GetIndexFromValue turns the value into
    // an index and fails with a negative result when no item has it.
    void choose(int control, int value)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(branchesPanel, control, index, value), 0) << value;
        ASSERT_EQ(uitest::chooseItem(branchesPanel, control, index), 0);
    }
    // A failed query leaves count at 0, and names() and rowNamed() then behave as if the table
    // were empty.
    int rows() const
    {
        int count = 0;
        GetNumTableRows(branchesPanel, BRANCHES_TABLE, count);
        return count;
    }
    int cellInt(int column, int row) const
    {
        int value = 0;
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(column, row), value);
        return value;
    }
    std::string cellText(int column, int row) const
    {
        std::string text;
        GetTableCellVal(branchesPanel, BRANCHES_TABLE, MakePoint(column, row), text);
        return text;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (int r = 1; r <= rows(); r++)
            result.push_back(cellText(1, r));
        return result;
    }
    // Returns the first row whose name matches, or 0 when none does; row 0 never exists, so the
    // tests use it to mean the branch has left the table.
    int rowNamed(const std::string &name) const
    {
        for (int r = 1; r <= rows(); r++)
            if (cellText(1, r) == name)
                return r;
        return 0;
    }
    // Stays -1 when the attribute cannot be read, which tells that case apart from 0 (enabled) and
    // 1 (dimmed).
    int dimmed(int control) const
    {
        int value = -1;
        GetCtrlAttribute(branchesPanel, control, ATTR_DIMMED, value);
        return value;
    }
    // Assumes ADD appends its empty row at the bottom, so the name is typed into the last row.
    void addNamed(const std::string &name)
    {
        ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
        ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 1, rows(), name), 0);
    }
    // Matches on name, programme and year together, because a copy keeps its name; returns the
    // first such branch, or nullptr.
    static const Branch *branchNamed(const std::string &name, int program, int year)
    {
        for (int i = 0; i < branchCount; i++)
            if (name == branchArray[i].name && branchArray[i].program_id == program && branchArray[i].year == year)
                return &branchArray[i];
        return nullptr;
    }
    // std::set::insert reports false in .second when the id is already present, and that flags the
    // duplicate.
    static void expectDistinctIds()
    {
        std::set<int> ids;
        for (int i = 0; i < branchCount; i++)
            EXPECT_TRUE(ids.insert(branchArray[i].id).second) << "id " << branchArray[i].id << " twice";
    }
};

}  // namespace

// A programme with two years: add, order, copy and move; confirm, save and
// read back.
TEST_F(BranchEditor, AddOrderCopyAndMoveSurviveSaveAndReload)
{
    open();
    // Programme value 3, year 1, starts with exactly one branch.
    choose(BRANCHES_PROGRAM, 3);
    choose(BRANCHES_YEAR, 1);
    ASSERT_EQ(names(), std::vector<std::string>({"Magistrski \x9Atudij, 1. letnik"}));
    addNamed("Data science");
    addNamed("Security");
    EXPECT_EQ(names().back(), "Security");

    // Security up above Data science.
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, rowNamed("Security")), 0);
    // Security was added right after Data science, so a single UP swaps the two rows.
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_UP), 0);
    EXPECT_EQ(rowNamed("Security") + 1, rowNamed("Data science"));
    Point active;
    GetActiveTableCell(branchesPanel, BRANCHES_TABLE, active);
    EXPECT_EQ(active.y, rowNamed("Security")) << "the moved row stays the active one";

    // Copy Data science into both years of the programme.
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, rowNamed("Data science")), 0);
    // Copy and move share one chooser panel, and its button caption shows which of the two is
    // running.
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_COPY_TO_PROGRAM), 0);
    ASSERT_TRUE(uitest::panelVisible(programSelPanel));
    std::string caption;
    GetCtrlAttribute(programSelPanel, PROGRAMSEL_CHOOSE, ATTR_LABEL_TEXT, caption);
    EXPECT_EQ(caption, MAIN_COPY);
    // chooseItem takes a 0-based index, unlike choose(), which takes a value.
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 2), 0);  // the third programme
    int years = 0;
    GetNumListItems(programSelPanel, PROGRAMSEL_YEAR, years);
    ASSERT_EQ(years, 2);
    ASSERT_EQ(uitest::toggleCheck(programSelPanel, PROGRAMSEL_YEAR, 0), 0);
    ASSERT_EQ(uitest::toggleCheck(programSelPanel, PROGRAMSEL_YEAR, 1), 0);
    uitest::savePanelPng(programSelPanel, mainWindowScreenshot("program_chooser_copy"));
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE), 0);
    EXPECT_FALSE(uitest::panelVisible(programSelPanel));
    // 4 rows = the original branch, Security, Data science, and the copy into year 1, which is the
    // year shown; the copy into year 2 lies outside this view.
    EXPECT_EQ(rows(), 4);

    // Move Security to the first programme's second year.
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, rowNamed("Security")), 0);
    // NEW_PROGRAM moves the branch: afterwards it must be gone from this view, not duplicated.
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_NEW_PROGRAM), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 0), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_YEAR, 1), 0);
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE), 0);
    EXPECT_EQ(rowNamed("Security"), 0);
    uitest::savePanelPng(branchesPanel, mainWindowScreenshot("branch_editor_changed"));

    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    EXPECT_FALSE(uitest::panelVisible(branchesPanel));
    // Confirm enables Save; compare the test below, where Quit alone leaves it dimmed.
    EXPECT_EQ(saveDimmed(), 0);
    expectDistinctIds();
    ASSERT_NE(branchNamed("Security", 1, 2), nullptr);
    ASSERT_NE(branchNamed("Data science", 3, 2), nullptr);
    // Two Data science branches now exist in programme 3, so the year argument picks out the
    // original one.
    const Branch *data = branchNamed("Data science", 3, 1);
    const Branch *master = branchNamed("Magistrski \x9Atudij, 1. letnik", 3, 1);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(master, nullptr);
    int dataOrder = data->order;
    int dataId = data->id;
    // The existing branch keeps an order below the branch added after it.
    EXPECT_LT(master->order, dataOrder);

    // After the load, the branch is looked up again instead of reusing the earlier pointer, and
    // its order and id must come back unchanged.
    ASSERT_EQ(saveXmlToCurrentFile(), 0);
    ASSERT_EQ(loadDocument(currentFilePath, 1), 0);
    expectDistinctIds();
    data = branchNamed("Data science", 3, 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->order, dataOrder);
    EXPECT_EQ(data->id, dataId);
    EXPECT_NE(branchNamed("Security", 1, 2), nullptr);
}

// Programme 1 year 2 is both the shown year and the chosen target (ring index 0, year index 1), so
// the move is refused.
TEST_F(BranchEditor, MovingOntoTheShownYearIsRefusedAndTheChooserStays)
{
    open();
    choose(BRANCHES_PROGRAM, 1);
    choose(BRANCHES_YEAR, 2);
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, 1), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_NEW_PROGRAM), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 0), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_YEAR, 1), 0);
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE), 0);
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog().back().text, MAIN_CANNOT_COPY_ON_SELF);
    EXPECT_TRUE(uitest::panelVisible(programSelPanel));
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_QUIT), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_QUIT), 0);
    // Save stays dimmed because nothing was confirmed.
    EXPECT_EQ(saveDimmed(), 1);
}

// Deleting: refused while the branch has groups; otherwise the branch
// leaves the courses on OK, and Cancel leaves everything as it was.
TEST_F(BranchEditor, DeletedBranchLeavesTheCoursesOnlyOnConfirm)
{
    // A branch without groups that a course names.
    Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, 0));
    ASSERT_NE(course, nullptr);
    open();
    choose(BRANCHES_PROGRAM, 2);
    choose(BRANCHES_YEAR, 2);
    addNamed("Spare");
    // The new branch's id is read from column 6 before the confirm.
    int spare = cellInt(6, rowNamed("Spare"));
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    // The course is linked to the branch in the model directly, not through any panel.
    AddToIntList(&course->branches, spare);

    // Cancel runs first, and it must leave Spare in place; with the order reversed, the second
    // pass would find no Spare to click.
    for (int confirm : {0, 1}) {
        SCOPED_TRACE(confirm);
        open();
        choose(BRANCHES_PROGRAM, 2);
        choose(BRANCHES_YEAR, 2);
        // The branch with groups first.
        ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, rowNamed("Kemijsko in\x9E" "enirstvo, 2. letnik")), 0);
        ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_DELETE), 0);
        EXPECT_EQ(uitest::popupLog().back().text, MAIN_GROUP_DELETE_NA);
        // 2 rows: the branch with groups, which was refused, and Spare.
        EXPECT_EQ(rows(), 2);

        ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, rowNamed("Spare")), 0);
        // Queues answer 1 to the delete question before DELETE asks it.
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_DELETE), 0);
        EXPECT_EQ(uitest::popupLog().back().title, DELETE_TITLE);
        // The row disappears from the table at once, yet only Confirm removes the branch and its
        // link from the course.
        EXPECT_EQ(rows(), 1);
        ASSERT_EQ(uitest::commit(branchesPanel, confirm ? BRANCHES_CONFIRM : BRANCHES_QUIT), 0);
        EXPECT_EQ(getBranchById(branchArray, branchCount, spare) == nullptr, confirm == 1);
        EXPECT_EQ(IntListContains(&course->branches, spare), confirm ? 0 : 1);
    }
}

TEST_F(BranchEditor, AllProgrammesListEveryProgrammeByOrderWithEditingDimmed)
{
    open();
    // Programme value 0 shows the year-1 branches of every programme, in programme order, and all
    // editing buttons are dimmed.
    choose(BRANCHES_PROGRAM, 0);
    choose(BRANCHES_YEAR, 1);
    EXPECT_EQ(names(), std::vector<std::string>({"Ra\xE8unalni\x9Atvo in informatika, 1. letnik",
                                                 "Kemijsko in\x9E" "enirstvo, 1. letnik",
                                                 "Magistrski \x9Atudij, 1. letnik"}));
    for (int control : {BRANCHES_ADD, BRANCHES_DELETE, BRANCHES_UP, BRANCHES_DOWN, BRANCHES_NEW_PROGRAM,
                        BRANCHES_COPY_TO_PROGRAM})
        EXPECT_EQ(dimmed(control), 1) << control;
    // 81 students in 3 groups: 27 each; an edit of the groups recomputes it.
    EXPECT_EQ(cellInt(5, 1), 27);
    // 81 students in 4 groups gives 20.25, and the expected 21 shows the result is rounded up.
    ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 4, 1, "4"), 0);
    EXPECT_EQ(cellInt(5, 1), 21);
    // Zero groups yields 0 students per group.
    ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 4, 1, "0"), 0);
    EXPECT_EQ(cellInt(5, 1), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_QUIT), 0);
    EXPECT_EQ(getBranchById(branchArray, branchCount, 1)->groups, 3) << "Cancel keeps the stored branch";
}

// After DOWN on the first row and an edit, each branch keeps its own fields:
// rows are read back by their ids, never by position.
TEST_F(BranchEditor, RowsAreReadBackByTheirIds)
{
    open();
    choose(BRANCHES_PROGRAM, 1);
    choose(BRANCHES_YEAR, 2);
    ASSERT_EQ(rows(), 2);
    uitest::savePanelPng(branchesPanel, mainWindowScreenshot("branch_editor_sample"));
    // The ids are saved before the swap, so the fields can then be checked by id.
    int first = cellInt(6, 1);
    int second = cellInt(6, 2);
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, 1), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_DOWN), 0);
    EXPECT_EQ(cellInt(6, 1), second);
    EXPECT_EQ(cellInt(6, 2), first);
    // Column 2 is the code; row 1 now holds the second branch, so its code is emptied.
    ASSERT_EQ(uitest::editCell(branchesPanel, BRANCHES_TABLE, 2, 1, ""), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    // If rows were written back by position, the first branch would have lost its code here.
    EXPECT_STREQ(getBranchById(branchArray, branchCount, first)->code, "RIN-PO");
    // An emptied code becomes the branch's id.
    EXPECT_EQ(std::string(getBranchById(branchArray, branchCount, second)->code), std::to_string(second));
    // After DOWN, the second branch's order comes before the first's.
    EXPECT_LT(getBranchById(branchArray, branchCount, second)->order,
              getBranchById(branchArray, branchCount, first)->order);
}

// A full branch array refuses a new branch and a copy before anything is
// staged.
TEST_F(BranchEditor, AFullArrayRefusesNewBranchesWithAMessage)
{
    // Fills the array to capacity with filler branches in programme 2 year 3. Their ids start at
    // 1000 + index, so they are distinct, and none of them shows in programme 1 year 1.
    while (branchCount < BRANCH_CAPACITY) {
        Branch &b = branchArray[branchCount];
        b.id = 1000 + branchCount;
        b.program_id = 2;
        b.year = 3;
        b.order = b.id;
        branchCount++;
    }
    open();
    choose(BRANCHES_PROGRAM, 1);
    choose(BRANCHES_YEAR, 1);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_ADD), 0);
    EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_BRANCHES_FULL, BRANCH_CAPACITY));
    // ADD is refused before any row is added, so the table keeps its single row.
    EXPECT_EQ(rows(), 1);
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, 1), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_COPY_TO_PROGRAM), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 0), 0);
    ASSERT_EQ(uitest::toggleCheck(programSelPanel, PROGRAMSEL_YEAR, 1), 0);
    // The copy is refused the same way, and the chooser stays open for another choice.
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE), 0);
    EXPECT_EQ(uitest::popupLog().back().text, formatMessage(MAIN_BRANCHES_FULL, BRANCH_CAPACITY));
    EXPECT_TRUE(uitest::panelVisible(programSelPanel));
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_QUIT), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    // Confirming after both refusals adds nothing.
    EXPECT_EQ(branchCount, BRANCH_CAPACITY);
}

// Move and copy act on every selected row.
TEST_F(BranchEditor, MovingTakesEverySelectedRow)
{
    open();
    choose(BRANCHES_PROGRAM, 1);
    choose(BRANCHES_YEAR, 2);
    ASSERT_EQ(rows(), 2);
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, 1), 0);
    // Shift-click extends the selection from row 1 to row 2.
    ASSERT_EQ(uitest::clickCell(branchesPanel, BRANCHES_TABLE, 1, 2, uitest::Button::Left, false, MOD_SHIFT), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_NEW_PROGRAM), 0);
    // Ring index 1 and year index 2 are programme 2, year 3, which the checks below expect.
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_RING, 1), 0);
    ASSERT_EQ(uitest::chooseItem(programSelPanel, PROGRAMSEL_YEAR, 2), 0);
    ASSERT_EQ(uitest::commit(programSelPanel, PROGRAMSEL_CHOOSE), 0);
    // Both selected rows leave the view.
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(uitest::commit(branchesPanel, BRANCHES_CONFIRM), 0);
    for (int id : {2, 3}) {
        const Branch *moved = getBranchById(branchArray, branchCount, id);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->program_id, 2);
        EXPECT_EQ(moved->year, 3);
    }
    // The groups follow the branch by its id.
    EXPECT_EQ(getGroupById(4)->branch_id, 2);
}
