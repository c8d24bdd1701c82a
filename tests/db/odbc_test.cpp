// The database toolkit on both engines: texts in and out unchanged, NULLs
// told apart from empty texts, dates as dates, transactions, and a
// connect that gives up on a server that never answers.
#include "db/dbfixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

// The rows of table t, read over `connection`; nothing when they cannot be.
std::optional<long long> rowsOfT(DbConnection &connection)
{
    DbStatement count(connection);
    std::optional<long long> n;
    if (count.prepare("SELECT count(*) FROM t") != DB_SUCCESS || count.execute() != DB_SUCCESS ||
        count.fetch() != DB_SUCCESS || count.getInt(1, n) != DB_SUCCESS)
        return std::nullopt;
    return n;
}

class ToolkitTest : public ::testing::TestWithParam<Engine> {};

TEST_P(ToolkitTest, TextsNullsAndDatesComeBackAsTheyWent)
{
    REQUIRE_ENGINE(GetParam());
    std::string cs = freshDatabase(GetParam(), "toolkit_roundtrip");
    ASSERT_FALSE(cs.empty());
    runScript(cs, "CREATE TABLE t (id INTEGER, name VARCHAR(40), day DATE);");

    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS) << connection.lastError().text;
    DbStatement insert(connection);
    ASSERT_EQ(insert.prepare("INSERT INTO t (id, name, day) VALUES (?, ?, ?)"), DB_SUCCESS);
    EXPECT_EQ(insert.parameterCount(), 3);
    struct Row {
        long long id;
        std::optional<std::string> name;
    };
    // A quote, letters outside ASCII (UTF-8), an empty text and a NULL.
    const std::vector<Row> rows = {{1, "O'Brien \xC4\x8C\xC5\xA1\xC5\xBE"}, {2, ""}, {3, std::nullopt}};
    for (const Row &row : rows) {
        ASSERT_EQ(insert.bindInt(1, row.id), DB_SUCCESS);
        ASSERT_EQ(insert.bindText(2, row.name), DB_SUCCESS);
        ASSERT_EQ(insert.bindDate(3, {2025, 10, 6}), DB_SUCCESS);
        ASSERT_NE(insert.execute(), DB_FAILURE) << insert.lastError().text;
    }

    DbStatement select(connection);
    ASSERT_EQ(select.prepare("SELECT id, name, day FROM t ORDER BY id"), DB_SUCCESS);
    ASSERT_EQ(select.execute(), DB_SUCCESS) << select.lastError().text;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        ASSERT_EQ(select.fetch(), DB_SUCCESS) << select.lastError().text;
        std::optional<long long> id;
        std::optional<std::string> name, day;
        ASSERT_EQ(select.getInt(1, id), DB_SUCCESS);
        ASSERT_EQ(select.getText(2, name), DB_SUCCESS);
        ASSERT_EQ(select.getText(3, day), DB_SUCCESS);
        EXPECT_EQ(id, row.id);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(day, std::optional<std::string>("2025-10-06"));
    }
    EXPECT_EQ(select.fetch(), DB_NO_DATA);
    EXPECT_EQ(select.closeCursor(), DB_SUCCESS);

    // Deleting from an empty result is no error, whatever the driver says.
    DbStatement none(connection);
    ASSERT_EQ(none.prepare("DELETE FROM t WHERE id < 0"), DB_SUCCESS);
    EXPECT_NE(none.execute(), DB_FAILURE);
    EXPECT_EQ(connection.disconnect(), DB_SUCCESS);
}

TEST_P(ToolkitTest, LongTextsAreReadWhole)
{
    REQUIRE_ENGINE(GetParam());
    std::string cs = freshDatabase(GetParam(), "toolkit_long");
    ASSERT_FALSE(cs.empty());
    runScript(cs, "CREATE TABLE t (name VARCHAR(4000));");
    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
    std::string longText;
    for (int i = 0; i < 700; i++)
        longText += "\xC5\xBE" "a";  // a two-byte letter on every chunk boundary sooner or later
    DbStatement insert(connection);
    ASSERT_EQ(insert.prepare("INSERT INTO t VALUES (?)"), DB_SUCCESS);
    ASSERT_EQ(insert.bindText(1, longText), DB_SUCCESS);
    ASSERT_NE(insert.execute(), DB_FAILURE) << insert.lastError().text;
    DbStatement select(connection);
    ASSERT_EQ(select.prepare("SELECT name FROM t"), DB_SUCCESS);
    ASSERT_EQ(select.execute(), DB_SUCCESS);
    ASSERT_EQ(select.fetch(), DB_SUCCESS);
    std::optional<std::string> back;
    ASSERT_EQ(select.getText(1, back), DB_SUCCESS);
    EXPECT_EQ(back, longText);
}

