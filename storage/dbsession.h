// The database exchange's session: the settings file "dbsettings.ini", the
// import and export connections, the statement log "sql.log", statements
// with bound values, and the retry question.
//
// Session states (one session per process; only one exchange runs at a time):
//
//   IDLE --connectImportDatabase()--> IMPORT_OPEN --disconnectImportDatabase()--> IDLE
//   IDLE --connectExportDatabase()--> EXPORT_OPEN --disconnectExportDatabase()--> IDLE
//
//  1. The log file is opened by the first connect of a run, whether logging
//     is on or not, and closed by the disconnect, whether it succeeds or not.
//  2. Logging is on while the last connect read a "logger" value other than
//     0; a missing "logger" keeps the state it had.
//  3. A failed connect stays IDLE with no handle kept; a failed disconnect
//     also ends in IDLE (the handles are freed), its reason logged and in
//     dbLastErrorText().
//  4. Secrets (a password in the connection string, the value of a secret
//     parameter) never reach the log, a question or a message: every text
//     leaving the session is masked first.
//
// Texts: statements and the log are UTF-8 (the settings file is read as
// written); values of the data model are Windows-1250 and converted when
// they are bound. Texts handed to the screen (dbLastErrorText, the retry
// hook) are Windows-1250.
#pragma once

#include "platform/odbc.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char *DB_SETTINGS_FILE = "dbsettings.ini";
inline constexpr const char *SQL_LOG_FILE = "sql.log";
inline constexpr const char *SQL_SECRET_MASK = "********";
inline constexpr const char *SQL_LOG_SEPARATOR = "--------";
// "sql.log" is kept below this size: a longer log is renamed to
// "sql.log.1" (replacing the one before) and a new one begun.
inline constexpr long SQL_LOG_LIMIT_BYTES = 1024 * 1024;
inline constexpr const char *SQL_LOG_OLD_FILE = "sql.log.1";
// The longest one statement (or a connect) may keep the planner waiting,
// unless "dbsettings.ini" says otherwise ("connection" / "timeout").
inline constexpr int DB_DEFAULT_TIMEOUT_SECONDS = 10;
// The driver's own timeouts (a statement's, the wait for a locked SQLite
// file) run this much longer than that bound: the exchange's watch
// (storage/dbworker.h) ends a wait at the bound itself, so it knows the
// wait timed out; the driver's are the backstop where nothing watches.
inline constexpr int DB_DRIVER_TIMEOUT_MARGIN_SECONDS = 1;

struct DbSettings {
    std::string importConnection;    // "connection" / "import_db_conn_str"
    std::string exportConnection;    // "connection" / "export_db_conn_str"
    std::optional<int> logger;       // "logging" / "logger"; nullopt when missing
    std::string importTutors;        // "sql" / "import_tutors"
    std::string importStudents;      // "sql" / "import_students"
    std::string importBranches;      // "sql" / "import_branches"
    std::string importCourses;       // "sql" / "import_courses"
    std::string importCourseBranches;  // "sql" / "import_course_branches"
    int timeoutSeconds = DB_DEFAULT_TIMEOUT_SECONDS;  // "connection" / "timeout", 1 to 3600
    bool fileFound = false;          // the file could be read
};

// The folder of "dbsettings.ini" and "sql.log": the working directory ("")
// unless a test gives another.
void setDbExchangeFolder(const std::string &folder);
std::string dbExchangePath(const char *file);

// Reads the settings (no length limit on any value). 0, or -1 when the file
// cannot be read (every value is then empty, logger missing).
int readDbSettings(DbSettings &settings);

// The connection string as the exchange connects with it: for the SQLite
// driver, its own wait for a locked file ("Timeout") set short, replacing
// any the string gives; the wait follows "timeout" instead. Any other
// driver's string is left as it is.
std::string withSqliteLockWait(const std::string &connectionString);

