// The study programmes editor on the sample year, through its real panel:
// adding, shortening with its question, the array's limit, Cancel, and what
// OK leaves behind after a save and a reload.
#include <functional>
#include <string>

#include "editors/programs.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"
#include "panels/programs.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/mainwinfixture.h"
#include "ui/uifixture.h"

namespace {

// Fixture that drives the programmes editor through its panel. The table shows one row fewer than
// the array: slot 0 keeps id 0 and never appears, so table row r is array index r.
class ProgramsEditor : public MainWindowTest {
protected:
    void open()
    {
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_PROGRAMS), 0);
        // A positive handle means the editor is open. Confirm and Cancel reset it to 0, which the
        // tests use to see that it closed.
        ASSERT_GT(programsPanel, 0);
    }
    static int rows()
    {
        int count = 0;
        GetNumTableRows(programsPanel, PROGRAMS_TABLE, count);
        return count;
    }
    static std::string cell(int column, int row)
    {
        std::string text;
        GetTableCellVal(programsPanel, PROGRAMS_TABLE, MakePoint(column, row), text);
        return text;
    }
    // Reads the newest entry of the popup log, so the log must not be empty when it is called.
    static const uitest::PopupRecord &lastPopup() { return uitest::popupLog().back(); }
    // Counts the branches of one programme and year; each match adds the comparison's 1.
    static int branchesOf(int programId, int year)
    {
        int count = 0;
        for (int i = 0; i < branchCount; i++)
            count += branchArray[i].program_id == programId && branchArray[i].year == year;
        return count;
    }
    // No course, turn part, group, student or lesson names a record that is gone.
    static void expectNoDanglingIds()
    {
        // Each course's branch ids must still resolve to a branch.
        for (int i = 0; i < courseMap.count; i++) {
            const auto *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
            for (int b = 0; b < course->branches.count; b++)
                EXPECT_NE(getBranchById(branchArray, branchCount, course->branches.items[b]), nullptr);
        }
        for (int i = 0; i < groupCount; i++)
            EXPECT_NE(getBranchById(branchArray, branchCount, groupArray[i].branch_id), nullptr);
        for (int i = 0; i < studentCount; i++)
            for (int g = 0; g < studentArray[i].group_id.count; g++)
                EXPECT_NE(getGroupById(studentArray[i].group_id.items[g]), nullptr) << studentArray[i].id;
        for (int i = 0; i < scheduleEntityCount; i++) {
            const TurnPart *turnPart =
                getTurnPartOfCourse(scheduleEntityArray[i].course_id, scheduleEntityArray[i].turn_part_id);
            // Every lesson must name a turn part that still exists. An assertion stops the check
            // here, because the group loop below would dereference the turn part.
            ASSERT_NE(turnPart, nullptr);
            for (int g = 0; g < turnPart->groups.count; g++)
                EXPECT_NE(getGroupById(turnPart->groups.items[g]), nullptr);
        }
    }
};

}  // namespace

TEST_F(ProgramsEditor, AddAProgrammeAndShortenOneWithBranchesInItsLastYear)
{
    // Preconditions of the sample year: the entry at index 1 has three years, and two branches
    // belong to programme 1 in year 3. Shortening it must remove those branches.
    ASSERT_EQ(studyProgramArray[1].years, 3);
    ASSERT_EQ(branchesOf(1, 3), 2);
    const int groups = groupCount;
    const int courses = courseMap.count;
    const int lessons = scheduleEntityCount;
    open();
    // Three table rows plus the hidden slot 0 make four programmes. After one is added, the count
    // below is five.
    ASSERT_EQ(rows(), 3);
    int p = programsPanel;

    // The new row goes after the active row, so with row 3 active it becomes row 4.
    uitest::clickCell(p, PROGRAMS_TABLE, 1, 3);
    ASSERT_EQ(uitest::commit(p, PROGRAMS_ADD), 0);
    ASSERT_EQ(rows(), 4);
    EXPECT_EQ(cell(1, 4), EPR_DEFAULT_NAME);
    EXPECT_EQ(cell(2, 4), "4");
    // Column 4 is the id: the new row gets 4, above every id already stored.
    EXPECT_EQ(cell(4, 4), "4");  // above every id stored
    uitest::editCell(p, PROGRAMS_TABLE, 1, 4, "Fizika");
    uitest::editCell(p, PROGRAMS_TABLE, 3, 4, "FIZ");

    // Typing 12 shows 9; typing 0 shows 1.
    uitest::editCell(p, PROGRAMS_TABLE, 2, 4, "12");
    EXPECT_EQ(cell(2, 4), "9");
    uitest::editCell(p, PROGRAMS_TABLE, 2, 4, "0");
    EXPECT_EQ(cell(2, 4), "1");

    // Shortening asks; "no" puts the stored years back.
    uitest::answerNextGeneric(2);
    uitest::editCell(p, PROGRAMS_TABLE, 2, 1, "2");
    EXPECT_EQ(lastPopup().text, EPR_SHORTEN_PROGRAM);
    EXPECT_EQ(cell(2, 1), "3");
    uitest::answerNextGeneric(1);
    uitest::editCell(p, PROGRAMS_TABLE, 2, 1, "2");
    EXPECT_EQ(cell(2, 1), "2");
    EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot("programs_editor")));
    ASSERT_EQ(uitest::commit(p, PROGRAMS_CONFIRM), 0);
    EXPECT_EQ(programsPanel, 0);

    ASSERT_EQ(studyProgramCount, 5);
    EXPECT_STREQ(studyProgramArray[4].name, "Fizika");
    EXPECT_EQ(studyProgramArray[4].code, std::optional<std::string>("FIZ"));
    // Dropping year 3 removes that year's two branches and, with them, their two groups.
    EXPECT_EQ(studyProgramArray[1].years, 2);
    EXPECT_EQ(branchesOf(1, 3), 0);
    EXPECT_EQ(getGroupById(7), nullptr);  // PO3-a
    EXPECT_EQ(getGroupById(8), nullptr);  // RS3-a
    EXPECT_EQ(groupCount, groups - 2);
    EXPECT_EQ(courseMap.count, courses);  // the courses only lose those branches
    EXPECT_EQ(scheduleEntityCount, lessons);
    expectNoDanglingIds();
    // A saved document would dim Save. 0 here shows the confirmed changes marked the document as
    // modified.
    EXPECT_EQ(saveDimmed(), 0);

    // The file is saved and loaded again, so the shortened programme and the missing groups must
    // survive a round trip.
    std::string file = path("programs.xml");
    uitest::answerNextFile(file);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_SAVEAS), 0);
    ASSERT_EQ(loadDocument(file, 1), 0);
    EXPECT_EQ(studyProgramCount, 5);
    EXPECT_EQ(studyProgramArray[1].years, 2);
    EXPECT_EQ(branchesOf(1, 3), 0);
    EXPECT_EQ(groupCount, groups - 2);
    expectNoDanglingIds();
}

