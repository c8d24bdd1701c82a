// The export of the whole timetable with its master data into the twenty
// fixed tables of the export database (samples/export_schema.sql holds them,
// with their foreign keys).
//
// All or nothing: exportDatabase runs in one transaction. The tables are
// emptied children first, rows are inserted parents first, and the
// transaction is committed only when every row was written; otherwise it is
// rolled back and the tables hold exactly what they held before.
//
// Rows go in as multi-row INSERT statements of up to EXPORT_BATCH_ROWS rows
// (values still bound, never pasted), parents before children: one round
// trip per batch instead of one per row. Every statement is logged before
// it runs. A failed batch is undone and its rows are run again one by one,
// so the retry question (askRetryOnSqlError) names the very row the
// database refused; before each such statement a savepoint is set, so a
// failed row can be undone and run again inside the transaction. When the
// savepoint cannot be restored, or the connection is lost, no retry is
// offered. A database that knows no savepoints still exports, all or
// nothing, without the retry question.
//
// Turn ids: the first is asked of the database (selectMaxId of "turnus"),
// the next ones follow it, as the export is the only writer of its
// transaction.
//
// Stop and the bound: the export ends after the statement running when the
// stop or timeout flag is set, and rolls back; nothing more is run or asked.
//
// Blocked-period rows (izvajalec_blk, prostor_blk, skupina_blk) are the cells
// of the owner's `comments` periods that carry a note, with the dates of
// their period; codes are not exported. Dates are bound as dates.
#pragma once

#include "storage/dbsession.h"
#include "storage/dbworker.h"

#include <atomic>
#include <string>

struct Map;
struct PropertyList;

// The day names the dan table carries (Monday to Saturday): the short names
// and the full names of the interface language (Windows-1250).
struct DbExportTexts {
    std::string shortDayNames[6];
    std::string fullDayNames[6];
};

struct DbExportReport {
    int rows = 0;             // rows written (before the commit)
    int lessonsSkipped = 0;   // lessons whose turn part does not exist
    std::string error;        // UTF-8, masked; "" when the export succeeded
    bool stopped = false;     // ended by the stop flag
    // The commit was sent (a lost answer leaves the outcome unknown). The
    // window reads it once it has given up on the exchange, whose thread may
    // still be writing it.
    std::atomic<bool> committing{false};

    DbExportReport() = default;
    DbExportReport(const DbExportReport &) = delete;
    DbExportReport &operator=(const DbExportReport &) = delete;
    void reset()
    {
        rows = 0;
        lessonsSkipped = 0;
        error.clear();
        stopped = false;
        committing = false;
    }
};

// The text of a stopped exchange.
inline constexpr const char *DB_STOPPED_TEXT = "The exchange was stopped; nothing was changed in the database.";

inline constexpr int EXPORT_BATCH_ROWS = 100;

// The export over the open export connection: 0 when committed, -1 when
// rolled back (the report says why). The sections report under the keys
// "DBX_EXPORTING_..." of the message table.
int exportDatabase(const DbExportTexts &texts, DbExportReport *report = nullptr,
                   const DbExchangeControl &control = DbExchangeControl());

// The largest "<table>_id" of the table plus 1, 1 for an empty table, -1
// after an error (logged; no question unless fetching keeps failing).
int selectMaxId(DbConnection &connection, const std::string &table);

// The table names in the order they are emptied (children first).
extern const char *const exportTablesClearOrder[20];
