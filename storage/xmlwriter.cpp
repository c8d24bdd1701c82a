#include "storage/xmlwriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/calendar.h"
#include "model/durationdetail.h"
#include "model/options.h"
#include "storage/xmlformat.h"

namespace {

// Attribute setters. Every text goes through the same edge conversion, so no
// control character reaches the file; a scratch string is reused because a
// capacity-sized year sets over a million attributes.
struct AttributeWriter {
    pugi::xml_node node;
    std::string &scratch;

    void integer(const char *name, int value) { node.append_attribute(name).set_value(value); }
    void text(const char *name, std::string_view cp1250)
    {
        scratch.clear();
        appendXmlText(scratch, cp1250);
        node.append_attribute(name).set_value(scratch.c_str());
    }
    void text(const char *name, const char *value) { text(name, std::string_view(value ? value : "")); }
    void text(const char *name, const HeapText &value) { text(name, value ? std::string_view(*value) : std::string_view()); }
    void idList(const char *name, const IntList *list)
    {
        scratch.clear();
        formatIntList(scratch, list);
        node.append_attribute(name).set_value(scratch.c_str());
    }
    void range(const char *name, int first, int last)
    {
        scratch.clear();
        formatRange(scratch, first, last);
        node.append_attribute(name).set_value(scratch.c_str());
    }
    void raw(const char *name, const std::string &value) { node.append_attribute(name).set_value(value.c_str()); }
};

// One scratch string per thread of work; the writer runs on the UI thread only.
std::string &scratchText()
{
    static std::string scratch;
    return scratch;
}

AttributeWriter attributes(pugi::xml_node node)
{
    return AttributeWriter{node, scratchText()};
}

void writeElementText(pugi::xml_node node, std::string_view cp1250)
{
    std::string &scratch = scratchText();
    scratch.clear();
    appendXmlText(scratch, cp1250);
    if (!scratch.empty())
        node.append_child(pugi::node_pcdata).set_value(scratch.c_str());
}

void writePropertyList(pugi::xml_node root, const char *sectionName, const char *childName,
                       const PropertyList *list)
{
    pugi::xml_node section = root.append_child(sectionName);
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        AttributeWriter a = attributes(section.append_child(childName));
        a.integer("id", list->entries[i].id);
        a.text("name", list->entries[i].name ? std::string_view(list->entries[i].name) : std::string_view());
    }
}

void writeRoom(pugi::xml_node section, const Room *room)
{
    pugi::xml_node node = section.append_child("room");
    AttributeWriter a = attributes(node);
    a.integer("id", room->id);
    a.text("name", room->name);
    a.integer("num_of_seats", room->num_of_seats);
    a.integer("strict", room->strict);
    a.idList("room_properties", &room->room_properties);
    writeReservations(node, &room->reservations);
    writeComments(node, &room->comments);
}

void writeTutor(pugi::xml_node section, const Tutor *tutor)
{
    pugi::xml_node node = section.append_child("tutor");
    AttributeWriter a = attributes(node);
    a.integer("id", tutor->id);
    a.text("name", tutor->name);
    a.text("surname", tutor->surname);
    if (tutor->code)
        a.text("code", tutor->code);
    // The document is where the tutor's password lives between runs; it is
    // written as the planner typed it and never shown anywhere else.
    if (tutor->password)
        a.text("password", tutor->password);
    if (tutor->default_room != 0)
        a.integer("default_room", tutor->default_room);
    writeReservations(node, &tutor->reservations);
    writeComments(node, &tutor->comments);
}

void writeProgram(pugi::xml_node section, const StudyProgram *program)
{
    AttributeWriter a = attributes(section.append_child("program"));
    a.integer("id", program->id);
    a.text("name", program->name);
    a.integer("years", program->years);
    if (program->code)
        a.text("code", program->code);
}

void writeBranch(pugi::xml_node section, const Branch *branch)
{
    AttributeWriter a = attributes(section.append_child("branch"));
    a.integer("id", branch->id);
    a.text("name", branch->name);
    a.text("code", branch->code);
    a.integer("year", branch->year);
    a.integer("students", branch->students);
    a.integer("groups", branch->groups);
    a.integer("program_id", branch->program_id);
    a.integer("order", branch->order);
}

