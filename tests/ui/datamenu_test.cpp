// The Data menu's database commands on the running main window, with SQLite
// files in the private working directory: what the planner is asked and
// told, and what an import changes on the window.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>

#include <QTimer>

#include "mainwinfixture.h"
#include "model/lessons.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "platform/odbc.h"
#include "storage/dbsession.h"
#include "support/filetext.h"
#include "support/realpopups.h"
#include "support/sqlscript.h"
#include "panels/dbprogress.h"
#include "ui/dbprogress.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"

extern char **environ;

namespace {

// The SQLite file `file` as a connection string.
std::string sqliteFile(const std::string &file)
{
    return "Driver=SQLite3;Database=" + file + ";";
}

long long countRows(const std::string &file, const std::string &table)
{
    DbConnection connection;
    EXPECT_EQ(connection.connect("Driver=SQLite3;Database=" + file + ";NoCreat=1;"), DB_SUCCESS);
    DbStatement statement(connection);
    EXPECT_EQ(statement.prepare("select count(*) from " + table), DB_SUCCESS);
    EXPECT_EQ(statement.execute(), DB_SUCCESS);
    EXPECT_EQ(statement.fetch(), DB_SUCCESS);
    std::optional<long long> n;
    statement.getInt(1, n);
    return n.value_or(-1);
}

class DataMenu : public MainWindowTest {
protected:
    void prepareFiles() override
    {
        const std::string schema = fileText(std::string(QUOREL_SOURCE_DIR) + "/samples/export_schema.sql");
        // Start-up has not moved into the working directory yet.
        runScript(sqliteFile((directory / "export.db").string()), schema);
        runScript(sqliteFile((directory / "import.db").string()), "CREATE TABLE tut (ime VARCHAR(40), priimek VARCHAR(40), koda VARCHAR(40));\n"
                                   "INSERT INTO tut VALUES ('Iztok', '\xC5\xA0tefan\xC4\x8Di\xC4\x8D', 'IS'), "
                                   "('Mojca', 'Zupan', NULL);\n");
        std::ofstream(directory / "dbsettings.ini") << "[connection]\n"
                                           "import_db_conn_str=Driver=SQLite3;Database=import.db;NoCreat=1;\n"
                                           "export_db_conn_str=Driver=SQLite3;Database=export.db;NoCreat=1;\n"
                                           "[logging]\nlogger=1\n"
                                           "[sql]\nimport_tutors=SELECT ime, priimek, koda FROM tut\n";
    }
    void choose(int item) { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), item), 0); }
    const uitest::PopupRecord &lastPopup() const { return uitest::popupLog().back(); }
};

} // namespace

TEST_F(DataMenu, ImportingTutorsAddsThemToTheYearAndMarksItModified)
{
    const int before = tutorCount;
    ASSERT_EQ(saveDimmed(), 1);
    choose(MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS);
    ASSERT_EQ(tutorCount, before + 2);
    EXPECT_STREQ(tutorArray[before].surname, "\x8A" "tefan\xE8i\xE8");
    EXPECT_FALSE(tutorArray[before + 1].code.has_value());
    // The closing message says how many records the import added.
    EXPECT_EQ(lastPopup().text, MAIN_IMPORT_FINISHED + "\n\n" + formatMessage(DBI_IMPORT_ADDED, 2));
    EXPECT_EQ(saveDimmed(), 0);
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("datamenu_after_tutor_import")));
}

TEST_F(DataMenu, AnImportThatCannotConnectSaysWhyAndChangesNothing)
{
    std::ofstream("dbsettings.ini") << "[connection]\nimport_db_conn_str=Driver=SQLite3;Database=gone.db;NoCreat=1;\n";
    const int before = tutorCount;
    choose(MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS);
    EXPECT_EQ(tutorCount, before);
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(lastPopup().title, "SQL error");
    EXPECT_EQ(lastPopup().text.rfind("Error while connecting to database.", 0), 0u) << lastPopup().text;
    EXPECT_EQ(saveDimmed(), 1);
}

TEST_F(DataMenu, TheExportAsksFirstAndReportsItsEnd)
{
    uitest::answerNextGeneric(2);  // no: nothing is written
    choose(MENUBAR_DATA_EXPORT);
    EXPECT_EQ(lastPopup().text, MAIN_DB_EXP_REWRITE_WARNING);
    EXPECT_EQ(countRows("export.db", "izvajalec"), 0);

    uitest::clearPopupLog();
    uitest::answerNextGeneric(1);
    choose(MENUBAR_DATA_EXPORT);
    EXPECT_EQ(lastPopup().title, MESSAGE_TITLE);
    EXPECT_EQ(lastPopup().text, MAIN_DB_EXPORT_COMPLETED);
    EXPECT_EQ(countRows("export.db", "izvajalec"), tutorCount);
    EXPECT_EQ(countRows("export.db", "student"), studentCount);
}

