#include "storage/xmlreader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/calendar.h"
#include "model/durationdetail.h"
#include "model/memory.h"
#include "model/options.h"
#include "storage/xmlformat.h"

namespace {

// pugixml's defaults, with two changes: a line break inside a note stays
// exactly as written (no end-of-line folding, so a note saved with "\r\n"
// reads back the same), and a note made only of blanks is kept.
constexpr unsigned int PARSE_FLAGS = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

// Settings a document without them gets.
constexpr int DEFAULT_SCHOOL_YEAR = 2006;
// What the editors let a planner enter: a programme's years and a room's
// seats.
constexpr int MAX_PROGRAM_YEARS = 9;
constexpr int MAX_ROOM_SEATS = 9999;

// Ids a section has taken, to refuse a record whose id an earlier one holds
// (two rooms with one id are two rooms nobody can tell apart: lessons,
// tutors and the optimiser would book them as one). Small ids, the usual
// ones, go in a bit map.
class IdSet {
public:
    // false when the id was there already
    bool insert(int id)
    {
        if (id >= 0 && id < SMALL_LIMIT) {
            auto index = static_cast<std::size_t>(id);
            if (index >= small_.size())
                small_.resize(std::max<std::size_t>(index + 1, small_.size() * 2), false);
            if (small_[index])
                return false;
            small_[index] = true;
            return true;
        }
        return rest_.insert(id).second;
    }
    bool contains(int id) const
    {
        if (id >= 0 && id < SMALL_LIMIT) {
            auto index = static_cast<std::size_t>(id);
            return index < small_.size() && small_[index];
        }
        return rest_.count(id) > 0;
    }

private:
    static constexpr int SMALL_LIMIT = 1 << 22;
    std::vector<bool> small_;
    std::unordered_set<int> rest_;
};

// Documents from this size on have their students and lessons read on
// threads of their own (below it, starting the threads costs more than
// they save).
std::atomic<std::size_t> parallelReadBytes{256 * 1024};

// State of one read, or of the part of it that runs on a thread of its own.
// Such a part keeps what it would print and the places of its examples,
// to be added in after the sections before it: the result, the report and
// the printed lines are the same as those of a read in document order.
struct Reader {
    const XmlReadTargets &targets;
    XmlProgress *progress;
    XmlReadReport &report;
    const XmlSourceDocument *source = nullptr;
    int turnPartCounter = 1;  // ids for turn parts stored without one
    int kind = XML_SECTION_COUNT;  // the section being read, for the counts of changed texts
    std::string *printed = nullptr;  // set: lines for standard output are kept here
    std::vector<std::ptrdiff_t> *exampleOffsets = nullptr;  // set: per loss kind, lines counted later
    std::atomic<int> *handled = nullptr;  // set: records handled, for the calling thread's progress
    // Ids of the rooms, tutors and groups read (set when the read takes
    // that section), for the references of the course tree.
    std::unique_ptr<IdSet> roomIds = nullptr, tutorIds = nullptr, groupIds = nullptr;
    // The turns and turn parts kept, with their elements, in document
    // order: their ids are made unique in the whole year once all are read.
    std::vector<std::pair<Turn *, pugi::xml_node>> turnsRead = {};
    std::vector<std::pair<TurnPart *, pugi::xml_node>> turnPartsRead = {};
};

// Whether `ids` (when there is such a set) lacks any id of the list.
bool namesMissing(const IdSet *ids, const IntList &list)
{
    if (!ids)
        return false;
    for (int i = 0; i < list.count; i++)
        if (!ids->contains(list.items[i]))
            return true;
    return false;
}

// A line for standard output, or kept for later.
[[gnu::format(printf, 2, 3)]] void say(Reader &r, const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    if (!r.printed) {
        std::vprintf(format, args);
        va_end(args);
        return;
    }
    std::va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        std::size_t at = r.printed->size();
        r.printed->resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(r.printed->data() + at, static_cast<std::size_t>(length) + 1, format, again);
        r.printed->resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
}

// Counts one loss and keeps the first few places.
void lose(Reader &r, XmlLossKind kind, pugi::xml_node node, int count = 1)
{
    XmlLoss &loss = r.report.losses[kind];
    loss.count += count;
    if (static_cast<int>(loss.examples.size()) >= XML_LOSS_EXAMPLES || !node)
        return;
    XmlLossExample example;
    example.element = node.type() == pugi::node_element ? node.name() : "text";
    example.id = node.attribute("id").value();
    // Lines are counted on the first call, which is not for two threads.
    if (r.exampleOffsets)
        r.exampleOffsets[kind].push_back(node.offset_debug());
    else
        example.line = r.source ? r.source->lineAt(node.offset_debug()) : 0;
    loss.examples.push_back(std::move(example));
}

// What a text conversion replaced, on the report.
void noteTextLoss(Reader &r, pugi::xml_node node, const TextConvLoss &loss)
{
    if (loss.invalid > 0) {
        r.report.invalidBytes += loss.invalid;
        lose(r, XML_LOSS_INVALID_UTF8, node);
    }
    if (loss.unmappable > 0) {
        r.report.changedTexts[r.kind]++;
        lose(r, XML_LOSS_CHANGED_TEXT, node);
    }
}

// A number as the document writes it: optional blanks, an optional sign,
// decimal digits, optional blanks. An empty text reads as 0, as it always
// has; anything else that is not such a number is refused, and so is a
// number past the int range (it used to be pulled to the nearest int, and
// two different ids could become one).
enum class NumberRead { Ok, Bad, OutOfRange };

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every number that is not a few plain digits.
NumberRead readNumberInFull(const char *text, int *value)
{
    const char *p = text;
    while (isBlank(*p))
        p++;
    if (*p == '\0') {
        *value = 0;
        return NumberRead::Ok;
    }
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return NumberRead::Bad;
    long long v = 0;
    bool over = false;
    for (; *p >= '0' && *p <= '9'; p++) {
        if (!over) {
            v = v * 10 + (*p - '0');
            over = v > 2147483648LL;
        }
    }
    while (isBlank(*p))
        p++;
    if (*p != '\0')
        return NumberRead::Bad;
    if (negative)
        v = -v;
    if (over || v > INT_MAX || v < INT_MIN)
        return NumberRead::OutOfRange;
    *value = static_cast<int>(v);
    return NumberRead::Ok;
}

// One to nine plain digits at p (no blank, no sign, so never past the int
// range); p is left after them. False for anything else.
[[gnu::always_inline]] inline bool plainDigits(const char *&p, int *value)
{
    unsigned v = static_cast<unsigned char>(*p) - '0';
    if (v >= 10)
        return false;
    for (int i = 1; i < 10; i++) {
        unsigned digit = static_cast<unsigned char>(p[i]) - '0';
        if (digit >= 10) {
            p += i;
            *value = static_cast<int>(v);
            return true;
        }
        v = v * 10 + digit;
    }
    return false;
}

// Almost every number in a document is a few plain digits: read here,
// inline.
[[gnu::always_inline]] inline NumberRead readNumber(const char *text, int *value)
{
    const char *end = text;
    int plain;
    if (plainDigits(end, &plain) && *end == '\0') {
        *value = plain;
        return NumberRead::Ok;
    }
    return readNumberInFull(text, value);
}

// The attribute names one kind of element is read for, in the order the
// writer puts them. `NAMES["id"]` is the index of "id", found at compile
// time, so a misspelt name does not build.
template <std::size_t N>
struct AttributeNames {
    static constexpr std::size_t size = N;
    std::string_view names[N];

    consteval std::size_t operator[](std::string_view name) const
    {
        for (std::size_t i = 0; i < N; i++)
            if (names[i] == name)
                return i;
        throw "not an attribute of this element";
    }
};
template <typename... T>
AttributeNames(T...) -> AttributeNames<sizeof...(T)>;

// Whether the zero-terminated `name` is entry I of the table. The
// comparison is unrolled over the known letters and stops at the first
// difference, so it never reads past the end of `name`.
template <const auto &NAMES, std::size_t I, std::size_t... K>
inline bool isName(const char *name, std::index_sequence<K...>)
{
    constexpr std::string_view expected = NAMES.names[I];
    return ((name[K] == expected[K]) && ...) && name[sizeof...(K)] == '\0';
}

template <const auto &NAMES, std::size_t I>
inline bool isName(const char *name)
{
    return isName<NAMES, I>(name, std::make_index_sequence<NAMES.names[I].size()>());
}

// The index of `name` in the table (its size when it is not there), trying
// entry `expected` first.
template <const auto &NAMES, std::size_t... I>
inline std::size_t indexOfName(const char *name, std::size_t expected, std::index_sequence<I...>)
{
    if (((expected == I && isName<NAMES, I>(name)) || ...))
        return expected;
    std::size_t found = sizeof...(I);
    ((isName<NAMES, I>(name) ? (found = I, true) : false) || ...);
    return found;
}

// The values of the attributes an element is read for, taken in one pass
// over its attributes (a full year has a quarter of a million). The writer
// puts them in the table's order, so they are first taken in that order,
// each name compared with one entry only; from the first attribute out of
// that order on, each name is looked up in the table (the one after the
// previous match first). An attribute named twice counts with its first
// value, as a lookup by name finds it; names the element is not read for
// are passed over.
template <const auto &NAMES>
class Attributes {
    static constexpr std::size_t N = NAMES.size;

public:
    explicit Attributes(pugi::xml_node node) : node_(node)
    {
        pugi::xml_attribute a = node.first_attribute();
        std::size_t expected = takeInOrder(a, std::make_index_sequence<N>());
        for (; a; a = a.next_attribute()) {
            std::size_t i = indexOfName<NAMES>(a.name(), expected, std::make_index_sequence<N>());
            if (i == N)
                continue;
            if (!values_[i])
                values_[i] = a.value();
            expected = i + 1;
        }
    }

