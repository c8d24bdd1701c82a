/*
 * Keeps one process-wide session for the database exchange: its folder, the import and export
 * connections with their connection strings, the SQL log file, the last error, the last marker
 * mismatch and the retry hooks. Connecting reads dbsettings.ini, rejects a missing file, key or
 * known-bad driver, opens the log and then connects with the driver's timeouts set. Disconnecting
 * closes the log again. Everything that goes into the log or the last error passes through
 * maskSecrets. A statement is prepared by checking its marker count against the call's values
 * before binding them in order. Two mutexes guard the log and the connection strings, which other
 * threads touch while an exchange runs.
 */
#include "storage/dbsession.h"

#include "platform/inifile.h"
#include "platform/textconv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

// Deleter for the log's unique_ptr, so that each reset of the pointer closes the file it held.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The session's whole state.
struct Session {
    // Empty means the working directory; dbExchangePath builds every file name from it.
    std::string folder;
    DbConnection importConnection;
    DbConnection exportConnection;
    // Kept only so that maskSecrets can find its password values; written and read under
    // connectionStringsMutex().
    std::string importConnectionString;
    std::string exportConnectionString;
    // Null while the log is closed.
    std::unique_ptr<std::FILE, FileCloser> log;
    // An entry is written only when this is set and the file is open.
    bool logging = false;
    std::string lastError;  // UTF-8, masked
    // Cleared by each prepareSqlCall and set only when the marker count differs from the value
    // count.
    MarkerMismatch mismatch;
    DbExchangeHooks hooks;
};

Session &session()
{
    // Never destroyed: an exchange given up on a silent server may still be
    // waiting in one of its connections when the program ends.
    static Session *instance = new Session;
    return *instance;
}

// A per-thread asker that askRetryOnSqlError prefers over the session's hook; null means the hook
// is used.
thread_local const DbRetryAsker *threadAsker = nullptr;

// Bytes of 0x80 and up count as word characters, so a letter outside ASCII (code page or UTF-8
// byte) never ends a key or secret.
bool wordCharacter(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80 || c == '_';
}

// The value of every "pwd=" / "password=" key of a connection-string-like
// text, replaced by the mask where it stands.
std::string maskPasswordKeys(const std::string &text)
{
    std::string out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t keyLength = 0;
        // A key matches in any case, but only at the start or after a non-word character, so
        // "mypwd=" is left alone.
        for (const char *key : {"password", "pwd"}) {
            const std::size_t k = std::strlen(key);
            if (i + k <= n && (i == 0 || !wordCharacter(text[i - 1]))) {
                bool same = true;
                for (std::size_t j = 0; j < k && same; j++)
                    same = std::tolower(static_cast<unsigned char>(text[i + j])) == key[j];
                if (same) {
                    keyLength = k;
                    break;
                }
            }
        }
        std::size_t at = i + keyLength;
        while (keyLength > 0 && at < n && text[at] == ' ')
            at++;
        // Without a key followed by optional spaces and '=', one byte is copied and the scan moves
        // on; "pwdx=1" is copied unchanged.
        if (keyLength == 0 || at >= n || text[at] != '=') {
            out.push_back(text[i++]);
            continue;
        }
        // The key, its spaces and the '=' are copied as written; only the value is replaced.
        out.append(text, i, at + 1 - i);
        at++;
        while (at < n && text[at] == ' ')
            out.push_back(text[at++]);
        std::size_t end = at;
        // In a braced value "}}" stands for '}' and a single '}' ends it; "PWD={a}}b};X=1" masks
        // "{a}}b}" and keeps ";X=1". An unclosed brace runs to the end.
        if (end < n && text[end] == '{') {
            for (end++; end < n; end++) {
                if (text[end] == '}' && end + 1 < n && text[end + 1] == '}')
                    end++;
                else if (text[end] == '}')
                    break;
            }
            end = std::min(end + 1, n);
        } else {
            // A plain value ends at ';' or at a newline, since the text may be a multi-line log
            // entry.
            while (end < n && text[end] != ';' && text[end] != '\n')
                end++;
        }
        // An empty value gets no mask, so "PWD=;" stays as written.
        if (end > at)
            out += SQL_SECRET_MASK;
        // The terminator is not consumed here; the next pass copies it.
        i = end;
    }
    return out;
}

