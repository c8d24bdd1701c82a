// The database toolkit over unixODBC. Every text crosses in one declared
// encoding, whatever the user's locale: statements, values and error texts
// go through the wide (UTF-16) entry points with our own conversion from
// and to UTF-8. A Unicode driver (PostgreSQL's) takes them as they are, and
// is connected through its wide entry point too, so it talks UTF-8 to its
// server (through its 8-bit one it took the locale's character set, and
// refused "č" under "C" as an invalid string conversion). For a driver with
// only 8-bit entry points (SQLite's) the connection string goes as UTF-8
// bytes (platform/odbcdriver.h), and the driver manager converts the rest,
// to and from the 8-bit character set of the locale the connection's handle
// was made in; connect() makes every handle in a UTF-8 locale of its own
// thread, so that set is UTF-8, the SQLite driver's own. (Under "C" the
// manager's stand-in cut every character to one byte: 'Ž' arrived as '}'.)
#include "platform/odbc.h"
#include "platform/odbcdriver.h"

#include <sql.h>
#include <sqlext.h>

#include <locale.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// --- failure switch -----------------------------------------------------
struct FailureSwitch {
    int countdown = 0;  // calls left before the failing one; 0: off
    bool failing = false;
    bool sticky = false;
    int calls = 0;
    std::string sqlState;
};
FailureSwitch failureSwitch;

// true when this call must fail; fills the error as a driver would
bool injectedFailure(DbError &error)
{
    failureSwitch.calls++;
    if (failureSwitch.failing) {
        error = {failureSwitch.sqlState, "[test] injected failure (after a lost connection)"};
        return true;
    }
    if (failureSwitch.countdown > 0 && --failureSwitch.countdown == 0) {
        failureSwitch.failing = failureSwitch.sticky;
        error = {failureSwitch.sqlState, "[test] injected failure"};
        return true;
    }
    return false;
}

// --- UTF-8 <-> UTF-16 ---------------------------------------------------
// Invalid UTF-8 becomes U+FFFD: the database gets a visible mark, never
// bytes it may reject or misread.
std::u16string toWide(const std::string &utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0xFFFD;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            extra = -1;
        }
        i++;
        if (extra > 0) {
            int k = 0;
            for (; k < extra && i < n && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80; k++, i++)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
            const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
            if (k != extra || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = 0xFFFD;
        } else if (extra < 0) {
            cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string fromWide(const SQLWCHAR *text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; i++) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i++;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

std::vector<SQLWCHAR> wideBuffer(const std::string &utf8)
{
    std::u16string wide = toWide(utf8);
    std::vector<SQLWCHAR> buffer(wide.begin(), wide.end());
    buffer.push_back(0);
    return buffer;
}

bool succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// The calling thread in a UTF-8 locale while it lives (other threads and the
// process's locale untouched). When no UTF-8 locale is installed the thread
// keeps its own, and 8-bit drivers get what the manager makes of it.
class Utf8ThreadLocale {
public:
    Utf8ThreadLocale()
    {
        for (const char *name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            locale_ = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
            if (locale_ != static_cast<locale_t>(0))
                break;
        }
        if (locale_ != static_cast<locale_t>(0))
            previous_ = uselocale(locale_);
    }
    ~Utf8ThreadLocale()
    {
        if (locale_ == static_cast<locale_t>(0))
            return;
        uselocale(previous_);
        freelocale(locale_);
    }
    Utf8ThreadLocale(const Utf8ThreadLocale &) = delete;
    Utf8ThreadLocale &operator=(const Utf8ThreadLocale &) = delete;

private:
    locale_t locale_ = static_cast<locale_t>(0);
    locale_t previous_ = static_cast<locale_t>(0);
};

// The characters really in a text the driver wrote into `buffer`: up to the
// first NUL, never past the length it reported nor past the buffer. Drivers
// disagree on that length: PostgreSQL's gives the bytes of its UTF-8
// message, more than the characters it wrote, and the rest of the buffer
// would come out as NUL characters.
std::size_t writtenLength(const std::vector<SQLWCHAR> &buffer, SQLSMALLINT reported)
{
    const std::size_t limit =
        std::min<std::size_t>(reported > 0 ? static_cast<std::size_t>(reported) : 0, buffer.size() - 1);
    const auto end = std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(limit), SQLWCHAR(0));
    return static_cast<std::size_t>(end - buffer.begin());
}

// Every diagnostic record of the handle, the first one's state kept.
DbError diagnose(SQLSMALLINT type, SQLHANDLE handle, const char *what)
{
    DbError error;
    for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; record++) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                                      static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            // Cut short: asked again with room for what was reported (a
            // length in bytes only gives more room than needed).
            message.assign(static_cast<std::size_t>(length) + 1, 0);
            rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!succeeded(rc))
            break;
        const std::string recordState = fromWide(state, 5);
        if (error.sqlState.empty()) {
            error.sqlState = recordState;
            error.nativeError = static_cast<int>(native);
        }
        if (!error.text.empty())
            error.text += "\n";
        error.text += "[" + recordState + "] " + fromWide(message.data(), writtenLength(message, length));
    }
    if (error.text.empty())
        error.text = std::string(what) + " failed without a message from the driver";
    return error;
}

