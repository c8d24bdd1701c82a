// What the planner reads after a database import through the Data menu, and
// while it reads rows: the message names the rows the year could not take
// as they are, and every count reads right for one and for many.
#include <fstream>

#include "mainwinfixture.h"
#include "model/records.h"
#include "panels/dbprogress.h"
#include "support/sqlscript.h"
#include "ui/dbprogress.h"
#include "ui/langtexts.h"

namespace {

// Each case rewrites the tutor query with useTutorStatement, then runs the import from the Data
// menu against the import.db that prepareFiles built.
class DbImportMessage : public MainWindowTest {
protected:
    // Table tut has two rows ordered by n, both with code ZQ9, so the second row read always
    // clashes with the first. Table one has a single row with a NULL code, so it clashes with
    // nothing.
    void prepareFiles() override
    {
        // Москва and Ωmega have no place in Windows-1250; ZQ9 comes twice.
        runScript("Driver=SQLite3;Database=" + (directory / "import.db").string() + ";",
                  "CREATE TABLE tut (n INTEGER, ime VARCHAR(40), priimek VARCHAR(40), koda VARCHAR(40));\n"
                  "INSERT INTO tut VALUES (1, 'Ana', '\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0', 'ZQ9'), "
                  "(2, '\xCE\xA9mega', 'Kos', 'ZQ9');\n"
                  "CREATE TABLE one (ime VARCHAR(40), priimek VARCHAR(40), koda VARCHAR(40));\n"
                  "INSERT INTO one VALUES ('Eva', 'Zupan', NULL);\n");
        std::ofstream(directory / "dbsettings.ini") << "[connection]\n"
                                                       "import_db_conn_str=Driver=SQLite3;Database=import.db;NoCreat=1;\n"
                                                       "[sql]\nimport_tutors=SELECT ime, priimek, koda FROM tut ORDER BY n\n";
    }
    void useTutorStatement(const std::string &statement)
    {
        // The file is truncated and written whole on each call, so the connection line is repeated
        // and only the last statement holds. The path is relative, unlike the fixture's directory
        // / "dbsettings.ini".
        std::ofstream("dbsettings.ini") << "[connection]\n"
                                           "import_db_conn_str=Driver=SQLite3;Database=import.db;NoCreat=1;\n"
                                           "[sql]\nimport_tutors="
                                        << statement << "\n";
    }
};

} // namespace

TEST_F(DbImportMessage, TheClosingMessageNamesReplacedLettersAndRepeatedCodes)
{
    // The added field is the expected growth of tutorCount; message is the full text of the last
    // popup, compared exactly.
    struct Case {
        const char *statement;
        int added;
        std::string message;
    };
    // The cases run in order on one year and depend on each other. The first adds row 1 and leaves
    // out row 2. The second finds ZQ9 already taken by that tutor, so it adds nothing and its
    // message has no replaced-letters part. The third adds its one row.
    const Case cases[] = {
        {"SELECT ime, priimek, koda FROM tut ORDER BY n", 1,
         "The import has finished.\n\n"
         "1 record was added.\n\n"
         "1 row was left out: its enrolment number or code is already held:\n"
         "row 2: code \"ZQ9\" is held by row 1\n\n"
         "In 1 row a text held letters the program cannot show; each became ?:\n"
         "row 1: surname"},
        // Again: the tutor the first run added holds the code now.
        {"SELECT ime, priimek, koda FROM tut ORDER BY n DESC", 0,
         "The import has finished.\n\n"
         "0 records were added.\n\n"
         "2 rows were left out: their enrolment number or code is already held, among them:\n"
         "row 1: code \"ZQ9\" is held by a tutor of the year\n"
         "row 2: code \"ZQ9\" is held by a tutor of the year"},
        {"SELECT ime, priimek, koda FROM one", 1, "The import has finished.\n\n1 record was added."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        useTutorStatement(c.statement);
        // The count is taken per case because tutors from earlier cases stay in the year.
        const int before = tutorCount;
        // Clearing the log makes back() the message of this import alone.
        uitest::clearPopupLog();
        ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_DATA_DBIMPORT_SUBMENU_TUTORS), 0);
        EXPECT_EQ(tutorCount, before + c.added);
        ASSERT_FALSE(uitest::popupLog().empty());
        EXPECT_EQ(uitest::popupLog().back().title, MESSAGE_TITLE);
        EXPECT_EQ(uitest::popupLog().back().text, c.message);
    }
    // After the three cases the last two tutors added are the first case's row 1 and then the
    // third case's row, so tutorCount - 2 is the first case's row 1, whose surname was stored as
    // question marks.
    EXPECT_STREQ(tutorArray[tutorCount - 2].surname, "??????");
}

TEST_F(DbImportMessage, TheRowsReadCountReadsRightForOneAndForMany)
{
    struct Case {
        int number;
        const char *shown;
    };
    // 21 ends in 1 like the singular case, so it checks that the wording follows the whole number.
    for (const Case &c : {Case{1, "1 row read"}, Case{2, "2 rows read"}, Case{21, "21 rows read"}}) {
        SCOPED_TRACE(c.number);
        // Each case gets a panel of its own. A handle that is not positive stops the case before
        // any control is read.
        DbExchangePanel progress("DBX_IMPORTING_TUTORS");
        ASSERT_GT(progress.panel(), 0);
        DbExchangeState state;
        state.captionKey = "DBX_IMPORTING_TUTORS";
        state.number = c.number;
        // The count control is read after poll has taken the state.
        EXPECT_FALSE(progress.poll(state));
        std::string count;
        GetCtrlVal(progress.panel(), DBPROGRESS_COUNT, count);
        EXPECT_EQ(count, c.shown);
    }
}