void writeGroup(pugi::xml_node section, const Group *group)
{
    pugi::xml_node node = section.append_child("group");
    AttributeWriter a = attributes(node);
    a.integer("id", group->id);
    a.text("name", group->name);
    a.text("note", group->note);
    a.integer("branch_id", group->branch_id);
    a.integer("size", group->size);
    writeReservations(node, &group->reservations);
    writeComments(node, &group->comments);
}

void writeStudent(pugi::xml_node section, const Student *student)
{
    AttributeWriter a = attributes(section.append_child("student"));
    a.integer("id", student->id);
    a.text("name", student->name);
    a.text("surname", student->surname);
    a.integer("enrol_num", student->enrol_num);
    a.text("code", student->code);
    a.integer("year", student->year);
    a.idList("group_id", &student->group_id);
    a.idList("course_id", &student->course_id);
}

void writeLesson(pugi::xml_node section, const ScheduleEntity *lesson)
{
    AttributeWriter a = attributes(section.append_child("schedule"));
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

// Each record section: its caption, then every record with its counter.
template <typename Record, typename Write>
void writeSection(pugi::xml_node root, const char *sectionName, const char *captionKey, const Record *records,
                  int count, XmlProgress *progress, Write write)
{
    pugi::xml_node section = root.append_child(sectionName);
    if (progress)
        progress->beginSection(captionKey, count);
    for (int i = 0; i < count; i++) {
        if (progress)
            progress->record(i + 1, count);
        write(section, &records[i]);
    }
}

// Writes everything pugixml hands over to one file and remembers the first
// failure; a short write (disk full) must never pass as a saved year.
class FileWriter : public pugi::xml_writer {
public:
    explicit FileWriter(std::FILE *file) : file_(file) {}
    void write(const void *data, size_t size) override
    {
        if (failed_ || size == 0)
            return;
        if (std::fwrite(data, 1, size, file_) != size) {
            failed_ = true;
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

class StringWriter : public pugi::xml_writer {
public:
    std::string text;
    void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
};

constexpr unsigned int SAVE_FLAGS = pugi::format_indent;
constexpr const char *SAVE_INDENT = "";

int fail(std::string *error, const std::string &what, int err)
{
    if (error)
        *error = what + ": " + std::strerror(err);
    return -1;
}

} // namespace

void writeMiscSettings(pugi::xml_node root)
{
    AttributeWriter a = attributes(root.append_child("misc"));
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

void writeTimeLabels(pugi::xml_node root, const char (*labels)[TIME_LABEL_LENGTH + 1], const char *tagName)
{
    pugi::xml_node section = root.append_child(tagName);
    for (int unit = 0; unit < TIME_LABEL_UNITS; unit++)
        writeElementText(section.append_child("label"), labels[unit]);
}

void writeReservations(pugi::xml_node record, const PeriodGridList *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        const PeriodGrid &period = list->items[static_cast<size_t>(i)];
        AttributeWriter a = attributes(record.append_child("reservation"));
        a.range("period", period.fromWeek, period.toWeek);
        a.scratch.clear();
        encodeWeekGrid(a.scratch, &period.grid);
        a.node.append_attribute("weektable").set_value(a.scratch.c_str());
    }
}

void writeComments(pugi::xml_node record, const PeriodGridList *list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; i++) {
        const PeriodGrid &period = list->items[static_cast<size_t>(i)];
        pugi::xml_node comment = record.append_child("comment");
        attributes(comment).range("period", period.fromWeek, period.toWeek);
        writeCommentNotes(comment, &period.grid);
    }
}

void writeCommentNotes(pugi::xml_node comment, const WeekGrid *grid)
{
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            const GridNote &note = grid->notes[day][unit];
            // An empty note is no note (the editors treat them alike), and
            // reading one back could not tell it from a missing one.
            if (!note || note->empty())
                continue;
            pugi::xml_node node = comment.append_child("note");
            AttributeWriter a = attributes(node);
            a.integer("day", day);
            a.integer("units_in_day", unit);
            writeElementText(node, *note);
        }
    }
}

