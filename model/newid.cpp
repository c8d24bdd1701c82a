/*
 * Picks new record ids for one kind. It gathers every id the open year stores or references, plus
 * every id noted in this run, into an IdClaims and takes the next id from it. take gives one above
 * the largest claim while that stays below idLimit; otherwise it gives the lowest unclaimed id
 * from lowest_ upward. The issued vectors persist between calls, and newYearId notes each result
 * there, so the next call sees it even before the record is stored.
 */
#include "model/newid.h"

#include <algorithm>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"

namespace {

int idLimit = MAX_RECORD_ID;

// Ids handed out or deleted in this run, by kind: a record added and then
// deleted again (or deleted from the top of its array) keeps its id
// reserved, because a view, a list or a working copy may still name it.
std::vector<int> issued[ID_KIND_COUNT];

template <typename T>
void claimRecordIds(IdClaims &claims, const T *array, int count)
{
    for (int i = 0; array && i < count; ++i)
        claims.add(array[i].id);
}

void claimPropertyIds(IdClaims &claims, const PropertyList &list)
{
    for (int i = 0; list.entries && i < list.count; ++i)
        claims.add(list.entries[i].id);
}

void claimTurnIds(IdClaims &claims, const Course *course)
{
    visitMapElements<CoursePart>(course->courseParts, [&](const CoursePart *part) {
        // Each part's turns map lastId is claimed too, so an id that map handed out through
        // GetNextId but never stored stays taken.
        claims.add(part->turns.lastId);
        visitMapElements<Turn>(part->turns, [&](const Turn *turn) { claims.add(turn->id); });
    });
}

void claimTurnPartIds(IdClaims &claims, const Course *course)
{
    visitMapElements<CoursePart>(course->courseParts, [&](const CoursePart *part) {
        visitMapElements<Turn>(part->turns, [&](const Turn *turn) {
            claims.add(turn->turnParts.lastId);
            visitMapElements<TurnPart>(turn->turnParts, [&](const TurnPart *turnPart) { claims.add(turnPart->id); });
        });
    });
}

}  // namespace

void IdClaims::add(int id)
{
    ids_.push_back(id);
    // largest_ starts at 0, so claims of 0 or below never move it, and the first take from an
    // empty set gives 1.
    largest_ = std::max(largest_, id);
    sorted_ = false;
}

void IdClaims::add(const IntList &ids)
{
    for (int i = 0; ids.items && i < ids.count; ++i)
        add(ids.items[i]);
}

int setNewIdLimit(int limit)
{
    int old = idLimit;
    // A limit of 0 or below, or one above MAX_RECORD_ID, restores MAX_RECORD_ID; the old value is
    // returned so a caller can put it back.
    idLimit = limit >= 1 && limit <= MAX_RECORD_ID ? limit : MAX_RECORD_ID;
    return old;
}

int IdClaims::take()
{
    const int limit = idLimit;
    // Above everything claimed while that stays within the reader's limit:
    // largest_ is below the limit here, so the sum cannot overflow.
    if (largest_ < limit) {
        // Example: claims 3 and 5 with limit 10 give 6, which is then claimed, so the next take
        // gives 7.
        int id = largest_ + 1;
        add(id);
        return id;
    }
    // Otherwise the lowest id nothing claims. Ids handed out this way rise,
    // so the search goes on from the last one.
    if (!sorted_) {
        // Duplicates are removed so the walk below meets each claimed value once; with a repeat,
        // at and candidate would fall out of step.
        std::sort(ids_.begin(), ids_.end());
        ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
        sorted_ = true;
    }
    // Example with limit 5 and claims 3 and 5: candidate 1 is free and lowest_ becomes 2. The next
    // takes give 2 and then 4, stepping over 3. After that, candidate 5 is claimed at the limit,
    // so the result is NO_FREE_ID.
    int candidate = lowest_;
    auto at = std::lower_bound(ids_.begin(), ids_.end(), candidate);
    while (at != ids_.end() && *at == candidate) {
        // The limit is tested before the increment, so candidate never passes limit inside the
        // loop.
        if (candidate >= limit)
            return NO_FREE_ID;
        ++candidate;
        ++at;
    }
    // Reached when lowest_ is already past limit because the limit itself was handed out.
    if (candidate > limit)
        return NO_FREE_ID;
    // Claimed by moving past it; ids_ stays sorted, as nothing below the
    // cursor is ever a candidate again.
    lowest_ = candidate + 1;
    return candidate;
}

