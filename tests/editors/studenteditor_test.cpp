// Texts are Windows-1250 as inside the program ("Ko\x9Air" is Košir).
// The students editor and the courses of a student, driven through their
// real panels over the sample year: rows added, typed, deleted and
// imported, courses given, then OK (saved and read back) or Cancel (nothing
// changed).
#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editors/studentcourses.h"
#include "editors/studenteditor.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/edit_stud.h"
#include "panels/student_courses.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/workspace.h"
#include "ui/mainwinfixture.h"
#include "ui/uifixture.h"

#include "boundcallbacks.h"

namespace {

// Everything of a student the editor can change.
struct StudentSnapshot {
    int id;
    int enrol;
    std::string surname, name, code;
    int year;
    std::vector<int> groups, courses;
    bool operator==(const StudentSnapshot &) const = default;
};

// Readable in a failure message.
void PrintTo(const StudentSnapshot &s, std::ostream *out)
{
    *out << "{" << s.id << " " << s.enrol << " " << s.surname << " " << s.name << " " << s.code << " " << s.year
         << " groups";
    for (int g : s.groups)
        *out << " " << g;
    *out << " courses";
    for (int c : s.courses)
        *out << " " << c;
    *out << "}";
}

std::vector<StudentSnapshot> snapshot()
{
    std::vector<StudentSnapshot> all;
    for (int i = 0; i < studentCount; i++) {
        const Student &s = studentArray[i];
        all.push_back({s.id, s.enrol_num, s.surname, s.name, s.code, s.year,
                       std::vector<int>(s.group_id.items, s.group_id.items + s.group_id.count),
                       std::vector<int>(s.course_id.items, s.course_id.items + s.course_id.count)});
    }
    return all;
}

const Student *findStudent(const char *surname)
{
    for (int i = 0; i < studentCount; i++)
        if (std::string(studentArray[i].surname) == surname)
            return &studentArray[i];
    return nullptr;
}

class StudentEditor : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Programme 1, year 1, its first-year branch (code RIN) of the sample.
        studentEditorFilter = {1, 1, 1, -1, -1, -1};
    }
    void openEditor(std::function<void()> inside)
    {
        int timeouts = uitest::loopTimeouts();
        uitest::post(std::move(inside));
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_STUDENTS), 0);
        EXPECT_EQ(uitest::loopTimeouts(), timeouts);
        EXPECT_EQ(editStudentsPanel, 0);  // discarded after its loop
    }
    static int rows()
    {
        int count = 0;
        GetNumTableRows(editStudentsPanel, EDIT_STUD_TABLE, count);
        return count;
    }
    static int shownCount()
    {
        int value = -1;
        GetCtrlVal(editStudentsPanel, EDIT_STUD_ALL, value);
        return value;
    }
    static std::string cell(int column, int row)
    {
        std::string text;
        GetTableCellVal(editStudentsPanel, EDIT_STUD_TABLE, MakePoint(column, row), text);
        return text;
    }
    static int listCount(int control)
    {
        int count = 0;
        GetNumListItems(studentCoursesPanel, control, count);
        return count;
    }
    std::string writeFile(const std::string &name, const std::string &bytes)
    {
        std::string file = path("samples/" + name);
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static const uitest::PopupRecord &lastPopup() { return uitest::popupLog().back(); }
};

}  // namespace

