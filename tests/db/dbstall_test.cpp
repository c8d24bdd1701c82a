// A database that does not answer: an SQLite file another program holds
// locked, and a server whose backend stands still (stopped with SIGSTOP,
// as a network partition leaves it). The export runs as the Data menu runs
// it, on its own thread behind a watcher; it must end within the bound of
// "dbsettings.ini" with a message, the planner's Stop must end it too, and
// the tables must keep exactly what they held.
#include "db/exportfixture.h"

#include "storage/dbworker.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BOUND_SECONDS = 1;
// The bound of an exchange that nothing holds: long enough that no call of
// it passes the bound however busy the machine, so it must go through.
constexpr int UNHELD_BOUND_SECONDS = 120;

// What an export that a held SQLite file kept waiting tells, once it was
// ended at the bound and not given up: the lock, when the call cancelled
// was waiting for it; the cancel itself, when an earlier call had passed
// the bound first (a machine slow enough for connecting or a statement the
// lock does not hold to take longer). Never a text of the planner's Stop.
void expectWhySqliteTimedOut(const std::string &error)
{
    const bool lock = error.find("locked") != std::string::npos;
    const bool slowCall = error.find("the call was cancelled before the database answered") != std::string::npos;
    EXPECT_TRUE(lock || slowCall) << error;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The window's side: counts its polls, presses Stop when told to.
class Watcher : public DbExchangeWatcher {
public:
    bool poll(const DbExchangeState &state) override
    {
        polls++;
        if (!state.captionKey.empty())
            lastCaption = state.captionKey;
        return stopAfterPolls > 0 && polls >= stopAfterPolls;
    }
    int polls = 0;
    int stopAfterPolls = 0;  // 0: never
    std::string lastCaption;
};

// Waits (bounded) until an exchange given up has ended by itself.
void waitForTheGivenUpExchange()
{
    const auto start = Clock::now();
    while (dbExchangeBusy() && secondsSince(start) < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(dbExchangeBusy());
}

// Run on the exchange's thread once connected: the export's own backend on
// the server is stopped (SIGSTOP), its process id kept in `backend`.
std::function<void()> stopTheExportsBackend(std::atomic<long long> &backend)
{
    return [&backend] {
        std::optional<long long> value;
        {
            DbStatement pid(exportConnection());
            if (pid.prepare("select pg_backend_pid()") != DB_SUCCESS || pid.execute() != DB_SUCCESS ||
                pid.fetch() != DB_SUCCESS || pid.getInt(1, value) != DB_SUCCESS)
                value.reset();
        }
        if (value) {
            backend = *value;
            kill(static_cast<pid_t>(*value), SIGSTOP);
        }
    };
}

// Whatever happens, a stopped backend runs again after a while: a failing
// case must not leave a stopped process behind.
class BackendSafety {
public:
    explicit BackendSafety(std::atomic<long long> &backend)
        : thread_([this, &backend] {
              const auto since = Clock::now();
              while (!finished_ && secondsSince(since) < 30)
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (backend > 0)
                  kill(static_cast<pid_t>(backend.load()), SIGCONT);
          })
    {
    }
    ~BackendSafety() { end(); }
    void end()
    {
        finished_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class StallTest : public ExportTest {
protected:
    // The export as the menu command runs it: connect, export, disconnect,
    // on the exchange's thread; `beforeExport` runs on that thread first.
    int runWatched(DbExchangeWatcher &watcher, DbExchangeOutcome &outcome,
                   const std::function<void()> &beforeExport = nullptr, int bound = BOUND_SECONDS)
    {
        report_ = std::make_shared<DbExportReport>();
        auto report = report_;
        // Shared with the work, as its report is: it may outlive the caller.
        *exportBegun_ = false;
        auto begun = exportBegun_;
        return runDbExchange(
            exportConnection(), bound,
            [report, begun, beforeExport](const DbExchangeControl &control) {
                if (connectExportDatabase() != 0)
                    return -2;
                if (beforeExport)
                    beforeExport();
                *begun = true;
                int rc = exportDatabase(dayTexts(), report.get(), control);
                disconnectExportDatabase();
                return rc;
            },
            watcher, &outcome);
    }
    void useBound(int seconds = BOUND_SECONDS)
    {
        writeSettings("[connection]\nexport_db_conn_str=" + target_ + "\ntimeout=" + std::to_string(seconds) +
                      "\n[logging]\nlogger=1\n");
    }

    std::shared_ptr<DbExportReport> report_;
    // Set on the exchange's thread once connected, right before the export.
    std::shared_ptr<std::atomic<bool>> exportBegun_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_P(StallTest, ALockedFileOrAStoppedServerEndsAtTheBoundAndKeepsTheTables)
{
    createDatabase();
    buildSmallYear("Kept");
    ASSERT_EQ(runExport(), 0);
    const auto before = snapshot(target_);
    buildSmallYear("Lost");
    useBound();

    // What holds the database: another program's write lock on the file, or
    // the export's own backend stopped on the server.
    DbConnection holder;
    std::atomic<long long> backend{0};
    std::function<void()> beforeExport;
    if (GetParam() == Engine::SQLite) {
        ASSERT_EQ(holder.connect(target_), DB_SUCCESS);
        ASSERT_EQ(holder.beginTransaction(), DB_SUCCESS);
        ASSERT_EQ(holder.execute("delete from dan"), DB_SUCCESS) << holder.lastError().text;
    } else {
        beforeExport = stopTheExportsBackend(backend);
    }

    BackendSafety safety(backend);
    Watcher watcher;
    DbExchangeOutcome outcome;
    const int rc = runWatched(watcher, outcome, beforeExport);
    EXPECT_EQ(rc, -1);
    EXPECT_GT(watcher.polls, 2);  // the window was served all along (first, last and between)
    EXPECT_TRUE(outcome.timedOut);
    if (GetParam() == Engine::PostgreSQL) {
        ASSERT_GT(backend.load(), 0);
        // A stopped backend never answers the cancel: the export was given
        // up, and no second exchange may start while it waits.
        EXPECT_TRUE(outcome.givenUp);
        EXPECT_TRUE(dbExchangeBusy());
        kill(static_cast<pid_t>(backend.load()), SIGCONT);
    } else {
        // The driver's own wait for the lock keeps to the bound: the
        // statement fails, saying why, and the export rolls back. On a
        // machine slow enough, an earlier call passes the bound first, or
        // the cancelled call outlasts the grace and is given up: ended at
        // the bound all the same, with nothing changed.
        holder.rollback();
    }
    const std::shared_ptr<DbExportReport> report = report_;
    waitForTheGivenUpExchange();
    safety.end();
    holder.disconnect();
    if (GetParam() == Engine::SQLite && !outcome.givenUp)
        expectWhySqliteTimedOut(report->error);
    EXPECT_EQ(snapshot(target_), before);

    // Once the database answers again the export goes through.
    useBound(UNHELD_BOUND_SECONDS);
    Watcher again;
    DbExchangeOutcome fine;
    EXPECT_EQ(runWatched(again, fine, nullptr, UNHELD_BOUND_SECONDS), 0) << report_->error;
    EXPECT_FALSE(fine.timedOut);
    EXPECT_EQ(queryRows(target_, "select Ime from izvajalec", 1), std::vector<std::string>{"Lost"});
}

// What holds the database while the export waits, and what the planner
// does about it, decide how the export ends: Stop ends it as stopped (never
// given up, never a timeout), waiting ends it at the bound, and only a
// database that answers neither is given up. Each end says so in sql.log
// once, and the tables keep what they held. The Stop rows run with a bound
// of a minute, so that nothing but the Stop can end them as stopped; what
// is checked is how the export ended, never how long it took.
enum class Hold {
    WriteTransaction,  // another session holds a write transaction (SQLite: the file's write lock; PostgreSQL: rows)
    ExclusiveLock,     // another connection holds the SQLite file exclusively (no reading either)
    StoppedBackend,    // the export's own server process stopped (SIGSTOP)
    SlowStatement,     // nothing holds it: a trigger makes one of the export's own statements run long
};
enum class Action { Stop, Wait };

const char *holdName(Hold hold)
{
    switch (hold) {
    case Hold::WriteTransaction: return "write transaction";
    case Hold::ExclusiveLock: return "exclusive lock";
    case Hold::StoppedBackend: return "stopped backend";
    case Hold::SlowStatement: return "slow statement";
    }
    return "?";
}

const char *endName(DbExchangeEnd end)
{
    switch (end) {
    case DbExchangeEnd::Finished: return "finished";
    case DbExchangeEnd::Failed: return "failed";
    case DbExchangeEnd::Stopped: return "stopped";
    case DbExchangeEnd::TimedOut: return "timed out";
    case DbExchangeEnd::GivenUp: return "given up";
    }
    return "?";
}

// The window's side of the table: presses Stop once the export itself has
// begun and has waited in one call for a while (it waits for the database,
// not on its own work; on a slow machine connecting may take as long, and
// a Stop there would end an export that never met the hold).
class StopWhenWaiting : public DbExchangeWatcher {
public:
    StopWhenWaiting(bool press, std::shared_ptr<const std::atomic<bool>> exportBegun)
        : press_(press), exportBegun_(std::move(exportBegun))
    {
    }
    bool poll(const DbExchangeState &) override
    {
        polls++;
        if (press_ && !pressed && *exportBegun_ && exportConnection().runningCallMilliseconds() >= 300)
            pressed = true;
        return pressed;
    }
    int polls = 0;
    bool pressed = false;

private:
    bool press_;
    std::shared_ptr<const std::atomic<bool>> exportBegun_;
};

// How many descriptors of this process name the file.
int openDescriptorsOf(const std::string &file)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == target)
            n++;
    }
    return n;
}

// The sessions the server lists for the database besides the asking one.
// A backend leaves the list a moment after its client has gone: asked
// again a bounded number of times until it is empty.
long long otherSessions(const std::string &cs)
{
    long long n = -1;
    for (int round = 0; round < 200 && n != 0; round++) {
        if (round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const std::vector<std::string> rows = queryRows(
            cs, "select count(*) from pg_stat_activity where datname = current_database() and pid <> pg_backend_pid()",
            1);
        n = rows.empty() ? -1 : std::stoll(rows[0]);
    }
    return n;
}

// The export's connection is closed: no descriptor of the SQLite file left
// in this process, no session of the server's list.
bool exportConnectionClosed(Engine engine, const std::string &cs)
{
    if (engine == Engine::SQLite)
        return openDescriptorsOf(connectionStringValue(cs, "database")) == 0;
    return otherSessions(cs) == 0;
}

int countOf(const std::string &text, const std::string &what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST_P(StallTest, HowAWaitingExportEndsDependsOnWhatHoldsTheDatabaseAndOnStop)
{
    struct Case {
        Engine engine;
        Hold hold;
        Action action;
        DbExchangeEnd end;
        // sql.log's lines saying why: "Stopped by the planner", "No answer
        // within 1 seconds" (the cancel at the bound), "Given up"; each at
        // most once, so a second wait of the bound shows.
        int stopLines, timeoutLines, givenUpLines;
    };
    const Case cases[] = {
        {Engine::SQLite, Hold::WriteTransaction, Action::Stop, DbExchangeEnd::Stopped, 1, 0, 0},
        {Engine::SQLite, Hold::WriteTransaction, Action::Wait, DbExchangeEnd::TimedOut, 0, 1, 0},
        {Engine::SQLite, Hold::ExclusiveLock, Action::Stop, DbExchangeEnd::Stopped, 1, 0, 0},
        {Engine::SQLite, Hold::ExclusiveLock, Action::Wait, DbExchangeEnd::TimedOut, 0, 1, 0},
        {Engine::PostgreSQL, Hold::WriteTransaction, Action::Stop, DbExchangeEnd::Stopped, 1, 0, 0},
        {Engine::PostgreSQL, Hold::WriteTransaction, Action::Wait, DbExchangeEnd::TimedOut, 0, 1, 0},
        {Engine::PostgreSQL, Hold::StoppedBackend, Action::Stop, DbExchangeEnd::GivenUp, 1, 0, 1},
        {Engine::PostgreSQL, Hold::StoppedBackend, Action::Wait, DbExchangeEnd::GivenUp, 0, 1, 1},
        // The SQLite driver's statements are not cancelled from another
        // thread (that freed what the export's thread read, and the
        // database's interrupt rolled the transaction back behind the
        // driver's back, so it kept the file open): the statement ends by
        // itself and the export then stops, or, on a machine slow enough
        // for the statement to outlast the grace after the Stop, it is
        // given up and ends by itself all the same.
        {Engine::SQLite, Hold::SlowStatement, Action::Stop, DbExchangeEnd::Stopped, 1, 0, 0},
    };
    createDatabase();
    buildSmallYear("Kept");
    ASSERT_EQ(runExport(), 0);
    const auto before = snapshot(target_);
    buildSmallYear("Changed");
    for (const Case &c : cases) {
        if (c.engine != GetParam())
            continue;
        SCOPED_TRACE(std::string(holdName(c.hold)) + ", " + (c.action == Action::Stop ? "Stop" : "wait"));
        const int bound = c.action == Action::Stop ? 60 : BOUND_SECONDS;
        writeSettings("[connection]\nexport_db_conn_str=" + target_ + "\ntimeout=" + std::to_string(bound) +
                      "\n[logging]\nlogger=1\n");
        std::remove((folder().path() + "/sql.log").c_str());

        DbConnection holder;
        std::atomic<long long> backend{0};
        std::function<void()> beforeExport;
        if (c.hold == Hold::StoppedBackend) {
            beforeExport = stopTheExportsBackend(backend);
        } else if (c.hold == Hold::SlowStatement) {
            // Each day's row counts a few million pairs (not a table the
            // picture of the database holds).
            runScript(target_, "CREATE TABLE pad (n INTEGER);\n"
                               "INSERT INTO pad WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                               "WHERE x < 2000) SELECT x FROM c;\n"
                               "CREATE TRIGGER slow AFTER INSERT ON dan BEGIN "
                               "SELECT count(*) FROM pad a, pad b WHERE a.n + b.n = NEW.Dan_Id; END;\n");
        } else {
            ASSERT_EQ(holder.connect(target_), DB_SUCCESS);
            if (c.hold == Hold::ExclusiveLock) {
                // Held until the holder disconnects.
                ASSERT_EQ(holder.execute("PRAGMA locking_mode=EXCLUSIVE"), DB_SUCCESS) << holder.lastError().text;
                ASSERT_EQ(holder.execute("BEGIN EXCLUSIVE"), DB_SUCCESS) << holder.lastError().text;
            } else {
                ASSERT_EQ(holder.beginTransaction(), DB_SUCCESS);
            }
            ASSERT_EQ(holder.execute("delete from dan"), DB_SUCCESS) << holder.lastError().text;
        }
        BackendSafety safety(backend);

        StopWhenWaiting watcher(c.action == Action::Stop, exportBegun_);
        DbExchangeOutcome outcome;
        const int rc = runWatched(watcher, outcome, beforeExport, bound);
        const std::shared_ptr<DbExportReport> report = report_;
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(c.action == Action::Stop, watcher.pressed);
        // SQLite's statements end by themselves (see above): on a machine
        // slow enough, the call that the Stop or the bound met outlasts the
        // grace in any row, and the export is given up as the slow
        // statement's may be.
        const bool slowGivenUp = c.engine == Engine::SQLite && outcome.end() == DbExchangeEnd::GivenUp;
        EXPECT_STREQ(endName(outcome.end()), endName(slowGivenUp ? DbExchangeEnd::GivenUp : c.end));
        if (backend > 0)
            kill(static_cast<pid_t>(backend.load()), SIGCONT);
        holder.rollback();
        holder.disconnect();
        waitForTheGivenUpExchange();
        safety.end();
        // The report is the work's own; it has ended by now. A Stop is
        // what it tells after a Stop, given up or not; never the cancel's
        // own words ("canceling statement due to user request").
        if (c.action == Action::Stop) {
            EXPECT_TRUE(report->stopped);
            EXPECT_EQ(report->error, DB_STOPPED_TEXT);
        } else {
            EXPECT_FALSE(report->error.empty());
            EXPECT_NE(report->error, DB_STOPPED_TEXT);
            EXPECT_EQ(report->error.find("user request"), std::string::npos) << report->error;
        }
        if (c.engine == Engine::SQLite && c.end == DbExchangeEnd::TimedOut && !slowGivenUp)
            expectWhySqliteTimedOut(report->error);
        const std::string log = logText();
        EXPECT_EQ(countOf(log, "Stopped by the planner"), c.stopLines) << log;
        EXPECT_EQ(countOf(log, "No answer within 1 seconds"), c.timeoutLines) << log;
        EXPECT_EQ(countOf(log, "Given up"), slowGivenUp ? 1 : c.givenUpLines) << log;
        // Rolled back and closed, whatever the driver made of the cancel.
        EXPECT_EQ(countOf(log, "Error while disconnecting"), 0) << log;
        EXPECT_TRUE(exportConnectionClosed(c.engine, target_));
        EXPECT_EQ(snapshot(target_), before);
        if (c.hold == Hold::SlowStatement)
            runScript(target_, "DROP TRIGGER slow;\nDROP TABLE pad;\n");
        // Nothing refuses the next exchange once this one has ended.
        EXPECT_FALSE(dbExchangeBusy());
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, StallTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// The retry question and the new records of an import reach the caller's
// thread: the exchange's thread never calls the window.
TEST(DbExchangeThread, QuestionsAndChangesRunOnTheCallersThread)
{
    DbConnection idle;  // never connected: nothing to watch
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id askedOn, appliedOn;
    installDbExchangeHooks({[&](const std::string &, const std::string &) {
        askedOn = std::this_thread::get_id();
        return 1;
    }});
    Watcher watcher;
    int answer = -1;
    const int rc = runDbExchange(
        idle, 5,
        [&](const DbExchangeControl &control) {
            answer = askRetryOnSqlError({"select 1", {}}, DbError{"HY000", "refused"});
            control.apply([&] { appliedOn = std::this_thread::get_id(); });
            return 7;
        },
        watcher);
    installDbExchangeHooks({});
    EXPECT_EQ(rc, 7);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(askedOn, caller);
    EXPECT_EQ(appliedOn, caller);
}

} // namespace
