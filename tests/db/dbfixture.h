// The two database engines the exchange is tested on: an SQLite file through
// the SQLite3 ODBC driver, and a throw-away PostgreSQL server that this
// process starts on a Unix socket in a private temporary folder (started on
// first use, stopped at exit; no test depends on a server left running). A
// watchdog process stops it when this process ends any other way, killed
// included, so no server outlives the tests that started it.
// The server asks for a password (scram-sha-256), so the tests log in and
// mask as an installation does. A machine where it cannot start fails the
// PostgreSQL cases: the set-up script installs the server.
#pragma once

#include "platform/odbc.h"
#include "support/sqlscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

enum class Engine { SQLite, PostgreSQL };

inline const char *engineName(Engine engine)
{
    return engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// The engine as the name of a parameterised test.
inline std::string engineParamName(const ::testing::TestParamInfo<Engine> &info)
{
    return engineName(info.param);
}

// A folder removed with everything in it at the end of its scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// Runs a program with an argument vector (no shell), its output appended to
// `logPath`; its exit status, -1 when it could not be started.
int runProgram(const std::vector<std::string> &args, const std::string &logPath);

// Why PostgreSQL cases cannot run here ("" when they can): the server's
// programs are absent, or the server did not start (it is started here).
std::string postgresMissingReason();

// The password of the test server's user.
std::string postgresPassword();

// A new empty database of the engine; its connection string. `name` is
// unique within the test. Fails the test (and returns "") when the engine
// cannot give one.
std::string freshDatabase(Engine engine, const std::string &name);

// The export schema shipped in samples/.
std::string exportSchemaText();

// Fails a PostgreSQL case when the server cannot run here: a case that
// cannot run is a failure, never a silent skip.
#define REQUIRE_ENGINE(engine)                                                                     \
    do {                                                                                           \
        if ((engine) == Engine::PostgreSQL && !postgresMissingReason().empty())                    \
            GTEST_FAIL() << postgresMissingReason();                                               \
    } while (0)
// The name the first suites used.
#define SKIP_IF_NO_ENGINE(engine) REQUIRE_ENGINE(engine)

// Terminates every other session of the database (a lost connection).
void terminateOtherSessions(const std::string &connectionString);

// The connection string of a PostgreSQL database on the test server.
std::string postgresConnectionString(const std::string &database);
