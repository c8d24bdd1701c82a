// Text forms of the document's attributes: id lists, ranges, semesters,
// week-grid strings and the Windows-1250 / UTF-8 edge.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "storage/xmlformat.h"

namespace {

std::vector<int> values(const IntList &list)
{
    return std::vector<int>(list.items, list.items + list.count);
}

struct ListGuard {
    IntList list = NewIntList(1, 1);
    ~ListGuard() { DiscardIntList(&list); }
};

} // namespace

TEST(XmlFormat, IdListsAreWrittenWithoutBlanksOrTrailingComma)
{
    std::string out;
    formatIntList(out, nullptr, 0);
    EXPECT_EQ(out, "");
    const int one[] = {7};
    formatIntList(out, one, 1);
    EXPECT_EQ(out, "7");
    out.clear();
    const int three[] = {12, -1, 3};
    formatIntList(out, three, 3);
    EXPECT_EQ(out, "12,-1,3");
}

TEST(XmlFormat, IdListsAreReadPieceByPiece)
{
    struct Case {
        const char *text;
        std::vector<int> expected;
    } cases[] = {
        {"", {}},
        {"5", {5}},
        {"1,,3", {1, 0, 3}},
        {"5,", {5, 0}},
        {" 4, 8x,9", {4, 9}},  // a piece that is no number names nothing
        {"-2,+3", {-2, 3}},
        {"abc", {}},
        {"1;5,2", {2}},
        {"99999999999,-99999999999,7", {7}},
    };
    for (const Case &c : cases) {
        ListGuard g;
        AddToIntList(&g.list, 42);  // the list is emptied first
        parseIntList(c.text, &g.list);
        EXPECT_EQ(values(g.list), c.expected) << c.text;
    }
}

TEST(XmlFormat, PropertyIdsKeepOnlyKnownIdsInTextOrder)
{
    PropertyList properties{};
    preparePropertyList(&properties);
    properties.entries[0] = {1, nullptr};
    properties.entries[1] = {3, nullptr};
    properties.count = 2;
    ListGuard g;
    int unreadable = -1;
    EXPECT_EQ(parsePropertyIds(&properties, "1,7,3,1", &g.list, &unreadable), 1);
    EXPECT_EQ(values(g.list), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(unreadable, 0);
    // "1;3" is neither property: it is counted apart from the unknown 7.
    EXPECT_EQ(parsePropertyIds(&properties, "1;3,7,3", &g.list, &unreadable), 1);
    EXPECT_EQ(values(g.list), (std::vector<int>{3}));
    EXPECT_EQ(unreadable, 1);
    parsePropertyIds(nullptr, "1,3", &g.list);
    EXPECT_TRUE(values(g.list).empty());
    discardPropertyList(&properties);
}

TEST(XmlFormat, RangesAndSemesters)
{
    std::string out;
    formatRange(out, 1, 52);
    EXPECT_EQ(out, "1-52");
    int a = -7, b = -7;
    EXPECT_EQ(parseRange("20-35", &a, &b), 0);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 35);
    for (const char *bad : {"", "20", "20-", "-", "x-3", "20:35"}) {
        a = b = -7;
        EXPECT_EQ(parseRange(bad, &a, &b), -1) << bad;
        EXPECT_EQ(a, -7) << bad;
    }
    EXPECT_EQ(clipWeek(0), 1);
    EXPECT_EQ(clipWeek(53), 52);
    EXPECT_EQ(clipWeek(-100000), 1);
    EXPECT_EQ(clipWeek(17), 17);

    out.clear();
    formatSemester(out, 1, 10, 15, 1);
    EXPECT_EQ(out, "1.10. - 15.1.");
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    EXPECT_EQ(parseSemester("15.2. - 31.5.", &d1, &m1, &d2, &m2), 0);
    EXPECT_EQ((std::vector<int>{d1, m1, d2, m2}), (std::vector<int>{15, 2, 31, 5}));
    for (const char *bad : {"", "15.2.", "15.2. - 31", "32.2. - 31.5.", "15.13. - 31.5.", "x"})
        EXPECT_EQ(parseSemester(bad, &d1, &m1, &d2, &m2), -1) << bad;
    EXPECT_EQ(parseDayMonthText("13.2", &d1, &m1), 0);
    EXPECT_EQ(d1, 13);
    EXPECT_EQ(m1, 2);
    EXPECT_EQ(parseDayMonthText("0.2", &d1, &m1), -1);
}

