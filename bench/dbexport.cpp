// The database export of a year at the data model's capacities, on an
// SQLite file and on a throw-away PostgreSQL server (the one the database
// tests start, with password login over a Unix socket), beside the
// engine's own command-line client loading the very same rows from one
// script of multi-row INSERTs in one transaction (psql, sqlite3). The
// ratio export / client load is printed for each engine; the goal is 3 or
// less.
//
//   build/bench/bench_dbexport            (3 runs each; the best counts)
//   QUOREL_BENCH_RUNS=5 build/bench/bench_dbexport
//   QUOREL_BENCH_ENGINE=SQLite build/bench/bench_dbexport   (one engine, e.g. under a profiler)
//   QUOREL_BENCH_DUMP=/tmp/rows build/bench/bench_dbexport  (the rows written, as the client's
//       script holds them, into /tmp/rows.SQLite and /tmp/rows.PostgreSQL: two builds of the
//       export must write the same)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "db/dbfixture.h"
#include "model/datamodel.h"
#include "model/records.h"
#include "storage/dbexport.h"
#include "storage/dbsession.h"
#include "support/yeargen.h"

namespace {

constexpr std::uint32_t SEED = 20251001;

// The export's tables, parents first (the order a script may insert in).
const char *const INSERT_ORDER[] = {"tip_izvedbe", "dan",     "ura",     "izvajalec",    "izvajalec_blk",
                                    "prostor",     "prostor_blk", "smer", "skupina",      "skupina_blk",
                                    "predmet",     "predmet_smer", "izvedba", "turnus",    "turnus_izvajalec",
                                    "urnik",       "urnik_skupina", "student", "student_skupina", "student_predmet"};

double secondsOf(const std::function<bool()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run())
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string literal(const std::optional<std::string> &value)
{
    if (!value)
        return "NULL";
    std::string out = "'";
    for (char c : *value) {
        out.push_back(c);
        if (c == '\'')
            out.push_back('\'');
    }
    return out + "'";
}

// One transaction: the tables emptied as the export empties them, then
// every row the export wrote, a thousand rows to an INSERT.
std::string loadScript(const std::string &connectionString, long long &rows)
{
    DbConnection connection;
    if (connection.connect(connectionString) != DB_SUCCESS)
        return {};
    std::string script = "BEGIN;\n";
    for (const char *table : exportTablesClearOrder)
        script += std::string("DELETE FROM ") + table + ";\n";
    rows = 0;
    for (const char *table : INSERT_ORDER) {
        DbStatement select(connection);
        if (select.prepare(std::string("SELECT * FROM ") + table) != DB_SUCCESS || select.execute() != DB_SUCCESS)
            return {};
        // Column counts of the export's tables.
        int columns = 0;
        static const std::pair<const char *, int> widths[] = {
            {"tip_izvedbe", 2}, {"dan", 3}, {"ura", 3}, {"izvajalec", 5}, {"izvajalec_blk", 6}, {"prostor", 3},
            {"prostor_blk", 6}, {"smer", 6}, {"skupina", 5}, {"skupina_blk", 6}, {"predmet", 4}, {"predmet_smer", 2},
            {"izvedba", 5}, {"turnus", 3}, {"turnus_izvajalec", 2}, {"urnik", 8}, {"urnik_skupina", 2},
            {"student", 4}, {"student_skupina", 2}, {"student_predmet", 2}};
        for (const auto &w : widths)
            if (std::string(w.first) == table)
                columns = w.second;
        int inStatement = 0;
        while (select.fetch() == DB_SUCCESS) {
            script += inStatement == 0 ? std::string("INSERT INTO ") + table + " VALUES\n(" : ",\n(";
            for (int c = 1; c <= columns; c++) {
                std::optional<std::string> value;
                select.getText(c, value);
                script += (c > 1 ? ", " : "") + literal(value);
            }
            script += ")";
            rows++;
            if (++inStatement == 1000) {
                script += ";\n";
                inStatement = 0;
            }
        }
        if (inStatement > 0)
            script += ";\n";
    }
    return script + "COMMIT;\n";
}

struct Result {
    double exportSeconds = -1;
    double loadSeconds = -1;
    int rows = 0;
};

Result measure(Engine engine, const std::string &folder, int runs)
{
    Result result;
    const std::string target = freshDatabase(engine, "bench_export");
    if (target.empty())
        return result;
    runScript(target, exportSchemaText());
    std::ofstream(folder + "/dbsettings.ini") << "[connection]\nexport_db_conn_str=" << target
                                              << "\ntimeout=600\n[logging]\nlogger=0\n";
    DbExportTexts texts;
    for (int d = 0; d < 6; d++)
        texts.shortDayNames[d] = texts.fullDayNames[d] = "Day " + std::to_string(d + 1);
    for (int run = 0; run < runs; run++) {
        DbExportReport report;
        double seconds = secondsOf([&] {
            if (connectExportDatabase() != 0)
                return false;
            int rc = exportDatabase(texts, &report);
            disconnectExportDatabase();
            return rc == 0;
        });
        if (seconds < 0) {
            std::fprintf(stderr, "%s: the export failed: %s\n", engineName(engine), report.error.c_str());
            return result;
        }
        result.rows = report.rows;
        result.exportSeconds = result.exportSeconds < 0 ? seconds : std::min(result.exportSeconds, seconds);
    }

    long long rows = 0;
    const std::string script = loadScript(target, rows);
    const std::string scriptPath = folder + "/load.sql";
    std::ofstream(scriptPath) << script;
    if (const char *dump = std::getenv("QUOREL_BENCH_DUMP"))
        std::ofstream(std::string(dump) + "." + engineName(engine)) << script;
    std::vector<std::string> client;
    if (engine == Engine::SQLite) {
        const std::string prefix = "Database=";
        std::size_t at = target.find(prefix) + prefix.size();
        client = {"sqlite3", "-bail", target.substr(at, target.find(';', at) - at), ".read " + scriptPath};
    } else {
        // psql over the same socket, with the same login.
        auto field = [&](const std::string &key) {
            std::size_t at = target.find(key + "=") + key.size() + 1;
            return target.substr(at, target.find(';', at) - at);
        };
        setenv("PGPASSWORD", postgresPassword().c_str(), 1);
        client = {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", field("Server"), "-p", field("Port"), "-U",
                  "postgres", "-d", field("Database"), "-f", scriptPath};
    }
    for (int run = 0; run < runs; run++) {
        double seconds = secondsOf([&] { return runProgram(client, folder + "/client.log") == 0; });
        if (seconds < 0) {
            std::fprintf(stderr, "%s: the client load failed, see %s/client.log\n", engineName(engine),
                         folder.c_str());
            return result;
        }
        result.loadSeconds = result.loadSeconds < 0 ? seconds : std::min(result.loadSeconds, seconds);
    }
    if (rows != result.rows)
        std::fprintf(stderr, "%s: the script holds %lld rows, the export wrote %d\n", engineName(engine), rows,
                     result.rows);
    return result;
}

} // namespace

