/*
 * Tests for the CSV export of a timetable, built on a small year that the fixture assembles
 * through the csvyear helpers: two execution types, one programme with two years, a branch with
 * two groups, two tutors and two rooms. Each test adds courses, turn parts and lessons, runs an
 * export into a temporary file through exportToString and compares the bytes.
 * exportBranchDuzudoders writes every programme year with a column block per execution type.
 * exportTutorDuzudoder writes one tutor's lessons day by day. The single-cell helpers are checked
 * directly, including unknown ids, quoting, truncation and failed writes.
 */
#include "storage/csvexport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/options.h"
#include "model/propertyedit.h"
#include "storage/csvyear.h"

namespace {

// The expected texts in the tests are assembled from these words, e.g. from, to and weekL2 give
// "from 3. to 14. weeks".
CsvTexts englishTexts()
{
    CsvTexts t;
    t.year = "year";
    t.lecturer = "Tutor";
    t.group = "Group";
    t.week = "Weeks";
    t.day = "Day";
    t.time = "Time";
    t.room = "Room";
    t.from = "from";
    t.to = "to";
    t.weekL = "week";
    t.weekL2 = "weeks";
    const char *days[6] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 0; d < 6; d++)
        t.dow[d] = days[d];
    return t;
}

// Runs an export into a temporary file and gives back its bytes.
template <typename Export>
std::string exportToString(Export run, int *result = nullptr)
{
    std::FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    int r = run(file);
    if (result != nullptr)
        *result = r;
    // The export leaves the position at the end of the stream; flushing and rewinding lets the
    // same stream be read from the start.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads in 4096-byte chunks until fread returns 0, which handles outputs of any length.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

class CsvExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // State is reset before any data is added, so every test starts from the same defaults.
        csvyear::reset();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        // In the branch export each type gets a block of seven cells, six labels and an empty gap,
        // in this order: Lecture, then Lab.
        csvyear::addExecutionType(1, "Lecture");
        csvyear::addExecutionType(2, "Lab");
        // Two years: the export prints "Phys, year 1" and "Phys, year 2", and only year 1 receives
        // the branch below.
        program = csvyear::addProgram("Phys", 2);
        branch = csvyear::addBranch(program, 1, "Physics");
        groupA = csvyear::addGroup(branch, "1A");
        groupB = csvyear::addGroup(branch, "1B");
        novak = csvyear::addTutor("Ana", "Novak");
        kos = csvyear::addTutor("Bor", "Kos");
        p1 = csvyear::addRoom("P1");
        lab = csvyear::addRoom("Lab 2");
    }
    void TearDown() override { allocDataModel(); }

    int program = 0, branch = 0, groupA = 0, groupB = 0, novak = 0, kos = 0, p1 = 0, lab = 0;
    CsvTexts texts = englishTexts();
};

}  // namespace

TEST_F(CsvExport, BranchExportMatchesTheLayoutByteForByte)
{
    // The second argument orders the courses in the export: Optics and Waves (1) come before
    // Mechanics (2).
    Course *mechanics = csvyear::addCourse("Mechanics", 2, {branch});
    // A course without lessons still gets its title, its header row and a blank line.
    csvyear::addCourse("Optics", 1, {branch});
    // Same order as Optics, as every course imported from a database has:
    // it must still be exported, after the one with the lower id.
    Course *waves = csvyear::addCourse("Waves", 1, {branch});
    TurnPart *lecture = csvyear::addTurnPart(mechanics, 1, {novak}, {groupA, groupB});
    // The last argument replaces the group list in the Group cell, which shows "Lab team" instead
    // of "1A".
    TurnPart *labPart = csvyear::addTurnPart(mechanics, 2, {novak, kos}, {groupA}, "Lab team");
    TurnPart *wavesLecture = csvyear::addTurnPart(waves, 1, {kos}, {groupB});
    // The arguments are room, day, start unit, duration in units and weeks from and to; with the
    // default labels unit 0 is 07:00 and each unit adds half an hour, so 0 and 2 give
    // "07:00-08:00".
    csvyear::addLesson(lecture, p1, 0, 0, 2, 3, 14);
    csvyear::addLesson(labPart, lab, 1, 2, 2, 5, 5);
    // A course's lessons of different types share rows: the first Mechanics row pairs this
    // course's first lecture with its lab, and this second lecture stands alone with an empty Lab
    // block.
    csvyear::addLesson(lecture, p1, 2, 4, 3, 7, 7);
    // Unit 29 is 07:00 plus 29 half hours, i.e. 21:30; with to week 9 before from week 10 only
    // "10. week" is printed.
    csvyear::addLesson(wavesLecture, p1, 4, 29, 1, 10, 9);  // last week before the first

    std::string expected =
        "\"Phys, year 1\"\n"
        ";\"Lecture\";;;;;;;\"Lab\"\n"
        "\"Optics\"\n"
        ";\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";\"Room\";;\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";"
        "\"Room\";\n"
        "\n"
        "\"Waves\"\n"
        ";\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";\"Room\";;\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";"
        "\"Room\";\n"
        ";\"Kos\";\"1B\";\"10. week\";\"Friday\";\"21:30-22:00\";\"P1\";;;;;;;;;\n"
        "\n"
        "\"Mechanics\"\n"
        ";\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";\"Room\";;\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";"
        "\"Room\";\n"
        ";\"Novak\";\"1A, 1B\";\"from 3. to 14. weeks\";\"Monday\";\"07:00-08:00\";\"P1\";;"
        "\"Novak, Kos\";\"Lab team\";\"5. week\";\"Tuesday\";\"08:00-09:00\";\"Lab 2\";;\n"
        ";\"Novak\";\"1A, 1B\";\"7. week\";\"Wednesday\";\"09:00-10:30\";\"P1\";;;;;;;;;\n"
        "\n"
        "\"Phys, year 2\"\n"
        ";\"Lecture\";;;;;;;\"Lab\"\n";
    int result = -1;
    EXPECT_EQ(exportToString([&](std::FILE *f) { return exportBranchDuzudoders(f, texts); }, &result), expected);
    EXPECT_EQ(result, 0);
}

