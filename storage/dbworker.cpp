#include "storage/dbworker.h"

#include "platform/odbc.h"
#include "storage/dbsession.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Exchanges whose thread still runs. Under a mutex rather than atomic: the
// last thing a given-up exchange's thread does is to count itself out, and
// whoever then sees zero must see everything that thread did (thread
// checkers follow a mutex, not an atomic's ordering).
std::mutex busyMutex;
int busyWorkers = 0;

void countBusy(int change)
{
    std::lock_guard<std::mutex> lock(busyMutex);
    busyWorkers += change;
}

// What the caller's thread and the work's thread share; owned by both, so
// it outlives a caller that gave up.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> stop{false};
    std::atomic<bool> timedOut{false};
    // progress
    DbExchangeState state;
    // a step waiting for the caller's thread (a retry question, new records)
    const std::function<void()> *task = nullptr;
    bool callerGone = false;
    // the end
    bool done = false;
    int result = -1;
};

class Relay : public DbProgressSink {
public:
    explicit Relay(Shared &shared) : shared_(shared) {}
    void beginSection(const char *captionKey, int total) override
    {
        std::lock_guard<std::mutex> lock(shared_.mutex);
        shared_.state.captionKey = captionKey ? captionKey : "";
        shared_.state.number = 0;
        shared_.state.total = total;
    }
    void record(int number, int total) override
    {
        std::lock_guard<std::mutex> lock(shared_.mutex);
        shared_.state.number = number;
        shared_.state.total = total;
    }

private:
    Shared &shared_;
};

// A step of the work's thread handed to the caller's thread, which runs it
// while the work waits; false (not run) once the caller has gone.
bool runOnCallerThread(Shared &shared, const std::function<void()> &step)
{
    std::unique_lock<std::mutex> lock(shared.mutex);
    if (shared.callerGone)
        return false;
    shared.task = &step;
    shared.changed.notify_all();
    shared.changed.wait(lock, [&] { return !shared.task || shared.callerGone; });
    return !shared.task;
}

} // namespace

bool dbExchangeBusy()
{
    std::lock_guard<std::mutex> lock(busyMutex);
    return busyWorkers > 0;
}

int runDbExchange(DbConnection &connection, int boundSeconds,
                  const std::function<int(const DbExchangeControl &)> &work, DbExchangeWatcher &watcher,
                  DbExchangeOutcome *outcome)
{
    DbExchangeOutcome local;
    DbExchangeOutcome &out = outcome ? *outcome : local;
    out = DbExchangeOutcome();
    auto shared = std::make_shared<Shared>();
    const DbRetryAsker callerAsker = currentRetryAsker();

    countBusy(+1);
    std::thread worker([shared, work = work, callerAsker]() mutable {
        const DbRetryAsker asker = [shared, callerAsker](const std::string &statement, const std::string &error) {
            int answer = 0;
            if (callerAsker)
                runOnCallerThread(*shared, [&] { answer = callerAsker(statement, error); });
            return answer;
        };
        setThreadRetryAsker(&asker);
        Relay relay(*shared);
        DbExchangeControl control;
        control.progress = &relay;
        control.stop = &shared->stop;
        control.timeout = &shared->timedOut;
        control.onCallerThread = [shared](const std::function<void()> &step) {
            return runOnCallerThread(*shared, step);
        };
        int result = work(control);
        // What the work holds (a window's report, a connection's user) goes
        // before the exchange reads as ended: dbExchangeBusy() false means
        // nothing of it runs any more.
        work = nullptr;
        setThreadRetryAsker(nullptr);
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->result = result;
            shared->done = true;
            shared->changed.notify_all();
        }
        countBusy(-1);
    });

    using Clock = std::chrono::steady_clock;
    const long long boundMs = static_cast<long long>(boundSeconds > 0 ? boundSeconds : 1) * 1000;
    auto sinceMs = [](Clock::time_point then) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - then).count();
    };
    // When the end was first asked (Stop or the bound), and when a call was
    // last cancelled for it.
    bool ending = false;
    Clock::time_point endAskedAt, lastCancel;
    auto endNow = [&] {
        if (!ending) {
            ending = true;
            endAskedAt = Clock::now();
        }
        lastCancel = Clock::now();
        connection.cancel();
    };
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->changed.wait_for(lock, std::chrono::milliseconds(50),
                                 [&] { return shared->done || shared->task; });
        if (shared->done)
            break;
        if (shared->task) {
            const std::function<void()> *task = shared->task;
            lock.unlock();
            (*task)();
            lock.lock();
            shared->task = nullptr;
            shared->changed.notify_all();
            continue;
        }
        DbExchangeState state = shared->state;
        lock.unlock();
        if (watcher.poll(state) && !out.stopped) {
            // Logged before the flag and the cancel: once it sees either, the
            // exchange may end and close the log before this thread writes.
            logSql("Stopped by the planner: the running statement is cancelled and the transaction rolled back");
            out.stopped = true;
            shared->stop = true;
            endNow();
        }
        const long long waited = connection.runningCallMilliseconds();
        // A call begun after the end was asked (the work had read the flags
        // just before they were set) is cancelled as well.
        if (ending && waited >= 0 && waited < sinceMs(lastCancel))
            endNow();
        // The bound holds for the exchange: the first call to wait past it
        // ends the whole exchange, which runs nothing more but its rollback.
        if (!ending && waited > boundMs) {
            logSql("No answer within " + std::to_string(boundSeconds) +
                   " seconds (timeout in dbsettings.ini): the running statement is cancelled and the transaction "
                   "rolled back");
            out.timedOut = true;
            shared->timedOut = true;
            endNow();
        }
        // A call that still waits a while after the end was asked (or after
        // it began, when it began later: the rollback) is given up.
        const bool stuck = ending && waited >= 0 && std::min<long long>(waited, sinceMs(endAskedAt)) > DB_CANCEL_GRACE_MS;
        if (stuck && connection.abandon()) {
            out.givenUp = true;
            logSql(std::string("Given up: the database did not answer ") +
                   (out.stopped ? "the planner's Stop" : "the cancel at the timeout") + " within " +
                   std::to_string(DB_CANCEL_GRACE_MS / 1000) +
                   " seconds; the exchange ends by itself, its transaction rolled back, once the database answers");
            lock.lock();
            shared->callerGone = true;
            shared->changed.notify_all();
            lock.unlock();
            worker.detach();
            return -1;
        }
        lock.lock();
        shared->state.stopping = out.stopped;
    }
    lock.unlock();
    worker.join();
    out.result = shared->result;
    return out.result;
}
