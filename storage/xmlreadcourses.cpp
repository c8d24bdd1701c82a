// Reading the course tree of the timetable document (courses, their parts,
// turns and turn parts), and the checks made once the whole year is in:
// turn and turn-part ids unique in the year, lessons that name nothing.
#include <unordered_map>

#include "model/calendar.h"
#include "model/durationdetail.h"
#include "model/newid.h"
#include "storage/xmlreadcore.h"

namespace xmlread {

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

// Entries of an hours plan whose hours do not read ("3x", "2 \xE8") plan
// nothing for their weeks, and the optimiser then takes the lessons of those
// weeks away. They are kept as written, for the planner to mend what they
// meant, and counted here to be told.
int unreadableHours(const DurationDetail &plan)
{
    int unreadable = 0;
    for (int i = 0; i < plan.count; i++)
        if (parseHoursSum(plan.entries[i].hours, 0) < 0)
            unreadable++;
    return unreadable;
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
    // An empty name is no name, also when it is empty only once converted
    // ("&#0;"): the writer leaves out what is not set.
    if (const char *displayName = at[TURN_PART["display_name"]]; displayName && *displayName) {
        std::string name = readText(r, node, displayName);
        if (!name.empty())
            turnPart->display_name = std::move(name);
    }
    turnPart->use_cust_stud_num = number(r, at, TURN_PART["use_cust_stud_num"]);
    turnPart->actual_students = number(r, at, TURN_PART["actual_students"]);
    if (turnPart->actual_students < 0)
        lose(r, XML_LOSS_NEGATIVE_COUNT, node);
    idList(r, node, at.text(TURN_PART["groups"]), &turnPart->groups);
    if (dropRepeatedIds(&turnPart->groups) > 0)
        lose(r, XML_LOSS_REPEATED_GROUP, node);
    if (namesMissing(r.groupIds.get(), turnPart->groups))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
    AddElement(&turn->turnParts, id, turnPart);
    r.turnPartsRead.emplace_back(turnPart, node);
}

// False when the turn is not kept.
bool readTurn(Reader &r, pugi::xml_node node, CoursePart *part, int index)
{
    Attributes<TURN> at(node);
    int id;
    if (!idAttr(r, at, TURN["id"], &id) || duplicate(r, node, &part->turns, id)) {
        countIdlessTurnParts(r, node);
        return false;
    }
    Turn *turn = allocTurn(id, part);
    turn->index = index;
    turn->room_id = number(r, at, TURN["room_id"], -1);
    idList(r, node, at.text(TURN["tutors"]), &turn->tutors);
    // "pauses" of older documents has no meaning any more.
    for (pugi::xml_node child = node.child("turn_part"); child; child = child.next_sibling("turn_part"))
        readTurnPart(r, child, turn);
    reportStrangers(r, node, "turn_part");
    if (namesMissing(r.tutorIds.get(), turn->tutors) ||
        (r.roomIds && turn->room_id > 0 && !r.roomIds->contains(turn->room_id)))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
    AddElement(&part->turns, id, turn);
    r.turnsRead.emplace_back(turn, node);
    return true;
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

// The weeks of a part's hours plan, from its first entry's first week to
// its last entry's last week; nothing for a plan without real weeks (a
// modular course's week 0).
void takePlanWeeks(CoursePart *part)
{
    const DurationDetail &plan = part->dur_str;
    if (plan.count < 1)
        return;
    int first = plan.entries[0].fromWeek, last = plan.entries[plan.count - 1].toWeek;
    if (first < 1 || last > 52 || first > last)
        return;
    part->fromWeek = first;
    part->toWeek = last;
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
    bool unreadableWeeks = false, clipped = false, backwards = false;
    const bool weeksRead = weekRange(at[COURSE_PART["period"]], &part->fromWeek, &part->toWeek, &unreadableWeeks,
                                     &clipped, &backwards);
    if (!weeksRead) {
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
    if (clipped || backwards)
        lose(r, XML_LOSS_WEEKS_CHANGED, node);
    if (r.executionTypes && !getPropertyNameById(r.executionTypes, type))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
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
    if (int unreadable = unreadableHours(part->dur_str); unreadable > 0)
        lose(r, XML_LOSS_HOURS_UNREADABLE, node, unreadable);
    if (hoursDropped > 0)
        lose(r, XML_LOSS_HOURS_DROPPED, node, hoursDropped);
    // Weeks written but not read (backwards, or not a range): the part
    // takes the weeks its hours plan gives, so plan and part stay together.
    if (!weeksRead && (unreadableWeeks || backwards))
        takePlanWeeks(part);
    propertyIds(r, at, COURSE_PART["prerequisites"], &part->prerequisites);
    // The index is the turn's place among the turns kept: a refused one
    // takes none, or the next save would write other indexes than this.
    int index = 0;
    for (pugi::xml_node child = node.child("turn"); child; child = child.next_sibling("turn"))
        if (readTurn(r, child, part, index))
            index++;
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
    idList(r, node, branches, &course->branches);
    if (namesMissing(r.branchIds.get(), course->branches))
        lose(r, XML_LOSS_NAMES_NOTHING, node);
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

// Turn and turn-part ids name one turn or turn part in the whole year: the
// database export links lessons to turns by them alone, and new ones are the
// largest plus one. A later turn or turn part holding an id an earlier one
// holds (in another part or course) gets a new id above all, and the
// lessons of its course that name it follow it.
// A course that holds one turn-part id twice (in two of its turns) gives its
// lessons nothing to tell the two apart by: they keep the id they name.
// When no earlier course holds that id, the first of the two keeps it and
// the lessons stay with that one. When an earlier course holds it, both of
// this course's turn parts get new ids; the lessons then name a turn part
// their course no longer has, and are kept as they are and told with the
// lessons that name nothing (reportLessonsNamingNothing).
// A turn or turn part whose id is 0 or below is given a new id as well
// (told as such), its lessons following it in the same way.
// New ids follow the one rule of model/newid.h over every id read of the
// kind (and, for turn parts, every one a lesson names).
void makeTreeIdsUnique(Reader &r, ScheduleEntity *lessons, int lessonCount)
{
    IdSet turnIds, turnPartIds;
    IdClaims turnClaims, partClaims;
    for (auto &[turn, node] : r.turnsRead)
        turnClaims.add(turn->id);
    for (auto &[turnPart, node] : r.turnPartsRead)
        partClaims.add(turnPart->id);
    for (int i = 0; lessons && i < lessonCount; i++)
        partClaims.add(lessons[i].turn_part_id);
    std::vector<std::pair<Turn *, pugi::xml_node>> turnsAgain;
    for (auto &entry : r.turnsRead)
        if (entry.first->id <= 0 || !turnIds.insert(entry.first->id))
            turnsAgain.push_back(entry);
    for (auto &[turn, node] : turnsAgain) {
        lose(r, turn->id <= 0 ? XML_LOSS_ID_RENUMBERED : XML_LOSS_TURN_RENUMBERED, node);
        int id = turnClaims.take();
        renumberInPlace(&turn->coursePart->turns, turn, id);
        turn->id = id;
    }

    std::vector<std::pair<TurnPart *, pugi::xml_node>> partsAgain;
    for (auto &entry : r.turnPartsRead)
        if (entry.first->id <= 0 || !turnPartIds.insert(entry.first->id))
            partsAgain.push_back(entry);
    if (partsAgain.empty())
        return;
    // How many turn parts of each (course, id) there are.
    std::unordered_map<long long, int> perCourse;
    auto key = [](int course, int id) { return (static_cast<long long>(course) << 32) ^ static_cast<unsigned>(id); };
    for (auto &[turnPart, node] : r.turnPartsRead)
        perCourse[key(turnPart->turn->coursePart->course->id, turnPart->id)]++;
    // (course, old id) -> new id, for the lessons.
    std::unordered_map<long long, int> moved;
    for (auto &[turnPart, node] : partsAgain) {
        int courseId = turnPart->turn->coursePart->course->id;
        lose(r, turnPart->id <= 0 ? XML_LOSS_ID_RENUMBERED : XML_LOSS_TURN_RENUMBERED, node);
        int id = partClaims.take();
        if (perCourse[key(courseId, turnPart->id)] == 1)
            moved[key(courseId, turnPart->id)] = id;
        renumberInPlace(&turnPart->turn->turnParts, turnPart, id);
        turnPart->id = id;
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
    // Turn-part ids are unique in the year by now: the course of each, by
    // id (a full year has tens of thousands of lessons to look up). Ids
    // past the table's reach are looked up in the tree.
    constexpr int TABLE_LIMIT = 1 << 22;
    int largest = 0;
    for (auto &[turnPart, node] : r.turnPartsRead)
        if (turnPart->id > largest && turnPart->id < TABLE_LIMIT)
            largest = turnPart->id;
    constexpr int NONE = INT_MIN;
    std::vector<int> courseOf(static_cast<std::size_t>(largest) + 1, NONE);
    for (auto &[turnPart, node] : r.turnPartsRead)
        if (turnPart->id >= 0 && turnPart->id <= largest)
            courseOf[static_cast<std::size_t>(turnPart->id)] = turnPart->turn->coursePart->course->id;
    auto named = [&](const ScheduleEntity &lesson) {
        int id = lesson.turn_part_id;
        if (id >= 0 && id <= largest)
            return courseOf[static_cast<std::size_t>(id)] == lesson.course_id;
        return partHoldingTurnPart(t.courses, lesson.course_id, id) != nullptr;
    };
    for (int i = 0; i < *t.lessonCount; i++) {
        const ScheduleEntity &lesson = t.lessons[i];
        bool missing = !named(lesson) || (r.roomIds && lesson.room_id > 0 && !r.roomIds->contains(lesson.room_id));
        if (missing)
            lose(r, XML_LOSS_NAMES_NOTHING, i < static_cast<int>(lessonNodes.size()) ? lessonNodes[i] : pugi::xml_node());
    }
}

// Students that name a group or a course the year does not have are kept
// as they are (the planner can see and mend them), and told.
void reportStudentsNamingNothing(Reader &r, const std::vector<pugi::xml_node> &studentNodes)
{
    const XmlReadTargets &t = r.targets;
    std::unique_ptr<IdSet> courseIds;
    if (t.courses) {
        courseIds = std::make_unique<IdSet>();
        for (int i = 0; i < t.courses->count; i++)
            courseIds->insert(t.courses->ids[i]);
    }
    std::unique_ptr<IdSet> groupIds = t.groups && t.groupCount ? idsOf(t.groups, t.groupCount) : nullptr;
    for (int i = 0; i < *t.studentCount; i++) {
        const Student &student = t.students[i];
        if (namesMissing(groupIds.get(), student.group_id) || namesMissing(courseIds.get(), student.course_id))
            lose(r, XML_LOSS_NAMES_NOTHING,
                 i < static_cast<int>(studentNodes.size()) ? studentNodes[i] : pugi::xml_node());
    }
}

} // namespace xmlread