TEST_P(ToolkitTest, DisconnectInsideATransactionRollsBackAndFreesTheConnection)
{
    REQUIRE_ENGINE(GetParam());
    std::string cs = freshDatabase(GetParam(), "toolkit_txn");
    ASSERT_FALSE(cs.empty());
    runScript(cs, "CREATE TABLE t (id INTEGER);");
    {
        DbConnection connection;
        ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
        ASSERT_EQ(connection.beginTransaction(), DB_SUCCESS);
        ASSERT_EQ(connection.execute("INSERT INTO t VALUES (1)"), DB_SUCCESS);
        DbStatement open(connection);  // a statement still alive at disconnect
        ASSERT_EQ(open.prepare("SELECT id FROM t"), DB_SUCCESS);
        ASSERT_EQ(open.execute(), DB_SUCCESS);
        EXPECT_EQ(connection.disconnect(), DB_SUCCESS) << connection.lastError().text;
        EXPECT_FALSE(connection.isConnected());
        EXPECT_EQ(open.fetch(), DB_FAILURE);  // its handle went with the connection
    }
    DbConnection check;
    ASSERT_EQ(check.connect(cs), DB_SUCCESS);
    EXPECT_EQ(rowsOfT(check), 0);
}

TEST_P(ToolkitTest, TheFailureSwitchFailsExactlyTheNthCall)
{
    REQUIRE_ENGINE(GetParam());
    std::string cs = freshDatabase(GetParam(), "toolkit_switch");
    ASSERT_FALSE(cs.empty());
    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
    DbStatement statement(connection);
    dbtest::failNthCall(2, "08S01", true);
    EXPECT_EQ(statement.prepare("SELECT 1"), DB_SUCCESS);
    EXPECT_EQ(statement.execute(), DB_FAILURE);
    EXPECT_TRUE(statement.lastError().connectionLost());
    EXPECT_EQ(statement.execute(), DB_FAILURE);  // sticky: the connection stays lost
    dbtest::clearFailures();
    EXPECT_EQ(statement.execute(), DB_SUCCESS);
}

// The window's thread cancels while the exchange's thread reads a large
// result, as the bound or Stop does. However the cancel meets the driver, the
// loop must end in a failure: "no more rows" short of the table would pass a
// part of the result for the whole of it. Each round cancels after another
// number of rows; the rounds go on until enough cancels have met a fetch
// (how many rounds that takes depends on how the threads are scheduled, so
// on the machine's load: the count of cancels that met the loop is what is
// asked for, not their share), and stop at the first short end. (When the
// cancel was sent to the SQLite driver, which frees the result under the
// fetch, a short end came within a hundred rounds.)
TEST(ToolkitCancel, ACancelledFetchLoopNeverEndsAsTheEndOfTheRows)
{
    TempFolder folder;
    const std::string cs = "Driver=SQLite3;Database=" + folder.path() + "/rows.db;";
    constexpr long long ROWS = 20000;
    runScript(cs, "CREATE TABLE t (id INTEGER);\n"
                  "INSERT INTO t WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                      std::to_string(ROWS) + ") SELECT x FROM c;");
    constexpr int LANDED = 125;        // cancels that meet a fetch
    constexpr int MOST_ROUNDS = 5000;  // a machine where they cannot meet fails
    int landed = 0, shortEnds = 0, round = 0;
    for (; landed < LANDED && round < MOST_ROUNDS && shortEnds == 0; round++) {
        DbConnection connection;
        ASSERT_EQ(connection.connect(cs), DB_SUCCESS) << connection.lastError().text;
        DbStatement select(connection);
        ASSERT_EQ(select.prepare("SELECT id FROM t"), DB_SUCCESS);
        ASSERT_EQ(select.execute(), DB_SUCCESS) << select.lastError().text;
        std::atomic<long long> rows{0};
        std::atomic<bool> ended{false};
        bool hit = false;
        const long long after = 1 + (round * 37) % 1000;
        std::thread canceller([&] {
            while (!ended && rows < after)
                std::this_thread::yield();
            while (!ended && !hit)
                hit = connection.cancel();
        });
        int rc;
        while ((rc = select.fetch()) == DB_SUCCESS)
            rows++;
        ended = true;
        canceller.join();
        select.closeCursor();
        if (!hit)
            continue;
        landed++;
        if (rc == DB_NO_DATA && rows < ROWS)
            shortEnds++;
        EXPECT_FALSE(rc == DB_NO_DATA && rows < ROWS)
            << "round " << round << ": a cancelled loop read " << rows << " of " << ROWS << " rows as the whole result";
        EXPECT_EQ(rc, DB_FAILURE) << "round " << round;
    }
    std::printf("%d rounds, %d cancels landed in a fetch, %d short ends\n", round, landed, shortEnds);
    if (shortEnds == 0) {
        EXPECT_EQ(landed, LANDED);  // the cancels did meet the loop
    }
}