TEST_F(StudentEditor, AddTypeDeleteGiveCoursesConfirmThenSaveAndReload)
{
    // The count is taken before the editor opens, so that one row added and one row deleted can be
    // checked to leave it unchanged.
    const int before = studentCount;
    // The first array entry is the student that is deleted below, and it is the student with id 1
    // that heads the table.
    ASSERT_STREQ(studentArray[0].surname, "Ko\x9A" "ir");
    // Every check of the open panels has to run inside this function, because the menu choice
    // returns only after the editor's loop has ended and its panel handle has been reset.
    openEditor([this] {
        int p = editStudentsPanel;
        ASSERT_GT(p, 0);
        int shown = rows();
        EXPECT_EQ(shownCount(), shown);
        EXPECT_EQ(cell(2, 1), "Ko\x9A" "ir");  // ascending ids: student 1 first

        // Add appends a row after the shown ones, already filled with the filter's branch code and
        // year, as the next two checks show.
        ASSERT_EQ(uitest::commit(p, EDIT_STUD_ADD), 0);
        int added = rows();
        EXPECT_EQ(added, shown + 1);
        EXPECT_EQ(shownCount(), shown + 1);
        EXPECT_EQ(cell(4, added), "RIN");
        EXPECT_EQ(cell(5, added), "1");
        // Column 1 holds the enrolment number, column 2 the surname and column 3 the name; rows
        // and columns are counted from 1.
        uitest::editCell(p, EDIT_STUD_TABLE, 1, added, "777");
        uitest::editCell(p, EDIT_STUD_TABLE, 2, added, "Quorelova");
        uitest::editCell(p, EDIT_STUD_TABLE, 3, added, "Eva");

        // Deleting asks first; "no" keeps the row.
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 1);
        // The queued answer 2 is taken as "no", so the question is shown and the row stays; the
        // question names the surname, the name and the enrolment number of the selected row.
        uitest::answerNextGeneric(2);
        uitest::commit(p, EDIT_STUD_DELETE);
        EXPECT_EQ(lastPopup().text, formatMessage(STU_DELETE_CHECK_MESSAGE, "Ko\x9A" "ir Bojan 63251001"));
        EXPECT_EQ(rows(), added);
        // With answer 1 ("yes") the same selected row is removed, and every row below it moves up
        // by one.
        uitest::answerNextGeneric(1);
        uitest::commit(p, EDIT_STUD_DELETE);
        EXPECT_EQ(rows(), added - 1);
        // The typed row is still last, so deleting a row above it did not lose its edits.
        EXPECT_EQ(cell(2, rows()), "Quorelova");  // the typed row kept its edits
        EXPECT_EQ(cell(2, 1), "Logar");

        // Three courses of other programmes for the next student.
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 1);
        ASSERT_EQ(uitest::commit(p, EDIT_STUD_COURSES), 0);
        ASSERT_GT(studentCoursesPanel, 0);
        // The courses the student already holds; with the branch filter, no course of the branch
        // is left to offer.
        int own = listCount(STUDCOURSE_SELECTED);
        EXPECT_EQ(listCount(STUDCOURSE_ALL), 0);  // the branch's courses are all taken
        // Item 0 of the programme ring widens the offered list to every programme.
        uitest::chooseItem(studentCoursesPanel, STUDCOURSE_PROGRAM, 0);  // all programmes
        int offered = listCount(STUDCOURSE_ALL);
        ASSERT_GE(offered, 3);
        for (int i = 0; i < 3; i++) {
            // Item 0 is chosen each time because adding a course takes it out of the offered list,
            // so the next course moves up to index 0 and three different courses are added.
            uitest::chooseItem(studentCoursesPanel, STUDCOURSE_ALL, 0);
            uitest::commit(studentCoursesPanel, STUDCOURSE_ADD);
        }
        EXPECT_EQ(listCount(STUDCOURSE_SELECTED), own + 3);
        EXPECT_EQ(listCount(STUDCOURSE_ALL), offered - 3);
        // Confirming the courses panel changes only the editor's working rows: the Cancel test
        // below confirms courses and then closes, and the year stays as it was.
        uitest::commit(studentCoursesPanel, STUDCOURSE_CONFIRM);
        EXPECT_EQ(studentCoursesPanel, 0);
        // Only the editor's confirm writes the added, typed, deleted and course changes into the
        // student array.
        uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    EXPECT_EQ(studentCount, before);
    // Id 1 belonged to the deleted student, and the confirm did not give it to the new row.
    EXPECT_EQ(getStudentById(studentArray, studentCount, 1), nullptr);  // the deleted one
    const Student *newcomer = findStudent("Quorelova");
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->enrol_num, 777);
    EXPECT_STREQ(newcomer->name, "Eva");
    EXPECT_STREQ(newcomer->code, "RIN");
    // A new student of a branch starts with the branch's courses.
    int branchCourses = 0;
    // courseHasBranch is summed as 0 or 1 per course, which counts the courses of branch 1, the
    // branch in the filter.
    for (int i = 0; i < courseMap.count; i++)
        branchCourses += courseHasBranch(static_cast<const Course *>(GetElementByIndex(&courseMap, i)), 1);
    EXPECT_GT(branchCourses, 0);
    EXPECT_EQ(newcomer->course_id.count, branchCourses);
    const Student *logar = findStudent("Logar");
    ASSERT_NE(logar, nullptr);
    // Before the edit this student held exactly the branch's courses, since none were left to
    // offer; the three courses from other programmes come on top of them.
    EXPECT_EQ(logar->course_id.count, branchCourses + 3);
    // The save command is enabled, so the confirm marked the document as changed.
    EXPECT_EQ(saveDimmed(), 0);

    // The edited year is captured before saving so it can be compared with the same year read back
    // from the file.
    std::vector<StudentSnapshot> edited = snapshot();
    std::string file = path("students.xml");
    // The file name is queued before the menu choice because the Save As dialog opens inside that
    // call.
    uitest::answerNextFile(file);
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_SAVEAS), 0);
    // Reading the saved file back replaces the arrays, so the comparison below checks what the
    // file kept, not what stayed in memory.
    ASSERT_EQ(loadDocument(file, 1), 0);
    EXPECT_EQ(snapshot(), edited);
}

