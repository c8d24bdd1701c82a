// The database exchange speaks one encoding whatever the locale the program
// runs in: statements, values, connection strings and error messages with
// Slovenian letters cross unchanged on both engines, both in the UTF-8 locale
// a desktop gives the program and in "C", and no NUL character ever reaches
// a message or the log.
#include "db/exchangefixture.h"

#include "model/records.h"
#include "platform/odbcdriver.h"
#include "storage/dbimport.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// "Čebelar", "Šuštar", "Žiga" and a missing table "učilnica_čšž" in UTF-8.
const std::string CEBELAR = "\xC4\x8C" "ebelar";
const std::string SUSTAR = "\xC5\xA0" "u\xC5\xA1tar";
const std::string ZIGA = "\xC5\xBD" "iga";
const std::string MISSING_TABLE = "u\xC4\x8Dilnica_\xC4\x8D\xC5\xA1\xC5\xBE";
const std::string LETTERS = "\xC4\x8D\xC5\xA1\xC5\xBE";

using LocaleCase = std::tuple<Engine, const char *>;

std::string caseName(const ::testing::TestParamInfo<LocaleCase> &info)
{
    std::string locale = std::get<1>(info.param);
    return std::string(engineName(std::get<0>(info.param))) + "_" + (locale == "C" ? "C" : "UTF8");
}

bool validUtf8WithoutNul(const std::string &text)
{
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return false;
        std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (extra == 9 || i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; k++)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// The whole process in the locale of the case, as the desktop would start
// the program: in the environment (drivers read it there) and set from it;
// the previous one back at the end.
class LocaleTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        SKIP_IF_NO_ENGINE(engine());
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char *value = std::getenv(name);
            environment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("LC_ALL", std::get<1>(GetParam()), 1);
        setenv("LANG", std::get<1>(GetParam()), 1);
        unsetenv("LC_CTYPE");
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr)
            << "the locale " << std::get<1>(GetParam()) << " is not installed";
    }
    void TearDown() override
    {
        for (const auto &[name, value] : environment_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        if (!previous_.empty())
            std::setlocale(LC_ALL, previous_.c_str());
    }
    Engine engine() const { return std::get<0>(GetParam()); }
    std::string database(const std::string &name)
    {
        // One database per case: the same test runs under every locale.
        std::string locale = std::get<1>(GetParam());
        return freshDatabase(engine(), name + (locale == "C" ? "_c" : "_utf8"));
    }

private:
    std::string previous_;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_;
};

TEST_P(LocaleTest, StatementsValuesAndErrorsKeepTheirLetters)
{
    std::string cs = database("letters");
    ASSERT_FALSE(cs.empty());
    runScript(cs, "CREATE TABLE t (literal VARCHAR(40), bound VARCHAR(40));");

    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS) << connection.lastError().text;
    // A letter in the statement itself, and one in a bound value.
    DbStatement insert(connection);
    ASSERT_EQ(insert.prepare("INSERT INTO t VALUES ('" + CEBELAR + "', ?)"), DB_SUCCESS) << insert.lastError().text;
    ASSERT_EQ(insert.bindText(1, SUSTAR), DB_SUCCESS);
    ASSERT_NE(insert.execute(), DB_FAILURE) << insert.lastError().text;

    DbStatement select(connection);
    ASSERT_EQ(select.prepare("SELECT literal, bound FROM t WHERE literal = '" + CEBELAR + "' AND bound = ?"),
              DB_SUCCESS);
    ASSERT_EQ(select.bindText(1, SUSTAR), DB_SUCCESS);
    ASSERT_EQ(select.execute(), DB_SUCCESS) << select.lastError().text;
    ASSERT_EQ(select.fetch(), DB_SUCCESS) << "the statement's letters did not reach the database as written";
    std::optional<std::string> literal, bound;
    ASSERT_EQ(select.getText(1, literal), DB_SUCCESS);
    ASSERT_EQ(select.getText(2, bound), DB_SUCCESS);
    EXPECT_EQ(literal, CEBELAR);
    EXPECT_EQ(bound, SUSTAR);
    EXPECT_EQ(select.fetch(), DB_NO_DATA);
    select.closeCursor();

    // The database's message names the table as it was written, read whole
    // and with nothing after it.
    DbStatement missing(connection);
    int rc = missing.prepare("SELECT * FROM " + MISSING_TABLE);
    if (rc == DB_SUCCESS)
        rc = missing.execute();
    ASSERT_EQ(rc, DB_FAILURE);
    const std::string &text = missing.lastError().text;
    EXPECT_NE(text.find(MISSING_TABLE), std::string::npos) << text;
    EXPECT_TRUE(validUtf8WithoutNul(text)) << text;
    EXPECT_EQ(missing.lastError().sqlState.size(), 5u);
    EXPECT_EQ(connection.disconnect(), DB_SUCCESS);
}