// SQLite's result code for a file another connection holds locked, which
// its driver reports as the native error.
constexpr SQLINTEGER SQLITE_BUSY_CODE = 5;
// The pause between two tries of a call a lock refused.
constexpr int LOCK_RETRY_PAUSE_MS = 20;

// True when the last call on the handle was refused because another
// connection holds the file locked (the diagnostics stay for diagnose()).
bool refusedByLock(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLWCHAR message[16];
    const SQLRETURN rc = SQLGetDiagRecW(type, handle, 1, state, &native, message, 16, &length);
    return succeeded(rc) && native == SQLITE_BUSY_CODE;
}

// An owned ODBC handle.
struct Handle {
    SQLSMALLINT type;
    SQLHANDLE handle = SQL_NULL_HANDLE;
    explicit Handle(SQLSMALLINT t) : type(t) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    void reset()
    {
        if (handle == SQL_NULL_HANDLE)
            return;
        // The PostgreSQL driver keeps a statement's failed result (about
        // 330 bytes for every statement the server refused) unless the
        // statement is closed before it is freed.
        if (type == SQL_HANDLE_STMT)
            SQLFreeStmt(handle, SQL_CLOSE);
        SQLFreeHandle(type, handle);
        handle = SQL_NULL_HANDLE;
    }
};

} // namespace

bool DbError::connectionLost() const
{
    // 08xxx: connection exceptions; 57P01..57P03: the server shut down or
    // ended the session (an administrator's terminate gives 57P01).
    return connectionDead || sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" ||
           sqlState == "57P03";
}

// --- connection -------------------------------------------------------------

namespace {
int serverTransactionId(DbConnection &connection, long long &id, DbError &error);
} // namespace

struct DbConnection::Impl {
    Handle environment{SQL_HANDLE_ENV};
    Handle connection{SQL_HANDLE_DBC};
    bool connected = false;
    bool transaction = false;
    bool driverUndoesStatements = false;
    long long transactionId = 0;  // the server's, when the driver undoes statements
    DbError error;
    // Statement handles of this connection still alive: freed before the
    // connection's own handle, never after it.
    std::set<Handle *> statements;
    int statementTimeout = 0;  // seconds; 0: none
    bool sqlite = false;       // the SQLite driver (see setLockWait)
    long long lockWaitMs = 0;

    // The call the connection's thread waits in, as another thread sees it
    // (cancel, the watchdog). A statement handle is freed only outside a
    // call, so one named here stays valid while the mutex is held.
    mutable std::mutex callMutex;
    bool inCall = false;
    SQLHANDLE runningStatement = SQL_NULL_HANDLE;
    std::chrono::steady_clock::time_point callStart;
    std::atomic<bool> givenUp{false};
    // Set by cancel() and kept until disconnect (or the next connect): the
    // call it met fails whatever the driver returned, and so does every
    // later one but a rollback, so nothing runs once an exchange was ended.
    std::atomic<bool> cancelled{false};
    // Whether SQLCancel may be called while another thread waits in a call
    // of the same statement. The SQLite driver's cancel interrupts the
    // database and then frees the statement's results, with no lock taken
    // (its statement locks are empty outside Windows), under the feet of
    // the fetch running on the other thread: a cancelled read could come
    // back as "no more rows". The interrupt also makes SQLite roll back an
    // INSERT's whole transaction by itself, which the driver never learns,
    // so it refuses to disconnect. The flag alone ends its lock waits (see
    // waitingForLock); a statement that truly runs long is bounded by
    // giving the connection up (abandon()).
    bool cancelAcrossThreads = true;
    // The lock's refusal seen during the call running now: a cancel that
    // ends the wait leaves no diagnostics of its own worth telling, and the
    // lock is the real reason.
    bool lockRefused = false;
    DbError lockRefusal;

