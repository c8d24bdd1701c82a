// An export database on one engine with the shipped schema, a picture of
// all its tables, and a small year that touches every table: what the
// export suites share.
#pragma once

#include "db/exchangefixture.h"

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/map.h"
#include "model/records.h"
#include "storage/csvyear.h"
#include "storage/dbexport.h"
#include "storage/xmlreader.h"

#include <functional>
#include <map>

namespace {

// The column count must match the table's own: it sets both the order-by list and how many fields
// each row is read with.
struct TableShape {
    const char *name;
    int columns;
};
// Every table with its column count, for a full picture of the database.
const TableShape TABLES[] = {
    {"izvajalec", 5}, {"izvajalec_blk", 6}, {"prostor", 3},         {"prostor_blk", 6},    {"smer", 6},
    {"skupina", 5},   {"skupina_blk", 6},   {"predmet", 4},         {"predmet_smer", 2},   {"izvedba", 5},
    {"turnus", 3},    {"turnus_izvajalec", 2}, {"urnik", 8},        {"urnik_skupina", 2},  {"student", 4},
    {"student_skupina", 2}, {"student_predmet", 2}, {"tip_izvedbe", 2}, {"dan", 3},        {"ura", 3},
};

// Each table is read sorted by all of its columns, so two snapshots of equal contents compare
// equal whatever order the rows went in; for "dan" (3 columns) the query is "select * from dan
// order by 1, 2, 3".
inline std::map<std::string, std::vector<std::string>> snapshot(DbConnection &connection)
{
    std::map<std::string, std::vector<std::string>> tables;
    for (const TableShape &t : TABLES) {
        std::string order;
        for (int c = 1; c <= t.columns; c++)
            order += (c > 1 ? ", " : "") + std::to_string(c);
        tables[t.name] = queryRows(connection, std::string("select * from ") + t.name + " order by " + order, t.columns);
    }
    return tables;
}

// A failed connect is marked as a test failure, but the snapshot is still taken over that
// connection.
inline std::map<std::string, std::vector<std::string>> snapshot(const std::string &cs)
{
    DbConnection connection;
    EXPECT_EQ(connection.connect(cs), DB_SUCCESS);
    return snapshot(connection);
}

inline DbExportTexts dayTexts()
{
    DbExportTexts texts;
    const char *shortNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // The literal is split so the hex escape ends at "\x8E"; written as one, the following "e"
    // would be read as a further hex digit of the same escape.
    const char *fullNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "\x8E" "etrtek"};
    for (int d = 0; d < 6; d++) {
        texts.shortDayNames[d] = shortNames[d];
        texts.fullDayNames[d] = fullNames[d];
    }
    return texts;
}

class ExportTest : public ExchangeTest {
protected:
    // A database with the shipped schema, changed by `edit` first.
    void createDatabase(const std::function<void(std::string &)> &edit = nullptr)
    {
        // `edit`, when given, changes the schema text before it runs, so a test can build the
        // database from an altered schema.
        target_ = database("export");
        std::string schema = exportSchemaText();
        ASSERT_FALSE(schema.empty());
        if (edit)
            edit(schema);
        runScript(target_, schema);
        // The export connection string written here names the database just built, with logging
        // switched on.
        writeSettings("[connection]\nexport_db_conn_str=" + target_ + "\n[logging]\nlogger=1\n");
    }
    void loadSampleYear()
    {
        ASSERT_EQ(readXmlFile((std::string(QUOREL_SOURCE_DIR) + "/samples/sample_uni.xml").c_str(), openYearTargets()),
                  0);
    }
    // A failed connect gives -2 without exporting; after an export the disconnect runs whatever
    // the export returned.
    int runExport(DbExportReport *report = nullptr)
    {
        if (connectExportDatabase() != 0)
            return -2;
        int rc = exportDatabase(dayTexts(), report);
        disconnectExportDatabase();
        return rc;
    }

    std::string target_;
};

// A small year that touches every table.
inline void buildSmallYear(const char *tutorName)
{
    // The reset comes first, so the year holds only what follows.
    csvyear::reset();
    csvyear::addExecutionType(1, "Lectures");
    int tutor = csvyear::addTutor(tutorName, "Kos");
    WeekGrid notes;
    notes.notes[0][0] = std::string("Staff meeting");
    notes.notes[5][29] = std::string("Late");
    // tutorArray[0] and roomArray[0] are taken as the tutor and room added since the reset; both
    // get the same grid of notes, on day 0 unit 0 and day 5 unit 29.
    insertPeriodGrid(&tutorArray[0].comments, 1, 15, &notes);
    int room = csvyear::addRoom("P1");
    insertPeriodGrid(&roomArray[0].comments, 3, 4, &notes);
    int program = csvyear::addProgram("Computing", 3);
    int branch = csvyear::addBranch(program, 1, "RIT");
    int group = csvyear::addGroup(branch, "RIT 1a");
    Course *course = csvyear::addCourse("Algorithms", 0, {branch, branch});
    TurnPart *turnPart = csvyear::addTurnPart(course, 1, {tutor}, {group});
    csvyear::addTurnPart(course, 1, {tutor, 999}, {group, 999});  // ids naming nothing are skipped
    csvyear::addLesson(turnPart, room, 0, 0, 2, 1, 15);
    // The student is added by hand at the end of the array, and the count grows by one.
    Student &student = studentArray[studentCount++];
    student.id = 1;
    setFixedText(student.name, "Maja");
    AddToIntList(&student.group_id, group);
    AddToIntList(&student.course_id, course->id);
}

} // namespace
