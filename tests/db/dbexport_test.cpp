// The export on both engines: the sample year in full, twice in a row under
// foreign keys; ids and dates as the tables expect them; a row the database
// refuses leaves every table as it was; the tutor's password reaches the
// database and nothing else; and a failure at any toolkit call of a small
// year either retries to the full result or leaves the tables untouched.
#include "db/exportfixture.h"

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/csvyear.h"
#include "storage/dbexport.h"
#include "storage/xmlreader.h"

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

std::string isoDate(const std::string &sqlDate)
{
    DbDate d = parseSqlDate(sqlDate);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

int notedCells(const PeriodGridList &comments)
{
    int n = 0;
    for (int i = 0; i < comments.count; i++)
        for (int d = 0; d < GRID_DAYS; d++)
            for (int u = 0; u < GRID_UNITS; u++)
                if (comments.items[i].grid.notes[d][u] && !comments.items[i].grid.notes[d][u]->empty())
                    n++;
    return n;
}

TEST_P(ExportTest, TheSampleYearIsExportedTwiceInARowWithEveryRecord)
{
    createDatabase();
    loadSampleYear();
    int parts = 0, turns = 0, tutorLinks = 0, noted = 0;
    for (int i = 0; i < courseMap.count; i++) {
        const Course *course = static_cast<const Course *>(GetElementByIndex(&courseMap, i));
        parts += course->courseParts.count;
        for (int p = 0; p < course->courseParts.count; p++) {
            const CoursePart *part = static_cast<const CoursePart *>(GetElementByIndex(&course->courseParts, p));
            turns += part->turns.count;
            for (int t = 0; t < part->turns.count; t++)
                tutorLinks += static_cast<const Turn *>(GetElementByIndex(&part->turns, t))->tutors.count;
        }
    }
    for (int i = 0; i < tutorCount; i++)
        noted += notedCells(tutorArray[i].comments);
    ASSERT_GT(scheduleEntityCount, 0);

    for (int round = 1; round <= 2; round++) {
        SCOPED_TRACE(round);
        DbExportReport report;
        ASSERT_EQ(runExport(&report), 0) << report.error;
        EXPECT_EQ(report.lessonsSkipped, 0);
        struct Count {
            const char *table;
            long long expected;
        };
        const Count counts[] = {
            {"izvajalec", tutorCount},     {"prostor", roomCount},         {"smer", branchCount},
            {"skupina", groupCount},       {"predmet", courseMap.count},   {"izvedba", parts},
            {"turnus", turns},             {"turnus_izvajalec", tutorLinks}, {"urnik", scheduleEntityCount},
            {"student", studentCount},     {"tip_izvedbe", executionTypes.count}, {"dan", 6},
            {"ura", 30},                   {"izvajalec_blk", noted},
        };
        for (const Count &c : counts) {
            SCOPED_TRACE(c.table);
            EXPECT_EQ(countRows(target_, c.table), c.expected);
        }
    }
    // After clearing, execution and turn ids start at 1 and follow on.
    EXPECT_EQ(queryRows(target_, "select min(Izvedba_Id), max(Izvedba_Id) from izvedba", 2)[0],
              "1|" + std::to_string(parts));
    EXPECT_EQ(queryRows(target_, "select min(Turnus_Id), max(Turnus_Id) from turnus", 2)[0],
              "1|" + std::to_string(turns));
    // A lesson's dates are real dates: the Monday of its first week, the Sunday of its last.
    const ScheduleEntity &lesson = scheduleEntityArray[0];
    EXPECT_EQ(queryRows(target_,
                        "select Dan, Ura, Trajanje, Velja_Od, Velja_Do from urnik where Urnik_Id = " +
                            std::to_string(lesson.id),
                        5)[0],
              std::to_string(lesson.day) + "|" + std::to_string(lesson.units_in_day) + "|" +
                  std::to_string(lesson.duration) + "|" + isoDate(weekStartDateForSql(lesson.fromWeek)) + "|" +
                  isoDate(weekEndDateForSql(lesson.toWeek)));
    EXPECT_EQ(queryRows(target_, "select Dan_Id, Oznaka, Naziv from dan where Dan_Id = 6", 3)[0],
              "6|Sat|\xC5\xBD" "etrtek");
    EXPECT_EQ(queryRows(target_, "select Zacetek, Konec from ura where Ura_Id = 1", 2)[0],
              std::string(startTimeLabels[0]) + "|" + endTimeLabels[0]);
}

TEST_P(ExportTest, ARefusedRowAnsweredNoLeavesEveryTableAsItWas)
{
    loadSampleYear();
    ASSERT_GE(scheduleEntityCount, 3);
    const int third = scheduleEntityArray[2].id;
    createDatabase([third](std::string &schema) {
        const std::size_t urnik = schema.find("CREATE TABLE urnik (");
        const std::size_t end = schema.find("\n);", urnik);
        schema.insert(end, ",\n  CHECK (Urnik_Id <> " + std::to_string(third) + ")");
    });
    // The tables hold an earlier export: the year with only two lessons.
    const int lessons = scheduleEntityCount;
    scheduleEntityCount = 2;
    ASSERT_EQ(runExport(), 0);
    scheduleEntityCount = lessons;
    const auto before = snapshot(target_);

    std::vector<std::string> questions;
    int yesAnswers = 2;  // run the row again twice, then give up
    installDbExchangeHooks({[&](const std::string &statement, const std::string &error) {
        questions.push_back(statement + "\n" + error);
        return yesAnswers-- > 0 ? 1 : 0;
    }});
    DbExportReport report;
    EXPECT_EQ(runExport(&report), -1);
    EXPECT_FALSE(report.error.empty());
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_NE(questions[0].find("insert into urnik "), std::string::npos) << questions[0];
    EXPECT_EQ(snapshot(target_), before);
}

TEST_P(ExportTest, ThePasswordReachesTheDatabaseAndNothingElse)
{
    createDatabase([](std::string &schema) {
        const std::string at = "Geslo VARCHAR(200)";
        schema.replace(schema.find(at), at.size(), at + ",\n  CHECK (Koda IS NULL OR Koda <> 'REFUSE')");
    });
    csvyear::reset();
    const char *secret = "Pw-s3cret-77";
    int id = csvyear::addTutor("Ana", "O'Brien");
    tutorArray[0].password = secret;
    tutorArray[0].code = "REFUSE";
    std::vector<std::string> asked;
    installDbExchangeHooks({[&](const std::string &statement, const std::string &error) {
        asked.push_back(statement + "\n" + error);
        return 0;
    }});
    DbExportReport report;
    EXPECT_EQ(runExport(&report), -1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].find(secret), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find(SQL_SECRET_MASK), std::string::npos) << asked[0];
    EXPECT_EQ(report.error.find(secret), std::string::npos);

    tutorArray[0].code.reset();
    ASSERT_EQ(runExport(&report), 0) << report.error;
    EXPECT_EQ(queryRows(target_, "select Izvajalec_Id, Priimek, Koda, Geslo from izvajalec", 4)[0],
              std::to_string(id) + "|O'Brien|~|" + secret);
    const std::string log = logText();
    EXPECT_NE(log.find("insert into izvajalec"), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

TEST_P(ExportTest, SmallYearGoesIntoEveryTable)
{
    createDatabase();
    buildSmallYear("Bor");
    setTimeLabel(startTimeLabels[0], "7.00");  // labels go as they are now, edited ones too
    DbExportReport report;
    ASSERT_EQ(runExport(&report), 0) << report.error;
    setDefaultTimeLabels();
    EXPECT_EQ(queryRows(target_, "select Zacetek from ura where Ura_Id = 1", 1)[0], "7.00");
    // No code and no password: NULL in both columns.
    EXPECT_EQ(queryRows(target_, "select Ime, Koda, Geslo from izvajalec", 3)[0], "Bor|~|~");
    struct Count {
        const char *table;
        long long rows;
    };
    for (const Count &c : {Count{"izvajalec_blk", 2}, Count{"prostor_blk", 2}, Count{"predmet_smer", 1},
                           Count{"turnus", 2}, Count{"turnus_izvajalec", 2}, Count{"urnik_skupina", 1},
                           Count{"student_skupina", 1}, Count{"student_predmet", 1}}) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(countRows(target_, c.table), c.rows);
    }
    EXPECT_EQ(queryRows(target_, "select Dan, Ura, Komentar, Velja_Od, Velja_Do from izvajalec_blk order by Dan", 5),
              (std::vector<std::string>{"0|0|Staff meeting|" + isoDate(weekStartDateForSql(1)) + "|" +
                                            isoDate(weekEndDateForSql(15)),
                                        "5|29|Late|" + isoDate(weekStartDateForSql(1)) + "|" +
                                            isoDate(weekEndDateForSql(15))}));
    EXPECT_EQ(queryRows(target_, "select Dan, Ura from urnik", 2)[0], "0|0");
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ExportTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineParamName);

// The failure switch at every call of the export (several hundred runs, so
// on the SQLite file only): with "yes" to every question the export either
// ends complete or is rolled back whole. A failed call and a lost connection
// are tests of their own, and the tables go back to the earlier export by
// copying its file instead of exporting it again, so that each stays well
// inside the time limit of a test on a busy machine.
class ExportFaultTest : public ExportTest {
protected:
    // Fails call n of the export, for every n the export makes; `lost`: the
    // connection is gone from that call on. How many runs failed.
    int failEveryCallInTurn(bool lost)
    {
        createDatabase();
        buildSmallYear("Before");
        EXPECT_EQ(runExport(), 0);
        const auto before = snapshot(target_);
        const std::string file = databaseFile(), kept = file + ".before";
        fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        buildSmallYear("After");
        EXPECT_EQ(runExport(), 0);
        const auto after = snapshot(target_);
        EXPECT_NE(before, after);
        fs::copy_file(kept, file, fs::copy_options::overwrite_existing);

        // One reader for the whole sweep: a connection made for every
        // picture would load and unload the driver each time, which is
        // most of the sweep's time. It holds no lock between its queries.
        DbConnection reader;
        EXPECT_EQ(reader.connect(target_), DB_SUCCESS) << reader.lastError().text;
        int failedRuns = 0;
        for (int n = 1;; n++) {
            SCOPED_TRACE((lost ? "lost at call " : "failed at call ") + std::to_string(n));
            if (connectExportDatabase() != 0) {
                ADD_FAILURE() << "no connection";
                break;
            }
            dbtest::failNthCall(n, lost ? "08S01" : "HY000", lost);
            const int rc = exportDatabase(dayTexts());
            const int calls = dbtest::callsMade();
            dbtest::clearFailures();
            disconnectExportDatabase();
            if (calls < n) {
                EXPECT_EQ(rc, 0);
                break;
            }
            if (rc != 0)
                failedRuns++;
            const auto now = snapshot(reader);
            EXPECT_EQ(now, rc == 0 ? after : before);
            // The next run starts from the earlier export again.
            if (now != before) {
                std::error_code ignored;
                fs::remove(file + "-journal", ignored);
                fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
            }
        }
        return failedRuns;
    }

    // The SQLite file the export writes.
    std::string databaseFile() const
    {
        const std::string key = "Database=";
        const std::size_t at = target_.find(key) + key.size();
        return target_.substr(at, target_.find(';', at) - at);
    }
};

TEST_P(ExportFaultTest, AFailedCallAnywhereEndsCompleteOrLeavesTheTablesUntouched)
{
    int questions = 0;
    installDbExchangeHooks({[&](const std::string &, const std::string &) {
        questions++;
        return 1;
    }});
    failEveryCallInTurn(false);
    EXPECT_GT(questions, 0);
}

TEST_P(ExportFaultTest, AConnectionLostAtAnyCallEndsCompleteOrLeavesTheTablesUntouched)
{
    installDbExchangeHooks({[&](const std::string &, const std::string &) { return 1; }});
    EXPECT_GT(failEveryCallInTurn(true), 0);
}

// A database that knows no savepoints refuses the first one as a statement
// it does not understand (SQLSTATE 42000, here from the failure switch at
// the export's second call: the first is the start of the transaction).
// The export goes on without them, all or nothing, and asks nothing.
TEST_P(ExportFaultTest, ADatabaseWithoutSavepointsStillExportsWithoutAsking)
{
    createDatabase();
    buildSmallYear("NoSavepoints");
    int questions = 0;
    installDbExchangeHooks({[&](const std::string &, const std::string &) {
        questions++;
        return 1;
    }});
    ASSERT_EQ(connectExportDatabase(), 0);
    dbtest::failNthCall(2, "42000");
    DbExportReport report;
    EXPECT_EQ(exportDatabase(dayTexts(), &report), 0) << report.error;
    dbtest::clearFailures();
    disconnectExportDatabase();
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(queryRows(target_, "select Ime from izvajalec", 1), std::vector<std::string>{"NoSavepoints"});
    EXPECT_NE(logText().find("No savepoints"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SQLiteFile, ExportFaultTest, ::testing::Values(Engine::SQLite), engineParamName);

// What only a server does: constraints checked at the commit, sessions ended
// from outside, and drivers that undo more than the refused statement.
class ExportOnTheServer : public ExportTest {};

// A constraint checked only at the commit refuses a password already
// written: the commit's error repeats it, and it is masked there too.
TEST_P(ExportOnTheServer, APasswordInTheCommitsErrorIsMasked)
{
    createDatabase([](std::string &schema) {
        schema += "\nALTER TABLE izvajalec ADD CONSTRAINT one_password UNIQUE (Geslo) DEFERRABLE INITIALLY DEFERRED;\n";
    });
    csvyear::reset();
    const char *secret = "Shared-pw-42";
    csvyear::addTutor("Ana", "Kos");
    csvyear::addTutor("Bor", "Novak");
    tutorArray[0].password = secret;
    tutorArray[1].password = secret;
    ASSERT_EQ(connectExportDatabase(), 0);
    DbExportReport report;
    EXPECT_EQ(exportDatabase(DbExportTexts(), &report), -1);
    disconnectExportDatabase();
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(report.error.find(secret), std::string::npos) << report.error;
    EXPECT_EQ(dbLastErrorUtf8().find(secret), std::string::npos);
    const std::string log = logText();
    EXPECT_NE(log.find("SQL error"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
}

// A server session ended from outside (as an administrator or a restart
// would): the export fails without offering a retry that could only fail
// again, and the year's tables on the server keep what they held.
TEST_P(ExportOnTheServer, ALostConnectionFailsWithoutAskingAndTheServerKeepsItsTables)
{
    createDatabase();
    buildSmallYear("Kept");
    ASSERT_EQ(connectExportDatabase(), 0);
    ASSERT_EQ(exportDatabase(dayTexts()), 0);
    disconnectExportDatabase();

    int questions = 0;
    installDbExchangeHooks({[&](const std::string &, const std::string &) {
        questions++;
        return 1;
    }});
    buildSmallYear("Lost");
    ASSERT_EQ(connectExportDatabase(), 0);
    terminateOtherSessions(target_);
    DbExportReport report;
    EXPECT_EQ(exportDatabase(dayTexts(), &report), -1);
    disconnectExportDatabase();
    EXPECT_EQ(questions, 0) << report.error;
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(queryRows(target_, "select Ime from izvajalec", 1), std::vector<std::string>{"Kept"});
}

// The PostgreSQL driver's "Protocol" decides what a refused statement undoes:
// the statement (7.4-2, its default), the whole transaction (7.4-1), or
// nothing, leaving the transaction unusable (7.4-0). A sequence counts
// every attempt at a room (a rollback does not take its numbers back):
// the batch of both rooms is refused at attempt 2 and run again row by
// row, where the second room is refused once more (attempt 4); the retry
// question is answered yes. Only where
// the transaction survived may the row run again; otherwise the export
// fails and the tables keep what they held.
TEST_P(ExportOnTheServer, ARetryRunsOnlyInsideTheTransactionItFailedIn)
{
    createDatabase([](std::string &schema) {
        schema += "\nCREATE SEQUENCE attempts;\nALTER TABLE prostor ADD CHECK (nextval('attempts') NOT IN (2, 4));\n";
    });
    const std::string &cs = target_;
    struct Case {
        const char *protocol;
        int result, questions;
    };
    for (const Case &c : {Case{"", 0, 1}, Case{"Protocol=7.4-2;", 0, 1}, Case{"Protocol=7.4-1;", -1, 0},
                          Case{"Protocol=7.4-0;", -1, 0}}) {
        SCOPED_TRACE(c.protocol);
        runScript(cs, "DELETE FROM prostor;\nDELETE FROM izvajalec;\nSELECT setval('attempts', 1, false);\n"
                      "INSERT INTO izvajalec VALUES (99, 'Earlier', 'Export', NULL, NULL);\n");
        writeSettings("[connection]\nexport_db_conn_str=" + cs + c.protocol + "\n[logging]\nlogger=1\n");
        csvyear::reset();
        csvyear::addTutor("Ana", "Kos");
        csvyear::addRoom("P1");
        csvyear::addRoom("P2");
        const auto before = snapshot(cs);
        int questions = 0;
        installDbExchangeHooks({[&](const std::string &, const std::string &) { return ++questions <= 3 ? 1 : 0; }});
        ASSERT_EQ(connectExportDatabase(), 0);
        DbExportReport report;
        EXPECT_EQ(exportDatabase(dayTexts(), &report), c.result) << report.error;
        disconnectExportDatabase();
        EXPECT_EQ(questions, c.questions);
        if (c.result == 0) {
            EXPECT_EQ(queryRows(cs, "select Ime from izvajalec", 1), std::vector<std::string>{"Ana"});
            EXPECT_EQ(queryRows(cs, "select Naziv from prostor order by 1", 1),
                      (std::vector<std::string>{"P1", "P2"}));
        } else {
            EXPECT_EQ(snapshot(cs), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, ExportOnTheServer, ::testing::Values(Engine::PostgreSQL), engineParamName);

} // namespace
