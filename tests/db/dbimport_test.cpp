// The four imports on both engines: what a row becomes, the limits, the
// log, values that must not change a statement, and failures that must
// leave the year exactly as it was.
#include "db/exchangefixture.h"

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/map.h"
#include "model/records.h"
#include "storage/dbimport.h"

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
                  "import_courses=SELECT e, b, d FROM loose WHERE k <> 3 AND k < ? AND k < ? ORDER BY k\n"
                  "import_course_branches=SELECT d FROM loose WHERE d = ? AND k < ?\n");
    connect();
    DbImportReport report;
    ASSERT_EQ(importStudentsFromDatabase(studentArray, studentCount, 100, &report), 0) << report.error;
    ASSERT_EQ(studentCount, 1);
    EXPECT_EQ(studentArray[0].enrol_num, 63000002);
    EXPECT_EQ(studentArray[0].year, 3);
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(report.leftOut, 6);
    const std::vector<std::string> named = {
        "row 1: enrolment number 99999999999 is outside 0 to 2147483647",
        "row 2: year \"2a\" is not a whole number",
        "row 3: enrolment number is missing",
        "row 5: enrolment number -5 is outside 0 to 2147483647",
        "row 6: no first name and no surname",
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

    // Courses: the year of study is column 1 here.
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
    insert("INSERT INTO br VALUES ('Computing', 'RIT', 7)");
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