// A database whose name holds letters: an SQLite file in a folder and of a
// name with letters (the file is made under exactly that name), a server's
// database named with them.
TEST_P(LocaleTest, AConnectionStringWithLettersReachesItsDatabase)
{
    std::string cs;
    std::string file;
    TempFolder folder;
    if (engine() == Engine::SQLite) {
        std::string sub = folder.path() + "/mapa " + LETTERS;
        ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
        file = sub + "/urnik_" + LETTERS + ".db";
        cs = "Driver=SQLite3;Database=" + file + ";";
    } else {
        std::string name = "urnik_" + LETTERS + (std::string(std::get<1>(GetParam())) == "C" ? "_c" : "_utf8");
        DbConnection admin;
        ASSERT_EQ(admin.connect(postgresConnectionString("postgres")), DB_SUCCESS) << admin.lastError().text;
        admin.execute("DROP DATABASE IF EXISTS \"" + name + "\"");
        ASSERT_EQ(admin.execute("CREATE DATABASE \"" + name + "\""), DB_SUCCESS) << admin.lastError().text;
        cs = postgresConnectionString(name);
    }
    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS) << connection.lastError().text;
    ASSERT_EQ(connection.execute("CREATE TABLE t (name VARCHAR(20))"), DB_SUCCESS) << connection.lastError().text;
    EXPECT_EQ(connection.disconnect(), DB_SUCCESS);
    if (!file.empty()) {
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0) << "no file named " << file;
    } else {
        EXPECT_EQ(queryRows(cs, "SELECT current_database()", 1),
                  std::vector<std::string>{"urnik_" + LETTERS +
                                           (std::string(std::get<1>(GetParam())) == "C" ? "_c" : "_utf8")});
    }
}

// The tutor import as a planner runs it: a statement from "dbsettings.ini"
// holding letters, rows holding letters, then a statement naming a table
// that is not there. The log and the message carry every letter, no NUL.
TEST_P(LocaleTest, AnImportStatementWithLettersRunsAndItsErrorIsLoggedWhole)
{
    std::string cs = database("import");
    ASSERT_FALSE(cs.empty());
    runScript(cs, "CREATE TABLE tut (n INTEGER, ime VARCHAR(40), priimek VARCHAR(40), koda VARCHAR(10));");
    runScript(cs, "INSERT INTO tut VALUES (1, '" + ZIGA + "', '" + CEBELAR + "', 'ZC'), (2, 'Ana', '" + SUSTAR +
                      "', NULL);");
    TempFolder folder;
    setDbExchangeFolder(folder.path());
    allocDataModel();
    auto settings = [&](const std::string &statement) {
        std::ofstream(folder.path() + "/dbsettings.ini")
            << "[connection]\nimport_db_conn_str=" << cs << "\n[logging]\nlogger=1\n[sql]\nimport_tutors=" << statement
            << "\n";
    };
    auto logText = [&] {
        std::ifstream in(folder.path() + "/sql.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    const std::string statement =
        "SELECT ime, priimek, koda FROM tut WHERE priimek <> '" + ZIGA + "' AND ime <> '" + LETTERS + "' ORDER BY n";
    settings(statement);
    ASSERT_EQ(connectImportDatabase(), 0) << dbLastErrorUtf8();
    DbImportReport report;
    EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), 0) << report.error;
    EXPECT_EQ(disconnectImportDatabase(), 0);
    ASSERT_EQ(tutorCount, 2);
    EXPECT_STREQ(tutorArray[0].name, "\x8Eiga");  // the program's own letters
    EXPECT_STREQ(tutorArray[0].surname, "\xC8" "ebelar");
    EXPECT_STREQ(tutorArray[1].surname, "\x8Au\x9Atar");
    EXPECT_NE(logText().find(statement + "\n--------\n"), std::string::npos) << logText();

    settings("SELECT ime, priimek, koda FROM " + MISSING_TABLE);
    ASSERT_EQ(connectImportDatabase(), 0) << dbLastErrorUtf8();
    report = DbImportReport();
    EXPECT_EQ(importTutorsFromDatabase(tutorArray, tutorCount, &report), -1);
    disconnectImportDatabase();
    EXPECT_EQ(tutorCount, 2);
    EXPECT_NE(report.error.find(MISSING_TABLE), std::string::npos) << report.error;
    EXPECT_TRUE(validUtf8WithoutNul(report.error)) << report.error;
    EXPECT_NE(dbLastErrorUtf8().find(MISSING_TABLE), std::string::npos) << dbLastErrorUtf8();
    // On the screen in the program's letters: "učilnica_čšž".
    EXPECT_NE(dbLastErrorText().find("u\xE8ilnica_\xE8\x9A\x9E"), std::string::npos) << dbLastErrorText();
    const std::string log = logText();
    EXPECT_NE(log.find("SQL error\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find(MISSING_TABLE), std::string::npos) << log;
    EXPECT_EQ(log.find('\0'), std::string::npos) << "a NUL in the log";
    EXPECT_TRUE(validUtf8WithoutNul(log)) << log;

    closeSqlLogFile();
    setDbExchangeFolder("");
    freeDataModel();
}

// Which entry point a connection string is connected through: the wide one
// for a driver that has it (so PostgreSQL's talks UTF-8 to its server), the
// 8-bit one for a driver that has not (so a path with letters reaches
// SQLite's whole).
TEST(DriverEntryPoints, WideOnlyForDriversThatHaveIt)
{
    struct Case {
        const char *connectionString;
        bool wide;
    } cases[] = {
        {"Driver=SQLite3;Database=/tmp/x.db;", false},
        {"driver = {SQLite3} ; Database=/tmp/x.db", false},
        {"Driver=PostgreSQL Unicode;Server=localhost;", true},
        {"Database={a;b};DRIVER={PostgreSQL Unicode};", true},
        {"Driver=PostgreSQL ANSI;Server=localhost;", false},
        // Unknown: the wide connect, which serves every ASCII string.
        {"Driver=No Such Driver;", true},
        {"DSN=no_such_source;", true},
        {"", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connectionString);
        EXPECT_EQ(odbcDriverIsWide(nullptr, c.connectionString), c.wide);
    }
}

INSTANTIATE_TEST_SUITE_P(EnginesAndLocales, LocaleTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values("C.UTF-8", "C")),
                         caseName);

}  // namespace