TEST_F(CsvExport, APartWhoseTypeWasDeletedIsExportedUnderAnEmptyTypeName)
{
    // Type 2 deleted: its part and lesson stay and get a column of their own
    // after the types that exist, with no name.
    rewritePropertyList(&executionTypes, {{"Lecture", 1}});
    Course *mechanics = csvyear::addCourse("Mechanics", 1, {branch});
    TurnPart *lecture = csvyear::addTurnPart(mechanics, 1, {novak}, {groupA});
    TurnPart *labPart = csvyear::addTurnPart(mechanics, 2, {kos}, {groupB});
    csvyear::addLesson(lecture, p1, 0, 0, 2, 3, 3);
    csvyear::addLesson(labPart, lab, 1, 2, 2, 5, 5);
    std::string expected =
        "\"Phys, year 1\"\n"
        ";\"Lecture\";;;;;;;\"\"\n"
        "\"Mechanics\"\n"
        ";\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";\"Room\";;\"Tutor\";\"Group\";\"Weeks\";\"Day\";\"Time\";"
        "\"Room\";\n"
        ";\"Novak\";\"1A\";\"3. week\";\"Monday\";\"07:00-08:00\";\"P1\";;"
        "\"Kos\";\"1B\";\"5. week\";\"Tuesday\";\"08:00-09:00\";\"Lab 2\";;\n"
        "\n"
        "\"Phys, year 2\"\n"
        ";\"Lecture\";;;;;;;\"\"\n";
    EXPECT_EQ(exportToString([&](std::FILE *f) { return exportBranchDuzudoders(f, texts); }), expected);
    EXPECT_EQ(csvExecutionTypeCell(&scheduleEntityArray[1]), "");
}

TEST_F(CsvExport, ProgrammeWithoutCoursesGivesTitleAndTypeLinePerYear)
{
    // A programme with three years and no courses still writes a title and type row per year, and
    // its blocks end the output.
    csvyear::addProgram("Chem", 3);
    std::string text = exportToString([&](std::FILE *f) { return exportBranchDuzudoders(f, texts); });
    std::string chem = "\"Chem, year 1\"\n;\"Lecture\";;;;;;;\"Lab\"\n"
                       "\"Chem, year 2\"\n;\"Lecture\";;;;;;;\"Lab\"\n"
                       "\"Chem, year 3\"\n;\"Lecture\";;;;;;;\"Lab\"\n";
    ASSERT_GE(text.size(), chem.size());
    EXPECT_EQ(text.substr(text.size() - chem.size()), chem);
}

TEST_F(CsvExport, QuotesInsideTextsAreDoubled)
{
    // CSV quoting doubles embedded quotes, so Seminar "B" becomes "Seminar ""B""".
    Course *course = csvyear::addCourse("Seminar \"B\"", 1, {branch});
    TurnPart *tp = csvyear::addTurnPart(course, 1, {novak}, {}, "Team \"x\"");
    csvyear::addLesson(tp, p1, 0, 0, 2, 1, 1);
    std::string text = exportToString([&](std::FILE *f) { return exportBranchDuzudoders(f, texts); });
    EXPECT_NE(text.find("\"Seminar \"\"B\"\"\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find(";\"Team \"\"x\"\"\";"), std::string::npos) << text;
    EXPECT_EQ(csvQuoted("plain"), "\"plain\"");
}

