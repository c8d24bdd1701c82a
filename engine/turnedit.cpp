/*
 * Runs an edit session on one turn. beginTurnEdit copies the turn into editedTurn, and every
 * change (groups, names, student counts, added, deleted and moved turn parts) goes to that copy
 * and to the session's lists. confirmTurnEdit puts moved parts into their target turns, copies the
 * edited turn back over the source and hands deleted ids to the caller's list. endTurnEdit frees
 * the copy and the moved parts and clears the lists, so a session ended without confirm leaves the
 * source turn unchanged. The session lives in globals, so one turn is edited at a time, and the
 * per-part setters act on the part named by selectedTurnPartId.
 */
#include "engine/turnedit.h"

#include <cstdio>

#include "engine/courseedit.h"
#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/records.h"
#include "model/scheduledunits.h"

// The caller's turn, written only by confirmTurnEdit.
Turn *sourceTurn = nullptr;
// The working copy, owned by the session and freed by endTurnEdit.
Turn *editedTurn = nullptr;
// The turn part the setters act on; -1 when none is chosen.
int selectedTurnPartId = -1;
// The caller's id counter, advanced by addEditedTurnPart for every new part.
int *turnPartIdCounter = nullptr;
IntList *callerDeletedTurnPartIds = nullptr;
// Ids of parts deleted in this session; they reach the caller's list only on confirm.
IntList editorDeletedTurnPartIds = NewIntList(1, 5);
// movedTurnPartIds and moveTargetTurnIds are parallel: entry k moves to turn k.
IntList movedTurnPartIds = NewIntList(1, 5);
IntList moveTargetTurnIds = NewIntList(1, 5);

namespace {

// The moved turn parts themselves, parallel to movedTurnPartIds; owned here
// until confirm copies them into their targets.
std::vector<TurnPart *> movedTurnParts;

// The copy shares this course part, since allocTurn receives the source's coursePart.
const CoursePart *editedPart()
{
    return sourceTurn ? sourceTurn->coursePart : nullptr;
}

int editedCourseId()
{
    const CoursePart *part = editedPart();
    return part && part->course ? part->course->id : -1;
}

TurnPart *chosenTurnPart()
{
    return getEditedTurnPart(selectedTurnPartId);
}

// Called after confirm copies the parts and again on end, so moved parts never outlive the
// session.
void freeMovedTurnParts()
{
    for (TurnPart *turnPart : movedTurnParts)
        freeTurnPart(turnPart);
    movedTurnParts.clear();
}

} // namespace

// Any earlier session is ended first, dropping its unconfirmed changes; the copy's first part
// becomes the selection, or -1 when it has none.
int beginTurnEdit(Turn *turn, int *counter, IntList *deletedIds)
{
    if (!turn || !turn->coursePart || !counter || !deletedIds)
        return -1;
    endTurnEdit();
    sourceTurn = turn;
    editedTurn = allocTurn(-1, turn->coursePart);
    copyTurn(editedTurn, turn);
    turnPartIdCounter = counter;
    callerDeletedTurnPartIds = deletedIds;
    const TurnPart *first = elementAt<TurnPart>(editedTurn->turnParts, 0);
    selectedTurnPartId = first ? first->id : -1;
    return 0;
}

void endTurnEdit()
{
    if (editedTurn)
        freeTurn(editedTurn);
    editedTurn = nullptr;
    sourceTurn = nullptr;
    freeMovedTurnParts();
    DiscardIntList(&editorDeletedTurnPartIds);
    DiscardIntList(&movedTurnPartIds);
    DiscardIntList(&moveTargetTurnIds);
    selectedTurnPartId = -1;
    turnPartIdCounter = nullptr;
    callerDeletedTurnPartIds = nullptr;
}

// Each moved part is copied into a new part with the same id inside its target turn, looked up
// among the stored turns of the course part. A target that is gone is skipped, and an id already
// present in the target is printed and freed; either way the originals are freed below.
void addGroupsToTurnParts()
{
    for (int k = 0; k < movedTurnPartIds.count && k < static_cast<int>(movedTurnParts.size()); ++k) {
        Turn *target = getTurnOfCoursePart(editedPart(), moveTargetTurnIds.items[k]);
        if (!target)
            continue;
        TurnPart *arrived = allocTurnPart(movedTurnPartIds.items[k], target);
        copyTurnPart(arrived, movedTurnParts[k]);
        if (AddElement(&target->turnParts, arrived->id, arrived) != MAP_ADDED) {
            std::printf("AddGroupHandler\n");
            freeTurnPart(arrived);
        }
    }
    freeMovedTurnParts();
    ClearIntList(&movedTurnPartIds);
    ClearIntList(&moveTargetTurnIds);
}

