#include "storage/xmlformat.h"

#include <algorithm>

#include <charconv>
#include <climits>
#include <cstring>

#include "platform/textconv.h"

namespace {

// Control characters XML 1.0 does not allow anywhere in a document.
inline bool isForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The bytes a plain ASCII text is made of (the terminator is not one).
struct PlainAsciiTable {
    bool is[256] = {};
    constexpr PlainAsciiTable()
    {
        for (int c = 0x20; c < 0x80; c++)
            is[c] = true;
        is['\t'] = is['\n'] = is['\r'] = true;
    }
};
constexpr PlainAsciiTable PLAIN_ASCII;

inline bool isPlainAscii(std::string_view text)
{
    for (unsigned char c : text)
        if (!PLAIN_ASCII.is[c])
            return false;
    return true;
}

inline bool hasForbiddenControl(std::string_view text)
{
    for (unsigned char c : text)
        if (isForbiddenControl(c) || c == 0)
            return true;
    return false;
}

std::string withoutControls(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (unsigned char c : text)
        if (c != 0 && !isForbiddenControl(c))
            clean.push_back(static_cast<char>(c));
    return clean;
}

inline void appendInt(std::string &out, int value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads one decimal integer at p the way the document's id lists and ranges
// have always been read: blanks skipped, an optional sign, digits up to the
// first other character. Saturates instead of overflowing. Returns false
// when no digit was found (the value is then 0). p is left after what was
// read.
bool readDecimal(const char *&p, const char *end, int &value)
{
    while (p < end && isBlank(*p))
        p++;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        p++;
    }
    long long magnitude = 0;
    bool any = false;
    while (p < end && isDigit(*p)) {
        any = true;
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (*p - '0');
        p++;
    }
    if (negative)
        magnitude = -magnitude;
    if (magnitude > INT_MAX)
        magnitude = INT_MAX;
    if (magnitude < INT_MIN)
        magnitude = INT_MIN;
    value = static_cast<int>(magnitude);
    return any;
}

// One to nine plain digits at p (no blank, no sign: a number that cannot
// leave the int range); p is left after them. False, with p anywhere in
// them, for anything else.
inline bool plainNumber(const char *&p, const char *end, int &value)
{
    const char *start = p;
    int v = 0;
    while (p < end && isDigit(*p) && p - start < 9)
        v = v * 10 + (*p++ - '0');
    if (p == start || (p < end && isDigit(*p)))
        return false;
    value = v;
    return true;
}

bool expect(const char *&p, const char *end, char c)
{
    while (p < end && isBlank(*p))
        p++;
    if (p < end && *p == c) {
        p++;
        return true;
    }
    return false;
}

// Whether [p, end) is a whole number in the int range, blanks around it
// allowed, or only blanks (an empty piece, which is 0).
bool wholeNumberOrBlank(const char *p, const char *end)
{
    while (p < end && isBlank(*p))
        p++;
    if (p == end)
        return true;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    long long magnitude = 0;
    const char *digits = p;
    for (; p < end && isDigit(*p); p++) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > 2147483648LL)
            return false;
    }
    if (p == digits || magnitude > (negative ? 2147483648LL : INT_MAX))
        return false;
    while (p < end && isBlank(*p))
        p++;
    return p == end;
}

// The value of the id-list piece at p (everything up to the next comma):
// its leading integer, or 0. p is left at the comma or the end; `unreadable`
// is counted up for a piece that is not a whole number ("a", "1;2") nor
// empty. Nearly every piece is a few plain digits, read without the general
// rules.
inline int pieceValue(const char *&p, const char *end, int &unreadable)
{
    const char *start = p;
    unsigned plain = 0;
    for (; p < end; p++) {
        unsigned digit = static_cast<unsigned char>(*p) - '0';
        if (digit > 9)
            break;
        plain = plain * 10 + digit;  // wraps harmlessly past nine digits: not used then
    }
    auto digits = static_cast<std::size_t>(p - start);
    if (digits >= 1 && digits <= 9 && (p == end || *p == ','))
        return static_cast<int>(plain);
    int value = 0;
    p = start;
    readDecimal(p, end, value);
    while (p < end && *p != ',')
        p++;
    if (!wholeNumberOrBlank(start, p))
        unreadable++;
    return value;
}

// Calls visit(value) for each piece of an id list that reads, in order; the
// result is how many pieces were not numbers. Such a piece names no record
// ("1;5" is neither 1 nor 5), so it is passed over rather than read as the
// number it starts with.
template <typename Visit>
int forEachListPiece(std::string_view text, Visit visit)
{
    int unreadable = 0;
    if (text.empty())
        return unreadable;
    const char *p = text.data();
    const char *end = p + text.size();
    for (;;) {
        const int before = unreadable;
        const int value = pieceValue(p, end, unreadable);
        if (unreadable == before)
            visit(value, p, end);
        if (p == end)
            return unreadable;
        p++;  // the comma
    }
}

