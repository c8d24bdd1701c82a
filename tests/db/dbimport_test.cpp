// The four imports on both engines: what a row becomes, the limits, the
// log, values that must not change a statement, failures that must leave
// the year exactly as it was, and the closing message of rows the year
// cannot take as they are.
#include "db/exchangefixture.h"

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/newid.h"
#include "model/records.h"
#include "platform/inifile.h"
#include "platform/textconv.h"
#include "storage/dbimport.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

namespace {

// The source tables an installation's statements read.
const char *const SOURCE_SCHEMA = R"(CREATE TABLE tut (n INTEGER, ime VARCHAR(100), priimek VARCHAR(100), koda VARCHAR(100));
CREATE TABLE stud (vpisna INTEGER, priimek VARCHAR(100), ime VARCHAR(100), smer VARCHAR(100), letnik INTEGER, leto INTEGER);
CREATE TABLE br (naziv VARCHAR(100), koda VARCHAR(100), leto INTEGER);
CREATE TABLE crs (letnik VARCHAR(10), naziv VARCHAR(200), koda VARCHAR(100), leto INTEGER);
CREATE TABLE crs_br (predmet VARCHAR(100), smer VARCHAR(100), leto INTEGER);
)";

const char *const STATEMENTS = R"([sql]
import_tutors=SELECT ime, priimek, koda FROM tut ORDER BY n
import_students=SELECT vpisna, priimek, ime, smer, letnik FROM stud WHERE leto = ? ORDER BY vpisna
import_branches=SELECT naziv, koda FROM br WHERE leto = ? ORDER BY koda
import_courses=SELECT letnik, naziv, koda FROM crs WHERE leto = ? OR leto = ? ORDER BY naziv
import_course_branches=SELECT smer FROM crs_br WHERE predmet = ? AND leto = ? ORDER BY smer
)";

// Tables for rows the year cannot take as they are. Each has an order
// column: the rows come as written, whatever the engine's collation does
// with Cyrillic.
const char *const KEYED_SCHEMA = R"(CREATE TABLE ktut (n INTEGER, ime VARCHAR(100), priimek VARCHAR(100), koda VARCHAR(100));
CREATE TABLE kstud (n INTEGER, vpisna INTEGER, priimek VARCHAR(100), ime VARCHAR(100), smer VARCHAR(100), letnik INTEGER);
CREATE TABLE kbr (n INTEGER, naziv VARCHAR(100), koda VARCHAR(100));
CREATE TABLE kcrs (n INTEGER, letnik VARCHAR(10), naziv VARCHAR(200), koda VARCHAR(100));
CREATE TABLE kcrs_br (predmet VARCHAR(100), smer VARCHAR(100), leto INTEGER);
)";

const char *const KEYED_STATEMENTS = R"([sql]
import_tutors=SELECT ime, priimek, koda FROM ktut ORDER BY n
import_students=SELECT vpisna, priimek, ime, smer, letnik FROM kstud WHERE n < ? ORDER BY n
import_branches=SELECT naziv, koda FROM kbr WHERE n < ? ORDER BY n
import_courses=SELECT letnik, naziv, koda FROM kcrs WHERE n < ? AND n < ? ORDER BY n
import_course_branches=SELECT smer FROM kcrs_br WHERE predmet = ? AND leto = ? ORDER BY smer
)";

// The message texts as the English language file gives them, in the
// program's code page with their line breaks.
std::string englishText(const char *key)
{
    IniFile ini;
    EXPECT_EQ(ini.readFromFile(std::string(QUOREL_SOURCE_DIR) + "/lng/lng2.ini"), 0);
    std::string value;
    EXPECT_TRUE(ini.getString("messages", key, value)) << key;
    std::string text = utf8ToCp1250(value);
    for (std::size_t at = text.find("<nl>"); at != std::string::npos; at = text.find("<nl>", at))
        text.replace(at, 4, "\n");
    return text;
}

DbImportTexts englishTexts()
{
    return {englishText("MAIN_IMPORT_FINISHED"), englishText("DBI_IMPORT_ADDED"),
            englishText("DBI_IMPORT_ADDED_ONE"), englishText("DBI_ROWS_LEFT_OUT"),
            englishText("DBI_ROWS_LEFT_OUT_ONE"), englishText("DBI_ROWS_REPEATED"),
            englishText("DBI_ROWS_REPEATED_ONE"), englishText("DBI_TEXTS_CUT"),
            englishText("DBI_TEXTS_CUT_ONE"), englishText("DBI_LETTERS_REPLACED"),
            englishText("DBI_LETTERS_REPLACED_ONE"), englishText("DBI_BRANCH_CODES_UNKNOWN"),
            englishText("DBI_BRANCH_CODES_UNKNOWN_ONE")};
}

// A branch of the year, as the planner or an earlier import left it.
void holdBranch(int id, const char *code, int year)
{
    Branch &b = branchArray[branchCount++];
    b = Branch{};
    b.id = id;
    setFixedText(b.code, code);
    setFixedText(b.name, code);
    b.year = year;
}

class ImportTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        if (HasFatalFailure())
            return;
        source_ = database("import");
        runScript(source_, SOURCE_SCHEMA);
        useStatements(STATEMENTS);
    }
    void useStatements(const std::string &statements, int logger = 1)
    {
        writeSettings("[connection]\nimport_db_conn_str=" + source_ + "\n[logging]\nlogger=" +
                      std::to_string(logger) + "\n" + statements);
    }
    void insert(const std::string &sql) { runScript(source_, sql + ";"); }
    void connect() { ASSERT_EQ(connectImportDatabase(), 0) << dbLastErrorUtf8(); }

    std::string source_;
};

TEST_P(ImportTest, TutorRowsBecomeTutorsBehindTheExistingOnes)
{
    insert("INSERT INTO tut VALUES (1, 'Ana', 'Novak', 'AN'), (2, 'Bor', 'O''Hara', NULL), "
           "(3, '\xC5\xBDiga', '\xC4\x8C" "ebular', '')");
    tutorArray[0].id = 7;
    setFixedText(tutorArray[0].surname, "Held");
    tutorCount = 1;

    connect();
    DbImportReport report;
    ASSERT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), 0) << report.error;
    EXPECT_EQ(disconnectImportDatabase(), 0);

    ASSERT_EQ(tutorCount, 4);
    EXPECT_EQ(report.added, 3);
    struct Case {
        int index, id;
        const char *name, *surname;
        std::optional<std::string> code;
    };
    const Case cases[] = {
        {1, 8, "Ana", "Novak", std::string("AN")},
        {2, 9, "Bor", "O'Hara", std::nullopt},           // NULL: no code
        {3, 10, "\x8Eiga", "\xC8" "ebular", std::string()},  // converted to the program's letters; empty code kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const Tutor &t = tutorArray[c.index];
        EXPECT_EQ(t.id, c.id);
        EXPECT_STREQ(t.name, c.name);
        EXPECT_STREQ(t.surname, c.surname);
        EXPECT_EQ(t.code, c.code);
    }
    EXPECT_STREQ(tutorArray[0].surname, "Held");

    // The log of a successful import, entry by entry.
    EXPECT_NE(logText().find("Connected...\n--------\nSELECT ime, priimek, koda FROM tut ORDER BY n\n--------\n"
                             "3 records processed\n--------\nDisconnected...\n--------\n"),
              std::string::npos)
        << logText();
}

TEST_P(ImportTest, TheTutorLimitKeepsTheRowsThatFit)
{
    insert("INSERT INTO tut VALUES (1, 'A', 'A', 'A'), (2, 'B', 'B', 'B'), (3, 'C', 'C', 'C')");
    struct Case {
        int held, added;
        bool limit;
    };
    for (const Case &c : {Case{497, 3, false}, Case{498, 2, true}, Case{500, 0, true}}) {
        SCOPED_TRACE(c.held);
        allocDataModel();
        for (int i = 0; i < c.held; i++)
            tutorArray[i].id = i + 1;
        tutorCount = c.held;
        connect();
        DbImportReport report;
        EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), 0) << report.error;
        disconnectImportDatabase();
        EXPECT_EQ(tutorCount, c.held + c.added);
        EXPECT_EQ(report.added, c.added);
        EXPECT_EQ(report.limitReached, c.limit);
        if (c.added > 0) {
            EXPECT_EQ(tutorArray[c.held].id, c.held + 1);
        }
    }
}