    // Marks one driver call; see cancel() and abandon().
    struct Call {
        Impl &c;
        Call(Impl &connection, SQLHANDLE statement) : c(connection)
        {
            std::lock_guard<std::mutex> lock(c.callMutex);
            c.inCall = true;
            c.runningStatement = statement;
            c.callStart = std::chrono::steady_clock::now();
            c.lockRefused = false;
        }
        ~Call()
        {
            std::lock_guard<std::mutex> lock(c.callMutex);
            c.inCall = false;
            c.runningStatement = SQL_NULL_HANDLE;
        }
        Call(const Call &) = delete;
        Call &operator=(const Call &) = delete;
    };
    // True (with the error set) once the connection was given up.
    bool givenUpError(DbError &into) const
    {
        if (!givenUp.load())
            return false;
        into = {"HYT00", "the database did not answer in time, and the connection was given up"};
        into.connectionDead = true;
        return true;
    }
    // True (with the error set) once the connection was given up or a call
    // of it cancelled: nothing but a rollback and the disconnect runs then.
    bool refused(DbError &into) const
    {
        if (givenUpError(into))
            return true;
        if (!cancelled.load())
            return false;
        into = {"HY008", "[HY008] the exchange was cancelled; no further statement runs"};
        return true;
    }
    // A call that a cancel met fails, whatever the driver returned (the
    // rows read so far are never the whole result): why, the lock when one
    // held the call back.
    int failCancelled(DbError &into) const
    {
        into = lockRefused ? lockRefusal
                           : DbError{"HY008", "[HY008] the call was cancelled before the database answered"};
        return DB_FAILURE;
    }

    // Runs a driver call (inside a Call), again while the file's lock
    // refuses it, until cancel() or the lock wait has passed; the last
    // try's result, its diagnostics kept on the handle.
    template <typename DriverCall>
    SQLRETURN waitingForLock(SQLSMALLINT type, SQLHANDLE handle, DriverCall driverCall)
    {
        SQLRETURN rc = driverCall();
        while (sqlite && lockWaitMs > 0 && !succeeded(rc) && rc != SQL_NO_DATA && refusedByLock(type, handle)) {
            lockRefused = true;
            lockRefusal = diagnose(type, handle, "Waiting for the file's lock");
            for (int slept = 0; slept < LOCK_RETRY_PAUSE_MS && !cancelled; slept += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::chrono::steady_clock::time_point start;
            {
                std::lock_guard<std::mutex> lock(callMutex);
                start = callStart;
            }
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (cancelled || waited.count() >= lockWaitMs)
                break;
            rc = driverCall();
        }
        return rc;
    }

    int fail(SQLSMALLINT type, SQLHANDLE handle, const char *what)
    {
        error = diagnose(type, handle, what);
        return DB_FAILURE;
    }
    int endTransaction(SQLSMALLINT how, bool injected);
    // A driver that still counts a transaction the database has already
    // ended refuses to disconnect ("incomplete transaction"), and its
    // rollback then fails, there being none to roll back (SQLite rolls an
    // INSERT's transaction back by itself after some errors). A transaction
    // begun and rolled back at once settles the count; for any other driver
    // the rollback is simply tried once more. True when it rolled back.
    bool settleTransaction()
    {
        if (sqlite) {
            SQLHANDLE begin = SQL_NULL_HANDLE;
            if (succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle, &begin))) {
                std::vector<SQLWCHAR> text = wideBuffer("BEGIN");
                SQLExecDirectW(begin, text.data(), SQL_NTS);
                SQLFreeHandle(SQL_HANDLE_STMT, begin);
            }
        }
        return succeeded(SQLEndTran(SQL_HANDLE_DBC, connection.handle, SQL_ROLLBACK));
    }
    void release()
    {
        for (Handle *statement : statements)
            statement->reset();
        connection.reset();
        environment.reset();
        connected = false;
        transaction = false;
        cancelled = false;
    }
};

DbConnection::DbConnection() : impl_(std::make_unique<Impl>()) {}

DbConnection::~DbConnection()
{
    if (impl_->connected)
        disconnect();
}

