/*
 * Holds the course tree in the global courseMap: each Course keeps its CourseParts in a Map sorted
 * and keyed by type, each part its Turns, and each Turn its TurnParts. Every child Map gets a
 * destroy callback for its element type, so destroying a record takes its subtree with it.
 * Children point back to their parent, and the delete functions use that pointer to find the Map
 * to leave. Around the tree sit deep copies that rebuild the child Maps, lookups across the tree
 * and the branch array, unit counts that decide what is scheduled, removal of references to
 * deleted rooms, groups, branches and tutors, and a search for the row where an ordered table
 * takes a new row.
 */
#include "model/coursetree.h"

#include "model/records.h"
#include "model/newid.h"

#include <algorithm>

// Course pointers keyed by course id, as getCourseById reads them. newCourseMap builds such a Map
// with the course destroy callback set.
Map courseMap = {};
PropertyList roomProperties = {};
PropertyList executionTypes = {};

namespace {

void destroyCourseElement(void *element)
{
    // Each callback must match the element type of the Map it is set on, since it deletes through
    // that type.
    delete static_cast<Course *>(element);
}

void destroyCoursePartElement(void *element)
{
    delete static_cast<CoursePart *>(element);
}

void destroyTurnElement(void *element)
{
    delete static_cast<Turn *>(element);
}

void destroyTurnPartElement(void *element)
{
    delete static_cast<TurnPart *>(element);
}

Map newChildMap(int sorted, MapElementDestroy destroy)
{
    // Turns and turn parts use unsorted Maps. Course passes sorted = 1 for its parts.
    Map map = NewMap(1, 1, sorted);
    map.destroy = destroy;
    return map;
}

// Deletes every element of a child Map, last slot first, keeping the Map's
// storage and lastId.
void deleteChildren(Map *map)
{
    while (map->count > 0)
        DeleteLastElement(map);
}

// Takes `element` out of `map` under `key` and frees it, but only when it
// is the element the Map holds there: a record its parent refused (a
// duplicate key) must not take the rightful one with it.
int deleteFromParent(Map *map, int key, void *element)
{
    // Returns 1 when there is no parent or the Map holds another element under the key. The
    // element then stays alive and its caller still owns it.
    if (!map || GetElementById(map, key) != element)
        return 1;
    return DeleteElementById(map, key);
}

} // namespace

// --- records

TurnPart::TurnPart(int id, Turn *turn) : id(id), turn(turn) {}

TurnPart::~TurnPart()
{
    // A TurnPart owns its group id list.
    DiscardIntList(&groups);
}

Turn::Turn(int id, CoursePart *coursePart)
    : id(id), turnParts(newChildMap(0, destroyTurnPartElement)), coursePart(coursePart)
{
}

Turn::~Turn()
{
    // The children are freed while the Map still holds them, and only then is its storage
    // discarded.
    deleteChildren(&turnParts);
    DiscardMap(&turnParts);
    DiscardIntList(&tutors);
}

CoursePart::CoursePart(int type, Course *course)
    : type(type), dur_str(), turns(newChildMap(0, destroyTurnElement)), course(course)
{
    // dur_str is first value-initialised in the initialiser list, then set up by
    // initDurationDetail.
    initDurationDetail(&dur_str);
}

CoursePart::~CoursePart()
{
    deleteChildren(&turns);
    DiscardMap(&turns);
    freeDurationDetail(&dur_str);
    DiscardIntList(&prerequisites);
}

// Course parts are keyed by their type, so a course holds at most one part of each type.
Course::Course(int id) : id(id), courseParts(newChildMap(1, destroyCoursePartElement)) {}

Course::~Course()
{
    deleteChildren(&courseParts);
    DiscardMap(&courseParts);
    DiscardIntList(&branches);
}

Map newCourseMap(int capacity, int growBy)
{
    Map map = NewSortedMap(capacity, growBy);
    map.destroy = destroyCourseElement;
    return map;
}

Course *allocCourse(int id)
{
    return new Course(id);
}

CoursePart *allocCoursePart(int type, Course *course)
{
    return new CoursePart(type, course);
}

Turn *allocTurn(int id, CoursePart *coursePart)
{
    return new Turn(id, coursePart);
}

TurnPart *allocTurnPart(int id, Turn *turn)
{
    return new TurnPart(id, turn);
}

Course *getCourseById(int id)
{
    return static_cast<Course *>(GetElementById(&courseMap, id));
}

