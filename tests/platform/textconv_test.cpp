#include "platform/textconv.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <vector>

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

namespace {

// iconv's own WINDOWS-1250 converter, with the skip rule the program has
// always used at a character iconv refuses: the reference the tables must
// match byte for byte.
std::string iconvConvert(const char *to, const char *from, const std::string &in, int *replaced,
                         bool utf8Input)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out;
    char *src = const_cast<char *>(in.data());
    size_t left = in.size();
    int count = 0;
    while (left > 0) {
        char buf[256];
        char *dst = buf;
        size_t room = sizeof buf;
        size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        auto *p = reinterpret_cast<const unsigned char *>(src);
        size_t skip = 1;
        if (utf8Input) {
            size_t want = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : 1;
            skip = want;
            if (want > left)
                skip = 1;
            for (size_t i = 1; i < skip; i++)
                if ((p[i] & 0xC0) != 0x80)
                    skip = 1;
        }
        src += skip;
        left -= skip;
        out.push_back('?');
        count++;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    if (replaced)
        *replaced = count;
    return out;
}

std::string utf8Of(unsigned long c)
{
    std::string s;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
}

} // namespace

TEST(TextConv, TablesGiveWhatIconvGivesForEveryCharacter) {
    // Every byte one way.
    for (int b = 0; b < 256; b++) {
        std::string one(1, static_cast<char>(b));
        ASSERT_EQ(cp1250ToUtf8(one), iconvConvert("UTF-8", "WINDOWS-1250", one, nullptr, false)) << b;
    }
    // Every character the other way (surrogates too: UTF-8 forbids them).
    for (unsigned long c = 1; c <= 0x10FFFF; c++) {
        std::string in = "a" + utf8Of(c) + "b";
        int expectedReplaced = 0, replaced = -1;
        std::string expected = iconvConvert("WINDOWS-1250", "UTF-8", in, &expectedReplaced, true);
        ASSERT_EQ(utf8ToCp1250(in, &replaced), expected) << std::hex << c;
        ASSERT_EQ(replaced, expectedReplaced) << std::hex << c;
    }
}

TEST(TextConv, BrokenUtf8IsReplacedAsIconvReplacesIt) {
    // Overlong forms, stray continuation bytes, cut sequences, bytes UTF-8
    // never uses, and a seeded run of random bytes.
    std::vector<std::string> inputs = {"\xC0\xAF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\x80\x80", "\xE2\x82",
                                       "\xE2\x82" "A", "\xF5\x80\x80", "\xFE\xFF", "\xF4\x90\x80\x80",
                                       "\xED\xA0\x80", "\xC3"};
    unsigned state = 12345;
    for (int n = 0; n < 2000; n++) {
        std::string bytes;
        for (int i = 0; i < 12; i++) {
            state = state * 1103515245u + 12345u;
            bytes.push_back(static_cast<char>((state >> 16) & 0xFF));
        }
        inputs.push_back(bytes);
    }
    for (const std::string &in : inputs) {
        int expectedReplaced = 0, replaced = -1;
        TextConvLoss loss;
        std::string expected = iconvConvert("WINDOWS-1250", "UTF-8", in, &expectedReplaced, true);
        ASSERT_EQ(utf8ToCp1250(in, &replaced), expected);
        ASSERT_EQ(replaced, expectedReplaced);
        utf8ToCp1250(in, &loss);
        ASSERT_EQ(loss.invalid + loss.unmappable, expectedReplaced);
    }
    TextConvLoss loss;
    utf8ToCp1250("\xFF" "日č", &loss);
    EXPECT_EQ(loss.invalid, 1);
    EXPECT_EQ(loss.unmappable, 1);
}

TEST(TextConv, DeclaredCharsetsConvertToUtf8) {
    std::string out, error;
    ASSERT_EQ(convertToUtf8("\xE8\xB9\xBE", "ISO-8859-2", out, error), 0) << error;
    EXPECT_EQ(out, "čšž");
    EXPECT_EQ(convertToUtf8("abc", "NO-SUCH-SET", out, error), -1);
    EXPECT_NE(error.find("NO-SUCH-SET"), std::string::npos);
}

// The letters a conversion would lose, each once in the order they come;
// a broken byte is named as the replacement character.
TEST(TextConv, NamesTheLettersWindows1250Lacks) {
    struct Case {
        std::string text;
        std::string letters;
    } cases[] = {
        {"Novák Šťastný – „x“ €", ""},
        {"Иванов", "Ивано"},
        {"Kovač Ёлка Ёлка", "Ёлка"},
        {"a\xFF" "b", "\xEF\xBF\xBD"},
        {"日本 😀", "日本😀"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lettersOutsideCp1250(c.text), c.letters);
    }
}

// A question names the whole text with its lost letters in brackets; a
// stray byte of an older Windows-1250 file is shown as the letter it stands
// for, a byte Windows-1250 leaves undefined as the replacement character.
TEST(TextConv, MarksTheLostLettersInTheWholeText) {
    struct Case {
        std::string text;
        std::string marked;
    } cases[] = {
        {"Иванова", "[Иванова]"},
        {"Jan Ж. Novák", "Jan [Ж]. Novák"},
        {"7ч", "7[ч]"},
        {"Ёлка Ёлка", "[Ёлка] [Ёлка]"},
        {"Nov\xE1k", "Nov[á]k"},
        {"a\x81" "b", "a[\xEF\xBF\xBD]b"},
        {"Novák Šťastný", "Novák Šťastný"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markLostLetters(c.text), c.marked);
    }
}

// What the program stores of a shown text: each mark becomes '?', the rest
// stays byte for byte, as utf8ToCp1250 gives it for the typed text.
TEST(TextConv, AShownTextStoresItsMarksAsQuestionMarks) {
    const std::string cases[] = {"Физика", "Jan Ж. Novák", "Kovač", "a?b", "😀 x", ""};
    for (const std::string &utf8 : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(shownToStored(utf8ForDisplay(utf8)), utf8ToCp1250(utf8));
    }
    EXPECT_EQ(shownToStored("a\x81" "12"), "a\x81" "12") << "a mark cut short is no mark";
}

// A text shown on screen keeps every letter through the program's
// Windows-1250 texts; what Windows-1250 holds stays its byte, so the shown
// text still sorts, joins and formats as one.
TEST(TextConv, TextsForTheScreenKeepEveryLetter) {
    const std::string cases[] = {"/home/ана/Документы/Год 2026.xml", "Kovač", "😀 日本", "a?b", ""};
    for (const std::string &utf8 : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(shownToUtf8(utf8ForDisplay(utf8)), utf8);
        EXPECT_EQ(shownToUtf8(pathForDisplay(utf8)), utf8);
        EXPECT_EQ(utf8ForDisplay(utf8).find('\0'), std::string::npos);
    }
    EXPECT_EQ(utf8ForDisplay("Kovač"), "Kova\xE8");
    // Stray or cut marks are shown as cp1250ToUtf8 shows their bytes.
    EXPECT_EQ(shownToUtf8("a\x81" "41C"), "a?41C");
    EXPECT_EQ(shownToUtf8("a\x81\x98"), "a??");
    EXPECT_EQ(shownToUtf8("\x81" "D800\x98"), "?D800?");
    // Cutting never leaves half a mark.
    const std::string shown = utf8ForDisplay("ab Ж");
    for (std::size_t n = 0; n <= shown.size(); n++) {
        const std::string cut = cutShownText(shown, n);
        EXPECT_EQ(cut.find('\x81') == std::string::npos || cut.find('\x98') != std::string::npos, true) << n;
    }
}
