#include "storage/xmlreader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>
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

// State of one read.
struct Reader {
    const XmlReadTargets &targets;
    XmlProgress *progress;
    XmlReadReport &report;
    int turnPartCounter = 1;  // ids for turn parts stored without one
};

// The attributes of one element, looked up by name. The writer puts them in
// a fixed order and the reader asks for them in that order, so each lookup
// first tries the attribute after the previous one found: one comparison
// instead of a walk over all of them (a full year has millions).
class Attributes {
public:
    explicit Attributes(pugi::xml_node node) : node_(node), next_(node.first_attribute()) {}
    // `name` is a string literal: the comparison with the expected attribute
    // is a fixed-size memcmp the compiler turns into a few word compares.
    template <std::size_t N>
    pugi::xml_attribute find(const char (&name)[N])
    {
        if (next_ && std::memcmp(next_.name(), name, N) == 0) {
            pugi::xml_attribute found = next_;
            next_ = found.next_attribute();
            return found;
        }
        pugi::xml_attribute found = node_.attribute(name);
        if (found)
            next_ = found.next_attribute();
        return found;
    }

private:
    pugi::xml_node node_;
    pugi::xml_attribute next_;
};

template <std::size_t K>
std::string_view attr(Attributes &at, const char (&name)[K])
{
    return at.find(name).value();
}

template <std::size_t K>
int intAttr(Attributes &at, const char (&name)[K], int missing = 0)
{
    return at.find(name).as_int(missing);
}

template <std::size_t N, std::size_t K>
void fixedText(Reader &r, char (&field)[N], Attributes &at, const char (&name)[K])
{
    r.report.cutTexts += copyTextFromXml(field, N, attr(at, name));
}

// An optional text: absent when the attribute is missing.
template <std::size_t K>
void heapText(HeapText &field, Attributes &at, const char (&name)[K])
{
    pugi::xml_attribute a = at.find(name);
    if (a)
        field = textFromXml(a.value());
    else
        field.reset();
}

// The week range of a "period" attribute, pulled into 1..52; false when the
// attribute is missing or not a range.
bool weekRange(Attributes &at, int *first, int *last)
{
    pugi::xml_attribute a = at.find("period");
    int from, to;
    if (!a || parseRange(a.value(), &from, &to) != 0)
        return false;
    *first = clipWeek(from);
    *last = clipWeek(to);
    return true;
}

void section(Reader &r, const char *captionKey, int total)
{
    if (r.progress)
        r.progress->beginSection(captionKey, total);
}

void counter(Reader &r, int number, int total)
{
    if (r.progress)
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
    // wander; such a value reads as missing.
    if (yearAttribute && yearAttribute.as_int() >= 1 && yearAttribute.as_int() <= 9999)
        year = yearAttribute.as_int();
    schoolYear = year;
    winterFromDay = 1, winterFromMonth = 10, winterToDay = 15, winterToMonth = 1;
    summerFromDay = 15, summerFromMonth = 2, summerToDay = 31, summerToMonth = 5;
    parseSemester(settings.attribute("winter_semester").value(), &winterFromDay, &winterFromMonth, &winterToDay,
                  &winterToMonth);
    parseSemester(settings.attribute("summer_semester").value(), &summerFromDay, &summerFromMonth, &summerToDay,
                  &summerToMonth);
    // A winter start that does not exist in that year (31.2.) would leave
    // the week calendar where it was; the default start is used instead.
    if (setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear) != 0) {
        winterFromDay = 1, winterFromMonth = 10;
        setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear);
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
        Attributes at(child);
        int id = intAttr(at, "id");
        if (id <= 0 || getPropertyNameById(list, id)) {
            std::printf("  --- format warning [property id '%d' left out]\n", id);
            continue;
        }
        PropertyEntry &entry = list->entries[list->count++];
        entry.id = id;
        std::string name = textFromXml(attr(at, "name"));
        entry.name = dupText(name.c_str());
    }
}

// ---------------------------------------------------------------- records

