/*
 * Copies the whole document into a database inside one transaction. Exporter::run begins the
 * transaction, clears the tables in exportTablesClearOrder, inserts rows parents first, and
 * commits or rolls back. Rows are queued per table and written as multi-row inserts; a full batch
 * also writes every table first used before it, so rows that are referred to are already present.
 * Each statement runs under a savepoint, so a refused batch is undone and retried row by row, and
 * a refused row may be retried after asking the planner. The first error, masked of every secret
 * sent, stays in the report.
 */
#include "storage/dbexport.h"

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

// Children come before the tables their rows name, judging by the insert columns below:
// urnik_skupina (Urnik_Id) before urnik, and urnik (Turnus_Id) before turnus. clearExportDatabase
// deletes all twenty in this order.
const char *const exportTablesClearOrder[20] = {
    "urnik_skupina", "urnik",   "turnus_izvajalec", "turnus", "izvedba", "predmet_smer", "student_predmet",
    "student_skupina", "student", "predmet",        "skupina_blk", "skupina", "smer",     "prostor_blk",
    "prostor",       "izvajalec_blk", "izvajalec",  "tip_izvedbe", "dan",   "ura"};

namespace {

// Fetching the id may fail now and then; so many attempts run before the
// planner is asked.
constexpr int FETCH_ATTEMPTS = 4;

DbDate weekStart(int week)
{
    // The week is clamped, so week 0 takes the start date of week 1 and a week past WEEKS_IN_YEAR
    // takes that of the last week.
    return parseSqlDate(weekStartDateForSql(std::clamp(week, 1, WEEKS_IN_YEAR)));
}

DbDate weekEnd(int week)
{
    return parseSqlDate(weekEndDateForSql(std::clamp(week, 1, WEEKS_IN_YEAR)));
}

// Ids of a list that name a record, each once, in list order.
template <typename Exists>
std::vector<int> knownIds(const IntList &list, Exists exists)
{
    std::vector<int> ids;
    for (int i = 0; i < list.count; i++) {
        int id = list.items[i];
        // The first occurrence of an id is kept. Example: {4, 7, 4, 9}, with 9 unknown, gives {4,
        // 7}.
        if (exists(id) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

bool branchExists(int id)
{
    return getBranchById(branchArray, branchCount, id) != nullptr;
}

// Holds references to the connection, report and control; the caller keeps all three alive for the
// exporter's whole life. Statements, batches and id counters belong to one export.
class Exporter {
public:
    Exporter(DbConnection &connection, DbExportReport &report, const DbExchangeControl &control)
        : connection_(connection), report_(report), control_(control)
    {
    }

    // Gives 0 after a successful commit, else -1 with a rollback; the reason is in the report, not
    // in the result.
    int run(const DbExportTexts &texts)
    {
        // A connect that came back after the bound or the Stop starts nothing.
        if (control_.endRequested())
            return stopped();
        if (connection_.beginTransaction() != DB_SUCCESS)
            return control_.endRequested() ? stopped(connection_.lastError().text) : fail(connection_.lastError().text);
        int rc = exportAll(texts);
        // A stop that arrives after the last statement succeeded still prevents the commit.
        if (rc == 0 && control_.endRequested())
            rc = stopped();
        if (rc == 0) {
            section("DBX_COMMITTING", 0);
            // Set before the commit and cleared only when it succeeds, so a report with a failed
            // commit still shows committing.
            report_.committing = true;
            if (connection_.commit() != DB_SUCCESS) {
                rc = control_.endRequested() ? stopped(connection_.lastError().text)
                                             : fail(connection_.lastError().text);
                logSqlWithError("SQL error", report_.error);
            } else {
                report_.committing = false;
            }
        }
        if (rc != 0) {
            connection_.rollback();
            return -1;
        }
        return 0;
    }

    // Gives the next free id of the table (its largest id plus one, or 1 when there is none), or
    // -1. A failed fetch repeats the query; on every fourth failure the planner is asked. Example:
    // failures 1 to 3 retry silently, failure 4 asks, and a yes allows four more. A failure that
    // lost the connection ends the loop.
    int selectMaxId(const std::string &table)
    {
        SqlCall call{"select max(" + table + "_id) from " + table, {}};
        logSql(call.sql);
        for (int attempt = 1;; attempt++) {
            if (control_.endRequested() || connection_.abandoned())
                return stopped();
            DbError error;
            long long next = 0;
            int rc = queryMaxId(call, next, error);
            // queryMaxId refuses any maximum at or above INT_MAX, so the value still fits an int.
            if (rc == 0)
                return static_cast<int>(next);
            if (control_.endRequested() || connection_.abandoned())
                return stopped(error.text);
            if (rc < 0) {
                // The query itself failed: reported only through the log.
                setDbLastError(error.text);
                logSqlWithError("SQL error", maskSecrets(error.text));
                return -1;
            }
            // A fetch failed: the query runs again (a failed cursor is not
            // fetched from twice); after every few attempts the planner decides.
            if (attempt % FETCH_ATTEMPTS == 0 && !askRetryOnSqlError(call, error))
                return -1;
            if (error.connectionLost())
                return -1;
        }
    }

private:
    // Lessons must follow courses, because exportTurn fills the turn-id map that lesson rows read;
    // students follow groups and courses, which their link rows name. flushAll writes whatever
    // each table still has queued.
    int exportAll(const DbExportTexts &texts)
    {
        section("DBX_CLEARING", 20);
        if (clearExportDatabase() != 0)
            return -1;
        // Parents before the rows that refer to them.
        section("DBX_EXPORTING_LISTS", executionTypes.count + GRID_DAYS + GRID_UNITS);
        if (exportExecutionTypes() != 0 || exportDays(texts) != 0 || exportUnits() != 0)
            return -1;
        if (exportTutors() != 0 || exportRooms() != 0 || exportBranches() != 0 || exportGroups() != 0)
            return -1;
        if (exportCourses() != 0 || exportScheduleEntities() != 0 || exportStudents() != 0)
            return -1;
        return flushAll();
    }

    // The exchange was ended (Stop, the bound, a connection given up) while
    // `why` is the error of the statement it met, if any: at the bound, a
    // lock's refusal tells more than the cancel.
    int stopped(const std::string &why = std::string())
    {
        report_.stopped = control_.stopRequested();
        if (report_.error.empty()) {
            if (report_.stopped)
                report_.error = DB_STOPPED_TEXT;
            else if (control_.timedOut())
                report_.error = maskSecrets(why.empty() ? std::string(DB_TIMED_OUT_TEXT) : why, &secretsSent_);
            else
                report_.error = maskSecrets(why.empty() ? connection_.lastError().text : why, &secretsSent_);
        }
        setDbLastError(report_.error);
        return -1;
    }

    // A later error never replaces the first one in the report; each is still passed to
    // setDbLastError.
    int fail(const std::string &error)
    {
        // A constraint checked at the commit may repeat any row written.
        if (report_.error.empty())
            report_.error = maskSecrets(error, &secretsSent_);
        setDbLastError(report_.error);
        return -1;
    }

    // Starts a progress section with its message key and the number of items it will count.
    void section(const char *key, int total) { control_.beginSection(key, total); }
    void record(int number, int total) { control_.record(number, total); }

    // Prepared full batches by their text; freed with the exporter, before
    // the connection closes.
    std::map<std::string, std::unique_ptr<DbStatement>> prepared_;

    // --- rows in batches
    struct Batch {
        std::string head;  // "insert into t (a, b) values "
        // Taken from the first row queued for the table; rowCall writes that many markers, so
        // every later row of the table must carry the same number of values.
        std::size_t columns = 0;
        std::vector<std::vector<SqlValue>> rows;
    };

    // Example: six columns give 999 / 6 = 166 rows, or fewer if EXPORT_BATCH_ROWS is smaller. The
    // result is never below 1, and zero columns count as one.
    static std::size_t batchRows(std::size_t columns)
    {
        // Older SQLite libraries take at most 999 markers in one statement.
        return std::max<std::size_t>(1, std::min<std::size_t>(EXPORT_BATCH_ROWS, 999 / std::max<std::size_t>(1, columns)));
    }

    // Queues one row of `table`; a full batch is written at once.
    int insertRow(const char *table, const char *columns, std::vector<SqlValue> values)
    {
        auto found = batches_.find(table);
        if (found == batches_.end()) {
            Batch batch;
            batch.head = std::string("insert into ") + table + " (" + columns + ") values ";
            batch.columns = values.size();
            found = batches_.emplace(table, std::move(batch)).first;
            // Tables are first used parents first, so this order is theirs.
            order_.push_back(table);
        }
        found->second.rows.push_back(std::move(values));
        // The batch is written once it reaches batchRows for its column count; a table that never
        // fills one waits for a later flush or for flushAll.
        if (found->second.rows.size() >= batchRows(found->second.columns))
            return flushThrough(table);
        return 0;
    }

    // Writes the queued rows of `table` and of every table used before it
    // (its parents among them).
    int flushThrough(const std::string &table)
    {
        // Every name in order_ has a batch, so batches_[name] never creates a new one. Example:
        // with order_ {tip_izvedbe, dan, ura, izvajalec, izvajalec_blk}, a full izvajalec batch
        // writes the first four queues and leaves izvajalec_blk queued.
        for (const std::string &name : order_) {
            if (flushBatch(batches_[name]) != 0)
                return -1;
            if (name == table)
                break;
        }
        return 0;
    }

    int flushAll() { return order_.empty() ? 0 : flushThrough(order_.back()); }

    // Example: three columns give head + "(?, ?, ?)", with the row's values bound in order.
    static SqlCall rowCall(const Batch &batch, const std::vector<SqlValue> &row)
    {
        std::string markers = "(";
        for (std::size_t c = 0; c < batch.columns; c++)
            markers += c > 0 ? ", ?" : "?";
        return {batch.head + markers + ")", row};
    }

    int flushBatch(Batch &batch)
    {
        if (batch.rows.empty())
            return 0;
        std::vector<std::vector<SqlValue>> rows;
        // The queue is emptied before writing, so later rows start a new batch whatever the
        // outcome.
        rows.swap(batch.rows);
        // Example: two rows of two columns give "insert into t (a, b) values (?, ?), (?, ?)" with
        // four values, row after row. A single queued row goes straight to writeRow.
        if (rows.size() > 1) {
            SqlCall call = rowCall(batch, rows[0]);
            const std::string markers = call.sql.substr(batch.head.size());
            for (std::size_t r = 1; r < rows.size(); r++) {
                call.sql += ", " + markers;
                call.values.insert(call.values.end(), rows[r].begin(), rows[r].end());
            }
            DbError error;
            int rc = attempt(call, static_cast<int>(rows.size()), error);
            // 0 means the batch was written and -1 that the export ended; only a refused batch (1)
            // goes on to the row-by-row writes.
            if (rc <= 0)
                return rc;
            // Refused and undone: row by row, so the question names the
            // row the database refuses.
            logSqlWithError("SQL error", maskSecrets(error.text, &call));
        }
        for (const std::vector<SqlValue> &row : rows)
            if (writeRow(rowCall(batch, row)) != 0)
                return -1;
        return 0;
    }

    // 0: the id is in `next`; 1: a fetch failed (may be tried again);
    // -1: the query could not run.
    int queryMaxId(const SqlCall &call, long long &next, DbError &error)
    {
        if (!noSavepoints_ && connection_.setSavepoint() != DB_SUCCESS) {
            error = connection_.lastError();
            return -1;
        }
        DbStatement statement(connection_);
        std::string prepareError;
        if (prepareSqlCall(statement, call, prepareError) != 0 || statement.execute() == DB_FAILURE) {
            error = statement.lastError();
            if (!noSavepoints_)
                connection_.rollbackToSavepoint();
            return -1;
        }
        std::optional<long long> maximum;
        int rc = statement.fetch();
        if (rc == DB_SUCCESS && statement.getInt(1, maximum) != DB_SUCCESS)
            rc = DB_FAILURE;
        if (rc == DB_FAILURE) {
            error = statement.lastError();
            statement.closeCursor();
            if (noSavepoints_ || connection_.rollbackToSavepoint() != DB_SUCCESS)
                return -1;
            return 1;
        }
        statement.closeCursor();
        if (!noSavepoints_ && connection_.releaseSavepoint() != DB_SUCCESS) {
            error = connection_.lastError();
            return -1;
        }
        // The rows this export adds count up from there: a table whose ids
        // reach the int range leaves none to count with.
        if (maximum && *maximum >= INT_MAX) {
            error.text = "the largest id of that table is " + std::to_string(*maximum) + ": no new id can follow it";
            return -1;
        }
        // Example: a largest id of 41 gives 42; no maximum gives 1.
        next = maximum ? *maximum + 1 : 1;
        return 0;
    }

    // The next id of a row this export adds to a table (the counter moves
    // on); -1, told, when the counter has reached the int range.
    int takeRowId(int &counter)
    {
        if (counter == INT_MAX) {
            setDbLastError("no new id can follow " + std::to_string(counter));
            logSqlWithError("SQL error", "no new id can follow " + std::to_string(counter));
            return -1;
        }
        return counter++;
    }

    // A savepoint the database does not know (rather than one that failed).
    static bool savepointsUnknown(const DbError &error)
    {
        return !error.connectionLost() &&
               (error.sqlState.rfind("42", 0) == 0 || error.sqlState == "HYC00" || error.sqlState == "0A000" ||
                error.sqlState == "IM001");
    }

    // Runs one statement of `rows` rows under a savepoint, logged first.
    // 0: written; 1: refused and undone (`error` says why), may run again;
    // -1: the export ends (recorded).
    int attempt(const SqlCall &call, int rows, DbError &error)
    {
        if (control_.endRequested() || connection_.abandoned())
            return stopped();
        for (const SqlValue &value : call.values)
            if (value.secret && value.kind == SqlValue::Text)
                secretsSent_.values.push_back(value);
        // If a savepoint fails for any other reason the export ends; if savepoints are unknown,
        // the flag is set once and never checked again.
        if (!noSavepoints_ && connection_.setSavepoint() != DB_SUCCESS) {
            if (!savepointsUnknown(connection_.lastError()))
                return giveUp(call, connection_.lastError());
            // Without savepoints a refused row cannot be undone alone: the
            // export goes on all or nothing, and nothing is offered again.
            noSavepoints_ = true;
            logSqlWithError("No savepoints: a refused row ends the export", maskSecrets(connection_.lastError().text));
        }
        // Described only for the log: a batch's text is long.
        if (sqlLogging())
            logSql(describeSqlCall(call));
        // A full batch of a table has the text of the one before it: its
        // prepared statement is bound anew (the database parses a hundred
        // rows' markers once, not at every batch).
        auto cached = rows > 1 ? prepared_.find(call.sql) : prepared_.end();
        std::unique_ptr<DbStatement> own;
        DbStatement *statement = nullptr;
        std::string prepareError;
        int ready = 0;
        // A multi-row statement whose text is already cached is only bound again; every other
        // statement gets its own DbStatement, freed when it is not cached.
        if (cached != prepared_.end()) {
            statement = cached->second.get();
            ready = bindSqlCall(*statement, call, prepareError);
        } else {
            own = std::make_unique<DbStatement>(connection_);
            statement = own.get();
            ready = prepareSqlCall(*statement, call, prepareError);
        }
        bool written = false;
        if (ready != 0) {
            error = statement->lastError();
            // A failure inside prepareSqlCall may leave the statement without an error text, so
            // the prepare message stands in.
            if (error.text.empty())
                error.text = prepareError;
        } else if (statement->execute() != DB_FAILURE) {
            written = true;
        } else {
            error = statement->lastError();
        }
        // Only a multi-row statement that succeeded is cached. Full batches of one table share
        // both text and row count, so later ones hit the cache; a last, shorter batch has a
        // different text.
        if (written && own && rows > 1)
            prepared_.emplace(call.sql, std::move(own));
        else if (!written && cached != prepared_.end())
            prepared_.erase(cached);  // a failed statement is prepared afresh
        // Even a written statement ends the export when the end has been requested, but then no
        // error of its own is passed as the reason.
        if (control_.endRequested() || connection_.abandoned())
            return stopped(written ? std::string() : maskSecrets(error.text, &call));
        if (written) {
            if (!noSavepoints_ && connection_.releaseSavepoint() != DB_SUCCESS)
                return giveUp(call, connection_.lastError());
            // Deletes run with rows = 0, so report_.rows counts inserted rows only.
            report_.rows += rows;
            return 0;
        }
        // Without savepoints a refused statement cannot be undone alone, so the whole transaction
        // has to go.
        if (error.connectionLost() || noSavepoints_)
            return giveUp(call, error);
        if (connection_.rollbackToSavepoint() != DB_SUCCESS) {
            // Why no retry is offered goes with the statement's error.
            error.text += "\n" + connection_.lastError().text;
            return giveUp(call, error);
        }
        return 1;
    }

    // One statement with retry: a refused row is undone and the planner
    // asked whether to run it again.
    int writeRow(const SqlCall &call, int rows = 1)
    {
        for (;;) {
            DbError error;
            int rc = attempt(call, rows, error);
            if (rc <= 0)
                return rc;
            // The end is checked after the question, because the planner may have pressed Stop
            // while it was open.
            if (!askRetryOnSqlError(call, error))
                return fail(maskSecrets(error.text, &call));
            if (control_.endRequested() || connection_.abandoned())
                return stopped();
        }
    }

    // Logs the masked error and records it as the export's failure.
    int giveUp(const SqlCall &call, const DbError &error)
    {
        std::string text = maskSecrets(error.text, &call);
        logSqlWithError("SQL error", text);
        return fail(text);
    }

    // The deletes bypass the batches and run one by one at once, before any insert is queued; a
    // refused delete is offered for retry like a row.
    int clearExportDatabase()
    {
        for (const char *table : exportTablesClearOrder)
            if (writeRow({std::string("delete from ") + table, {}}, 0) != 0)
                return -1;
        return 0;
    }

    // A type without a name is written with an empty description.
    int exportExecutionTypes()
    {
        for (int i = 0; i < executionTypes.count; i++) {
            const PropertyEntry &type = executionTypes.entries[i];
            if (insertRow("tip_izvedbe", "Tip_Izvedbe_Id, Opis",
                          {sqlInt(type.id), sqlText(type.name ? type.name : "")}) != 0)
                return -1;
        }
        return 0;
    }

    int exportDays(const DbExportTexts &texts)
    {
        // Dan_Id counts from 1 (grid day 0 is id 1); the text arrays must hold GRID_DAYS names
        // each.
        for (int day = 0; day < GRID_DAYS; day++)
            if (insertRow("dan", "Dan_Id, Oznaka, Naziv",
                          {sqlInt(day + 1), sqlText(texts.shortDayNames[day]), sqlText(texts.fullDayNames[day])}) !=
                0)
                return -1;
        return 0;
    }

    int exportUnits()
    {
        // Ura_Id counts from 1 (unit 0 is id 1), while blocked-period and lesson rows store the
        // 0-based grid indexes in Dan and Ura.
        for (int unit = 0; unit < GRID_UNITS; unit++)
            if (insertRow("ura", "Ura_Id, Zacetek, Konec",
                          {sqlInt(unit + 1), sqlText(startTimeLabels[unit]), sqlText(endTimeLabels[unit])}) != 0)
                return -1;
        return 0;
    }

    // The noted cells of the owner's comment periods.
    int exportBlockedPeriods(const std::string &word, const PeriodGridList &comments, int ownerId)
    {
        for (int i = 0; i < comments.count; i++) {
            const PeriodGrid &period = comments.items[i];
            if (exportBlockedPeriod(word, period.grid, weekStart(period.fromWeek), weekEnd(period.toWeek), ownerId) !=
                0)
                return -1;
        }
        return 0;
    }

    int exportBlockedPeriod(const std::string &word, const WeekGrid &grid, DbDate first, DbDate last, int ownerId)
    {
        // Example: the word "izvajalec" gives the table izvajalec_blk and the owner column
        // izvajalec_id.
        const std::string table = word + "_blk";
        const std::string columns = word + "_id, Dan, Ura, Komentar, Velja_Od, Velja_Do";
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++) {
                const GridNote &note = grid.notes[day][unit];
                // Cells without a note, or with an empty note, add no row.
                if (!note || note->empty())
                    continue;
                if (insertRow(table.c_str(), columns.c_str(),
                              {sqlInt(ownerId), sqlInt(day), sqlInt(unit), sqlText(note), sqlDate(first),
                               sqlDate(last)}) != 0)
                    return -1;
            }
        return 0;
    }

    int exportTutors()
    {
        section("DBX_EXPORTING_TUTORS", tutorCount);
        for (int i = 0; i < tutorCount; i++) {
            const Tutor &tutor = tutorArray[i];
            // The password goes as a secret value, so attempt records it and every later error
            // text masks it.
            if (insertRow("izvajalec", "Izvajalec_Id, Ime, Priimek, Koda, Geslo",
                          {sqlInt(tutor.id), sqlText(tutor.name), sqlText(tutor.surname), sqlText(tutor.code),
                           sqlSecretText(tutor.password)}) != 0 ||
                exportBlockedPeriods("izvajalec", tutor.comments, tutor.id) != 0)
                return -1;
            record(i + 1, tutorCount);
        }
        return 0;
    }

    int exportRooms()
    {
        section("DBX_EXPORTING_ROOMS", roomCount);
        for (int i = 0; i < roomCount; i++) {
            const Room &room = roomArray[i];
            if (insertRow("prostor", "Prostor_Id, Naziv, St_Sedezev",
                          {sqlInt(room.id), sqlText(room.name), sqlInt(room.num_of_seats)}) != 0 ||
                exportBlockedPeriods("prostor", room.comments, room.id) != 0)
                return -1;
            record(i + 1, roomCount);
        }
        return 0;
    }

    int exportBranches()
    {
        section("DBX_EXPORTING_BRANCHES", branchCount);
        for (int i = 0; i < branchCount; i++) {
            const Branch &branch = branchArray[i];
            if (insertRow("smer", "Smer_Id, Naziv, Koda, Letnik, St_Studentov, St_Skupin",
                          {sqlInt(branch.id), sqlText(branch.name), sqlText(branch.code), sqlInt(branch.year),
                           sqlInt(branch.students), sqlInt(branch.groups)}) != 0)
                return -1;
            record(i + 1, branchCount);
        }
        return 0;
    }

    int exportGroups()
    {
        section("DBX_EXPORTING_GROUPS", groupCount);
        for (int i = 0; i < groupCount; i++) {
            const Group &group = groupArray[i];
            // A group of a branch that no longer exists names no branch.
            SqlValue branch = branchExists(group.branch_id) ? sqlInt(group.branch_id) : sqlNull();
            if (insertRow("skupina", "Skupina_Id, Smer_Id, Naziv, St_Studentov, Opomba",
                          {sqlInt(group.id), branch, sqlText(group.name), sqlInt(group.size), sqlText(group.note)}) !=
                    0 ||
                exportBlockedPeriods("skupina", group.comments, group.id) != 0)
                return -1;
            record(i + 1, groupCount);
        }
        return 0;
    }

    // The execution counter is asked for once and then shared by all course parts through
    // exportCoursePart. Null entries are skipped, but progress still counts them.
    int exportCourses()
    {
        section("DBX_EXPORTING_COURSES", courseMap.count);
        int executionId = selectMaxId("izvedba");
        if (executionId < 0)
            return -1;
        for (int i = 0; i < courseMap.count; i++) {
            const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
            if (!course)
                continue;
            if (insertRow("predmet", "Predmet_Id, Naziv, Nacin, Koda",
                          {sqlInt(course->id), sqlText(course->name.value_or(std::string())), sqlInt(course->type),
                           sqlText(course->code)}) != 0)
                return -1;
            // Only links to branches that exist are written, each branch once.
            for (int branchId : knownIds(course->branches, branchExists))
                if (insertRow("predmet_smer", "Predmet_Id, Smer_Id",
                          {sqlInt(course->id), sqlInt(branchId)}) != 0)
                    return -1;
            for (int p = 0; p < course->courseParts.count; p++) {
                const CoursePart *part = static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, p));
                if (part && exportCoursePart(*course, *part, executionId) != 0)
                    return -1;
            }
            record(i + 1, courseMap.count);
        }
        return 0;
    }

    int exportCoursePart(const Course &course, const CoursePart &part, int &nextExecutionId)
    {
        const int executionId = takeRowId(nextExecutionId);
        if (executionId < 0)
            return -1;
        // A type id no longer in executionTypes is written as NULL, so the row names no missing
        // type.
        SqlValue type = getPropertyNameById(&executionTypes, part.type) ? sqlInt(part.type) : sqlNull();
        if (insertRow("izvedba", "Izvedba_Id, Predmet_Id, Tip_Izvedbe_Id, Velja_Od, Velja_Do",
                          {sqlInt(executionId), sqlInt(course.id), type, sqlDate(weekStart(part.fromWeek)),
                       sqlDate(weekEnd(part.toWeek))}) != 0)
            return -1;
        for (int t = 0; t < part.turns.count; t++) {
            const Turn *turn = static_cast<const Turn *>(GetElementByIndex(&part.turns, t));
            if (turn && exportTurn(*turn, executionId) != 0)
                return -1;
        }
        return 0;
    }

    int exportTurn(const Turn &turn, int executionId)
    {
        // The turn counter is asked for on the first turn only; later turns keep taking ids from
        // it.
        if (nextTurnId_ == 0) {
            nextTurnId_ = selectMaxId("turnus");
            if (nextTurnId_ < 0)
                return -1;
        }
        const int turnId = takeRowId(nextTurnId_);
        if (turnId < 0)
            return -1;
        logSql("[Info] id = " + std::to_string(turnId));
        // Remembered so that exportScheduleEntities can write this lesson's turn under its new
        // database id.
        turnIds_[turn.id] = turnId;
        // St_Skupin holds the number of the turn's parts.
        if (insertRow("turnus", "Turnus_Id, Izvedba_Id, St_Skupin",
                          {sqlInt(turnId), sqlInt(executionId), sqlInt(turn.turnParts.count)}) != 0)
            return -1;
        for (int tutorId : knownIds(turn.tutors, [](int id) { return getTutorById(id) != nullptr; }))
            if (insertRow("turnus_izvajalec", "Turnus_Id, Izvajalec_Id",
                          {sqlInt(turnId), sqlInt(tutorId)}) != 0)
                return -1;
        return 0;
    }

    int exportScheduleEntities()
    {
        section("DBX_EXPORTING_LESSONS", scheduleEntityCount);
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &lesson = scheduleEntityArray[i];
            const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
            // A lesson is skipped when its turn part is not found, the part has no turn, or that
            // turn was never exported.
            auto turnId = turnPart && turnPart->turn ? turnIds_.find(turnPart->turn->id) : turnIds_.end();
            if (turnId == turnIds_.end()) {
                // Nothing in the database could name its turn.
                report_.lessonsSkipped++;
                logSql("Lesson " + std::to_string(lesson.id) + " skipped: its turn part does not exist");
                continue;
            }
            // An unknown room is written as NULL.
            SqlValue room = getRoomById(roomArray, roomCount, lesson.room_id) ? sqlInt(lesson.room_id) : sqlNull();
            if (insertRow("urnik", "Urnik_Id, Turnus_Id, Prostor_Id, Dan, Ura, Trajanje, Velja_Od, Velja_Do",
                          {sqlInt(lesson.id), sqlInt(turnId->second), room, sqlInt(lesson.day),
                           sqlInt(lesson.units_in_day), sqlInt(lesson.duration), sqlDate(weekStart(lesson.fromWeek)),
                           sqlDate(weekEnd(lesson.toWeek))}) != 0)
                return -1;
            // Links go only to the groups of the lesson's turn part that still exist, each group
            // once.
            for (int groupId : knownIds(turnPart->groups, [](int id) { return getGroupById(id) != nullptr; }))
                if (insertRow("urnik_skupina", "Urnik_Id, Skupina_Id",
                          {sqlInt(lesson.id), sqlInt(groupId)}) != 0)
                    return -1;
            record(i + 1, scheduleEntityCount);
        }
        return 0;
    }