TEST_P(ImportTest, StudentsBranchesAndCoursesTakeTheirColumns)
{
    insert("INSERT INTO stud VALUES (63000001, 'Kranjc', 'Maja', 'RIT', 2, 2025), (63000002, NULL, 'Jan', 'RIT', 3, "
           "2025), (1, 'Other', 'Year', 'X', 1, 2024)");
    // A 31-letter name (every letter two bytes in UTF-8) is cut to the field.
    insert("INSERT INTO stud VALUES (63000003, '" + std::string(31 * 1, 'x') + "', '" +
           [] {
               std::string s;
               for (int i = 0; i < 31; i++)
                   s += "\xC5\xA1";
               return s;
           }() +
           "', 'RIT', 1, 2025)");
    insert("INSERT INTO br VALUES ('Computing', 'RIT', 2025), ('Old', 'OLD', 2024)");
    insert("INSERT INTO crs VALUES ('2', 'Algorithms', 'ALG', 2025), ('1', 'Quoted', 'X'' or ''1''=''1', 2025)");
    insert("INSERT INTO crs_br VALUES ('ALG', 'RIT', 2025), ('ALG', 'RIT', 2025), ('ALG', 'NONE', 2025), "
           "('ALG', 'RIT', 2024)");

    connect();
    DbImportReport report;
    ASSERT_EQ(importStudentsFromDatabase(studentArray, studentCount, 2025, &report), 0) << report.error;
    ASSERT_EQ(studentCount, 3);
    EXPECT_EQ(studentArray[0].enrol_num, 63000001);
    EXPECT_STREQ(studentArray[0].surname, "Kranjc");
    EXPECT_STREQ(studentArray[0].code, "RIT");
    EXPECT_EQ(studentArray[0].year, 2);
    EXPECT_STREQ(studentArray[1].surname, "");  // NULL text: empty
    EXPECT_EQ(studentArray[1].year, 3);
    EXPECT_EQ(std::string(studentArray[2].name), std::string(STUDENT_NAME_LENGTH, '\x9A'));
    // Both names of the last row were cut, and the report says so.
    EXPECT_EQ(report.cut, 1);
    EXPECT_EQ(report.cutRows, std::vector<std::string>{"row 3: surname, first name"});

    ASSERT_EQ(importBranchesFromDatabase(branchArray, branchCount, 2025, &report), 0) << report.error;
    ASSERT_EQ(branchCount, 4);
    for (int year = 1; year <= 4; year++) {
        SCOPED_TRACE(year);
        const Branch &b = branchArray[year - 1];
        EXPECT_EQ(b.id, year);
        EXPECT_EQ(b.year, year);
        EXPECT_STREQ(b.code, "RIT");
        EXPECT_STREQ(b.name, "Computing");
        EXPECT_EQ(b.program_id, 0);
    }

    ASSERT_EQ(importCoursesFromDatabase(&courseMap, 2025, 2025, branchArray, branchCount, &report), 0)
        << report.error;
    EXPECT_EQ(disconnectImportDatabase(), 0);
    ASSERT_EQ(courseMap.count, 2);
    const Course *algorithms = static_cast<const Course *>(GetElementByIndex(&courseMap, 0));
    const Course *quoted = static_cast<const Course *>(GetElementByIndex(&courseMap, 1));
    EXPECT_EQ(algorithms->name, std::optional<std::string>("Algorithms"));
    // Year 2's RIT branch, once, though the rows name it twice; NONE and 2024 match nothing.
    ASSERT_EQ(algorithms->branches.count, 1);
    EXPECT_EQ(algorithms->branches.items[0], branchArray[1].id);
    // A code with quotes is a value, not a part of the statement: it matches nothing.
    EXPECT_EQ(quoted->code, std::optional<std::string>("X' or '1'='1"));
    EXPECT_EQ(quoted->branches.count, 0);
}

// Values the records cannot hold, and rows with nothing to make a record
// of: each is left out and named in the report; the others are taken.
TEST_P(ImportTest, RowsTheYearCannotHoldAreLeftOutAndNamed)
{
    // An installation whose columns are all texts, so any value can come.
    runScript(source_, "CREATE TABLE loose (k INTEGER, a VARCHAR(60), b VARCHAR(60), c VARCHAR(60), d VARCHAR(60), "
                       "e VARCHAR(60));");
    insert("INSERT INTO loose VALUES "
           "(1, '99999999999', 'Big', 'Number', 'RIT', '1'), "
           "(2, '63000001', 'Kos', 'Ana', 'RIT', '2a'), "
           "(3, NULL, NULL, NULL, NULL, NULL), "
           "(4, '63000002', 'Novak', 'Jan', 'RIT', '3'), "
           "(5, '-5', 'Negative', 'Number', 'RIT', '1'), "
           "(6, '63000003', NULL, '  ', 'RIT', '1'), "
           "(7, '63000004', 'Zero', 'Year', 'RIT', '0')");
    useStatements("[sql]\n"
                  "import_tutors=SELECT a, b, c FROM loose WHERE k IN (3, 4) ORDER BY k\n"
                  "import_students=SELECT a, b, c, d, e FROM loose WHERE k < ? ORDER BY k\n"
                  "import_branches=SELECT b, c FROM loose WHERE k IN (3, 4) AND k < ? ORDER BY k\n"
                  "import_courses=SELECT e, b, a FROM loose WHERE k <> 3 AND k < ? AND k < ? ORDER BY k\n"
                  "import_course_branches=SELECT d FROM loose WHERE a = ? AND k < ?\n");
    connect();
    DbImportReport report;
    ASSERT_EQ(importStudentsFromDatabase(studentArray, studentCount, 100, &report), 0) << report.error;
    // A student with no name is taken, as the file import takes one: its
    // number names it.
    ASSERT_EQ(studentCount, 2);
    EXPECT_EQ(studentArray[0].enrol_num, 63000002);
    EXPECT_EQ(studentArray[0].year, 3);
    EXPECT_EQ(studentArray[1].enrol_num, 63000003);
    EXPECT_STREQ(studentArray[1].surname, "");
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.leftOut, 5);
    const std::vector<std::string> named = {
        "row 1: enrolment number 99999999999 is outside 0 to 2147483647",
        "row 2: year \"2a\" is not a whole number",
        "row 3: enrolment number is missing",
        "row 5: enrolment number -5 is outside 0 to 2147483647",
        "row 7: year 0 is outside 1 to 99",
    };
    EXPECT_EQ(report.leftOutRows, named);  // the first DB_IMPORT_ROWS_NAMED of them

    // A tutor's code is cut to its column's 40 characters, and that is told.
    runScript(source_, "UPDATE loose SET c = '" + std::string(45, 'C') + "' WHERE k = 4;");
    ASSERT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), 0) << report.error;
    ASSERT_EQ(tutorCount, 1);
    EXPECT_EQ(tutorArray[0].code, std::optional<std::string>(std::string(40, 'C')));
    EXPECT_EQ(report.leftOutRows, std::vector<std::string>{"row 1: no first name and no surname"});
    EXPECT_EQ(report.cutRows, std::vector<std::string>{"row 2: code"});

    ASSERT_EQ(importBranchesFromDatabase(branchArray, branchCount, 100, &report), 0) << report.error;
    EXPECT_EQ(branchCount, 4);
    EXPECT_EQ(report.leftOutRows, std::vector<std::string>{"row 1: no name and no code"});

    // Courses: the year of study is column 1 here, the code column 3 (each row its own).
    ASSERT_EQ(importCoursesFromDatabase(&courseMap, 100, 100, branchArray, branchCount, &report), 0) << report.error;
    disconnectImportDatabase();
    EXPECT_EQ(report.added, 3);
    EXPECT_EQ(courseMap.count, 3);
    EXPECT_EQ(report.leftOutRows, (std::vector<std::string>{"row 2: year \"2a\" is not a whole number",
                                                            "row 5: no name", "row 6: year 0 is outside 1 to 99"}));
}