int main()
{
    const char *runsText = std::getenv("QUOREL_BENCH_RUNS");
    const int runs = runsText && std::atoi(runsText) > 0 ? std::atoi(runsText) : 3;
    allocDataModel();
    YearSummary summary = generateYear(capacityYearSize(), SEED);
    std::printf("year: %d tutors, %d rooms, %d branches, %d groups, %d students, %d courses, %d lessons\n",
                summary.size.tutors, summary.size.rooms, summary.size.branches, summary.size.groups,
                summary.size.students, summary.size.courses, summary.size.lessons);
    TempFolder folder;
    setDbExchangeFolder(folder.path());
    int status = 0;
    const char *only = std::getenv("QUOREL_BENCH_ENGINE");
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        if (only && *only && std::string(only) != engineName(engine))
            continue;
        Result r = measure(engine, folder.path(), runs);
        if (r.exportSeconds < 0 || r.loadSeconds < 0) {
            status = 1;
            continue;
        }
        std::printf("%-10s export %7.3f s  (%d rows, %.0f rows/s)   client load of the same rows %7.3f s   "
                    "ratio %.2f (goal <= 3)\n",
                    engineName(engine), r.exportSeconds, r.rows, r.rows / r.exportSeconds, r.loadSeconds,
                    r.exportSeconds / r.loadSeconds);
    }
    setDbExchangeFolder("");
    freeDataModel();
    return status;
}