// Replaces the secret where it stands as a word of its own.
void maskWord(std::string &text, const std::string &secret)
{
    // An empty secret would match at every position.
    if (secret.empty())
        return;
    std::size_t at = text.find(secret);
    while (at != std::string::npos) {
        const std::size_t end = at + secret.size();
        // A neighbouring word character blocks the match only where the secret's own edge is a
        // word character: "abc" is kept in "xabc" but masked in "x=abc;", while "p@ss!" is masked
        // even when a letter follows the '!'.
        const bool alone = (at == 0 || !wordCharacter(text[at - 1]) || !wordCharacter(secret.front())) &&
                           (end >= text.size() || !wordCharacter(text[end]) || !wordCharacter(secret.back()));
        if (alone) {
            text.replace(at, secret.size(), SQL_SECRET_MASK);
            // The search resumes after the inserted mask, so the mask itself is never searched
            // again.
            at = text.find(secret, at + std::strlen(SQL_SECRET_MASK));
        } else {
            at = text.find(secret, at + 1);
        }
    }
}

// Keeps the log below its limit: the full one becomes the old one.
// The log is opened, written, rotated and closed under this one lock: the
// window's thread logs a Stop, the bound and giving up while the exchange's
// thread may be opening or closing the file.
std::mutex &sqlLogMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guards the session's connection strings, which maskSecrets reads on any
// thread.
std::mutex &connectionStringsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Taken under the log lock because logSqlWithError reads the flag under it.
void setSqlLogging(bool on)
{
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    session().logging = on;
}

// Called with sqlLogMutex() held.
void rotateSqlLogIfFull()
{
    Session &s = session();
    const std::string path = dbExchangePath(SQL_LOG_FILE);
    std::error_code error;
    // A size that cannot be read, as when there is no file yet, means there is nothing to rotate.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size < static_cast<std::uintmax_t>(SQL_LOG_LIMIT_BYTES))
        return;
    // The file is closed before the rename and reopened, as a new empty file, only if it was open
    // before.
    const bool wasOpen = s.log != nullptr;
    s.log.reset();
    std::filesystem::rename(path, dbExchangePath(SQL_LOG_OLD_FILE), error);
    if (wasOpen)
        s.log.reset(std::fopen(path.c_str(), "a"));
}


// Why an SQLite file could not be opened when it is not where the
// connection string puts it ("" otherwise): the driver says only "connect
// failed". A relative name is found from the working directory, as the
// driver finds it.
std::string missingSqliteFile(const std::string &connectionString, const char *key)
{
    // Only for a driver the driver manager names as SQLite's; other drivers report their own
    // reasons.
    if (!DbConnection::isSqliteDriver(DbConnection::driverNameFor(connectionString)))
        return {};
    const std::string name = connectionStringValue(connectionString, "database");
    if (name.empty())
        return {};
    std::error_code error;
    // The name is resolved from the working directory. An error while checking gives no
    // explanation rather than a wrong one.
    const std::filesystem::path file = std::filesystem::absolute(name, error).lexically_normal();
    if (error || std::filesystem::exists(file, error))
        return {};
    const std::filesystem::path folder = file.parent_path();
    std::string text;
    // A missing folder is told apart from a missing file in an existing folder.
    if (!std::filesystem::is_directory(folder, error))
        text = "The folder " + folder.string() + " of the SQLite file " + file.filename().string() +
               " does not exist.";
    else
        text = "The SQLite file " + file.filename().string() + " was not found in the folder " + folder.string() +
               ".";
    return text + " Correct Database= in " + key + " of dbsettings.ini, or create the file.";
}

