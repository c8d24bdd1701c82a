// The settings file and the log as a user meets them: a missing file or a
// driver that cannot work is named in the message, passwords are masked
// where they stand and nowhere else, and "sql.log" stays bounded.
#include "db/exchangefixture.h"

#include <filesystem>

namespace {

class SettingsTest : public ExchangeTest {};

TEST_P(SettingsTest, ConnectFailuresNameWhatToChange)
{
    // No settings file at all: the file and the folder it was looked for in.
    EXPECT_EQ(connectImportDatabase(), -1);
    const std::string missing = dbLastErrorUtf8();
    EXPECT_NE(missing.find("dbsettings.ini was not found"), std::string::npos) << missing;
    EXPECT_NE(missing.find(std::filesystem::path(folder().path()).lexically_normal().string()), std::string::npos)
        << missing;
    EXPECT_NE(missing.find("import_db_conn_str"), std::string::npos) << missing;

    // The ANSI PostgreSQL driver, by name: refused before it is tried, with
    // the driver to use instead.
    writeSettings("[connection]\nexport_db_conn_str=Driver={PostgreSQL ANSI};Server=localhost;Database=x;\n");
    EXPECT_EQ(connectExportDatabase(), -1);
    EXPECT_NE(dbLastErrorUtf8().find("Driver={PostgreSQL Unicode}"), std::string::npos) << dbLastErrorUtf8();
    EXPECT_FALSE(exportConnection().isConnected());

    // A file without the key.
    writeSettings("[connection]\nimport_db_conn_str=x\n");
    EXPECT_EQ(connectExportDatabase(), -1);
    EXPECT_EQ(dbLastErrorUtf8(), "dbsettings.ini has no export_db_conn_str in section [connection]");
}

TEST_P(SettingsTest, TheTimeoutIsReadAndKeptWithinItsRange)
{
    struct Case {
        const char *line;
        int seconds;
    };
    for (const Case &c : {Case{"", DB_DEFAULT_TIMEOUT_SECONDS}, Case{"timeout=3\n", 3}, Case{"timeout=0\n", 1},
                          Case{"timeout=999999\n", 3600}, Case{"timeout=soon\n", DB_DEFAULT_TIMEOUT_SECONDS}}) {
        SCOPED_TRACE(c.line);
        writeSettings(std::string("[connection]\n") + c.line);
        DbSettings settings;
        ASSERT_EQ(readDbSettings(settings), 0);
        EXPECT_EQ(settings.timeoutSeconds, c.seconds);
    }
}

// A short password masks its own value and the places a database repeats
// it as a word, never the same letters inside other words.
TEST_P(SettingsTest, APasswordIsMaskedWhereItStandsOnly)
{
    writeSettings("[connection]\nimport_db_conn_str=Driver=SQLite3;Database=" + folder().path() +
                  "/none/a.db;NoCreat=1;PWD=an;\n[logging]\nlogger=1\n");
    EXPECT_EQ(connectImportDatabase(), -1);
    const std::string mask = SQL_SECRET_MASK;
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {
        {"unable to open database file an.db", "unable to open database file " + mask + ".db"},
        {"cannot answer: another transaction", "cannot answer: another transaction"},
        {"Driver=SQLite3;PWD=an;Server=x", "Driver=SQLite3;PWD=" + mask + ";Server=x"},
        {"pwd = {x;}}y} and Password=other;", "pwd = " + mask + " and Password=" + mask + ";"},
        {"password authentication failed", "password authentication failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(maskSecrets(c.text), c.shown);
    }
    EXPECT_EQ(logText().find("PWD=an;"), std::string::npos) << logText();

    // A secret value of a statement is masked in its own place; a name that
    // reads the same is not.
    SqlCall call{"insert into izvajalec (Ime, Geslo) values (?, ?)", {sqlText("Ana"), sqlSecretText("Ana")}};
    EXPECT_EQ(describeSqlCall(call), call.sql + "  -- values: 'Ana', " + mask);
    EXPECT_EQ(maskSecrets("duplicate key (geslo)=(Ana)", &call), "duplicate key (geslo)=(" + mask + ")");
}

TEST_P(SettingsTest, TheLogStaysBelowItsLimit)
{
    const std::string log = folder().path() + "/sql.log";
    const std::string old = folder().path() + "/" + SQL_LOG_OLD_FILE;
    // A log already full when the exchange starts becomes the old one.
    std::ofstream(log) << std::string(SQL_LOG_LIMIT_BYTES, 'x');
    writeSettings("[connection]\nimport_db_conn_str=" + database("log") + "\n[logging]\nlogger=1\n");
    ASSERT_EQ(connectImportDatabase(), 0) << dbLastErrorUtf8();
    EXPECT_EQ(std::filesystem::file_size(old), static_cast<std::uintmax_t>(SQL_LOG_LIMIT_BYTES));
    EXPECT_LT(std::filesystem::file_size(log), 100u);
    // One filling up while it is written is begun anew as well.
    const std::string line(1000, 'y');
    for (int i = 0; i < 1100; i++)
        logSql(line);
    EXPECT_LT(std::filesystem::file_size(log), static_cast<std::uintmax_t>(SQL_LOG_LIMIT_BYTES));
    EXPECT_LE(std::filesystem::file_size(old), static_cast<std::uintmax_t>(SQL_LOG_LIMIT_BYTES) + 1100);
    EXPECT_EQ(disconnectImportDatabase(), 0);
}

INSTANTIATE_TEST_SUITE_P(SQLiteFile, SettingsTest, ::testing::Values(Engine::SQLite), engineParamName);

} // namespace
