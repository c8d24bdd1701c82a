#include "model/studentcopy.h"

#include <algorithm>
#include <cstring>

#include "model/coursetree.h"
#include "model/newid.h"
#include "model/records.h"
#include "model/scheduledunits.h"

namespace {

void destroyStudent(void *element)
{
    delete static_cast<Student *>(element);
}

}  // namespace

int highestStudentIdIssued()
{
    return largestIdIssued(ID_STUDENT);
}

void forgetStudentIdsIssued()
{
    forgetIssuedIds(ID_STUDENT);
}

void loadStudentsIntoMap(StudentWorkingCopy *copy)
{
    if (copy == nullptr)
        return;
    freeStudentWorkingCopy(copy);
    copy->students = NewSortedMap(studentCount > 0 ? studentCount : 1, 10);
    copy->students.destroy = destroyStudent;
    for (int i = 0; i < studentCount; i++) {
        auto *student = new Student();
        copyStudent(student, &studentArray[i]);
        // A document with a repeated id keeps the first, as every lookup by
        // id would find it.
        if (AddNonUniqueElement(&copy->students, student->id, student) != MAP_ADDED)
            delete student;
    }
    copy->stagedRows = 0;
    copy->open = 1;
}

void freeStudentWorkingCopy(StudentWorkingCopy *copy)
{
    if (copy == nullptr || !copy->open)
        return;
    PurgeElementsFromMap(&copy->students);
    DiscardMap(&copy->students);
    copy->stagedRows = 0;
    copy->open = 0;
}

int studentCopySize(const StudentWorkingCopy *copy)
{
    return copy == nullptr ? 0 : copy->students.count + copy->stagedRows;
}

int studentCopyHasRoom(const StudentWorkingCopy *copy)
{
    return copy != nullptr && studentCopySize(copy) < STUDENT_CAPACITY ? 1 : 0;
}

int stageNewStudentRow(StudentWorkingCopy *copy)
{
    if (!studentCopyHasRoom(copy))
        return STUDENT_ROW_COPY_FULL;
    // Every student of the year and of the copy, and every id handed out or
    // deleted in this run: the rows not read back yet hold ids noted so. A
    // year whose ids reach the reader's limit gets the lowest free id, never
    // one a student holds.
    IdClaims claims = yearIdClaims(ID_STUDENT);
    for (int i = 0; i < copy->students.count; i++)
        claims.add(copy->students.ids[i]);
    int id = claims.take();
    if (id == NO_FREE_ID)
        return STUDENT_ROW_NO_FREE_ID;
    copy->stagedRows++;
    noteIdIssued(ID_STUDENT, id);
    return id;
}

int storeStudentRow(StudentWorkingCopy *copy, const StudentRow &row)
{
    if (copy == nullptr || !copy->open)
        return -1;
    auto *student = static_cast<Student *>(GetElementById(&copy->students, row.id));
    int created = 0;
    if (student == nullptr) {
        if (copy->students.count >= STUDENT_CAPACITY)
            return -1;
        student = new Student();
        initStudent(student);
        student->id = row.id;
        if (AddElement(&copy->students, row.id, student) != MAP_ADDED) {
            delete student;
            return -1;
        }
        created = 1;
    }
    student->enrol_num = row.enrolNum;
    setFixedText(student->surname, row.surname);
    setFixedText(student->name, row.name);
    setFixedText(student->code, row.code);
    student->year = row.year;
    if (created)
        addBranchCoursesToStudent(student);
    return created;
}

void finishStudentReadBack(StudentWorkingCopy *copy)
{
    if (copy != nullptr)
        copy->stagedRows = 0;
}

void dropStudentRow(StudentWorkingCopy *copy, int id, int pending)
{
    if (copy == nullptr || !copy->open)
        return;
    if (pending) {
        if (copy->stagedRows > 0)
            copy->stagedRows--;
        return;
    }
    // Its id stays reserved even after Confirm: a later opening must not
    // give it to a newcomer.
    noteIdIssued(ID_STUDENT, id);
    DeleteElementById(&copy->students, id);
}

int writeStudentsBack(const StudentWorkingCopy *copy)
{
    if (copy == nullptr || !copy->open)
        return 0;
    int count = std::min(copy->students.count, STUDENT_CAPACITY);
    for (int i = 0; i < count; i++)
        copyStudent(&studentArray[i], static_cast<const Student *>(GetElementByIndex(&copy->students, i)));
    // Slots the array no longer uses give up their lists' contents.
    for (int i = count; i < studentCount; i++)
        clearStudent(&studentArray[i]);
    studentCount = count;
    return copy->students.count - count;
}

void addBranchCoursesToStudent(Student *student)
{
    if (student == nullptr)
        return;
    const Branch *branch = findBranchByCodeAndYear(branchArray, branchCount, student->code, student->year);
    if (branch == nullptr)
        return;
    visitCourses([&](const Course *course) {
        if (IntListContains(&course->branches, branch->id))
            AddToIntListIN(&student->course_id, course->id);
    });
}

int studentEditorRowMatches(const SelectionFilter *filter, const Student *student)
{
    if (filter == nullptr || student == nullptr || student->year != filter->year)
        return 0;
    if (filter->branchId == 0)
        return 1;
    const Branch *branch = getBranchById(branchArray, branchCount, filter->branchId);
    return branch != nullptr && std::strcmp(branch->code, student->code) == 0 ? 1 : 0;
}
