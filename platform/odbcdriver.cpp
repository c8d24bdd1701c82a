#include "platform/odbcdriver.h"

#include <sql.h>
#include <sqlext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of `key` (lower case) in a connection string; braces taken off.
std::string attribute(const std::string &connectionString, const std::string &key)
{
    std::size_t i = 0;
    while (i < connectionString.size()) {
        const std::size_t equals = connectionString.find('=', i);
        if (equals == std::string::npos)
            break;
        const std::string name = lower(trimmed(connectionString.substr(i, equals - i)));
        std::size_t j = equals + 1;
        while (j < connectionString.size() && connectionString[j] == ' ')
            j++;
        std::string value;
        if (j < connectionString.size() && connectionString[j] == '{') {
            // "}}" stands for one brace inside a braced value.
            for (j++; j < connectionString.size(); j++) {
                if (connectionString[j] == '}') {
                    if (j + 1 < connectionString.size() && connectionString[j + 1] == '}') {
                        value += '}';
                        j++;
                        continue;
                    }
                    j++;
                    break;
                }
                value += connectionString[j];
            }
            const std::size_t end = connectionString.find(';', j);
            i = end == std::string::npos ? connectionString.size() : end + 1;
        } else {
            const std::size_t end = connectionString.find(';', j);
            value = connectionString.substr(j, end == std::string::npos ? std::string::npos : end - j);
            i = end == std::string::npos ? connectionString.size() : end + 1;
        }
        if (name == key)
            return trimmed(value);
    }
    return {};
}

// The "Driver" entry of an installed driver's section (its library).
std::string driverLibrary(SQLHENV environment, const std::string &driver)
{
    SQLCHAR description[512];
    std::vector<SQLCHAR> attributes(4096);
    SQLSMALLINT descriptionLength = 0, attributesLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDrivers(environment, direction, description, sizeof description, &descriptionLength,
                                  attributes.data(), static_cast<SQLSMALLINT>(attributes.size()),
                                  &attributesLength));
         direction = SQL_FETCH_NEXT) {
        if (lower(reinterpret_cast<char *>(description)) != lower(driver))
            continue;
        // "key=value" entries, each ended by a NUL.
        const char *entry = reinterpret_cast<const char *>(attributes.data());
        const char *end = entry + std::min<std::size_t>(static_cast<std::size_t>(attributesLength), attributes.size());
        while (entry < end && *entry) {
            const std::string text(entry);
            if (lower(text).rfind("driver=", 0) == 0)
                return text.substr(7);
            entry += text.size() + 1;
        }
        return {};
    }
    return {};
}

// The driver named by a data source.
std::string dataSourceDriver(SQLHENV environment, const std::string &dsn)
{
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[512];
    SQLSMALLINT nameLength = 0, driverLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSources(environment, direction, name, sizeof name, &nameLength, driver, sizeof driver,
                                      &driverLength));
         direction = SQL_FETCH_NEXT) {
        if (lower(reinterpret_cast<char *>(name)) == lower(dsn))
            return reinterpret_cast<char *>(driver);
    }
    return {};
}

// 1 the library has a wide connect, 0 it has not, -1 it cannot be loaded.
int hasWideConnect(const std::string &library)
{
    // Kept loaded: the driver manager loads it next anyway, and a driver
    // unloaded under its own exit handlers would crash the program's exit.
    void *handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
        return -1;
    const int wide = dlsym(handle, "SQLDriverConnectW") != nullptr ? 1 : 0;
    dlclose(handle);
    return wide;
}

// The library of the driver the string names ("Driver=" by its name or its
// file, or "DSN=" through the data source); "" when it names none.
std::string namedLibrary(SQLHENV env, const std::string &connectionString)
{
    std::string driver = attribute(connectionString, "driver");
    if (driver.empty()) {
        const std::string dsn = attribute(connectionString, "dsn");
        if (!dsn.empty())
            driver = dataSourceDriver(env, dsn);
    }
    if (driver.empty())
        return {};
    return driver.find('/') != std::string::npos ? driver : driverLibrary(env, driver);
}

// True when the driver the string names has a wide connect (see the header).
bool driverIsWide(SQLHENV env, const std::string &connectionString)
{
    const std::string library = namedLibrary(env, connectionString);
    if (library.empty())
        return true;
    int wide = hasWideConnect(library);
    if (wide < 0 && library.find('/') == std::string::npos) {
        // A bare file name: the driver manager finds it in its own driver
        // folder, "odbc" beside its library (or that folder itself).
        Dl_info info{};
        if (dladdr(reinterpret_cast<void *>(&SQLDrivers), &info) != 0 && info.dli_fname != nullptr) {
            std::string folder = info.dli_fname;
            folder = folder.substr(0, folder.rfind('/') + 1);
            wide = hasWideConnect(folder + "odbc/" + library);
            if (wide < 0)
                wide = hasWideConnect(folder + library);
        }
    }
    return wide != 0;
}

// Runs `question` with the given environment, or one of its own.
template <typename Question>
auto withEnvironment(void *environment, Question question)
{
    SQLHENV env = static_cast<SQLHENV>(environment);
    SQLHENV own = SQL_NULL_HENV;
    if (env == SQL_NULL_HENV && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &own))) {
        SQLSetEnvAttr(own, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        env = own;
    }
    auto answer = question(env);
    if (own != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, own);
    return answer;
}

} // namespace

bool odbcDriverIsWide(void *environment, const std::string &connectionString)
{
    return withEnvironment(environment, [&](SQLHENV env) { return driverIsWide(env, connectionString); });
}

std::string odbcDriverFile(void *environment, const std::string &connectionString)
{
    std::string library =
        withEnvironment(environment, [&](SQLHENV env) { return namedLibrary(env, connectionString); });
    library = library.substr(library.rfind('/') + 1);
    // The driver reports its file without the "lib" its package gives it.
    if (library.rfind("lib", 0) == 0)
        library.erase(0, 3);
    return library;
}

std::string odbcConnectionValue(const std::string &connectionString, const std::string &key)
{
    return attribute(connectionString, lower(key));
}
