/*
 * Keeps a course part's hours plan as a growable array of week runs, each holding its own heap
 * hours text, and converts it to and from the stored form and the planner's input. New weeks reach
 * a plan only through addDurationWeek and addDurationWeeks, which keep entries in rising,
 * non-overlapping week order and merge a week into the last run when it follows it with the same
 * text. parseDurStr reads a document leniently, skipping and counting what it cannot use.
 * parseDurationInput builds into a scratch plan and replaces the target only when every segment
 * reads. Hours texts are valued by parseHoursSum, whose bounds, like those of readNumber, keep
 * every sum well below integer overflow.
 */
#include "model/durationdetail.h"

#include "model/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool weekInRange(int week)
{
    return week >= DURATION_FIRST_WEEK && week <= DURATION_LAST_WEEK;
}

// Reads a run of digits at text[pos] into value; false when there is none or
// it exceeds limit (reading stops there, so no overflow is possible).
bool readNumber(std::string_view text, size_t &pos, int limit, int &value)
{
    if (pos >= text.size() || !isDigit(text[pos]))
        return false;
    value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        // value was at most limit before this step, so with limits of 52 or 999 it stays below
        // 10000 here; "530" read against 52 stops at 53 and fails.
        if (value > limit)
            return false;
        pos++;
    }
    return true;
}

void skipSpaces(std::string_view text, size_t &pos)
{
    while (pos < text.size() && isSpace(text[pos]))
        pos++;
}

// "first-last" or, when allowSingle, one week number; spaces around the
// numbers are allowed, anything else fails. Weeks must lie in 0..52.
bool parseWeekRange(std::string_view text, bool allowSingle, int &first, int &last)
{
    size_t pos = 0;
    // Example: " 1 - 15 " gives 1..15, and "7" gives 7..7 when allowSingle; first may exceed last,
    // and addDurationWeeks then adds nothing.
    skipSpaces(text, pos);
    if (!readNumber(text, pos, DURATION_LAST_WEEK, first))
        return false;
    skipSpaces(text, pos);
    if (pos == text.size()) {
        if (!allowSingle)
            return false;
        last = first;
        return true;
    }
    if (text[pos] != '-')
        return false;
    pos++;
    skipSpaces(text, pos);
    if (!readNumber(text, pos, DURATION_LAST_WEEK, last))
        return false;
    skipSpaces(text, pos);
    return pos == text.size();
}

void appendEntry(std::string &out, const DurationEntry &entry, bool shortSingleWeek)
{
    if (!out.empty())
        out += ',';
    out += std::to_string(entry.fromWeek);
    // With shortSingleWeek a one-week entry prints as "11:4"; the stored form always keeps both
    // ends, "11-11:4".
    if (!shortSingleWeek || entry.fromWeek != entry.toWeek) {
        out += '-';
        out += std::to_string(entry.toWeek);
    }
    out += ':';
    // A NULL text leaves the entry as its weeks and a colon with nothing after it.
    if (entry.hours)
        out += entry.hours;
}

} // namespace

void initDurationDetail(DurationDetail *plan)
{
    if (!plan)
        return;
    plan->capacity = 0;
    plan->count = 0;
    plan->entries = nullptr;
}

void freeDurationDetail(DurationDetail *plan)
{
    if (!plan)
        return;
    for (int i = 0; i < plan->count; i++)
        std::free(plan->entries[i].hours);
    std::free(plan->entries);
    // Resetting after the frees leaves the plan empty and reusable, with no pointer to the
    // released array.
    initDurationDetail(plan);
}