    pugi::xml_node node() const { return node_; }
    // The value, or null when the element has no such attribute.
    const char *operator[](std::size_t i) const { return values_[i]; }
    // The value, or the empty text when the element has no such attribute.
    std::string_view text(std::size_t i) const { return values_[i] ? std::string_view(values_[i]) : std::string_view(); }

private:
    // Takes attributes while they follow the table; `a` is left at the
    // first that does not (or past the last), and the result is the entry
    // it was compared with. A missing attribute's name reads as empty,
    // which no entry is.
    template <std::size_t... I>
    std::size_t takeInOrder(pugi::xml_attribute &a, std::index_sequence<I...>)
    {
        std::size_t taken = 0;
        ((isName<NAMES, I>(a.name()) ? (values_[I] = a.value(), a = a.next_attribute(), ++taken, true) : false) &&
         ...);
        return taken;
    }

    pugi::xml_node node_;
    const char *values_[N] = {};
};

// What each element is read for, in the writer's order (older forms last).
constexpr AttributeNames PROPERTY{"id", "name"};
constexpr AttributeNames ROOM{"id", "name", "num_of_seats", "strict", "room_properties"};
constexpr AttributeNames TUTOR{"id", "name", "surname", "code", "password", "default_room"};
constexpr AttributeNames PROGRAM{"id", "name", "years", "code"};
constexpr AttributeNames BRANCH{"id", "name", "code", "year", "students", "groups", "program_id", "order"};
constexpr AttributeNames GROUP{"id", "name", "note", "branch_id", "size"};
constexpr AttributeNames STUDENT{"id", "name", "surname", "enrol_num", "code", "year", "group_id", "course_id"};
constexpr AttributeNames LESSON{"id",       "course_id", "turn_part_id", "day",   "units_in_day",
                                "duration", "room_id",   "period",       "locked"};
constexpr AttributeNames TURN_PART{"id", "display_name", "use_cust_stud_num", "actual_students", "groups"};
constexpr AttributeNames TURN{"id", "room_id", "tutors"};
constexpr AttributeNames COURSE_PART{"type", "period", "dur_str", "prerequisites", "begin_date", "end_date", "duration"};
constexpr AttributeNames COURSE{"id", "name", "type", "code", "selectable", "order", "branches"};
constexpr AttributeNames RESERVATION{"period", "weektable"};

// A number attribute; one that does not read is reported and reads as a
// missing one.
template <const auto &NAMES>
[[gnu::always_inline]] inline int number(Reader &r, const Attributes<NAMES> &at, std::size_t i, int missing = 0)
{
    const char *text = at[i];
    if (!text)
        return missing;
    int value;
    if (readNumber(text, &value) == NumberRead::Ok)
        return value;
    lose(r, XML_LOSS_BAD_NUMBER, at.node());
    return missing;
}

// A record's "id": false when the record is to be left out (an id past the
// int range names nothing the rest of the year can refer to).
template <const auto &NAMES>
bool idAttr(Reader &r, const Attributes<NAMES> &at, std::size_t i, int *id)
{
    *id = 0;
    const char *text = at[i];
    if (!text)
        return true;
    switch (readNumber(text, id)) {
    case NumberRead::Ok:
        // The next id of every kind is the largest plus one: no id can
        // follow INT_MAX, and a year holding it would hand out an id that
        // overflows.
        if (*id == INT_MAX) {
            lose(r, XML_LOSS_ID_OUT_OF_RANGE, at.node());
            return false;
        }
        return true;
    case NumberRead::OutOfRange:
        lose(r, XML_LOSS_ID_OUT_OF_RANGE, at.node());
        return false;
    case NumberRead::Bad:
        lose(r, XML_LOSS_BAD_NUMBER, at.node());
        *id = 0;
        return true;
    }
    return true;
}

// A record's id, refused when out of range or when an earlier record of
// the section holds it.
template <const auto &NAMES>
bool uniqueId(Reader &r, const Attributes<NAMES> &at, std::size_t i, IdSet &taken, int *id)
{
    if (!idAttr(r, at, i, id))
        return false;
    if (!taken.insert(*id)) {
        say(r, "  -- element with id '%i' already exists!\n", *id);
        lose(r, XML_LOSS_DUPLICATE_ID, at.node());
        return false;
    }
    return true;
}

template <std::size_t F, const auto &NAMES>
void fixedText(Reader &r, char (&field)[F], const Attributes<NAMES> &at, std::size_t i)
{
    TextConvLoss loss;
    if (copyTextFromXml(field, F, at[i], &loss)) {
        r.report.cutTexts++;
        lose(r, XML_LOSS_CUT_TEXT, at.node());
    }
    if (loss.any())
        noteTextLoss(r, at.node(), loss);
}

// A text of the document, with what its conversion replaced reported.
std::string readText(Reader &r, pugi::xml_node node, std::string_view utf8)
{
    TextConvLoss loss;
    std::string text = textFromXml(utf8, &loss);
    noteTextLoss(r, node, loss);
    return text;
}

// An optional text: absent when the attribute is missing.
template <const auto &NAMES>
void heapText(Reader &r, HeapText &field, const Attributes<NAMES> &at, std::size_t i)
{
    if (at[i])
        field = readText(r, at.node(), at[i]);
    else
        field.reset();
}

// Room properties and prerequisites; ids no property has are dropped.
template <const auto &NAMES>
void propertyIds(Reader &r, const Attributes<NAMES> &at, std::size_t i, IntList *list)
{
    int leftOut = parsePropertyIds(r.targets.roomProperties, at.text(i), list);
    if (leftOut > 0)
        lose(r, XML_LOSS_UNKNOWN_PROPERTY, at.node(), leftOut);
}

// The week range of a "period" attribute, pulled into 1..52; false when the
// attribute is missing or not a range. With `unreadable` given, a range that
// runs backwards is no range either (a lesson of weeks 30-20 would be shown
// in no week at all), and `unreadable` is set for a range that is written
// but does not read: its record then takes other weeks than the file holds,
// which the planner must hear of.
bool weekRange(const char *text, int *first, int *last, bool *unreadable = nullptr, bool *clipped = nullptr)
{
    if (!text)
        return false;
    int from = 0, to = 0;
    // The writer's shape, plain digits around a "-", read inline; anything
    // else by the general rules.
    const char *p = text;
    bool read = (plainDigits(p, &from) && *p == '-' && plainDigits(++p, &to) && *p == '\0') ||
                parseRange(text, &from, &to) == 0;
    if (!read || (unreadable && from > to)) {
        if (unreadable && *text)
            *unreadable = true;
        return false;
    }
    *first = clipWeek(from);
    *last = clipWeek(to);
    if (clipped && (*first != from || *last != to))
        *clipped = true;
    return true;
}

void section(Reader &r, const char *captionKey, int total)
{
    if (r.progress)
        r.progress->beginSection(captionKey, total);
}

void counter(Reader &r, int number, int total)
{
    if (r.handled)
        r.handled->store(number, std::memory_order_relaxed);
    else if (r.progress)
        r.progress->record(number, total);
}

int countChildren(pugi::xml_node node)
{
    int n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            n++;
    return n;
}

// ---------------------------------------------------------------- settings

void readSettings(Reader &r, pugi::xml_node root, int *basic)
{
    *basic = std::string_view(root.child("creator").attribute("mode").value()) == "basic";

    pugi::xml_node settings = root.child("settings");
    int year = DEFAULT_SCHOOL_YEAR;
    pugi::xml_attribute yearAttribute = settings.attribute("year");
    // Years far outside any calendar would only make the date arithmetic
    // wander; such a value, or one that does not read, is replaced by the
    // default, and the planner hears of it.
    if (yearAttribute) {
        int value = 0;
        if (readNumber(yearAttribute.value(), &value) == NumberRead::Ok && value >= 1 && value <= 9999)
            year = value;
        else
            lose(r, XML_LOSS_VALUE_REPLACED, settings);
    }
    schoolYear = year;
    winterFromDay = 1, winterFromMonth = 10, winterToDay = 15, winterToMonth = 1;
    summerFromDay = 15, summerFromMonth = 2, summerToDay = 31, summerToMonth = 5;
    pugi::xml_attribute winter = settings.attribute("winter_semester");
    pugi::xml_attribute summer = settings.attribute("summer_semester");
    if (winter &&
        parseSemester(winter.value(), &winterFromDay, &winterFromMonth, &winterToDay, &winterToMonth) != 0)
        lose(r, XML_LOSS_VALUE_REPLACED, settings);
    if (summer &&
        parseSemester(summer.value(), &summerFromDay, &summerFromMonth, &summerToDay, &summerToMonth) != 0)
        lose(r, XML_LOSS_VALUE_REPLACED, settings);
    // A winter start that does not exist in that year (31.2.) would leave
    // the week calendar where it was; the default start is used instead.
    if (setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear) != 0) {
        winterFromDay = 1, winterFromMonth = 10;
        setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear);
        lose(r, XML_LOSS_VALUE_REPLACED, settings);
    }
}

