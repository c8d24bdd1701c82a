#include "platform/textconv.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace {

// The characters of bytes 0x80..0xFF; 0 marks the five undefined bytes.
constexpr std::uint16_t HIGH_HALF[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The highest character Windows-1250 holds is U+2122 (trade mark).
constexpr std::uint32_t LAST_MAPPED = 0x2122;

// Character -> byte for every character up to LAST_MAPPED; 0 where
// Windows-1250 has none (below 0x80 the byte is the character itself).
struct ReverseTable {
    std::array<unsigned char, LAST_MAPPED + 1> byteOf{};
    constexpr ReverseTable()
    {
        for (std::uint32_t c = 0; c < 0x80; c++)
            byteOf[c] = static_cast<unsigned char>(c);
        for (int i = 0; i < 128; i++)
            if (HIGH_HALF[i] != 0)
                byteOf[HIGH_HALF[i]] = static_cast<unsigned char>(0x80 + i);
    }
};
constexpr ReverseTable REVERSE;

// Length of the UTF-8 sequence starting at p, at least 1 and at most
// `left`: the shape its lead byte announces when the continuation bytes are
// there, else 1, so a broken sequence is dropped byte by byte. iconv reports
// a sequence it refuses at its lead byte, and this is how many bytes the
// program has always skipped there.
std::size_t sequenceLength(const unsigned char *p, std::size_t left)
{
    std::size_t want = 1;
    if (p[0] >= 0xF0 && p[0] <= 0xF4)
        want = 4;
    else if (p[0] >= 0xE0)
        want = 3;
    else if (p[0] >= 0xC2 && p[0] <= 0xDF)
        want = 2;
    if (want > left)
        return 1;
    for (std::size_t i = 1; i < want; i++)
        if ((p[i] & 0xC0) != 0x80)
            return 1;
    return want;
}

// The character of a complete sequence of `n` bytes, or -1 where UTF-8
// does not allow it (overlong forms, surrogates, past U+10FFFF, lead bytes
// F5..FF).
long decode(const unsigned char *p, std::size_t n)
{
    switch (n) {
    case 2:
        return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: {
        if (p[0] > 0xEF)
            return -1;
        long c = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return -1;
        return c;
    }
    case 4: {
        long c = ((p[0] & 0x07L) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (c < 0x10000 || c > 0x10FFFF)
            return -1;
        return c;
    }
    default:
        return -1;
    }
}

void appendUtf8(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::size_t utf8ToCp1250(std::string_view utf8, char *out, TextConvLoss *loss)
{
    // Each character takes at least one byte in and gives at most one out,
    // so `out` never needs more room than the text has bytes.
    char *put = out;
    TextConvLoss counted;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    std::size_t left = utf8.size();
    while (left > 0) {
        if (p[0] < 0x80) {
            *put++ = static_cast<char>(p[0]);
            p++;
            left--;
            continue;
        }
        std::size_t n = sequenceLength(p, left);
        long c = n > 1 ? decode(p, n) : -1;
        if (c >= 0xE0000 && c <= 0xE007F) {
            // Language tags are invisible; iconv drops them without a word,
            // and so do we.
        } else if (c < 0) {
            counted.invalid++;
            *put++ = '?';
        } else if (c <= static_cast<long>(LAST_MAPPED) && REVERSE.byteOf[c] != 0) {
            *put++ = static_cast<char>(REVERSE.byteOf[c]);
        } else {
            counted.unmappable++;
            *put++ = '?';
        }
        p += n;
        left -= n;
    }
    if (loss)
        *loss = counted;
    return static_cast<std::size_t>(put - out);
}

std::string utf8ToCp1250(std::string_view utf8, TextConvLoss *loss)
{
    std::string out(utf8.size(), '\0');
    out.resize(utf8ToCp1250(utf8, out.data(), loss));
    return out;
}

std::string utf8ToCp1250(std::string_view utf8, int *replaced)
{
    TextConvLoss loss;
    std::string out = utf8ToCp1250(utf8, &loss);
    if (replaced)
        *replaced = loss.invalid + loss.unmappable;
    return out;
}

std::string cp1250ToUtf8(std::string_view cp1250)
{
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char ch : cp1250) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
            continue;
        }
        std::uint16_t c = HIGH_HALF[b - 0x80];
        if (c == 0)
            out.push_back('?');
        else
            appendUtf8(out, c);
    }
    return out;
}