int DbConnection::connect(const std::string &connectionString, int loginTimeoutSeconds)
{
    if (impl_->connected)
        disconnect();
    impl_->error = {};
    if (injectedFailure(impl_->error))
        return DB_FAILURE;
    SQLHANDLE environment = SQL_NULL_HANDLE;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        impl_->error = {"HY001", "the ODBC environment could not be allocated"};
        return DB_FAILURE;
    }
    impl_->environment.handle = environment;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHANDLE connection = SQL_NULL_HANDLE;
    // The driver manager settles the 8-bit character set of a connection
    // when its handle is made, from this thread's locale (see the top).
    SQLRETURN allocated;
    {
        Utf8ThreadLocale utf8;
        allocated = SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);
    }
    if (!succeeded(allocated)) {
        int rc = impl_->fail(SQL_HANDLE_ENV, environment, "Allocating a connection");
        impl_->release();
        return rc;
    }
    impl_->connection.handle = connection;
    SQLSetConnectAttrW(connection, SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
    SQLSMALLINT outLength = 0;
    impl_->givenUp = false;
    impl_->cancelled = false;
    impl_->lockWaitMs = 0;
    const bool wide = odbcDriverIsWide(environment, connectionString);
    SQLRETURN rc;
    {
        Impl::Call call(*impl_, SQL_NULL_HANDLE);
        if (wide) {
            std::vector<SQLWCHAR> text = wideBuffer(connectionString);
            rc = SQLDriverConnectW(connection, nullptr, text.data(), SQL_NTS, nullptr, 0, &outLength,
                                   SQL_DRIVER_NOPROMPT);
        } else {
            std::vector<SQLCHAR> text(connectionString.begin(), connectionString.end());
            text.push_back(0);
            rc = SQLDriverConnect(connection, nullptr, text.data(), SQL_NTS, nullptr, 0, &outLength,
                                  SQL_DRIVER_NOPROMPT);
        }
    }
    if (!succeeded(rc) || impl_->cancelled) {
        // A connect cancelled while the driver waited ends when the driver
        // comes back, connected or not: the exchange was ended meanwhile.
        int result = impl_->cancelled ? impl_->failCancelled(impl_->error)
                                      : impl_->fail(SQL_HANDLE_DBC, connection, "Connecting");
        if (succeeded(rc))
            SQLDisconnect(connection);
        impl_->release();
        return result;
    }
    impl_->connected = true;
    SQLCHAR driver[256] = {};
    SQLSMALLINT driverLength = 0;
    if (succeeded(SQLGetInfo(connection, SQL_DRIVER_NAME, driver, sizeof driver, &driverLength))) {
        const std::string name = reinterpret_cast<char *>(driver);
        impl_->driverUndoesStatements = name.rfind("psqlodbc", 0) == 0;
        impl_->sqlite = isSqliteDriver(name);
        impl_->cancelAcrossThreads = !impl_->sqlite;
    }
    return DB_SUCCESS;
}

int DbConnection::disconnect()
{
    if (!impl_->connected) {
        impl_->release();
        return DB_SUCCESS;
    }
    // Given up or cancelled, the call that was waited for has come back by
    // now (this runs on the connection's own thread): the rollback is real,
    // so the server drops the transaction and its locks.
    impl_->givenUp = false;
    // SQLite refuses to close with statements still prepared, and one still
    // running a result would hold the rollback back: they go first.
    for (Handle *statement : impl_->statements)
        statement->reset();
    bool rolledBack = !impl_->transaction || rollback() == DB_SUCCESS;
    DbError rollbackError = impl_->error;
    // An injected failure is reported, but the connection is closed for
    // real: its handles must go whatever the caller is told.
    DbError injected;
    const bool failing = injectedFailure(injected);
    bool closed = succeeded(SQLDisconnect(impl_->connection.handle));
    // The driver's reason for refusing, kept for the caller's message and log.
    DbError refusal;
    if (!closed) {
        refusal = diagnose(SQL_HANDLE_DBC, impl_->connection.handle, "Disconnecting");
        if (impl_->settleTransaction()) {
            rolledBack = true;
            closed = succeeded(SQLDisconnect(impl_->connection.handle));
            if (!closed)
                refusal = diagnose(SQL_HANDLE_DBC, impl_->connection.handle, "Disconnecting");
        }
    }
    int result = DB_SUCCESS;
    impl_->error = {};
    if (failing) {
        impl_->error = injected;
        result = DB_FAILURE;
    } else if (!closed) {
        impl_->error = refusal;
        result = DB_FAILURE;
    } else if (!rolledBack) {
        impl_->error = rollbackError;
        result = DB_FAILURE;
    }
    impl_->release();
    return result;
}

bool DbConnection::isConnected() const
{
    return impl_->connected;
}

