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
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BOUND_SECONDS = 1;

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

class StallTest : public ExportTest {
protected:
    // The export as the menu command runs it: connect, export, disconnect,
    // on the exchange's thread; `beforeExport` runs on that thread first.
    int runWatched(Watcher &watcher, DbExchangeOutcome &outcome, const std::function<void()> &beforeExport = nullptr)
    {
        report_ = std::make_shared<DbExportReport>();
        auto report = report_;
        return runDbExchange(
            exportConnection(), BOUND_SECONDS,
            [report, beforeExport](const DbExchangeControl &control) {
                if (connectExportDatabase() != 0)
                    return -2;
                if (beforeExport)
                    beforeExport();
                int rc = exportDatabase(dayTexts(), report.get(), control);
                disconnectExportDatabase();
                return rc;
            },
            watcher, &outcome);
    }
    void useBound()
    {
        writeSettings("[connection]\nexport_db_conn_str=" + target_ + "\ntimeout=" + std::to_string(BOUND_SECONDS) +
                      "\n[logging]\nlogger=1\n");
    }

    std::shared_ptr<DbExportReport> report_;
};

// Within the bound: the driver's timeout or the cancel, else giving up a
// little later; a second of slack for a busy machine.
const double LATEST_END = BOUND_SECONDS + DB_CANCEL_GRACE_MS / 1000.0 + 1.5;

TEST_P(StallTest, ALockedFileOrAStoppedServerEndsWithinTheBoundAndKeepsTheTables)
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
        beforeExport = [&backend] {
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

    // Whatever happens, the backend runs again after a while: a failing
    // case must not leave a stopped process behind.
    std::atomic<bool> finished{false};
    std::thread safety([&] {
        const auto since = Clock::now();
        while (!finished && secondsSince(since) < 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (backend > 0)
            kill(static_cast<pid_t>(backend.load()), SIGCONT);
    });
    Watcher watcher;
    DbExchangeOutcome outcome;
    const auto start = Clock::now();
    const int rc = runWatched(watcher, outcome, beforeExport);
    const double took = secondsSince(start);
    EXPECT_EQ(rc, -1);
    EXPECT_LT(took, LATEST_END);
    EXPECT_GT(watcher.polls, 5);  // the window was served all along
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
        // statement fails, saying why, and the export rolls back.
        EXPECT_FALSE(outcome.givenUp);
        EXPECT_NE(report_->error.find("locked"), std::string::npos) << report_->error;
        holder.rollback();
    }
    waitForTheGivenUpExchange();
    finished = true;
    safety.join();
    holder.disconnect();
    EXPECT_EQ(snapshot(target_), before);

    // Once the database answers again the export goes through.
    Watcher again;
    DbExchangeOutcome fine;
    EXPECT_EQ(runWatched(again, fine), 0) << report_->error;
    EXPECT_FALSE(fine.timedOut);
    EXPECT_EQ(queryRows(target_, "select Ime from izvajalec", 1), std::vector<std::string>{"Lost"});
}

// The planner's Stop while the database holds the export waiting (a bound
// long enough that only Stop can end it): the export ends at once, says it
// was stopped, and the tables keep what they held.
TEST_P(StallTest, StopEndsAWaitingExportAndKeepsTheTables)
{
    createDatabase();
    buildSmallYear("Kept");
    ASSERT_EQ(runExport(), 0);
    const auto before = snapshot(target_);
    buildSmallYear("Stopped");
    writeSettings("[connection]\nexport_db_conn_str=" + target_ + "\ntimeout=60\n");

    // Another session holds a row the export must delete.
    DbConnection holder;
    ASSERT_EQ(holder.connect(target_), DB_SUCCESS);
    ASSERT_EQ(holder.beginTransaction(), DB_SUCCESS);
    ASSERT_EQ(holder.execute("delete from dan"), DB_SUCCESS) << holder.lastError().text;

    Watcher watcher;
    watcher.stopAfterPolls = 10;  // about half a second in
    DbExchangeOutcome outcome;
    auto report = std::make_shared<DbExportReport>();
    const auto start = Clock::now();
    const int rc = runDbExchange(
        exportConnection(), 60,
        [report](const DbExchangeControl &control) {
            if (connectExportDatabase() != 0)
                return -2;
            int result = exportDatabase(dayTexts(), report.get(), control);
            disconnectExportDatabase();
            return result;
        },
        watcher, &outcome);
    const double took = secondsSince(start);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_LT(took, 0.5 + DB_CANCEL_GRACE_MS / 1000.0 + 1.5);
    holder.rollback();
    waitForTheGivenUpExchange();
    if (!outcome.givenUp) {
        EXPECT_TRUE(report->stopped);
        EXPECT_EQ(report->error, DB_STOPPED_TEXT);
    }
    holder.disconnect();
    EXPECT_EQ(snapshot(target_), before);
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