// Why a connection string cannot work, before it is tried ("" when it may).
std::string connectionStringProblem(const std::string &connectionString)
{
    // Compared in lower case, so any spelling of "PostgreSQL ANSI" is caught; connectDatabase also
    // passes that literal name to reuse the same text.
    std::string lower = connectionString;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("postgresql ansi") != std::string::npos)
        return "The driver \"PostgreSQL ANSI\" cannot carry the texts of a timetable (names with letters "
               "outside ASCII are refused or changed). Use Driver={PostgreSQL Unicode} in the connection "
               "string in dbsettings.ini.";
    return {};
}

// The values of the password keys of a connection string ("PWD=...;" or
// "Password=...;", any case). A value in braces may hold ';' and "}}" for
// '}': the text inside and the braced form are both secrets.
std::vector<std::string> connectionSecrets(const std::string &connectionString)
{
    std::vector<std::string> secrets;
    std::size_t at = 0;
    const std::size_t n = connectionString.size();
    while (at < n) {
        // A piece where ';' comes before '=' has no key and is skipped up to its ';'.
        std::size_t eq = connectionString.find('=', at);
        std::size_t semicolon = connectionString.find(';', at);
        if (eq == std::string::npos || (semicolon != std::string::npos && semicolon < eq)) {
            if (semicolon == std::string::npos)
                break;
            at = semicolon + 1;
            continue;
        }
        // The key is lowercased and trimmed, so " PWD =" counts as pwd.
        std::string key = connectionString.substr(at, eq - at);
        for (char &c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        while (!key.empty() && key.front() == ' ')
            key.erase(0, 1);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::size_t valueStart = eq + 1;
        while (valueStart < n && connectionString[valueStart] == ' ')
            valueStart++;
        std::string value, written;
        std::size_t next = n;
        // For "Pwd={a;b}}c};UID=x" the value is "a;b}c" and the written form is "{a;b}}c}"; the
        // entry ends at the ';' after the closing brace.
        if (valueStart < n && connectionString[valueStart] == '{') {
            std::size_t i = valueStart + 1;
            for (; i < n; i++) {
                if (connectionString[i] == '}') {
                    if (i + 1 < n && connectionString[i + 1] == '}') {
                        value.push_back('}');
                        i++;
                        continue;
                    }
                    break;
                }
                value.push_back(connectionString[i]);
            }
            written = connectionString.substr(valueStart, std::min(i + 1, n) - valueStart);
            std::size_t after = connectionString.find(';', std::min(i + 1, n));
            next = after == std::string::npos ? n : after + 1;
        } else {
            // A plain value runs to the first ';' after the key and keeps any trailing spaces.
            std::size_t end = semicolon == std::string::npos ? n : semicolon;
            value = connectionString.substr(valueStart, end - valueStart);
            next = semicolon == std::string::npos ? n : semicolon + 1;
        }
        // An empty password gives no secret, as maskWord would skip it anyway.
        if ((key == "pwd" || key == "password") && !value.empty()) {
            // The longer form first, so the braces go with the text inside.
            if (!written.empty() && written != value)
                secrets.push_back(written);
            secrets.push_back(value);
        }
        at = next;
    }
    return secrets;
}

// Quotes a text for the log in SQL style, doubling quotes: O'Neil becomes 'O''Neil'.
std::string quoted(const std::string &text)
{
    std::string out = "'";
    for (char c : text) {
        out.push_back(c);
        if (c == '\'')
            out.push_back('\'');
    }
    return out + "'";
}

int connectDatabase(DbConnection &connection, std::string &connectionString, bool forImport)
{
    Session &s = session();
    DbSettings settings;
    // Its result is not needed: a failed read leaves fileFound false, which is reported below.
    readDbSettings(settings);
    {
        // The string is stored before any check, so its password values are masked even in the
        // error texts of a failed connection.
        std::lock_guard<std::mutex> lock(connectionStringsMutex());
        connectionString = forImport ? settings.importConnection : settings.exportConnection;
    }
    // The log is opened first, so that the reasons for a failed connection can be written to it.
    openSqlLogFile();
    // The logger key changes logging only when it is present; otherwise the earlier state stays.
    if (settings.logger)
        setSqlLogging(*settings.logger != 0);
    if (sqlLogging())
        startSqlLog();
    const char *key = forImport ? "import_db_conn_str" : "export_db_conn_str";
    std::string problem;
    // Checked in order: settings file, connection key, then a driver known to fail with the
    // timetable's texts.
    if (!settings.fileFound) {
        std::error_code ignored;
        const std::filesystem::path folder =
            std::filesystem::absolute(s.folder.empty() ? std::filesystem::path(".") : std::filesystem::path(s.folder),
                                      ignored)
                .lexically_normal();
        problem = std::string("The settings file dbsettings.ini was not found in the folder ") + folder.string() +
                  ". Copy samples/dbsettings.ini there and write your database's connection string into " + key +
                  ".";
    } else if (connectionString.empty()) {
        problem = std::string("dbsettings.ini has no ") + key + " in section [connection]";
    } else {
        problem = connectionStringProblem(connectionString);
    }
    if (!problem.empty()) {
        setDbLastError(problem);
        logSqlWithError("Connection could not be established", s.lastError);
        return -1;
    }
    // For SQLite the driver's own Timeout entry is replaced by a short one before connecting.
    if (connection.connect(withSqliteLockWait(connectionString), settings.timeoutSeconds) != DB_SUCCESS) {
        const std::string missing = missingSqliteFile(connectionString, key);
        // The missing-file explanation goes before the driver's text, which by itself says only
        // that connecting failed.
        setDbLastError(missing.empty() ? connection.lastError().text : missing + "\n" + connection.lastError().text);
        logSqlWithError("Connection could not be established", s.lastError);
        return -1;
    }
    // A driver named through a data source is only known once connected.
    if (connection.driverName().rfind("psqlodbca", 0) == 0) {
        connection.disconnect();
        setDbLastError(connectionStringProblem("PostgreSQL ANSI"));
        logSqlWithError("Connection could not be established", s.lastError);
        return -1;
    }
    // The exchange's watch (storage/dbworker.h) ends a wait at the bound
    // itself; the driver's timeouts come a little later, as the backstop
    // where nothing watches.
    const int backstop = settings.timeoutSeconds + DB_DRIVER_TIMEOUT_MARGIN_SECONDS;
    connection.setStatementTimeout(backstop);
    if (DbConnection::isSqliteDriver(connection.driverName()))
        connection.setLockWait(backstop * 1000LL);
    logSql("Connected...");
    return 0;
}

int disconnectDatabase(DbConnection &connection)
{
    // The handles are gone either way (DbConnection::disconnect), so the
    // exchange is over and its log is closed either way too.
    int result = 0;
    if (connection.disconnect() != DB_SUCCESS) {
        setDbLastError(connection.lastError().text);
        logSqlWithError("Error while disconnecting", session().lastError);
        result = -1;
    } else {
        logSql("Disconnected...");
    }
    closeSqlLogFile();
    return result;
}

} // namespace