TEST_F(DataMenu, AFailedStatementAsksToRunItAgainAndNoEndsTheExportUnchanged)
{
    runScript(sqliteFile("export.db"), "DROP TABLE ura;\n");
    uitest::answerNextGeneric(1);  // replace the tables
    uitest::answerNextGeneric(1);  // run the failed statement again
    uitest::answerNextGeneric(2);  // give up
    choose(MENUBAR_DATA_EXPORT);
    const auto &log = uitest::popupLog();
    ASSERT_GE(log.size(), 4u);
    const uitest::PopupRecord &question = log[1];
    EXPECT_EQ(question.title, DBI_ERROR_TITLE);
    EXPECT_NE(question.text.find("from ura"), std::string::npos) << question.text;
    EXPECT_NE(question.text.find("Run the statement again?"), std::string::npos) << question.text;
    EXPECT_EQ(log[2].title, DBI_ERROR_TITLE);
    EXPECT_EQ(lastPopup().title, ERROR_TITLE);
    EXPECT_EQ(lastPopup().text.rfind(MAIN_DB_EXPORT_FAILED, 0), 0u) << lastPopup().text;
    EXPECT_EQ(countRows("export.db", "dan"), 0);  // rolled back with everything before it
}

// The same question shown for real: Escape on it is No, whatever window
// stands under it (the exchange's progress window), and the export ends
// with its error, which Enter closes.
TEST_F(DataMenu, EscapeOnTheRealRunAgainQuestionGivesUp)
{
    runScript(sqliteFile("export.db"), "DROP TABLE ura;\n");
    const int timeouts = uitest::loopTimeouts();
    std::vector<std::string> titles;
    {
        realpopups::Shown shown;
        // The export's rewrite warning opens on No: Tab to Yes, then Enter.
        realpopups::Answerer answers(
            {realpopups::Answer{KEY_TAB, KEY_ENTER}, realpopups::key(KEY_ESCAPE), realpopups::key(KEY_ENTER)});
        answers.screenshotsAs(mainWindowScreenshot("datamenu_run_again"));
        choose(MENUBAR_DATA_EXPORT);
        titles = answers.titles();
    }
    EXPECT_EQ(uitest::loopTimeouts(), timeouts) << "a question was left waiting";
    EXPECT_EQ(titles, (std::vector<std::string>{WARNING_TITLE, DBI_ERROR_TITLE, ERROR_TITLE}));
    EXPECT_EQ(lastPopup().text.rfind(MAIN_DB_EXPORT_FAILED, 0), 0u) << lastPopup().text;
    EXPECT_EQ(countRows("export.db", "dan"), 0);
}

// The connection is lost in the middle: the disconnect after it fails as
// well, and the planner is still told why the exchange itself failed.
TEST_F(DataMenu, ALostConnectionIsReportedByItsOwnErrorNotTheDisconnects)
{
    struct Case {
        int item, failingCall;
        std::string failedText;
    };
    for (const Case &c : {Case{MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS, 4, MAIN_IMPORT_FAILED},
                          Case{MENUBAR_DATA_EXPORT, 40, MAIN_DB_EXPORT_FAILED}}) {
        SCOPED_TRACE(c.item);
        uitest::clearPopupLog();
        const int before = tutorCount;
        if (c.item == MENUBAR_DATA_EXPORT)
            uitest::answerNextGeneric(1);  // replace the tables
        dbtest::failNthCall(c.failingCall, "08S01", true);
        choose(c.item);
        dbtest::clearFailures();
        EXPECT_EQ(tutorCount, before);
        std::vector<std::string> texts;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            texts.push_back(popup.text);
        ASSERT_GE(texts.size(), 2u);
        // The exchange's own error, as the driver gave it; never the later
        // failures of the lost connection.
        const std::string reason = "[test] injected failure";
        bool told = false;
        for (const std::string &text : texts)
            told = told || text == reason || text == c.failedText + "\n\n" + reason;
        EXPECT_TRUE(told) << testing::PrintToString(texts);
        EXPECT_EQ(texts.back().rfind(c.failedText, 0), 0u) << texts.back();
    }
    EXPECT_EQ(countRows("export.db", "izvajalec"), 0);
}