// The list becomes the section's children in order. Ids must be positive
// and unique: rooms and course parts refer to entries by id alone.
void readPropertyList(Reader &r, pugi::xml_node sectionNode, PropertyList *list)
{
    if (!sectionNode || !list)
        return;
    int n = countChildren(sectionNode);
    clearPropertyList(list);
    if (list->capacity < n)
        increasePropertyListCapacity(list, n - list->capacity);
    for (pugi::xml_node child = sectionNode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        Attributes<PROPERTY> at(child);
        int id = 0;
        if (!idAttr(r, at, PROPERTY["id"], &id))
            continue;
        if (id <= 0 || getPropertyNameById(list, id)) {
            say(r, "  --- format warning [property id '%d' left out]\n", id);
            lose(r, id <= 0 ? XML_LOSS_BAD_NUMBER : XML_LOSS_DUPLICATE_ID, child);
            continue;
        }
        PropertyEntry &entry = list->entries[list->count++];
        entry.id = id;
        std::string name = readText(r, child, at.text(PROPERTY["name"]));
        entry.name = dupText(name.c_str());
    }
}

// ---------------------------------------------------------------- records

// Text between elements that is more than layout (comments and processing
// instructions count as layout too).
bool isBlankText(pugi::xml_node node)
{
    if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata)
        return true;
    for (const char *p = node.value(); *p; p++)
        if (!isBlank(*p))
            return false;
    return true;
}

// Children of a course-tree element other than the kind `tag` names are
// not read; they are reported.
void reportStrangers(Reader &r, pugi::xml_node node, std::string_view tag)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element ? child.name() != tag : !isBlankText(child))
            lose(r, XML_LOSS_WRONG_ELEMENT, child);
    }
}

// A note for a cell outside the week grid has nowhere to go: the reader
// skips it, and the planner hears of it.
void reportNotesOutsideTheGrid(Reader &r, pugi::xml_node comment)
{
    for (pugi::xml_node note = comment.first_child(); note; note = note.next_sibling()) {
        if (note.type() != pugi::node_element)
            continue;
        int day = note.attribute("day").as_int();
        int unit = note.attribute("units_in_day").as_int();
        if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
            lose(r, XML_LOSS_WRONG_ELEMENT, note);
    }
}

// Blocked periods and notes of a room, tutor or group, with what did not
// fit reported.
void periodsOf(Reader &r, pugi::xml_node node, PeriodGridList *reservations, PeriodGridList *comments)
{
    TextConvLoss notes;
    XmlPeriodIssues issues;
    int dropped = readReservationsAndComments(node, reservations, comments, &notes, &issues);
    if (dropped > 0)
        lose(r, XML_LOSS_PERIOD_DROPPED, node, dropped);
    if (issues.gridCells > 0)
        lose(r, XML_LOSS_GRID_CELLS, node, issues.gridCells);
    if (issues.shared > 0)
        lose(r, XML_LOSS_PERIOD_SHARED, node, issues.shared);
    if (issues.weeksChanged > 0)
        lose(r, XML_LOSS_WEEKS_CHANGED, node, issues.weeksChanged);
    noteTextLoss(r, node, notes);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        std::string_view name = child.name();
        if (child.type() == pugi::node_element ? name != "reservation" && name != "comment"
                                               : !isBlankText(child))
            lose(r, XML_LOSS_WRONG_ELEMENT, child);
        else if (name == "comment")
            reportNotesOutsideTheGrid(r, child);
    }
}

bool readRoom(Reader &r, pugi::xml_node node, Room *room, IdSet &taken)
{
    Attributes<ROOM> at(node);
    int id;
    if (!uniqueId(r, at, ROOM["id"], taken, &id))
        return false;
    // The slot's own lists are emptied and reused; every field is set below.
    clearRoom(room);
    room->weekGrid = nullptr;
    room->id = id;
    fixedText(r, room->name, at, ROOM["name"]);
    room->num_of_seats = number(r, at, ROOM["num_of_seats"]);
    room->strict = number(r, at, ROOM["strict"]);
    propertyIds(r, at, ROOM["room_properties"], &room->room_properties);
    periodsOf(r, node, &room->reservations, &room->comments);
    return true;
}

bool readTutor(Reader &r, pugi::xml_node node, Tutor *tutor, IdSet &taken)
{
    Attributes<TUTOR> at(node);
    int id;
    if (!uniqueId(r, at, TUTOR["id"], taken, &id))
        return false;
    initTutor(tutor);
    tutor->id = id;
    fixedText(r, tutor->name, at, TUTOR["name"]);
    fixedText(r, tutor->surname, at, TUTOR["surname"]);
    heapText(r, tutor->code, at, TUTOR["code"]);
    heapText(r, tutor->password, at, TUTOR["password"]);
    tutor->default_room = number(r, at, TUTOR["default_room"]);
    periodsOf(r, node, &tutor->reservations, &tutor->comments);
    return true;
}

bool readProgram(Reader &r, pugi::xml_node node, StudyProgram *program, IdSet &taken)
{
    Attributes<PROGRAM> at(node);
    int id;
    if (!uniqueId(r, at, PROGRAM["id"], taken, &id))
        return false;
    initStudyProgram(program);
    program->id = id;
    fixedText(r, program->name, at, PROGRAM["name"]);
    // The editors and the exports take 1 to 9 years; a programme of two
    // million years would have the export write that many year blocks.
    program->years = number(r, at, PROGRAM["years"]);
    if (program->years < 1 || program->years > MAX_PROGRAM_YEARS) {
        program->years = std::clamp(program->years, 1, MAX_PROGRAM_YEARS);
        lose(r, XML_LOSS_VALUE_REPLACED, node);
    }
    heapText(r, program->code, at, PROGRAM["code"]);
    return true;
}

bool readBranch(Reader &r, pugi::xml_node node, Branch *branch, int position, IdSet &taken)
{
    Attributes<BRANCH> at(node);
    int id;
    if (!uniqueId(r, at, BRANCH["id"], taken, &id))
        return false;
    initBranch(branch);
    branch->id = id;
    fixedText(r, branch->name, at, BRANCH["name"]);
    fixedText(r, branch->code, at, BRANCH["code"]);
    branch->year = number(r, at, BRANCH["year"]);
    branch->students = number(r, at, BRANCH["students"]);
    branch->groups = number(r, at, BRANCH["groups"]);
    branch->program_id = number(r, at, BRANCH["program_id"]);
    branch->order = number(r, at, BRANCH["order"]);
    if (branch->order <= 0)
        branch->order = position;
    return true;
}

bool readGroup(Reader &r, pugi::xml_node node, Group *group, IdSet &taken)
{
    Attributes<GROUP> at(node);
    int id;
    if (!uniqueId(r, at, GROUP["id"], taken, &id))
        return false;
    initGroup(group);
    group->id = id;
    fixedText(r, group->name, at, GROUP["name"]);
    fixedText(r, group->note, at, GROUP["note"]);
    group->branch_id = number(r, at, GROUP["branch_id"]);
    group->size = number(r, at, GROUP["size"]);
    if (group->size < 0 || group->size > MAX_ROOM_SEATS)
        lose(r, XML_LOSS_GROUP_TOO_LARGE, node);
    periodsOf(r, node, &group->reservations, &group->comments);
    return true;
}

bool readStudent(Reader &r, pugi::xml_node node, Student *student, IdSet &taken)
{
    Attributes<STUDENT> at(node);
    int id;
    if (!uniqueId(r, at, STUDENT["id"], taken, &id))
        return false;
    // The slot's own lists are emptied and reused; every field is set below.
    clearStudent(student);
    student->id = id;
    fixedText(r, student->name, at, STUDENT["name"]);
    fixedText(r, student->surname, at, STUDENT["surname"]);
    student->enrol_num = number(r, at, STUDENT["enrol_num"]);
    fixedText(r, student->code, at, STUDENT["code"]);
    student->year = number(r, at, STUDENT["year"]);
    parseIntList(at.text(STUDENT["group_id"]), &student->group_id);
    parseIntList(at.text(STUDENT["course_id"]), &student->course_id);
    return true;
}

// The course part of the course `courseId` in `courses` (the map being
// read, not necessarily the open year's) whose turns hold the turn part.
const CoursePart *partHoldingTurnPart(const Map *courses, int courseId, int turnPartId)
{
    const Course *course = courses ? static_cast<const Course *>(GetElementById(courses, courseId)) : nullptr;
    if (!course)
        return nullptr;
    for (int p = 0; p < course->courseParts.count; p++) {
        const auto *part = static_cast<const CoursePart *>(course->courseParts.elements[p]);
        for (int t = 0; t < part->turns.count; t++)
            if (MapContainsId(&static_cast<const Turn *>(part->turns.elements[t])->turnParts, turnPartId))
                return part;
    }
    return nullptr;
}

// A lesson outside the day's grid would be drawn and checked past the ends of
// every week grid; it is left out. A lesson stored without its weeks takes
// the whole year and `partWeeks` is set: it is to take the weeks of its
// course part once the courses are read.
bool readLesson(Reader &r, pugi::xml_node node, ScheduleEntity *lesson, bool *refused, bool *partWeeks)
{
    Attributes<LESSON> at(node);
    int id;
    // Nothing names a lesson but the grid: one with the top id is kept and
    // given a free id, as a repeated one is.
    const char *idText = at[LESSON["id"]];
    bool topId = idText && readNumber(idText, &id) == NumberRead::Ok && id == INT_MAX;
    if (!topId && !idAttr(r, at, LESSON["id"], &id)) {
        *refused = true;
        return false;
    }
    initScheduleEntity(lesson);
    lesson->id = id;
    lesson->course_id = number(r, at, LESSON["course_id"]);
    lesson->turn_part_id = number(r, at, LESSON["turn_part_id"]);
    lesson->day = number(r, at, LESSON["day"]);
    lesson->units_in_day = number(r, at, LESSON["units_in_day"]);
    lesson->duration = number(r, at, LESSON["duration"]);
    lesson->room_id = number(r, at, LESSON["room_id"]);
    bool unreadableWeeks = false, clipped = false;
    bool hasWeeks =
        weekRange(at[LESSON["period"]], &lesson->fromWeek, &lesson->toWeek, &unreadableWeeks, &clipped);
    if (unreadableWeeks)
        lose(r, XML_LOSS_BAD_NUMBER, node);
    if (clipped)
        lose(r, XML_LOSS_WEEKS_CHANGED, node);
    lesson->locked = number(r, at, LESSON["locked"]);
    // Older documents listed the lesson's groups here too; the turn part
    // holds them now, so "groups" is not read.
    if (lesson->day < 0 || lesson->day >= GRID_DAYS || lesson->units_in_day < 0 ||
        lesson->units_in_day >= GRID_UNITS || lesson->duration < 1 ||
        lesson->duration > GRID_UNITS - lesson->units_in_day)
        return false;
    if (!hasWeeks) {
        lesson->fromWeek = 1;
        lesson->toWeek = WEEKS_IN_YEAR;
        *partWeeks = true;
    }
    return true;
}