int getNextCourseId()
{
    // Course ids come from newYearId, while turn and turn-part ids are taken from the year's id
    // claims.
    return newYearId(ID_COURSE);
}

int getNextTurnId()
{
    return yearIdClaims(ID_TURN).take();
}

int getNextTurnPartId()
{
    return yearIdClaims(ID_TURN_PART).take();
}

// --- deleting

int deleteTurnPart(TurnPart *turnPart)
{
    if (!turnPart)
        return -1;
    // A turn part whose turn pointer is null is not deleted; deleteFromParent returns 1 for it.
    return deleteFromParent(turnPart->turn ? &turnPart->turn->turnParts : nullptr, turnPart->id, turnPart);
}

int deleteTurn(Turn *turn)
{
    if (!turn)
        return -1;
    return deleteFromParent(turn->coursePart ? &turn->coursePart->turns : nullptr, turn->id, turn);
}

int deleteCoursePart(CoursePart *coursePart)
{
    if (!coursePart)
        return -1;
    // The key is the part's type, since the course's Map is keyed by type.
    return deleteFromParent(coursePart->course ? &coursePart->course->courseParts : nullptr, coursePart->type,
                            coursePart);
}

int freeCourse(Course *course)
{
    if (!course)
        return -1;
    // The course is only deleted here. Taking it out of courseMap is left to the caller, as
    // deleteCourseById does first.
    delete course;
    return 0;
}

int deleteCourseById(int id)
{
    if (!MapContainsId(&courseMap, id))
        return -1;
    Course *course = static_cast<Course *>(GetElementById(&courseMap, id));
    // The entry is taken out of the Map first and then freed by freeCourse, so the Map never keeps
    // a pointer to a deleted course.
    RemoveElementById(&courseMap, id);
    freeCourse(course);
    return 0;
}

void freeTurn(Turn *turn)
{
    delete turn;
}

void freeCoursePart(CoursePart *coursePart)
{
    delete coursePart;
}

void freeTurnPart(TurnPart *turnPart)
{
    delete turnPart;
}

void freeAllCourses()
{
    for (int i = 0; i < courseMap.count; ++i) {
        freeCourse(elementAt<Course>(courseMap, i));
        // Each slot is nulled after its course is freed, so no slot still points at a deleted
        // course when ClearMap empties the Map.
        courseMap.elements[i] = nullptr;
    }
    ClearMap(&courseMap);
}

// --- deep copies

void copyTurnPart(TurnPart *destination, const TurnPart *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    destination->actual_students = source->actual_students;
    destination->use_cust_stud_num = source->use_cust_stud_num;
    destination->scheduledUnits = source->scheduledUnits;
    // An empty display name is not carried over; the destination's own name is cleared instead.
    if (source->display_name && !source->display_name->empty())
        destination->display_name = source->display_name;
    else
        destination->display_name.reset();
    CopyIntList(&destination->groups, &source->groups);
}

void copyTurn(Turn *destination, const Turn *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    destination->index = source->index;
    destination->room_id = source->room_id;
    CopyIntList(&destination->tutors, &source->tutors);
    // The destination's old turn parts go first. Each source part is then copied into a new one
    // whose turn is the destination, and it gets its id from copyTurnPart rather than the -1 it
    // was allocated with.
    deleteChildren(&destination->turnParts);
    for (int i = 0; i < source->turnParts.count; ++i) {
        const TurnPart *from = elementAt<TurnPart>(source->turnParts, i);
        TurnPart *to = allocTurnPart(-1, destination);
        copyTurnPart(to, from);
        // A copy the Map refuses, such as one with a duplicate key, is freed at once. The first
        // one added is kept.
        if (AddElement(&destination->turnParts, to->id, to) != MAP_ADDED)
            freeTurnPart(to);
    }
}

void copyCoursePart(CoursePart *destination, const CoursePart *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->fromWeek = source->fromWeek;
    destination->toWeek = source->toWeek;
    destination->type = source->type;
    copyDurationDetail(&destination->dur_str, &source->dur_str);
    CopyIntList(&destination->prerequisites, &source->prerequisites);
    // Old turns are deleted, then each source turn is copied through copyTurn, which also copies
    // its turn parts, so the whole subtree is copied.
    deleteChildren(&destination->turns);
    for (int i = 0; i < source->turns.count; ++i) {
        const Turn *from = elementAt<Turn>(source->turns, i);
        Turn *to = allocTurn(-1, destination);
        copyTurn(to, from);
        if (AddElement(&destination->turns, to->id, to) != MAP_ADDED)
            freeTurn(to);
    }
}

