#include "storage/mailhandover.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/options.h"
#include "storage/csvyear.h"

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> filesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class MailHandover : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorel-mailfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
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
        const char *days[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (int d = 0; d < 6; d++)
            texts.dow[d] = days[d];
        texts.weekL = "week";
    }
    void TearDown() override
    {
        allocDataModel();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    int novak = 0;
    CsvTexts texts;
};

}  // namespace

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
    std::ofstream(path) << "an earlier, longer timetable that must not show through";
    std::string error;
    ASSERT_EQ(writeMailFile(path.string(), "Ana Novak", novak, texts, &error), 0) << error;
    EXPECT_EQ(fileText(path), "Ana Novak\n\nMon\n\nTue\n\"08:00-09:00\";\"P1\";\"1. week\";\"Mechanics\";\"Lecture\";\"1A\"\n"
                              "\nWed\n\nThu\n\nFri\n\nSat\n\n");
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

    // A file size limit makes the write come up short, as a full disk does.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 8;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error.clear();
    int result = writeMailFile(path.string(), "Ana Novak", novak, texts, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(error.empty());

    // A folder that is not there.
    EXPECT_EQ(writeMailFile((dir / "gone" / "timetable.csv").string(), "Ana Novak", novak, texts, &error), -1);

    EXPECT_EQ(fileText(path), "old");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"timetable.csv"});
}

TEST(MailpostArguments, EachTextIsOneArgumentAsGiven)
{
    std::string path = "/tmp/a b\"c;$(id)/timetable.csv";
    EXPECT_EQ(mailpostArguments(path, "", ""), (std::vector<std::string>{"Mailpost", path, "", ""}));
}
