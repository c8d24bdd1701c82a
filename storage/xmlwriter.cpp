/*
 * Turns a school year's records into the save file's XML by one of two routes, and both routes
 * share one set of element writers that are templated on the element type. DomElement appends to a
 * pugixml tree. buildXmlDocument and the public per-part writers use it, and formatXmlDocument or
 * saveXmlDocument later writes the tree out. TextElement writes the same text straight into a
 * buffer, which TextOut hands to a pugi::xml_writer in pieces of about 64 KiB; writeXmlFile uses
 * this route. AttributeWriter fills attributes for both routes and converts texts with
 * appendXmlText in one shared scratch string. Files go through replaceFile, whose FileWriter keeps
 * the first failed write so that the save reports it.
 */
#include "storage/xmlwriter.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "model/calendar.h"
#include "model/durationdetail.h"
#include "model/options.h"
#include "storage/filereplace.h"
#include "storage/xmlformat.h"

namespace {

// ---------------------------------------------------------------- two outputs

// An element of a pugixml tree: what buildXmlDocument gives callers that
// want the document in memory.
class DomElement {
public:
    explicit DomElement(pugi::xml_node node) : node_(node) {}
    // The new child is appended after any earlier children, so the order of calls is the order in
    // the document.
    DomElement child(const char *name) { return DomElement(node_.append_child(name)); }
    void attribute(const char *name, int value) { node_.append_attribute(name).set_value(value); }
    void attribute(const char *name, std::string_view utf8)
    {
        // Passing the size with the data lets a string_view that is not null-terminated be stored
        // whole.
        node_.append_attribute(name).set_value(utf8.data(), utf8.size());
    }
    // The element's only content.
    void text(std::string_view utf8) { node_.append_child(pugi::node_pcdata).set_value(utf8.data(), utf8.size()); }

private:
    // A pugixml node is a handle into its document, so the document must outlive this element.
    pugi::xml_node node_;
};

// The save writes the text straight away, in the very form pugixml's
// indented save (no indentation) gives the tree above: building that tree
// first cost twice as much as writing it out (a full year has a quarter
// of a million attributes, each name and value copied into the tree). The
// text goes to the file in pieces as it grows.
class TextOut {
public:
    // The extra quarter leaves room for the text that is added after the buffer passes CHUNK and
    // before an element's end flushes it. A longer stretch simply grows the string.
    explicit TextOut(pugi::xml_writer &sink) : sink_(sink) { buffer_.reserve(CHUNK + CHUNK / 4); }
    std::string &buffer() { return buffer_; }
    void flushWhenFull()
    {
        // The buffer is only checked here, and this is called from TextElement's destructor, so
        // every piece ends at the end of an element.
        if (buffer_.size() >= CHUNK)
            flush();
    }
    void flush()
    {
        // An empty buffer makes no call on the sink, so a final flush after a full-sized piece
        // writes nothing extra.
        if (!buffer_.empty())
            sink_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    // 1 << 16 is 65536 bytes.
    static constexpr std::size_t CHUNK = 1 << 16;
    pugi::xml_writer &sink_;
    std::string buffer_;
};

// Sixteen characters hold any 32-bit int, the longest being 11 characters with its minus sign.
// to_chars writes no terminator, so only digits up to result.ptr are appended.
inline void appendInt(std::string &out, int value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A character below 32 as pugixml writes it: "&#" and two digits.
inline void appendCharacterReference(std::string &out, unsigned char c)
{
    // Two digits are always written: 9 gives "&#09;" and 27 gives "&#27;".
    const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
    out.append(reference, sizeof reference);
}

// pugixml's escapes in an attribute value: & < " and every character below
// 32 (tab, line feed and carriage return included).
void appendAttributeValue(std::string &out, std::string_view utf8)
{
    // Bytes of 128 and above are compared as unsigned, so multi-byte UTF-8 sequences pass through
    // unchanged. The character '>' is not escaped here.
    for (char ch : utf8) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '&')
            out.append("&amp;");
        else if (c == '<')
            out.append("&lt;");
        else if (c == '"')
            out.append("&quot;");
        else if (c < 32)
            appendCharacterReference(out, c);
        else
            out.push_back(ch);
    }
}

// pugixml's escapes in element text: & < > and the characters below 32
// other than tab, line feed and carriage return.
void appendElementText(std::string &out, std::string_view utf8)
{
    // Unlike an attribute, a tab stays a raw tab in element text, while in an attribute it becomes
    // "&#09;".
    for (char ch : utf8) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '&')
            out.append("&amp;");
        else if (c == '<')
            out.append("&lt;");
        else if (c == '>')
            out.append("&gt;");
        else if (c < 32 && c != '\t' && c != '\n' && c != '\r')
            appendCharacterReference(out, c);
        else
            out.push_back(ch);
    }
}