TEST_P(ImportTest, AnEmptyResultAddsNothing)
{
    connect();
    EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount), 0);
    EXPECT_EQ(importStudentsFromDatabase(studentArray, studentCount, 1), 0);
    EXPECT_EQ(importBranchesFromDatabase(branchArray, branchCount, 1), 0);
    EXPECT_EQ(importCoursesFromDatabase(&courseMap, 1, 1, branchArray, branchCount), 0);
    EXPECT_EQ(tutorCount + studentCount + branchCount + courseMap.count, 0);
}

TEST_P(ImportTest, AStatementAskingForOtherValuesIsRefusedBeforeItRuns)
{
    useStatements("[sql]\nimport_tutors=SELECT ime, priimek, koda FROM tut WHERE ime = ?\n"
                  "import_branches=SELECT naziv, koda FROM br\n");
    connect();
    DbImportReport report;
    EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), -1);
    EXPECT_EQ(report.markers.found, 1);
    EXPECT_EQ(report.markers.expected, 0);
    EXPECT_EQ(report.markersKey, "import_tutors");
    EXPECT_EQ(importBranchesFromDatabase(branchArray, branchCount, 2025, &report), -1);
    EXPECT_EQ(report.markers.found, 0);
    EXPECT_EQ(report.markers.expected, 1);
    EXPECT_EQ(report.markersKey, "import_branches");
    EXPECT_EQ(tutorCount + branchCount, 0);
    EXPECT_NE(logText().find("SQL error\n\nThe statement has 1 '?' markers where 0 are expected"), std::string::npos)
        << logText();
    // A statement the settings lack is named.
    EXPECT_EQ(importStudentsFromDatabase(studentArray, studentCount, 2025, &report), -1);
    EXPECT_EQ(report.error, "dbsettings.ini has no import_students in section [sql]");
    EXPECT_EQ(report.markersKey, "");

    // The branches of each course: the statement at fault is the one named.
    insert("INSERT INTO crs VALUES ('1', 'Algorithms', 'ALG', 7)");
    useStatements("[sql]\nimport_courses=SELECT letnik, naziv, koda FROM crs WHERE leto = ? AND leto = ?\n"
                  "import_course_branches=SELECT smer FROM crs_br WHERE predmet = ?\n");
    EXPECT_EQ(importCoursesFromDatabase(&courseMap, 7, 7, branchArray, branchCount, &report), -1);
    EXPECT_EQ(report.markers.found, 1);
    EXPECT_EQ(report.markers.expected, 2);
    EXPECT_EQ(report.markersKey, "import_course_branches");
    EXPECT_EQ(courseMap.count, 0);
}