void copyDurationDetail(DurationDetail *destination, const DurationDetail *source)
{
    // Copying a plan onto itself does nothing; otherwise the destination's old entries and texts
    // are released first, so a NULL or empty source leaves it empty.
    if (!destination || destination == source)
        return;
    freeDurationDetail(destination);
    if (!source || source->count <= 0)
        return;
    // The copy keeps the source's spare room but is never smaller than its count.
    int capacity = source->capacity > source->count ? source->capacity : source->count;
    destination->entries = static_cast<DurationEntry *>(checkedCalloc(static_cast<size_t>(capacity), sizeof(DurationEntry)));
    destination->capacity = capacity;
    destination->count = source->count;
    for (int i = 0; i < source->count; i++) {
        destination->entries[i].fromWeek = source->entries[i].fromWeek;
        destination->entries[i].toWeek = source->entries[i].toWeek;
        destination->entries[i].hours = dupText(source->entries[i].hours);
    }
}

void growDurationDetail(DurationDetail *plan, int n)
{
    if (!plan || n <= 0)
        return;
    // Example: capacity 3 and n 3 give a zeroed array of 6 slots; count is unchanged.
    int capacity = plan->capacity + n;
    auto *entries = static_cast<DurationEntry *>(checkedCalloc(static_cast<size_t>(capacity), sizeof(DurationEntry)));
    // The texts move with their entries: the old array only held pointers.
    if (plan->count > 0)
        std::memcpy(entries, plan->entries, sizeof(DurationEntry) * static_cast<size_t>(plan->count));
    std::free(plan->entries);
    plan->entries = entries;
    plan->capacity = capacity;
}

int addDurationWeek(DurationDetail *plan, int week, const char *hours)
{
    // A text of 0 hours returns 0 before the plan is checked, so even a NULL plan gets 0 rather
    // than -1 here.
    if (!hours || hours[0] == '\0' || hours[0] == '0')
        return 0;
    if (!plan || !weekInRange(week))
        return -1;
    if (plan->count == 0) {
        // The first entry brings the array to at least 3 slots.
        if (plan->capacity < 3)
            growDurationDetail(plan, 3 - plan->capacity);
        plan->entries[0] = DurationEntry{week, week, dupText(hours)};
        plan->count = 1;
        return 0;
    }
    DurationEntry &last = plan->entries[plan->count - 1];
    // Weeks must rise: after a last entry 1-15, week 15 or lower is refused, week 16 with the same
    // text makes it 1-16, and week 18, or 16 with another text, starts a new entry.
    if (week < last.toWeek + 1)
        return -1;
    if (week == last.toWeek + 1 && last.hours && std::strcmp(last.hours, hours) == 0) {
        last.toWeek = week;
        return 0;
    }
    if (plan->count >= plan->capacity)
        growDurationDetail(plan, 3);
    plan->entries[plan->count++] = DurationEntry{week, week, dupText(hours)};
    return 0;
}

int addDurationWeeks(DurationDetail *plan, int firstWeek, int lastWeek, const char *hours)
{
    if (firstWeek > lastWeek)
        return 0;
    // Checked before the loop so that no range, however wild, makes it long.
    if (!weekInRange(firstWeek) || !weekInRange(lastWeek))
        return -1;
    if (addDurationWeek(plan, firstWeek, hours) != 0)
        return -1;
    // Each later week would follow the entry the first one ended in, with
    // its very text, and only extend it: the entry takes them all at once
    // (a document holds a range like this for every course part).
    if (hours && hours[0] != '\0' && hours[0] != '0')
        plan->entries[plan->count - 1].toWeek = lastWeek;
    return 0;
}

const char *findDurationEntry(const DurationDetail *plan, int week, int *firstWeek, int *lastWeek)
{
    if (!plan)
        return nullptr;
    for (int i = 0; i < plan->count; i++) {
        const DurationEntry &entry = plan->entries[i];
        if (week >= entry.fromWeek && week <= entry.toWeek) {
            if (firstWeek)
                *firstWeek = entry.fromWeek;
            if (lastWeek)
                *lastWeek = entry.toWeek;
            return entry.hours;
        }
    }
    return nullptr;
}

const char *getHoursTextForWeek(const DurationDetail *plan, int week)
{
    return findDurationEntry(plan, week, nullptr, nullptr);
}

