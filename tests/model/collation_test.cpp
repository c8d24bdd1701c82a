#include "model/zmo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(Collation, RanksFollowTheAlphabet)
{
    EXPECT_EQ(strCharIndex(zmoAlphabet, ' '), 0);
    EXPECT_EQ(strCharIndex(zmoAlphabet, '_'), 7);
    EXPECT_EQ(strCharIndex(zmoAlphabet, '0'), 8);  // the second '0' never counts
    EXPECT_EQ(strCharIndex(zmoAlphabet, '9'), 17);
    EXPECT_EQ(strCharIndex(zmoAlphabet, 'a'), 19);
    EXPECT_EQ(strCharIndex(zmoAlphabet, '\x9E'), 49);  // ž
    EXPECT_EQ(strCharIndex(zmoAlphabet, 'A'), 50);
    EXPECT_EQ(strCharIndex(zmoAlphabet, '\x8E'), 80);  // Ž
    // The terminating zero is not a character of the alphabet.
    EXPECT_EQ(strCharIndex(zmoAlphabet, '\0'), -1);
    EXPECT_EQ(strCharIndex(zmoAlphabet, '('), -1);
    EXPECT_EQ(strCharIndex(nullptr, 'a'), -1);

    EXPECT_EQ(zmoChrUpper('\xE8'), '\xC8');  // č -> Č
    EXPECT_EQ(zmoChrUpper('\xC8'), '\xC8');
    EXPECT_EQ(zmoChrUpper('7'), '7');
    EXPECT_EQ(zmoChrUpper('('), '\0');
    EXPECT_EQ(zmoChrUpper('\xE9'), '\0');  // é is not in the alphabet
}

TEST(Collation, CharactersOutsideTheAlphabetRankBelowSpaceAndEqual)
{
    EXPECT_LT(zmoChrCmp('(', ' '), 0);
    EXPECT_EQ(zmoChrCmp('(', ')'), 0);
    EXPECT_EQ(zmoChrCmp('\t', '\xE9'), 0);
    // Case-insensitively too: an unranked character must not meet the
    // terminating zero of the upper-case alphabet and rank past the end.
    EXPECT_EQ(zmoChrICmp('(', ')'), 0);
    EXPECT_LT(zmoChrICmp('(', ' '), 0);
    EXPECT_LT(zmoChrICmp('(', 'a'), 0);
    EXPECT_EQ(zmoStrCmp("a(b", "a)b"), 0);
    EXPECT_EQ(zmoStrICmp("a(b", "A)B"), 0);
}

TEST(Collation, TextComparisons)
{
    struct Case {
        const char *a;
        const char *b;
        int cmp;   // sign of zmoStrCmp
        int icmp;  // sign of zmoStrICmp
    } cases[] = {
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},
        {"Abc", "abc", 1, 0},
        {"zebra", "Adam", -1, 1},
        {"adam", "Adam", -1, 0},
        {"\xE8" "as", "cvet", 1, 1},   // čas after cvet
        {"\xE8" "as", "dan", -1, -1},  // čas before dan
        {"\xE8" "as", "\xC8" "AS", -1, 0},
        {"", "", 0, 0},
        {nullptr, "a", -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sign(zmoStrCmp(c.a, c.b)), c.cmp) << (c.a ? c.a : "(null)") << " / " << c.b;
        EXPECT_EQ(sign(zmoStrICmp(c.a, c.b)), c.icmp) << (c.a ? c.a : "(null)") << " / " << c.b;
    }
    EXPECT_EQ(zmoStrCmp("ab", "abc"), -1);
    EXPECT_EQ(zmoStrCmp("abc", "ab"), 1);

    EXPECT_EQ(zmoStrNICmp("Novak", "NOVAKOVA", 5), 0);
    EXPECT_EQ(zmoStrNICmp("Novak", "NOVAKOVA", 6), -1);
    EXPECT_EQ(zmoStrNICmp("Novak", "Novi", 3), 0);
    EXPECT_LT(zmoStrNICmp("Novak", "Novi", 4), 0);
    EXPECT_EQ(zmoStrNICmp("a", "b", 0), 0);
}

TEST(Collation, SortsNamesInAlphabetOrder)
{
    const std::vector<std::string> expected = {
        "1", "10", "2", "a", "a b", "a-b", "a.b", "ab",
        "cvet", "\xE6" "up", "\xE8" "as", "dan", "\xF0" "ak",
        "sova", "\x9A" "ola", "tema", "zebra", "\x9E" "aba",
        "Adam", "Cvet", "\xC6" "iril", "\xC8" "as", "Dan", "\xD0" "ak",
        "Sova", "\x8A" "ola", "Zala", "\x8E" "iga",
    };
    std::vector<std::string> names = expected;
    std::mt19937 random(7);
    std::shuffle(names.begin(), names.end(), random);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return zmoStrCmp(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(names, expected);
}

TEST(TextHelpers, CountAndReplace)
{
    EXPECT_EQ(countChrsInStr(nullptr, ','), 0);
    EXPECT_EQ(countChrsInStr("1-3:2,4:1,5", ','), 2);
    EXPECT_EQ(countChrsInStr("abc", '\0'), 0);

    char message[] = "a<nl>b<nl>c";
    EXPECT_STREQ(strreplstr(message, "<nl>", "\n"), "a\nb\nc");

    char nothing[] = "plain";
    EXPECT_STREQ(strreplstr(nothing, "<nl>", "\n"), "plain");

    // A replacement longer than the searched text would overrun the buffer.
    char longer[] = "x<nl>";
    EXPECT_STREQ(strreplstr(longer, "<nl>", "<br/>"), "x<nl>");

    // Equal length: every occurrence replaced, and it ends.
    char swap[] = "abab";
    EXPECT_STREQ(strreplstr(swap, "ab", "ba"), "baba");
}

} // namespace
