#include "ui/datamenu.h"

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "storage/dbexport.h"
#include "storage/dbimport.h"
#include "ui/dialogs.h"
#include "ui/dbprogress.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/selector.h"
#include "ui/workspace.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// The exchange's own captions, as the toolkit's messages have always read.
const char *const SQL_ERROR_TITLE = "SQL error";
const char *const CONNECT_FAILED_TEXT = "Error while connecting to database.";
const char *const DISCONNECT_FAILED_TEXT = "Error while disconnecting";

int askRetryQuestion(const std::string &statement, const std::string &error)
{
    return askYesNo(DBI_ERROR_TITLE, formatMessage(DBI_ERROR_MSG, statement, error));
}

std::string withReason(const char *text, const std::string &reason)
{
    return reason.empty() ? std::string(text) : std::string(text) + "\n\n" + reason;
}

// Why the exchange failed, as it was reported at the time: the disconnect
// after it (failing too on a lost connection) overwrites the session's error.
std::string failureReason(const std::string &reportedUtf8)
{
    return reportedUtf8.empty() ? dbLastErrorText() : utf8ToCp1250(reportedUtf8);
}

// The bound the settings give one statement (read anew, as the connect will).
int settingsTimeout()
{
    DbSettings settings;
    readDbSettings(settings);
    return settings.timeoutSeconds;
}

// Why a given-up exchange ended, with what it means for the data.
std::string noAnswerText(int seconds, const std::string &consequence)
{
    return formatMessage(DBX_NO_ANSWER, seconds) + "\n\n" + consequence;
}

// What the statement the bound ended said, when it tells more than the
// bound itself (a lock's refusal): "" for the cancel's own words.
std::string timeoutReason(const std::string &reportedUtf8)
{
    if (reportedUtf8.empty() || reportedUtf8 == DB_TIMED_OUT_TEXT || reportedUtf8.find("[HY008]") != std::string::npos)
        return {};
    return "\n\n" + utf8ToCp1250(reportedUtf8);
}

// A second exchange may not start while one given up still holds its
// connection.
bool refuseWhileBusy()
{
    if (!dbExchangeBusy())
        return false;
    showMessage(ERROR_TITLE, DBX_STILL_BUSY);
    return true;
}

// The connect and disconnect around an exchange, with the errors each left
// (read on the exchange's thread, before anything else can overwrite them).
struct DbSessionRun {
    int connected = -1;
    int disconnected = 0;
    std::string connectError, disconnectError;

    template <class Work>
    int connectedRun(int (*connect)(), int (*disconnect)(), Work &&work)
    {
        connected = connect();
        if (connected != 0) {
            connectError = dbLastErrorText();
            return -1;
        }
        int rc = work();
        disconnected = disconnect();
        if (disconnected != 0)
            disconnectError = dbLastErrorText();
        return rc;
    }
};

// What runs on the exchange's thread and what it leaves for the window:
// owned by the work itself, which may outlive the command (see dbworker.h).
struct ImportRun : DbSessionRun {
    DbImportReport report;
};

// One import command: its progress caption, limit message and capacity
// (none for courses), the import, the lists that show its records.
struct ImportKind {
    const char *captionKey;
    const std::string *limitText;
    int capacity;
    std::function<int(DbImportReport &, const DbExchangeControl &)> run;
    std::function<void()> refreshLists;
};