// The driver's own wait is short because nothing ends it (not a statement
// timeout, not a cancel); the connection waits on between the driver's
// tries (DbConnection::setLockWait), where Stop and the bound reach it.
// Whether the driver is SQLite's is asked of the driver manager, never
// read from the text (a PostgreSQL database may well be called
// "sqlite_copy").
std::string withSqliteLockWait(const std::string &connectionString)
{
    // Strings for other drivers come back unchanged.
    if (!DbConnection::isSqliteDriver(DbConnection::driverNameFor(connectionString)))
        return connectionString;
    std::string out;
    std::size_t at = 0;
    while (at < connectionString.size()) {
        // One "key=value" entry; a value in braces may hold ';'.
        std::size_t end = at;
        bool braced = false;
        // A ';' inside braces does not end the entry.
        for (; end < connectionString.size(); end++) {
            const char c = connectionString[end];
            if (c == '{')
                braced = true;
            else if (c == '}')
                braced = false;
            else if (c == ';' && !braced)
                break;
        }
        const std::string entry = connectionString.substr(at, end - at);
        std::string key = entry.substr(0, entry.find('='));
        for (char &c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        key.erase(0, key.find_first_not_of(' '));
        key.erase(key.find_last_not_of(' ') + 1);
        // Every Timeout entry (any case, spaces trimmed) and every blank entry is dropped and
        // exactly one is appended: "Driver=X;Database=a.db;timeout=5000" becomes
        // "Driver=X;Database=a.db;Timeout=" plus DB_SQLITE_DRIVER_LOCK_WAIT_MS and ";".
        if (key != "timeout" && entry.find_first_not_of(' ') != std::string::npos)
            out += entry + ";";
        at = end + 1;
    }
    return out + "Timeout=" + std::to_string(DB_SQLITE_DRIVER_LOCK_WAIT_MS) + ";";
}

void setDbExchangeFolder(const std::string &folder)
{
    session().folder = folder;
}

// With no folder set, the bare name is found from the working directory.
std::string dbExchangePath(const char *file)
{
    const std::string &folder = session().folder;
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

int readDbSettings(DbSettings &settings)
{
    // Reset first, so that keys missing from the file keep their defaults and a failed read leaves
    // fileFound false and returns -1.
    settings = DbSettings();
    IniFile ini;
    if (ini.readFromFile(dbExchangePath(DB_SETTINGS_FILE)) != 0)
        return -1;
    settings.fileFound = true;
    int timeout = 0;
    if (ini.getInt("connection", "timeout", timeout))
        settings.timeoutSeconds = std::clamp(timeout, 1, 3600);
    ini.getString("connection", "import_db_conn_str", settings.importConnection);
    ini.getString("connection", "export_db_conn_str", settings.exportConnection);
    int logger = 0;
    // Left unset when the key is absent, so connectDatabase can tell "not given" from 0.
    if (ini.getInt("logging", "logger", logger))
        settings.logger = logger;
    ini.getString("sql", "import_tutors", settings.importTutors);
    ini.getString("sql", "import_students", settings.importStudents);
    ini.getString("sql", "import_branches", settings.importBranches);
    ini.getString("sql", "import_courses", settings.importCourses);
    ini.getString("sql", "import_course_branches", settings.importCourseBranches);
    return 0;
}

int connectImportDatabase()
{
    return connectDatabase(session().importConnection, session().importConnectionString, true);
}

int disconnectImportDatabase()
{
    return disconnectDatabase(session().importConnection);
}

int connectExportDatabase()
{
    return connectDatabase(session().exportConnection, session().exportConnectionString, false);
}

int disconnectExportDatabase()
{
    return disconnectDatabase(session().exportConnection);
}

DbConnection &importConnection()
{
    return session().importConnection;
}

DbConnection &exportConnection()
{
    return session().exportConnection;
}

void openSqlLogFile()
{
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    Session &s = session();
    // Opened only when closed, in append mode; rotation first, so an exchange starts with a file
    // below the limit.
    if (!s.log) {
        rotateSqlLogIfFull();
        s.log.reset(std::fopen(dbExchangePath(SQL_LOG_FILE).c_str(), "a"));
    }
}

void closeSqlLogFile()
{
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    session().log.reset();
}

void startSqlLog()
{
    // The file is opened before logging is switched on, each step under its own lock.
    openSqlLogFile();
    setSqlLogging(true);
}

bool sqlLogOpen()
{
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    return session().log != nullptr;
}

bool sqlLogging()
{
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    return session().logging;
}

void logSql(const std::string &line)
{
    logSqlWithError(line, std::nullopt);
}

void logSqlWithError(const std::string &line, const std::optional<std::string> &error)
{
    // The window's thread logs why it gave an exchange up while that
    // exchange's thread may still come back and log.
    std::lock_guard<std::mutex> lock(sqlLogMutex());
    Session &s = session();
    // While logging is off or the file is closed, entries are dropped, not kept for later.
    if (!s.logging || !s.log)
        return;
    // The line and the error are both masked; each entry ends with the separator line.
    std::string entry = maskSecrets(line) + "\n";
    if (error)
        entry += "\n" + maskSecrets(*error) + "\n";
    entry += std::string(SQL_LOG_SEPARATOR) + "\n";
    std::fwrite(entry.data(), 1, entry.size(), s.log.get());
    // Flushed at once, so the file holds every entry even if the program ends while a connection
    // still waits.
    std::fflush(s.log.get());
    // The entry that crosses the limit stays in the full file, which then becomes the old one.
    if (std::ftell(s.log.get()) >= SQL_LOG_LIMIT_BYTES)
        rotateSqlLogIfFull();
}

SqlValue sqlNull()
{
    return SqlValue();
}

SqlValue sqlInt(long long value)
{
    SqlValue v;
    v.kind = SqlValue::Integer;
    v.number = value;
    return v;
}

// Texts come in Windows-1250 and are held in UTF-8; a missing text gives the same value as
// sqlNull.
SqlValue sqlText(const std::optional<std::string> &cp1250)
{
    SqlValue v;
    if (cp1250) {
        v.kind = SqlValue::Text;
        v.text = cp1250ToUtf8(*cp1250);
    }
    return v;
}

SqlValue sqlText(const char *cp1250)
{
    return cp1250 ? sqlText(std::optional<std::string>(cp1250)) : sqlNull();
}

// The secret flag makes describeSqlCall print the mask for the value and makes maskSecrets mask
// its text wherever it appears.
SqlValue sqlSecretText(const std::optional<std::string> &cp1250)
{
    SqlValue v = sqlText(cp1250);
    v.secret = true;
    return v;
}

SqlValue sqlDate(const DbDate &date)
{
    SqlValue v;
    v.kind = SqlValue::Date;
    v.date = date;
    return v;
}

// The log's form of a call: the statement, then its values in marker order.
std::string describeSqlCall(const SqlCall &call)
{
    std::string text = call.sql;
    if (call.values.empty())
        return text;
    text += "  -- values: ";
    for (std::size_t i = 0; i < call.values.size(); i++) {
        const SqlValue &v = call.values[i];
        if (i > 0)
            text += ", ";
        // A secret NULL still shows as NULL, since it reveals nothing.
        if (v.secret && v.kind != SqlValue::Null) {
            text += SQL_SECRET_MASK;
            continue;
        }
        switch (v.kind) {
        case SqlValue::Null: text += "NULL"; break;
        case SqlValue::Integer: text += std::to_string(v.number); break;
        case SqlValue::Text: text += quoted(v.text); break;
        case SqlValue::Date: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "DATE '%04d-%02d-%02d'", v.date.year, v.date.month, v.date.day);
            text += buffer;
            break;
        }
        }
    }
    // The secret values are masked where they stand above; the others are
    // shown as they are, even when one reads like a password.
    return maskPasswordKeys(text);
}

