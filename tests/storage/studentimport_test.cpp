// Student import files as planners write them: either separator, CR-LF line
// ends, empty lines, UTF-8 or Windows-1250, and the lines that must stop the
// import with their number.
#include "storage/studentimport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row the import should give, with surname and name as stored, in Windows-1250 bytes.
struct Expected {
    int enrol;
    const char *surname;
    const char *name;
};

std::vector<Expected> none() { return {}; }

// The sizes are asserted first, so the indexing below stays inside both vectors; each check
// streams its index so a failure names the row.
void expectStudents(const StudentImportReport &report, const std::vector<Expected> &expected)
{
    ASSERT_EQ(report.students.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(report.students[i].enrolNum, expected[i].enrol) << i;
        EXPECT_EQ(report.students[i].surname, expected[i].surname) << i;
        EXPECT_EQ(report.students[i].name, expected[i].name) << i;
    }
}

}  // namespace

// The separator is whichever of ',' and ';' occurs exactly twice on a line while the other does
// not occur twice, so "1234,Nov;ak,Ana" splits on commas. One of each, two of each or three commas
// stop the import with BAD_LINE. A stop keeps the rows read before it, and stopLine is 1-based,
// with 0 when the import ran through.
TEST(StudentImport, FilesAsPlannersWriteThem)
{
    struct Case {
        const char *what;
        std::string bytes;
        int result;
        int stopLine;
        std::vector<Expected> students;
    } cases[] = {
        {"commas, CR-LF", "1234,Novak,Ana\r\n", STUDENT_IMPORT_DONE, 0, {{1234, "Novak", "Ana"}}},
        {"semicolons, no final line break", "1234;Novak;Ana", STUDENT_IMPORT_DONE, 0, {{1234, "Novak", "Ana"}}},
        {"one of each stops, earlier rows stay", "1,Kos,Ana\n1234,Novak;Ana\n2,Zupan,Eva\n", STUDENT_IMPORT_BAD_LINE,
         2, {{1, "Kos", "Ana"}}},
        {"the other separator belongs to the name", "1234,Nov;ak,Ana\n", STUDENT_IMPORT_DONE, 0,
         {{1234, "Nov;ak", "Ana"}}},
        // Two of each: no telling which one separates.
        {"two of each", "1;a,b;c,d\n", STUDENT_IMPORT_BAD_LINE, 1, none()},
        {"three commas", "1,a,b,c\n", STUDENT_IMPORT_BAD_LINE, 1, none()},
        {"empty lines are skipped, both halves stay", "1,Kos,Ana\r\n\r\n   \n2,Zupan,Eva\r\n\r\n",
         STUDENT_IMPORT_DONE, 0, {{1, "Kos", "Ana"}, {2, "Zupan", "Eva"}}},
        {"number too large for an int", "1,Kos,Ana\n99999999999,Novak,Ana\n", STUDENT_IMPORT_BAD_NUMBER, 2,
         {{1, "Kos", "Ana"}}},
        {"largest int", "2147483647,A,B\n", STUDENT_IMPORT_DONE, 0, {{2147483647, "A", "B"}}},
        // A number read from its start would be another student's.
        {"an empty number reads 0", ",Kos,Ana\n 12 ,Novak,Eva\n", STUDENT_IMPORT_DONE, 0,
         {{0, "Kos", "Ana"}, {12, "Novak", "Eva"}}},
        {"trailing text stops at its line", "1,Kos,Ana\n12ab,Novak,Eva\n", STUDENT_IMPORT_BAD_NUMBER, 2,
         {{1, "Kos", "Ana"}}},
        {"a letter before the digits", "E1234,Novak,Eva\n", STUDENT_IMPORT_BAD_NUMBER, 1, none()},
        {"two numbers", "63 251001,Novak,Eva\n", STUDENT_IMPORT_BAD_NUMBER, 1, none()},
        {"a sign alone", "-,Novak,Eva\n", STUDENT_IMPORT_BAD_NUMBER, 1, none()},
        {"fields kept as they stand", "7, Kos ,\"Ana\"\n", STUDENT_IMPORT_DONE, 0, {{7, " Kos ", "\"Ana\""}}},
        {"texts cut to the fields' widths", "5," + std::string(40, 'S') + "," + std::string(35, 'N') + "\n",
         STUDENT_IMPORT_DONE, 0, {{5, "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"}}},
        // Windows-1250: 0x81 is unassigned, a tab is a control character.
        {"bytes no name may hold", "9,A\x81" "b,C\td\n", STUDENT_IMPORT_DONE, 0, {{9, "A?b", "C?d"}}},
        {"empty file", "", STUDENT_IMPORT_DONE, 0, none()},
        // As a spreadsheet saves "CSV (Macintosh)".
        {"lines ended by a lone CR", "1,Kos,Ana\r2,Zupan,Eva\r\r3,Novak;Ana\r", STUDENT_IMPORT_BAD_LINE, 4,
         {{1, "Kos", "Ana"}, {2, "Zupan", "Eva"}}},
        // UTF-16 would pass the separator counts and give names like "?N?o?v?a?k".
        {"UTF-16 is refused whole", std::string("\xFF\xFE" "1\0,\0K\0,\0A\0\r\0\n\0", 16),
         STUDENT_IMPORT_CANNOT_READ, 0, none()},
        {"a NUL byte in a Windows-1250 file", std::string("1,Kos,Ana\n2,No\0vak,Eva\n", 23),
         STUDENT_IMPORT_CANNOT_READ, 0, none()},
    };
    // The trace labels each failure with the case's `what`.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh report, so nothing carries over from the case before.
        StudentImportReport report;
        // The return value and report.result must agree.
        EXPECT_EQ(parseStudentImportText(c.bytes, report), c.result);
        EXPECT_EQ(report.result, c.result);
        EXPECT_EQ(report.stopLine, c.stopLine);
        expectStudents(report, c.students);
    }
}

