// Running a database exchange off the window's thread, with progress the
// window can paint, a way to stop it, and a bound on how long one statement
// may keep the planner waiting.
//
// The exchange (connect, import or export, disconnect) runs on a thread of
// its own; the caller's thread stays in runDbExchange, which calls the
// watcher about every 50 ms (the window paints and serves its Stop button
// there) and asks the retry questions the exchange raises, so every popup
// still opens on the window's thread.
//
// States of one run:
//
//   RUNNING --work returns--------------------------------> FINISHED
//   RUNNING --Stop: stop flag set, call cancelled---------> ENDING --work returns--> FINISHED
//   RUNNING --a call waits past the bound: timeout flag---> ENDING
//            set, call cancelled
//            (a call that starts later while ENDING is cancelled too)
//   ENDING --a call still waits 3 s after the end was asked (or after it
//            began, if later): the connection is given up
//            (DbConnection::abandon) ------------------------------------> GIVEN_UP
//
//  1. The work reads the stop and timeout flags after every statement and
//     ends with -1 (its transaction rolled back) once one is set; a
//     cancelled connection refuses every later statement anyway. The bound
//     holds for the whole exchange: once one call has passed it, nothing
//     more is run (no retry question either), so the wait never grows to
//     the bound times the calls.
//  2. GIVEN_UP returns at once with -1; the work's thread is left to end by
//     itself when its call comes back: every later call fails at once, so it
//     touches nothing else, except the disconnect's rollback. That one is
//     sent for real, so the server drops the transaction and its locks, and
//     it may wait for the server as long as the server takes (a stopped
//     backend holds it until it runs again). Until the thread has ended,
//     dbExchangeBusy() is true and no other exchange may start: both would
//     share the connection.
//  3. Whatever the work writes (its report) must be owned by the work
//     function itself, never by the caller's frame: after GIVEN_UP the
//     caller has returned.
#pragma once

#include <atomic>
#include <functional>
#include <string>

class DbConnection;

// Where an exchange reports while it works (the export's sections, an
// import's rows). Called on the exchange's thread.
class DbProgressSink {
public:
    virtual ~DbProgressSink() = default;
    // A section begins: `captionKey` is the message-table key of what is
    // being written ("DBX_EXPORTING_TUTORS", ...), `total` its record count.
    virtual void beginSection(const char *captionKey, int total) {}
    // Record `number` (from 1) of `total` of the current section is done.
    virtual void record(int number, int total) {}
};

// What an exchange is given besides its data: each may be empty.
struct DbExchangeControl {
    DbProgressSink *progress = nullptr;
    const std::atomic<bool> *stop = nullptr;  // set: end after the running statement
    // Set once a call has waited past the bound: end as at Stop, as timed out.
    const std::atomic<bool> *timeout = nullptr;
    // Runs a step on the caller's thread and waits for it (set by
    // runDbExchange); false when it was not run, the caller having gone.
    std::function<bool(const std::function<void()> &)> onCallerThread;

    bool stopRequested() const { return stop && stop->load(); }
    bool timedOut() const { return timeout && timeout->load(); }
    // The exchange must end now, by Stop or at the bound.
    bool endRequested() const { return stopRequested() || timedOut(); }
    // Changes of the year (an import's new records) go through here, so
    // they happen on the window's thread while the window waits for them.
    bool apply(const std::function<void()> &step) const
    {
        if (!onCallerThread) {
            step();
            return true;
        }
        return onCallerThread(step);
    }
    void beginSection(const char *captionKey, int total) const
    {
        if (progress)
            progress->beginSection(captionKey, total);
    }
    void record(int number, int total) const
    {
        if (progress)
            progress->record(number, total);
    }
};

// What the window shows while the exchange runs.
struct DbExchangeState {
    std::string captionKey;  // "" until the first section begins
    int number = 0;
    int total = 0;
    bool stopping = false;   // Stop was pressed
};

class DbExchangeWatcher {
public:
    virtual ~DbExchangeWatcher() = default;
    // About every 50 ms on the caller's thread: show the state, let pending
    // events through. True once the planner asked to stop.
    virtual bool poll(const DbExchangeState &state) = 0;
};

// How an exchange ended, as the planner is told.
enum class DbExchangeEnd {
    Finished,  // the work returned 0
    Failed,    // the work failed by itself (a refused statement, a lost connection)
    Stopped,   // the planner's Stop ended it: nothing changed
    TimedOut,  // a call waited past the bound, was cancelled and came back: nothing changed
    GivenUp,   // a call did not come back even then: the work still waits in the background
};

struct DbExchangeOutcome {
    int result = -1;
    bool stopped = false;   // the planner pressed Stop
    bool timedOut = false;  // a call waited past the bound
    bool givenUp = false;   // ... and never came back: the caller did not wait for the work

    DbExchangeEnd end() const
    {
        if (givenUp)
            return DbExchangeEnd::GivenUp;
        if (result == 0)
            return DbExchangeEnd::Finished;
        if (stopped)
            return DbExchangeEnd::Stopped;
        return timedOut ? DbExchangeEnd::TimedOut : DbExchangeEnd::Failed;
    }
};

// Runs `work` over `connection` on its own thread as above; its result, or
// -1 when given up. `boundSeconds` is the longest one call may wait before
// the exchange is ended as timed out (the settings' "timeout"). The Stop, a cancel at the bound
// and giving up are written to "sql.log" (while logging is on) as they
// happen, saying why.
int runDbExchange(DbConnection &connection, int boundSeconds,
                  const std::function<int(const DbExchangeControl &)> &work, DbExchangeWatcher &watcher,
                  DbExchangeOutcome *outcome = nullptr);

// The error of an exchange ended at the bound where no statement said why.
inline constexpr const char *DB_TIMED_OUT_TEXT = "The database did not answer in time; nothing was changed.";

// True while an exchange given up earlier still waits for its database.
bool dbExchangeBusy();

// How much longer than the bound a call may wait after it was cancelled
// before the connection is given up (milliseconds).
inline constexpr long long DB_CANCEL_GRACE_MS = 3000;