// An element of the written text: the start tag is open while attributes
// are added; the first child or text closes it, and the element ends (" />"
// when it got no content) when it goes out of scope. So an element must
// end before its next sibling starts: each lives in its own scope.
class TextElement {
public:
    // The start tag is left open as "<name" so that the attributes that follow land inside it.
    TextElement(TextOut &out, const char *name) : out_(out), name_(name)
    {
        out_.buffer().push_back('<');
        out_.buffer().append(name);
    }
    TextElement(const TextElement &) = delete;
    TextElement &operator=(const TextElement &) = delete;
    // With content the element closes as "</name>" on its own line. Without content, "<misc"
    // becomes "<misc />", even when it has attributes.
    ~TextElement()
    {
        std::string &b = out_.buffer();
        if (content_) {
            b.append("</");
            b.append(name_);
            b.append(">\n");
        } else {
            b.append(" />\n");
        }
        // This is the only place TextOut is flushed when full, so a long run of attributes on one
        // element is never cut off from its tag.
        out_.flushWhenFull();
    }

    // Only the first child closes the start tag, so an element with two children writes ">\n"
    // once. For example, "<room id=\"1\">", then each child on its own line, then "</room>".
    TextElement child(const char *name)
    {
        if (!content_) {
            out_.buffer().append(">\n");
            content_ = true;
        }
        return TextElement(out_, name);
    }
    // Digits never need escaping, so the number is formatted straight into the buffer.
    void attribute(const char *name, int value)
    {
        std::string &b = out_.buffer();
        b.push_back(' ');
        b.append(name);
        b.append("=\"");
        appendInt(b, value);
        b.push_back('"');
    }
    void attribute(const char *name, std::string_view utf8)
    {
        std::string &b = out_.buffer();
        b.push_back(' ');
        b.append(name);
        b.append("=\"");
        appendAttributeValue(b, utf8);
        b.push_back('"');
    }
    // The element's only content.
    void text(std::string_view utf8)
    {
        // The start tag closes with '>' and no line break, so the text and the end tag share its
        // line, as in "<label>text</label>". Calling this after child(), or calling it twice,
        // would close the start tag a second time.
        out_.buffer().push_back('>');
        appendElementText(out_.buffer(), utf8);
        content_ = true;
    }

private:
    TextOut &out_;
    const char *name_;
    // Decides in the destructor between an end tag and " />", and stops child() from closing the
    // start tag twice.
    bool content_ = false;
};

// ---------------------------------------------------------------- attributes

// Attribute setters. Every text goes through the same edge conversion, so no
// control character reaches the file; a scratch string is reused because a
// capacity-sized year sets over a million attributes.
template <typename Element>
struct AttributeWriter {
    Element &node;
    // Every setter clears this string before use, so each attribute is built from nothing. The
    // value is handed on before the next setter reuses the string.
    std::string &scratch;

    void integer(const char *name, int value) { node.attribute(name, value); }
    void text(const char *name, std::string_view cp1250)
    {
        // The text is converted from cp1250 into scratch first; the element then applies XML
        // escaping on top.
        scratch.clear();
        appendXmlText(scratch, cp1250);
        node.attribute(name, std::string_view(scratch));
    }
    // A null value still writes the attribute, with an empty value.
    void text(const char *name, const char *value) { text(name, std::string_view(value ? value : "")); }
    // A HeapText that tests false is written as an empty attribute, not left out.
    void text(const char *name, const HeapText &value) { text(name, value ? std::string_view(*value) : std::string_view()); }
    void idList(const char *name, const IntList *list)
    {
        scratch.clear();
        // The id list is formatted as plain text and is not passed through the text conversion.
        formatIntList(scratch, list);
        node.attribute(name, std::string_view(scratch));
    }
    void range(const char *name, int first, int last)
    {
        scratch.clear();
        // The pair is formatted into one attribute value by formatRange.
        formatRange(scratch, first, last);
        node.attribute(name, std::string_view(scratch));
    }
    // No conversion is applied, only the element's XML escaping, so the value must already be
    // UTF-8.
    void raw(const char *name, std::string_view value) { node.attribute(name, value); }
    // An optional text whose absence and emptiness are one: written only when
    // something of it reaches the file (a text of control characters alone
    // does not), as the reader takes an empty one for none.
    void textUnlessEmpty(const char *name, const TreeText &value)
    {
        // A value that tests false writes no attribute at all.
        if (!value)
            return;
        scratch.clear();
        appendXmlText(scratch, *value);
        if (!scratch.empty())
            node.attribute(name, std::string_view(scratch));
    }
};