    int exportStudents()
    {
        section("DBX_EXPORTING_STUDENTS", studentCount);
        for (int i = 0; i < studentCount; i++) {
            const Student &student = studentArray[i];
            if (insertRow("student", "Student_Id, Ime, Priimek, Vpisna_St",
                          {sqlInt(student.id), sqlText(student.name), sqlText(student.surname),
                           sqlInt(student.enrol_num)}) != 0)
                return -1;
            // Group and course links skip unknown ids and duplicates, like the other link tables.
            for (int groupId : knownIds(student.group_id, [](int id) { return getGroupById(id) != nullptr; }))
                if (insertRow("student_skupina", "Student_Id, Skupina_Id",
                          {sqlInt(student.id), sqlInt(groupId)}) != 0)
                    return -1;
            for (int courseId : knownIds(student.course_id, [](int id) { return getCourseById(id) != nullptr; }))
                if (insertRow("student_predmet", "Student_Id, Predmet_Id",
                          {sqlInt(student.id), sqlInt(courseId)}) != 0)
                    return -1;
            record(i + 1, studentCount);
        }
        return 0;
    }

    DbConnection &connection_;
    DbExportReport &report_;
    const DbExchangeControl &control_;
    // One queue per table name, written by flushThrough in the order of order_.
    std::map<std::string, Batch> batches_;
    std::vector<std::string> order_;  // tables as first used: parents first
    bool noSavepoints_ = false;       // the database refused a savepoint as unknown
    int nextTurnId_ = 0;              // 0: not asked yet
    std::map<int, int> turnIds_;  // turn id of the document -> its id in the database
    SqlCall secretsSent_;         // every secret value written so far, masked in every error
};

} // namespace

int exportDatabase(const DbExportTexts &texts, DbExportReport *report, const DbExchangeControl &control)
{
    DbExportReport local;
    // The report is optional: without one, a local report takes the results and is thrown away.
    // Either way it is reset before the run.
    DbExportReport &r = report ? *report : local;
    r.reset();
    Exporter exporter(exportConnection(), r, control);
    return exporter.run(texts);
}

// Runs the same query and retry loop on any connection, with a fresh report and control. The
// report is discarded, so an error reaches the caller only through setDbLastError and the log.
int selectMaxId(DbConnection &connection, const std::string &table)
{
    DbExportReport report;
    DbExchangeControl control;
    Exporter exporter(connection, report, control);
    return exporter.selectMaxId(table);
}