TEST(StudentImport, LineNumbersCountEveryLineOfTheFile)
{
    StudentImportReport report;
    parseStudentImportText("1,A,B\n\n\n2,C,D\nbroken\n", report);
    ASSERT_EQ(report.students.size(), 2u);
    EXPECT_EQ(report.students[0].line, 1);
    EXPECT_EQ(report.students[1].line, 4);
    EXPECT_EQ(report.stopLine, 5);
    EXPECT_EQ(report.emptyLines, 2);
}

TEST(StudentImport, TheMessageQuotesAnOverlongNumberShortened)
{
    StudentImportReport report;
    parseStudentImportText("1,A,B\n" + std::string(5000, '9') + ",X,Y\n", report);
    ASSERT_EQ(report.result, STUDENT_IMPORT_BAD_NUMBER);
    EXPECT_EQ(report.stopLine, 2);
    EXPECT_LE(report.stopText.size(), 24u);
    EXPECT_EQ(report.stopText.substr(0, 11), "99999999999");
    parseStudentImportText("99999999999,X,Y\n", report);
    EXPECT_EQ(report.stopText, "99999999999");  // short enough to quote whole
}

// All three inputs store the same Windows-1250 bytes. utf8 tells which encoding was detected, and
// the BOM is dropped before the number is read, so the number still parses as 1.
TEST(StudentImport, Utf8AndWindows1250GiveTheSameNames)
{
    // Čebašek Žana with č š ž in each encoding.
    const std::string utf8 = "1,\xC4\x8C" "eba\xC5\xA1" "ek,\xC5\xBD" "ana\n";
    const std::string cp1250 = "1,\xC8" "eba\x9A" "ek,\x8E" "ana\n";
    const std::string bom = "\xEF\xBB\xBF" + utf8;
    StudentImportReport fromUtf8, fromCp1250, fromBom;
    ASSERT_EQ(parseStudentImportText(utf8, fromUtf8), STUDENT_IMPORT_DONE);
    ASSERT_EQ(parseStudentImportText(cp1250, fromCp1250), STUDENT_IMPORT_DONE);
    ASSERT_EQ(parseStudentImportText(bom, fromBom), STUDENT_IMPORT_DONE);
    EXPECT_EQ(fromUtf8.utf8, 1);
    EXPECT_EQ(fromCp1250.utf8, 0);
    expectStudents(fromUtf8, {{1, "\xC8" "eba\x9A" "ek", "\x8E" "ana"}});
    expectStudents(fromCp1250, {{1, "\xC8" "eba\x9A" "ek", "\x8E" "ana"}});
    expectStudents(fromBom, {{1, "\xC8" "eba\x9A" "ek", "\x8E" "ana"}});
    // A UTF-8 width counts characters after conversion, not bytes.
    std::string longUtf8 = "1,";
    // Thirty two-byte letters make 60 bytes but 30 characters. After conversion each is one byte,
    // so the 30-wide surname keeps them all.
    for (int i = 0; i < 30; i++)
        longUtf8 += "\xC5\xA1";
    longUtf8 += ",x\n";
    StudentImportReport cut;
    parseStudentImportText(longUtf8, cut);
    ASSERT_EQ(cut.students.size(), 1u);
    EXPECT_EQ(cut.students[0].surname, std::string(30, '\x9A'));
}

// It returns 1 only for text with a valid multi-byte sequence. Plain ASCII gives 0, as do a cut,
// overlong or surrogate sequence and a lone Windows-1250 high byte.
TEST(StudentImport, Utf8DetectionNeedsValidMultiByteText)
{
    EXPECT_EQ(looksLikeUtf8("plain"), 0);
    EXPECT_EQ(looksLikeUtf8("\xC5\xA1"), 1);
    EXPECT_EQ(looksLikeUtf8("\xC5"), 0);              // cut short
    EXPECT_EQ(looksLikeUtf8("\xC0\x80"), 0);          // overlong
    EXPECT_EQ(looksLikeUtf8("\xED\xA0\x80"), 0);      // surrogate
    EXPECT_EQ(looksLikeUtf8("\xC8" "ebela"), 0);      // Windows-1250 Č
}

