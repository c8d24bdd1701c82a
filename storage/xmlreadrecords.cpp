// Reading the settings, the property lists and the records of the
// timetable document (rooms, tutors, programmes, branches, groups, students,
// lessons) with their blocked periods and notes.
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/memory.h"
#include "model/options.h"
#include "storage/xmlreadcore.h"

namespace xmlread {

// What becomes of a note of a comment: taken for its cell, or not: its cell
// lies outside the week grid, its "day" or "units_in_day" is missing or does
// not read (a note of day "x" or unit "3.7", or without a day, would land on
// Monday or unit 3), or an earlier note of the comment has the cell (the
// later one would replace it).
enum class NoteCell { Taken, Outside, Unreadable, Repeated };

// visit(note, day, unit, cell) for each note element of a comment, in order.
template <typename Visit>
void forEachNote(pugi::xml_node comment, Visit visit)
{
    bool filled[GRID_DAYS][GRID_UNITS] = {};
    for (pugi::xml_node note = comment.first_child(); note; note = note.next_sibling()) {
        if (note.type() != pugi::node_element)
            continue;
        int day = 0, unit = 0;
        NoteCell cell = NoteCell::Taken;
        if (readNumber(note.attribute("day").value(), &day) != NumberRead::Ok ||
            readNumber(note.attribute("units_in_day").value(), &unit) != NumberRead::Ok)
            cell = NoteCell::Unreadable;
        else if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
            cell = NoteCell::Outside;
        else if (filled[day][unit])
            cell = NoteCell::Repeated;
        else
            filled[day][unit] = true;
        visit(note, day, unit, cell);
    }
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

// Children of a course-tree element other than the kind `tag` names are
// not read; they are reported.
void reportStrangers(Reader &r, pugi::xml_node node, std::string_view tag)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element ? child.name() != tag : !isBlankText(child))
            lose(r, XML_LOSS_WRONG_ELEMENT, child);
    }
}

// A note whose cell lies outside the week grid, is not given or does not
// read, or already has a note, has nowhere to go: the reader drops it, and
// the planner hears of it. An element inside a note is no part of its text:
// it is skipped (the text around it is kept), and told.
void reportNotesNotTaken(Reader &r, pugi::xml_node comment)
{
    forEachNote(comment, [&r](pugi::xml_node note, int, int, NoteCell cell) {
        if (cell != NoteCell::Taken) {
            lose(r, XML_LOSS_NOTE_DROPPED, note);
            return;
        }
        for (pugi::xml_node part = note.first_child(); part; part = part.next_sibling())
            if (part.type() == pugi::node_element)
                lose(r, XML_LOSS_WRONG_ELEMENT, part);
    });
}

// Blocked periods and notes of a room, tutor or group, with what did not
// fit reported.
void periodsOf(Reader &r, pugi::xml_node node, PeriodGridList *reservations, PeriodGridList *comments)
{
    TextConvLoss notes;
    XmlPeriodIssues issues;
    int dropped = readReservationsAndComments(node, reservations, comments, &notes, &issues);
    if (dropped > issues.backwards)
        lose(r, XML_LOSS_PERIOD_DROPPED, node, dropped - issues.backwards);
    if (issues.backwards > 0)
        lose(r, XML_LOSS_PERIOD_BACKWARDS, node, issues.backwards);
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
            reportNotesNotTaken(r, child);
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
    if (room->num_of_seats < 0)
        lose(r, XML_LOSS_NEGATIVE_COUNT, node);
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
    if (namesMissingId(r.roomIds.get(), tutor->default_room))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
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
    if (branch->students < 0 || branch->groups < 0)
        lose(r, XML_LOSS_NEGATIVE_COUNT, node);
    branch->program_id = number(r, at, BRANCH["program_id"]);
    if (namesMissingId(r.programIds.get(), branch->program_id))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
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
    if (namesMissingId(r.branchIds.get(), group->branch_id))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
    group->size = number(r, at, GROUP["size"]);
    if (group->size < 0)
        lose(r, XML_LOSS_NEGATIVE_COUNT, node);
    else if (group->size > MAX_ROOM_SEATS)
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
    idList(r, node, at.text(STUDENT["group_id"]), &student->group_id);
    idList(r, node, at.text(STUDENT["course_id"]), &student->course_id);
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
    bool topId = idText && readNumber(idText, &id) == NumberRead::Ok && id > MAX_RECORD_ID;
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
    bool unreadableWeeks = false, clipped = false, backwards = false;
    bool hasWeeks = weekRange(at[LESSON["period"]], &lesson->fromWeek, &lesson->toWeek, &unreadableWeeks, &clipped,
                              &backwards);
    if (unreadableWeeks)
        lose(r, XML_LOSS_BAD_NUMBER, node);
    if (clipped || backwards)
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

} // namespace xmlread

using namespace xmlread;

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
            // Between two periods: it goes there when it overlaps neither
            // (a file written by hand need not keep week order), so the
            // year keeps it and a save writes it in its place.
            std::size_t at = 1;
            auto count = static_cast<std::size_t>(list->count);
            while (at < count && list->items[at].fromWeek < last)
                at++;
            if (at >= count || list->items[at - 1].toWeek > first)
                return 1;
            shares = first == list->items[at - 1].toWeek || last == list->items[at].fromWeek;
            growPeriodGridList(list, 1);
            std::move_backward(list->items.begin() + static_cast<std::ptrdiff_t>(at),
                               list->items.begin() + list->count, list->items.begin() + list->count + 1);
            PeriodGrid &item = list->items[at];
            item.fromWeek = first;
            item.toWeek = last;
            initWeekGrid(&item.grid);
            copyWeekGrid(&item.grid, grid);
            list->count++;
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
    if (*first > *last) {
        if (issues)
            issues->backwards++;
        return false;
    }
    if (clipped && issues)
        issues->weeksChanged++;
    return true;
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

// A note's text: all of its text, also what follows an element inside it
// (pugixml's text() gives only the first piece).
std::string noteText(pugi::xml_node note)
{
    pugi::xml_node first = note.first_child();
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return first.value();
    std::string text;
    for (pugi::xml_node part = first; part; part = part.next_sibling())
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata)
            text += part.value();
    return text;
}

void readCommentNotes(pugi::xml_node comment, WeekGrid *grid, TextConvLoss *loss, int *notesDropped)
{
    forEachNote(comment, [grid, loss, notesDropped](pugi::xml_node note, int day, int unit, NoteCell cell) {
        if (cell != NoteCell::Taken) {
            if (notesDropped)
                ++*notesDropped;
            return;
        }
        TextConvLoss one;
        std::string text = textFromXml(noteText(note), &one);
        if (loss) {
            loss->invalid += one.invalid;
            loss->unmappable += one.unmappable;
        }
        if (text.empty())
            grid->notes[day][unit].reset();
        else
            grid->notes[day][unit] = std::move(text);
    });
}

int readComment(pugi::xml_node comment, PeriodGridList *comments, TextConvLoss *loss, XmlPeriodIssues *issues)
{
    WeekGrid grid;
    int first = 0, last = 0;
    if (!periodWeeks(comment.attribute("period").as_string(nullptr), &first, &last, issues))
        return 1;
    readCommentNotes(comment, &grid, loss, issues ? &issues->notesDropped : nullptr);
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