TEST(XmlFormat, WeekGridStrings)
{
    WeekGrid grid;
    EXPECT_EQ(encodeWeekGrid(&grid), ",,,,,");

    grid.codes[5][0] = 4;
    EXPECT_EQ(encodeWeekGrid(&grid), ",,,,," + std::string(29, '0') + "4");

    initWeekGrid(&grid);
    grid.codes[0][20] = 1;
    grid.codes[0][21] = 1;
    EXPECT_EQ(encodeWeekGrid(&grid), "0000000011,,,,,");

    initWeekGrid(&grid);
    grid.codes[0][29] = 2;
    EXPECT_EQ(encodeWeekGrid(&grid), "2,,,,,");

    initWeekGrid(&grid);
    grid.codes[0][0] = 1;
    EXPECT_EQ(encodeWeekGrid(&grid), std::string(29, '0') + "1,,,,,");
}

TEST(XmlFormat, WeekGridStringsDecode)
{
    WeekGrid grid;
    EXPECT_EQ(decodeWeekGrid("1", &grid), 0);
    EXPECT_EQ(grid.codes[0][29], 1);
    EXPECT_EQ(grid.codes[0][28], 0);

    EXPECT_EQ(decodeWeekGrid(",,,,,3", &grid), 0);
    EXPECT_EQ(grid.codes[0][29], 0);
    EXPECT_EQ(grid.codes[5][29], 3);

    EXPECT_EQ(decodeWeekGrid("1/2", &grid), 0);
    EXPECT_EQ(grid.codes[0][29], 1);
    EXPECT_EQ(grid.codes[0][28], 0);
    EXPECT_EQ(grid.codes[0][27], 2);

    // Every string the encoder makes decodes to the same codes.
    WeekGrid source;
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++)
            source.codes[day][unit] = (day * 7 + unit * 3) % 6;
    EXPECT_EQ(decodeWeekGrid(encodeWeekGrid(&source), &grid), 0);
    EXPECT_EQ(weekGridValuesDiffer(&grid, &source), 0);

    // Shapes the format never produces: every cell that reads is kept where
    // it stands, and the result says something did not read.
    struct Case {
        std::string text;
        int day, unit, code;  // one cell the text sets, or code -1 for an empty grid
    } cases[] = {
        {",,,,,,1", 0, 0, -1},
        {std::string(31, '1'), 0, 0, 1},
        {"12a", 0, 28, 2},
        {"719", 0, 28, 1},
        {"1,2,3,4,5,6,7", 4, 29, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        grid.codes[2][2] = 3;
        EXPECT_EQ(decodeWeekGrid(c.text, &grid), -1);
        EXPECT_EQ(grid.codes[2][2], 0);
        if (c.code < 0)
            EXPECT_EQ(isWeekGridEmpty(&grid), 1);
        else
            EXPECT_EQ(grid.codes[c.day][c.unit], c.code);
    }
    ASSERT_EQ(decodeWeekGrid("719", &grid), -1);
    EXPECT_EQ(grid.codes[0][29], 0);
    EXPECT_EQ(grid.codes[0][27], 0);  // the 9
}

TEST(XmlFormat, LegacyWeekTable)
{
    WeekGrid grid;
    std::string text(180, '0');
    text[30 * 2 + 5] = '1';
    EXPECT_EQ(decodeLegacyWeekGrid(text, &grid), 0);
    EXPECT_EQ(grid.codes[2][5], 1);
    EXPECT_EQ(decodeLegacyWeekGrid("", &grid), 0);
    EXPECT_EQ(isWeekGridEmpty(&grid), 1);
    // A wrong length or a stray character keeps the cells that read.
    EXPECT_EQ(decodeLegacyWeekGrid(std::string(179, '1'), &grid), -1);
    EXPECT_EQ(grid.codes[5][28], 1);
    EXPECT_EQ(grid.codes[5][29], 0);
    text[0] = 'x';
    EXPECT_EQ(decodeLegacyWeekGrid(text, &grid), -1);
    EXPECT_EQ(grid.codes[0][0], 0);
    EXPECT_EQ(grid.codes[2][5], 1);
}