// The cases are a missing path, a folder, a semicolon file with CR-LF endings, and a file one byte
// over STUDENT_IMPORT_MAX_BYTES. The last gives CANNOT_READ and an empty student list, though the
// report held two students from the call before.
TEST(StudentImport, FilesThatCannotBeRead)
{
    StudentImportReport report;
    EXPECT_EQ(readStudentImportFile("/nonexistent/students.csv", report), STUDENT_IMPORT_CANNOT_READ);
    EXPECT_FALSE(report.why.empty());
    char folder[] = "/tmp/quorel-import-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    EXPECT_EQ(readStudentImportFile(folder, report), STUDENT_IMPORT_CANNOT_READ);
    std::string path = std::string(folder) + "/s.csv";
    std::ofstream(path, std::ios::binary) << "1;Kos;Ana\r\n2;Novak;Eva\r\n";
    EXPECT_EQ(readStudentImportFile(path, report), STUDENT_IMPORT_DONE);
    EXPECT_EQ(report.students.size(), 2u);
    std::string huge = std::string(folder) + "/huge.csv";
    std::ofstream(huge, std::ios::binary) << "1,A,B\n";
    // resize_file extends the file with zero bytes up to one past the limit.
    std::filesystem::resize_file(huge, STUDENT_IMPORT_MAX_BYTES + 1);
    EXPECT_EQ(readStudentImportFile(huge, report), STUDENT_IMPORT_CANNOT_READ);
    EXPECT_TRUE(report.students.empty());
    std::filesystem::remove_all(folder);
}

// The 31 S and 40 N texts are both over the 30-character width and are cut, so cutNames is 2;
// "Kos" fits.
TEST(StudentImport, CutNamesAndStrayBytesAreCounted)
{
    StudentImportReport report;
    ASSERT_EQ(parseStudentImportText("1," + std::string(31, 'S') + ",Ana\n2,Kos,Eva\n3,Novak," + std::string(40, 'N') +
                                         "\n",
                                     report),
              STUDENT_IMPORT_DONE);
    EXPECT_EQ(report.cutNames, 2);

    // UTF-8 with one Windows-1250 byte pasted in: still UTF-8, that byte
    // counted; a Windows-1250 file stays Windows-1250.
    const std::string utf8 = "1,\xC4\x8C" "eba\xC5\xA1" "ek,\xC5\xBD" "ana\n2,Kos\x9A,Eva\n";
    // The report is reused, and the three earlier students are replaced rather than added to. The
    // stray byte becomes '?' in "Kos?" and is counted in invalidBytes.
    ASSERT_EQ(parseStudentImportText(utf8, report), STUDENT_IMPORT_DONE);
    EXPECT_EQ(report.utf8, 1);
    EXPECT_EQ(report.invalidBytes, 1);
    expectStudents(report, {{1, "\xC8" "eba\x9A" "ek", "\x8E" "ana"}, {2, "Kos?", "Eva"}});
    // utf8 and invalidBytes both read 0 here, so the earlier parse's values do not carry over.
    ASSERT_EQ(parseStudentImportText("1,\xC8" "eba\x9A" "ek,\x8E" "ana\n", report), STUDENT_IMPORT_DONE);
    EXPECT_EQ(report.utf8, 0);
    EXPECT_EQ(report.invalidBytes, 0);
}

// Letters Windows-1250 has no place for become '?', and each student names
// them by field as the file holds them; letters it has (Czech, Slovene)
// name nothing.
TEST(StudentImport, LettersWindows1250LacksAreNamedByField)
{
    struct Case {
        const char *line;
        const char *surname;        // as stored
        const char *name;
        // Each letter the encoding lacks is listed once, in order of first appearance, and upper
        // and lower case count as different letters. "Παπαδόπουλος" has twelve letters, so twelve
        // '?' are stored, but only nine distinct letters are listed: "Παπδόουλς".
        const char *surnameLetters; // UTF-8, each once
        const char *nameLetters;
    } cases[] = {
        {"8,Москва,Ёлка", "??????", "????", "Москва", "Ёлка"},
        {"9;Παπαδόπουλος;Anna", "????????????", "Anna", "Παπδόουλς", ""},
        {"10,Kovač,Ярослав", "Kova\xE8", "???????", "", "Ярослав"},
        {"11,Šťastný,Jiří", "\x8A\x9D" "astn\xFD", "Ji\xF8\xED", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        StudentImportReport report;
        // The lines have no line break, and each still gives exactly one student.
        ASSERT_EQ(parseStudentImportText(c.line, report), STUDENT_IMPORT_DONE);
        ASSERT_EQ(report.students.size(), 1u);
        const ImportedStudent &student = report.students[0];
        EXPECT_EQ(student.surname, c.surname);
        EXPECT_EQ(student.name, c.name);
        EXPECT_EQ(student.surnameLetters, c.surnameLetters);
        EXPECT_EQ(student.nameLetters, c.nameLetters);
    }
}
