#include "storage/xmlreader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "model/calendar.h"
#include "model/durationdetail.h"
#include "model/memory.h"
#include "model/newid.h"
#include "model/options.h"
#include "storage/xmlformat.h"
#include "storage/xmlreadcore.h"

using namespace xmlread;

namespace {

// pugixml's defaults, with three changes: a line break inside a note stays
// exactly as written (no end-of-line folding, so a note saved with "\r\n"
// reads back the same), a note made only of blanks is kept, and text
// outside the root element is kept, for the check that refuses it.
constexpr unsigned int PARSE_FLAGS =
    (pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment) & ~pugi::parse_eol;

// Documents from this size on have their students and lessons read on
// threads of their own (below it, starting the threads costs more than
// they save).
std::atomic<std::size_t> parallelReadBytes{256 * 1024};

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
            return t.settings || (name == "room_properties" && t.roomProperties) ? 1 : 0;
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

// `studentNodes` gets the element of each student kept, by slot.
void readStudentSection(Reader &r, pugi::xml_node root, const XmlReadTargets &t,
                        std::vector<pugi::xml_node> &studentNodes)
{
    IdSet taken;
    readArraySection(r, root, XML_SECTION_STUDENTS, "students", "student", "XMH_LOADING_STUDENTS", t.students,
                     t.studentCount, STUDENT_CAPACITY,
                     [&r, &taken, &studentNodes](pugi::xml_node n, Student *student, int) {
                         if (!readStudent(r, n, student, taken))
                             return false;
                         studentNodes.push_back(n);
                         return true;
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
    // An id of 0 or below is no id the grid or a new lesson could tell from
    // "none": such a lesson gets a new id too.
    IdSet taken;
    IdClaims claims;
    std::vector<int> repeated;  // slots of lessons whose id an earlier one holds
    readArraySection(r, root, XML_SECTION_SCHEDULES, "schedules", "schedule", "XMH_LOADING_SCHEDULES", t.lessons,
                     t.lessonCount, SCHEDULE_CAPACITY,
                     [&](pugi::xml_node n, ScheduleEntity *lesson, int number) {
                         bool refused = false, partWeeks = false;
                         if (readLesson(r, n, lesson, &refused, &partWeeks)) {
                             if (lesson->id <= 0) {
                                 repeated.push_back(number - 1);
                                 lose(r, XML_LOSS_ID_RENUMBERED, n);
                             } else if (lesson->id > MAX_RECORD_ID || !taken.insert(lesson->id)) {
                                 repeated.push_back(number - 1);
                                 lose(r, XML_LOSS_LESSON_RENUMBERED, n);
                             } else {
                                 claims.add(lesson->id);
                             }
                             if (partWeeks)
                                 partWeekSlots.push_back(number - 1);
                             lessonNodes.push_back(n);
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
    // The one rule of new ids: no id past the limit; the lessons are at
    // most a section's capacity, so a free id is always found below it.
    for (int slot : repeated)
        t.lessons[slot].id = claims.take();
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
        if (t.executionTypes && t.executionTypes->count > 0)
            r.executionTypes = t.executionTypes;
        // A document with room properties but no rooms keeps the rooms the
        // year had: the properties they name must be in the new list, or a
        // save and a load would drop them unseen.
        pugi::xml_node properties = root.child("room_properties");
        if (properties && t.roomProperties && t.rooms && t.roomCount && !root.child("rooms")) {
            int dropped = 0;
            for (int i = 0; i < *t.roomCount; i++) {
                IntList &ids = t.rooms[i].room_properties;
                int kept = 0;
                for (int k = 0; k < ids.count; k++)
                    if (getPropertyNameById(t.roomProperties, ids.items[k]))
                        ids.items[kept++] = ids.items[k];
                dropped += ids.count - kept;
                ids.count = kept;
            }
            if (dropped > 0)
                lose(r, XML_LOSS_UNKNOWN_PROPERTY, properties, dropped);
        }
        if (pugi::xml_node misc = root.child("misc"); misc && readMiscSettings(misc) > 0)
            lose(r, XML_LOSS_VALUE_REPLACED, misc);
        for (pugi::xml_node labels : {root.child("start_times"), root.child("end_times")}) {
            if (labels && readTimeLabels(labels, labels == root.child("start_times") ? startTimeLabels : endTimeLabels,
                                         basic) != 0)
                lose(r, XML_LOSS_VALUE_REPLACED, labels);
        }
    } else if (t.roomProperties) {
        // An import of rooms from another document: their properties are
        // named by that document's list, read into a list of its own.
        readPropertyList(r, root.child("room_properties"), t.roomProperties);
    }

    if (t.rooms && t.roomCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_ROOMS, "rooms", "room", "XMH_LOADING_ROOMS", t.rooms, t.roomCount,
                         ROOM_CAPACITY, [&r, &taken](pugi::xml_node n, Room *room, int) {
                             return readRoom(r, n, room, taken);
                         });
        // Tutors and the course tree name rooms by id: what names none of
        // those the year holds is told.
        r.roomIds = idsOf(t.rooms, t.roomCount);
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
        r.programIds = idsOf(t.programs, t.programCount);
    }
    if (t.branches && t.branchCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_BRANCHES, "branches", "branch", "XMH_LOADING_BRANCHES", t.branches,
                         t.branchCount, BRANCH_CAPACITY,
                         [&r, &taken](pugi::xml_node n, Branch *branch, int position) {
                             return readBranch(r, n, branch, position, taken);
                         });
        r.branchIds = idsOf(t.branches, t.branchCount);
    }
    if (t.groups && t.groupCount) {
        IdSet taken;
        readArraySection(r, root, XML_SECTION_GROUPS, "groups", "group", "XMH_LOADING_GROUPS", t.groups,
                         t.groupCount, GROUP_CAPACITY, [&r, &taken](pugi::xml_node n, Group *group, int) {
                             return readGroup(r, n, group, taken);
                         });
    }
    if (t.courses) {
        // The course tree names tutors and groups by id (and rooms, above):
        // what names none of those the year holds is told.
        if (t.tutors && t.tutorCount)
            r.tutorIds = idsOf(t.tutors, t.tutorCount);
        if (t.groups && t.groupCount)
            r.groupIds = idsOf(t.groups, t.groupCount);
        readSectionRecords(r, root, XML_SECTION_COURSES, "courses", "course", "XMH_LOADING_COURSES",
                           [&r, &t](pugi::xml_node child, int position) { readCourse(r, child, t.courses, position); });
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
    std::vector<pugi::xml_node> lessonNodes, studentNodes;
    SideRead students, lessons;
    if (t.students && t.studentCount)
        side(r, root, students, [&t, &studentNodes](Reader &own, pugi::xml_node node) {
            readStudentSection(own, node, t, studentNodes);
        });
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
    if (t.students && t.studentCount && root.child("students"))
        reportStudentsNamingNothing(r, studentNodes);
    reportReferencesLeavingLittleRoom(r, root, studentNodes, lessonNodes);
    renumberNonPositiveIds(r, root);
}

} // namespace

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
    // Only a regular file is read. A folder opens with a size no memory
    // holds; opening a named pipe waits for a writer that never comes, and a
    // device may never end: each is refused before it is opened.
    std::error_code statusError;
    std::filesystem::file_status status = std::filesystem::status(path, statusError);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return failRead(error, std::string("cannot read ") + path + ": not a file");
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
    size_ = size;
    text_.reset(new char[size_ + 1]);
    if (size > 0)
        std::memcpy(text_.get(), data, size);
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
            std::string why, converted;
            if (convertToUtf8(text, declared.c_str(), converted, why) != 0)
                return failRead(error, "the file says it is written in " + declared + ", but " + why);
            // Lines are counted in what is parsed.
            size_ = converted.size();
            text_.reset(new char[size_ + 1]);
            std::memcpy(text_.get(), converted.data(), size_);
            encoding_ = declared;
        }
        encoding = pugi::encoding_utf8;
    }
    indexLines();
    markControlReferences();
    // The whole document is parsed before anything is changed, so a file
    // that turns out broken leaves the year as it was.
    pugi::xml_parse_result parsed = doc_.load_buffer_inplace(text_.get(), size_, PARSE_FLAGS, encoding);
    if (!parsed)
        return failRead(error, std::string("not a well-formed document: ") + parsed.description() + " at offset " +
                                   std::to_string(parsed.offset));
    // One element, and nothing but layout around it: a second root element
    // or text after the root (two files pasted together) is no XML
    // document, and a save would silently leave it out.
    int elements = 0;
    bool strayText = false;
    for (pugi::xml_node child = doc_.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            elements++;
        else if (!isBlankText(child))
            strayText = true;
    }
    if (elements == 0)
        return failRead(error, "not a well-formed document: no root element");
    if (elements > 1 || strayText)
        return failRead(error, "not a well-formed document: more than the root element");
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

void XmlSourceDocument::indexLines()
{
    lineEnds_.clear();
    if (size_ > UINT32_MAX)
        return;
    const char *text = text_.get();
    const std::size_t n = size_;
    auto add = [this](std::size_t at) { lineEnds_.push_back(static_cast<std::uint32_t>(at)); };
    // A line ends at "\n" (the "\n" of a "\r\n", as Windows saves) or at a
    // "\r" alone (older Mac files). Sixteen bytes are compared at a time, and
    // only the line ends found are looked at one by one (a call of memchr a
    // line costs more than the lines are long); a "\r" is a line end of its
    // own only when no "\n" follows it, so "\r\n" files take the same path
    // and the same time as "\n" ones.
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        auto newlines = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        auto returns = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, carriageReturn)));
        unsigned ends = newlines;
        if (returns != 0) {
            // The "\n" after a block's last byte lies in the next block.
            unsigned followedByNewline = newlines >> 1;
            if (i + 16 < n && text[i + 16] == '\n')
                followedByNewline |= 1u << 15;
            ends |= returns & ~followedByNewline;
        }
        while (ends != 0) {
            add(i + static_cast<std::size_t>(__builtin_ctz(ends)));
            ends &= ends - 1;
        }
    }
#endif
    for (; i < n; i++)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == n || text[i + 1] != '\n')))
            add(i);
}

int XmlSourceDocument::lineAt(std::ptrdiff_t offset) const
{
    if (offset < 0 || (lineEnds_.empty() && size_ > UINT32_MAX))
        return 0;
    const std::size_t at = std::min(static_cast<std::size_t>(offset), size_);
    // Lines ended before the offset, plus its own.
    auto before = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), at) - lineEnds_.begin();
    return static_cast<int>(before + 1);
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