// Every toolkit call of each import failed in turn, once as a plain error
// and once as a lost connection: the import fails and the year is as it was.
TEST_P(ImportTest, AFailureAtAnyCallAddsNothing)
{
    insert("INSERT INTO tut VALUES (1, 'A', 'A', 'A'), (2, 'B', 'B', NULL), (3, 'C', 'C', 'C')");
    insert("INSERT INTO br VALUES ('Computing', 'VSP', 7)");
    insert("INSERT INTO stud VALUES (1, 'Kos', 'Ana', 'RIT', 1, 7), (2, 'Bor', 'Jan', 'RIT', NULL, 7)");
    insert("INSERT INTO crs VALUES ('1', 'Algorithms', 'ALG', 7), ('1', 'Logic', 'LOG', 7)");
    insert("INSERT INTO crs_br VALUES ('ALG', 'RIT', 7), ('LOG', 'RIT', 7)");
    struct Import {
        const char *name;
        std::function<int()> run;
        std::function<int()> held;
    };
    const Import imports[] = {
        {"tutors", [] { return importTutorsFromDatabase(tutorArray, tutorCount); }, [] { return tutorCount; }},
        {"students", [] { return importStudentsFromDatabase(studentArray, studentCount, 7); },
         [] { return studentCount; }},
        {"branches", [] { return importBranchesFromDatabase(branchArray, branchCount, 7); },
         [] { return branchCount; }},
        {"courses", [] { return importCoursesFromDatabase(&courseMap, 7, 7, branchArray, branchCount); },
         [] { return courseMap.count; }},
    };
    for (const Import &import : imports) {
        for (bool lost : {false, true}) {
            for (int n = 1;; n++) {
                SCOPED_TRACE(std::string(import.name) + (lost ? " lost at call " : " failed at call ") +
                             std::to_string(n));
                allocDataModel();
                branchArray[0] = Branch{};
                branchArray[0].id = 1;
                setFixedText(branchArray[0].code, "RIT");
                branchArray[0].year = 1;
                branchCount = 1;
                connect();
                dbtest::failNthCall(n, lost ? "08S01" : "HY000", lost);
                const int before = import.held();
                int rc = import.run();
                const int calls = dbtest::callsMade();
                dbtest::clearFailures();
                disconnectImportDatabase();
                if (calls < n) {  // the switch was never reached: the clean run
                    EXPECT_EQ(rc, 0);
                    EXPECT_GT(import.held(), before);
                    break;
                }
                EXPECT_EQ(rc, -1);
                EXPECT_EQ(import.held(), before);
            }
        }
    }
}

// New records take their ids by the one rule: above every id the year
// holds or names within the reader's limit, else the lowest free one, else
// the import is refused with nothing added. The year's records keep theirs.
TEST_P(ImportTest, NewRecordsTakeIdsNothingHoldsOrNames)
{
    insert("INSERT INTO tut VALUES (1, 'A', 'A', 'A'), (2, 'B', 'B', 'B')");
    insert("INSERT INTO br VALUES ('Computing', 'VSP', 7)");
    insert("INSERT INTO stud VALUES (1, 'Kos', 'Ana', 'RIT', 1, 7), (2, 'Bor', 'Jan', 'RIT', 1, 7)");
    insert("INSERT INTO crs VALUES ('1', 'Algorithms', 'ALG', 7), ('1', 'Logic', 'LOG', 7)");
    struct Year {
        const char *what;
        int held;       // the id of the year's second record of the kind
        int reference;  // what a record of the year names of the kind
        int limit;      // the rule's limit (MAX_RECORD_ID but for the refusal)
    };
    const Year years[] = {
        {"ordinary", 2, 1, MAX_RECORD_ID},
        {"an id at 999,999,999", 999999999, 1, MAX_RECORD_ID},
        {"an id at 1,999,999,998", 1999999998, 1, MAX_RECORD_ID},
        {"an id at 1,999,999,999", 1999999999, 1, MAX_RECORD_ID},
        {"a reference at 2,147,483,647", 2, INT_MAX, MAX_RECORD_ID},
        {"a negative id", -1, 1, MAX_RECORD_ID},
        {"no id left", 2, 1, 3},
    };
    struct Import {
        const char *name;
        int added;  // records a clean run adds
        std::function<int()> run;
        std::function<std::vector<int>()> ids;  // of the kind, in array (or map) order
    };
    auto arrayIds = [](auto *array, int count) {
        std::vector<int> ids;
        for (int i = 0; i < count; i++)
            ids.push_back(array[i].id);
        return ids;
    };
    const Import imports[] = {
        {"tutors", 2, [] { return importTutorsFromDatabase(tutorArray, tutorCount); },
         [&] { return arrayIds(tutorArray, tutorCount); }},
        {"students", 2, [] { return importStudentsFromDatabase(studentArray, studentCount, 7); },
         [&] { return arrayIds(studentArray, studentCount); }},
        {"branches", 4, [] { return importBranchesFromDatabase(branchArray, branchCount, 7); },
         [&] { return arrayIds(branchArray, branchCount); }},
        {"courses", 2, [] { return importCoursesFromDatabase(&courseMap, 7, 7, branchArray, branchCount); },
         [] { return std::vector<int>(courseMap.ids, courseMap.ids + courseMap.count); }},
    };
    for (const Import &import : imports) {
        for (const Year &year : years) {
            SCOPED_TRACE(std::string(import.name) + ", " + year.what);
            allocDataModel();
            // Two records of each kind, and records naming one of each.
            for (int k = 0; k < 2; k++) {
                const int id = k == 0 ? 1 : year.held;
                tutorArray[tutorCount].id = import.name == std::string("tutors") ? id : k + 1;
                setFixedText(tutorArray[tutorCount].surname, "T" + std::to_string(k));
                tutorArray[tutorCount++].code = "T" + std::to_string(k);
                studentArray[studentCount].id = import.name == std::string("students") ? id : k + 1;
                studentArray[studentCount].enrol_num = 900 + k;
                setFixedText(studentArray[studentCount++].surname, "S" + std::to_string(k));
                branchArray[branchCount] = Branch{};
                branchArray[branchCount].id = import.name == std::string("branches") ? id : k + 1;
                setFixedText(branchArray[branchCount].code, k == 0 ? "RIT" : "OTH");
                branchArray[branchCount++].year = 1;
                Course *course = allocCourse(import.name == std::string("courses") ? id : k + 1);
                course->name = std::string("C") + std::to_string(k);
                course->code = std::string("C") + std::to_string(k);
                AddElement(&courseMap, course->id, course);
            }
            Course *first = getCourseById(1);
            CoursePart *part = allocCoursePart(1, first);
            AddElement(&first->courseParts, 1, part);
            Turn *turn = allocTurn(1, part);
            AddElement(&part->turns, 1, turn);
            AddToIntList(&turn->tutors, import.name == std::string("tutors") ? year.reference : 1);
            groupArray[0].id = 1;
            groupArray[0].branch_id = import.name == std::string("branches") ? year.reference : 1;
            groupCount = 1;
            ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
            lesson->course_id = import.name == std::string("courses") ? year.reference : 1;
            std::set<long long> claimed;
            for (int id : import.ids())
                claimed.insert(id);
            claimed.insert(year.reference);
            const std::vector<int> before = import.ids();

            connect();
            const int old = setNewIdLimit(year.limit);
            const int rc = import.run();
            setNewIdLimit(old);
            disconnectImportDatabase();
            std::vector<int> after = import.ids();
            if (year.limit < MAX_RECORD_ID) {
                EXPECT_EQ(rc, -1);
                EXPECT_EQ(after, before);
                continue;
            }
            ASSERT_EQ(rc, 0);
            ASSERT_EQ(after.size(), before.size() + import.added);
            // The year's records keep their ids (the course map keeps them sorted).
            for (int id : before)
                EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;
            std::set<int> added;
            for (int id : after) {
                if (std::find(before.begin(), before.end(), id) != before.end())
                    continue;
                EXPECT_GE(id, 1);
                EXPECT_LE(id, MAX_RECORD_ID);
                EXPECT_EQ(claimed.count(id), 0u) << id << " was held or named";
                EXPECT_TRUE(added.insert(id).second) << id << " handed out twice";
            }
            EXPECT_EQ(added.size(), static_cast<std::size_t>(import.added));
        }
    }
}