void readRoom(Reader &r, pugi::xml_node node, Room *room)
{
    Attributes at(node);
    // The slot's own lists are emptied and reused; every field is set below.
    clearRoom(room);
    room->weekGrid = nullptr;
    room->id = intAttr(at, "id");
    fixedText(r, room->name, at, "name");
    room->num_of_seats = intAttr(at, "num_of_seats");
    room->strict = intAttr(at, "strict");
    parsePropertyIds(r.targets.roomProperties, attr(at, "room_properties"), &room->room_properties);
    readReservationsAndComments(node, &room->reservations, &room->comments);
}

void readTutor(Reader &r, pugi::xml_node node, Tutor *tutor)
{
    Attributes at(node);
    initTutor(tutor);
    tutor->id = intAttr(at, "id");
    fixedText(r, tutor->name, at, "name");
    fixedText(r, tutor->surname, at, "surname");
    heapText(tutor->code, at, "code");
    heapText(tutor->password, at, "password");
    tutor->default_room = intAttr(at, "default_room");
    readReservationsAndComments(node, &tutor->reservations, &tutor->comments);
}

void readProgram(Reader &r, pugi::xml_node node, StudyProgram *program)
{
    Attributes at(node);
    initStudyProgram(program);
    program->id = intAttr(at, "id");
    fixedText(r, program->name, at, "name");
    program->years = intAttr(at, "years");
    heapText(program->code, at, "code");
}

void readBranch(Reader &r, pugi::xml_node node, Branch *branch, int position)
{
    Attributes at(node);
    initBranch(branch);
    branch->id = intAttr(at, "id");
    fixedText(r, branch->name, at, "name");
    fixedText(r, branch->code, at, "code");
    branch->year = intAttr(at, "year");
    branch->students = intAttr(at, "students");
    branch->groups = intAttr(at, "groups");
    branch->program_id = intAttr(at, "program_id");
    branch->order = intAttr(at, "order");
    if (branch->order <= 0)
        branch->order = position;
}

void readGroup(Reader &r, pugi::xml_node node, Group *group)
{
    Attributes at(node);
    initGroup(group);
    group->id = intAttr(at, "id");
    fixedText(r, group->name, at, "name");
    fixedText(r, group->note, at, "note");
    group->branch_id = intAttr(at, "branch_id");
    group->size = intAttr(at, "size");
    readReservationsAndComments(node, &group->reservations, &group->comments);
}