bool validDayMonth(int day, int month)
{
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

void clearCodes(WeekGrid *grid)
{
    std::memset(grid->codes, 0, sizeof grid->codes);
}

} // namespace

void appendXmlText(std::string &out, std::string_view cp1250)
{
    if (isPlainAscii(cp1250)) {
        out.append(cp1250);
        return;
    }
    out.append(hasForbiddenControl(cp1250) ? cp1250ToUtf8(withoutControls(cp1250)) : cp1250ToUtf8(cp1250));
}

std::string xmlText(std::string_view cp1250)
{
    std::string out;
    appendXmlText(out, cp1250);
    return out;
}

std::string textFromXml(std::string_view utf8, TextConvLoss *loss)
{
    if (isPlainAscii(utf8)) {
        if (loss)
            *loss = TextConvLoss{};
        return std::string(utf8);
    }
    return hasForbiddenControl(utf8) ? utf8ToCp1250(withoutControls(utf8), loss) : utf8ToCp1250(utf8, loss);
}

int copyTextFromXml(char *field, std::size_t size, std::string_view utf8, TextConvLoss *loss)
{
    if (loss)
        *loss = TextConvLoss{};
    if (!field || size == 0)
        return 0;
    if (isPlainAscii(utf8)) {
        std::size_t n = utf8.size() < size ? utf8.size() : size - 1;
        std::memcpy(field, utf8.data(), n);
        field[n] = '\0';
        return utf8.size() >= size ? 1 : 0;
    }
    std::string text = textFromXml(utf8, loss);
    int cut = 0;
    if (text.size() >= size) {
        text.resize(size - 1);
        cut = 1;
    }
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return cut;
}

int copyTextFromXml(char *field, std::size_t size, const char *utf8, TextConvLoss *loss)
{
    if (!utf8)
        utf8 = "";
    if (!field || size == 0)
        return copyTextFromXml(field, size, std::string_view(utf8), loss);
    // Most texts of a document are plain ASCII and fit: copied as they are
    // read, without measuring them first.
    std::size_t n = 0;
    for (; n + 1 < size; n++) {
        auto c = static_cast<unsigned char>(utf8[n]);
        if (!PLAIN_ASCII.is[c]) {
            if (c != '\0')
                break;
            field[n] = '\0';
            if (loss)
                *loss = TextConvLoss{};
            return 0;
        }
        field[n] = static_cast<char>(c);
    }
    // The rest, from the first letter past ASCII on, converted into the
    // field behind the copied part (an ASCII prefix converts to itself, so
    // this is the whole text's conversion). Long texts and texts with
    // control characters take the general way.
    std::string_view rest(utf8 + n);
    char converted[256];
    if (n + 1 < size && rest.size() <= sizeof converted && !hasForbiddenControl(rest)) {
        std::size_t length = utf8ToCp1250(rest, converted, loss);
        std::size_t room = size - 1 - n;
        std::size_t kept = length < room ? length : room;
        std::memcpy(field + n, converted, kept);
        field[n + kept] = '\0';
        return length > room ? 1 : 0;
    }
    return copyTextFromXml(field, size, std::string_view(utf8), loss);
}

void formatIntList(std::string &out, const int *ids, int count)
{
    for (int i = 0; i < count; i++) {
        if (i > 0)
            out.push_back(',');
        appendInt(out, ids[i]);
    }
}

void formatIntList(std::string &out, const IntList *list)
{
    if (list && list->items)
        formatIntList(out, list->items, list->count);
}

int parseIntList(std::string_view text, IntList *list)
{
    if (!list)
        return 0;
    ClearIntList(list);
    return forEachListPiece(text, [list](int value, const char *rest, const char *end) {
        if (list->items && list->count < list->capacity) {
            list->items[list->count++] = value;
            return;
        }
        // Lists grow by a small fixed step; a long list read that way would
        // be copied again at every step (quadratic in its length). The first
        // growth makes room for every piece instead, then the list keeps its
        // own step.
        const int pieces = list->count + 1 + static_cast<int>(std::count(rest, end, ','));
        const int step = list->growBy;
        if (pieces > list->capacity && pieces - list->capacity > step)
            list->growBy = pieces - list->capacity;
        AddToIntList(list, value);
        list->growBy = step;
    });
}

int parsePropertyIds(const PropertyList *properties, std::string_view text, IntList *list, int *unreadable)
{
    if (unreadable)
        *unreadable = 0;
    if (!list)
        return 0;
    ClearIntList(list);
    if (!properties)
        return 0;
    int leftOut = 0;
    const int notNumbers = forEachListPiece(text, [properties, list, &leftOut](int value, const char *, const char *) {
        for (int i = 0; i < properties->count; i++) {
            if (properties->entries[i].id == value) {
                AddToIntList(list, value);
                return;
            }
        }
        leftOut++;
    });
    if (unreadable)
        *unreadable = notNumbers;
    return leftOut;
}

void formatRange(std::string &out, int first, int last)
{
    appendInt(out, first);
    out.push_back('-');
    appendInt(out, last);
}

