/*
 * Checks that the INI reader finds sections and keys without regard to case or surrounding blanks.
 * Each value comes back exactly as it follows the first '=', with its quotes, semicolons,
 * backslashes and trailing blanks kept, and the first of two equal keys wins. Lookups that miss
 * report failure and leave the caller's string or number as it was, and a failed file read drops
 * what was loaded before.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>

TEST(IniFile, ValuesComeBackExactlyAsWritten) {
    IniFile ini;
    ini.readFromText("\xEF\xBB\xBF; comment\r\n"
                     "[messages]\r\n"
                     "PLAIN=Text\r\n"
                     "SPACED = value with trailing blanks  \r\n"
                     "QUOTED=\"in quotes\" ; not a comment\n"
                     "BACKSLASH=C:\\path\\n and <nl> marker\n"
                     "EQUALS=a=b=c\n"
                     "EMPTY=\n"
                     "PLAIN=second one is ignored\n"
                     "[ Database ]\n"
                     "Port=5432\n"
                     "Bad=12x\n"
                     "Huge=99999999999\n");
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"messages", "PLAIN", "Text"},
        {"messages", "SPACED", "value with trailing blanks  "},
        {"messages", "QUOTED", "\"in quotes\" ; not a comment"},
        {"messages", "BACKSLASH", "C:\\path\\n and <nl> marker"},
        {"messages", "EQUALS", "a=b=c"},
        {"messages", "EMPTY", ""},
        {"MESSAGES", "plain", "Text"},
        {"database", "Port", "5432"},
    };
    for (const Case &c : cases) {
        std::string v = "unchanged";
        EXPECT_TRUE(ini.getString(c.section, c.key, v)) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    std::string v = "unchanged";
    EXPECT_FALSE(ini.getString("messages", "MISSING", v));
    EXPECT_EQ(v, "unchanged");
    EXPECT_FALSE(ini.getString("nosection", "PLAIN", v));

    char buffer[5];
    // A five-byte buffer holds four characters and the terminator. "Text" fits exactly, and the
    // long value is cut to "valu" but still counts as found; a miss writes an empty string.
    EXPECT_EQ(ini.getStringIntoBuffer("messages", "PLAIN", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Text");
    EXPECT_EQ(ini.getStringIntoBuffer("messages", "SPACED", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "valu");
    EXPECT_EQ(ini.getStringIntoBuffer("messages", "MISSING", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");

    int n = -7;
    EXPECT_TRUE(ini.getInt("database", "port", n));
    EXPECT_EQ(n, 5432);
    n = -7;
    EXPECT_FALSE(ini.getInt("database", "Bad", n));
    // The value 12x is not wholly a number and 99999999999 is beyond int, so both fail and n stays
    // at -7.
    EXPECT_FALSE(ini.getInt("database", "Huge", n));
    EXPECT_FALSE(ini.getInt("database", "Missing", n));
    EXPECT_EQ(n, -7);
}

TEST(IniFile, MissingFileLeavesItEmpty) {
    IniFile ini;
    ini.readFromText("[a]\nk=v\n");
    EXPECT_EQ(ini.readFromFile("/nonexistent/file.ini"), -1);
    std::string v;
    EXPECT_FALSE(ini.getString("a", "k", v));
}