// Confirm leaves the session open, so endTurnEdit is still needed to free the copy and lists.
void confirmTurnEdit()
{
    if (!sourceTurn || !editedTurn)
        return;
    addGroupsToTurnParts();
    copyTurn(sourceTurn, editedTurn);
    AddIntListToIntList(callerDeletedTurnPartIds, &editorDeletedTurnPartIds);
}

TurnPart *getEditedTurnPart(int turnPartId)
{
    if (!editedTurn || turnPartId < 0)
        return nullptr;
    return static_cast<TurnPart *>(GetElementById(&editedTurn->turnParts, turnPartId));
}

Turn *getTurnOfCoursePart(const CoursePart *part, int turnId)
{
    if (!part)
        return nullptr;
    return static_cast<Turn *>(GetElementById(&part->turns, turnId));
}

// --- groups

int isGroupUsedInOtherTurn(const CoursePart *part, int turnId, int groupId)
{
    // The edited turn is skipped here because its parts are judged in the copy by
    // isGroupUsedInOtherTurnPart.
    for (int t = 0; part && t < part->turns.count; ++t) {
        const Turn *turn = elementAt<Turn>(part->turns, t);
        if (turn->id == turnId)
            continue;
        for (int k = 0; k < turn->turnParts.count; ++k)
            if (IntListContains(&elementAt<TurnPart>(turn->turnParts, k)->groups, groupId))
                return 1;
    }
    // A turn part on its way to another turn teaches its groups there.
    if (part == editedPart())
        for (const TurnPart *moved : movedTurnParts)
            if (IntListContains(&moved->groups, groupId))
                return 1;
    return 0;
}

int isGroupUsedInOtherTurnPart(const Turn *turn, int turnPartId, int groupId)
{
    // The chosen part's own groups are excluded, so they stay selectable for it.
    for (int k = 0; turn && k < turn->turnParts.count; ++k) {
        const TurnPart *turnPart = elementAt<TurnPart>(turn->turnParts, k);
        if (turnPart->id != turnPartId && IntListContains(&turnPart->groups, groupId))
            return 1;
    }
    return 0;
}

int isGroupSelectable(const Group *group)
{
    // A group is selectable only when its branch is one of the course's branches, no other turn of
    // the part teaches it and no other part of the edited turn holds it.
    const CoursePart *part = editedPart();
    if (!group || !editedTurn || !part || !part->course)
        return 0;
    if (!IntListContains(&part->course->branches, group->branch_id))
        return 0;
    if (isGroupUsedInOtherTurn(part, editedTurn->id, group->id))
        return 0;
    return isGroupUsedInOtherTurnPart(editedTurn, selectedTurnPartId, group->id) ? 0 : 1;
}

int selectGroupForTurnPart(int groupId)
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart)
        return -1;
    AddToIntList(&turnPart->groups, groupId);
    return 0;
}

int deselectGroupFromTurnPart(int groupId)
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart)
        return -1;
    DeleteIntByValue(&turnPart->groups, groupId);
    return 0;
}

int deselectAllGroupsFromTurnPart()
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart)
        return -1;
    ClearIntList(&turnPart->groups);
    return 0;
}

int setTurnPartDisplayName(const char *name)
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart || !name)
        return -1;
    // An empty name shows the group names again, as the prompt says.
    if (*name)
        turnPart->display_name = std::string(name);
    else
        turnPart->display_name.reset();
    return 0;
}

int setTurnPartCustomStudents(int useCustom)
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart)
        return -1;
    turnPart->use_cust_stud_num = useCustom ? 1 : 0;
    return 0;
}

int setTurnPartActualStudents(int students)
{
    TurnPart *turnPart = chosenTurnPart();
    if (!turnPart)
        return -1;
    turnPart->actual_students = students;
    return 0;
}

// --- adding and deleting turn parts