// Lessons stored without their weeks take the weeks of the course part that
// holds them; a lesson whose turn part is gone keeps the whole year, so the
// planner can see and delete it.
void givePartWeeks(const Map *courses, ScheduleEntity *lessons, const std::vector<int> &slots)
{
    for (int slot : slots) {
        ScheduleEntity &lesson = lessons[slot];
        if (const CoursePart *part = partHoldingTurnPart(courses, lesson.course_id, lesson.turn_part_id)) {
            lesson.fromWeek = part->fromWeek;
            lesson.toWeek = part->toWeek;
        }
    }
}

// ---------------------------------------------------------------- course tree

// A second element with an id its parent already holds is not kept; the line
// is the one the course maps print for a duplicate id.
bool duplicate(Reader &r, pugi::xml_node node, const Map *map, int id)
{
    if (!MapContainsId(map, id))
        return false;
    say(r, "  -- element with id '%i' already exists!\n", id);
    lose(r, XML_LOSS_DUPLICATE_ID, node);
    return true;
}

// A turn part stored without an id takes the next number of the read, and
// it does so even inside an element that is then refused as a duplicate:
// later id-less turn parts, and the lessons that name them by number, must
// get the numbers the whole document gives them, not numbers shifted by
// the refused copy. These walk a refused element the way the readers below
// walk a kept one and only count.
// Whether readTurnPart would give the turn part a number of the counter: no
// "id", 0, or one that does not read as a number (it reads as 0 there); an
// id past the int range leaves the turn part out without a number.
bool takesCounterNumber(pugi::xml_node turnPart)
{
    pugi::xml_attribute a = turnPart.attribute("id");
    if (!a)
        return true;
    int id = 0;
    switch (readNumber(a.value(), &id)) {
    case NumberRead::Ok:
        return id == 0;
    case NumberRead::Bad:
        return true;
    case NumberRead::OutOfRange:
        return false;
    }
    return false;
}

void countIdlessTurnParts(Reader &r, pugi::xml_node turnNode)
{
    for (pugi::xml_node child = turnNode.child("turn_part"); child; child = child.next_sibling("turn_part"))
        if (takesCounterNumber(child))
            r.turnPartCounter++;
}

void countIdlessTurnPartsOfPart(Reader &r, pugi::xml_node partNode)
{
    for (pugi::xml_node child = partNode.child("turn"); child; child = child.next_sibling("turn"))
        countIdlessTurnParts(r, child);
}

void countIdlessTurnPartsOfCourse(Reader &r, pugi::xml_node courseNode)
{
    for (pugi::xml_node child = courseNode.child("course_part"); child; child = child.next_sibling("course_part"))
        countIdlessTurnPartsOfPart(r, child);
}

// A group named twice would be counted twice: its seats, and its clash
// with the lesson itself. The first of each id stays; the result is how
// many were dropped.
int dropRepeatedIds(IntList *list)
{
    int kept = 0;
    for (int i = 0; i < list->count; i++) {
        int id = list->items[i];
        if (std::find(list->items, list->items + kept, id) == list->items + kept)
            list->items[kept++] = id;
    }
    int dropped = list->count - kept;
    list->count = kept;
    return dropped;
}

void readTurnPart(Reader &r, pugi::xml_node node, Turn *turn)
{
    Attributes<TURN_PART> at(node);
    int id;
    if (!idAttr(r, at, TURN_PART["id"], &id))
        return;
    if (id == 0)
        id = r.turnPartCounter++;
    if (duplicate(r, node, &turn->turnParts, id))
        return;
    TurnPart *turnPart = allocTurnPart(id, turn);
    const char *displayName = at[TURN_PART["display_name"]];
    if (displayName && *displayName)
        turnPart->display_name = readText(r, node, displayName);
    turnPart->use_cust_stud_num = number(r, at, TURN_PART["use_cust_stud_num"]);
    turnPart->actual_students = number(r, at, TURN_PART["actual_students"]);
    parseIntList(at.text(TURN_PART["groups"]), &turnPart->groups);
    if (dropRepeatedIds(&turnPart->groups) > 0)
        lose(r, XML_LOSS_REPEATED_GROUP, node);
    if (namesMissing(r.groupIds.get(), turnPart->groups))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
    AddElement(&turn->turnParts, id, turnPart);
    r.turnPartsRead.emplace_back(turnPart, node);
}

void readTurn(Reader &r, pugi::xml_node node, CoursePart *part, int index)
{
    Attributes<TURN> at(node);
    int id;
    if (!idAttr(r, at, TURN["id"], &id) || duplicate(r, node, &part->turns, id)) {
        countIdlessTurnParts(r, node);
        return;
    }
    Turn *turn = allocTurn(id, part);
    turn->index = index;
    turn->room_id = number(r, at, TURN["room_id"], -1);
    parseIntList(at.text(TURN["tutors"]), &turn->tutors);
    // "pauses" of older documents has no meaning any more.
    for (pugi::xml_node child = node.child("turn_part"); child; child = child.next_sibling("turn_part"))
        readTurnPart(r, child, turn);
    reportStrangers(r, node, "turn_part");
    if (namesMissing(r.tutorIds.get(), turn->tutors) ||
        (r.roomIds && turn->room_id > 0 && !r.roomIds->contains(turn->room_id)))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
    AddElement(&part->turns, id, turn);
    r.turnsRead.emplace_back(turn, node);
}

// The weeks of a part stored with the older begin and end dates.
void legacyPartWeeks(std::string_view beginDate, std::string_view endDate, int *first, int *last)
{
    int day = 13, month = 2;
    parseDayMonthText(beginDate, &day, &month);
    int week = getWeekOfDate(day, month);
    *first = week >= 1 ? week : 1;
    day = 31, month = 5;
    parseDayMonthText(endDate, &day, &month);
    week = getWeekOfDate(day, month);
    *last = week >= 1 ? week : WEEKS_IN_YEAR;
}

void readCoursePart(Reader &r, pugi::xml_node node, Course *course)
{
    Attributes<COURSE_PART> at(node);
    int type = number(r, at, COURSE_PART["type"]);
    if (duplicate(r, node, &course->courseParts, type)) {
        countIdlessTurnPartsOfPart(r, node);
        return;
    }
    CoursePart *part = allocCoursePart(type, course);
    bool unreadableWeeks = false, clipped = false;
    if (!weekRange(at[COURSE_PART["period"]], &part->fromWeek, &part->toWeek, &unreadableWeeks, &clipped)) {
        // The older dates; ones that run backwards would be written as a
        // backward period, which reads as no period: the default weeks
        // are taken at once, so a save and a load give the same year.
        legacyPartWeeks(at.text(COURSE_PART["begin_date"]), at.text(COURSE_PART["end_date"]), &part->fromWeek,
                        &part->toWeek);
        if (part->fromWeek > part->toWeek) {
            legacyPartWeeks({}, {}, &part->fromWeek, &part->toWeek);
            clipped = true;
        }
    }
    if (unreadableWeeks)
        lose(r, XML_LOSS_BAD_NUMBER, node);
    if (clipped)
        lose(r, XML_LOSS_WEEKS_CHANGED, node);
    int hoursDropped = 0;
    if (const char *duration = at[COURSE_PART["duration"]]) {
        std::string hours = readText(r, node, duration);
        // The stored plan separates its entries by "," and ":": an hours
        // text holding either would read back as other entries.
        if (hours.find_first_of(",:") != std::string::npos)
            hoursDropped++;
        else if (course->type == 0)
            hoursDropped += addDurationWeeks(&part->dur_str, part->fromWeek, part->toWeek, hours.c_str()) != 0;
        else
            hoursDropped += addDurationWeek(&part->dur_str, 0, hours.c_str()) != 0;
    }
    if (const char *durStr = at[COURSE_PART["dur_str"]])
        hoursDropped += parseDurStr(&part->dur_str, readText(r, node, durStr).c_str());
    if (hoursDropped > 0)
        lose(r, XML_LOSS_HOURS_DROPPED, node, hoursDropped);
    propertyIds(r, at, COURSE_PART["prerequisites"], &part->prerequisites);
    int index = 0;
    for (pugi::xml_node child = node.child("turn"); child; child = child.next_sibling("turn"))
        readTurn(r, child, part, index++);
    reportStrangers(r, node, "turn");
    AddElement(&course->courseParts, type, part);
}