// One scratch string per thread of work; the writer runs on the UI thread only.
std::string &scratchText()
{
    // Each AttributeWriter and writeElementText refers to this one string.
    static std::string scratch;
    return scratch;
}

template <typename Element>
AttributeWriter<Element> attributes(Element &node)
{
    // The writer holds a reference to the element, so it must not outlive it. Each writer in this
    // file lives in the same scope as its element.
    return AttributeWriter<Element>{node, scratchText()};
}

template <typename Element>
void writeElementText(Element &node, std::string_view cp1250)
{
    std::string &scratch = scratchText();
    // An empty converted text leaves the element with no content, so it ends as " />" in text
    // output, or gets no text child in the tree.
    scratch.clear();
    appendXmlText(scratch, cp1250);
    if (!scratch.empty())
        node.text(scratch);
}

// ---------------------------------------------------------------- elements

template <typename Element>
void writePropertyList(Element &root, const char *sectionName, const char *childName, const PropertyList *list)
{
    // The section element is written even when the list is null, so the reader finds an empty
    // section.
    Element section = root.child(sectionName);
    if (!list)
        return;
    // Each entry gets its id and its name. A null name becomes an empty attribute, after the same
    // conversion as every other text.
    for (int i = 0; i < list->count; i++) {
        Element entry = section.child(childName);
        AttributeWriter<Element> a = attributes(entry);
        a.integer("id", list->entries[i].id);
        a.text("name", list->entries[i].name ? std::string_view(list->entries[i].name) : std::string_view());
    }
}

template <typename Element>
void writeReservationsOf(Element &record, const PeriodGridList *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        // Each reservation is one element that carries its week range and its encoded grid.
        const PeriodGrid &period = list->items[static_cast<size_t>(i)];
        Element node = record.child("reservation");
        AttributeWriter<Element> a = attributes(node);
        a.range("period", period.fromWeek, period.toWeek);
        a.scratch.clear();
        // The grid is encoded straight into the shared scratch string, and its text skips
        // appendXmlText.
        encodeWeekGrid(a.scratch, &period.grid);
        node.attribute("weektable", std::string_view(a.scratch));
    }
}

template <typename Element>
void writeCommentNotesOf(Element &comment, const WeekGrid *grid)
{
    // The grid must not be null. Notes are visited day by day and, within a day, unit by unit,
    // which sets their order in the file.
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            const GridNote &note = grid->notes[day][unit];
            // An empty note is no note (the editors treat them alike), and
            // reading one back could not tell it from a missing one.
            if (!note || note->empty())
                continue;
            // A note whose text becomes empty after conversion is still written, with only its day
            // and unit attributes.
            Element node = comment.child("note");
            AttributeWriter<Element> a = attributes(node);
            a.integer("day", day);
            a.integer("units_in_day", unit);
            writeElementText(node, *note);
        }
    }
}

template <typename Element>
void writeCommentsOf(Element &record, const PeriodGridList *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        const PeriodGrid &period = list->items[static_cast<size_t>(i)];
        Element comment = record.child("comment");
        // The range is the comment's only attribute; its notes follow as children.
        attributes(comment).range("period", period.fromWeek, period.toWeek);
        writeCommentNotesOf(comment, &period.grid);
    }
}

template <typename Element>
void writeRoom(Element &section, const Room *room)
{
    // Attributes come first, then reservations, then comments. The attributes must come first
    // because adding a child closes the start tag in text output.
    Element node = section.child("room");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", room->id);
    a.text("name", room->name);
    a.integer("num_of_seats", room->num_of_seats);
    a.integer("strict", room->strict);
    a.idList("room_properties", &room->room_properties);
    writeReservationsOf(node, &room->reservations);
    writeCommentsOf(node, &room->comments);
}

