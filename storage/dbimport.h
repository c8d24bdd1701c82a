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
// A row the program cannot take is left out and told in the report (its
// number in the result and why): a number that is not a whole number or
// does not fit its field (an enrolment number is 0 to 2147483647, a year
// of study 1 to 99), a missing enrolment number or year, or a row without
// any name (tutor, student), without name and code (branch), or without a
// name (course). A text longer than its field is cut to it, and that is
// told too. The stop flag ends an import after the running statement; it
// then adds nothing.
//
// Letters Windows-1250 has no place for (Cyrillic, Greek, broken UTF-8)
// become '?' in the record, and the rows where that happened are told, by
// field. A course's branches are asked for with the code as the database
// holds it, so a code changed that way (or cut) keeps its branches; a
// branch code of the course that names no branch once its letters were
// replaced is named with the course's row.
//
// Keys are taken once: a row whose enrolment number (students) or code
// (tutors, branches, courses; a blank or missing code is no key) an earlier
// row of the same import or a record of the year already holds is left out
// and told, with the row or the record that holds it. Keys compare as they
// are stored, after replacement and cutting, byte for byte. A branch row's
// code is held when a branch of the year of study 1 to 4 has it.
//
// Columns, by position (a NULL text is empty unless said otherwise; numbers
// are read as text and checked whole, so a driver's own conversion never
// turns "2a" into 2 or wraps a large number):
//   import_tutors (no '?' marker):    first name, surname, code (NULL: no code)
//   import_students (one marker):     enrolment number, surname, first name,
//                                     branch code, year
//   import_branches (one marker):     name, code
//   import_courses (two markers):     year of study as text, name, code (NULL: no code)
//   import_course_branches (two):     branch code; its markers get the
//                                     course's code, then the second value
#pragma once

#include "storage/dbsession.h"
#include "storage/dbworker.h"

#include <string>
#include <vector>

struct Tutor;
struct Student;
struct Branch;
struct Map;

// How many rows of each kind the report names.
inline constexpr int DB_IMPORT_ROWS_NAMED = 5;

struct DbImportReport {
    int rows = 0;               // result rows read
    int added = 0;              // records added
    bool limitReached = false;  // the array was full: later rows were not read
    std::string error;          // UTF-8, masked; "" when the import succeeded
    MarkerMismatch markers;     // set when a statement asked for other values
    std::string markersKey;     // the settings key of that statement
    int leftOut = 0;            // rows the program cannot take
    std::vector<std::string> leftOutRows;  // the first of them: "row 3: why" (UTF-8)
    int cut = 0;                // rows with a text cut to its field
    std::vector<std::string> cutRows;      // the first of them: "row 3: surname"
    int repeated = 0;           // rows left out: their key is already held
    std::vector<std::string> repeatedRows;  // the first of them: "row 4: code \"AN\" is held by row 1"
    int replaced = 0;           // taken rows with letters replaced by '?'
    std::vector<std::string> replacedRows;  // the first of them: "row 2: surname, first name"
    int unlinked = 0;           // taken course rows with branch codes that name no branch of the year
    std::vector<std::string> unlinkedRows;  // the first of them: "row 5: branch code \"XY\""
    bool stopped = false;       // ended by the stop flag
};

// Each gives 0 (also when the limit was reached) or -1 after an error, in
// which case nothing was added. The import connection must be open.
int importTutorsFromDatabase(Tutor *array, int &count, DbImportReport *report = nullptr,
                             const DbExchangeControl &control = DbExchangeControl());
int importStudentsFromDatabase(Student *array, int &count, long long value, DbImportReport *report = nullptr,
                               const DbExchangeControl &control = DbExchangeControl());
int importBranchesFromDatabase(Branch *array, int &count, long long value, DbImportReport *report = nullptr,
                               const DbExchangeControl &control = DbExchangeControl());
int importCoursesFromDatabase(Map *courses, long long firstValue, long long secondValue, Branch *branches,
                              int branchCount, DbImportReport *report = nullptr,
                              const DbExchangeControl &control = DbExchangeControl());

// The texts of the closing message (Windows-1250, from the language file):
// each with its number as %d and, where it names rows, the rows as %s; the
// "one" text is used when the number is 1.
struct DbImportTexts {
    std::string finished;
    std::string added, addedOne;
    std::string leftOut, leftOutOne;
    std::string repeated, repeatedOne;
    std::string cut, cutOne;
    std::string replaced, replacedOne;
    std::string unlinked, unlinkedOne;
};

// The message an import that succeeded closes with: the finished text, the
// records added, then each kind of row the planner must know about, with the
// first of them one a line.
std::string dbImportClosingText(const DbImportReport &report, const DbImportTexts &texts);

// A whole number written as text ("42", " -7 ", "12.00"): true with the
// value; false for anything else, or one outside [low, high].
bool parseWholeNumber(const std::string &text, long long low, long long high, long long &value);