TEST(XmlFormat, TextsCrossTheEdgeWithoutControlCharacters)
{
    // "Čebelar Žiga" in Windows-1250.
    const std::string cp = "\xC8" "ebelar \x8E" "iga";
    EXPECT_EQ(xmlText(cp), "Čebelar Žiga");
    EXPECT_EQ(textFromXml("Čebelar Žiga"), cp);
    EXPECT_EQ(xmlText("a\x01" "b\x1F" "c\td\ne\rf\x0B\x0C"), "abc\td\ne\rf");
    EXPECT_EQ(xmlText("\x8A\x02"), "Š");
    EXPECT_EQ(textFromXml("x\x07y"), "xy");

    char field[6];
    EXPECT_EQ(copyTextFromXml(field, sizeof field, "šolar"), 0);
    EXPECT_STREQ(field, "\x9Aolar");
    EXPECT_EQ(copyTextFromXml(field, sizeof field, "šolarji"), 1);
    EXPECT_STREQ(field, "\x9Aolar");
}

// Texts from the document reach fixed fields through the quick copy of a
// zero-terminated text; it must cut and count exactly as the general
// conversion does, at every field width.
TEST(XmlFormat, QuickFieldCopyAgreesWithTheGeneralOne)
{
    const std::string longAscii(300, 'x');
    std::string longCz;
    for (int i = 0; i < 150; i++)
        longCz += "\xC4\x8D";  // č
    const std::string texts[] = {
        "",
        "abc",
        "\xC5\xA0inkovec",              // Šinkovec
        "Pe\xC4\x8Dnik",                // Pečnik
        "abcdefghij",
        "ab\x01" "c",                   // a control character is dropped
        "a\tb\nc\rd",
        "\xC5",                         // a broken sequence
        "ab\xE2\x82\xAC",               // the euro sign, which Windows-1250 has
        "ab\xF0\x9F\x98\x80" "cd",      // an emoji, which it has not
        "x\xF3\xA0\x80\x81y",           // a language tag, dropped without a word
        "\xC5\x01\xA0",                 // a control character inside a sequence
        longAscii,
        longAscii + "\xC4\x8D",
        longCz,
    };
    for (const std::string &text : texts) {
        for (std::size_t size = 1; size <= 12; size++) {
            SCOPED_TRACE(text.substr(0, 20) + " in " + std::to_string(size));
            char quick[16], general[16];
            std::memset(quick, '#', sizeof quick);
            std::memset(general, '#', sizeof general);
            TextConvLoss quickLoss{9, 9}, generalLoss{7, 7};
            int quickCut = copyTextFromXml(quick, size, text.c_str(), &quickLoss);
            int generalCut = copyTextFromXml(general, size, std::string_view(text), &generalLoss);
            EXPECT_EQ(quickCut, generalCut);
            EXPECT_EQ(std::string(quick, sizeof quick), std::string(general, sizeof general));
            EXPECT_EQ(quickLoss.invalid, generalLoss.invalid);
            EXPECT_EQ(quickLoss.unmappable, generalLoss.unmappable);
        }
    }
}

// A list longer than its room grows once to room for all of it, or by its
// own step when that is more; the values are those of the text either way.
TEST(XmlFormat, IdListsGrowOnceForTheWholeText)
{
    struct Case {
        int capacity, growBy;
        const char *text;
        int expectedCapacity;
    } cases[] = {
        {20, 5, "1,2,3", 20},                                            // fits
        {1, 1, "1,2,3,4,5", 5},                                          // grows to the pieces
        {20, 5, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22", 25},  // the step is more
        {2, 3, "1,,3", 5},
        {0, 0, "7", 1},                                                  // no room and no step
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        IntList list = NewIntList(c.capacity, c.growBy);
        parseIntList(c.text, &list);
        EXPECT_EQ(list.capacity, c.expectedCapacity);
        EXPECT_EQ(list.growBy, c.growBy);
        std::string back;
        formatIntList(back, &list);
        std::string expected = c.text;
        if (expected == "1,,3")
            expected = "1,0,3";
        EXPECT_EQ(back, expected);
        DiscardIntList(&list);
    }
}

TEST(XmlFormat, RangesOfEveryShape)
{
    struct Case {
        const char *text;
        int result, first, last;
    } cases[] = {
        {"10-10", 0, 10, 10},
        {"1-52", 0, 1, 52},
        {" 3 - 7", 0, 3, 7},           // blanks: the general rules
        {"10-10x", 0, 10, 10},         // text after the second number is ignored
        {"+2--4", 0, 2, -4},
        {"1234567890-1", 0, 1234567890, 1},
        {"99999999999-1", 0, 2147483647, 1},
        {"7-", -1, 0, 0},
        {"-", -1, 0, 0},
        {"", -1, 0, 0},
        {"5", -1, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        int first = 0, last = 0;
        EXPECT_EQ(parseRange(c.text, &first, &last), c.result);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}