int getHoursForWeek(const DurationDetail *plan, int week)
{
    return getHoursValue(getHoursTextForWeek(plan, week));
}

int getTotalHours(const DurationDetail *plan)
{
    if (!plan)
        return 0;
    int total = 0;
    for (int i = 0; i < plan->count; i++) {
        const DurationEntry &entry = plan->entries[i];
        // Example: 1-15:"2+2" and 16-20:"3" give 15*4 + 5*3 = 75; an entry ending before its start
        // adds nothing.
        if (entry.toWeek >= entry.fromWeek)
            total += (entry.toWeek - entry.fromWeek + 1) * getHoursValue(entry.hours);
    }
    return total;
}

int getHoursValue(const char *hours)
{
    if (!hours)
        return 0;
    int value = parseHoursSum(hours, 0);
    // A malformed text gives -1, which is counted as 0.
    return value < 0 ? 0 : value;
}

int parseHoursSum(const char *text, int sum)
{
    // A sum carried in is held to the same bound as the text's own, so the
    // additions below can never overflow.
    if (!text || sum < 0 || sum > MAX_HOURS_SUM)
        return -1;
    std::string s(text);
    size_t pos = 0;
    for (;;) {
        skipSpaces(s, pos);
        int n = 0;
        // Example: "2 + 3" gives 5; an empty text or a trailing "+" returns the sum so far, while
        // "2++3", "+3" or "2x" give -1.
        if (pos < s.size()) {
            if (!isDigit(s[pos]) || !readNumber(s, pos, MAX_HOURS_NUMBER, n))
                return -1;
        }
        sum += n;
        if (sum > MAX_HOURS_SUM)
            return -1;
        skipSpaces(s, pos);
        if (pos >= s.size())
            return sum;
        if (s[pos] != '+')
            return -1;
        pos++;
        if (pos >= s.size())
            return sum;
    }
}

std::vector<int> splitHoursText(const char *hours)
{
    std::vector<int> lengths;
    if (getHoursValue(hours) <= 0)
        return lengths;
    // The text is well formed here (its value is positive), so each number
    // is a digit run after optional spaces.
    std::string s(hours);
    size_t pos = 0;
    for (;;) {
        skipSpaces(s, pos);
        int n = 0;
        // Example: "2+0+3" gives {2, 3}; a 0 is dropped, and a trailing "+" ends the loop.
        if (readNumber(s, pos, MAX_HOURS_NUMBER, n) && n > 0)
            lengths.push_back(n);
        size_t plus = s.find('+', pos);
        if (plus == std::string::npos || plus + 1 >= s.size())
            break;
        pos = plus + 1;
    }
    return lengths;
}

std::string formatDurStr(const DurationDetail *plan)
{
    std::string out;
    if (!plan)
        return out;
    for (int i = 0; i < plan->count; i++)
        appendEntry(out, plan->entries[i], false);
    return out;
}