template <typename Element>
void writeTutor(Element &section, const Tutor *tutor)
{
    Element node = section.child("tutor");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", tutor->id);
    a.text("name", tutor->name);
    a.text("surname", tutor->surname);
    // An absent code leaves the attribute out, while an absent name or surname is written empty.
    if (tutor->code)
        a.text("code", tutor->code);
    // The document is where the tutor's password lives between runs; it is
    // written as the planner typed it and never shown anywhere else.
    if (tutor->password)
        a.text("password", tutor->password);
    // Zero means no default room and is left out.
    if (tutor->default_room != 0)
        a.integer("default_room", tutor->default_room);
    writeReservationsOf(node, &tutor->reservations);
    writeCommentsOf(node, &tutor->comments);
}

template <typename Element>
void writeProgram(Element &section, const StudyProgram *program)
{
    // The code attribute is optional here, unlike for a branch or a student.
    Element node = section.child("program");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", program->id);
    a.text("name", program->name);
    a.integer("years", program->years);
    if (program->code)
        a.text("code", program->code);
}

template <typename Element>
void writeBranch(Element &section, const Branch *branch)
{
    Element node = section.child("branch");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", branch->id);
    a.text("name", branch->name);
    a.text("code", branch->code);
    a.integer("year", branch->year);
    a.integer("students", branch->students);
    a.integer("groups", branch->groups);
    a.integer("program_id", branch->program_id);
    a.integer("order", branch->order);
}

template <typename Element>
void writeGroup(Element &section, const Group *group)
{
    Element node = section.child("group");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", group->id);
    a.text("name", group->name);
    a.text("note", group->note);
    a.integer("branch_id", group->branch_id);
    a.integer("size", group->size);
    writeReservationsOf(node, &group->reservations);
    writeCommentsOf(node, &group->comments);
}

template <typename Element>
void writeStudent(Element &section, const Student *student)
{
    Element node = section.child("student");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", student->id);
    a.text("name", student->name);
    a.text("surname", student->surname);
    a.integer("enrol_num", student->enrol_num);
    a.text("code", student->code);
    a.integer("year", student->year);
    a.idList("group_id", &student->group_id);
    a.idList("course_id", &student->course_id);
}

template <typename Element>
void writeLesson(Element &section, const ScheduleEntity *lesson)
{
    // Each lesson is stored as a "schedule" element. Its week range goes into a single "period"
    // attribute.
    Element node = section.child("schedule");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", lesson->id);
    a.integer("course_id", lesson->course_id);
    a.integer("turn_part_id", lesson->turn_part_id);
    a.integer("day", lesson->day);
    a.integer("units_in_day", lesson->units_in_day);
    a.integer("duration", lesson->duration);
    a.integer("room_id", lesson->room_id);
    a.range("period", lesson->fromWeek, lesson->toWeek);
    a.integer("locked", lesson->locked);
}

template <typename Element>
void writeTurnPartOf(Element &turn, const TurnPart *turnPart)
{
    Element node = turn.child("turn_part");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", turnPart->id);
    // The display name is the only attribute that is left out when its text becomes empty after
    // conversion.
    a.textUnlessEmpty("display_name", turnPart->display_name);
    a.integer("use_cust_stud_num", turnPart->use_cust_stud_num);
    a.integer("actual_students", turnPart->actual_students);
    a.idList("groups", &turnPart->groups);
}

template <typename Element>
void writeTurnOf(Element &part, const Turn *turn)
{
    Element node = part.child("turn");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", turn->id);
    a.integer("index", turn->index);
    // A room id of zero or less is left out.
    if (turn->room_id > 0)
        a.integer("room_id", turn->room_id);
    a.idList("tutors", &turn->tutors);
    // The turn parts are held as untyped pointers and are cast back to TurnPart here. They are
    // written as children after the turn's attributes.
    for (int i = 0; i < turn->turnParts.count; i++)
        writeTurnPartOf(node, static_cast<const TurnPart *>(turn->turnParts.elements[i]));
}