TEST_F(CsvExport, CellTexts)
{
    Course *course = csvyear::addCourse("Optics", 1, {branch});
    // Id 999 names neither a tutor nor a group; the cells below show that each is skipped rather
    // than shown empty.
    TurnPart *tp = csvyear::addTurnPart(course, 2, {novak, kos, 999}, {groupA, 999, groupB});
    ScheduleEntity *lesson = csvyear::addLesson(tp, p1, 5, 0, 2, 3, 14);

    EXPECT_EQ(csvTutorsCell(lesson), "Novak, Kos");  // an id naming nobody is left out
    // Mode 1 adds the first name after the surname.
    lecturerMode = 1;
    EXPECT_EQ(csvTutorsCell(lesson), "Novak Ana, Kos Bor");
    EXPECT_EQ(csvTurnPartCell(lesson), "1A, 1B");
    EXPECT_EQ(csvDayCell(lesson, texts), "Saturday");
    EXPECT_EQ(csvTimeCell(lesson), "07:00-08:00");
    EXPECT_EQ(csvExecutionTypeCell(lesson), "Lab");
    EXPECT_EQ(csvCourseCell(lesson), "Optics");

    struct WeeksCase {
        int from, to;
        const char *cell;
    } weeks[] = {{7, 7, "7. week"}, {3, 14, "from 3. to 14. weeks"}, {9, 4, "9. week"}};
    for (const WeeksCase &c : weeks) {
        lesson->fromWeek = c.from;
        lesson->toWeek = c.to;
        EXPECT_EQ(csvWeeksCell(lesson, texts), c.cell) << c.from << "-" << c.to;
    }

    // A room id that names no room (a room import can leave one) is empty.
    lesson->room_id = 77;
    EXPECT_EQ(csvRoomCell(lesson), "");
    // A damaged lesson reaching past the day has no end label, not a crash.
    lesson->units_in_day = 29;
    lesson->duration = 3;
    // 29 plus 3 ends at unit 32, beyond the last label (unit 30 is 22:00), so only the start time
    // is printed.
    EXPECT_EQ(csvTimeCell(lesson), "21:30-");
}

TEST_F(CsvExport, LongGroupListIsCutWithMark)
{
    Course *course = csvyear::addCourse("Big", 1, {branch});
    // Twenty names of 41 or 42 characters joined by ", " come to well over 800 characters, far
    // past the 512 the cell must stay under.
    std::string name(40, 'g');
    std::initializer_list<int> none = {};
    TurnPart *tp = csvyear::addTurnPart(course, 1, {novak}, none);
    for (int i = 0; i < 20; i++)
        AddToIntList(&tp->groups, csvyear::addGroup(branch, (name + std::to_string(i)).c_str()));
    ScheduleEntity *lesson = csvyear::addLesson(tp, p1, 0, 0, 2, 1, 1);
    std::string cell = csvTurnPartCell(lesson);
    EXPECT_LT(cell.size(), 512u);
    EXPECT_EQ(cell.substr(cell.size() - 5), ", ...");
}

TEST_F(CsvExport, TutorExportListsTheTutorsLessonsDayByDay)
{
    Course *course = csvyear::addCourse("Mechanics", 1, {branch});
    TurnPart *shared = csvyear::addTurnPart(course, 1, {novak, kos}, {groupA});
    TurnPart *own = csvyear::addTurnPart(course, 2, {kos}, {groupB});
    // Added first but starting at unit 4 (09:00), this lesson is listed after the shared one at
    // unit 2 (08:00): rows are ordered by time.
    csvyear::addLesson(own, lab, 0, 4, 2, 1, 1);
    csvyear::addLesson(shared, p1, 0, 2, 2, 2, 5);
    ScheduleEntity *orphan = csvyear::addLesson(shared, p1, 0, 0, 2, 1, 1);
    // The orphan starts at 07:00 on Monday, and its absence from the Kos export shows a lesson
    // with an unknown turn part is left out.
    orphan->turn_part_id = 4242;  // its turn part is gone: it belongs to nobody

    std::string kosText = exportToString([&](std::FILE *f) { return exportTutorDuzudoder(f, kos, texts); });
    // Each row is time, room, weeks, course, type and groups; every day Monday to Saturday gets
    // its heading and a blank line, even with no lessons.
    EXPECT_EQ(kosText, "Monday\n"
                       "\"08:00-09:00\";\"P1\";\"from 2. to 5. weeks\";\"Mechanics\";\"Lecture\";\"1A\"\n"
                       "\"09:00-10:00\";\"Lab 2\";\"1. week\";\"Mechanics\";\"Lab\";\"1B\"\n"
                       "\n"
                       "Tuesday\n\nWednesday\n\nThursday\n\nFriday\n\nSaturday\n\n");
    std::string novakText = exportToString([&](std::FILE *f) { return exportTutorDuzudoder(f, novak, texts); });
    EXPECT_NE(novakText.find("\"08:00-09:00\";\"P1\""), std::string::npos);
    // Novak is not in the lab part, so its room never appears in Novak's export.
    EXPECT_EQ(novakText.find("Lab 2"), std::string::npos);

    std::string nobody = exportToString([&](std::FILE *f) { return exportTutorDuzudoder(f, 999, texts); });
    EXPECT_EQ(nobody, "Monday\n\nTuesday\n\nWednesday\n\nThursday\n\nFriday\n\nSaturday\n\n");
}

TEST_F(CsvExport, AFailedWriteIsReported)
{
    // Writes to /dev/full fail, which the export must detect and report as -1; a null stream is
    // reported the same way.
    std::FILE *full = std::fopen("/dev/full", "wb");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_EQ(exportBranchDuzudoders(full, texts), -1);
    std::fclose(full);
    EXPECT_EQ(exportBranchDuzudoders(nullptr, texts), -1);
}