int DbConnection::beginTransaction()
{
    if (impl_->refused(impl_->error) || injectedFailure(impl_->error))
        return DB_FAILURE;
    if (!impl_->connected) {
        impl_->error = {"08003", "not connected"};
        return DB_FAILURE;
    }
    SQLRETURN rc = SQLSetConnectAttrW(impl_->connection.handle, SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!succeeded(rc))
        return impl_->fail(SQL_HANDLE_DBC, impl_->connection.handle, "Starting a transaction");
    impl_->transaction = true;
    if (impl_->driverUndoesStatements) {
        // Remembered, so a failed statement can tell whether the driver
        // kept this transaction (see rollbackToSavepoint).
        DbError error;
        if (serverTransactionId(*this, impl_->transactionId, error) != DB_SUCCESS) {
            rollback();
            impl_->error = error;
            return DB_FAILURE;
        }
    }
    return DB_SUCCESS;
}

int DbConnection::Impl::endTransaction(SQLSMALLINT how, bool injected)
{
    int result = DB_SUCCESS;
    SQLRETURN rc = SQL_ERROR;
    // A rollback still runs after a cancel (it is how a cancelled exchange
    // ends); a commit does not.
    const bool refusedNow = how == SQL_COMMIT ? refused(error) : givenUpError(error);
    if (!injected && !refusedNow) {
        Call call(*this, SQL_NULL_HANDLE);
        rc = waitingForLock(SQL_HANDLE_DBC, connection.handle,
                            [&] { return SQLEndTran(SQL_HANDLE_DBC, connection.handle, how); });
        // A commit or rollback tells its own result even when a cancel met
        // it: a commit the driver made cannot be undone, and reporting it
        // failed would tell the planner that nothing was written.
        if (!succeeded(rc))
            fail(SQL_HANDLE_DBC, connection.handle, how == SQL_COMMIT ? "Commit" : "Rollback");
    }
    if (!succeeded(rc))
        result = DB_FAILURE;
    // A failed commit or rollback leaves the transaction open: the caller
    // rolls back, and disconnect tries once more before it closes.
    if (result == DB_SUCCESS) {
        SQLSetConnectAttrW(connection.handle, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                           0);
        transaction = false;
    }
    return result;
}

int DbConnection::commit()
{
    if (!impl_->transaction) {
        impl_->error = {"25000", "no transaction is open"};
        return DB_FAILURE;
    }
    return impl_->endTransaction(SQL_COMMIT, injectedFailure(impl_->error));
}

int DbConnection::rollback()
{
    if (!impl_->transaction)
        return DB_SUCCESS;
    return impl_->endTransaction(SQL_ROLLBACK, injectedFailure(impl_->error));
}

bool DbConnection::inTransaction() const
{
    return impl_->transaction;
}

static const char *const SAVEPOINT_NAME = "quorel_statement";

namespace {

// The server's id of the open transaction (PostgreSQL).
int serverTransactionId(DbConnection &connection, long long &id, DbError &error)
{
    DbStatement query(connection);
    std::optional<long long> value;
    if (query.prepare("SELECT txid_current()") != DB_SUCCESS || query.execute() != DB_SUCCESS ||
        query.fetch() != DB_SUCCESS || query.getInt(1, value) != DB_SUCCESS || !value) {
        error = query.lastError();
        if (error.text.empty())
            error = {"HY000", "the server did not tell the id of its transaction"};
        return DB_FAILURE;
    }
    query.closeCursor();
    id = *value;
    return DB_SUCCESS;
}

} // namespace

int DbConnection::setSavepoint()
{
    if (!impl_->transaction || impl_->driverUndoesStatements)
        return injectedFailure(impl_->error) ? DB_FAILURE : DB_SUCCESS;
    return execute(std::string("SAVEPOINT ") + SAVEPOINT_NAME);
}

int DbConnection::rollbackToSavepoint()
{
    if (!impl_->transaction)
        return injectedFailure(impl_->error) ? DB_FAILURE : DB_SUCCESS;
    if (impl_->driverUndoesStatements) {
        if (injectedFailure(impl_->error))
            return DB_FAILURE;
        // psqlODBC undoes only the failed statement with its default
        // "Protocol" (7.4-2). With 7.4-1 it has rolled back the whole
        // transaction, and what runs next would start a new one; with 7.4-0
        // the server refuses everything until the transaction ends. Only
        // the same transaction, still usable, may run the statement again.
        long long id = 0;
        DbError error;
        if (serverTransactionId(*this, id, error) != DB_SUCCESS) {
            impl_->error = {error.sqlState,
                            "the transaction cannot go on after the failed statement:\n" + error.text};
            return DB_FAILURE;
        }
        if (id != impl_->transactionId) {
            impl_->error = {"25000", "the driver rolled back the whole transaction after the failed statement"};
            return DB_FAILURE;
        }
        return DB_SUCCESS;
    }
    return execute(std::string("ROLLBACK TO SAVEPOINT ") + SAVEPOINT_NAME);
}