void copyCourse(Course *destination, const Course *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    destination->type = source->type;
    destination->selectable = source->selectable;
    destination->order = source->order;
    destination->name = source->name;
    destination->code = source->code;
    CopyIntList(&destination->branches, &source->branches);
    deleteChildren(&destination->courseParts);
    for (int i = 0; i < source->courseParts.count; ++i) {
        const CoursePart *from = elementAt<CoursePart>(source->courseParts, i);
        // The -1 type is a placeholder. copyCoursePart sets the real type, which then serves as
        // the Map key.
        CoursePart *to = allocCoursePart(-1, destination);
        copyCoursePart(to, from);
        if (AddElement(&destination->courseParts, to->type, to) != MAP_ADDED)
            freeCoursePart(to);
    }
}

// --- lookups

TurnPart *getTurnPartOfCourse(int courseId, int turnPartId)
{
    // Searches only the named course, part by part and turn by turn, and returns the first turn
    // part with the id.
    const Course *course = getCourseById(courseId);
    if (!course)
        return nullptr;
    for (int p = 0; p < course->courseParts.count; ++p) {
        const CoursePart *part = elementAt<CoursePart>(course->courseParts, p);
        for (int t = 0; t < part->turns.count; ++t) {
            const Turn *turn = elementAt<Turn>(part->turns, t);
            for (int k = 0; k < turn->turnParts.count; ++k) {
                TurnPart *turnPart = elementAt<TurnPart>(turn->turnParts, k);
                if (turnPart->id == turnPartId)
                    return turnPart;
            }
        }
    }
    return nullptr;
}

TurnPart *getTurnPartById(int turnPartId)
{
    TurnPart *found = nullptr;
    // visitTurnParts walks every course. The !found test keeps the first match and ignores later
    // ones.
    visitTurnParts([&](TurnPart *turnPart) {
        if (!found && turnPart->id == turnPartId)
            found = turnPart;
    });
    return found;
}

int courseHasBranch(const Course *course, int branchId)
{
    return course && IntListContains(&course->branches, branchId) ? 1 : 0;
}

int courseHasYear(const Course *course, int year)
{
    if (!course)
        return 0;
    for (int i = 0; i < course->branches.count; ++i) {
        // Branch ids are resolved against the branch array, and ids not found there are skipped.
        const Branch *branch = getBranchById(branchArray, branchCount, course->branches.items[i]);
        if (branch && branch->year == year)
            return 1;
    }
    return 0;
}

int courseHasProgramYear(const Course *course, int programId, int year)
{
    if (!course)
        return 0;
    for (int i = 0; i < course->branches.count; ++i) {
        const Branch *branch = getBranchById(branchArray, branchCount, course->branches.items[i]);
        if (branch && branch->program_id == programId && branch->year == year)
            return 1;
    }
    return 0;
}

int isTutorUnused(int tutorId)
{
    int unused = 1;
    visitTurns([&](Turn *turn) {
        if (IntListContains(&turn->tutors, tutorId))
            unused = 0;
    });
    return unused;
}

const char *getExecutionTypeName(int executionTypeId)
{
    const char *name = getPropertyNameById(&executionTypes, executionTypeId);
    // An unknown id gives an empty text, so callers can print the result without a null test.
    return name ? name : "";
}

std::string formatTurnGroupNames(const Turn *turn)
{
    std::string text;
    if (!turn)
        return text;
    for (int k = 0; k < turn->turnParts.count; ++k) {
        const TurnPart *turnPart = elementAt<TurnPart>(turn->turnParts, k);
        for (int g = 0; g < turnPart->groups.count; ++g) {
            // Group ids that no longer resolve are skipped without a separator, so groups A,
            // (missing), B give "A, B".
            const Group *group = getGroupById(turnPart->groups.items[g]);
            if (!group)
                continue;
            if (!text.empty())
                text += ", ";
            text += group->name;
        }
    }
    return text;
}

// --- units

int getTurnPartRequiredUnits(const TurnPart *turnPart)
{
    if (!turnPart || !turnPart->turn || !turnPart->turn->coursePart)
        return 0;
    const CoursePart *part = turnPart->turn->coursePart;
    const Course *course = part->course;
    // Units are twice the hours. A part with no course counts like a semester course. For example,
    // getTotalHours of 15 needs 30 units.
    if (!course || course->type == SEMESTER_COURSE)
        return 2 * getTotalHours(&part->dur_str);
    // A modular course gives its hours once, in the plan's first entry.
    if (part->dur_str.count < 1)
        return 0;
    // Only the first entry's hours count. A plan without entries needs 0 units.
    return 2 * getHoursValue(part->dur_str.entries[0].hours);
}

