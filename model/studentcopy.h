// The students editor's working copy: every student as a heap copy in a Map
// sorted by id, plus the rows the planner added to the editor's table that
// have not been read back yet. Nothing here touches the student array until
// writeStudentsBack; dropping the copy leaves the year exactly as it was.
//
// Capacity: the copy never holds more than STUDENT_CAPACITY students, rows
// not yet read back included, so writing it back can never run past the
// student array. Adding refuses (-1) once the copy is full.
//
// Ids: a new row takes its id by the one rule of model/newid.h: above every
// student id stored, staged or deleted during this run, so a student
// deleted earlier never lends its id to a newcomer that a view or a list
// might still mistake for it; in a year whose ids reach the reader's limit,
// the lowest id no student holds. Never the id of another student.
#pragma once

#include <string>

#include "model/map.h"

struct Student;
struct SelectionFilter;

struct StudentWorkingCopy {
    Map students = {};   // Student copies by id; the Map owns them
    int stagedRows = 0;  // rows added since the table was last read back
    int open = 0;
};

// One row of the editor's table: what the planner sees and types.
struct StudentRow {
    int enrolNum = 0;
    std::string surname;
    std::string name;
    std::string code;
    int year = 0;
    int id = 0;
};

// A copy of every student of the array; an earlier copy is released first.
void loadStudentsIntoMap(StudentWorkingCopy *copy);
// Frees every copied student; the array is untouched.
void freeStudentWorkingCopy(StudentWorkingCopy *copy);

// Students of the copy plus rows not read back yet.
int studentCopySize(const StudentWorkingCopy *copy);
int studentCopyHasRoom(const StudentWorkingCopy *copy);

// Claims the id of a new table row: the id, or (nothing claimed)
// STUDENT_ROW_COPY_FULL when the copy is full, STUDENT_ROW_NO_FREE_ID when
// every id up to the reader's limit is held.
enum { STUDENT_ROW_COPY_FULL = -1, STUDENT_ROW_NO_FREE_ID = -2 };
int stageNewStudentRow(StudentWorkingCopy *copy);

// Reads one table row back: the student with the row's id takes the row's
// values (texts cut to the fields' widths); a row without a student yet
// becomes one, with the courses of its branch. 1 when a student was created,
// 0 when one was updated, -1 when the copy has no room for it.
int storeStudentRow(StudentWorkingCopy *copy, const StudentRow &row);
// After every row was stored: no row is pending any more.
void finishStudentReadBack(StudentWorkingCopy *copy);

// The row of a student, or a pending row, was deleted from the table.
// `pending` tells that the row had not been read back yet.
void dropStudentRow(StudentWorkingCopy *copy, int id, int pending);

// The student array becomes the copy, in ascending id order. Returns how many
// students did not fit (0: all written); those are left out, never written
// past the array.
int writeStudentsBack(const StudentWorkingCopy *copy);

// Adds to the student's courses, each once, every course whose branches hold
// the branch named by the student's code and year. Nothing without such a
// branch.
void addBranchCoursesToStudent(Student *student);

// 1 when the students editor shows the student under the filter: the year
// must match and, with one branch chosen, the code must be that branch's
// (exact comparison). The programme alone narrows nothing.
int studentEditorRowMatches(const SelectionFilter *filter, const Student *student);

// The id every later new student must stay above (the largest handed out
// or deleted in this run); raised by stageNewStudentRow and dropStudentRow.
int highestStudentIdIssued();
// The mark belongs to the year: cleared where another year replaces it.
void forgetStudentIdsIssued();