int DbConnection::releaseSavepoint()
{
    if (!impl_->transaction || impl_->driverUndoesStatements)
        return injectedFailure(impl_->error) ? DB_FAILURE : DB_SUCCESS;
    return execute(std::string("RELEASE SAVEPOINT ") + SAVEPOINT_NAME);
}

int DbConnection::execute(const std::string &sql)
{
    DbStatement statement(*this);
    int rc = statement.prepare(sql);
    if (rc == DB_SUCCESS)
        rc = statement.execute();
    if (rc == DB_FAILURE)
        impl_->error = statement.lastError();
    return rc == DB_FAILURE ? DB_FAILURE : DB_SUCCESS;
}

const DbError &DbConnection::lastError() const
{
    return impl_->error;
}

void DbConnection::setStatementTimeout(int seconds)
{
    impl_->statementTimeout = seconds > 0 ? seconds : 0;
}

bool DbConnection::cancel()
{
    std::lock_guard<std::mutex> lock(impl_->callMutex);
    if (!impl_->inCall)
        return false;
    impl_->cancelled = true;
    // SQLCancel is the one call ODBC allows on a statement another thread
    // is waiting in, where the driver makes it safe (see cancelAcrossThreads).
    if (impl_->runningStatement != SQL_NULL_HANDLE && impl_->cancelAcrossThreads)
        SQLCancel(impl_->runningStatement);
    return true;
}

long long DbConnection::runningCallMilliseconds() const
{
    std::lock_guard<std::mutex> lock(impl_->callMutex);
    if (!impl_->inCall)
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 impl_->callStart)
        .count();
}

bool DbConnection::abandon()
{
    std::lock_guard<std::mutex> lock(impl_->callMutex);
    if (!impl_->inCall)
        return false;
    impl_->givenUp = true;
    return true;
}

bool DbConnection::abandoned() const
{
    return impl_->givenUp.load();
}

void DbConnection::setLockWait(long long milliseconds)
{
    impl_->lockWaitMs = milliseconds > 0 ? milliseconds : 0;
}

std::string DbConnection::driverNameFor(const std::string &connectionString)
{
    return odbcDriverFile(nullptr, connectionString);
}

bool DbConnection::isSqliteDriver(const std::string &driverName)
{
    // "sqlite3odbc.so" (and the older "sqliteodbc.so" of SQLite 2).
    return driverName.rfind("sqlite3odbc", 0) == 0 || driverName.rfind("sqliteodbc", 0) == 0;
}

std::string connectionStringValue(const std::string &connectionString, const std::string &key)
{
    return odbcConnectionValue(connectionString, key);
}

std::string DbConnection::driverName() const
{
    if (!impl_->connected)
        return {};
    SQLCHAR driver[256] = {};
    SQLSMALLINT length = 0;
    if (!succeeded(SQLGetInfo(impl_->connection.handle, SQL_DRIVER_NAME, driver, sizeof driver, &length)))
        return {};
    return reinterpret_cast<char *>(driver);
}

// --- statement ---------------------------------------------------------------

namespace {
// The storage of one bound parameter: the driver reads it at execute time,
// so it must stay where it is until then.
struct Parameter {
    std::vector<SQLWCHAR> text;
    SQLBIGINT integer = 0;
    SQL_DATE_STRUCT date{};
    SQLLEN indicator = 0;
};
} // namespace

struct DbStatement::Impl {
    DbConnection::Impl &connection;
    Handle statement{SQL_HANDLE_STMT};
    std::map<int, std::unique_ptr<Parameter>> parameters;
    bool cursorOpen = false;
    DbError error;

    explicit Impl(DbConnection::Impl &c) : connection(c) { connection.statements.insert(&statement); }
    ~Impl()
    {
        connection.statements.erase(&statement);
        freeStatement();
    }
    // Freeing a statement may talk to the server (closing its prepared
    // form): a call like any other, which a stopped server can hold.
    void freeStatement()
    {
        if (statement.handle == SQL_NULL_HANDLE)
            return;
        DbConnection::Impl::Call call(connection, SQL_NULL_HANDLE);
        statement.reset();
    }