template <typename Element>
void writeCoursePartOf(Element &course, const CoursePart *part)
{
    Element node = course.child("course_part");
    AttributeWriter<Element> a = attributes(node);
    a.integer("type", part->type);
    a.range("period", part->fromWeek, part->toWeek);
    // The temporary string returned by formatDurStr lasts until the end of this statement, which
    // is long enough for text() to copy it into scratch.
    a.text("dur_str", std::string_view(formatDurStr(&part->dur_str)));
    a.idList("prerequisites", &part->prerequisites);
    for (int i = 0; i < part->turns.count; i++)
        writeTurnOf(node, static_cast<const Turn *>(part->turns.elements[i]));
}

template <typename Element>
void writeCourseOf(Element &parent, const Course *course)
{
    Element node = parent.child("course");
    AttributeWriter<Element> a = attributes(node);
    a.integer("id", course->id);
    a.text("name", course->name);
    a.integer("type", course->type);
    if (course->code)
        a.text("code", course->code);
    a.integer("selectable", course->selectable);
    a.integer("order", course->order);
    a.idList("branches", &course->branches);
    // Course parts follow as children in the order of the course's list, and each part writes its
    // own turns.
    for (int i = 0; i < course->courseParts.count; i++)
        writeCoursePartOf(node, static_cast<const CoursePart *>(course->courseParts.elements[i]));
}

template <typename Element>
void writeMiscSettingsOf(Element &root)
{
    // Every value comes from program-wide settings, not from the records passed in.
    Element node = root.child("misc");
    AttributeWriter<Element> a = attributes(node);
    a.integer("view_mode", viewMode);
    a.integer("default_seats", defaultSeats);
    a.range("primary", primaryFromUnit, primaryToUnit);
    a.range("secondary", secondaryFromUnit, secondaryToUnit);
    a.integer("iterations", optIterations);
    a.integer("lecturer_mode", lecturerMode);
    a.integer("print_saturdays", printSaturdays);
    a.integer("quick_insert", quickInsert);
    a.integer("use_timeline", useTimeline);
    a.integer("gen_saturdays", genSaturdays);
}

template <typename Element>
void writeTimeLabelsOf(Element &root, const char (*labels)[TIME_LABEL_LENGTH + 1], const char *tagName)
{
    Element section = root.child(tagName);
    // Exactly TIME_LABEL_UNITS labels are written. An empty label ends as "<label />".
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++) {
        Element label = section.child("label");
        writeElementText(label, labels[unit]);
    }
}

// Each record section: its caption, then every record with its counter.
template <typename Element, typename Record, typename Write>
void writeSection(Element &root, const char *sectionName, const char *captionKey, const Record *records, int count,
                  XmlProgress *progress, Write write)
{
    // The section and its caption are started even when there are no records.
    Element section = root.child(sectionName);
    if (progress)
        progress->beginSection(captionKey, count);
    for (int i = 0; i < count; i++) {
        // The counter is 1-based and is reported before the record is written. For three rooms it
        // reports (1,3), (2,3), (3,3).
        if (progress)
            progress->record(i + 1, count);
        write(section, &records[i]);
    }
}

// What a document holds, as the two public entry points take it.
struct YearToWrite {
    // Each array comes with its count. Courses are the exception: they are a Map of untyped
    // pointers whose count is read from the map itself.
    const Room *rooms;
    int roomCount;
    const Tutor *tutors;
    int tutorCount;
    const StudyProgram *programs;
    int programCount;
    const Branch *branches;
    int branchCount;
    const Group *groups;
    int groupCount;
    const Map *courses;
    const ScheduleEntity *lessons;
    int lessonCount;
    const Student *students;
    int studentCount;
    const PropertyList *roomProperties;
    const PropertyList *executionTypes;
};