void readCourse(Reader &r, pugi::xml_node node, Map *courses, int position)
{
    Attributes<COURSE> at(node);
    int id;
    bool idRead = idAttr(r, at, COURSE["id"], &id);
    int type = number(r, at, COURSE["type"]);
    int selectable = number(r, at, COURSE["selectable"]);
    int order = number(r, at, COURSE["order"]);
    // A course without its branches is not a course this format ever wrote.
    const char *branches = at[COURSE["branches"]];
    if (!branches)
        lose(r, XML_LOSS_WRONG_ELEMENT, node);
    if (!branches || !idRead || duplicate(r, node, courses, id)) {
        countIdlessTurnPartsOfCourse(r, node);
        return;
    }
    Course *course = allocCourse(id);
    parseIntList(branches, &course->branches);
    course->name = readText(r, node, at.text(COURSE["name"]));
    if (const char *code = at[COURSE["code"]])
        course->code = readText(r, node, code);
    course->type = type;
    for (pugi::xml_node child = node.child("course_part"); child; child = child.next_sibling("course_part"))
        readCoursePart(r, child, course);
    reportStrangers(r, node, "course_part");
    course->selectable = selectable;
    course->order = order > 0 ? order : position;
    AddElement(courses, id, course);
}

// ---------------------------------------------------------------- sections

// Walks the records of a section: each child must be a `tag` element;
// anything else is reported and skipped. visit(child, number) gets each
// record with its number among the section's elements, which the progress
// shows. False when the document has no such section.
template <typename Visit>
bool readSectionRecords(Reader &r, pugi::xml_node root, XmlRecordSection which, const char *sectionName,
                        const char *tag, const char *captionKey, Visit visit)
{
    pugi::xml_node sectionNode = root.child(sectionName);
    // The total is only shown, so it is only counted for someone watching.
    int total = sectionNode && r.progress ? countChildren(sectionNode) : 0;
    section(r, captionKey, total);
    if (!sectionNode)
        return false;
    r.kind = which;
    int number = 0;
    for (pugi::xml_node child = sectionNode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            if (!isBlankText(child))
                lose(r, XML_LOSS_WRONG_ELEMENT, child);
            continue;
        }
        counter(r, ++number, total);
        if (std::strcmp(child.name(), tag) != 0) {
            lose(r, XML_LOSS_WRONG_ELEMENT, child);
            continue;
        }
        visit(child, number);
    }
    r.kind = XML_SECTION_COUNT;
    return true;
}

// Reads a record section into an array of `capacity` slots from index 0.
// Records past the capacity are counted and reported; `readOne` may refuse
// a record (false), which then takes no slot.
template <typename Record, typename ReadOne>
void readArraySection(Reader &r, pugi::xml_node root, XmlRecordSection which, const char *sectionName,
                      const char *tag, const char *captionKey, Record *array, int *count, int capacity,
                      ReadOne readOne)
{
    int n = 0, dropped = 0;
    if (!readSectionRecords(r, root, which, sectionName, tag, captionKey, [&](pugi::xml_node child, int) {
            if (n >= capacity) {
                dropped++;
                lose(r, XML_LOSS_BEYOND_CAPACITY, child);
            } else if (readOne(child, &array[n], n + 1)) {
                n++;
            }
        }))
        return;
    *count = n;
    if (dropped > 0) {
        r.report.dropped[which] += dropped;
        say(r, "  --- format warning [%d %s read, %d more exceed the capacity]\n", n, sectionName, dropped);
    }
}

// Whether this read takes the top-level element `name`; -1 when the format
// has no such element.
int sectionIsRead(const XmlReadTargets &t, std::string_view name)
{
    static const std::string_view settingsGroup[] = {"creator",         "settings", "misc",     "start_times",
                                                     "end_times",       "room_properties",     "execution_types"};
    for (std::string_view known : settingsGroup)
        if (name == known)
            return t.settings ? 1 : 0;
    const struct {
        std::string_view name;
        bool read;
    } sections[] = {
        {"rooms", t.rooms && t.roomCount},          {"tutors", t.tutors && t.tutorCount},
        {"programs", t.programs && t.programCount}, {"branches", t.branches && t.branchCount},
        {"groups", t.groups && t.groupCount},       {"courses", t.courses != nullptr},
        {"students", t.students && t.studentCount}, {"schedules", t.lessons && t.lessonCount},
    };
    for (const auto &section : sections)
        if (name == section.name)
            return section.read ? 1 : 0;
    return -1;
}

// Only the first element of each section is read; a second one (two files
// pasted together), an element the format does not have and text between
// the sections would be gone after a save, so they are reported. A read of
// one section (an import) speaks only of what it reads.
void reportStrangeSections(Reader &r, pugi::xml_node root)
{
    std::vector<std::string_view> seen;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            if (r.targets.settings && !isBlankText(child))
                lose(r, XML_LOSS_WRONG_ELEMENT, child);
            continue;
        }
        std::string_view name = child.name();
        int read = sectionIsRead(r.targets, name);
        if (read < 0) {
            if (r.targets.settings)
                lose(r, XML_LOSS_WRONG_ELEMENT, child);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            if (read)
                lose(r, XML_LOSS_WRONG_ELEMENT, child);
            continue;
        }
        seen.push_back(name);
    }
}

void readStudentSection(Reader &r, pugi::xml_node root, const XmlReadTargets &t)
{
    IdSet taken;
    readArraySection(r, root, XML_SECTION_STUDENTS, "students", "student", "XMH_LOADING_STUDENTS", t.students,
                     t.studentCount, STUDENT_CAPACITY, [&r, &taken](pugi::xml_node n, Student *student, int) {
                         return readStudent(r, n, student, taken);
                     });
}

// `partWeekSlots` gets the slots of lessons stored without their weeks.
// `lessonNodes` gets the element of each lesson kept, by slot.
void readLessonSection(Reader &r, pugi::xml_node root, const XmlReadTargets &t, std::vector<int> &partWeekSlots,
                       std::vector<pugi::xml_node> &lessonNodes)
{
    int skipped = 0;
    // The grid finds the lesson a planner clicks by its id: two lessons
    // with one id would let an edit or a delete hit the other one. Nothing
    // else names a lesson, so a repeated id is replaced by a free one.
    IdSet taken;
    std::vector<int> repeated;  // slots of lessons whose id an earlier one holds
    int largest = 0;
    readArraySection(r, root, XML_SECTION_SCHEDULES, "schedules", "schedule", "XMH_LOADING_SCHEDULES", t.lessons,
                     t.lessonCount, SCHEDULE_CAPACITY,
                     [&](pugi::xml_node n, ScheduleEntity *lesson, int number) {
                         bool refused = false, partWeeks = false;
                         if (readLesson(r, n, lesson, &refused, &partWeeks)) {
                             if (lesson->id == INT_MAX || !taken.insert(lesson->id)) {
                                 repeated.push_back(number - 1);
                                 lose(r, XML_LOSS_LESSON_RENUMBERED, n);
                             }
                             if (partWeeks)
                                 partWeekSlots.push_back(number - 1);
                             lessonNodes.push_back(n);
                             if (lesson->id != INT_MAX)
                                 largest = std::max(largest, lesson->id);
                             return true;
                         }
                         if (!refused) {
                             skipped++;
                             lose(r, XML_LOSS_LESSON_OUTSIDE_GRID, n);
                         }
                         return false;
                     });
    if (skipped > 0) {
        r.report.skippedLessons += skipped;
        say(r, "  --- format warning [%d lessons outside the day's units left out]\n", skipped);
    }
    // No new id may be INT_MAX, which no next id could follow.
    int next = largest < INT_MAX - 1 ? largest + 1 : 1;
    for (int slot : repeated) {
        while (!taken.insert(next))
            next = next < INT_MAX - 1 ? next + 1 : 1;
        t.lessons[slot].id = next;
    }
}

// A section read on a thread of its own: its report, its printed lines and
// the places of its examples wait there until the calling thread adds them
// in. Nothing of it is shared while it runs but the count of records
// handled, which the calling thread shows.
struct SideRead {
    XmlReadReport report;
    std::string printed;
    std::vector<std::ptrdiff_t> exampleOffsets[XML_LOSS_KIND_COUNT];
    std::atomic<int> handled{0};
    std::function<void(Reader &, pugi::xml_node)> read;  // run by join() when no thread took it
    // Last, so it goes first: a read given up by an exception still waits
    // here for its thread (a future of std::async does), which writes into
    // the arrays and into this.
    std::future<void> done;
};

// Starts `read` on a thread of its own for a big document; a small one, or
// one whose thread cannot be started, has it read by join() in its turn.
template <typename Read>
void side(Reader &r, pugi::xml_node root, SideRead &part, Read read)
{
    part.read = read;
    // Asked once: the answer comes from the system's files.
    static const bool severalCores = std::thread::hardware_concurrency() > 1;
    if (!r.source || r.source->size() < parallelReadBytes.load() || !severalCores)
        return;
    try {
        part.done = std::async(std::launch::async, [&r, root, &part] {
            Reader own{r.targets, nullptr, part.report};
            own.source = r.source;
            own.printed = &part.printed;
            own.exampleOffsets = part.exampleOffsets;
            own.handled = &part.handled;
            part.read(own, root);
        });
    } catch (const std::system_error &) {
        // No thread to be had: read in turn.
    }
}