void claimCourseTreeIds(IdClaims &claims, IdKind kind, const Course *course)
{
    if (!course)
        return;
    if (kind == ID_TURN)
        claimTurnIds(claims, course);
    else if (kind == ID_TURN_PART)
        claimTurnPartIds(claims, course);
}

IdClaims yearIdClaims(IdKind kind)
{
    IdClaims claims;
    if (kind < 0 || kind >= ID_KIND_COUNT)
        return claims;
    for (int id : issued[kind])
        claims.add(id);
    switch (kind) {
    // Rooms are also claimed where lessons, turns and tutors' default rooms name them, so an id
    // still named there after its room is gone is not reused.
    case ID_ROOM:
        claimRecordIds(claims, roomArray, roomCount);
        for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i)
            claims.add(scheduleEntityArray[i].room_id);
        visitTurns([&](const Turn *turn) { claims.add(turn->room_id); });
        for (int i = 0; tutorArray && i < tutorCount; ++i)
            claims.add(tutorArray[i].default_room);
        break;
    case ID_TUTOR:
        claimRecordIds(claims, tutorArray, tutorCount);
        visitTurns([&](const Turn *turn) { claims.add(turn->tutors); });
        break;
    case ID_PROGRAM:
        claimRecordIds(claims, studyProgramArray, studyProgramCount);
        for (int i = 0; branchArray && i < branchCount; ++i)
            claims.add(branchArray[i].program_id);
        break;
    case ID_BRANCH:
        claimRecordIds(claims, branchArray, branchCount);
        for (int i = 0; groupArray && i < groupCount; ++i)
            claims.add(groupArray[i].branch_id);
        visitCourses([&](const Course *course) { claims.add(course->branches); });
        break;
    case ID_GROUP:
        claimRecordIds(claims, groupArray, groupCount);
        for (int i = 0; studentArray && i < studentCount; ++i)
            claims.add(studentArray[i].group_id);
        visitTurnParts([&](const TurnPart *turnPart) { claims.add(turnPart->groups); });
        break;
    case ID_STUDENT:
        claimRecordIds(claims, studentArray, studentCount);
        break;
    case ID_COURSE:
        // The course map's lastId counts as a claim, covering ids it handed out but has not
        // stored.
        claims.add(courseMap.lastId);
        for (int i = 0; courseMap.ids && i < courseMap.count; ++i)
            claims.add(courseMap.ids[i]);
        for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i)
            claims.add(scheduleEntityArray[i].course_id);
        for (int i = 0; studentArray && i < studentCount; ++i)
            claims.add(studentArray[i].course_id);
        break;
    case ID_TURN:
    case ID_TURN_PART:
        // Turns and turn parts are found only inside course trees; turn parts are also claimed
        // where lessons name them.
        visitCourses([&](const Course *course) { claimCourseTreeIds(claims, kind, course); });
        if (kind == ID_TURN_PART)
            for (int i = 0; scheduleEntityArray && i < scheduleEntityCount; ++i)
                claims.add(scheduleEntityArray[i].turn_part_id);
        break;
    case ID_LESSON:
        claimRecordIds(claims, scheduleEntityArray, scheduleEntityCount);
        break;
    case ID_ROOM_PROPERTY:
        claimPropertyIds(claims, roomProperties);
        for (int i = 0; roomArray && i < roomCount; ++i)
            claims.add(roomArray[i].room_properties);
        visitCourseParts([&](const CoursePart *part) { claims.add(part->prerequisites); });
        break;
    case ID_EXEC_TYPE:
        claimPropertyIds(claims, executionTypes);
        visitCourseParts([&](const CoursePart *part) { claims.add(part->type); });
        break;
    case ID_KIND_COUNT:
        break;
    }
    return claims;
}

int newYearId(IdKind kind)
{
    int id = yearIdClaims(kind).take();
    if (id != NO_FREE_ID)
        noteIdIssued(kind, id);
    return id;
}

void noteIdIssued(IdKind kind, int id)
{
    if (kind < 0 || kind >= ID_KIND_COUNT)
        return;
    issued[kind].push_back(id);
}

int largestIdIssued(IdKind kind)
{
    if (kind < 0 || kind >= ID_KIND_COUNT)
        return 0;
    int largest = 0;
    for (int id : issued[kind])
        largest = std::max(largest, id);
    return largest;
}

void forgetIssuedIds(IdKind kind)
{
    if (kind >= 0 && kind < ID_KIND_COUNT)
        issued[kind].clear();
}