TEST_P(ImportTest, AFailedConnectIsLoggedAndLeavesNoConnection)
{
    // The password as the connection string writes it, and as a driver's
    // message would repeat it. On the server the wrong password is really
    // refused at the login; the SQLite file does not exist.
    struct Case {
        const char *written, *secret;
    };
    for (const Case &c : {Case{"PWD=hunter22;", "hunter22"}, Case{"pwd = {hun;ter22};", "hun;ter22"},
                          Case{"Password={a}}b;c}", "a}b;c"}}) {
        SCOPED_TRACE(c.written);
        std::string connection;
        if (GetParam() == Engine::SQLite) {
            connection = "Driver=SQLite3;Database=" + folder().path() + "/none/missing.db;NoCreat=1;" + c.written;
        } else {
            connection = postgresConnectionString("postgres");
            const std::string real = "Pwd=" + postgresPassword() + ";";
            connection.replace(connection.find(real), real.size(), c.written);
        }
        writeSettings("[connection]\nimport_db_conn_str=" + connection + "\n[logging]\nlogger=1\n");
        EXPECT_EQ(connectImportDatabase(), -1);
        EXPECT_FALSE(importConnection().isConnected());
        EXPECT_NE(logText().find("Connection could not be established\n\n"), std::string::npos) << logText();
        if (GetParam() == Engine::PostgreSQL) {
            // Refused by the server: a wrong password, or none where the
            // driver does not know the key as written.
            const std::string &error = dbLastErrorUtf8();
            EXPECT_TRUE(error.find("password authentication failed") != std::string::npos ||
                        error.find("no password supplied") != std::string::npos)
                << error;
        }
        EXPECT_EQ(logText().find(c.secret), std::string::npos);
        EXPECT_EQ(dbLastErrorUtf8().find(c.secret), std::string::npos);
        EXPECT_EQ(maskSecrets(std::string("login refused for ") + c.secret + "."),
                  std::string("login refused for ") + SQL_SECRET_MASK + ".");
    }
}

TEST_P(ImportTest, WithTheLoggerOffTheLogIsCreatedButStaysEmpty)
{
    useStatements(STATEMENTS, 0);
    connect();
    EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount), 0);
    EXPECT_EQ(disconnectImportDatabase(), 0);
    EXPECT_TRUE(std::ifstream(folder().path() + "/sql.log").good());
    EXPECT_EQ(logText(), "");
}