// --- connections: 0, or -1 with dbLastErrorText() set and the log entry made
int connectImportDatabase();
int disconnectImportDatabase();
int connectExportDatabase();
int disconnectExportDatabase();
DbConnection &importConnection();
DbConnection &exportConnection();

// --- the log
void openSqlLogFile();
void closeSqlLogFile();
void startSqlLog();
bool sqlLogOpen();
bool sqlLogging();
void logSql(const std::string &line);
// The line, then (when error is given) an empty line and the error text,
// then the separator; only while logging is on. Secrets are masked.
void logSqlWithError(const std::string &line, const std::optional<std::string> &error);

// --- statements with values
struct SqlValue {
    enum Kind { Null, Integer, Text, Date } kind = Null;
    long long number = 0;
    std::string text;  // UTF-8
    DbDate date;
    bool secret = false;  // masked wherever the value is shown
};
SqlValue sqlNull();
SqlValue sqlInt(long long value);
// From a Windows-1250 text of the data model; nullopt / nullptr give NULL.
SqlValue sqlText(const std::optional<std::string> &cp1250);
SqlValue sqlText(const char *cp1250);
SqlValue sqlSecretText(const std::optional<std::string> &cp1250);
SqlValue sqlDate(const DbDate &date);

struct SqlCall {
    std::string sql;
    std::vector<SqlValue> values;
};

// The statement as the log and the questions show it: the text, then the
// values in order, the secret ones replaced by the mask.
std::string describeSqlCall(const SqlCall &call);
// A text as it may be shown: the value of every password key written the
// way a connection string writes it ("PWD=...", "Password={...}") is
// masked, and a secret of the call or of the open connection strings that
// the database repeats in a message is masked where it stands as a word of
// its own (never inside another word: a short password leaves the rest of
// the message readable).
std::string maskSecrets(const std::string &text, const SqlCall *call = nullptr);

// Prepares the call, checks that the statement has exactly as many '?'
// markers as the call has values (a statement from the settings file that
// asks for other values is refused before it runs), binds the values.
// 0, or -1 with the error in `error` (UTF-8, masked).
int prepareSqlCall(DbStatement &statement, const SqlCall &call, std::string &error);
// Binds the call's values to a statement prepareSqlCall prepared from the
// same text (run again with other values). 0, or -1 as above.
int bindSqlCall(DbStatement &statement, const SqlCall &call, std::string &error);
// Why prepareSqlCall refused a marker count: {found, expected}, or {-1,-1}.
struct MarkerMismatch {
    int found = -1;
    int expected = -1;
};
MarkerMismatch lastMarkerMismatch();

// The last error of the session (connect, statement, id query), masked.
std::string dbLastErrorText();      // Windows-1250, for the screen
const std::string &dbLastErrorUtf8();
void setDbLastError(const std::string &utf8);

// --- asking: the screen installs these; nothing below ui/ opens a popup.
// The defaults answer "no" and show nothing.
struct DbExchangeHooks {
    // The statement failed and may be run again: 1 = run it again, 0 = give up.
    // Both texts are Windows-1250 and masked.
    std::function<int(const std::string &statement, const std::string &error)> askRetry;
};
void installDbExchangeHooks(const DbExchangeHooks &hooks);

// The retry question as this thread asks it: an exchange running on a
// thread of its own (storage/dbworker.h) hands its questions to the window's
// thread through one of these; nullptr goes back to the hooks.
using DbRetryAsker = std::function<int(const std::string &statement, const std::string &error)>;
void setThreadRetryAsker(const DbRetryAsker *asker);
// The hooks' question (what a thread without its own asker uses).
DbRetryAsker currentRetryAsker();

// Logs "SQL error" with the error, then asks through the hook. A lost
// connection is not offered again (0 without asking): every retry would fail.
int askRetryOnSqlError(const SqlCall &call, const DbError &error);

// Parses "year/month/day" (the calendar's dates for the database).
DbDate parseSqlDate(const std::string &text);
