// The database toolkit: the one door through which the program reaches an
// external database (unixODBC underneath, any driver named by a connection
// string). No ODBC type appears here; every handle is owned by an object and
// freed when the object goes, whatever happened before.
//
// What callers may rely on:
//  - Every text crossing this header is UTF-8: connection strings,
//    statements, parameter and column values, error texts. The program's
//    own Windows-1250 texts are converted by the caller.
//  - Results: DB_SUCCESS (0), DB_NO_DATA (1: the end of the rows, or a
//    statement that touched no row; never an error) or DB_FAILURE (-1, with
//    lastError() telling why). A driver's "success with information" is a
//    success.
//  - Only DB_NO_DATA ends the rows of a result: a failed fetch is a failure,
//    never a short result.
//  - Texts are read whole (no column width), so a caller cuts to its field
//    after conversion, never a driver in the middle of a character.
//  - disconnect() rolls back an open transaction before it disconnects
//    (some drivers refuse to disconnect inside one), and the handles are
//    freed even when the driver reports an error: a driver that refuses
//    to disconnect is made to roll back once more and asked again.
//  - Parameters are bound, never pasted into the statement: values cannot
//    change what a statement does.
//
// Session states of a DbConnection:
//
//   CLOSED --connect()--> OPEN --beginTransaction()--> IN_TRANSACTION
//     ^                    |  ^                              |
//     |                    |  +---- commit() / rollback() ---+
//     +----disconnect()----+------- disconnect() (rolls back)+
//
// A failed connect() stays CLOSED (no handle kept). A lost connection keeps
// its state until disconnect(); lastError().connectionLost() tells it.
#pragma once

#include <memory>
#include <optional>
#include <string>

enum DbStatus {
    DB_SUCCESS = 0,
    DB_NO_DATA = 1,
    DB_FAILURE = -1
};

struct DbError {
    std::string sqlState;  // five characters of the first diagnostic record; "" when none
    std::string text;      // every diagnostic record, one per line: "[SQLSTATE] text"
    int nativeError = 0;   // the driver's own code of the first record (SQLite: its result code)
    // Set when the driver reported the connection dead after this error.
    bool connectionDead = false;
    // True for errors after which the connection cannot serve another
    // statement (SQLSTATE class 08, a server shut down or the session
    // terminated, or a driver that says its connection is dead): repeating
    // the statement cannot help.
    bool connectionLost() const;
};

struct DbDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

class DbStatement;