// The section's turn in document order: read now, or shown while its thread
// finishes and then added in.
void join(Reader &r, pugi::xml_node root, SideRead &part, const char *sectionName, const char *captionKey)
{
    if (!part.read)
        return;
    if (!part.done.valid()) {
        part.read(r, root);
        return;
    }
    if (r.progress) {
        pugi::xml_node sectionNode = root.child(sectionName);
        int total = sectionNode ? countChildren(sectionNode) : 0;
        section(r, captionKey, total);
        while (part.done.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
            r.progress->record(part.handled.load(std::memory_order_relaxed), total);
        if (total > 0)
            r.progress->record(part.handled.load(std::memory_order_relaxed), total);
    }
    part.done.get();  // an exception of the thread is the read's
    std::fputs(part.printed.c_str(), stdout);
    XmlReadReport &into = r.report;
    const XmlReadReport &from = part.report;
    for (int i = 0; i < XML_SECTION_COUNT; i++)
        into.dropped[i] += from.dropped[i];
    for (int i = 0; i <= XML_SECTION_COUNT; i++)
        into.changedTexts[i] += from.changedTexts[i];
    into.skippedLessons += from.skippedLessons;
    into.cutTexts += from.cutTexts;
    into.invalidBytes += from.invalidBytes;
    for (int kind = 0; kind < XML_LOSS_KIND_COUNT; kind++) {
        XmlLoss &loss = into.losses[kind];
        loss.count += from.losses[kind].count;
        const std::vector<XmlLossExample> &examples = from.losses[kind].examples;
        for (std::size_t i = 0; i < examples.size() && static_cast<int>(loss.examples.size()) < XML_LOSS_EXAMPLES;
             i++) {
            XmlLossExample example = examples[i];
            example.line = r.source->lineAt(part.exampleOffsets[kind][i]);
            loss.examples.push_back(std::move(example));
        }
    }
}

// Everything but the students and the lessons.
void readMainSections(Reader &r, pugi::xml_node root)
{
    const XmlReadTargets &t = r.targets;
    if (t.settings) {
        int basic = 0;
        readSettings(r, root, &basic);
        readPropertyList(r, root.child("room_properties"), t.roomProperties);
        readPropertyList(r, root.child("execution_types"), t.executionTypes);
        if (pugi::xml_node misc = root.child("misc"); misc && readMiscSettings(misc) > 0)
            lose(r, XML_LOSS_VALUE_REPLACED, misc);
        for (pugi::xml_node labels : {root.child("start_times"), root.child("end_times")}) {
            if (labels && readTimeLabels(labels, labels == root.child("start_times") ? startTimeLabels : endTimeLabels,
                                         basic) != 0)
                lose(r, XML_LOSS_VALUE_REPLACED, labels);
        }
    }

    if (t.rooms && t.roomCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_ROOMS, "rooms", "room", "XMH_LOADING_ROOMS", t.rooms, t.roomCount,
                         ROOM_CAPACITY, [&r, &taken](pugi::xml_node n, Room *room, int) {
                             return readRoom(r, n, room, taken);
                         });
    }
    if (t.tutors && t.tutorCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_TUTORS, "tutors", "tutor", "XMH_LOADING_TUTORS", t.tutors,
                         t.tutorCount, TUTOR_CAPACITY, [&r, &taken](pugi::xml_node n, Tutor *tutor, int) {
                             return readTutor(r, n, tutor, taken);
                         });
    }
    if (t.programs && t.programCount) {
        // Entry 0, the no-programme entry, exists whether or not the
        // document has programmes.
        StudyProgram *none = &t.programs[0];
        std::string noneName = r.progress ? r.progress->noProgrammeName() : std::string();
        std::string keptName = none->name;
        initStudyProgram(none);
        none->id = 0;
        setFixedText(none->name, noneName.empty() ? keptName : noneName);
        none->years = 4;
        *t.programCount = 1;
        int taken = 0;
        IdSet ids;
        ids.insert(0);  // entry 0's
        readArraySection(r, root, XML_SECTION_PROGRAMS, "programs", "program", "XMH_LOADING_PROGRAMS",
                         t.programs + 1, &taken, STUDY_PROGRAM_CAPACITY - 1,
                         [&r, &ids](pugi::xml_node n, StudyProgram *program, int) {
                             return readProgram(r, n, program, ids);
                         });
        *t.programCount = 1 + taken;
    }
    if (t.branches && t.branchCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_BRANCHES, "branches", "branch", "XMH_LOADING_BRANCHES", t.branches,
                         t.branchCount, BRANCH_CAPACITY,
                         [&r, &taken](pugi::xml_node n, Branch *branch, int position) {
                             return readBranch(r, n, branch, position, taken);
                         });
    }
    if (t.groups && t.groupCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_GROUPS, "groups", "group", "XMH_LOADING_GROUPS", t.groups,
                         t.groupCount, GROUP_CAPACITY, [&r, &taken](pugi::xml_node n, Group *group, int) {
                             return readGroup(r, n, group, taken);
                         });
    }
    if (t.courses) {
        // The course tree names rooms, tutors and groups by id: what names
        // none of those the year holds is told.
        auto idsOf = [](const auto *array, const int *count) {
            auto ids = std::make_unique<IdSet>();
            for (int i = 0; array && count && i < *count; i++)
                ids->insert(array[i].id);
            return ids;
        };
        if (t.rooms && t.roomCount)
            r.roomIds = idsOf(t.rooms, t.roomCount);
        if (t.tutors && t.tutorCount)
            r.tutorIds = idsOf(t.tutors, t.tutorCount);
        if (t.groups && t.groupCount)
            r.groupIds = idsOf(t.groups, t.groupCount);
        readSectionRecords(r, root, XML_SECTION_COURSES, "courses", "course", "XMH_LOADING_COURSES",
                           [&r, &t](pugi::xml_node child, int position) { readCourse(r, child, t.courses, position); });
    }
}

// Gives the element at `index` of an unsorted map another id, in its place
// (the writer keeps the order the file had).
void renumberInPlace(Map *map, const void *element, int id)
{
    for (int i = 0; i < map->count; i++) {
        if (map->elements[i] == element) {
            map->ids[i] = id;
            map->lastId = std::max(map->lastId, id);
            return;
        }
    }
}

// A free id above every one of `taken`, starting at `next` (wrapping to 1,
// never INT_MAX, which no next id could follow); it is taken.
int freeIdAbove(IdSet &taken, int &next)
{
    while (!taken.insert(next))
        next = next < INT_MAX - 1 ? next + 1 : 1;
    return next;
}

// Turn and turn-part ids name one turn or turn part in the whole year: the
// database export links lessons to turns by them alone, and new ones are the
// largest plus one. A later turn or turn part holding an id an earlier one
// holds (in another part or course) gets a new id above all; the lessons of
// that course that name a renumbered turn part follow it, unless its course
// holds the id twice (then they cannot be told apart and stay with the
// first).
void makeTreeIdsUnique(Reader &r, ScheduleEntity *lessons, int lessonCount)
{
    IdSet turnIds, turnPartIds;
    int largestTurn = 0, largestPart = 0;
    for (auto &[turn, node] : r.turnsRead)
        largestTurn = std::max(largestTurn, turn->id);
    for (auto &[turnPart, node] : r.turnPartsRead)
        largestPart = std::max(largestPart, turnPart->id);
    std::vector<std::pair<Turn *, pugi::xml_node>> turnsAgain;
    for (auto &entry : r.turnsRead)
        if (!turnIds.insert(entry.first->id))
            turnsAgain.push_back(entry);
    int next = largestTurn < INT_MAX - 1 ? largestTurn + 1 : 1;
    for (auto &[turn, node] : turnsAgain) {
        int id = freeIdAbove(turnIds, next);
        renumberInPlace(&turn->coursePart->turns, turn, id);
        turn->id = id;
        lose(r, XML_LOSS_TURN_RENUMBERED, node);
    }

    // How many turn parts of each (course, id) there are.
    std::unordered_map<long long, int> perCourse;
    auto key = [](int course, int id) { return (static_cast<long long>(course) << 32) ^ static_cast<unsigned>(id); };
    for (auto &[turnPart, node] : r.turnPartsRead)
        perCourse[key(turnPart->turn->coursePart->course->id, turnPart->id)]++;
    std::vector<std::pair<TurnPart *, pugi::xml_node>> partsAgain;
    for (auto &entry : r.turnPartsRead)
        if (!turnPartIds.insert(entry.first->id))
            partsAgain.push_back(entry);
    if (partsAgain.empty())
        return;
    // (course, old id) -> new id, for the lessons.
    std::unordered_map<long long, int> moved;
    next = largestPart < INT_MAX - 1 ? largestPart + 1 : 1;
    for (auto &[turnPart, node] : partsAgain) {
        int courseId = turnPart->turn->coursePart->course->id;
        int id = freeIdAbove(turnPartIds, next);
        if (perCourse[key(courseId, turnPart->id)] == 1)
            moved[key(courseId, turnPart->id)] = id;
        renumberInPlace(&turnPart->turn->turnParts, turnPart, id);
        turnPart->id = id;
        lose(r, XML_LOSS_TURN_RENUMBERED, node);
    }
    for (int i = 0; lessons && i < lessonCount; i++) {
        auto found = moved.find(key(lessons[i].course_id, lessons[i].turn_part_id));
        if (found != moved.end())
            lessons[i].turn_part_id = found->second;
    }
}

// Lessons that name a course, a turn part of it or a room the year does not
// have are kept (the planner can see and delete them), and told.
void reportLessonsNamingNothing(Reader &r, const std::vector<pugi::xml_node> &lessonNodes)
{
    const XmlReadTargets &t = r.targets;
    std::unordered_set<long long> turnParts;
    auto key = [](int course, int id) { return (static_cast<long long>(course) << 32) ^ static_cast<unsigned>(id); };
    for (auto &[turnPart, node] : r.turnPartsRead)
        turnParts.insert(key(turnPart->turn->coursePart->course->id, turnPart->id));
    for (int i = 0; i < *t.lessonCount; i++) {
        const ScheduleEntity &lesson = t.lessons[i];
        bool missing = !turnParts.count(key(lesson.course_id, lesson.turn_part_id)) ||
                       (r.roomIds && lesson.room_id > 0 && !r.roomIds->contains(lesson.room_id));
        if (missing)
            lose(r, XML_LOSS_NAMES_NOTHING, i < static_cast<int>(lessonNodes.size()) ? lessonNodes[i] : pugi::xml_node());
    }
}