TEST_F(StudentEditor, CancelLeavesTheYearAsItWas)
{
    // The comparison covers every student with their group and course lists, so any change the
    // editor leaks into the year shows up.
    std::vector<StudentSnapshot> before = snapshot();
    openEditor([] {
        int p = editStudentsPanel;
        // Each kind of change is made once: a row is added, a name is typed, a row is deleted with
        // "yes", and a course is removed and confirmed in the courses panel.
        uitest::commit(p, EDIT_STUD_ADD);
        uitest::editCell(p, EDIT_STUD_TABLE, 2, 1, "Changed");
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 2);
        uitest::answerNextGeneric(1);
        uitest::commit(p, EDIT_STUD_DELETE);
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 1);
        uitest::commit(p, EDIT_STUD_COURSES);
        uitest::chooseItem(studentCoursesPanel, STUDCOURSE_SELECTED, 0);
        uitest::commit(studentCoursesPanel, STUDCOURSE_REMOVE);
        uitest::commit(studentCoursesPanel, STUDCOURSE_CONFIRM);
        // Close, unlike Confirm, throws away the editor's working rows, including the course
        // change already confirmed in its own panel.
        uitest::commit(p, EDIT_STUD_CLOSE);
    });
    EXPECT_EQ(snapshot(), before);
    // A dimmed save command shows that the document was not marked as changed.
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(StudentEditor, ACourseIdThatNamesNoCourseIsSkippedButKept)
{
    // The unknown id is added directly to the stored student before the editor opens, as it would
    // come from a document.
    Student &first = studentArray[0];
    const int courses = first.course_id.count;
    AddToIntList(&first.course_id, 9999);
    // courses is captured by value, since the function runs later, inside the editor's loop.
    openEditor([courses] {
        int p = editStudentsPanel;
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 1);
        ASSERT_EQ(uitest::commit(p, EDIT_STUD_COURSES), 0);
        ASSERT_GT(studentCoursesPanel, 0);
        // The selected list shows only the ids that name a course, so it has the count from before
        // 9999 was added.
        EXPECT_EQ(listCount(STUDCOURSE_SELECTED), courses);
        uitest::chooseItem(studentCoursesPanel, STUDCOURSE_PROGRAM, 0);  // courses of every programme
        EXPECT_GT(listCount(STUDCOURSE_ALL), 0);
        // The screenshot records the courses panel while it is filled with the courses of every
        // programme.
        EXPECT_TRUE(uitest::savePanelPng(studentCoursesPanel, mainWindowScreenshot("student_courses")));
        uitest::commit(studentCoursesPanel, STUDCOURSE_CONFIRM);
        uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    // After the confirm the unknown id is still there, and the count is one above the earlier
    // count, so no other course was lost or added.
    EXPECT_EQ(IntListContains(&studentArray[0].course_id, 9999), 1);
    EXPECT_EQ(studentArray[0].course_id.count, courses + 1);
}

TEST_F(StudentEditor, ImportAddsRowsOfTheChosenBranchAndTellsWhereItStopped)
{
    // A name with letters Windows-1250 has and has not: read as it is on disk.
    std::string good = writeFile("\xC5\xA1tudenti \xD0\xB3\xD1\x80\xD1\x83\xD0\xBF\xD0\xB0.csv",
                                 "1,Kos,Ana\r\n\r\n2;Novak;Eva\r\n");
    std::string bad = writeFile("bad.csv", "3,Zupan,Ana\r\n1234,Novak;Ana\r\n4,Later,Ana\r\n");
    openEditor([&] {
        int p = editStudentsPanel;
        int shown = rows();
        uitest::answerNextFile(good);
        // The good file has a blank second line; it is skipped, and "2;Novak;Eva" shows that
        // semicolons are accepted as well as commas.
        uitest::commit(p, EDIT_STUD_IMPORT);
        EXPECT_EQ(lastPopup().text, formatMessage(STU_IMPORT_DONE, 2));
        ASSERT_EQ(rows(), shown + 2);
        EXPECT_EQ(cell(2, shown + 2), "Novak");
        EXPECT_EQ(cell(4, shown + 2), "RIN");
        EXPECT_EQ(cell(5, shown + 2), "1");

        uitest::answerNextFile(bad);
        uitest::commit(p, EDIT_STUD_IMPORT);
        EXPECT_EQ(lastPopup().title, ERROR_TITLE);
        // The message gives the line that stopped the import (2) and the number imported before it
        // (1), so the rows grow from shown+2 to shown+3.
        EXPECT_EQ(lastPopup().text, formatMessage(STU_IMPORT_BAD_LINE_ONE, 2, 1));
        EXPECT_EQ(rows(), shown + 3);
        EXPECT_TRUE(uitest::savePanelPng(p, mainWindowScreenshot("students_editor")));

        // A number that is not a whole number stops at its line; a name cut
        // to its field is counted.
        uitest::answerNextFile(writeFile("cut.csv", "5," + std::string(35, 'S') + ",Ana\nE6,Kos,Eva\n"));
        uitest::commit(p, EDIT_STUD_IMPORT);
        EXPECT_EQ(lastPopup().text, formatMessage(STU_IMPORT_BAD_NUMBER_ONE, 2, "E6", 1) + "\n" +
                                        formatMessage(STU_IMPORT_CUT_NAMES, 1));
        EXPECT_EQ(rows(), shown + 4);

        // With all branches there is no branch code to give: no import.
        int all = 0;
        uitest::chooseItem(p, EDIT_STUD_BRANCH, all);
        int dimmed = 0;
        GetCtrlAttribute(p, EDIT_STUD_IMPORT, ATTR_DIMMED, dimmed);
        EXPECT_EQ(dimmed, 1);
        // Add still works without a branch, but it leaves the code cell empty.
        uitest::commit(p, EDIT_STUD_ADD);
        EXPECT_EQ(cell(4, rows()), "");
        // Close discards all the imported rows, so nothing reaches the year.
        uitest::commit(p, EDIT_STUD_CLOSE);
    });
}

// Lines whose enrolment number no student of the year may get are left out
// and named by their line numbers; the rest of the file is read on.
TEST_F(StudentEditor, ImportLeavesOutLinesWithoutAUsableNumberAndNamesThem)
{
    // Twelve lines with an empty number are more than the message names, which checks the cut
    // after ten lines and the "and 2 more lines" ending.
    std::string twelve;
    for (int i = 0; i < 12; i++)
        twelve += ",Kos,Eva\n";
    // One import run: the file's contents, the whole expected popup text, the enrolment numbers of
    // the added rows in row order, and an optional step run in the open editor before the import.
    struct Case {
        const char *what;
        std::string file;
        std::string message;
        std::vector<int> added;  // the enrolment numbers of the new rows
        std::function<void()> before = {};
    };
    const Case cases[] = {
        {"empty number", ",Novak,Ana\n7001,Kos,Eva\n",
         "1 student was imported.\n1 line was not imported:\nline 1: no enrolment number", {7001}},
        {"negative number", "-5,Novak,Ana\n",
         "0 students were imported.\n1 line was not imported:\nline 1: the enrolment number -5 is negative", {}},
        {"one number twice in the file", "1,Novak,Ana\n1,Kos,Eva\n",
         "1 student was imported.\n1 line was not imported:\nline 2: the enrolment number 1 is on line 1 already",
         {1}},
        {"a number a student of another year has", "\n63253181;Novak;Ana\n",
         "0 students were imported.\n1 line was not imported:\nline 2: the enrolment number 63253181 belongs to "
         "Babi\xE8 Ga\x9A" "per",
         {}},
        {"a number typed into a row not stored yet", "8000,Novak,Ana\n8001,Kos,Eva\n",
         "1 student was imported.\n1 line was not imported:\nline 1: the enrolment number 8000 belongs to "
         "Quorelova Eva",
         {8001},
         [] {
             // The row is added and typed but not confirmed, so the import has to check the
             // numbers in the editor's rows, not only the stored students.
             int p = editStudentsPanel;
             uitest::commit(p, EDIT_STUD_ADD);
             int row = 0;
             GetNumTableRows(p, EDIT_STUD_TABLE, row);
             uitest::editCell(p, EDIT_STUD_TABLE, 1, row, "8000");
             uitest::editCell(p, EDIT_STUD_TABLE, 2, row, "Quorelova");
             uitest::editCell(p, EDIT_STUD_TABLE, 3, row, "Eva");
         }},
        {"left out lines before a line that stops the import", "7002,A,A\n,B,B\n-1;C;C\n7002,D,D\n7003,E;E\n9,F,F\n",
         "Line 5 cannot be read: it must hold three fields separated by two commas or by two semicolons.\n"
         "1 student was imported before it; the rest of the file was not read.\n"
         "3 lines were not imported:\nline 2: no enrolment number\nline 3: the enrolment number -1 is negative\n"
         "line 4: the enrolment number 7002 is on line 1 already",
         {7002}},
        {"the first ten named", twelve,
         "0 students were imported.\n12 lines were not imported:\nline 1: no enrolment number\n"
         "line 2: no enrolment number\nline 3: no enrolment number\nline 4: no enrolment number\n"
         "line 5: no enrolment number\nline 6: no enrolment number\nline 7: no enrolment number\n"
         "line 8: no enrolment number\nline 9: no enrolment number\nline 10: no enrolment number\n"
         "and 2 more lines",
         {}},
        {"zero is a number like any other", "0,Novak,Ana\n", "1 student was imported.", {0}},
        // Its number names a student with no name, as in the database import.
        {"a line with no name", "1001;;\n", "1 student was imported.", {1001}},
    };
    // Each case opens its own editor and leaves it with Close, so no case's rows reach the year or
    // the next case; the same file name is rewritten for each case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = writeFile("numbers.csv", c.file);
        openEditor([&] {
            int p = editStudentsPanel;
            // The extra step runs before shown is read, so its typed row counts among the rows
            // that were there before the import.
            if (c.before)
                c.before();
            int shown = rows();
            uitest::answerNextFile(file);
            uitest::commit(p, EDIT_STUD_IMPORT);
            EXPECT_EQ(lastPopup().text, c.message);
            std::vector<int> added;
            // Only rows past the old count are new; their first column is read back as a whole
            // number, so leading zeros or spaces would not matter.
            for (int row = shown + 1; row <= rows(); row++)
                added.push_back(std::stoi(cell(1, row)));
            EXPECT_EQ(added, c.added);
            // The count control has to follow every import, including imports that add nothing.
            EXPECT_EQ(shownCount(), rows());
            uitest::commit(p, EDIT_STUD_CLOSE);
        });
    }
}