// How long the SQLite driver itself should wait for a lock before it gives
// the refusal back (its "Timeout" in the connection string, milliseconds):
// short, as nothing ends that wait; DbConnection::setLockWait waits on.
inline constexpr int DB_SQLITE_DRIVER_LOCK_WAIT_MS = 100;

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Connects by connection string (no data source needed); a server that
    // does not answer makes it fail after about loginTimeoutSeconds.
    int connect(const std::string &connectionString, int loginTimeoutSeconds = 15);
    int disconnect();
    bool isConnected() const;

    // Autocommit is on outside a transaction.
    int beginTransaction();
    int commit();
    int rollback();
    bool inTransaction() const;

    // One savepoint inside the open transaction, set before a statement that
    // may fail and be run again: rolling back to it undoes only that
    // statement. Drivers that already undo a failed statement by themselves
    // (the PostgreSQL driver sets a savepoint of its own around every
    // statement, and one of ours would be released with it) are left to do
    // so; rolling back then fails when the driver ended the transaction
    // instead (its "Protocol" other than 7.4-2), as nothing may run again.
    int setSavepoint();
    int rollbackToSavepoint();
    int releaseSavepoint();

    // A statement without a result, run once (schema scripts).
    int execute(const std::string &sql);

    const DbError &lastError() const;

    // --- waiting for the database
    // The calls above run on one thread (the connection's own); these four
    // may also be called from another thread while that one waits inside a
    // call, which is how a window stays able to stop an exchange.
    //
    // Every statement prepared from now on asks the driver to give up after
    // `seconds` (0: no limit). Own thread only.
    void setStatementTimeout(int seconds);
    // Ends the exchange in the call running now: that call fails whatever
    // the driver returns (a cancelled fetch never reads as the end of the
    // rows), and so does every later call until disconnect(), except
    // rollback() and disconnect() themselves. A wait for a locked file
    // (setLockWait) ends at once; a statement the driver runs is asked to
    // end (SQLCancel) where the driver allows that from another thread
    // (not SQLite's: there a long statement runs on, and only abandon()
    // bounds it); a connect fails once the driver comes back. False (and
    // nothing changes) when no call is running.
    bool cancel();
    // How long the call running now has waited, in milliseconds; -1 when the
    // connection's thread is not inside a call.
    long long runningCallMilliseconds() const;
    // Gives up on a call that does not come back (a server stopped, not
    // dead): true when a call was running, and from then on every call of
    // this connection fails at once as on a lost connection, so the thread
    // that waits in it ends its work without touching anything else when
    // the call returns. disconnect() still frees the handles. False (and
    // nothing changes) when no call is running.
    bool abandon();
    bool abandoned() const;

    // The file name of the connected driver ("psqlodbcw.so", ...); "" when
    // not connected.
    std::string driverName() const;
    // The same name for the driver a connection string names, before it is
    // connected; "" when the string names none the driver manager knows.
    static std::string driverNameFor(const std::string &connectionString);
    // True for the SQLite driver's name (of the two above).
    static bool isSqliteDriver(const std::string &driverName);

    // A file another connection holds locked (SQLite): the driver's own wait
    // for the lock cannot be cancelled, so the connection string keeps it
    // short and a statement, commit or rollback the lock refuses is run
    // again here, until cancel() is called or the call has waited
    // `milliseconds` (0: never again). Only for the SQLite driver, whose
    // result code "busy" tells such a refusal. Own thread only.
    void setLockWait(long long milliseconds);

private:
    friend class DbStatement;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One statement of an open connection; the connection must outlive it.
class DbStatement {
public:
    explicit DbStatement(DbConnection &connection);
    ~DbStatement();
    DbStatement(const DbStatement &) = delete;
    DbStatement &operator=(const DbStatement &) = delete;

    int prepare(const std::string &sql);
    // The number of '?' markers of the prepared statement; -1 on failure.
    int parameterCount();
    // Parameters count from 1; a value stays bound until bound again.
    int bindText(int index, const std::optional<std::string> &value);  // nullopt: NULL
    int bindInt(int index, std::optional<long long> value);            // nullopt: NULL
    int bindDate(int index, const DbDate &date);
    // Runs the prepared statement (any open result is closed first).
    int execute();
    // Next row: DB_SUCCESS, DB_NO_DATA at the end, DB_FAILURE.
    int fetch();
    // Columns of the current row count from 1 and are read in order.
    int getText(int column, std::optional<std::string> &value);  // NULL: nullopt
    int getInt(int column, std::optional<long long> &value);     // NULL: nullopt
    int closeCursor();

    const DbError &lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The value of `key` (any case) in a connection string, braces taken off;
// "" when it is not there.
std::string connectionStringValue(const std::string &connectionString, const std::string &key);

// A failure switch for tests, in the manner of platform/testhooks.h: every
// toolkit operation above counts as one call (a connect, a prepare, a bind,
// an execute, a fetch, reading one column...). Nothing in the program uses it.
namespace dbtest {
// The n-th call from now (1 = the next) fails with this SQLSTATE without
// reaching the driver; with `sticky` every later call fails as well, as on
// a lost connection (disconnect still frees the handles). 0 switches it off.
void failNthCall(int n, const std::string &sqlState = "HY000", bool sticky = false);
void clearFailures();
// Calls counted since the last failNthCall or clearFailures.
int callsMade();
} // namespace dbtest
