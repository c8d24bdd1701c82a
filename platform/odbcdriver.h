// Which entry points of the driver a connection string names speak wide
// (UTF-16) text. Used by the database toolkit only (platform/odbc.cpp).
//
// The driver manager passes wide text on to a driver without wide entry
// points through a buffer of one byte a character, so a connection string
// with "č" reached such a driver (SQLite's) cut; and a driver with both
// kinds connected through its 8-bit entry point talks to its server in the
// locale's character set (PostgreSQL's asks for SQL_ASCII under "C").
// So a driver with wide entry points is connected through them, any other
// through the 8-bit one with the UTF-8 bytes as they are.
#pragma once

#include <string>

// `environment` is an ODBC environment handle (null: one of its own for the
// question). True when the driver has a
// wide connect of its own, and also when its library cannot be found (the
// wide connect then serves every connection string that is ASCII).
bool odbcDriverIsWide(void *environment, const std::string &connectionString);

// The file of the driver a connection string names, as the driver itself
// reports it once connected (DbConnection::driverName(): no folder, no
// "lib" in front); "" when the string names no driver the manager knows.
std::string odbcDriverFile(void *environment, const std::string &connectionString);

// The value of `key` (any case) in a connection string, braces taken off;
// "" when it is not there.
std::string odbcConnectionValue(const std::string &connectionString, const std::string &key);
