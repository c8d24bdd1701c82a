#include "platform/textconv.h"

#include <gtest/gtest.h>

TEST(TextConv, RoundTripsCentralEuropeanLetters) {
    const std::string utf8 = "Čćđšž ČĆĐŠŽ – „text“ €";
    const std::string cp = utf8ToCp1250(utf8);
    EXPECT_EQ(cp, "\xC8\xE6\xF0\x9A\x9E \xC8\xC6\xD0\x8A\x8E \x96 \x84text\x93 \x80");
    EXPECT_EQ(cp1250ToUtf8(cp), utf8);
}

TEST(TextConv, ReplacesWhatWindows1250CannotHold) {
    struct Case {
        std::string in;
        std::string out;
        int replaced;
    } cases[] = {
        {"plain", "plain", 0},
        {"", "", 0},
        {"日本", "??", 2},
        {"a\xFF" "b", "a?b", 1},     // not UTF-8 at all
        {"x\xC4", "x?", 1},          // cut sequence at the end
        {"ø€ß", "?\x80\xDF", 1},
    };
    for (const auto &c : cases) {
        int n = -1;
        EXPECT_EQ(utf8ToCp1250(c.in, &n), c.out) << c.in;
        EXPECT_EQ(n, c.replaced) << c.in;
    }
}

TEST(TextConv, UndefinedWindows1250BytesBecomeQuestionMarks) {
    EXPECT_EQ(cp1250ToUtf8("a\x81" "b\x98"), "a?b?");
}

TEST(TextConv, LongTextsPassWhole) {
    std::string big(100000, '\x9A'); // š
    std::string back = utf8ToCp1250(cp1250ToUtf8(big));
    EXPECT_EQ(back, big);
}