// A cancel ends the exchange, not only its call: once a cancel has met a
// call, nothing more runs on the connection (no commit either) but the
// rollback and the disconnect, so the bound can never pass twice. A lock
// another connection holds keeps the call waiting until the cancel.
TEST(ToolkitCancel, AfterACancelOnlyTheRollbackAndTheDisconnectRun)
{
    TempFolder folder;
    const std::string cs = "Driver=SQLite3;Database=" + folder.path() + "/held.db;Timeout=100;";
    runScript(cs, "CREATE TABLE t (id INTEGER);\nCREATE TABLE u (id INTEGER);");
    DbConnection holder;
    ASSERT_EQ(holder.connect(cs), DB_SUCCESS);
    ASSERT_EQ(holder.beginTransaction(), DB_SUCCESS);
    ASSERT_EQ(holder.execute("INSERT INTO u VALUES (1)"), DB_SUCCESS);

    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
    connection.setLockWait(120000);
    ASSERT_EQ(connection.beginTransaction(), DB_SUCCESS);
    DbStatement insert(connection);
    ASSERT_EQ(insert.prepare("INSERT INTO t VALUES (1)"), DB_SUCCESS);
    std::atomic<bool> done{false};
    bool cancelled = false;
    std::thread window([&] {
        while (!done && !cancelled) {
            if (connection.runningCallMilliseconds() >= 0)
                cancelled = connection.cancel();
            std::this_thread::yield();
        }
    });
    const int rc = insert.execute();
    done = true;
    window.join();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(rc, DB_FAILURE);
    EXPECT_NE(insert.lastError().text.find("locked"), std::string::npos) << insert.lastError().text;

    holder.rollback();
    holder.disconnect();  // the lock is gone: only the cancel refuses now
    DbStatement next(connection);
    EXPECT_EQ(next.prepare("INSERT INTO t VALUES (2)"), DB_FAILURE);
    EXPECT_EQ(next.lastError().sqlState, "HY008");
    EXPECT_EQ(connection.commit(), DB_FAILURE);
    EXPECT_EQ(connection.rollback(), DB_SUCCESS);
    EXPECT_EQ(connection.disconnect(), DB_SUCCESS);

    // A new connection is a new exchange.
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
    EXPECT_EQ(rowsOfT(connection), 0);
}

