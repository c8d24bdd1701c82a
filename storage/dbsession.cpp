#include "storage/dbsession.h"

#include "platform/inifile.h"
#include "platform/textconv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// The session's whole state.
struct Session {
    std::string folder;
    DbConnection importConnection;
    DbConnection exportConnection;
    std::string importConnectionString;
    std::string exportConnectionString;
    std::unique_ptr<std::FILE, FileCloser> log;
    bool logging = false;
    std::string lastError;  // UTF-8, masked
    MarkerMismatch mismatch;
    DbExchangeHooks hooks;
};

Session &session()
{
    static Session instance;
    return instance;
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
        std::size_t eq = connectionString.find('=', at);
        std::size_t semicolon = connectionString.find(';', at);
        if (eq == std::string::npos || (semicolon != std::string::npos && semicolon < eq)) {
            if (semicolon == std::string::npos)
                break;
            at = semicolon + 1;
            continue;
        }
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
            std::size_t end = semicolon == std::string::npos ? n : semicolon;
            value = connectionString.substr(valueStart, end - valueStart);
            next = semicolon == std::string::npos ? n : semicolon + 1;
        }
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

void replaceAll(std::string &text, const std::string &what, const std::string &with)
{
    if (what.empty())
        return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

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
    readDbSettings(settings);
    connectionString = forImport ? settings.importConnection : settings.exportConnection;
    openSqlLogFile();
    if (settings.logger)
        s.logging = *settings.logger != 0;
    if (s.logging)
        startSqlLog();
    if (connectionString.empty()) {
        setDbLastError(std::string("dbsettings.ini has no ") +
                       (forImport ? "import_db_conn_str" : "export_db_conn_str") + " in section [connection]");
        logSqlWithError("Connection could not be established", s.lastError);
        return -1;
    }
    if (connection.connect(connectionString) != DB_SUCCESS) {
        setDbLastError(connection.lastError().text);
        logSqlWithError("Connection could not be established", s.lastError);
        return -1;
    }
    logSql("Connected...");
    return 0;
}

int disconnectDatabase(DbConnection &connection)
{
    if (connection.disconnect() != DB_SUCCESS) {
        setDbLastError(connection.lastError().text);
        logSqlWithError("Error while disconnecting", session().lastError);
        return -1;
    }
    logSql("Disconnected...");
    closeSqlLogFile();
    return 0;
}

} // namespace

void setDbExchangeFolder(const std::string &folder)
{
    session().folder = folder;
}

std::string dbExchangePath(const char *file)
{
    const std::string &folder = session().folder;
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

int readDbSettings(DbSettings &settings)
{
    settings = DbSettings();
    IniFile ini;
    if (ini.readFromFile(dbExchangePath(DB_SETTINGS_FILE)) != 0)
        return -1;
    ini.getString("connection", "import_db_conn_str", settings.importConnection);
    ini.getString("connection", "export_db_conn_str", settings.exportConnection);
    int logger = 0;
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
    Session &s = session();
    if (!s.log)
        s.log.reset(std::fopen(dbExchangePath(SQL_LOG_FILE).c_str(), "a"));
}

void closeSqlLogFile()
{
    session().log.reset();
}

void startSqlLog()
{
    openSqlLogFile();
    session().logging = true;
}

bool sqlLogOpen()
{
    return session().log != nullptr;
}

bool sqlLogging()
{
    return session().logging;
}

void logSql(const std::string &line)
{
    logSqlWithError(line, std::nullopt);
}

void logSqlWithError(const std::string &line, const std::optional<std::string> &error)
{
    Session &s = session();
    if (!s.logging || !s.log)
        return;
    std::string entry = maskSecrets(line) + "\n";
    if (error)
        entry += "\n" + maskSecrets(*error) + "\n";
    entry += std::string(SQL_LOG_SEPARATOR) + "\n";
    std::fwrite(entry.data(), 1, entry.size(), s.log.get());
    std::fflush(s.log.get());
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
    return maskSecrets(text, &call);
}

std::string maskSecrets(const std::string &text, const SqlCall *call)
{
    Session &s = session();
    std::string masked = text;
    std::vector<std::string> secrets = connectionSecrets(s.importConnectionString);
    for (const std::string &secret : connectionSecrets(s.exportConnectionString))
        secrets.push_back(secret);
    if (call)
        for (const SqlValue &v : call->values)
            if (v.secret && v.kind == SqlValue::Text && !v.text.empty())
                secrets.push_back(v.text);
    for (const std::string &secret : secrets)
        replaceAll(masked, secret, SQL_SECRET_MASK);
    return masked;
}

int prepareSqlCall(DbStatement &statement, const SqlCall &call, std::string &error)
{
    session().mismatch = MarkerMismatch();
    if (statement.prepare(call.sql) != DB_SUCCESS) {
        error = maskSecrets(statement.lastError().text, &call);
        return -1;
    }
    int markers = statement.parameterCount();
    if (markers < 0) {
        error = maskSecrets(statement.lastError().text, &call);
        return -1;
    }
    if (markers != static_cast<int>(call.values.size())) {
        session().mismatch = {markers, static_cast<int>(call.values.size())};
        error = "The statement has " + std::to_string(markers) + " '?' markers where " +
                std::to_string(call.values.size()) + " are expected: " + call.sql;
        return -1;
    }
    for (std::size_t i = 0; i < call.values.size(); i++) {
        const SqlValue &v = call.values[i];
        const int index = static_cast<int>(i) + 1;
        int rc = DB_SUCCESS;
        switch (v.kind) {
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

int askRetryOnSqlError(const SqlCall &call, const DbError &error)
{
    Session &s = session();
    std::string errorText = maskSecrets(error.text, &call);
    s.lastError = errorText;
    logSqlWithError("SQL error", errorText);
    if (error.connectionLost() || !s.hooks.askRetry)
        return 0;
    return s.hooks.askRetry(utf8ToCp1250(describeSqlCall(call)), utf8ToCp1250(errorText)) ? 1 : 0;
}

DbDate parseSqlDate(const std::string &text)
{
    DbDate date;
    if (std::sscanf(text.c_str(), "%d/%d/%d", &date.year, &date.month, &date.day) != 3)
        date = DbDate();
    return date;
}