// Delete is answered with yes and a row is added, but Quit must discard both. The counts stay, and
// Save stays dimmed as for an unmodified document.
TEST_F(ProgramsEditor, DeletingARowAsksAndCancelChangesNothing)
{
    const int programs = studyProgramCount, branches = branchCount, courses = courseMap.count;
    open();
    int p = programsPanel;
    uitest::clickCell(p, PROGRAMS_TABLE, 1, 2);
    uitest::answerNextGeneric(1);
    uitest::commit(p, PROGRAMS_DELETE);
    // The question names the programme of table row 2, which is array index 2.
    EXPECT_EQ(lastPopup().text, formatMessage(EPR_DELETE_CHECK_MESSAGE, studyProgramArray[2].name));
    EXPECT_EQ(rows(), 2);
    uitest::commit(p, PROGRAMS_ADD);
    uitest::commit(p, PROGRAMS_QUIT);
    EXPECT_EQ(programsPanel, 0);
    EXPECT_EQ(studyProgramCount, programs);
    EXPECT_EQ(branchCount, branches);
    EXPECT_EQ(courseMap.count, courses);
    EXPECT_EQ(saveDimmed(), 1);
}

// Thirty-one rows plus slot 0 fill the array. The next Add must show EPR_TOO_MANY with 31 and
// leave the table as it was.
TEST_F(ProgramsEditor, TheThirtySecondProgrammeIsRefusedAndNothingIsWrittenPastTheArray)
{
    open();
    int p = programsPanel;
    while (rows() < 31)
        ASSERT_EQ(uitest::commit(p, PROGRAMS_ADD), 0);
    size_t popups = uitest::popupLog().size();
    uitest::commit(p, PROGRAMS_ADD);
    ASSERT_EQ(uitest::popupLog().size(), popups + 1);
    EXPECT_EQ(lastPopup().text, formatMessage(EPR_TOO_MANY, 31));
    EXPECT_EQ(rows(), 31);
    uitest::commit(p, PROGRAMS_CONFIRM);
    EXPECT_EQ(studyProgramCount, STUDY_PROGRAM_CAPACITY);
    // Slot 0 must still hold id 0 after a full array is confirmed.
    EXPECT_EQ(studyProgramArray[0].id, 0);
}

TEST_F(ProgramsEditor, AnsweringNoToShorteningKeepsEveryBranchOnConfirm)
{
    const int branches = branchCount, groups = groupCount;
    open();
    int p = programsPanel;
    uitest::answerNextGeneric(2);
    // Shortening programme row 1 to one year, answered with no, must leave its three years, its
    // branches and its groups as stored.
    uitest::editCell(p, PROGRAMS_TABLE, 2, 1, "1");
    uitest::commit(p, PROGRAMS_CONFIRM);
    EXPECT_EQ(studyProgramArray[1].years, 3);
    EXPECT_EQ(branchCount, branches);
    EXPECT_EQ(groupCount, groups);
}

// Ids are handed out above every id used so far, including ids of rows deleted before Confirm. The
// stored array keeps only the second new id, and the first one is gone.
TEST_F(ProgramsEditor, RowsAddedAndDeletedAgainNeverGiveTheirIdsOut)
{
    open();
    int p = programsPanel;
    uitest::commit(p, PROGRAMS_ADD);
    uitest::commit(p, PROGRAMS_ADD);
    ASSERT_EQ(rows(), 5);
    // Each new row goes after the active one, the row added before.
    int first = std::stoi(cell(4, 4)), second = std::stoi(cell(4, 5));
    EXPECT_EQ(second, first + 1);
    EXPECT_GT(first, 3);
    uitest::clickCell(p, PROGRAMS_TABLE, 1, 4);
    uitest::answerNextGeneric(1);
    uitest::commit(p, PROGRAMS_DELETE);
    uitest::commit(p, PROGRAMS_CONFIRM);
    ASSERT_EQ(studyProgramCount, 5);
    EXPECT_EQ(studyProgramArray[4].id, second);
    EXPECT_EQ(getStudyProgramById(studyProgramArray, studyProgramCount, first), nullptr);
}