void writeTurnPart(pugi::xml_node turn, const TurnPart *turnPart)
{
    AttributeWriter a = attributes(turn.append_child("turn_part"));
    a.integer("id", turnPart->id);
    if (turnPart->display_name)
        a.text("display_name", turnPart->display_name);
    a.integer("use_cust_stud_num", turnPart->use_cust_stud_num);
    a.integer("actual_students", turnPart->actual_students);
    a.idList("groups", &turnPart->groups);
}

void writeTurn(pugi::xml_node part, const Turn *turn)
{
    pugi::xml_node node = part.append_child("turn");
    AttributeWriter a = attributes(node);
    a.integer("id", turn->id);
    a.integer("index", turn->index);
    if (turn->room_id > 0)
        a.integer("room_id", turn->room_id);
    a.idList("tutors", &turn->tutors);
    for (int i = 0; i < turn->turnParts.count; i++)
        writeTurnPart(node, static_cast<const TurnPart *>(turn->turnParts.elements[i]));
}

void writeCoursePart(pugi::xml_node course, const CoursePart *part)
{
    pugi::xml_node node = course.append_child("course_part");
    AttributeWriter a = attributes(node);
    a.integer("type", part->type);
    a.range("period", part->fromWeek, part->toWeek);
    a.raw("dur_str", formatDurStr(&part->dur_str));
    a.idList("prerequisites", &part->prerequisites);
    for (int i = 0; i < part->turns.count; i++)
        writeTurn(node, static_cast<const Turn *>(part->turns.elements[i]));
}

void writeCourse(pugi::xml_node parent, const Course *course)
{
    pugi::xml_node node = parent.append_child("course");
    AttributeWriter a = attributes(node);
    a.integer("id", course->id);
    a.text("name", course->name);
    a.integer("type", course->type);
    if (course->code)
        a.text("code", course->code);
    a.integer("selectable", course->selectable);
    a.integer("order", course->order);
    a.idList("branches", &course->branches);
    for (int i = 0; i < course->courseParts.count; i++)
        writeCoursePart(node, static_cast<const CoursePart *>(course->courseParts.elements[i]));
}

void buildXmlDocument(pugi::xml_document &doc, const Room *rooms, int roomCount, const Tutor *tutors,
                      int tutorCount, const StudyProgram *programs, int programCount, const Branch *branches,
                      int branchCount, const Group *groups, int groupCount, const Map *courses,
                      const ScheduleEntity *lessons, int lessonCount, const Student *students, int studentCount,
                      const PropertyList *roomProperties, const PropertyList *executionTypes,
                      XmlProgress *progress)
{
    doc.reset();
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    pugi::xml_node root = doc.append_child("root");

    AttributeWriter creator = attributes(root.append_child("creator"));
    creator.raw("product_name", "Tulvo Duzudoder");
    creator.raw("version", "3.0");
    creator.raw("subversion", "1");
    creator.raw("mode", "enchanced");

    AttributeWriter settings = attributes(root.append_child("settings"));
    settings.integer("year", schoolYear);
    std::string semester;
    formatSemester(semester, winterFromDay, winterFromMonth, winterToDay, winterToMonth);
    settings.raw("winter_semester", semester);
    semester.clear();
    formatSemester(semester, summerFromDay, summerFromMonth, summerToDay, summerToMonth);
    settings.raw("summer_semester", semester);

    writeMiscSettings(root);
    writeTimeLabels(root, startTimeLabels, "start_times");
    writeTimeLabels(root, endTimeLabels, "end_times");
    writePropertyList(root, "room_properties", "property", roomProperties);
    writePropertyList(root, "execution_types", "type", executionTypes);

    writeSection(root, "rooms", "XMH_SAVING_ROOMS", rooms, roomCount, progress, writeRoom);
    writeSection(root, "tutors", "XMH_SAVING_TUTORS", tutors, tutorCount, progress, writeTutor);

    // Entry 0 is the no-programme entry of the running program, never stored.
    pugi::xml_node programSection = root.append_child("programs");
    int storedPrograms = programCount > 1 ? programCount - 1 : 0;
    if (progress)
        progress->beginSection("XMH_SAVING_PROGRAMS", storedPrograms);
    for (int i = 1; i < programCount; i++) {
        if (progress)
            progress->record(i, storedPrograms);
        writeProgram(programSection, &programs[i]);
    }

    writeSection(root, "branches", "XMH_SAVING_BRANCHES", branches, branchCount, progress, writeBranch);
    writeSection(root, "groups", "XMH_SAVING_GROUPS", groups, groupCount, progress, writeGroup);

    pugi::xml_node courseSection = root.append_child("courses");
    int courseCount = courses ? courses->count : 0;
    if (progress)
        progress->beginSection("XMH_SAVING_COURSES", courseCount);
    for (int i = 0; i < courseCount; i++) {
        if (progress)
            progress->record(i + 1, courseCount);
        writeCourse(courseSection, static_cast<const Course *>(courses->elements[i]));
    }

    writeSection(root, "students", "XMH_SAVING_STUDENTS", students, studentCount, progress, writeStudent);
    writeSection(root, "schedules", "XMH_SAVING_SCHEDULES", lessons, lessonCount, progress, writeLesson);
}