// "Москва", "Ωmega" and the like: every letter the code page lacks is one '?'.
const char *const MOSKVA = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
const char *const IVAN = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";
const char *const OMEGA = "\xCE\xA9mega";
const char *const PETROV = "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
const char *const FIZ = "\xD0\xA4\xD0\x98\xD0\x97";         // ФИЗ
const char *const HIM = "\xD0\xA5\xD0\x98\xD0\x9C";         // ХИМ: "???" as well
const char *const MAT_ZH = "MAT\xD0\x96";                    // MATЖ
const char *const RACUNALNISTVO = "Ra\xC4\x8Dunalni\xC5\xA1tvo";  // Windows-1250 has č and š

// Letters Windows-1250 has no place for, and keys an earlier row or a
// record of the year already holds: the records, and the closing message the
// planner reads, word for word, in the English texts.
TEST_P(ImportTest, LettersThatBecomeQuestionMarksAndRepeatedKeysAreNamedInTheClosingMessage)
{
    runScript(source_, KEYED_SCHEMA);
    useStatements(KEYED_STATEMENTS);
    struct Case {
        const char *name;
        std::string rows;                // the source rows
        std::function<void()> held;      // what the year holds before
        std::function<int(DbImportReport &)> run;
        std::function<std::vector<std::string>()> added;  // one record a line: "a|b|c"
        std::vector<std::string> expectedRecords;
        std::string expectedMessage;
    };
    const Case cases[] = {
        {"tutors",
         std::string("INSERT INTO ktut VALUES (1, '") + IVAN + "', '" + MOSKVA + "', 'IM'), (2, 'Bor', 'Kos', 'IM'), "
             "(3, '" + OMEGA + "', 'Novak', NULL), (4, 'Eva', 'Held', 'HX'), (5, 'Ida', 'Blank', ''), "
             "(6, 'Iva', 'Blank', '')",
         [] {
             tutorArray[0].id = 1;
             tutorArray[0].code = "HX";
             tutorCount = 1;
         },
         [](DbImportReport &report) { return importTutorsFromDatabase(tutorArray, tutorCount, &report); },
         [] {
             std::vector<std::string> records;
             for (int i = 1; i < tutorCount; i++)
                 records.push_back(std::string(tutorArray[i].name) + "|" + tutorArray[i].surname + "|" +
                                   tutorArray[i].code.value_or("~"));
             return records;
         },
         // An empty code is no key: both empty codes are taken.
         {"????|??????|IM", "?mega|Novak|~", "Ida|Blank|", "Iva|Blank|"},
         "The import has finished.\n\n"
         "4 records were added.\n\n"
         "2 rows were left out: their enrolment number or code is already held, among them:\n"
         "row 2: code \"IM\" is held by row 1\n"
         "row 4: code \"HX\" is held by a tutor of the year\n\n"
         "In 2 rows a text held letters the program cannot show; each became ?, among them:\n"
         "row 1: first name, surname\n"
         "row 3: first name"},
        // One of each kind: every sentence in its form for one.
        {"students",
         std::string("INSERT INTO kstud VALUES (1, 63000001, '") + PETROV + "', 'Ana', 'RIT', 1), "
             "(2, 63000001, 'Kos', 'Jan', 'RIT', 1), (3, 63000002, '" + std::string(40, 'x') + "', 'Eva', 'RIT', 2), "
             "(4, NULL, 'No', 'Number', 'RIT', 1), (5, 63000009, 'Zupan', 'Iva', 'RIT', 1)",
         // The holder of a number is named as the student file import names it.
         [] {
             studentArray[0].id = 1;
             studentArray[0].enrol_num = 63000009;
             setFixedText(studentArray[0].surname, "Kova\xE8");  // Kovač in Windows-1250
             setFixedText(studentArray[0].name, "Ana");
             studentCount = 1;
         },
         [](DbImportReport &report) { return importStudentsFromDatabase(studentArray, studentCount, 100, &report); },
         [] {
             std::vector<std::string> records;
             for (int i = 0; i < studentCount; i++)
                 records.push_back(std::to_string(studentArray[i].enrol_num) + "|" + studentArray[i].surname);
             return records;
         },
         {"63000009|Kova\xE8", "63000001|??????", "63000002|" + std::string(STUDENT_SURNAME_LENGTH, 'x')},
         "The import has finished.\n\n"
         "2 records were added.\n\n"
         "1 row could not be taken and was left out:\n"
         "row 4: enrolment number is missing\n\n"
         "2 rows were left out: their enrolment number or code is already held, among them:\n"
         "row 2: enrolment number 63000001 is held by row 1\n"
         "row 5: enrolment number 63000009 is held by Kova\xE8 Ana\n\n"
         "In 1 row a text was longer than its field and was cut:\n"
         "row 3: surname\n\n"
         "In 1 row a text held letters the program cannot show; each became ?:\n"
         "row 1: surname"},
        // ФИЗ and ХИМ both become "???": the second is a repeat of the first.
        {"branches",
         std::string("INSERT INTO kbr VALUES (1, '") + RACUNALNISTVO + "', 'RIT'), (2, 'Fizika', '" + FIZ + "'), "
             "(3, 'Kemija', '" + HIM + "'), (4, 'Copy', 'RIT'), (5, 'Old', 'OLD')",
         [] { holdBranch(1, "OLD", 3); },
         [](DbImportReport &report) { return importBranchesFromDatabase(branchArray, branchCount, 100, &report); },
         [] {
             std::vector<std::string> records;
             for (int i = 1; i < branchCount; i += 4)
                 records.push_back(std::string(branchArray[i].name) + "|" + branchArray[i].code);
             return records;
         },
         {"Ra\xE8unalni\x9Atvo|RIT", "Fizika|???"},
         "The import has finished.\n\n"
         "8 records were added.\n\n"
         "3 rows were left out: their enrolment number or code is already held, among them:\n"
         "row 3: code \"???\" is held by row 2\n"
         "row 4: code \"RIT\" is held by row 1\n"
         "row 5: code \"OLD\" is held by a branch of the year\n\n"
         "In 1 row a text held letters the program cannot show; each became ?:\n"
         "row 2: code"},
        // MATЖ keeps its branch though the stored code is MAT?; a branch
        // code that became "???" names no branch and is told, as the
        // course that goes without that branch is.
        {"courses",
         std::string("INSERT INTO kcrs VALUES (1, '1', 'Matematika', '") + MAT_ZH + "'), (2, '1', 'Fizika', 'FIZ'), "
             "(3, '1', 'Fizika 2', 'FIZ'), (4, '1', 'Old', 'OLD'), (5, '1', 'Logika', NULL), (6, '1', 'Etika', NULL);\n"
             "INSERT INTO kcrs_br VALUES ('" + MAT_ZH + "', 'RIT', 100), ('FIZ', '" + HIM + "', 100), ('FIZ', 'RIT', 100)",
         [] {
             holdBranch(1, "RIT", 1);
             Course *old = allocCourse(1);
             old->name = "Held";
             old->code = "OLD";
             ASSERT_EQ(AddElement(&courseMap, 1, old), MAP_ADDED);
         },
         [](DbImportReport &report) {
             return importCoursesFromDatabase(&courseMap, 100, 100, branchArray, branchCount, &report);
         },
         [] {
             std::vector<std::string> records;
             for (int i = 1; i < courseMap.count; i++) {
                 const Course *c = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
                 std::string branches;
                 for (int k = 0; k < c->branches.count; k++)
                     branches += " " + std::to_string(c->branches.items[k]);
                 records.push_back(c->name.value_or("~") + "|" + c->code.value_or("~") + "|" + branches);
             }
             return records;
         },
         // Courses without a code have no key: both are taken.
         {"Matematika|MAT?| 1", "Fizika|FIZ| 1", "Logika|~|", "Etika|~|"},
         "The import has finished.\n\n"
         "4 records were added.\n\n"
         "2 rows were left out: their enrolment number or code is already held, among them:\n"
         "row 3: code \"FIZ\" is held by row 2\n"
         "row 4: code \"OLD\" is held by a course of the year\n\n"
         "In 2 rows a text held letters the program cannot show; each became ?, among them:\n"
         "row 1: code\n"
         "row 2: branch code \"???\" (names no branch)\n\n"
         "In 1 course row a branch code names no branch of that year of study; the course was added without it:\n"
         "row 2: branch code \"???\""},
    };
    const DbImportTexts texts = englishTexts();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        allocDataModel();
        c.held();
        insert(c.rows);
        connect();
        DbImportReport report;
        ASSERT_EQ(c.run(report), 0) << report.error;
        EXPECT_EQ(disconnectImportDatabase(), 0);
        EXPECT_EQ(c.added(), c.expectedRecords);
        EXPECT_EQ(dbImportClosingText(report, texts), c.expectedMessage);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ImportTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// Cases only a server can give.
class ImportServerTest : public ImportTest {};

// The server ends the session while the courses are read (the branch
// statement of the second course terminates its own backend): the import
// fails and not even the first course is added.
TEST_P(ImportServerTest, ALostConnectionInTheMiddleOfAnImportAddsNothing)
{
    insert("INSERT INTO crs VALUES ('1', 'Algorithms', 'ALG', 7), ('1', 'Logic', 'LOG', 7)");
    insert("INSERT INTO crs_br VALUES ('ALG', 'RIT', 7), ('LOG', 'RIT', 7)");
    useStatements("[sql]\nimport_courses=SELECT letnik, naziv, koda FROM crs WHERE leto = ? AND leto = ? ORDER BY naziv\n"
                  "import_course_branches=SELECT smer FROM crs_br WHERE predmet = ? AND leto = ? "
                  "AND (predmet <> 'LOG' OR pg_terminate_backend(pg_backend_pid()))\n");
    connect();
    DbImportReport report;
    EXPECT_EQ(importCoursesFromDatabase(&courseMap, 7, 7, branchArray, branchCount, &report), -1);
    EXPECT_EQ(courseMap.count, 0);
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(report.rows, 1);  // the first course had been read: it was in the middle
}

INSTANTIATE_TEST_SUITE_P(Server, ImportServerTest, ::testing::Values(Engine::PostgreSQL), engineParamName);

} // namespace