void runImport(const ImportKind &kind)
{
    if (refuseWhileBusy())
        return;
    auto run = std::make_shared<ImportRun>();
    const auto import = kind.run;
    DbExchangeOutcome outcome;
    const int bound = settingsTimeout();
    int result;
    {
        DbExchangePanel progress(kind.captionKey);
        result = runDbExchange(
            importConnection(), bound,
            [run, import](const DbExchangeControl &control) {
                return run->connectedRun(connectImportDatabase, disconnectImportDatabase,
                                         [&] { return import(run->report, control); });
            },
            progress, &outcome);
    }
    // One closing message, chosen by how the exchange ended.
    switch (outcome.end()) {
    case DbExchangeEnd::GivenUp:
        // The planner's Stop is what ended the wait, whatever the database
        // does later: the timeout's text would tell another story. The
        // report belongs to the work, which may still be running.
        if (outcome.stopped)
            showMessage(MESSAGE_TITLE, DBX_STOPPED_IMPORT + "\n\n" + DBX_STOPPED_NO_ANSWER);
        else
            showMessage(SQL_ERROR_TITLE, noAnswerText(bound, DBX_NO_ANSWER_IMPORT));
        return;
    case DbExchangeEnd::Stopped:
        // Whatever the cancelled call or the disconnect left (sql.log keeps
        // it), the Stop ended the import before anything was added.
        showMessage(MESSAGE_TITLE, DBX_STOPPED_IMPORT);
        return;
    case DbExchangeEnd::TimedOut:
        showMessage(SQL_ERROR_TITLE, noAnswerText(bound, DBX_NO_ANSWER_IMPORT + timeoutReason(run->report.error)));
        return;
    case DbExchangeEnd::Failed:
    case DbExchangeEnd::Finished:
        break;
    }
    const DbImportReport &report = run->report;
    if (run->connected != 0) {
        showMessage(SQL_ERROR_TITLE, withReason(CONNECT_FAILED_TEXT, run->connectError));
        return;
    }
    if (run->disconnected != 0)
        showMessage(SQL_ERROR_TITLE, withReason(DISCONNECT_FAILED_TEXT, run->disconnectError));
    if (result != 0) {
        if (report.markers.found >= 0)
            showMessage(ERROR_TITLE, formatMessage(DBI_MARKER_MISMATCH, report.markersKey, report.markers.found,
                                                   report.markers.expected));
        else
            showMessage(SQL_ERROR_TITLE, failureReason(report.error));
    } else if (report.limitReached && kind.limitText) {
        showMessage(ERROR_TITLE, formatMessage(*kind.limitText, kind.capacity));
    }
    showImportResult(result, report);
    // A failed import added nothing; one that added something changed the year.
    if (result == 0 && report.added > 0) {
        kind.refreshLists();
        refreshWorkspace();
        setDocumentModified(1);
    }
}

} // namespace

void showImportResult(int result, const DbImportReport &report)
{
    if (result < 0) {
        showMessage(ERROR_TITLE, MAIN_IMPORT_FAILED);
        return;
    }
    const DbImportTexts texts = {MAIN_IMPORT_FINISHED,  DBI_IMPORT_ADDED,     DBI_IMPORT_ADDED_ONE,
                                 DBI_ROWS_LEFT_OUT,     DBI_ROWS_LEFT_OUT_ONE, DBI_ROWS_REPEATED,
                                 DBI_ROWS_REPEATED_ONE, DBI_TEXTS_CUT,        DBI_TEXTS_CUT_ONE,
                                 DBI_LETTERS_REPLACED,  DBI_LETTERS_REPLACED_ONE, DBI_BRANCH_CODES_UNKNOWN,
                                 DBI_BRANCH_CODES_UNKNOWN_ONE};
    showMessage(MESSAGE_TITLE, dbImportClosingText(report, texts));
}

void DbImportTutorsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({"DBX_IMPORTING_TUTORS", &DBI_TUTOR_LIMIT, TUTOR_CAPACITY,
               [](DbImportReport &report, const DbExchangeControl &control) {
                   return importTutorsFromDatabase(tutorArray, tutorCount, &report, control);
               },
               [] { fillTutorList(); }});
}

void DbImportStudentsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({"DBX_IMPORTING_STUDENTS", &DBI_STUDENT_LIMIT, STUDENT_CAPACITY,
               [](DbImportReport &report, const DbExchangeControl &control) {
                   return importStudentsFromDatabase(studentArray, studentCount, schoolYear, &report, control);
               },
               [] { refreshSelectionFilter(); }});
}

void DbImportBranchesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({"DBX_IMPORTING_BRANCHES", &DBI_BRANCH_LIMIT, BRANCH_CAPACITY,
               [](DbImportReport &report, const DbExchangeControl &control) {
                   return importBranchesFromDatabase(branchArray, branchCount, schoolYear, &report, control);
               },
               [] { refreshSelectionFilter(); }});
}

void DbImportCoursesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({"DBX_IMPORTING_COURSES", nullptr, 0,
               [](DbImportReport &report, const DbExchangeControl &control) {
                   return importCoursesFromDatabase(&courseMap, schoolYear, schoolYear + 1, branchArray, branchCount,
                                                    &report, control);
               },
               [] {
                   refreshSelectionFilter();
                   refreshCourseSelectTable();
               }});
}

// The export's run: owned by the work (see ImportRun).
struct ExportRun : DbSessionRun {
    DbExportTexts texts;
    DbExportReport report;
};

void DbExportCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (refuseWhileBusy() || !askYesNoKeepingWork(WARNING_TITLE, MAIN_DB_EXP_REWRITE_WARNING))
        return;
    auto run = std::make_shared<ExportRun>();
    for (int day = 0; day < 6; day++) {
        run->texts.shortDayNames[day] = CSV_DOW[day];
        run->texts.fullDayNames[day] = MAIN_FULL_DOW[day];
    }
    DbExchangeOutcome outcome;
    const int bound = settingsTimeout();
    int result;
    {
        DbExchangePanel progress("DBX_CONNECTING");
        result = runDbExchange(
            exportConnection(), bound,
            [run](const DbExchangeControl &control) {
                return run->connectedRun(connectExportDatabase, disconnectExportDatabase,
                                         [&] { return exportDatabase(run->texts, &run->report, control); });
            },
            progress, &outcome);
    }
    // One closing message, chosen by how the exchange ended.
    switch (outcome.end()) {
    case DbExchangeEnd::GivenUp:
        // The report belongs to the work, which may still be running: only
        // its flag, set before the commit was sent, is read. A commit sent
        // cannot be stopped; before it, a Stop leaves the tables as they were.
        if (run->report.committing)
            showMessage(SQL_ERROR_TITLE, noAnswerText(bound, DBX_NO_ANSWER_COMMIT));
        else if (outcome.stopped)
            showMessage(MESSAGE_TITLE, DBX_STOPPED_EXPORT + "\n\n" + DBX_STOPPED_NO_ANSWER);
        else
            showMessage(SQL_ERROR_TITLE, noAnswerText(bound, DBX_NO_ANSWER_EXPORT));
        return;
    case DbExchangeEnd::Stopped:
        // Whatever error the cancelled statement or the disconnect left
        // (sql.log keeps it), a Stop rolled the export back.
        showMessage(MESSAGE_TITLE, DBX_STOPPED_EXPORT);
        return;
    case DbExchangeEnd::TimedOut:
        showMessage(ERROR_TITLE, withReason(MAIN_DB_EXPORT_FAILED.c_str(),
                                            noAnswerText(bound, DBX_NO_ANSWER_EXPORT +
                                                                    timeoutReason(run->report.error))));
        return;
    case DbExchangeEnd::Failed:
    case DbExchangeEnd::Finished:
        break;
    }
    if (run->connected != 0) {
        showMessage(SQL_ERROR_TITLE, run->connectError);
        return;
    }
    if (run->disconnected != 0)
        showMessage(SQL_ERROR_TITLE, run->disconnectError);
    const DbExportReport &report = run->report;
    if (result != 0) {
        showMessage(ERROR_TITLE, withReason(MAIN_DB_EXPORT_FAILED.c_str(), failureReason(report.error)));
        return;
    }
    std::string text = MAIN_DB_EXPORT_COMPLETED;
    if (report.lessonsSkipped > 0)
        text += "\n\n" + formatMessage(DBI_LESSONS_SKIPPED, report.lessonsSkipped);
    showMessage(MESSAGE_TITLE, text);
}

void registerDataMenuCallbacks()
{
    REGISTER_CALLBACK(DbImportTutorsCallback);
    REGISTER_CALLBACK(DbImportBranchesCallback);
    REGISTER_CALLBACK(DbImportCoursesCallback);
    REGISTER_CALLBACK(DbImportStudentsCallback);
    REGISTER_CALLBACK(DbExportCallback);
    registerDbProgressCallbacks();
    DbExchangeHooks hooks;
    hooks.askRetry = askRetryQuestion;
    installDbExchangeHooks(hooks);
}