int parseRange(std::string_view text, int *first, int *last)
{
    const char *p = text.data();
    const char *end = p + text.size();
    int a = 0, b = 0;
    // The shape the writer gives every range: plain digits, "-", plain digits.
    if (plainNumber(p, end, a) && p < end && *p == '-' && plainNumber(++p, end, b) && p == end) {
        *first = a;
        *last = b;
        return 0;
    }
    p = text.data();
    if (!readDecimal(p, end, a) || !expect(p, end, '-') || !readDecimal(p, end, b))
        return -1;
    *first = a;
    *last = b;
    return 0;
}

int parseWeekRange(std::string_view text, int *first, int *last, bool *moreText)
{
    const char *p = text.data();
    const char *end = p + text.size();
    int a = 0, b = 0;
    if (!readDecimal(p, end, a))
        return -1;
    const char *afterFirst = p;
    bool range = expect(p, end, '-') && readDecimal(p, end, b);
    if (!range)
        p = afterFirst;
    while (p < end && isBlank(*p))
        p++;
    if (p < end) {
        // One number followed by anything but a range is no week.
        if (!range)
            return -1;
        if (moreText)
            *moreText = true;
    }
    *first = a;
    *last = range ? b : a;
    return 0;
}

void formatSemester(std::string &out, int fromDay, int fromMonth, int toDay, int toMonth)
{
    appendInt(out, fromDay);
    out.push_back('.');
    appendInt(out, fromMonth);
    out.append(". - ");
    appendInt(out, toDay);
    out.push_back('.');
    appendInt(out, toMonth);
    out.push_back('.');
}

int parseSemester(std::string_view text, int *fromDay, int *fromMonth, int *toDay, int *toMonth)
{
    const char *p = text.data();
    const char *end = p + text.size();
    int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
    if (!readDecimal(p, end, d1) || !expect(p, end, '.') || !readDecimal(p, end, m1) || !expect(p, end, '.') ||
        !expect(p, end, '-') || !readDecimal(p, end, d2) || !expect(p, end, '.') || !readDecimal(p, end, m2))
        return -1;
    if (!validDayMonth(d1, m1) || !validDayMonth(d2, m2))
        return -1;
    *fromDay = d1;
    *fromMonth = m1;
    *toDay = d2;
    *toMonth = m2;
    return 0;
}

int parseDayMonthText(std::string_view text, int *day, int *month)
{
    const char *p = text.data();
    const char *end = p + text.size();
    int d = 0, m = 0;
    if (!readDecimal(p, end, d) || !expect(p, end, '.') || !readDecimal(p, end, m))
        return -1;
    if (!validDayMonth(d, m))
        return -1;
    *day = d;
    *month = m;
    return 0;
}

void encodeWeekGrid(std::string &out, const WeekGrid *grid)
{
    for (int day = 0; day < GRID_DAYS; day++) {
        if (day > 0)
            out.push_back(',');
        int lowest = 0;
        while (lowest < GRID_UNITS && grid->codes[day][lowest] == 0)
            lowest++;
        for (int unit = GRID_UNITS - 1; unit >= lowest; unit--) {
            int code = grid->codes[day][unit];
            // A cell holds one digit; anything else is not a code this
            // format can carry, and writing it would corrupt its neighbours.
            out.push_back(code >= 0 && code <= 9 ? static_cast<char>('0' + code) : '0');
        }
    }
}

std::string encodeWeekGrid(const WeekGrid *grid)
{
    std::string out;
    encodeWeekGrid(out, grid);
    return out;
}

int decodeWeekGrid(std::string_view text, WeekGrid *grid)
{
    clearCodes(grid);
    // Every cell that reads is kept: one stray character must not cost a
    // room the reservations of a whole period. A character that is no code
    // still takes its cell's place (it stands where a digit stood), so the
    // cells after it keep their units; days past Saturday and cells past
    // unit 0 have no place and are passed over.
    int result = 0;
    int day = 0;
    int unit = GRID_UNITS - 1;
    for (char c : text) {
        if (c == ',') {
            day++;
            unit = GRID_UNITS - 1;
            if (day >= GRID_DAYS)
                return -1;
            continue;
        }
        if (unit < 0) {
            result = -1;
            continue;
        }
        if (c == '/' || (c >= '0' && c <= '5'))
            grid->codes[day][unit] = c == '/' ? 0 : c - '0';
        else
            result = -1;
        unit--;
    }
    return result;
}

int decodeLegacyWeekGrid(std::string_view text, WeekGrid *grid)
{
    clearCodes(grid);
    if (text.empty())
        return 0;
    // As above: the cells that read are kept where they stand.
    int result = text.size() == GRID_DAYS * GRID_UNITS ? 0 : -1;
    std::size_t cells = std::min<std::size_t>(text.size(), GRID_DAYS * GRID_UNITS);
    for (std::size_t i = 0; i < cells; i++) {
        char c = text[i];
        if (c >= '0' && c <= '5')
            grid->codes[i / GRID_UNITS][i % GRID_UNITS] = c - '0';
        else
            result = -1;
    }
    return result;
}