    int fail(const char *what)
    {
        if (connection.cancelled)
            return connection.failCancelled(error);
        error = diagnose(SQL_HANDLE_STMT, statement.handle, what);
        // Some drivers (PostgreSQL's) report a dropped session with a
        // general SQLSTATE; the connection itself knows better.
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (connection.connection.handle != SQL_NULL_HANDLE &&
            succeeded(SQLGetConnectAttr(connection.connection.handle, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
            error.connectionDead = dead == SQL_CD_TRUE;
        return DB_FAILURE;
    }
    bool injected() { return connection.refused(error) || injectedFailure(error); }
    Parameter &parameter(int index)
    {
        auto &slot = parameters[index];
        if (!slot)
            slot = std::make_unique<Parameter>();
        return *slot;
    }
};

DbStatement::DbStatement(DbConnection &connection) : impl_(std::make_unique<Impl>(*connection.impl_)) {}

DbStatement::~DbStatement() = default;

int DbStatement::prepare(const std::string &sql)
{
    if (impl_->injected())
        return DB_FAILURE;
    if (!impl_->connection.connected) {
        impl_->error = {"08003", "not connected"};
        return DB_FAILURE;
    }
    impl_->freeStatement();
    impl_->parameters.clear();
    impl_->cursorOpen = false;
    SQLHANDLE handle = SQL_NULL_HANDLE;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, impl_->connection.connection.handle, &handle))) {
        impl_->error = diagnose(SQL_HANDLE_DBC, impl_->connection.connection.handle, "Allocating a statement");
        return DB_FAILURE;
    }
    impl_->statement.handle = handle;
    if (impl_->connection.statementTimeout > 0)
        SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(impl_->connection.statementTimeout)), 0);
    std::vector<SQLWCHAR> text = wideBuffer(sql);
    SQLRETURN rc;
    {
        DbConnection::Impl::Call call(impl_->connection, handle);
        rc = impl_->connection.waitingForLock(SQL_HANDLE_STMT, handle,
                                              [&] { return SQLPrepareW(handle, text.data(), SQL_NTS); });
    }
    if (!succeeded(rc) || impl_->connection.cancelled)
        return impl_->fail("Preparing the statement");
    return DB_SUCCESS;
}

int DbStatement::parameterCount()
{
    if (impl_->injected())
        return -1;
    SQLSMALLINT count = 0;
    if (!succeeded(SQLNumParams(impl_->statement.handle, &count))) {
        impl_->fail("Counting the parameters");
        return -1;
    }
    return count;
}

int DbStatement::bindText(int index, const std::optional<std::string> &value)
{
    if (impl_->injected())
        return DB_FAILURE;
    Parameter &p = impl_->parameter(index);
    p.text = wideBuffer(value.value_or(std::string()));
    const SQLULEN characters = p.text.size() > 1 ? p.text.size() - 1 : 1;
    p.indicator = value ? static_cast<SQLLEN>((p.text.size() - 1) * sizeof(SQLWCHAR)) : SQL_NULL_DATA;
    SQLRETURN rc = SQLBindParameter(impl_->statement.handle, static_cast<SQLUSMALLINT>(index), SQL_PARAM_INPUT,
                                    SQL_C_WCHAR, SQL_WVARCHAR, characters, 0, p.text.data(),
                                    static_cast<SQLLEN>(p.text.size() * sizeof(SQLWCHAR)), &p.indicator);
    return succeeded(rc) ? DB_SUCCESS : impl_->fail("Binding a text parameter");
}

int DbStatement::bindInt(int index, std::optional<long long> value)
{
    if (impl_->injected())
        return DB_FAILURE;
    Parameter &p = impl_->parameter(index);
    p.integer = value.value_or(0);
    p.indicator = value ? 0 : SQL_NULL_DATA;
    SQLRETURN rc = SQLBindParameter(impl_->statement.handle, static_cast<SQLUSMALLINT>(index), SQL_PARAM_INPUT,
                                    SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, &p.indicator);
    return succeeded(rc) ? DB_SUCCESS : impl_->fail("Binding an integer parameter");
}

int DbStatement::bindDate(int index, const DbDate &date)
{
    if (impl_->injected())
        return DB_FAILURE;
    Parameter &p = impl_->parameter(index);
    p.date.year = static_cast<SQLSMALLINT>(date.year);
    p.date.month = static_cast<SQLUSMALLINT>(date.month);
    p.date.day = static_cast<SQLUSMALLINT>(date.day);
    p.indicator = 0;
    SQLRETURN rc = SQLBindParameter(impl_->statement.handle, static_cast<SQLUSMALLINT>(index), SQL_PARAM_INPUT,
                                    SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0, &p.date, 0, &p.indicator);
    return succeeded(rc) ? DB_SUCCESS : impl_->fail("Binding a date parameter");
}