// The sample with student 5 moved to the last id the reader takes: new rows,
// added by hand or from a file, get ids no student holds; nobody is
// overwritten, the import says how many it added, and after Save and Open
// the year holds everyone.
TEST_F(StudentEditor, NewStudentsInAYearAtTheIdLimitOverwriteNobody)
{
    struct Case {
        const char *how;
        std::function<void(int panel)> add;
        const char *message;  // the import's closing message
    };
    // The file is written once and shared by both cases, since nothing in the import changes it.
    const std::string file = writeFile("three.csv", "9001,Novak,Ana\n9002,Kos,Bor\n9003,Zupan,Cene\n");
    const Case cases[] = {
        {"Add three times", [](int p) { for (int i = 0; i < 3; i++) uitest::commit(p, EDIT_STUD_ADD); }, nullptr},
        {"a file of three lines",
         [&](int p) {
             uitest::answerNextFile(file);
             uitest::commit(p, EDIT_STUD_IMPORT);
         },
         "3 students were imported."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // The sample is read again for each case, so the import case starts from the same year as
        // the Add case and not from the Add case's result.
        ASSERT_EQ(loadDocument(path("samples/sample_uni.xml"), 1), 0);
        Student *moved = getStudentById(studentArray, studentCount, 5);
        ASSERT_NE(moved, nullptr);
        // After this change the largest id in the year is the largest id the reader accepts, so
        // new ids cannot simply follow the largest one.
        moved->id = 1999999999;
        // Student 6 is still present, so the freed id 5 is not at the end of the ids in use.
        ASSERT_NE(getStudentById(studentArray, studentCount, 6), nullptr);
        const std::vector<StudentSnapshot> before = snapshot();
        openEditor([&] {
            int p = editStudentsPanel;
            c.add(p);
            // Add shows no closing message, so only the import case checks the popup.
            if (c.message)
                EXPECT_EQ(lastPopup().text, c.message);
            uitest::commit(p, EDIT_STUD_CONFIRM);
        });
        ASSERT_EQ(studentCount, static_cast<int>(before.size()) + 3);
        std::vector<StudentSnapshot> after = snapshot();
        // Every student from before must be found by id with all fields unchanged, so a new row
        // given an id already in use would fail here.
        for (const StudentSnapshot &was : before) {
            SCOPED_TRACE(was.id);
            auto found = std::find_if(after.begin(), after.end(), [&](const StudentSnapshot &s) { return s.id == was.id; });
            ASSERT_NE(found, after.end());
            EXPECT_EQ(*found, was);
        }
        // Each case saves to its own file.
        std::string saved = path(std::string("limit_") + (c.message ? "import" : "add") + ".xml");
        uitest::answerNextFile(saved);
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_FILE_SAVEAS), 0);
        // Reading the file back shows that the moved id and the three new ids all survive saving
        // and loading.
        ASSERT_EQ(loadDocument(saved, 1), 0);
        EXPECT_EQ(snapshot(), after);
    }
}