std::string maskSecrets(const std::string &text, const SqlCall *call)
{
    // Password keys are masked first, then each known secret as a whole word.
    Session &s = session();
    std::string masked = maskPasswordKeys(text);
    std::vector<std::string> secrets;
    {
        // The window's thread masks what it logs while the exchange's
        // thread connects.
        std::lock_guard<std::mutex> lock(connectionStringsMutex());
        // The secrets are copied under the lock and masked after it is released.
        secrets = connectionSecrets(s.importConnectionString);
        for (const std::string &secret : connectionSecrets(s.exportConnectionString))
            secrets.push_back(secret);
    }
    if (call)
        for (const SqlValue &v : call->values)
            if (v.secret && v.kind == SqlValue::Text && !v.text.empty())
                secrets.push_back(v.text);
    for (const std::string &secret : secrets)
        maskWord(masked, secret);
    return masked;
}

int prepareSqlCall(DbStatement &statement, const SqlCall &call, std::string &error)
{
    // Cleared first, so lastMarkerMismatch describes only this call.
    session().mismatch = MarkerMismatch();
    if (statement.prepare(call.sql) != DB_SUCCESS) {
        error = maskSecrets(statement.lastError().text, &call);
        return -1;
    }
    // A negative count means the driver could not tell; its error is reported.
    int markers = statement.parameterCount();
    if (markers < 0) {
        error = maskSecrets(statement.lastError().text, &call);
        return -1;
    }
    // Checked before binding, so no value goes to a wrong marker: two markers and one value give
    // the mismatch {2, 1}.
    if (markers != static_cast<int>(call.values.size())) {
        session().mismatch = {markers, static_cast<int>(call.values.size())};
        error = "The statement has " + std::to_string(markers) + " '?' markers where " +
                std::to_string(call.values.size()) + " are expected: " + call.sql;
        return -1;
    }
    return bindSqlCall(statement, call, error);
}