// Everything inside the document's root element.
template <typename Element>
void writeYear(Element &root, const YearToWrite &y, XmlProgress *progress)
{
    {
        // Each block is its own scope, so the element ends before its next sibling starts, as
        // TextElement requires.
        Element creator = root.child("creator");
        AttributeWriter<Element> a = attributes(creator);
        a.raw("product_name", "Tulvo Duzudoder");
        a.raw("version", "3.0");
        a.raw("subversion", "1");
        a.raw("mode", "enchanced");
    }
    {
        Element settings = root.child("settings");
        AttributeWriter<Element> a = attributes(settings);
        a.integer("year", schoolYear);
        // The second call reuses this string after clearing it.
        std::string semester;
        formatSemester(semester, winterFromDay, winterFromMonth, winterToDay, winterToMonth);
        a.raw("winter_semester", semester);
        semester.clear();
        formatSemester(semester, summerFromDay, summerFromMonth, summerToDay, summerToMonth);
        a.raw("summer_semester", semester);
    }

    writeMiscSettingsOf(root);
    writeTimeLabelsOf(root, startTimeLabels, "start_times");
    writeTimeLabelsOf(root, endTimeLabels, "end_times");
    writePropertyList(root, "room_properties", "property", y.roomProperties);
    writePropertyList(root, "execution_types", "type", y.executionTypes);

    writeSection(root, "rooms", "XMH_SAVING_ROOMS", y.rooms, y.roomCount, progress, writeRoom<Element>);
    writeSection(root, "tutors", "XMH_SAVING_TUTORS", y.tutors, y.tutorCount, progress, writeTutor<Element>);

    // Entry 0 is the no-programme entry of the running program, never stored.
    const int storedPrograms = y.programCount > 1 ? y.programCount - 1 : 0;
    // With four programme entries, three are stored, starting at programs[1]. With one entry or
    // none, the section is written empty.
    writeSection(root, "programs", "XMH_SAVING_PROGRAMS", storedPrograms ? y.programs + 1 : y.programs,
                 storedPrograms, progress, writeProgram<Element>);

    writeSection(root, "branches", "XMH_SAVING_BRANCHES", y.branches, y.branchCount, progress, writeBranch<Element>);
    writeSection(root, "groups", "XMH_SAVING_GROUPS", y.groups, y.groupCount, progress, writeGroup<Element>);

    // A null map writes an empty courses section.
    const int courseCount = y.courses ? y.courses->count : 0;
    writeSection(root, "courses", "XMH_SAVING_COURSES", courseCount ? y.courses->elements : nullptr, courseCount,
                 progress, [](Element &section, void *const *course) {
                     writeCourseOf(section, static_cast<const Course *>(*course));
                 });

    writeSection(root, "students", "XMH_SAVING_STUDENTS", y.students, y.studentCount, progress,
                 writeStudent<Element>);
    writeSection(root, "schedules", "XMH_SAVING_SCHEDULES", y.lessons, y.lessonCount, progress,
                 writeLesson<Element>);
}

// Writes everything pugixml hands over to one file and remembers the first
// failure; a short write (disk full) must never pass as a saved year.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(std::FILE *file) : file_(file) {}
    void write(const void *data, size_t size) override
    {
        // After the first failure, later writes are dropped, so the saved error number stays the
        // one from the first failure.
        if (failed_ || size == 0)
            return;
        if (std::fwrite(data, 1, size, file_) != size) {
            failed_ = true;
            // If fwrite left errno at zero, EIO is reported instead, so a failure is never
            // reported as error zero.
            errno_ = errno ? errno : EIO;
        }
    }
    bool failed() const { return failed_; }
    int error() const { return errno_; }

private:
    std::FILE *file_;
    bool failed_ = false;
    int errno_ = 0;
};

// Collects the whole saved text in memory for formatXmlDocument.
class StringWriter : public pugi::xml_writer {
public:
    std::string text;
    void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
};

// With format_indent and an empty indent string, pugixml puts each element on its own line at
// column zero. TextElement reproduces this layout.
constexpr unsigned int SAVE_FLAGS = pugi::format_indent;
constexpr const char *SAVE_INDENT = "";
// This must match the declaration that pugixml writes for buildXmlDocument's declaration node, so
// that both routes give the same file.
constexpr std::string_view DECLARATION = "<?xml version=\"1.0\"?>\n";

// The message reads as the given text, then ": ", then strerror's text for err, and -1 is always
// returned. Callers may pass a null error to skip the message.
int fail(std::string *error, const std::string &what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
    return -1;
}

// Replaces the file at `path` with what `writeText` writes, by the
// temporary-file-and-rename rule (see the header).
template <typename WriteText>
int replaceFile(const char *path, std::string *error, WriteText writeText)
{
    // A null or empty path fails with EINVAL before any file is touched.
    if (!path || !*path)
        return fail(error, "no file name", EINVAL);
    return replaceChosenFile(path, error, [&writeText](std::FILE *file) {
        FileWriter writer(file);
        writeText(writer);
        // Hands back 0 when every write succeeded, or else the error number of the first failed
        // write.
        return writer.failed() ? writer.error() : 0;
    });
}

} // namespace

