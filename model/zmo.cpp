#include "model/zmo.h"

#include <cstring>

// Windows-1250 bytes: \x9A š, \x9E ž, \xE6 ć, \xE8 č, \xF0 đ and the upper
// case \x8A Š, \x8E Ž, \xC6 Ć, \xC8 Č, \xD0 Đ. The digit 0 appears twice; only
// its first place counts.
const char zmoAlphabet[] =
    " -+*/.,_01234567890"
    "abc\xE6\xE8" "d\xF0" "efghijklmnopqrs\x9A" "tuvwxyz\x9E"
    "ABC\xC6\xC8" "D\xD0" "EFGHIJKLMNOPQRS\x8A" "TUVWXYZ\x8E";

const char zmoUpperAlphabet[] =
    " -+*/.,_01234567890"
    "ABC\xC6\xC8" "D\xD0" "EFGHIJKLMNOPQRS\x8A" "TUVWXYZ\x8E"
    "ABC\xC6\xC8" "D\xD0" "EFGHIJKLMNOPQRS\x8A" "TUVWXYZ\x8E";

static_assert(sizeof(zmoAlphabet) == ZMO_ALPHABET_LENGTH + 1, "collation alphabet has 81 characters");
static_assert(sizeof(zmoUpperAlphabet) == ZMO_ALPHABET_LENGTH + 1, "upper-case alphabet has 81 characters");

namespace {

// Rank lookups run for every character of every compared name; build them
// once as tables over the 256 byte values.
struct RankTables {
    signed char collation[256];
    signed char upper[256];
    char toUpper[256];

    RankTables()
    {
        for (int i = 0; i < 256; i++) {
            collation[i] = static_cast<signed char>(strCharIndex(zmoAlphabet, static_cast<char>(i)));
            upper[i] = static_cast<signed char>(strCharIndex(zmoUpperAlphabet, static_cast<char>(i)));
            toUpper[i] = collation[i] < 0 ? '\0' : zmoUpperAlphabet[static_cast<int>(collation[i])];
        }
    }
};

const RankTables &ranks()
{
    static const RankTables tables;
    return tables;
}

int collationRank(char c)
{
    return ranks().collation[static_cast<unsigned char>(c)];
}

int upperRank(char c)
{
    return ranks().upper[static_cast<unsigned char>(c)];
}

typedef int (*CharCompare)(char, char);

int compareTexts(const char *a, const char *b, CharCompare compare, int limit)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    int i = 0;
    for (; a[i] != '\0' && b[i] != '\0'; i++) {
        if (limit >= 0 && i >= limit)
            return 0;
        int difference = compare(a[i], b[i]);
        if (difference != 0)
            return difference;
    }
    if (limit >= 0 && i >= limit)
        return 0;
    if (a[i] != '\0')
        return 1;
    if (b[i] != '\0')
        return -1;
    return 0;
}

} // namespace

int strCharIndex(const char *text, char c)
{
    if (!text || c == '\0')
        return -1;
    for (int i = 0; text[i] != '\0'; i++)
        if (static_cast<unsigned char>(text[i]) == static_cast<unsigned char>(c))
            return i;
    return -1;
}

int zmoChrCmp(char a, char b)
{
    return collationRank(a) - collationRank(b);
}

char zmoChrUpper(char c)
{
    return ranks().toUpper[static_cast<unsigned char>(c)];
}

int zmoChrICmp(char a, char b)
{
    return upperRank(zmoChrUpper(a)) - upperRank(zmoChrUpper(b));
}

int zmoStrCmp(const char *a, const char *b)
{
    return compareTexts(a, b, zmoChrCmp, -1);
}

int zmoStrICmp(const char *a, const char *b)
{
    return compareTexts(a, b, zmoChrICmp, -1);
}

int zmoStrNICmp(const char *a, const char *b, int n)
{
    return compareTexts(a, b, zmoChrICmp, n < 0 ? 0 : n);
}

int countChrsInStr(const char *text, char c)
{
    if (!text || c == '\0')
        return 0;
    int count = 0;
    for (; *text; text++)
        if (*text == c)
            count++;
    return count;
}

char *strreplstr(char *text, const char *searched, const char *replacement)
{
    if (!text || !searched || !replacement)
        return text;
    size_t searchedLength = std::strlen(searched);
    size_t replacementLength = std::strlen(replacement);
    if (searchedLength == 0 || replacementLength > searchedLength)
        return text;
    // A shorter replacement shrinks the text on every pass, so searching
    // again from the start always ends. One of equal length could recreate
    // the searched text forever, so then the search goes on after it.
    bool restart = replacementLength < searchedLength;
    char *from = text;
    for (;;) {
        char *found = std::strstr(from, searched);
        if (!found)
            break;
        std::memcpy(found, replacement, replacementLength);
        char *rest = found + searchedLength;
        std::memmove(found + replacementLength, rest, std::strlen(rest) + 1);
        from = restart ? text : found + replacementLength;
    }
    return text;
}