namespace {

// The shipped example: samples/dbsettings.ini copied beside the program and
// the export database made by the shipped script, as the README says.
class ShippedExportSettings : public MainWindowTest {
protected:
    void prepareFiles() override
    {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(QUOREL_SOURCE_DIR) / "samples" / "dbsettings.ini", directory / "dbsettings.ini");
        const std::string script = std::string(QUOREL_SOURCE_DIR) + "/scripts/create_export_db.sh";
        const std::string database = (directory / "samples" / "quorel_export.db").string();
        const std::vector<std::string> args{"bash", script, database};
        ASSERT_EQ(runCommand(args), 0);
    }
    static int runCommand(const std::vector<std::string> &args)
    {
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

TEST_F(ShippedExportSettings, TheSampleYearGoesIntoTheExportDatabaseTheScriptMade)
{
    uitest::answerNextGeneric(1);  // replace the tables
    ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_DATA_EXPORT), 0);
    ASSERT_FALSE(uitest::popupLog().empty());
    EXPECT_EQ(uitest::popupLog().back().text, MAIN_DB_EXPORT_COMPLETED) << uitest::popupLog().back().text;
    EXPECT_EQ(countRows("samples/quorel_export.db", "izvajalec"), tutorCount);
    EXPECT_EQ(countRows("samples/quorel_export.db", "urnik"), scheduleEntityCount);
    EXPECT_EQ(countRows("samples/quorel_export.db", "student"), studentCount);
}

// The window of a running exchange: what it shows, and its Stop button and
// close box reaching the exchange through the next poll.
TEST_F(DataMenu, TheProgressWindowShowsTheSectionAndItsStopReachesTheExchange)
{
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "Stop");
        DbExchangePanel progress("DBX_CONNECTING");
        ASSERT_GT(progress.panel(), 0);
        EXPECT_EQ(uitest::topPopup(), progress.panel());
        DbExchangeState state;
        state.captionKey = "DBX_EXPORTING_STUDENTS";
        state.number = 1234;
        state.total = 10000;
        EXPECT_FALSE(progress.poll(state));
        std::string caption, count;
        GetCtrlVal(progress.panel(), DBPROGRESS_CAPTION, caption);
        GetCtrlVal(progress.panel(), DBPROGRESS_COUNT, count);
        EXPECT_EQ(caption, DBX_EXPORTING_STUDENTS);
        EXPECT_EQ(count, "1234 / 10000");
        if (!byCloseBox) {
            EXPECT_TRUE(uitest::savePanelPng(progress.panel(), mainWindowScreenshot("datamenu_export_progress")));
        }
        ASSERT_EQ(byCloseBox ? uitest::closeWindow(progress.panel()) : uitest::commit(progress.panel(), DBPROGRESS_STOP),
                  0);
        state.stopping = true;
        EXPECT_TRUE(progress.poll(state));
        GetCtrlVal(progress.panel(), DBPROGRESS_CAPTION, caption);
        EXPECT_EQ(caption, DBX_STOPPING);
    }
}