int bindSqlCall(DbStatement &statement, const SqlCall &call, std::string &error)
{
    for (std::size_t i = 0; i < call.values.size(); i++) {
        const SqlValue &v = call.values[i];
        // Markers are numbered from 1.
        const int index = static_cast<int>(i) + 1;
        int rc = DB_SUCCESS;
        switch (v.kind) {
        // A NULL is bound as a missing text.
        case SqlValue::Null: rc = statement.bindText(index, std::nullopt); break;
        case SqlValue::Integer: rc = statement.bindInt(index, v.number); break;
        case SqlValue::Text: rc = statement.bindText(index, v.text); break;
        case SqlValue::Date: rc = statement.bindDate(index, v.date); break;
        }
        if (rc != DB_SUCCESS) {
            error = maskSecrets(statement.lastError().text, &call);
            return -1;
        }
    }
    return 0;
}

MarkerMismatch lastMarkerMismatch()
{
    return session().mismatch;
}

std::string dbLastErrorText()
{
    return utf8ToCp1250(session().lastError);
}

const std::string &dbLastErrorUtf8()
{
    return session().lastError;
}

void setDbLastError(const std::string &utf8)
{
    session().lastError = maskSecrets(utf8);
}

void installDbExchangeHooks(const DbExchangeHooks &hooks)
{
    session().hooks = hooks;
}

void setThreadRetryAsker(const DbRetryAsker *asker)
{
    threadAsker = asker;
}

DbRetryAsker currentRetryAsker()
{
    return session().hooks.askRetry;
}

int askRetryOnSqlError(const SqlCall &call, const DbError &error)
{
    Session &s = session();
    // The masked error becomes the last error and is logged before anyone is asked.
    std::string errorText = maskSecrets(error.text, &call);
    s.lastError = errorText;
    logSqlWithError("SQL error", errorText);
    // The thread's own asker wins over the session's hook.
    const DbRetryAsker &asker = threadAsker ? *threadAsker : s.hooks.askRetry;
    // A lost connection is never offered for retry, and with no asker there is nobody to ask; 0
    // means give up, 1 means retry.
    if (error.connectionLost() || !asker)
        return 0;
    return asker(utf8ToCp1250(describeSqlCall(call)), utf8ToCp1250(errorText)) ? 1 : 0;
}

DbDate parseSqlDate(const std::string &text)
{
    DbDate date;
    // Read as year/month/day; a text that does not give three numbers yields a default DbDate.
    if (std::sscanf(text.c_str(), "%d/%d/%d", &date.year, &date.month, &date.day) != 3)
        date = DbDate();
    return date;
}