void readDocument(Reader &r, pugi::xml_node root)
{
    const XmlReadTargets &t = r.targets;
    // Students and lessons, half the records of a big year, depend on
    // nothing read before them but the courses, which lessons stored without
    // their weeks need (they are given those weeks afterwards). On a big
    // document they are read on threads of their own beside the other
    // sections; what they found is then added in, in document order.
    std::vector<int> partWeekSlots;
    std::vector<pugi::xml_node> lessonNodes;
    SideRead students, lessons;
    if (t.students && t.studentCount)
        side(r, root, students, [&t](Reader &own, pugi::xml_node node) { readStudentSection(own, node, t); });
    if (t.lessons && t.lessonCount) {
        side(r, root, lessons, [&t, &partWeekSlots, &lessonNodes](Reader &own, pugi::xml_node node) {
            readLessonSection(own, node, t, partWeekSlots, lessonNodes);
        });
    }
    reportStrangeSections(r, root);
    readMainSections(r, root);
    join(r, root, students, "students", "XMH_LOADING_STUDENTS");
    join(r, root, lessons, "schedules", "XMH_LOADING_SCHEDULES");
    bool lessonsRead = t.lessons && t.lessonCount && root.child("schedules");
    if (t.courses)
        makeTreeIdsUnique(r, lessonsRead ? t.lessons : nullptr, lessonsRead ? *t.lessonCount : 0);
    if (t.courses && lessonsRead)
        reportLessonsNamingNothing(r, lessonNodes);
    if (t.lessons && t.lessonCount)
        givePartWeeks(t.courses, t.lessons, partWeekSlots);
}

} // namespace

// ---------------------------------------------------------------- public pieces

int readMiscSettings(pugi::xml_node misc)
{
    // Each option the document carries is taken; a value that does not read
    // or lies outside the option's range keeps the default instead (a unit
    // past the day or a mode the program does not know would reach the
    // grids and the optimiser). The result is how many were replaced.
    int replaced = 0;
    auto option = [&misc, &replaced](const char *name, int *global) {
        pugi::xml_attribute a = misc.attribute(name);
        if (!a)
            return;
        int value = 0;
        if (readNumberInFull(a.value(), &value) != NumberRead::Ok) {
            for (const MiscOption &o : miscOptions)
                if (o.value == global)
                    *global = o.defaultValue;
            replaced++;
            return;
        }
        *global = value;
    };
    auto window = [&misc, &replaced](const char *name, int *from, int *to) {
        pugi::xml_attribute a = misc.attribute(name);
        if (!a)
            return;
        int first, last;
        if (parseRange(a.value(), &first, &last) != 0) {
            replaced++;
            return;
        }
        *from = first;
        *to = last;
    };
    option("view_mode", &viewMode);
    option("default_seats", &defaultSeats);
    window("primary", &primaryFromUnit, &primaryToUnit);
    window("secondary", &secondaryFromUnit, &secondaryToUnit);
    option("iterations", &optIterations);
    option("lecturer_mode", &lecturerMode);
    option("print_saturdays", &printSaturdays);
    option("quick_insert", &quickInsert);
    option("use_timeline", &useTimeline);
    option("gen_saturdays", &genSaturdays);
    for (int i = 0; i < MISC_OPTION_COUNT; i++) {
        int checked = checkedOptionValue(i, *miscOptions[i].value);
        if (checked != *miscOptions[i].value)
            replaced++;
        *miscOptions[i].value = checked;
    }
    replaced += keepUnitWindowsForward();
    return replaced;
}

namespace {

// The label a new document has for a unit.
std::string defaultTimeLabel(int unit, bool end)
{
    int minutes = 7 * 60 + 30 * unit + (end ? 30 : 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
    return text;
}

} // namespace

int readTimeLabels(pugi::xml_node labelElement, char (*labels)[TIME_LABEL_LENGTH + 1], int basic)
{
    int expected = basic ? TIME_LABEL_UNITS / 2 : TIME_LABEL_UNITS;
    int result = 0;
    if (countChildren(labelElement) != expected) {
        std::printf("  --- format error [wrong number of time labeles detected]\n");
        result = -1;
    }
    // The document's labels, each in its unit; a unit whose label is
    // missing or too long gets the label a new document has, never the one
    // the previous document left (a save would write that over this file's).
    bool end = labels == endTimeLabels;
    auto take = [&](int k, const std::string *text) {
        int unit = basic ? 2 * k : k;
        std::string value = text ? *text : defaultTimeLabel(unit, end);
        std::memcpy(labels[unit], value.c_str(), value.size() + 1);
        if (basic)
            labels[unit + 1][0] = '\0';
    };
    int k = 0;
    for (pugi::xml_node child = labelElement.first_child(); child && k < expected; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string text = textFromXml(child.text().get());
        if (text.size() > TIME_LABEL_LENGTH) {
            std::printf("  --- format warning [time label too long]\n");
            take(k, nullptr);
            result = -1;
        } else {
            take(k, &text);
        }
        k++;
    }
    for (; k < expected; k++)
        take(k, nullptr);
    return result;
}

int readLegacyWeekGrid(pugi::xml_node record, WeekGrid *grid)
{
    return decodeLegacyWeekGrid(record.attribute("weektable").value(), grid);
}

namespace {

// A period of a record, in the order the file gives: the writer puts
// periods in week order, so one that may go last goes last (two periods of
// one single week would otherwise swap places on every read). One that
// shares a week with a period already there is kept and counted: that week
// shows the earlier period. 1 when the period had to be dropped.
int insertReadPeriod(PeriodGridList *list, int first, int last, const WeekGrid *grid, XmlPeriodIssues *issues)
{
    if (list->count > 0) {
        const PeriodGrid &front = list->items[0];
        const PeriodGrid &back = list->items[static_cast<std::size_t>(list->count - 1)];
        bool shares = false;
        if (first >= back.toWeek) {
            shares = first == back.toWeek;
            if (list->capacity <= list->count)
                growPeriodGridList(list, 1);
            PeriodGrid &item = list->items[static_cast<std::size_t>(list->count)];
            item.fromWeek = first;
            item.toWeek = last;
            freeWeekGridNotes(&item.grid);
            copyWeekGrid(&item.grid, grid);
            list->count++;
        } else if (last <= front.fromWeek) {
            shares = last == front.fromWeek;
            if (insertPeriodGrid(list, first, last, grid) < 0)
                return 1;
        } else {
            return 1;
        }
        if (shares && issues)
            issues->shared++;
        return 0;
    }
    return insertPeriodGrid(list, first, last, grid) < 0 ? 1 : 0;
}

// The weeks of a "reservation" or "comment": one without them is for week
// 1, weeks outside 1..52 are pulled in; both are counted. False for weeks
// that run backwards (the period is dropped).
bool periodWeeks(const char *text, int *first, int *last, XmlPeriodIssues *issues)
{
    bool clipped = false;
    if (!weekRange(text, first, last, nullptr, &clipped)) {
        *first = *last = 1;
        clipped = true;
    }
    if (clipped && issues)
        issues->weeksChanged++;
    return *first <= *last;
}

} // namespace

int readReservation(pugi::xml_node reservation, PeriodGridList *reservations, XmlPeriodIssues *issues)
{
    Attributes<RESERVATION> at(reservation);
    WeekGrid grid;
    int first = 0, last = 0;
    if (!periodWeeks(at[RESERVATION["period"]], &first, &last, issues))
        return 1;
    if (decodeWeekGrid(at.text(RESERVATION["weektable"]), &grid) != 0 && issues)
        issues->gridCells++;
    return insertReadPeriod(reservations, first, last, &grid, issues);
}

void readCommentNotes(pugi::xml_node comment, WeekGrid *grid, TextConvLoss *loss)
{
    for (pugi::xml_node note = comment.first_child(); note; note = note.next_sibling()) {
        if (note.type() != pugi::node_element)
            continue;
        int day = note.attribute("day").as_int();
        int unit = note.attribute("units_in_day").as_int();
        if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
            continue;
        TextConvLoss one;
        std::string text = textFromXml(note.text().get(), &one);
        if (loss) {
            loss->invalid += one.invalid;
            loss->unmappable += one.unmappable;
        }
        if (text.empty())
            grid->notes[day][unit].reset();
        else
            grid->notes[day][unit] = std::move(text);
    }
}

int readComment(pugi::xml_node comment, PeriodGridList *comments, TextConvLoss *loss, XmlPeriodIssues *issues)
{
    WeekGrid grid;
    int first = 0, last = 0;
    if (!periodWeeks(comment.attribute("period").as_string(nullptr), &first, &last, issues))
        return 1;
    readCommentNotes(comment, &grid, loss);
    return insertReadPeriod(comments, first, last, &grid, issues);
}

int readReservationsAndComments(pugi::xml_node record, PeriodGridList *reservations, PeriodGridList *comments,
                                TextConvLoss *loss, XmlPeriodIssues *issues)
{
    int dropped = 0;
    // Older documents held one grid of blocked cells for the whole summer;
    // it becomes the first blocked period, weeks 20 to 35.
    clearPeriodGridList(reservations);
    clearPeriodGridList(comments);
    if (record.attribute("weektable")) {
        WeekGrid legacy;
        if (readLegacyWeekGrid(record, &legacy) != 0 && issues)
            issues->gridCells++;
        if (!isWeekGridEmpty(&legacy) && insertPeriodGrid(reservations, 20, 35, &legacy) < 0)
            dropped++;
    }
    for (pugi::xml_node child = record.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string_view name = child.name();
        if (name == "reservation")
            dropped += readReservation(child, reservations, issues);
        else if (name == "comment")
            dropped += readComment(child, comments, loss, issues);
    }
    if (issues)
        issues->dropped += dropped;
    return dropped;
}

namespace {

// The encoding an XML declaration names, or "" when there is none. Only the
// declaration at the very start counts (after a UTF-8 byte-order mark).
std::string declaredEncoding(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml")
        return {};
    std::size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return {};
    std::string_view declaration = text.substr(0, end);
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    std::size_t quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos)
        return {};
    std::size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(quote + 1, close - quote - 1));
}