std::string formatXmlDocument(const pugi::xml_document &doc)
{
    StringWriter writer;
    doc.save(writer, SAVE_INDENT, SAVE_FLAGS, pugi::encoding_utf8);
    return std::move(writer.text);
}

int saveXmlDocument(const pugi::xml_document &doc, const char *path, std::string *error)
{
    namespace fs = std::filesystem;
    if (!path || !*path)
        return fail(error, "no file name", EINVAL);

    // Saving through a link replaces the file it points at, not the link.
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    // A document the user may not write stays as it is, even though the
    // folder would let a new file take its place.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        return fail(error, "cannot write " + target.string(), errno);
    // The temporary file lives beside the document, so the final rename
    // never crosses a file system and replaces the old file in one step.
    std::string temporary = target.string() + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail(error, "cannot create a file in the folder of " + target.string(), errno);

    // Keep the permissions of the document being replaced; a new document
    // gets what the user's umask allows.
    struct stat old;
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    std::FILE *file = fdopen(fd, "wb");
    if (!file) {
        int err = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(error, "cannot write " + temporary, err);
    }
    FileWriter writer(file);
    doc.save(writer, SAVE_INDENT, SAVE_FLAGS, pugi::encoding_utf8);
    int err = writer.failed() ? writer.error() : 0;
    if (!err && std::fflush(file) != 0)
        err = errno ? errno : EIO;
    if (!err && fsync(fileno(file)) != 0)
        err = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !err)
        err = errno ? errno : EIO;
    if (err) {
        unlink(temporary.c_str());
        return fail(error, "cannot write " + target.string(), err);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        err = errno;
        unlink(temporary.c_str());
        return fail(error, "cannot replace " + target.string(), err);
    }
    // Make the rename itself durable; a failure here leaves a complete file.
    int dir = open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

int writeXmlFile(const char *path, const Room *rooms, int roomCount, const Tutor *tutors, int tutorCount,
                 const StudyProgram *programs, int programCount, const Branch *branches, int branchCount,
                 const Group *groups, int groupCount, const Map *courses, const ScheduleEntity *lessons,
                 int lessonCount, const Student *students, int studentCount, const PropertyList *roomProperties,
                 const PropertyList *executionTypes, XmlProgress *progress, std::string *error)
{
    pugi::xml_document doc;
    buildXmlDocument(doc, rooms, roomCount, tutors, tutorCount, programs, programCount, branches, branchCount,
                     groups, groupCount, courses, lessons, lessonCount, students, studentCount, roomProperties,
                     executionTypes, progress);
    return saveXmlDocument(doc, path, error);
}
