// The last steps of a read, once every section is in: references that leave
// little room for new ids are told, and records whose id is 0 or below get
// new ids, with what names them.
#include <unordered_map>

#include "model/newid.h"
#include "storage/xmlreadcore.h"

namespace xmlread {

namespace {

// Old id -> new id of one kind.
using Renumbering = std::unordered_map<int, int>;

bool high(int id)
{
    return id > MAX_ID_WITH_ROOM;
}

bool anyHigh(const IntList &ids)
{
    for (int i = 0; i < ids.count; i++)
        if (high(ids.items[i]))
            return true;
    return false;
}

// The element of a section whose "id" reads as `id` (a missing or unreadable
// "id" reads as 0, as the record readers take it): the place to show.
pugi::xml_node elementWithId(pugi::xml_node root, const char *section, const char *tag, int id)
{
    for (pugi::xml_node child = root.child(section).child(tag); child; child = child.next_sibling(tag)) {
        int read = 0;
        const char *text = child.attribute("id").value();
        if (*text && readNumber(text, &read) != NumberRead::Ok)
            read = 0;
        if (read == id)
            return child;
    }
    return {};
}

// Told once per record; the element is looked for only while the report
// still takes examples.
void tell(Reader &r, XmlLossKind kind, pugi::xml_node root, const char *section, const char *tag, int id)
{
    bool wantsPlace = static_cast<int>(r.report.losses[kind].examples.size()) < XML_LOSS_EXAMPLES;
    lose(r, kind, wantsPlace ? elementWithId(root, section, tag, id) : pugi::xml_node());
}

void follow(int &reference, const Renumbering &moved)
{
    if (auto found = moved.find(reference); found != moved.end())
        reference = found->second;
}

void follow(IntList &references, const Renumbering &moved)
{
    for (int i = 0; i < references.count; i++)
        follow(references.items[i], moved);
}

template <typename F>
void eachTurn(Map *courses, F f)
{
    for (int c = 0; courses && c < courses->count; c++) {
        auto *course = static_cast<Course *>(courses->elements[c]);
        visitMapElements<CoursePart>(course->courseParts,
                                     [&](CoursePart *part) { visitMapElements<Turn>(part->turns, f); });
    }
}

template <typename F>
void eachTurnPart(Map *courses, F f)
{
    eachTurn(courses, [&](Turn *turn) { visitMapElements<TurnPart>(turn->turnParts, f); });
}

// Each record from `first` on whose id is 0 or below takes the next id by
// the one rule over `claims` (every id of its kind the document holds or
// names) and is told.
template <typename T>
Renumbering renumberRecords(Reader &r, pugi::xml_node root, const char *section, const char *tag, T *array,
                            const int *count, int first, IdClaims claims)
{
    Renumbering moved;
    for (int i = first; array && count && i < *count; i++) {
        if (array[i].id > 0)
            continue;
        const int id = claims.take();
        if (id == NO_FREE_ID)
            continue;  // kept as it is: no id is left
        tell(r, XML_LOSS_ID_RENUMBERED, root, section, tag, array[i].id);
        moved[array[i].id] = id;
        array[i].id = id;
    }
    return moved;
}

template <typename T>
void claimIds(IdClaims &claims, const T *array, const int *count)
{
    for (int i = 0; array && count && i < *count; i++)
        claims.add(array[i].id);
}

} // namespace

void reportReferencesLeavingLittleRoom(Reader &r, pugi::xml_node root, const std::vector<pugi::xml_node> &studentNodes,
                                       const std::vector<pugi::xml_node> &lessonNodes)
{
    // A record whose own id leaves little room was told when it was read.
    const XmlReadTargets &t = r.targets;
    constexpr XmlLossKind KIND = XML_LOSS_ID_LEAVES_LITTLE_ROOM;
    for (int i = 0; t.tutors && t.tutorCount && i < *t.tutorCount; i++)
        if (!high(t.tutors[i].id) && high(t.tutors[i].default_room))
            tell(r, KIND, root, "tutors", "tutor", t.tutors[i].id);
    for (int i = 0; t.branches && t.branchCount && i < *t.branchCount; i++)
        if (!high(t.branches[i].id) && high(t.branches[i].program_id))
            tell(r, KIND, root, "branches", "branch", t.branches[i].id);
    for (int i = 0; t.groups && t.groupCount && i < *t.groupCount; i++)
        if (!high(t.groups[i].id) && high(t.groups[i].branch_id))
            tell(r, KIND, root, "groups", "group", t.groups[i].id);
    for (int i = 0; t.students && t.studentCount && i < *t.studentCount; i++) {
        const Student &student = t.students[i];
        if (!high(student.id) && (anyHigh(student.group_id) || anyHigh(student.course_id)))
            lose(r, KIND, i < static_cast<int>(studentNodes.size()) ? studentNodes[i] : pugi::xml_node());
    }
    for (int i = 0; t.lessons && t.lessonCount && i < *t.lessonCount; i++) {
        const ScheduleEntity &lesson = t.lessons[i];
        if (!high(lesson.id) && (high(lesson.course_id) || high(lesson.turn_part_id) || high(lesson.room_id)))
            lose(r, KIND, i < static_cast<int>(lessonNodes.size()) ? lessonNodes[i] : pugi::xml_node());
    }
    for (int c = 0; t.courses && c < t.courses->count; c++) {
        const auto *course = static_cast<const Course *>(t.courses->elements[c]);
        bool names = anyHigh(course->branches);
        visitMapElements<CoursePart>(course->courseParts, [&](const CoursePart *part) {
            names = names || high(part->type) || anyHigh(part->prerequisites);
        });
        if (!high(course->id) && names)
            tell(r, KIND, root, "courses", "course", course->id);
    }
    for (auto &[turn, node] : r.turnsRead)
        if (!high(turn->id) && (anyHigh(turn->tutors) || high(turn->room_id)))
            lose(r, KIND, node);
    for (auto &[turnPart, node] : r.turnPartsRead)
        if (!high(turnPart->id) && anyHigh(turnPart->groups))
            lose(r, KIND, node);
}

void renumberNonPositiveIds(Reader &r, pugi::xml_node root)
{
    const XmlReadTargets &t = r.targets;
    const int *lessonCount = t.lessons ? t.lessonCount : nullptr;

    // Rooms: lessons name their room by id, whatever it is. A turn's room
    // and a tutor's default room below 1 mean none and stay so.
    if (t.rooms && t.roomCount) {
        IdClaims claims;
        claimIds(claims, t.rooms, t.roomCount);
        for (int i = 0; lessonCount && i < *lessonCount; i++)
            claims.add(t.lessons[i].room_id);
        eachTurn(t.courses, [&](Turn *turn) { claims.add(turn->room_id); });
        for (int i = 0; t.tutors && t.tutorCount && i < *t.tutorCount; i++)
            claims.add(t.tutors[i].default_room);
        Renumbering moved = renumberRecords(r, root, "rooms", "room", t.rooms, t.roomCount, 0, claims);
        for (int i = 0; !moved.empty() && lessonCount && i < *lessonCount; i++)
            follow(t.lessons[i].room_id, moved);
    }
    if (t.tutors && t.tutorCount) {
        IdClaims claims;
        claimIds(claims, t.tutors, t.tutorCount);
        eachTurn(t.courses, [&](Turn *turn) { claims.add(turn->tutors); });
        Renumbering moved = renumberRecords(r, root, "tutors", "tutor", t.tutors, t.tutorCount, 0, claims);
        if (!moved.empty())
            eachTurn(t.courses, [&](Turn *turn) { follow(turn->tutors, moved); });
    }
    // Entry 0 is the no-programme entry; a "program" with id 0 was refused
    // as its repeat.
    if (t.programs && t.programCount) {
        IdClaims claims;
        claimIds(claims, t.programs, t.programCount);
        for (int i = 0; t.branches && t.branchCount && i < *t.branchCount; i++)
            claims.add(t.branches[i].program_id);
        Renumbering moved = renumberRecords(r, root, "programs", "program", t.programs, t.programCount, 1, claims);
        for (int i = 0; !moved.empty() && t.branches && t.branchCount && i < *t.branchCount; i++)
            follow(t.branches[i].program_id, moved);
    }
    if (t.branches && t.branchCount) {
        IdClaims claims;
        claimIds(claims, t.branches, t.branchCount);
        for (int i = 0; t.groups && t.groupCount && i < *t.groupCount; i++)
            claims.add(t.groups[i].branch_id);
        for (int c = 0; t.courses && c < t.courses->count; c++)
            claims.add(static_cast<Course *>(t.courses->elements[c])->branches);
        Renumbering moved = renumberRecords(r, root, "branches", "branch", t.branches, t.branchCount, 0, claims);
        if (!moved.empty()) {
            for (int i = 0; t.groups && t.groupCount && i < *t.groupCount; i++)
                follow(t.groups[i].branch_id, moved);
            for (int c = 0; t.courses && c < t.courses->count; c++)
                follow(static_cast<Course *>(t.courses->elements[c])->branches, moved);
        }
    }
    if (t.groups && t.groupCount) {
        IdClaims claims;
        claimIds(claims, t.groups, t.groupCount);
        for (int i = 0; t.students && t.studentCount && i < *t.studentCount; i++)
            claims.add(t.students[i].group_id);
        eachTurnPart(t.courses, [&](TurnPart *turnPart) { claims.add(turnPart->groups); });
        Renumbering moved = renumberRecords(r, root, "groups", "group", t.groups, t.groupCount, 0, claims);
        if (!moved.empty()) {
            for (int i = 0; t.students && t.studentCount && i < *t.studentCount; i++)
                follow(t.students[i].group_id, moved);
            eachTurnPart(t.courses, [&](TurnPart *turnPart) { follow(turnPart->groups, moved); });
        }
    }
    if (t.students && t.studentCount) {
        IdClaims claims;
        claimIds(claims, t.students, t.studentCount);
        renumberRecords(r, root, "students", "student", t.students, t.studentCount, 0, claims);
    }
    // Courses: lessons and students name them. The sorted map takes a
    // renumbered course under its new id.
    if (t.courses) {
        IdClaims claims;
        claims.add(t.courses->lastId);
        std::vector<Course *> renumbered;
        for (int c = 0; c < t.courses->count; c++) {
            auto *course = static_cast<Course *>(t.courses->elements[c]);
            claims.add(course->id);
            if (course->id <= 0)
                renumbered.push_back(course);
        }
        if (renumbered.empty())
            return;
        for (int i = 0; lessonCount && i < *lessonCount; i++)
            claims.add(t.lessons[i].course_id);
        for (int i = 0; t.students && t.studentCount && i < *t.studentCount; i++)
            claims.add(t.students[i].course_id);
        Renumbering moved;
        for (Course *course : renumbered) {
            const int id = claims.take();
            if (id == NO_FREE_ID)
                break;  // kept as they are: no id is left
            tell(r, XML_LOSS_ID_RENUMBERED, root, "courses", "course", course->id);
            moved[course->id] = id;
            RemoveElementById(t.courses, course->id);
            course->id = id;
            AddElement(t.courses, id, course);
        }
        for (int i = 0; lessonCount && i < *lessonCount; i++)
            follow(t.lessons[i].course_id, moved);
        for (int i = 0; t.students && t.studentCount && i < *t.studentCount; i++)
            follow(t.students[i].course_id, moved);
    }
}

} // namespace xmlread