namespace {

// One iconv descriptor, closed on every path out.
class IconvHandle {
public:
    IconvHandle(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (ok())
            iconv_close(cd_);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

namespace {

constexpr unsigned char MARK_OPEN = 0x81;
constexpr unsigned char MARK_CLOSE = 0x98;
constexpr std::uint32_t REPLACEMENT = 0xFFFD;

// Walks a UTF-8 text character by character: `each(c, bytes)` receives the
// character (REPLACEMENT for a broken sequence) and the bytes it came from.
template <typename Each>
void forEachCharacter(std::string_view utf8, Each each)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    std::size_t left = utf8.size();
    while (left > 0) {
        std::size_t n = p[0] < 0x80 ? 1 : sequenceLength(p, left);
        long c = p[0] < 0x80 ? p[0] : (n > 1 ? decode(p, n) : -1);
        each(c < 0 ? REPLACEMENT : static_cast<std::uint32_t>(c),
             std::string_view(reinterpret_cast<const char *>(p), n));
        p += n;
        left -= n;
    }
}

bool holdsInCp1250(std::uint32_t c)
{
    // Language tags vanish in the conversion without taking a letter.
    return (c <= LAST_MAPPED && REVERSE.byteOf[c] != 0) || (c >= 0xE0000 && c <= 0xE007F);
}

void appendUtf8Any(std::string &out, std::uint32_t c)
{
    if (c < 0x10000) {
        appendUtf8(out, c);
        return;
    }
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace

std::string lettersOutsideCp1250(std::string_view utf8)
{
    std::string letters;
    forEachCharacter(utf8, [&](std::uint32_t c, std::string_view) {
        if (holdsInCp1250(c))
            return;
        std::string one;
        appendUtf8Any(one, c);
        if (letters.find(one) == std::string::npos)
            letters += one;
    });
    return letters;
}

std::string utf8ForDisplay(std::string_view utf8)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    forEachCharacter(utf8, [&](std::uint32_t c, std::string_view) {
        if (c >= 0xE0000 && c <= 0xE007F)
            return;
        if (c <= LAST_MAPPED && REVERSE.byteOf[c] != 0) {
            out.push_back(static_cast<char>(REVERSE.byteOf[c]));
            return;
        }
        out.push_back(static_cast<char>(MARK_OPEN));
        char digits[8];
        int n = 0;
        do {
            digits[n++] = HEX[c & 0xF];
            c >>= 4;
        } while (c != 0);
        while (n > 0)
            out.push_back(digits[--n]);
        out.push_back(static_cast<char>(MARK_CLOSE));
    });
    return out;
}

namespace {

// Walks a shown text: `plain(part)` receives each stretch without marks,
// `mark(c)` each mark's character.
template <typename Plain, typename Mark>
void forEachShownPart(std::string_view cp1250, Plain plain, Mark mark)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < cp1250.size(); i++) {
        if (static_cast<unsigned char>(cp1250[i]) != MARK_OPEN)
            continue;
        // A mark is 1 to 6 hex digits between the two bytes; anything else
        // (a mark cut short, a stray byte) is shown as cp1250ToUtf8 shows it.
        std::size_t j = i + 1;
        std::uint32_t c = 0;
        while (j < cp1250.size() && j - i <= 6 && std::isxdigit(static_cast<unsigned char>(cp1250[j]))) {
            const char d = cp1250[j];
            c = c * 16 + static_cast<std::uint32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
            j++;
        }
        if (j == i + 1 || j >= cp1250.size() || static_cast<unsigned char>(cp1250[j]) != MARK_CLOSE || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF))
            continue;
        plain(cp1250.substr(start, i - start));
        mark(c);
        start = j + 1;
        i = j;
    }
    plain(cp1250.substr(start));
}

}  // namespace

std::string shownToUtf8(std::string_view cp1250)
{
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    forEachShownPart(
        cp1250, [&](std::string_view part) { out += cp1250ToUtf8(part); },
        [&](std::uint32_t c) { appendUtf8Any(out, c); });
    return out;
}

std::string shownToStored(std::string_view shown)
{
    std::string out;
    out.reserve(shown.size());
    forEachShownPart(
        shown, [&](std::string_view part) { out += part; }, [&](std::uint32_t) { out.push_back('?'); });
    return out;
}

std::string markLostLetters(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 4);
    bool open = false;
    forEachCharacter(utf8, [&](std::uint32_t c, std::string_view bytes) {
        if (c >= 0xE0000 && c <= 0xE007F)
            return;
        const bool lost = !holdsInCp1250(c);
        if (lost != open)
            out.push_back(lost ? '[' : ']');
        open = lost;
        if (c == REPLACEMENT && bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80 &&
            HIGH_HALF[static_cast<unsigned char>(bytes[0]) - 0x80] != 0) {
            appendUtf8(out, HIGH_HALF[static_cast<unsigned char>(bytes[0]) - 0x80]);
            return;
        }
        appendUtf8Any(out, c);
    });
    if (open)
        out.push_back(']');
    return out;
}

std::string cutShownText(std::string_view shown, std::size_t length)
{
    if (shown.size() <= length)
        return std::string(shown);
    std::string_view kept = shown.substr(0, length);
    // A mark opened in the kept part and not closed there goes whole.
    const std::size_t open = kept.rfind(static_cast<char>(MARK_OPEN));
    if (open != std::string_view::npos && kept.find(static_cast<char>(MARK_CLOSE), open) == std::string_view::npos)
        kept = kept.substr(0, open);
    return std::string(kept);
}

std::string pathForDisplay(std::string_view path)
{
    return utf8ForDisplay(path);
}

int convertToUtf8(std::string_view text, const char *fromCharset, std::string &out, std::string &error)
{
    IconvHandle cd("UTF-8", fromCharset);
    if (!cd.ok()) {
        error = std::string("unknown character set ") + fromCharset;
        return -1;
    }
    out.clear();
    out.reserve(text.size() + text.size() / 2);
    char *src = const_cast<char *>(text.data());
    std::size_t srcLeft = text.size();
    char buf[4096];
    while (srcLeft > 0) {
        char *dst = buf;
        std::size_t dstLeft = sizeof buf;
        std::size_t rc = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            error = std::string("the text is not valid ") + fromCharset + " at byte " +
                    std::to_string(text.size() - srcLeft);
            return -1;
        }
    }
    return 0;
}