TurnPart *addEditedTurnPart()
{
    // No part is added without a session or counter, or once the turn holds
    // MAX_TURN_PARTS_PER_TURN parts.
    if (!editedTurn || !turnPartIdCounter || editedTurn->turnParts.count >= MAX_TURN_PARTS_PER_TURN)
        return nullptr;
    // The course screen's rule and counter: clear of the year, the screen's
    // working copy and every id handed out before.
    const int id = takeNewTurnPartId(turnPartIdCounter);
    if (id == NO_FREE_ID)
        return nullptr;
    TurnPart *turnPart = allocTurnPart(id, editedTurn);
    // A part whose id is already in the map is freed and null returned; the id taken from the
    // counter is not returned to it.
    if (AddElement(&editedTurn->turnParts, turnPart->id, turnPart) != MAP_ADDED) {
        std::printf("AddTurnpartCallback\n");
        freeTurnPart(turnPart);
        return nullptr;
    }
    return turnPart;
}

int deleteEditedTurnPart(int turnPartId)
{
    TurnPart *turnPart = getEditedTurnPart(turnPartId);
    if (!turnPart)
        return -1;
    ClearIntList(&turnPart->groups);
    // Recording the id lets confirm report the deletion to the caller's list.
    AddToIntListIN(&editorDeletedTurnPartIds, turnPartId);
    return deleteTurnPart(turnPart);
}

// --- moving

std::vector<const Turn *> otherTurnsOfPart()
{
    // The move targets: every stored turn of the course part except the one being edited.
    std::vector<const Turn *> turns;
    const CoursePart *part = editedPart();
    for (int t = 0; part && editedTurn && t < part->turns.count; ++t) {
        const Turn *turn = elementAt<Turn>(part->turns, t);
        if (turn->id != editedTurn->id)
            turns.push_back(turn);
    }
    return turns;
}

int canMoveTurnPart(const ScheduleEntity *lesson, const IntList *tutorIds, int movedTurnPartId)
{
    // Null input gives 1, so a missing lesson or tutor list never refuses a move.
    if (!lesson || !tutorIds)
        return 1;
    for (int i = 0; i < tutorIds->count; ++i)
        if (isTutorBlocked(tutorIds->items[i], lesson->fromWeek, lesson->toWeek, lesson->day, lesson->units_in_day,
                           lesson->duration))
            return 0;
    // Inclusive last unit: start 4 for 3 units gives 4 + 3 - 1 = 6.
    int lastUnit = lesson->units_in_day + lesson->duration - 1;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &other = scheduleEntityArray[i];
        // The moved turn part's own lessons go with it: they are no clash.
        if (other.turn_part_id == movedTurnPartId && other.course_id == lesson->course_id)
            continue;
        if (other.day != lesson->day || !rangesOverlap(other.fromWeek, other.toWeek, lesson->fromWeek, lesson->toWeek))
            continue;
        if (!rangesOverlap(other.units_in_day, other.units_in_day + other.duration - 1, lesson->units_in_day, lastUnit))
            continue;
        const TurnPart *turnPart = getTurnPartOfCourse(other.course_id, other.turn_part_id);
        // Another lesson at an overlapping time whose turn has any of the new tutors refuses the
        // move; lessons of parts that cannot be found are ignored.
        if (turnPart && turnPart->turn && IntListContainsAny(&turnPart->turn->tutors, tutorIds))
            return 0;
    }
    return 1;
}

int canMoveTurnPartToTurn(int turnPartId, const IntList *tutorIds)
{
    // Every stored lesson of the moving part in the edited course is tested, and one failing
    // lesson refuses the whole move.
    int courseId = editedCourseId();
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.turn_part_id == turnPartId && lesson.course_id == courseId &&
            !canMoveTurnPart(&lesson, tutorIds, turnPartId))
            return 0;
    }
    return 1;
}

int moveEditedTurnPart(int turnPartId, int targetTurnId)
{
    TurnPart *turnPart = getEditedTurnPart(turnPartId);
    // The target must be another existing turn of the same course part.
    if (!turnPart || !editedTurn || targetTurnId == editedTurn->id ||
        !getTurnOfCoursePart(editedPart(), targetTurnId))
        return -1;
    // From here the part belongs to movedTurnParts; it reaches its target only on confirm, and
    // until then isGroupUsedInOtherTurn still counts its groups.
    RemoveElementById(&editedTurn->turnParts, turnPartId);
    movedTurnParts.push_back(turnPart);
    AddToIntList(&movedTurnPartIds, turnPartId);
    AddToIntList(&moveTargetTurnIds, targetTurnId);
    return 0;
}
