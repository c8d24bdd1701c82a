// Pieces the document reader's files share: the state of one read, the
// report of what it could not keep, reading numbers and texts, and the
// attribute tables of each element. Only the reader includes this.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "storage/xmlformat.h"
#include "storage/xmlreader.h"

namespace xmlread {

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
    // The same for the programmes and branches, for the branches and groups
    // that name them.
    std::unique_ptr<IdSet> programIds = nullptr, branchIds = nullptr;
    // The execution types the document lists, for the course parts that
    // name them; null when it lists none (older and partial documents name
    // the kinds of their parts by number alone, and a save writes an empty
    // list for them).
    const PropertyList *executionTypes = nullptr;
    // The turns and turn parts kept, with their elements, in document
    // order: their ids are made unique in the whole year once all are read.
    std::vector<std::pair<Turn *, pugi::xml_node>> turnsRead = {};
    std::vector<std::pair<TurnPart *, pugi::xml_node>> turnPartsRead = {};
};

// Whether `ids` (when there is such a set) lacks any id of the list.
inline bool namesMissing(const IdSet *ids, const IntList &list)
{
    if (!ids)
        return false;
    for (int i = 0; i < list.count; i++)
        if (!ids->contains(list.items[i]))
            return true;
    return false;
}

// A line for standard output, or kept for later.
[[gnu::format(printf, 2, 3)]] inline void say(Reader &r, const char *format, ...)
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
inline void lose(Reader &r, XmlLossKind kind, pugi::xml_node node, int count = 1)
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
inline void noteTextLoss(Reader &r, pugi::xml_node node, const TextConvLoss &loss)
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
// decimal digits, optional blanks. Anything else is refused: an empty text
// (iterations="" is no count of 0), and a number past the int range (it
// used to be pulled to the nearest int, and two different ids could become
// one).
enum class NumberRead { Ok, Bad, OutOfRange };

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every number that is not a few plain digits.
inline NumberRead readNumberInFull(const char *text, int *value)
{
    const char *p = text;
    while (isBlank(*p))
        p++;
    if (*p == '\0')
        return NumberRead::Bad;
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
inline constexpr AttributeNames PROPERTY{"id", "name"};
inline constexpr AttributeNames ROOM{"id", "name", "num_of_seats", "strict", "room_properties"};
inline constexpr AttributeNames TUTOR{"id", "name", "surname", "code", "password", "default_room"};
inline constexpr AttributeNames PROGRAM{"id", "name", "years", "code"};
inline constexpr AttributeNames BRANCH{"id", "name", "code", "year", "students", "groups", "program_id", "order"};
inline constexpr AttributeNames GROUP{"id", "name", "note", "branch_id", "size"};
inline constexpr AttributeNames STUDENT{"id", "name", "surname", "enrol_num", "code", "year", "group_id", "course_id"};
inline constexpr AttributeNames LESSON{"id",       "course_id", "turn_part_id", "day",   "units_in_day",
                                "duration", "room_id",   "period",       "locked"};
inline constexpr AttributeNames TURN_PART{"id", "display_name", "use_cust_stud_num", "actual_students", "groups"};
inline constexpr AttributeNames TURN{"id", "room_id", "tutors"};
inline constexpr AttributeNames COURSE_PART{"type", "period", "dur_str", "prerequisites", "begin_date", "end_date", "duration"};
inline constexpr AttributeNames COURSE{"id", "name", "type", "code", "selectable", "order", "branches"};
inline constexpr AttributeNames RESERVATION{"period", "weektable"};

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
    // The planner hears what the year now holds in its place (an empty
    // "day" is Monday, an empty "num_of_seats" no seats).
    std::vector<XmlLossExample> &examples = r.report.losses[XML_LOSS_BAD_NUMBER].examples;
    const std::size_t before = examples.size();
    lose(r, XML_LOSS_BAD_NUMBER, at.node());
    if (examples.size() > before) {
        examples.back().attribute = std::string(NAMES.names[i]);
        examples.back().written = text;
        examples.back().taken = missing;
    }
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
        // The next id of every kind is the largest plus one: a year holding
        // an id near INT_MAX would soon hand out one that overflows (the
        // second new record after 2147483646), and an id past MAX_RECORD_ID
        // would be refused when the year is read again. Ids up to the limit
        // are kept; those that leave fewer new ids than a year may hand out
        // are told.
        if (*id > MAX_RECORD_ID) {
            lose(r, XML_LOSS_ID_OUT_OF_RANGE, at.node());
            return false;
        }
        if (*id > MAX_ID_WITH_ROOM)
            lose(r, XML_LOSS_ID_LEAVES_LITTLE_ROOM, at.node());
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
inline std::string readText(Reader &r, pugi::xml_node node, std::string_view utf8)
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

// Room properties and prerequisites; ids no property has are dropped, and
// so are pieces that are no number ("1;5").
template <const auto &NAMES>
void propertyIds(Reader &r, const Attributes<NAMES> &at, std::size_t i, IntList *list)
{
    int unreadable = 0;
    int leftOut = parsePropertyIds(r.targets.roomProperties, at.text(i), list, &unreadable);
    if (leftOut > 0)
        lose(r, XML_LOSS_UNKNOWN_PROPERTY, at.node(), leftOut);
    if (unreadable > 0)
        lose(r, XML_LOSS_LIST_PIECE_DROPPED, at.node(), unreadable);
}

// An id list; a piece that is not a number names nothing: it is dropped,
// and told.
inline void idList(Reader &r, pugi::xml_node node, std::string_view text, IntList *list)
{
    if (int unreadable = parseIntList(text, list); unreadable > 0)
        lose(r, XML_LOSS_LIST_PIECE_DROPPED, node, unreadable);
}

// A reference to a record of a section read here (`ids` set) that names
// none of them; ids of 0 and below mean none.
inline bool namesMissingId(const IdSet *ids, int id)
{
    return ids && id > 0 && !ids->contains(id);
}

// The ids of the records in an array, for the references to them.
template <typename Record>
std::unique_ptr<IdSet> idsOf(const Record *array, const int *count)
{
    auto ids = std::make_unique<IdSet>();
    for (int i = 0; array && count && i < *count; i++)
        ids->insert(array[i].id);
    return ids;
}

// The week range of a "period" attribute, pulled into 1..52; false when the
// attribute is missing or not a range. A single week ("15") is the range of
// that week. With `unreadable` given, a range that runs backwards is no
// range either (a lesson of weeks 30-20 would be shown in no week at all):
// `backwards` is set for it, and `unreadable` for a range that is written
// but does not read. Either record then takes other weeks than the file
// holds, which the planner must hear of, each for its reason. A range
// followed by more ("1-2-3") is read as its first two numbers and
// `clipped` is set: the weeks taken are not all the file says.
inline bool weekRange(const char *text, int *first, int *last, bool *unreadable = nullptr, bool *clipped = nullptr,
                      bool *backwards = nullptr)
{
    if (!text)
        return false;
    int from = 0, to = 0;
    // The writer's shape, plain digits around a "-", read inline; anything
    // else by the general rules.
    const char *p = text;
    bool more = false;
    bool read = (plainDigits(p, &from) && *p == '-' && plainDigits(++p, &to) && *p == '\0') ||
                parseWeekRange(text, &from, &to, &more) == 0;
    if (!read) {
        if (unreadable && *text)
            *unreadable = true;
        return false;
    }
    if (unreadable && from > to) {
        *(backwards ? backwards : unreadable) = true;
        return false;
    }
    *first = clipWeek(from);
    *last = clipWeek(to);
    if (clipped && (*first != from || *last != to || more))
        *clipped = true;
    return true;
}

inline void section(Reader &r, const char *captionKey, int total)
{
    if (r.progress)
        r.progress->beginSection(captionKey, total);
}

inline void counter(Reader &r, int number, int total)
{
    if (r.handled)
        r.handled->store(number, std::memory_order_relaxed);
    else if (r.progress)
        r.progress->record(number, total);
}

inline int countChildren(pugi::xml_node node)
{
    int n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            n++;
    return n;
}

// Text between elements that is more than layout (comments and processing
// instructions count as layout too).
inline bool isBlankText(pugi::xml_node node)
{
    if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata)
        return true;
    for (const char *p = node.value(); *p; p++)
        if (!isBlank(*p))
            return false;
    return true;
}