// Another program holds a write transaction on the export file while the
// export waits for it: the planner's Stop ends the wait as a Stop (never the
// timeout's text), waiting ends it at the bound with the timeout's text and
// never asks to run the statement again; either way the planner reads one
// message, the tables keep what they held, and once the file is free the
// next export runs at once (no "try again later").
TEST_F(DataMenu, AnExportWaitingForALockedFileEndsAsStoppedOrTimedOutAndTheNextOneRuns)
{
    struct Case {
        const char *name;
        int timeout;
        bool pressStop;
        std::string title, text;  // what the planner reads (the text's beginning)
    };
    const Case cases[] = {
        {"Stop", 60, true, MESSAGE_TITLE, DBX_STOPPED_EXPORT},
        {"wait", 1, false, ERROR_TITLE,
         MAIN_DB_EXPORT_FAILED + "\n\n" + formatMessage(DBX_NO_ANSWER, 1) + "\n\n" + DBX_NO_ANSWER_EXPORT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("dbsettings.ini") << "[connection]\nexport_db_conn_str=Driver=SQLite3;Database=export.db;"
                                           "NoCreat=1;\ntimeout="
                                        << c.timeout << "\n";
        const long long tutorsBefore = countRows("export.db", "izvajalec");
        const long long daysBefore = countRows("export.db", "dan");
        DbConnection holder;
        ASSERT_EQ(holder.connect(sqliteFile("export.db")), DB_SUCCESS);
        ASSERT_EQ(holder.beginTransaction(), DB_SUCCESS);
        ASSERT_EQ(holder.execute("insert into dan values (9, 'X', 'Held')"), DB_SUCCESS) << holder.lastError().text;
        uitest::clearPopupLog();
        uitest::answerNextGeneric(1);  // replace the tables
        // Stop, pressed on the exchange's window once the export has waited
        // a while in one call (the lock, not its own work). A timer, as the
        // window's events are served from inside the menu command.
        QTimer planner;
        bool pressed = false;
        QObject::connect(&planner, &QTimer::timeout, [&] {
            if (!pressed && exportConnection().runningCallMilliseconds() >= 300 && uitest::topPopup() > 0)
                pressed = uitest::commit(uitest::topPopup(), DBPROGRESS_STOP) == 0;
        });
        if (c.pressStop)
            planner.start(20);
        choose(MENUBAR_DATA_EXPORT);
        planner.stop();
        EXPECT_EQ(pressed, c.pressStop);
        // The question before the export, then its one message.
        EXPECT_EQ(uitest::popupLog().size(), 2u) << uitest::popupLog().back().text;
        EXPECT_EQ(uitest::clearPendingAnswers(), 0);
        ASSERT_FALSE(uitest::popupLog().empty());
        EXPECT_EQ(lastPopup().title, c.title);
        EXPECT_EQ(lastPopup().text.rfind(c.text, 0), 0u) << lastPopup().text;
        ASSERT_EQ(holder.rollback(), DB_SUCCESS);
        holder.disconnect();
        EXPECT_EQ(countRows("export.db", "izvajalec"), tutorsBefore);
        EXPECT_EQ(countRows("export.db", "dan"), daysBefore);

        uitest::clearPopupLog();
        uitest::answerNextGeneric(1);
        choose(MENUBAR_DATA_EXPORT);
        EXPECT_EQ(lastPopup().text, MAIN_DB_EXPORT_COMPLETED);
        EXPECT_EQ(countRows("export.db", "izvajalec"), tutorCount);
        runScript(sqliteFile("export.db"), "DELETE FROM izvajalec;\n");  // the next case sees a change
    }
}

// Another program holds the import file exclusively (no reading either):
// Stop ends the import as stopped and the bound as timed out, each with one
// message, and the year keeps its tutors.
TEST_F(DataMenu, AnImportWaitingForALockedFileEndsWithOneMessage)
{
    struct Case {
        const char *name;
        int timeout;
        bool pressStop;
        std::string title, text;
    };
    const Case cases[] = {
        {"Stop", 60, true, MESSAGE_TITLE, DBX_STOPPED_IMPORT},
        {"wait", 1, false, "SQL error", formatMessage(DBX_NO_ANSWER, 1) + "\n\n" + DBX_NO_ANSWER_IMPORT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("dbsettings.ini") << "[connection]\nimport_db_conn_str=Driver=SQLite3;Database=import.db;"
                                           "NoCreat=1;\ntimeout="
                                        << c.timeout << "\n[sql]\nimport_tutors=SELECT ime, priimek, koda FROM tut\n";
        DbConnection holder;
        ASSERT_EQ(holder.connect(sqliteFile("import.db")), DB_SUCCESS);
        ASSERT_EQ(holder.execute("PRAGMA locking_mode=EXCLUSIVE"), DB_SUCCESS) << holder.lastError().text;
        ASSERT_EQ(holder.execute("BEGIN EXCLUSIVE"), DB_SUCCESS) << holder.lastError().text;
        ASSERT_EQ(holder.execute("DELETE FROM tut WHERE ime = 'nobody'"), DB_SUCCESS) << holder.lastError().text;
        const int before = tutorCount;
        uitest::clearPopupLog();
        QTimer planner;
        bool pressed = false;
        QObject::connect(&planner, &QTimer::timeout, [&] {
            if (!pressed && importConnection().runningCallMilliseconds() >= 300 && uitest::topPopup() > 0)
                pressed = uitest::commit(uitest::topPopup(), DBPROGRESS_STOP) == 0;
        });
        if (c.pressStop)
            planner.start(20);
        choose(MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS);
        planner.stop();
        holder.disconnect();
        EXPECT_EQ(pressed, c.pressStop);
        ASSERT_EQ(uitest::popupLog().size(), 1u) << uitest::popupLog().back().text;
        EXPECT_EQ(lastPopup().title, c.title);
        EXPECT_EQ(lastPopup().text.rfind(c.text, 0), 0u) << lastPopup().text;
        EXPECT_EQ(tutorCount, before);
    }
}
