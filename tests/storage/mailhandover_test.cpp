/*
 * Tests the timetable file written for one tutor and handed to the mail program, the name that
 * file may take, and the argument list for Mailpost. The fixture builds a one-lesson year with
 * csvyear in SetUp inside a temporary folder of its own, and TearDown frees the year and removes
 * the folder. writeMailFile must either replace the target whole, or leave the old file and no
 * other file behind.
 */
#include "storage/mailhandover.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/options.h"
#include "storage/csvyear.h"
#include "support/savefailure.h"

namespace fs = std::filesystem;

namespace {

class MailHandover : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the new folder's name.
        char pattern[] = "/tmp/quorel-mailfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // reset comes before the add calls, which write at the current counts. The default time
        // labels set next give the lesson its "08:00-09:00".
        csvyear::reset();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        csvyear::addExecutionType(1, "Lecture");
        int program = csvyear::addProgram("Phys", 1);
        int branch = csvyear::addBranch(program, 1, "Physics");
        int group = csvyear::addGroup(branch, "1A");
        novak = csvyear::addTutor("Ana", "Novak");
        int room = csvyear::addRoom("P1");
        Course *course = csvyear::addCourse("Mechanics", 1, {branch});
        TurnPart *part = csvyear::addTurnPart(course, 1, {novak}, {group});
        csvyear::addLesson(part, room, 1, 2, 2, 1, 1);
        // dow is indexed 0 to 5, and each name heads one day's block in the file.
        const char *days[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (int d = 0; d < 6; d++)
            texts.dow[d] = days[d];
        texts.weekL = "week";
    }
    void TearDown() override
    {
        allocDataModel();
        // Passing an error_code keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    int novak = 0;
    CsvTexts texts;
};

}  // namespace

// A plain name, even one with a space, is used as given. A name that is empty, is "." or "..", or
// holds a slash falls back to "timetable.csv".
TEST(MailFileName, ATranslatedNameStaysInTheWorkingFolder)
{
    struct Case {
        std::string translated, used;
    } cases[] = {
        {"urnik.csv", "urnik.csv"},
        {"my timetable.csv", "my timetable.csv"},
        {"", "timetable.csv"},
        {".", "timetable.csv"},
        {"..", "timetable.csv"},
        {"../x.csv", "timetable.csv"},
        {"/etc/passwd", "timetable.csv"},
        {"sub/x.csv", "timetable.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.translated);
        EXPECT_EQ(mailFileName(c.translated), c.used);
    }
}

TEST_F(MailHandover, TheFileHoldsTheTitleAnEmptyLineAndTheTimetableAndReplacesTheOldOne)
{
    fs::path path = dir / "timetable.csv";
    // The old content is longer than the new file, so any tail left from it would show in the
    // comparison below.
    std::ofstream(path) << "an earlier, longer timetable that must not show through";
    std::string error;
    ASSERT_EQ(writeMailFile(path.string(), "Ana Novak", novak, texts, &error), 0) << error;
    // The title comes first, then a blank line, then each day name with its lessons and a blank
    // line. Only Tue has a lesson, with its fields quoted and separated by ';'.
    EXPECT_EQ(fileText(path), "Ana Novak\n\nMon\n\nTue\n\"08:00-09:00\";\"P1\";\"1. week\";\"Mechanics\";\"Lecture\";\"1A\"\n"
                              "\nWed\n\nThu\n\nFri\n\nSat\n\n");
    // Only the target remains in the folder, so no temporary file from the replace is left.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"timetable.csv"});
}

TEST_F(MailHandover, FailuresLeaveTheOldFileAndNoTemporary)
{
    fs::path path = dir / "timetable.csv";
    std::ofstream(path) << "old";
    std::string error;

    // No such tutor: nothing is written at all.
    EXPECT_EQ(writeMailFile(path.string(), "Nobody", novak + 100, texts, &error), -1);
    EXPECT_FALSE(error.empty());

    // The write comes up short, as on a full disk.
    error.clear();
    int result = 0;
    // The save runs inside saveWithShortWrites and its return lands in result.
    // ASSERT_NO_FATAL_FAILURE stops the test if the helper itself fails an assertion.
    ASSERT_NO_FATAL_FAILURE(saveWithShortWrites(
        8, [&] { return writeMailFile(path.string(), "Ana Novak", novak, texts, &error); }, &result));
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(error.empty());

    // A folder that is not there.
    EXPECT_EQ(writeMailFile((dir / "gone" / "timetable.csv").string(), "Ana Novak", novak, texts, &error), -1);

    // After all three failures the old content still stands and the folder holds nothing else.
    EXPECT_EQ(fileText(path), "old");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"timetable.csv"});
}

TEST(MailpostArguments, EachTextIsOneArgumentAsGiven)
{
    // The path holds a space, a quote, a semicolon and $(...). Each text must come back as one
    // argument unchanged, and the empty texts stay as empty arguments.
    std::string path = "/tmp/a b\"c;$(id)/timetable.csv";
    EXPECT_EQ(mailpostArguments(path, "", ""), (std::vector<std::string>{"Mailpost", path, "", ""}));
}