// ---------------------------------------------------------------- the pieces of each file

// Settings and records (xmlreadrecords.cpp).
void readSettings(Reader &r, pugi::xml_node root, int *basic);
void readPropertyList(Reader &r, pugi::xml_node sectionNode, PropertyList *list);
void reportStrangers(Reader &r, pugi::xml_node node, std::string_view tag);
bool readRoom(Reader &r, pugi::xml_node node, Room *room, IdSet &taken);
bool readTutor(Reader &r, pugi::xml_node node, Tutor *tutor, IdSet &taken);
bool readProgram(Reader &r, pugi::xml_node node, StudyProgram *program, IdSet &taken);
bool readBranch(Reader &r, pugi::xml_node node, Branch *branch, int position, IdSet &taken);
bool readGroup(Reader &r, pugi::xml_node node, Group *group, IdSet &taken);
bool readStudent(Reader &r, pugi::xml_node node, Student *student, IdSet &taken);
bool readLesson(Reader &r, pugi::xml_node node, ScheduleEntity *lesson, bool *refused, bool *partWeeks);
void givePartWeeks(const Map *courses, ScheduleEntity *lessons, const std::vector<int> &slots);
const CoursePart *partHoldingTurnPart(const Map *courses, int courseId, int turnPartId);

// The course tree (xmlreadcourses.cpp).
void readCourse(Reader &r, pugi::xml_node node, Map *courses, int position);
void makeTreeIdsUnique(Reader &r, ScheduleEntity *lessons, int lessonCount);
void reportStudentsNamingNothing(Reader &r, const std::vector<pugi::xml_node> &studentNodes);
void reportLessonsNamingNothing(Reader &r, const std::vector<pugi::xml_node> &lessonNodes);

// The last steps, once every section is in (xmlreadids.cpp). Records that
// name an id above MAX_ID_WITH_ROOM are told as leaving little room (their
// own ids were told as they were read); records whose id is 0 or below get
// new ids by the one rule of model/newid.h, what names them following.
void reportReferencesLeavingLittleRoom(Reader &r, pugi::xml_node root, const std::vector<pugi::xml_node> &studentNodes,
                                       const std::vector<pugi::xml_node> &lessonNodes);
void renumberNonPositiveIds(Reader &r, pugi::xml_node root);

} // namespace xmlread
