// The export of the whole timetable with its master data into the twenty
// fixed tables of the export database (samples/export_schema.sql holds them,
// with their foreign keys).
//
// All or nothing: exportDatabase runs in one transaction. The tables are
// emptied children first, rows are inserted parents first, and the
// transaction is committed only when every row was written; otherwise it is
// rolled back and the tables hold exactly what they held before.
//
// Every statement is logged before it runs. A failed statement is offered
// again through the retry question (askRetryOnSqlError); before each such
// statement a savepoint is set, so a failed row can be undone and run again
// inside the transaction. When the savepoint cannot be restored, or the
// connection is lost, no retry is offered.
//
// Blocked-period rows (izvajalec_blk, prostor_blk, skupina_blk) are the cells
// of the owner's `comments` periods that carry a note, with the dates of
// their period; codes are not exported. Dates are bound as dates.
#pragma once

#include "storage/dbsession.h"

#include <string>

class XmlProgress;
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
};

// The export over the open export connection: 0 when committed, -1 when
// rolled back (the report says why). `progress` may be null.
int exportDatabase(const DbExportTexts &texts, DbExportReport *report = nullptr, XmlProgress *progress = nullptr);

// The largest "<table>_id" of the table plus 1, 1 for an empty table, -1
// after an error (logged; no question unless fetching keeps failing).
int selectMaxId(DbConnection &connection, const std::string &table);

// The table names in the order they are emptied (children first).
extern const char *const exportTablesClearOrder[20];