// Each public writer wraps the given node as a DomElement and appends its output to that node's
// children.
void writeMiscSettings(pugi::xml_node root)
{
    DomElement element(root);
    writeMiscSettingsOf(element);
}

void writeTimeLabels(pugi::xml_node root, const char (*labels)[TIME_LABEL_LENGTH + 1], const char *tagName)
{
    DomElement element(root);
    writeTimeLabelsOf(element, labels, tagName);
}

void writeReservations(pugi::xml_node record, const PeriodGridList *list)
{
    DomElement element(record);
    writeReservationsOf(element, list);
}

void writeComments(pugi::xml_node record, const PeriodGridList *list)
{
    DomElement element(record);
    writeCommentsOf(element, list);
}

void writeCommentNotes(pugi::xml_node comment, const WeekGrid *grid)
{
    DomElement element(comment);
    writeCommentNotesOf(element, grid);
}

void writeTurnPart(pugi::xml_node turn, const TurnPart *turnPart)
{
    DomElement element(turn);
    writeTurnPartOf(element, turnPart);
}

void writeTurn(pugi::xml_node part, const Turn *turn)
{
    DomElement element(part);
    writeTurnOf(element, turn);
}

void writeCoursePart(pugi::xml_node course, const CoursePart *part)
{
    DomElement element(course);
    writeCoursePartOf(element, part);
}

void writeCourse(pugi::xml_node parent, const Course *course)
{
    DomElement element(parent);
    writeCourseOf(element, course);
}

void buildXmlDocument(pugi::xml_document &doc, const Room *rooms, int roomCount, const Tutor *tutors,
                      int tutorCount, const StudyProgram *programs, int programCount, const Branch *branches,
                      int branchCount, const Group *groups, int groupCount, const Map *courses,
                      const ScheduleEntity *lessons, int lessonCount, const Student *students, int studentCount,
                      const PropertyList *roomProperties, const PropertyList *executionTypes,
                      XmlProgress *progress)
{
    // Any earlier content of the document is dropped, so building twice does not double the year.
    doc.reset();
    // The declaration node comes before the root, as DECLARATION does in writeXmlFile.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    DomElement root(doc.append_child("root"));
    writeYear(root,
              YearToWrite{rooms, roomCount, tutors, tutorCount, programs, programCount, branches, branchCount, groups,
                          groupCount, courses, lessons, lessonCount, students, studentCount, roomProperties,
                          executionTypes},
              progress);
}

std::string formatXmlDocument(const pugi::xml_document &doc)
{
    StringWriter writer;
    // This uses the same flags, indent and encoding as saveXmlDocument, so the string matches the
    // file byte for byte.
    doc.save(writer, SAVE_INDENT, SAVE_FLAGS, pugi::encoding_utf8);
    return std::move(writer.text);
}

int saveXmlDocument(const pugi::xml_document &doc, const char *path, std::string *error)
{
    // Writes an already built tree, so only the file replacement can fail, not the building.
    return replaceFile(path, error, [&doc](pugi::xml_writer &writer) {
        doc.save(writer, SAVE_INDENT, SAVE_FLAGS, pugi::encoding_utf8);
    });
}

int writeXmlFile(const char *path, const Room *rooms, int roomCount, const Tutor *tutors, int tutorCount,
                 const StudyProgram *programs, int programCount, const Branch *branches, int branchCount,
                 const Group *groups, int groupCount, const Map *courses, const ScheduleEntity *lessons,
                 int lessonCount, const Student *students, int studentCount, const PropertyList *roomProperties,
                 const PropertyList *executionTypes, XmlProgress *progress, std::string *error)
{
    // Bundles the arrays so that writeYear takes the same input here as in buildXmlDocument.
    YearToWrite year{rooms,  roomCount,   tutors,   tutorCount,  programs,     programCount,   branches,
                     branchCount, groups, groupCount, courses, lessons, lessonCount, students,
                     studentCount, roomProperties, executionTypes};
    // Nothing here stores a tree; the text is built directly as it goes out to the file.
    return replaceFile(path, error, [&year, progress](pugi::xml_writer &writer) {
        TextOut out(writer);
        out.buffer().append(DECLARATION);
        {
            // The braces end the root before the flush below, so its end tag is in the buffer when
            // it is written.
            TextElement root(out, "root");
            writeYear(root, year, progress);
        }
        // The part of the buffer below CHUNK is still unwritten at this point, and only this call
        // writes it.
        out.flush();
    });
}
