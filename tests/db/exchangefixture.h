// A database exchange on one engine: a private folder for "dbsettings.ini"
// and "sql.log", an empty year to import into or export from, a fresh
// database, and helpers to look into it.
#pragma once

#include "db/dbfixture.h"
#include "model/datamodel.h"
#include "storage/dbsession.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Each test runs once for the Engine it is given; SetUp and TearDown bracket it so that no hooks,
// failures, connections or data model carry over between tests.
class ExchangeTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        REQUIRE_ENGINE(GetParam());
        // The exchange is pointed at this test's own folder, so writeSettings and logText touch
        // only this test's "dbsettings.ini" and "sql.log".
        setDbExchangeFolder(folder_.path());
        dbtest::clearFailures();
        installDbExchangeHooks({});
        allocDataModel();
    }
    void TearDown() override
    {
        dbtest::clearFailures();
        installDbExchangeHooks({});
        importConnection().disconnect();
        exportConnection().disconnect();
        // Disconnecting can still write to sql.log, so both connections close before the log file
        // is closed and the folder unset.
        closeSqlLogFile();
        setDbExchangeFolder("");
        freeDataModel();
    }

    // A fresh database of the engine, named after the test.
    std::string database(const std::string &name)
    {
        // The name is lowercased, anything but letters and digits becomes '_', and it is cut to 60
        // characters; for example "log" in a test named "A-b" gives "log_a_b".
        std::string full = name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char &c : full)
            c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
        std::string cs = freshDatabase(GetParam(), full.substr(0, 60));
        EXPECT_FALSE(cs.empty());
        return cs;
    }

    void writeSettings(const std::string &text)
    {
        // The stream truncates the file, so each call replaces the whole settings file rather than
        // adding to it.
        std::ofstream(folder_.path() + "/dbsettings.ini") << text;
    }

    std::string logText() const
    {
        // With no log yet the stream reads nothing and an empty string comes back.
        std::ifstream in(folder_.path() + "/sql.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const TempFolder &folder() const { return folder_; }

private:
    TempFolder folder_;
};

// Rows of a query, each row's columns as text joined by '|' (NULL: "~").
inline std::vector<std::string> queryRows(DbConnection &connection, const std::string &sql, int columns)
{
    std::vector<std::string> rows;
    DbStatement statement(connection);
    EXPECT_EQ(statement.prepare(sql), DB_SUCCESS) << sql << ": " << statement.lastError().text;
    EXPECT_EQ(statement.execute(), DB_SUCCESS) << sql << ": " << statement.lastError().text;
    while (statement.fetch() == DB_SUCCESS) {
        std::string row;
        // Columns count from 1, so two columns holding 'Ana' and NULL give "Ana|~".
        for (int c = 1; c <= columns; c++) {
            std::optional<std::string> value;
            statement.getText(c, value);
            row += (c > 1 ? "|" : "") + value.value_or("~");
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::string> queryRows(const std::string &connectionString, const std::string &sql, int columns)
{
    // Failures are recorded with EXPECT rather than ASSERT, so the query still runs and may simply
    // return no rows.
    DbConnection connection;
    EXPECT_EQ(connection.connect(connectionString), DB_SUCCESS) << connection.lastError().text;
    return queryRows(connection, sql, columns);
}

inline long long countRows(const std::string &connectionString, const std::string &table)
{
    std::vector<std::string> rows = queryRows(connectionString, "select count(*) from " + table, 1);
    // -1 stands for "no row came back", which a real count never gives.
    return rows.empty() ? -1 : std::stoll(rows[0]);
}
