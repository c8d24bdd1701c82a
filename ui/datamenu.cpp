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
#include "ui/documentprogress.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/selector.h"
#include "ui/workspace.h"

#include <functional>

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

// One import command: its limit message and capacity (none for courses),
// the import, the lists that show its records.
struct ImportKind {
    const std::string *limitText;
    int capacity;
    std::function<int(DbImportReport &)> run;
    std::function<void()> refreshLists;
};

void runImport(const ImportKind &kind)
{
    if (connectImportDatabase() != 0) {
        showMessage(SQL_ERROR_TITLE, withReason(CONNECT_FAILED_TEXT, dbLastErrorText()));
        return;
    }
    SetWaitCursor(1);
    DbImportReport report;
    int result = kind.run(report);
    SetWaitCursor(0);
    if (disconnectImportDatabase() != 0)
        showMessage(SQL_ERROR_TITLE, withReason(DISCONNECT_FAILED_TEXT, dbLastErrorText()));
    if (result != 0) {
        if (report.markers.found >= 0)
            showMessage(ERROR_TITLE, formatMessage(DBI_MARKER_MISMATCH, report.markersKey, report.markers.found,
                                                   report.markers.expected));
        else
            showMessage(SQL_ERROR_TITLE, failureReason(report.error));
    } else if (report.limitReached && kind.limitText) {
        showMessage(ERROR_TITLE, formatMessage(*kind.limitText, kind.capacity));
    }
    showImportResult(result);
    // A failed import added nothing; one that added something changed the year.
    if (result == 0 && report.added > 0) {
        kind.refreshLists();
        refreshWorkspace();
        setDocumentModified(1);
    }
}

} // namespace

void showImportResult(int result)
{
    if (result < 0)
        showMessage(ERROR_TITLE, MAIN_IMPORT_FAILED);
    else
        showMessage(MESSAGE_TITLE, MAIN_IMPORT_FINISHED);
}

void DbImportTutorsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({&DBI_TUTOR_LIMIT, TUTOR_CAPACITY,
               [](DbImportReport &report) { return importTutorsFromDatabase(tutorArray, tutorCount, &report); },
               [] { fillTutorList(); }});
}

void DbImportStudentsCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({&DBI_STUDENT_LIMIT, STUDENT_CAPACITY,
               [](DbImportReport &report) {
                   return importStudentsFromDatabase(studentArray, studentCount, schoolYear, &report);
               },
               [] { refreshSelectionFilter(); }});
}

void DbImportBranchesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({&DBI_BRANCH_LIMIT, BRANCH_CAPACITY,
               [](DbImportReport &report) {
                   return importBranchesFromDatabase(branchArray, branchCount, schoolYear, &report);
               },
               [] { refreshSelectionFilter(); }});
}

void DbImportCoursesCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    runImport({nullptr, 0,
               [](DbImportReport &report) {
                   return importCoursesFromDatabase(&courseMap, schoolYear, schoolYear + 1, branchArray, branchCount,
                                                    &report);
               },
               [] {
                   refreshSelectionFilter();
                   refreshCourseSelectTable();
               }});
}

void DbExportCallback(int menuBar, int menuItem, void *callbackData, int panel)
{
    if (!askYesNo(WARNING_TITLE, MAIN_DB_EXP_REWRITE_WARNING))
        return;
    if (connectExportDatabase() != 0) {
        showMessage(SQL_ERROR_TITLE, dbLastErrorText());
        return;
    }
    DbExportTexts texts;
    for (int day = 0; day < 6; day++) {
        texts.shortDayNames[day] = CSV_DOW[day];
        texts.fullDayNames[day] = MAIN_FULL_DOW[day];
    }
    DbExportReport report;
    int result;
    {
        DocumentProgressPanel progress;
        SetWaitCursor(1);
        result = exportDatabase(texts, &report, &progress);
        SetWaitCursor(0);
    }
    if (disconnectExportDatabase() != 0)
        showMessage(SQL_ERROR_TITLE, dbLastErrorText());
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
    DbExchangeHooks hooks;
    hooks.askRetry = askRetryQuestion;
    installDbExchangeHooks(hooks);
}
