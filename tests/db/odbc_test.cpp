// The database toolkit on both engines: texts in and out unchanged, NULLs
// told apart from empty texts, dates as dates, transactions, and a
// connect that gives up on a server that never answers.
#include "db/dbfixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>

namespace {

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
    DbStatement count(check);
    ASSERT_EQ(count.prepare("SELECT count(*) FROM t"), DB_SUCCESS);
    ASSERT_EQ(count.execute(), DB_SUCCESS);
    ASSERT_EQ(count.fetch(), DB_SUCCESS);
    std::optional<long long> n;
    ASSERT_EQ(count.getInt(1, n), DB_SUCCESS);
    EXPECT_EQ(n, 0);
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

TEST(ToolkitConnect, AServerThatNeverAnswersEndsWithinTheLoginTimeout)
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
    auto start = std::chrono::steady_clock::now();
    int rc = connection.connect("Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=" + std::to_string(port) +
                                    ";Database=nothing;Uid=nobody;",
                                timeoutSeconds);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(listener);
    // The outcome: the attempt ended, and ended by the login timeout. How
    // long it took is only checked against a hang: a loaded machine may
    // stretch the two seconds a good deal, never to fifteen times that.
    EXPECT_EQ(rc, DB_FAILURE);
    EXPECT_FALSE(connection.isConnected());
    std::string why = connection.lastError().text;
    for (char &c : why)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(why.find("timeout"), std::string::npos) << connection.lastError().text;
    EXPECT_LT(seconds, 15 * timeoutSeconds) << connection.lastError().text;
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
