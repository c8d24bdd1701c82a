// The four imports from the import database: tutors, students, branches and
// courses. Each runs the SELECT the installation wrote into "dbsettings.ini"
// (section "sql") over the open import connection and appends one new record
// per row (four for a branch row, years 1 to 4) behind the existing ones;
// existing records are never changed.
//
// All or nothing: rows are staged while they are read and added only after
// the last one, so an import that fails (a statement error, a failed fetch,
// a lost connection) adds nothing and changes nothing. Reaching an array's
// capacity is no failure: the rows before it are added and the report says
// the limit was reached.
//
// Columns, by position (texts are cut to the field after conversion; a NULL
// text is empty unless said otherwise; a NULL integer is 0):
//   import_tutors (no '?' marker):    first name, surname, code (NULL: no code)
//   import_students (one marker):     enrolment number, surname, first name,
//                                     branch code, year
//   import_branches (one marker):     name, code
//   import_courses (two markers):     year of study as text, name, code (NULL: no code)
//   import_course_branches (two):     branch code; its markers get the
//                                     course's code, then the second value
#pragma once

#include "storage/dbsession.h"

#include <string>

struct Tutor;
struct Student;
struct Branch;
struct Map;

struct DbImportReport {
    int rows = 0;               // result rows taken
    int added = 0;              // records added
    bool limitReached = false;  // the array was full: later rows were not read
    std::string error;          // UTF-8, masked; "" when the import succeeded
    MarkerMismatch markers;     // set when a statement asked for other values
    std::string markersKey;     // the settings key of that statement
};

// Each gives 0 (also when the limit was reached) or -1 after an error, in
// which case nothing was added. The import connection must be open.
int importTutorsFromDatabase(Tutor *array, int &count, DbImportReport *report = nullptr);
int importStudentsFromDatabase(Student *array, int &count, long long value, DbImportReport *report = nullptr);
int importBranchesFromDatabase(Branch *array, int &count, long long value, DbImportReport *report = nullptr);
int importCoursesFromDatabase(Map *courses, long long firstValue, long long secondValue, Branch *branches,
                              int branchCount, DbImportReport *report = nullptr);