int DbStatement::execute()
{
    if (impl_->injected())
        return DB_FAILURE;
    if (impl_->statement.handle == SQL_NULL_HANDLE) {
        impl_->error = {"HY010", "no statement was prepared"};
        return DB_FAILURE;
    }
    if (impl_->cursorOpen) {
        SQLCloseCursor(impl_->statement.handle);
        impl_->cursorOpen = false;
    }
    SQLRETURN rc;
    {
        DbConnection::Impl::Call call(impl_->connection, impl_->statement.handle);
        rc = impl_->connection.waitingForLock(SQL_HANDLE_STMT, impl_->statement.handle,
                                              [&] { return SQLExecute(impl_->statement.handle); });
    }
    if (impl_->connection.cancelled)
        return impl_->fail("Running the statement");
    if (rc == SQL_NO_DATA)
        return DB_NO_DATA;
    if (!succeeded(rc))
        return impl_->fail("Running the statement");
    SQLSMALLINT columns = 0;
    if (succeeded(SQLNumResultCols(impl_->statement.handle, &columns)) && columns > 0)
        impl_->cursorOpen = true;
    return DB_SUCCESS;
}

int DbStatement::fetch()
{
    if (impl_->injected())
        return DB_FAILURE;
    SQLRETURN rc;
    {
        DbConnection::Impl::Call call(impl_->connection, impl_->statement.handle);
        rc = SQLFetch(impl_->statement.handle);
    }
    if (impl_->connection.cancelled)
        return impl_->fail("Fetching a row");
    if (rc == SQL_NO_DATA)
        return DB_NO_DATA;
    return succeeded(rc) ? DB_SUCCESS : impl_->fail("Fetching a row");
}

int DbStatement::getText(int column, std::optional<std::string> &value)
{
    if (impl_->injected())
        return DB_FAILURE;
    std::vector<SQLWCHAR> whole;
    SQLWCHAR chunk[512];
    for (;;) {
        SQLLEN indicator = 0;
        SQLRETURN rc = SQLGetData(impl_->statement.handle, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, chunk,
                                  sizeof chunk, &indicator);
        if (rc == SQL_NO_DATA)
            break;  // the whole text was read by the calls before
        if (!succeeded(rc))
            return impl_->fail("Reading a text column");
        if (indicator == SQL_NULL_DATA) {
            value.reset();
            return DB_SUCCESS;
        }
        const std::size_t room = sizeof chunk / sizeof chunk[0] - 1;
        std::size_t got = (indicator == SQL_NO_TOTAL || indicator / static_cast<SQLLEN>(sizeof(SQLWCHAR)) >
                                                               static_cast<SQLLEN>(room))
                              ? room
                              : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
        whole.insert(whole.end(), chunk, chunk + got);
        if (rc == SQL_SUCCESS)
            break;
    }
    value = fromWide(whole.data(), whole.size());
    return DB_SUCCESS;
}

int DbStatement::getInt(int column, std::optional<long long> &value)
{
    if (impl_->injected())
        return DB_FAILURE;
    SQLBIGINT number = 0;
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(impl_->statement.handle, static_cast<SQLUSMALLINT>(column), SQL_C_SBIGINT, &number,
                              sizeof number, &indicator);
    if (!succeeded(rc))
        return impl_->fail("Reading an integer column");
    if (indicator == SQL_NULL_DATA)
        value.reset();
    else
        value = number;
    return DB_SUCCESS;
}

int DbStatement::closeCursor()
{
    if (!impl_->cursorOpen)
        return DB_SUCCESS;
    impl_->cursorOpen = false;
    if (impl_->injected())
        return DB_FAILURE;
    return succeeded(SQLCloseCursor(impl_->statement.handle)) ? DB_SUCCESS : impl_->fail("Closing the result");
}

const DbError &DbStatement::lastError() const
{
    return impl_->error;
}

namespace dbtest {
void failNthCall(int n, const std::string &sqlState, bool sticky)
{
    failureSwitch = {};
    failureSwitch.countdown = n > 0 ? n : 0;
    failureSwitch.sticky = sticky;
    failureSwitch.sqlState = sqlState;
}

void clearFailures()
{
    failureSwitch = {};
}

int callsMade()
{
    return failureSwitch.calls;
}
} // namespace dbtest