void readStudent(Reader &r, pugi::xml_node node, Student *student)
{
    Attributes at(node);
    // The slot's own lists are emptied and reused; every field is set below.
    clearStudent(student);
    student->id = intAttr(at, "id");
    fixedText(r, student->name, at, "name");
    fixedText(r, student->surname, at, "surname");
    student->enrol_num = intAttr(at, "enrol_num");
    fixedText(r, student->code, at, "code");
    student->year = intAttr(at, "year");
    parseIntList(attr(at, "group_id"), &student->group_id);
    parseIntList(attr(at, "course_id"), &student->course_id);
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
// every week grid; it is left out.
bool readLesson(Reader &r, pugi::xml_node node, ScheduleEntity *lesson)
{
    Attributes at(node);
    initScheduleEntity(lesson);
    lesson->id = intAttr(at, "id");
    lesson->course_id = intAttr(at, "course_id");
    lesson->turn_part_id = intAttr(at, "turn_part_id");
    lesson->day = intAttr(at, "day");
    lesson->units_in_day = intAttr(at, "units_in_day");
    lesson->duration = intAttr(at, "duration");
    lesson->room_id = intAttr(at, "room_id");
    bool hasWeeks = weekRange(at, &lesson->fromWeek, &lesson->toWeek);
    lesson->locked = intAttr(at, "locked");
    // Older documents listed the lesson's groups here too; the turn part
    // holds them now, so "groups" is not read.
    if (lesson->day < 0 || lesson->day >= GRID_DAYS || lesson->units_in_day < 0 ||
        lesson->units_in_day >= GRID_UNITS || lesson->duration < 1 ||
        lesson->duration > GRID_UNITS - lesson->units_in_day)
        return false;
    if (!hasWeeks) {
        // The weeks of the course part that holds the lesson; a lesson whose
        // turn part is gone keeps the whole year, so the planner can see and
        // delete it.
        lesson->fromWeek = 1;
        lesson->toWeek = WEEKS_IN_YEAR;
        if (const CoursePart *part = partHoldingTurnPart(r.targets.courses, lesson->course_id, lesson->turn_part_id)) {
            lesson->fromWeek = part->fromWeek;
            lesson->toWeek = part->toWeek;
        }
    }
    return true;
}

// ---------------------------------------------------------------- course tree

// A second element with an id its parent already holds is not kept; the line
// is the one the course maps print for a duplicate id.
bool duplicate(const Map *map, int id)
{
    if (!MapContainsId(map, id))
        return false;
    std::printf("  -- element with id '%i' already exists!\n", id);
    return true;
}

// A turn part stored without an id takes the next number of the read, and
// it does so even inside an element that is then refused as a duplicate:
// later id-less turn parts, and the lessons that name them by number, must
// get the numbers the whole document gives them, not numbers shifted by
// the refused copy. These walk a refused element the way the readers below
// walk a kept one and only count.
void countIdlessTurnParts(Reader &r, pugi::xml_node turnNode)
{
    for (pugi::xml_node child = turnNode.child("turn_part"); child; child = child.next_sibling("turn_part")) {
        Attributes at(child);
        if (intAttr(at, "id") == 0)
            r.turnPartCounter++;
    }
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

void readTurnPart(Reader &r, pugi::xml_node node, Turn *turn)
{
    Attributes at(node);
    int id = intAttr(at, "id");
    if (id == 0)
        id = r.turnPartCounter++;
    if (duplicate(&turn->turnParts, id))
        return;
    TurnPart *turnPart = allocTurnPart(id, turn);
    pugi::xml_attribute displayName = at.find("display_name");
    if (displayName && *displayName.value())
        turnPart->display_name = textFromXml(displayName.value());
    turnPart->use_cust_stud_num = intAttr(at, "use_cust_stud_num");
    turnPart->actual_students = intAttr(at, "actual_students");
    parseIntList(attr(at, "groups"), &turnPart->groups);
    AddElement(&turn->turnParts, id, turnPart);
}

void readTurn(Reader &r, pugi::xml_node node, CoursePart *part, int index)
{
    Attributes at(node);
    int id = intAttr(at, "id");
    if (duplicate(&part->turns, id)) {
        countIdlessTurnParts(r, node);
        return;
    }
    Turn *turn = allocTurn(id, part);
    turn->index = index;
    turn->room_id = intAttr(at, "room_id", -1);
    parseIntList(attr(at, "tutors"), &turn->tutors);
    // "pauses" of older documents has no meaning any more.
    for (pugi::xml_node child = node.child("turn_part"); child; child = child.next_sibling("turn_part"))
        readTurnPart(r, child, turn);
    AddElement(&part->turns, id, turn);
}

// The weeks of a part stored with the older begin and end dates.
void legacyPartWeeks(Attributes &at, int *first, int *last)
{
    int day = 13, month = 2;
    parseDayMonthText(attr(at, "begin_date"), &day, &month);
    int week = getWeekOfDate(day, month);
    *first = week >= 1 ? week : 1;
    day = 31, month = 5;
    parseDayMonthText(attr(at, "end_date"), &day, &month);
    week = getWeekOfDate(day, month);
    *last = week >= 1 ? week : WEEKS_IN_YEAR;
}

void readCoursePart(Reader &r, pugi::xml_node node, Course *course)
{
    Attributes at(node);
    int type = intAttr(at, "type");
    if (duplicate(&course->courseParts, type)) {
        countIdlessTurnPartsOfPart(r, node);
        return;
    }
    CoursePart *part = allocCoursePart(type, course);
    if (!weekRange(at, &part->fromWeek, &part->toWeek))
        legacyPartWeeks(at, &part->fromWeek, &part->toWeek);
    pugi::xml_attribute duration = at.find("duration");
    if (duration) {
        std::string hours = textFromXml(duration.value());
        if (course->type == 0)
            addDurationWeeks(&part->dur_str, part->fromWeek, part->toWeek, hours.c_str());
        else
            addDurationWeek(&part->dur_str, 0, hours.c_str());
    }
    pugi::xml_attribute durStr = at.find("dur_str");
    if (durStr)
        parseDurStr(&part->dur_str, textFromXml(durStr.value()).c_str());
    parsePropertyIds(r.targets.roomProperties, attr(at, "prerequisites"), &part->prerequisites);
    int index = 0;
    for (pugi::xml_node child = node.child("turn"); child; child = child.next_sibling("turn"))
        readTurn(r, child, part, index++);
    AddElement(&course->courseParts, type, part);
}

void readCourse(Reader &r, pugi::xml_node node, Map *courses, int position)
{
    Attributes at(node);
    int id = intAttr(at, "id");
    pugi::xml_attribute name = at.find("name");
    int type = intAttr(at, "type");
    pugi::xml_attribute code = at.find("code");
    int selectable = intAttr(at, "selectable");
    int order = intAttr(at, "order");
    // A course without its branches is not a course this format ever wrote.
    pugi::xml_attribute branches = at.find("branches");
    if (!branches)
        return;
    if (duplicate(courses, id)) {
        countIdlessTurnPartsOfCourse(r, node);
        return;
    }
    Course *course = allocCourse(id);
    parseIntList(branches.value(), &course->branches);
    course->name = textFromXml(name.value());
    if (code)
        course->code = textFromXml(code.value());
    course->type = type;
    for (pugi::xml_node child = node.child("course_part"); child; child = child.next_sibling("course_part"))
        readCoursePart(r, child, course);
    course->selectable = selectable;
    course->order = order > 0 ? order : position;
    AddElement(courses, id, course);
}

// ---------------------------------------------------------------- sections

// Reads a record section into an array of `capacity` slots from index 0.
// Records past the capacity are counted and reported once; `readOne` may
// refuse a record (false), which then takes no slot.
template <typename Record, typename ReadOne>
void readArraySection(Reader &r, pugi::xml_node root, XmlRecordSection which, const char *sectionName,
                      const char *captionKey, Record *array, int *count, int capacity, ReadOne readOne)
{
    pugi::xml_node sectionNode = root.child(sectionName);
    // The total is only shown, so it is only counted for someone watching.
    int total = sectionNode && r.progress ? countChildren(sectionNode) : 0;
    section(r, captionKey, total);
    if (!sectionNode)
        return;
    int n = 0, number = 0, dropped = 0;
    for (pugi::xml_node child = sectionNode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        counter(r, ++number, total);
        if (n >= capacity) {
            dropped++;
            continue;
        }
        if (readOne(child, &array[n], n + 1))
            n++;
    }
    *count = n;
    if (dropped > 0) {
        r.report.dropped[which] += dropped;
        std::printf("  --- format warning [%d %s read, %d more exceed the capacity]\n", n, sectionName, dropped);
    }
}

void readDocument(Reader &r, pugi::xml_node root)
{
    const XmlReadTargets &t = r.targets;
    if (t.settings) {
        int basic = 0;
        readSettings(r, root, &basic);
        readPropertyList(r, root.child("room_properties"), t.roomProperties);
        readPropertyList(r, root.child("execution_types"), t.executionTypes);
        if (pugi::xml_node misc = root.child("misc"))
            readMiscSettings(misc);
        if (pugi::xml_node labels = root.child("start_times"))
            readTimeLabels(labels, startTimeLabels, basic);
        if (pugi::xml_node labels = root.child("end_times"))
            readTimeLabels(labels, endTimeLabels, basic);
    }

    if (t.rooms && t.roomCount)
        readArraySection(r, root, XML_SECTION_ROOMS, "rooms", "XMH_LOADING_ROOMS", t.rooms, t.roomCount,
                         ROOM_CAPACITY, [&r](pugi::xml_node n, Room *room, int) {
                             readRoom(r, n, room);
                             return true;
                         });
    if (t.tutors && t.tutorCount)
        readArraySection(r, root, XML_SECTION_TUTORS, "tutors", "XMH_LOADING_TUTORS", t.tutors, t.tutorCount,
                         TUTOR_CAPACITY, [&r](pugi::xml_node n, Tutor *tutor, int) {
                             readTutor(r, n, tutor);
                             return true;
                         });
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
        readArraySection(r, root, XML_SECTION_PROGRAMS, "programs", "XMH_LOADING_PROGRAMS", t.programs + 1,
                         &taken, STUDY_PROGRAM_CAPACITY - 1, [&r](pugi::xml_node n, StudyProgram *program, int) {
                             readProgram(r, n, program);
                             return true;
                         });
        *t.programCount = 1 + taken;
    }
    if (t.branches && t.branchCount)
        readArraySection(r, root, XML_SECTION_BRANCHES, "branches", "XMH_LOADING_BRANCHES", t.branches,
                         t.branchCount, BRANCH_CAPACITY, [&r](pugi::xml_node n, Branch *branch, int position) {
                             readBranch(r, n, branch, position);
                             return true;
                         });
    if (t.groups && t.groupCount)
        readArraySection(r, root, XML_SECTION_GROUPS, "groups", "XMH_LOADING_GROUPS", t.groups, t.groupCount,
                         GROUP_CAPACITY, [&r](pugi::xml_node n, Group *group, int) {
                             readGroup(r, n, group);
                             return true;
                         });
    if (t.courses) {
        pugi::xml_node sectionNode = root.child("courses");
        int total = sectionNode && r.progress ? countChildren(sectionNode) : 0;
        section(r, "XMH_LOADING_COURSES", total);
        if (sectionNode) {
            int position = 0;
            for (pugi::xml_node child = sectionNode.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                counter(r, ++position, total);
                readCourse(r, child, t.courses, position);
            }
        }
    }
    if (t.students && t.studentCount)
        readArraySection(r, root, XML_SECTION_STUDENTS, "students", "XMH_LOADING_STUDENTS", t.students,
                         t.studentCount, STUDENT_CAPACITY, [&r](pugi::xml_node n, Student *student, int) {
                             readStudent(r, n, student);
                             return true;
                         });
    if (t.lessons && t.lessonCount) {
        int skipped = 0;
        readArraySection(r, root, XML_SECTION_SCHEDULES, "schedules", "XMH_LOADING_SCHEDULES", t.lessons,
                         t.lessonCount, SCHEDULE_CAPACITY,
                         [&r, &skipped](pugi::xml_node n, ScheduleEntity *lesson, int) {
                             if (readLesson(r, n, lesson))
                                 return true;
                             skipped++;
                             return false;
                         });
        if (skipped > 0) {
            r.report.skippedLessons += skipped;
            std::printf("  --- format warning [%d lessons outside the day's units left out]\n", skipped);
        }
    }
}

int failRead(XmlReadReport *report, const std::string &why)
{
    if (report)
        report->error = why;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- public pieces

void readMiscSettings(pugi::xml_node misc)
{
    // Each option the document carries is taken; a value outside the
    // option's range then goes back to its default (a unit past the day or
    // a mode the program does not know would reach the grids and the
    // optimiser).
    auto option = [&misc](const char *name, int *global) {
        pugi::xml_attribute a = misc.attribute(name);
        if (a)
            *global = a.as_int();
    };
    auto window = [&misc](const char *name, int *from, int *to) {
        int first, last;
        if (parseRange(misc.attribute(name).value(), &first, &last) != 0)
            return;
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
    checkMiscSettings();
}

int readTimeLabels(pugi::xml_node labelElement, char (*labels)[TIME_LABEL_LENGTH + 1], int basic)
{
    int expected = basic ? TIME_LABEL_UNITS / 2 : TIME_LABEL_UNITS;
    if (countChildren(labelElement) != expected) {
        std::printf("  --- format error [wrong number of time labeles detected]\n");
        return -1;
    }
    int k = 0;
    for (pugi::xml_node child = labelElement.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string text = textFromXml(child.text().get());
        if (text.size() > TIME_LABEL_LENGTH) {
            std::printf("  --- format warning [time label too long]\n");
            return -1;
        }
        if (basic) {
            std::memcpy(labels[2 * k], text.c_str(), text.size() + 1);
            labels[2 * k + 1][0] = '\0';
        } else {
            std::memcpy(labels[k], text.c_str(), text.size() + 1);
        }
        k++;
    }
    return 0;
}

int readLegacyWeekGrid(pugi::xml_node record, WeekGrid *grid)
{
    return decodeLegacyWeekGrid(record.attribute("weektable").value(), grid);
}

void readReservation(pugi::xml_node reservation, PeriodGridList *reservations)
{
    Attributes at(reservation);
    WeekGrid grid;
    int first = 0, last = 0;
    if (!weekRange(at, &first, &last))
        first = last = 1;
    if (first > last)
        return;
    decodeWeekGrid(attr(at, "weektable"), &grid);
    insertPeriodGrid(reservations, first, last, &grid);
}

void readCommentNotes(pugi::xml_node comment, WeekGrid *grid)
{
    for (pugi::xml_node note = comment.first_child(); note; note = note.next_sibling()) {
        if (note.type() != pugi::node_element)
            continue;
        Attributes at(note);
        int day = intAttr(at, "day");
        int unit = intAttr(at, "units_in_day");
        if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
            continue;
        std::string text = textFromXml(note.text().get());
        if (text.empty())
            grid->notes[day][unit].reset();
        else
            grid->notes[day][unit] = std::move(text);
    }
}

void readComment(pugi::xml_node comment, PeriodGridList *comments)
{
    Attributes at(comment);
    WeekGrid grid;
    int first = 0, last = 0;
    if (!weekRange(at, &first, &last))
        first = last = 1;
    if (first > last)
        return;
    readCommentNotes(comment, &grid);
    insertPeriodGrid(comments, first, last, &grid);
}

void readReservationsAndComments(pugi::xml_node record, PeriodGridList *reservations, PeriodGridList *comments)
{
    // Older documents held one grid of blocked cells for the whole summer;
    // it becomes the first blocked period, weeks 20 to 35.
    clearPeriodGridList(reservations);
    clearPeriodGridList(comments);
    if (record.attribute("weektable")) {
        WeekGrid legacy;
        if (readLegacyWeekGrid(record, &legacy) == 0 && !isWeekGridEmpty(&legacy))
            insertPeriodGrid(reservations, 20, 35, &legacy);
    }
    for (pugi::xml_node child = record.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        std::string_view name = child.name();
        if (name == "reservation")
            readReservation(child, reservations);
        else if (name == "comment")
            readComment(child, comments);
    }
}

namespace {

int readParsed(pugi::xml_document &doc, const pugi::xml_parse_result &parsed, const XmlReadTargets &targets,
               XmlProgress *progress, XmlReadReport *report)
{
    XmlReadReport scratch;
    XmlReadReport &rep = report ? *report : scratch;
    if (!parsed)
        return failRead(&rep, std::string("not a well-formed document: ") + parsed.description() + " at offset " +
                                  std::to_string(parsed.offset));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "root")
        return failRead(&rep, "not a timetable document");
    Reader r{targets, progress, rep};
    readDocument(r, root);
    return 0;
}

} // namespace

int readXmlMemory(const void *data, std::size_t size, const XmlReadTargets &targets, XmlProgress *progress,
                  XmlReadReport *report)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size, PARSE_FLAGS);
    return readParsed(doc, parsed, targets, progress, report);
}

int readXmlFile(const char *path, const XmlReadTargets &targets, XmlProgress *progress, XmlReadReport *report)
{
    if (!path)
        return failRead(report, "no file name");
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return failRead(report, std::string("cannot open ") + path);
    std::streamoff size = in.tellg();
    if (size < 0)
        return failRead(report, std::string("cannot read ") + path);
    std::vector<char> data(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(data.data(), size))
        return failRead(report, std::string("cannot read ") + path);
    // The whole document is parsed before anything is changed, so a file
    // that turns out broken leaves the year as it was.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer_inplace(data.data(), data.size(), PARSE_FLAGS);
    return readParsed(doc, parsed, targets, progress, report);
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
