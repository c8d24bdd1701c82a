// Student import files: one student per line, three fields (enrolment
// number, surname, name) separated by exactly two commas or exactly two
// semicolons, e.g. "1234,Novak,Ana" or "1234;Novak;Ana".
//
// The file may be written in Windows-1250 or in UTF-8 (with or without a
// byte-order mark). A file whose valid multi-byte UTF-8 characters outnumber
// its bytes that are no UTF-8 is taken as UTF-8 and converted (those few
// bytes become '?' and are counted; so does every letter Windows-1250 has no
// place for, and each student names the letters lost); any other file is taken as
// Windows-1250. Either way, bytes no Windows-1250 text may hold (control
// characters, the five unassigned codes) become '?', so nothing invalid
// reaches a record.
//
// A file holding a NUL byte (UTF-16, or no text at all) is refused whole.
//
// Reading: a line ends at LF, CR-LF or a lone CR; empty
// lines are skipped; the first line that cannot be read stops the import
// with its line number, and the students read before it stay in the report.
// Texts are cut to the widths of the student fields (and counted).
//
// Enrolment numbers: a line read whole may still name no student the year
// can take. Such a line is left out, and the rest of the file is read on:
// an empty number (the database import leaves such a row out too), a
// negative one (outside the 0 to 2147483647 both imports take), a number
// another student of the year already has, or one an earlier line of the
// file already gave. refuseUnusableEnrolments sorts them out after reading,
// by the rule the database import follows too (model/enrolmentcheck.h); a
// line with a number and no name is taken.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Results (StudentImportReport::result).
enum {
    STUDENT_IMPORT_DONE = 0,
    STUDENT_IMPORT_BAD_LINE = -1,    // not three fields split by one kind of separator
    STUDENT_IMPORT_BAD_NUMBER = -2,  // the enrolment number is no whole number or does not fit an int
    STUDENT_IMPORT_CANNOT_READ = -3  // the file cannot be opened or read, or is no text (why: the reason)
};

// Larger files are refused unread (STUDENT_IMPORT_CANNOT_READ).
constexpr std::size_t STUDENT_IMPORT_MAX_BYTES = 16u * 1024 * 1024;

struct ImportedStudent {
    int line = 0;  // 1-based line number in the file
    int enrolNum = 0;
    std::string surname;  // Windows-1250, at most STUDENT_SURNAME_LENGTH characters
    std::string name;     // at most STUDENT_NAME_LENGTH characters
    bool cut = false;     // a name or surname was longer than its field
    bool numbered = true; // false when the number field was empty (enrolNum is then 0)
    // Letters of a UTF-8 file's surname and name that Windows-1250 has no
    // place for (each became '?'), each once, UTF-8; empty when none.
    std::string surnameLetters, nameLetters;
    // Such a surname and name whole, as the file holds them (a byte that is
    // not UTF-8 kept as it is); empty when nothing was lost.
    std::string surnameTyped, nameTyped;
};

// Why a line was left out (RefusedStudent::reason).
enum {
    STUDENT_REFUSED_NO_NUMBER = 1,
    STUDENT_REFUSED_NEGATIVE,
    STUDENT_REFUSED_TAKEN,     // another student already has the number
    STUDENT_REFUSED_REPEATED,  // an earlier line of the file gave it
};

struct RefusedStudent {
    int line = 0;
    int reason = 0;
    int enrolNum = 0;
    std::string holder;  // TAKEN: the student who has the number (Windows-1250)
    int earlierLine = 0; // REPEATED: the line that gave it first
};

struct StudentImportReport {
    std::vector<ImportedStudent> students;  // in file order, up to the stop
    int result = STUDENT_IMPORT_DONE;
    int stopLine = 0;       // the line that stopped the import (0 when none did)
    std::string stopText;   // the offending field (a long one shortened) or line, Windows-1250
    std::string why;        // why the file could not be read
    int emptyLines = 0;     // skipped
    int utf8 = 0;           // 1 when the file was read as UTF-8
    int invalidBytes = 0;   // bytes of a UTF-8 file that are not UTF-8 (each became '?')
    int cutNames = 0;       // students whose name or surname was cut to its field
    std::vector<RefusedStudent> refused;  // lines left out, in file order
};

// One line without its line break: 0 and the fields, or the result code.
int parseStudentImportLine(std::string_view line, ImportedStudent &student);
// A whole file's bytes. Returns report.result.
int parseStudentImportText(std::string_view bytes, StudentImportReport &report);
// Reads and parses the file. Returns report.result.
int readStudentImportFile(const std::string &path, StudentImportReport &report);

// Moves every student whose enrolment number cannot be taken from
// report.students to report.refused (see above). `inUse` maps the numbers
// the year's students already have to the holder's enrolmentHolderLabel.
// cutNames counts only the students kept.
void refuseUnusableEnrolments(StudentImportReport &report, const std::map<int, std::string> &inUse);

// The valid multi-byte UTF-8 sequences of the bytes; `invalid` gets the
// bytes that are no part of a valid sequence.
int countUtf8(std::string_view bytes, int *invalid);
// 1 when the bytes are valid UTF-8 and hold at least one multi-byte
// character (plain ASCII is the same in both encodings).
int looksLikeUtf8(std::string_view bytes);
