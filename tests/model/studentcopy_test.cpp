// The students editor's working copy: rows become students on read-back,
// new ones with their branch's courses, the capacity is never passed, ids
// never come back, and the array changes only when the copy is written.
#include "model/studentcopy.h"

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/records.h"
#include "model/scheduledunits.h"

namespace {

class StudentCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        Branch &branch = branchArray[branchCount++];
        branch.id = 3;
        setFixedText(branch.code, "RIN");
        branch.year = 1;
        addCourse(10, {3});
        addCourse(11, {3, 4});
        addCourse(12, {4});
        addStudent(1, "Kos", "RIN", 1, {12});
        addStudent(5, "Novak", "RIN", 2, {});
    }
    void TearDown() override
    {
        freeStudentWorkingCopy(&copy);
        freeDataModel();
    }
    static void addCourse(int id, std::initializer_list<int> branches)
    {
        Course *course = allocCourse(id);
        for (int b : branches)
            AddToIntList(&course->branches, b);
        AddElement(&courseMap, id, course);
    }
    static void addStudent(int id, const char *surname, const char *code, int year, std::initializer_list<int> courses)
    {
        Student &s = studentArray[studentCount++];
        s.id = id;
        setFixedText(s.surname, surname);
        setFixedText(s.code, code);
        s.year = year;
        for (int c : courses)
            AddToIntList(&s.course_id, c);
    }
    static StudentRow row(int id, const char *surname, const char *code = "RIN", int year = 1)
    {
        StudentRow r;
        r.id = id;
        r.surname = surname;
        r.code = code;
        r.year = year;
        r.enrolNum = 100 + id;
        return r;
    }
    StudentWorkingCopy copy;
};

}  // namespace

TEST_F(StudentCopy, NewRowsGetTheirBranchCoursesExistingStudentsKeepTheirs)
{
    loadStudentsIntoMap(&copy);
    int id = stageNewStudentRow(&copy);
    EXPECT_GT(id, 5);
    EXPECT_EQ(storeStudentRow(&copy, row(1, "Kos")), 0);
    EXPECT_EQ(storeStudentRow(&copy, row(id, "Zupan")), 1);
    finishStudentReadBack(&copy);
    auto *kos = static_cast<Student *>(GetElementById(&copy.students, 1));
    auto *zupan = static_cast<Student *>(GetElementById(&copy.students, id));
    ASSERT_NE(kos, nullptr);
    ASSERT_NE(zupan, nullptr);
    EXPECT_EQ(kos->course_id.count, 1);  // untouched, although its branch has courses
    ASSERT_EQ(zupan->course_id.count, 2);
    EXPECT_EQ(zupan->course_id.items[0], 10);
    EXPECT_EQ(zupan->course_id.items[1], 11);
    EXPECT_EQ(studentCount, 2);  // nothing written yet
    EXPECT_EQ(writeStudentsBack(&copy), 0);
    ASSERT_EQ(studentCount, 3);
    EXPECT_STREQ(studentArray[2].surname, "Zupan");
    EXPECT_EQ(studentArray[2].enrol_num, 100 + id);
}

TEST_F(StudentCopy, DeletedIdsAreNeverHandedOutAgain)
{
    loadStudentsIntoMap(&copy);
    int first = stageNewStudentRow(&copy);
    dropStudentRow(&copy, first, 1);  // added and deleted before any read-back
    dropStudentRow(&copy, 5, 0);      // the largest stored id
    EXPECT_EQ(studentCopySize(&copy), 1);
    int second = stageNewStudentRow(&copy);
    EXPECT_GT(second, first);
    storeStudentRow(&copy, row(second, "New"));
    finishStudentReadBack(&copy);
    writeStudentsBack(&copy);
    freeStudentWorkingCopy(&copy);
    // A later opening stays above both, though neither is stored now.
    loadStudentsIntoMap(&copy);
    EXPECT_GT(stageNewStudentRow(&copy), second);
}

TEST_F(StudentCopy, TheLargestStoredIdDeletedIsNotHandedOutByALaterOpening)
{
    // Above every id an earlier test of this program may have handed out.
    addStudent(1000000, "Top", "RIN", 1, {});
    loadStudentsIntoMap(&copy);
    dropStudentRow(&copy, 1000000, 0);
    writeStudentsBack(&copy);
    freeStudentWorkingCopy(&copy);
    ASSERT_EQ(getStudentById(studentArray, studentCount, 1000000), nullptr);
    loadStudentsIntoMap(&copy);
    EXPECT_GT(stageNewStudentRow(&copy), 1000000);
}

// Ids reserved in one year are that year's: the next year (the data model
// prepared again, as start-up does, or the marks forgotten, as New and Open
// do) starts from its own largest id.
TEST_F(StudentCopy, IdsReservedInOneYearAreNotReservedInTheNext)
{
    for (bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        loadStudentsIntoMap(&copy);
        int added = stageNewStudentRow(&copy);
        dropStudentRow(&copy, added, 1);
        freeStudentWorkingCopy(&copy);
        ASSERT_EQ(highestStudentIdIssued(), added);
        if (prepared) {
            allocDataModel();
            addStudent(5, "Novak", "RIN", 2, {});
        } else {
            forgetIdsIssued();
        }
        EXPECT_EQ(highestStudentIdIssued(), 0);
        loadStudentsIntoMap(&copy);
        EXPECT_EQ(stageNewStudentRow(&copy), 6);  // the largest stored, 5, plus one
        freeStudentWorkingCopy(&copy);
    }
}

TEST_F(StudentCopy, AFullCopyRefusesNewRowsAndNeverWritesPastTheArray)
{
    for (int id = 6; studentCount < STUDENT_CAPACITY - 1; id++)
        addStudent(id, "S", "X", 3, {});
    loadStudentsIntoMap(&copy);
    EXPECT_EQ(studentCopyHasRoom(&copy), 1);
    int last = stageNewStudentRow(&copy);
    EXPECT_GT(last, 0);
    EXPECT_EQ(stageNewStudentRow(&copy), -1);  // the pending row counts
    EXPECT_EQ(studentCopySize(&copy), STUDENT_CAPACITY);
    // A row that was never staged finds no room either.
    EXPECT_EQ(storeStudentRow(&copy, row(last, "Last")), 1);
    EXPECT_EQ(storeStudentRow(&copy, row(last + 50, "Stray")), -1);
    finishStudentReadBack(&copy);
    EXPECT_EQ(writeStudentsBack(&copy), 0);
    EXPECT_EQ(studentCount, STUDENT_CAPACITY);
}

TEST_F(StudentCopy, RowsShownByYearAndBranchCode)
{
    Branch &other = branchArray[branchCount++];
    other.id = 4;
    setFixedText(other.code, "KIN");
    other.year = 1;
    SelectionFilter filter = {0, 1, 0, -1, -1, -1};
    struct Case {
        int branchId;
        const char *code;
        int year;
        int shown;
    } cases[] = {
        {0, "RIN", 1, 1}, {0, "KIN", 1, 1}, {0, "RIN", 2, 0},
        {3, "RIN", 1, 1}, {3, "KIN", 1, 0}, {3, "rin", 1, 0},  // exact comparison
        {99, "RIN", 1, 0},                                      // a branch that is gone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        filter.branchId = c.branchId;
        Student student;
        setFixedText(student.code, c.code);
        student.year = c.year;
        EXPECT_EQ(studentEditorRowMatches(&filter, &student), c.shown);
    }
}