int isTurnPartScheduled(const TurnPart *turnPart)
{
    if (!turnPart || !turnPart->turn)
        return 0;
    int required = getTurnPartRequiredUnits(turnPart);
    // A part that needs no units never counts as scheduled, whatever units it holds.
    if (required == 0)
        return 0;
    return turnPart->scheduledUnits >= required ? 1 : 0;
}

int countScheduledTurnParts(const Turn *turn)
{
    if (!turn)
        return 0;
    int n = 0;
    for (int k = 0; k < turn->turnParts.count; ++k)
        n += isTurnPartScheduled(elementAt<TurnPart>(turn->turnParts, k));
    return n;
}

int isCourseScheduled(const Course *course)
{
    if (!course || course->courseParts.count < 1)
        return 0;
    for (int p = 0; p < course->courseParts.count; ++p) {
        const CoursePart *part = elementAt<CoursePart>(course->courseParts, p);
        // A course with no parts, a part with no turns, or a turn with no turn parts leaves the
        // course unscheduled. Otherwise every turn part of every turn must be scheduled.
        if (part->turns.count < 1)
            return 0;
        for (int t = 0; t < part->turns.count; ++t) {
            const Turn *turn = elementAt<Turn>(part->turns, t);
            if (turn->turnParts.count < 1 || countScheduledTurnParts(turn) != turn->turnParts.count)
                return 0;
        }
    }
    return 1;
}

int getTurnScheduledUnits(const Turn *turn)
{
    if (!turn)
        return 0;
    int sum = 0;
    for (int k = 0; k < turn->turnParts.count; ++k)
        sum += elementAt<TurnPart>(turn->turnParts, k)->scheduledUnits;
    return sum;
}

int getTurnRequiredUnits(const Turn *turn)
{
    if (!turn || !turn->coursePart)
        return 0;
    // Every turn part counts at 2 * getTotalHours of the course part, whatever the course's type.
    return turn->turnParts.count * 2 * getTotalHours(&turn->coursePart->dur_str);
}

// --- references to deleted master data

int removeRoomFromCourses(int roomId)
{
    visitTurns([&](Turn *turn) {
        // Turns of every course are visited. The result is always 0.
        if (turn->room_id == roomId)
            turn->room_id = 0;
    });
    return 0;
}

int removeGroupFromTurnPart(TurnPart *turnPart, int groupId)
{
    // Passes on DeleteIntByValue's result, or -1 for a null turn part.
    return turnPart ? DeleteIntByValue(&turnPart->groups, groupId) : -1;
}

int removeTutorFromTurn(Turn *turn, int tutorId)
{
    return turn ? DeleteIntByValue(&turn->tutors, tutorId) : -1;
}

int removeGroupFromCourses(int groupId)
{
    visitTurnParts([&](TurnPart *turnPart) { removeGroupFromTurnPart(turnPart, groupId); });
    return 0;
}

int removeBranchFromCourses(int branchId)
{
    // Clears the branch id from every course's branch list. The result is always 0.
    visitCourses([&](Course *course) { DeleteIntByValue(&course->branches, branchId); });
    return 0;
}

int removeTutorFromCourses(int tutorId)
{
    visitTurns([&](Turn *turn) { removeTutorFromTurn(turn, tutorId); });
    return 0;
}

// --- ordered course tables

int findCourseRowPosition(int order, int rowCount, const std::function<int(int row)> &orderOfRow)
{
    // Returns the 1-based row for a new row of `order`, after every row of lower or equal order.
    // The rows must rise by order, and an empty table gives row 1.
    if (rowCount < 1)
        return 1;
    int lo = 1;
    int hi = rowCount;
    while (lo < hi) {
        if (order >= orderOfRow(hi))
            return hi + 1;
        if (order < orderOfRow(lo))
            return lo;
        // Take orders 10, 20, 20, 30 and a new order of 20. Both mid tests find 20 not below 20,
        // so lo reaches 4, and 20 < 30 returns row 4, after both rows of order 20.
        int mid = (lo + hi) / 2;
        if (order < orderOfRow(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return order < orderOfRow(lo) ? lo : lo + 1;
}