// SQLite rolls a transaction back by itself after some errors (an
// interrupted INSERT among them) without its driver knowing: the driver then
// refuses to disconnect ("incomplete transaction") and its rollback fails,
// there being none. The connection must close all the same, its file let go.
TEST(ToolkitDisconnect, ATransactionTheDatabaseEndedBehindTheDriverStillLetsTheConnectionGo)
{
    TempFolder folder;
    const std::string file = folder.path() + "/ended.db";
    const std::string cs = "Driver=SQLite3;Database=" + file + ";";
    runScript(cs, "CREATE TABLE t (id INTEGER);");
    DbConnection connection;
    ASSERT_EQ(connection.connect(cs), DB_SUCCESS);
    ASSERT_EQ(connection.beginTransaction(), DB_SUCCESS);
    ASSERT_EQ(connection.execute("INSERT INTO t VALUES (1)"), DB_SUCCESS);
    // The database ends the transaction behind the driver's back.
    ASSERT_EQ(connection.execute("ROLLBACK"), DB_SUCCESS) << connection.lastError().text;
    EXPECT_EQ(connection.disconnect(), DB_SUCCESS) << connection.lastError().text;
    EXPECT_FALSE(connection.isConnected());
    const std::filesystem::path target = std::filesystem::canonical(file);
    int open = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        open += std::filesystem::read_symlink(entry.path(), ignored) == target ? 1 : 0;
    }
    EXPECT_EQ(open, 0);
    DbConnection check;
    ASSERT_EQ(check.connect(cs), DB_SUCCESS);
    EXPECT_EQ(rowsOfT(check), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ToolkitTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

TEST(ToolkitConnect, StatementAndFileNamesKeepTheirLetters)
{
    TempFolder folder;
    const std::string path = folder.path() + "/\xC5\xBEi\xC4\x8Dnica.db";  // "žičnica"
    runScript("Driver=SQLite3;Database=" + path + ";", "CREATE TABLE t (name VARCHAR(20));\n"
                                                      "INSERT INTO t VALUES ('\xC5\xBDiga');");
    EXPECT_TRUE(std::filesystem::exists(path));
    DbConnection connection;
    ASSERT_EQ(connection.connect("Driver=SQLite3;Database=" + path + ";NoCreat=1;"), DB_SUCCESS);
    DbStatement select(connection);
    ASSERT_EQ(select.prepare("SELECT name FROM t WHERE name = '\xC5\xBDiga'"), DB_SUCCESS);
    ASSERT_EQ(select.execute(), DB_SUCCESS);
    ASSERT_EQ(select.fetch(), DB_SUCCESS);
    std::optional<std::string> name;
    ASSERT_EQ(select.getText(1, name), DB_SUCCESS);
    EXPECT_EQ(name, std::optional<std::string>("\xC5\xBDiga"));
}

TEST(ToolkitConnect, AMissingSqliteFileIsAnErrorWithNoCreat)
{
    TempFolder folder;
    DbConnection connection;
    EXPECT_EQ(connection.connect("Driver=SQLite3;Database=" + folder.path() + "/missing.db;NoCreat=1;"),
              DB_FAILURE);
    EXPECT_FALSE(connection.lastError().text.empty());
    EXPECT_FALSE(connection.isConnected());
}

TEST(ToolkitConnect, AServerThatNeverAnswersEndsAtTheLoginTimeout)
{
    // A listener whose connections the kernel accepts but nobody serves.
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    const int port = ntohs(address.sin_port);

    const int timeoutSeconds = 2;
    DbConnection connection;
    int rc = connection.connect("Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(port) +
                                    ";Database=nothing;Uid=nobody;",
                                timeoutSeconds);
    close(listener);
    EXPECT_EQ(rc, DB_FAILURE);
    // Ended by the login timeout (not by the listener going away), and
    // saying so; never how long it took.
    EXPECT_EQ(connection.lastError().sqlState, "08001") << connection.lastError().text;
    EXPECT_NE(connection.lastError().text.find("timeout"), std::string::npos) << connection.lastError().text;
    EXPECT_FALSE(connection.isConnected());
}

} // namespace

namespace {

// The shipped script makes an empty export database with all twenty tables
// and never touches a file that is already there.
TEST(ExportDatabaseScript, CreatesTheTablesOnceAndLeavesAnExistingFileAlone)
{
    TempFolder folder;
    const std::string file = folder.path() + "/export.db";
    const std::string script = std::string(QUOREL_SOURCE_DIR) + "/scripts/create_export_db.sh";
    const std::string log = folder.path() + "/script.log";
    ASSERT_EQ(runProgram({"bash", script, file}, log), 0);
    DbConnection connection;
    ASSERT_EQ(connection.connect("Driver=SQLite3;Database=" + file + ";NoCreat=1;"), DB_SUCCESS);
    DbStatement tables(connection);
    ASSERT_EQ(tables.prepare("select count(*) from sqlite_master where type = 'table'"), DB_SUCCESS);
    ASSERT_EQ(tables.execute(), DB_SUCCESS);
    ASSERT_EQ(tables.fetch(), DB_SUCCESS);
    std::optional<long long> count;
    ASSERT_EQ(tables.getInt(1, count), DB_SUCCESS);
    EXPECT_EQ(count, 20);
    connection.disconnect();
    const auto size = std::filesystem::file_size(file);
    EXPECT_EQ(runProgram({"bash", script, file}, log), 1);
    EXPECT_EQ(std::filesystem::file_size(file), size);

    // A relative path starts at the caller's folder, not at the checkout.
    ASSERT_EQ(runProgram({"bash", "-c", "cd \"$1\" && bash \"$2\" relative.db", "-", folder.path(), script}, log), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/relative.db"));
}

} // namespace
