/*
 * Tests for writeConfig and readConfig, which store a remembered document path and a language
 * number as exactly two lines, "last_file=<path>" then "language=<n>". readConfig returns a
 * negative value when the file cannot be opened, 1 when the remembered document exists on disk and
 * 0 otherwise. Unreadable or partial content falls back to "keep the caller's path" and "language
 * 2", and an optional fourth argument reports it. The fixture gives each run its own temporary
 * directory and deletes it afterwards, so the cases never see each other's files.
 */
#include "storage/confighelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct ConfigFile : ::testing::Test {
    fs::path dir;
    std::string file;

    void SetUp() override
    {
        // The process id in the name keeps two test processes running at the same time from
        // sharing one directory.
        dir = fs::temp_directory_path() / ("quorel-config-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "config.ini").string();
    }
    // remove_all also deletes any document file a test created beside the config file.
    void TearDown() override { fs::remove_all(dir); }

    void writeRaw(const std::string &content) const
    {
        // Binary mode writes the bytes exactly, so a "\r\n" case reaches readConfig unchanged;
        // trunc replaces the previous case's content.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string readRaw() const
    {
        // Reads back the raw bytes so the tests can compare the exact line format.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ConfigFile, WritesTwoLinesAndReadsThemBack)
{
    std::string document = (dir / "year.xml").string();
    ASSERT_EQ(writeConfig(file, document, 1), 0);
    EXPECT_EQ(readRaw(), "last_file=" + document + "\nlanguage=1\n");
    std::string path = "start";
    int language = 0;
    // The path and language are still filled in; the 0 only reflects that the document does not
    // exist yet.
    EXPECT_EQ(readConfig(file, &path, &language), 0);  // no such document
    EXPECT_EQ(path, document);
    EXPECT_EQ(language, 1);

    std::ofstream(document) << "<x/>";
    // Creating the document is the only change, and it turns the result from 0 into 1.
    EXPECT_EQ(readConfig(file, &path, &language), 1);

    // An empty path is still written under its key, so the file always has both lines.
    ASSERT_EQ(writeConfig(file, "", 12), 0);
    EXPECT_EQ(readRaw(), "last_file=\nlanguage=12\n");
    EXPECT_EQ(readConfig(file, &path, &language), 0);
    EXPECT_EQ(path, "");
    EXPECT_EQ(language, 12);
}

TEST_F(ConfigFile, MissingFileGivesLanguageTwoAndKeepsThePath)
{
    std::string path = "keep";
    int language = 5;
    // A missing file sets the language to the default 2 but leaves the path as the caller had it.
    EXPECT_LT(readConfig((dir / "none.ini").string(), &path, &language), 0);
    EXPECT_EQ(path, "keep");
    EXPECT_EQ(language, 2);
    // writeConfig does not create missing directories; it reports failure with a negative value.
    EXPECT_LT(writeConfig((dir / "no" / "such" / "dir.ini").string(), "x", 2), 0);
}

TEST_F(ConfigFile, DamageKeepsTheDefaultsAndIsTold)
{
    // Long enough to exceed the line length readConfig accepts, so that line is rejected as a
    // whole rather than cut.
    std::string longPath(5000, 'p');
    struct Case {
        std::string content;
        std::string path;
        int language;
        int damaged;
    } cases[] = {
        // A first line without its key would give a garbled path.
        {"XXXXXXXXXX/data/a.xml\nlanguage=1\n", "keep", 1, 1},
        {"/data/a.xml\nlanguage=1\n", "keep", 1, 1},
        {"last_file=/data/b.xml\r\nlanguage=3\r\n", "/data/b.xml", 3, 0},  // edited elsewhere
        {"last_file=/data/c.xml\n", "/data/c.xml", 2, 1},                      // no second line
        {"last_file=/data/d.xml", "/data/d.xml", 2, 1},                        // no line end at all
        {"last\nlanguage=4\n", "keep", 4, 1},                                  // first line too short
        {"last_file=/e.xml\nlang\n", "/e.xml", 2, 1},
        {"last_file=/f.xml\nlanguage=\n", "/f.xml", 2, 1},
        {"last_file=/g.xml\nlanguage=x1\n", "/g.xml", 2, 1},
        {"last_file=/h.xml\nlanguage=7abc\n", "/h.xml", 2, 1},
        {"last_file=/i.xml\nlanguage=-1\n", "/i.xml", 2, 1},
        {"last_file=/j.xml\nlanguage=99999999999999999999\n", "/j.xml", 2, 1},
        {"last_file=/k.xml\nlanguage=2\n", "/k.xml", 2, 0},
        {"last_file=" + longPath + "\nlanguage=1\n", "keep", 1, 1},  // overlong line
        {"", "keep", 2, 1},
    };
    // Each case starts from path "keep", language 0 and damaged -1, so the expected values prove
    // readConfig wrote each output, including the default 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.substr(0, 40));
        writeRaw(c.content);
        std::string path = "keep";
        int language = 0, damaged = -1;
        EXPECT_GE(readConfig(file, &path, &language, &damaged), 0);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(damaged, c.damaged);
    }
    // Null output pointers are accepted; the file now holds the last, empty case, and the result
    // is still 0.
    EXPECT_EQ(readConfig(file, nullptr, nullptr), 0);
}

TEST_F(ConfigFile, PathWithALineBreakIsNotWritten)
{
    // A path containing a line break is written as empty, so it cannot add a line of its own, and
    // the real language 3 is kept.
    ASSERT_EQ(writeConfig(file, "/a\nlanguage=9", 3), 0);
    EXPECT_EQ(readRaw(), "last_file=\nlanguage=3\n");
}

} // namespace