TEST_F(StudentEditor, AFullListTakesOneMoreImportedStudentAndSaysWhy)
{
    // 9,999 students, none of them in the year shown.
    for (int id = 50000; studentCount < STUDENT_CAPACITY - 1; id++) {
        Student &s = studentArray[studentCount++];
        initStudent(&s);
        s.id = id;
        setFixedText(s.code, "ZZZ");
        s.year = 3;
    }
    std::string five = writeFile("five.csv", "1,A,A\n2,B,B\n3,C,C\n4,D,D\n5,E,E\n");
    openEditor([&] {
        int p = editStudentsPanel;
        int shown = rows();
        uitest::answerNextFile(five);
        uitest::commit(p, EDIT_STUD_IMPORT);
        EXPECT_EQ(lastPopup().text, formatMessage(STU_IMPORT_FULL_ONE, STUDENT_CAPACITY, 2, 1));
        EXPECT_EQ(rows(), shown + 1);
        // Add is refused once the list is full, and no row is added.
        uitest::commit(p, EDIT_STUD_ADD);
        EXPECT_EQ(lastPopup().text, formatMessage(STU_LIST_FULL, STUDENT_CAPACITY));
        EXPECT_EQ(rows(), shown + 1);
        uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    EXPECT_EQ(studentCount, STUDENT_CAPACITY);
    EXPECT_NE(findStudent("A"), nullptr);
    EXPECT_EQ(findStudent("B"), nullptr);
}

TEST_F(StudentEditor, EveryCallbackIsRegisteredAndBound)
{
    // For each panel file, every named callback has to be registered for that panel and bound to a
    // function.
    expectCallbacksBound({
        {"edit_stud.uir",
         {"EditStudentSelectorCallback", "AddStudentCallback", "DeleteStudentCallback", "CSVImportStudentsCallback",
          "EditStudentCoursesCallback", "ConfirmEditStudentsCallback", "CloseEditStudentsCallback"}},
        {"student_courses.uir",
         {"StudentCoursesSelectorCallback", "SelectStudentCourseCallback", "RemoveStudentCourseCallback",
          "ConfirmStudentCoursesCallback", "QuitStudentCoursesCallback"}},
        {"workspace.uir", {"SelectStudentsCallback"}},
    });
}

TEST_F(StudentEditor, EditsSurviveChangingTheYearShown)
{
    openEditor([] {
        int p = editStudentsPanel;
        // Row 1 is the first array entry; its name column is edited.
        uitest::editCell(p, EDIT_STUD_TABLE, 3, 1, "Renamed");
        // Item 1 of the year ring is year 2, which shows other students, so row 1 now holds
        // someone else.
        uitest::chooseItem(p, EDIT_STUD_YEAR, 1);  // year 2: other rows
        EXPECT_NE(cell(3, 1), "Renamed");
        uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    // The edit made before the year switch reaches the array on confirm.
    EXPECT_STREQ(studentArray[0].name, "Renamed");
}

TEST_F(StudentEditor, TheStudentViewLeavesADeletedStudent)
{
    // Item 4 of the workspace ring is the student view, and the last filter value selects student
    // 1.
    ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, 4), 0);  // the student view
    studentViewFilter = {1, 1, 1, -1, -1, 1};
    refreshWorkspace();
    ASSERT_EQ(studentViewFilter.studentId, 1);
    openEditor([] {
        int p = editStudentsPanel;
        uitest::clickCell(p, EDIT_STUD_TABLE, 2, 1);
        uitest::answerNextGeneric(1);
        // Row 1 is student 1, the student the view is showing.
        uitest::commit(p, EDIT_STUD_DELETE);
        uitest::commit(p, EDIT_STUD_CONFIRM);
    });
    // After the delete, the view moves to another student, that student still exists, and the
    // workspace control shows the same id as the filter.
    EXPECT_NE(studentViewFilter.studentId, 1);
    int shown = -1;
    GetCtrlVal(workspacePanel, WORKSPACE_STUDENT, shown);
    EXPECT_EQ(shown, studentViewFilter.studentId);
    EXPECT_NE(getStudentById(studentArray, studentCount, shown), nullptr);
}