bool isUtf8Name(const std::string &name)
{
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return lower == "utf-8" || lower == "utf8";
}

bool hasUtf16Or32Mark(std::string_view text)
{
    return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF" ||
           text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4);
}

int failRead(std::string &error, const std::string &why)
{
    error = why;
    return -1;
}

} // namespace

int XmlSourceDocument::load(const char *path, std::string &error)
{
    if (!path)
        return failRead(error, "no file name");
    path_ = path;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return failRead(error, std::string("cannot open ") + path);
    std::streamoff size = in.tellg();
    if (size < 0)
        return failRead(error, std::string("cannot read ") + path);
    // Read straight into uninitialised memory: a zero-filled buffer first
    // would cost a pass over a file that can be hundreds of megabytes.
    size_ = static_cast<std::size_t>(size);
    // A folder opens too, and gives a size no memory holds: that is refused
    // like a file that cannot be read, not with an abort.
    text_.reset(size_ < SIZE_MAX ? new (std::nothrow) char[size_ + 1] : nullptr);
    if (!text_)
        return failRead(error, std::string("cannot read ") + path);
    in.seekg(0);
    if (size_ > 0 && !in.read(text_.get(), static_cast<std::streamsize>(size_)))
        return failRead(error, std::string("cannot read ") + path);
    return parse(error);
}

int XmlSourceDocument::loadMemory(const void *data, std::size_t size, std::string &error)
{
    path_.clear();
    size_ = size;
    text_.reset(new char[size_ + 1]);
    if (size > 0)
        std::memcpy(text_.get(), data, size);
    original_.assign(text_.get(), size_);
    return parse(error);
}

int XmlSourceDocument::parse(std::string &error)
{
    encoding_.clear();
    pugi::xml_encoding encoding = pugi::encoding_auto;
    std::string_view text(text_.get(), size_);
    if (!hasUtf16Or32Mark(text)) {
        std::string declared = declaredEncoding(text);
        if (!declared.empty() && !isUtf8Name(declared)) {
            std::string why;
            if (convertToUtf8(text, declared.c_str(), original_, why) != 0)
                return failRead(error, "the file says it is written in " + declared + ", but " + why);
            // Lines are counted in what was parsed, so the converted text is
            // kept beside the copy that is parsed in place.
            size_ = original_.size();
            text_.reset(new char[size_ + 1]);
            std::memcpy(text_.get(), original_.data(), size_);
            encoding_ = declared;
        }
        encoding = pugi::encoding_utf8;
    }
    markControlReferences();
    // The whole document is parsed before anything is changed, so a file
    // that turns out broken leaves the year as it was.
    pugi::xml_parse_result parsed = doc_.load_buffer_inplace(text_.get(), size_, PARSE_FLAGS, encoding);
    if (!parsed)
        return failRead(error, std::string("not a well-formed document: ") + parsed.description() + " at offset " +
                                   std::to_string(parsed.offset));
    if (std::string_view(doc_.document_element().name()) != "root")
        return failRead(error, "not a timetable document");
    return 0;
}

// A character reference to a control character no text of the program can
// hold ("&#1;"): the text keeps everything around it, the character itself
// is dropped when the text is converted, and the planner is told. "&#0;"
// would be worse: the parser ends the text there, and the rest of a name
// would be gone; it is made "&#1;" (same length, so every offset and line
// stays where it was) and goes the same way.
void XmlSourceDocument::markControlReferences()
{
    controlReferences_.clear();
    char *text = text_.get();
    char *end = text + size_;
    for (char *p = static_cast<char *>(std::memchr(text, '&', size_)); p;
         p = static_cast<char *>(std::memchr(p + 1, '&', static_cast<std::size_t>(end - p - 1)))) {
        if (end - p < 4 || p[1] != '#')
            continue;
        char *q = p + 2;
        bool hex = *q == 'x';
        if (hex)
            q++;
        long value = 0;
        char *digits = q;
        for (; q < end && q - digits < 8; q++) {
            int d = *q >= '0' && *q <= '9' ? *q - '0'
                    : hex && *q >= 'a' && *q <= 'f' ? *q - 'a' + 10
                    : hex && *q >= 'A' && *q <= 'F' ? *q - 'A' + 10
                                                    : -1;
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + d;
        }
        if (q == digits || q >= end || *q != ';' || value >= 0x20 || value == '\t' || value == '\n' || value == '\r')
            continue;
        if (value == 0)
            q[-1] = '1';
        controlReferences_.push_back(p - text);
    }
}

int XmlSourceDocument::lineAt(std::ptrdiff_t offset) const
{
    if (offset < 0)
        return 0;
    if (lineStarts_.empty()) {
        // The parse changed the text in place, so lines are counted in the
        // bytes as they were: kept for documents from memory or converted,
        // read again from the file otherwise (only once, and only when
        // something is to be reported).
        std::string again;
        const std::string *bytes = &original_;
        if (original_.empty() && !path_.empty()) {
            std::ifstream in(path_, std::ios::binary);
            again.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            bytes = &again;
        }
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < bytes->size(); i++)
            if ((*bytes)[i] == '\n')
                lineStarts_.push_back(i + 1);
    }
    auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(next - lineStarts_.begin());
}

int readXmlDocument(const XmlSourceDocument &source, const XmlReadTargets &targets, XmlProgress *progress,
                    XmlReadReport *report)
{
    XmlReadReport scratch;
    XmlReadReport &rep = report ? *report : scratch;
    rep.encoding = source.encoding();
    Reader r{targets, progress, rep};
    r.source = &source;
    readDocument(r, source.root());
    // An import reads one section; the references are counted over the
    // whole file, so only a read of the whole year speaks of them.
    const std::vector<std::ptrdiff_t> &references = source.controlReferences();
    if (targets.settings && !references.empty()) {
        XmlLoss &loss = rep.losses[XML_LOSS_CONTROL_REFERENCE];
        loss.count += static_cast<int>(references.size());
        for (std::size_t i = 0; i < references.size() && loss.examples.size() < XML_LOSS_EXAMPLES; i++)
            loss.examples.push_back(XmlLossExample{"&#", "", source.lineAt(references[i])});
    }
    return 0;
}

std::size_t setXmlParallelReadBytes(std::size_t parallelBytes)
{
    return parallelReadBytes.exchange(parallelBytes);
}

int readXmlMemory(const void *data, std::size_t size, const XmlReadTargets &targets, XmlProgress *progress,
                  XmlReadReport *report)
{
    XmlSourceDocument source;
    std::string error;
    if (source.loadMemory(data, size, error) != 0) {
        if (report)
            report->error = error;
        return -1;
    }
    return readXmlDocument(source, targets, progress, report);
}

int readXmlFile(const char *path, const XmlReadTargets &targets, XmlProgress *progress, XmlReadReport *report)
{
    XmlSourceDocument source;
    std::string error;
    if (source.load(path, error) != 0) {
        if (report)
            report->error = error;
        return -1;
    }
    return readXmlDocument(source, targets, progress, report);
}

int readXmlFile(const char *path, Room *rooms, int *roomCount, Tutor *tutors, int *tutorCount,
                StudyProgram *programs, int *programCount, Branch *branches, int *branchCount, Group *groups,
                int *groupCount, Map *courses, ScheduleEntity *lessons, int *lessonCount, Student *students,
                int *studentCount, PropertyList *roomProperties, PropertyList *executionTypes, int settings,
                XmlProgress *progress, XmlReadReport *report)
{
    XmlReadTargets t;
    t.rooms = rooms;
    t.roomCount = roomCount;
    t.tutors = tutors;
    t.tutorCount = tutorCount;
    t.programs = programs;
    t.programCount = programCount;
    t.branches = branches;
    t.branchCount = branchCount;
    t.groups = groups;
    t.groupCount = groupCount;
    t.courses = courses;
    t.lessons = lessons;
    t.lessonCount = lessonCount;
    t.students = students;
    t.studentCount = studentCount;
    t.roomProperties = roomProperties;
    t.executionTypes = executionTypes;
    t.settings = settings;
    return readXmlFile(path, t, progress, report);
}

XmlReadTargets openYearTargets()
{
    XmlReadTargets t;
    t.rooms = roomArray;
    t.roomCount = &roomCount;
    t.tutors = tutorArray;
    t.tutorCount = &tutorCount;
    t.programs = studyProgramArray;
    t.programCount = &studyProgramCount;
    t.branches = branchArray;
    t.branchCount = &branchCount;
    t.groups = groupArray;
    t.groupCount = &groupCount;
    t.courses = &courseMap;
    t.lessons = scheduleEntityArray;
    t.lessonCount = &scheduleEntityCount;
    t.students = studentArray;
    t.studentCount = &studentCount;
    t.roomProperties = &roomProperties;
    t.executionTypes = &executionTypes;
    t.settings = 1;
    return t;
}
