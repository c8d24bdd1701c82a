// How the exchange connects: the SQLite driver's own wait for a locked file
// is kept short whatever the connection string says (the exchange waits on,
// where Stop reaches it), only for that driver as the driver manager names
// it; and a missing SQLite file is named with its folder.
#include "db/exchangefixture.h"

#include <filesystem>

namespace {

TEST(ExchangeConnectionString, OnlyTheSqliteDriverGetsItsLockWaitShortened)
{
    const std::string shortWait = "Timeout=" + std::to_string(DB_SQLITE_DRIVER_LOCK_WAIT_MS) + ";";
    struct Case {
        std::string given, connected;
    };
    const Case cases[] = {
        {"Driver=SQLite3;Database=a.db;", "Driver=SQLite3;Database=a.db;" + shortWait},
        {"Driver=SQLite3;Database=a.db", "Driver=SQLite3;Database=a.db;" + shortWait},
        // The installation's own wait cannot be ended by Stop: replaced.
        {"Driver=SQLite3;Timeout=100000;Database=a.db;", "Driver=SQLite3;Database=a.db;" + shortWait},
        {"Driver={SQLite3};Database={x;y.db}; timeout = 5;", "Driver={SQLite3};Database={x;y.db};" + shortWait},
        // Other drivers, whatever their databases are called.
        {"Driver={PostgreSQL Unicode};Server=/tmp;Database=sqlite_copy;",
         "Driver={PostgreSQL Unicode};Server=/tmp;Database=sqlite_copy;"},
        {"Driver={PostgreSQL Unicode};Database=x;Application=sqlite;Timeout=7;",
         "Driver={PostgreSQL Unicode};Database=x;Application=sqlite;Timeout=7;"},
        {"Driver=NoSuchDriver;Database=sqlite.db;", "Driver=NoSuchDriver;Database=sqlite.db;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(withSqliteLockWait(c.given), c.connected);
    }
}

class ConnectTest : public ExchangeTest {};

// The driver says only "connect failed": the message and the log name the
// file and the folder it was looked for in.
TEST_P(ConnectTest, AMissingSqliteFileIsNamedWithItsFolder)
{
    const std::string folderPath = std::filesystem::path(folder().path()).lexically_normal().string();
    struct Case {
        std::string database;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {folderPath + "/gone.db", {"The SQLite file gone.db was not found in the folder " + folderPath + "."}},
        {folderPath + "/nowhere/gone.db",
         {"The folder " + folderPath + "/nowhere of the SQLite file gone.db does not exist."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.database);
        writeSettings("[connection]\nexport_db_conn_str=Driver=SQLite3;Database=" + c.database +
                      ";NoCreat=1;\n[logging]\nlogger=1\n");
        ASSERT_EQ(connectExportDatabase(), -1);
        const std::string log = logText();
        for (const std::string &text : c.named) {
            EXPECT_NE(dbLastErrorUtf8().find(text), std::string::npos) << dbLastErrorUtf8();
            EXPECT_NE(log.find(text), std::string::npos) << log;
        }
        EXPECT_NE(dbLastErrorUtf8().find("export_db_conn_str"), std::string::npos) << dbLastErrorUtf8();
    }
}

// A disconnect that fails still lets the connection go: the log says why,
// the message holds the same reason, and the log is closed like after a
// disconnect that went well (another exchange may rename or open it next).
TEST_P(ConnectTest, AFailedDisconnectLogsItsReasonAndClosesTheLog)
{
    writeSettings("[connection]\nexport_db_conn_str=" + database("refused") + "\n[logging]\nlogger=1\n");
    ASSERT_EQ(connectExportDatabase(), 0) << dbLastErrorUtf8();
    ASSERT_TRUE(sqlLogOpen());
    dbtest::failNthCall(1, "08S01");
    EXPECT_EQ(disconnectExportDatabase(), -1);
    EXPECT_FALSE(exportConnection().isConnected());
    EXPECT_FALSE(sqlLogOpen());
    const std::string log = logText();
    const std::size_t line = log.find("Error while disconnecting");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("injected failure", line), std::string::npos) << log;
    EXPECT_NE(dbLastErrorUtf8().find("injected failure"), std::string::npos) << dbLastErrorUtf8();
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, ConnectTest, ::testing::Values(Engine::SQLite), engineParamName);

} // namespace
