// Setting up a test database: a script of statements run one by one.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/odbc.h"

// Runs a script of statements separated by ';' at line ends, skipping lines
// that start with "--"; ASSERTs that each statement runs.
inline void runScript(const std::string &connectionString, const std::string &script)
{
    DbConnection connection;
    ASSERT_EQ(connection.connect(connectionString), DB_SUCCESS) << connection.lastError().text;
    std::istringstream in(script);
    std::string line, statement;
    while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0)
            continue;
        statement += line + "\n";
        if (!line.empty() && line.back() == ';') {
            ASSERT_NE(connection.execute(statement), DB_FAILURE) << statement << connection.lastError().text;
            statement.clear();
        }
    }
    connection.disconnect();
}