int parseDurStr(DurationDetail *plan, const char *text)
{
    if (!plan)
        return 0;
    freeDurationDetail(plan);
    if (!text)
        return 0;
    // Segments are looked at in place; only the hours texts are copied.
    std::string_view s(text);
    bool haveWeeks = false;
    bool badWeeks = false;  // the hours after weeks that did not read go with them
    int skipped = 0;
    int first = 0;
    int last = 0;
    size_t start = 0;
    // Using <= lets a text ending in "," be seen with a final empty segment. Example:
    // "1-15:2+2,16-20:3" yields "1-15" and "16-20", each ended by ':' and read as weeks, and "2+2"
    // and "3", read as their hours.
    while (start <= s.size()) {
        size_t end = s.find_first_of(":,", start);
        std::string_view segment = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A segment ended by ':' is always a week range; a failed one sets badWeeks, so the hours
        // after it are dropped without being counted a second time.
        if (end != std::string_view::npos && s[end] == ':') {
            haveWeeks = parseWeekRange(segment, true, first, last);
            badWeeks = !haveWeeks;
            if (badWeeks)
                skipped++;
        } else if (haveWeeks) {
            // A later segment repeating weeks already planned is refused by
            // addDurationWeeks, and one that adds no week (backward weeks,
            // hours of 0) adds nothing; the document is read as far as it
            // goes, and each is counted.
            int before = plan->count;
            int lastBefore = before > 0 ? plan->entries[before - 1].toWeek : 0;
            std::string hours(segment);
            // Nothing added is detected by comparing the entry count and the last entry's end with
            // their values before the call.
            if (addDurationWeeks(plan, first, last, hours.c_str()) != 0 ||
                (plan->count == before && (before == 0 || plan->entries[before - 1].toWeek == lastBefore)))
                skipped++;
            haveWeeks = false;
        } else if (badWeeks) {
            badWeeks = false;
        } else if (!segment.empty()) {
            skipped++;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (skipped > 0)
        std::printf("Hours plan '%s' names weeks that cannot be read or lie outside %d-%d; they are skipped.\n", text,
                    DURATION_FIRST_WEEK, DURATION_LAST_WEEK);
    return skipped;
}

std::string formatDurationText(const DurationDetail *plan, int firstWeek, int lastWeek)
{
    std::string out;
    if (!plan)
        return out;
    if (plan->count == 1) {
        const DurationEntry &entry = plan->entries[0];
        // Week 0 at either end also matches, so a modular course's single 0-0 entry shows as its
        // hours alone, such as "30".
        if ((entry.fromWeek == firstWeek || entry.fromWeek == 0) && (entry.toWeek == lastWeek || entry.toWeek == 0))
            return entry.hours ? entry.hours : "";
    }
    for (int i = 0; i < plan->count; i++)
        appendEntry(out, plan->entries[i], true);
    return out;
}

int parseDurationSegment(DurationDetail *plan, const std::string &segment)
{
    if (segment.empty())
        return -1;
    size_t colon = segment.find(':');
    // Exactly one colon with text on both sides is required: ":2", "3:" and "1:2:3" fail.
    if (colon == std::string::npos || segment.find(':', colon + 1) != std::string::npos)
        return -1;
    if (colon == 0 || colon == segment.size() - 1)
        return -1;
    size_t dash = segment.find('-');
    // A dash may not open the segment or stand just before the colon, so "-3:2" and "3-:2" fail
    // before the weeks are read.
    if (dash == 0 || (dash != std::string::npos && dash + 1 == colon))
        return -1;
    std::string hours = segment.substr(colon + 1);
    // Hours whose value is below 1, malformed ones included, make the segment fail rather than add
    // nothing.
    if (getHoursValue(hours.c_str()) < 1)
        return -1;
    int first = 0;
    int last = 0;
    if (!parseWeekRange(segment.substr(0, colon), true, first, last))
        return -1;
    return addDurationWeeks(plan, first, last, hours.c_str()) == 0 ? 0 : -1;
}

int parseDurationInput(DurationDetail *plan, const char *text, int firstWeek, int lastWeek)
{
    if (!plan || !text)
        return -1;
    DurationDetail fresh{};
    std::string s(text);
    // Without a colon the whole text is one hours value for the part's weeks: "2+2" with weeks
    // 1..15 gives 1-15:2+2.
    if (s.find(':') == std::string::npos) {
        if (getHoursValue(text) < 1)
            return -1;
        if (addDurationWeeks(&fresh, firstWeek, lastWeek, text) != 0) {
            freeDurationDetail(&fresh);
            return -1;
        }
    } else {
        size_t start = 0;
        for (;;) {
            size_t end = s.find(',', start);
            std::string segment = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Any bad segment discards everything built so far, so plan stays as it was.
            if (parseDurationSegment(&fresh, segment) != 0) {
                freeDurationDetail(&fresh);
                return -1;
            }
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    // The fresh plan's entries become the plan's own.
    freeDurationDetail(plan);
    *plan = fresh;
    return 0;
}
