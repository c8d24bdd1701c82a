#include "engine/courseedit.h"

#include <algorithm>
#include <cstdio>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/properties.h"
#include "model/records.h"

Course *editedCourse = nullptr;
Course *storedCourse = nullptr;
int courseScreenState = COURSE_SCREEN_CLOSED;
int selectedCoursePartId = -1;
IntList deletedTurnPartIds = NewIntList(1, 5);
int nextTurnId = 1;
int nextTurnPartId = 1;

namespace {

CourseEditHooks hooks;

int clampWeek(int week)
{
    return std::clamp(week, 1, 52);
}

void replaceEditedCourse(Course *course)
{
    if (editedCourse)
        freeCourse(editedCourse);
    editedCourse = course;
}

int firstPartKey(const Course *course)
{
    const CoursePart *part = course ? elementAt<CoursePart>(course->courseParts, 0) : nullptr;
    return part ? part->type : -1;
}

// The document names each turn's position in its part.
void numberTurns(CoursePart *part)
{
    for (int t = 0; part && t < part->turns.count; ++t)
        elementAt<Turn>(part->turns, t)->index = t;
}

void listTurnPartsAsDeleted(const Turn *turn)
{
    for (int k = 0; k < turn->turnParts.count; ++k)
        AddToIntListIN(&deletedTurnPartIds, elementAt<TurnPart>(turn->turnParts, k)->id);
}

// A new id of the turn tree by the one rule (model/newid.h): clear of the
// year's tree, of the lessons, of the working copy (turns and turn parts it
// added that the tree does not hold yet) and of every id the screen handed
// out before (the counter). The counter then stands above the id.
int takeTreeId(IdKind kind, int *counter)
{
    IdClaims claims = yearIdClaims(kind);
    claimCourseTreeIds(claims, kind, editedCourse);
    if (counter && *counter > 1)
        claims.add(*counter - 1);
    const int id = claims.take();
    if (id == NO_FREE_ID)
        return NO_FREE_ID;
    noteIdIssued(kind, id);
    if (counter)
        *counter = std::max(*counter, id + 1);  // id <= MAX_RECORD_ID: no overflow
    return id;
}

// A new turn part under a fresh id; nothing is taken when the turn refuses
// it.
TurnPart *addNewTurnPart(Turn *turn)
{
    const int id = takeNewTurnPartId(&nextTurnPartId);
    if (id == NO_FREE_ID)
        return nullptr;
    TurnPart *turnPart = allocTurnPart(id, turn);
    if (AddElement(&turn->turnParts, turnPart->id, turnPart) != MAP_ADDED) {
        std::printf("CourseTableCallback\n");
        freeTurnPart(turnPart);
        return nullptr;
    }
    return turnPart;
}

} // namespace

int takeNewTurnPartId(int *counter)
{
    return takeTreeId(ID_TURN_PART, counter);
}

void setCourseEditHooks(const CourseEditHooks *newHooks)
{
    hooks = newHooks ? *newHooks : CourseEditHooks{};
}

int askCourseQuestion(const char *titleKey, const char *messageKey)
{
    if (hooks.askYesNo)
        return hooks.askYesNo(titleKey, messageKey) ? 1 : 0;
    std::printf("%s: %s (answered no)\n", titleKey, messageKey);
    return 0;
}

void tellCourseMessage(const char *titleKey, const char *messageKey)
{
    if (hooks.showMessage)
        hooks.showMessage(titleKey, messageKey);
    else
        std::printf("%s: %s\n", titleKey, messageKey);
}

// --- opening and closing

void refreshNextTurnId()
{
    nextTurnId = std::max(nextTurnId, getNextTurnId());
}

int beginNewCourse(int branchId, int selectedWeek)
{
    // Course ids are clear of every course, lesson and student that names
    // one (a document from elsewhere may hold such names of courses gone).
    const int courseId = getNextCourseId();
    if (courseId == NO_FREE_ID)
        return -1;
    refreshNextTurnId();
    nextTurnPartId = getNextTurnPartId();
    courseScreenState = COURSE_SCREEN_NEW;
    storedCourse = nullptr;
    ClearIntList(&deletedTurnPartIds);
    replaceEditedCourse(allocCourse(courseId));
    if (executionTypes.count > 0)
        newCoursePart(editedCourse, executionTypes.entries[0].id, selectedWeek);
    if (branchId > 0)
        AddToIntList(&editedCourse->branches, branchId);
    selectedCoursePartId = firstPartKey(editedCourse);
    return 0;
}

int beginEditCourse(Course *stored)
{
    if (!stored)
        return -1;
    refreshNextTurnId();
    nextTurnPartId = getNextTurnPartId();
    courseScreenState = COURSE_SCREEN_STORED;
    storedCourse = stored;
    Course *copy = allocCourse(stored->id);
    copyCourse(copy, stored);
    replaceEditedCourse(copy);
    ClearIntList(&deletedTurnPartIds);
    selectedCoursePartId = firstPartKey(editedCourse);
    return 0;
}

void endCourseEditing()
{
    replaceEditedCourse(nullptr);
    storedCourse = nullptr;
    courseScreenState = COURSE_SCREEN_CLOSED;
    selectedCoursePartId = -1;
    DiscardIntList(&deletedTurnPartIds);
}

void revertEditedCourseCopy()
{
    if (!editedCourse || !storedCourse)
        return;
    copyCourse(editedCourse, storedCourse);
}

// --- course parts

CoursePart *getEditedCoursePart(int executionTypeId)
{
    if (!editedCourse)
        return nullptr;
    return static_cast<CoursePart *>(GetElementById(&editedCourse->courseParts, executionTypeId));
}

void getSemesterWeeks(int *winterFrom, int *winterTo, int *summerFrom, int *summerTo)
{
    // A date the settings make impossible gives week -1; the weeks stay on
    // the calendar, and a semester never ends before it starts. An end after
    // week 52 (a document written before such dates were refused) ends with
    // week 52, not with the week 1 the week numbers fold it into.
    auto endWeek = [](int day, int month) { return isAfterWeek52(day, month) ? 52 : getWeekOfDate(day, month); };
    int wf = clampWeek(getWeekOfDate(winterFromDay, winterFromMonth));
    int wt = std::max(wf, clampWeek(endWeek(winterToDay, winterToMonth)));
    int sf = clampWeek(getWeekOfDate(summerFromDay, summerFromMonth));
    int st = std::max(sf, clampWeek(endWeek(summerToDay, summerToMonth)));
    if (winterFrom)
        *winterFrom = wf;
    if (winterTo)
        *winterTo = wt;
    if (summerFrom)
        *summerFrom = sf;
    if (summerTo)
        *summerTo = st;
}

CoursePart *newCoursePart(Course *course, int type, int selectedWeek)
{
    if (!course || MapContainsId(&course->courseParts, type))
        return nullptr;
    CoursePart *part = allocCoursePart(type, course);
    int winterFrom = 1, winterTo = 52, summerFrom = 1, summerTo = 52;
    getSemesterWeeks(&winterFrom, &winterTo, &summerFrom, &summerTo);
    if (selectedWeek < winterFrom + 5 || selectedWeek > summerTo) {
        part->fromWeek = winterFrom;
        part->toWeek = winterTo;
    } else {
        part->fromWeek = summerFrom;
        part->toWeek = summerTo;
    }
    addTurnWithOnePart(part);
    if (AddElement(&course->courseParts, type, part) != MAP_ADDED) {
        std::printf("ExecutionPartCallback\n");
        freeCoursePart(part);
        return nullptr;
    }
    return part;
}

int removeCoursePart(CoursePart *part)
{
    if (!part)
        return -1;
    for (int t = 0; t < part->turns.count; ++t)
        listTurnPartsAsDeleted(elementAt<Turn>(part->turns, t));
    if (selectedCoursePartId == part->type)
        selectedCoursePartId = -1;
    return deleteCoursePart(part);
}

void setCoursePartWeeks(CoursePart *part, int fromWeek, int toWeek)
{
    if (!part)
        return;
    fromWeek = clampWeek(fromWeek);
    toWeek = std::max(fromWeek, clampWeek(toWeek));
    part->fromWeek = fromWeek;
    part->toWeek = toWeek;
    if (part->dur_str.count == 1) {
        part->dur_str.entries[0].fromWeek = fromWeek;
        part->dur_str.entries[0].toWeek = toWeek;
    }
}

int changeCoursePartHours(CoursePart *part, const char *text, int modular)
{
    if (!part || !text)
        return -1;
    if (!modular)
        return parseDurationInput(&part->dur_str, text, part->fromWeek, part->toWeek) == 0 ? 0 : -1;
    if (getHoursValue(text) <= 0)
        return -1;
    freeDurationDetail(&part->dur_str);
    addDurationWeek(&part->dur_str, 0, text);
    return 0;
}

void setCourseKind(Course *course, int type)
{
    if (!course || (type != SEMESTER_COURSE && type != MODULAR_COURSE) || course->type == type)
        return;
    course->type = type;
    // The hours text the screen showed stays; the weeks it stands for follow
    // the kind: a modular part gives it once at week 0, a semester part in
    // every week of the part. A plan of several runs gives its first text,
    // the one a modular part is counted by.
    for (int p = 0; p < course->courseParts.count; ++p) {
        CoursePart *part = elementAt<CoursePart>(course->courseParts, p);
        DurationDetail &plan = part->dur_str;
        if (plan.count < 1 || !plan.entries[0].hours)
            continue;
        const std::string hours = plan.entries[0].hours;
        freeDurationDetail(&plan);
        if (type == MODULAR_COURSE)
            addDurationWeek(&plan, 0, hours.c_str());
        else
            addDurationWeeks(&plan, part->fromWeek, part->toWeek, hours.c_str());
    }
}

int hoursTextIsPlan(const CoursePart *part, const char *text, int modular)
{
    if (!part || !text)
        return 0;
    if (formatDurationText(&part->dur_str, part->fromWeek, part->toWeek) == text)
        return 1;
    if (modular)
        return getHoursValue(text) > 0 ? 1 : 0;
    DurationDetail scratch{};
    const int read = parseDurationInput(&scratch, text, part->fromWeek, part->toWeek) == 0 ? 1 : 0;
    freeDurationDetail(&scratch);
    return read;
}

// --- turns and turn parts

Turn *addTurnWithOnePart(CoursePart *part)
{
    if (!part || part->turns.count >= MAX_TURNS_PER_PART)
        return nullptr;
    const int id = takeTreeId(ID_TURN, &nextTurnId);
    if (id == NO_FREE_ID)
        return nullptr;
    Turn *turn = allocTurn(id, part);
    if (AddElement(&part->turns, turn->id, turn) != MAP_ADDED) {
        std::printf("AddTurnCallback\n");
        freeTurn(turn);
        return nullptr;
    }
    numberTurns(part);
    addNewTurnPart(turn);
    return turn;
}

int setTurnPartCount(Turn *turn, int n)
{
    if (!turn || n < 0 || n > MAX_TURN_PARTS_PER_TURN)
        return TURN_PART_COUNT_REFUSED;
    while (turn->turnParts.count < n)
        if (!addNewTurnPart(turn))
            break;
    while (turn->turnParts.count > n) {
        const TurnPart *last = elementAt<TurnPart>(turn->turnParts, turn->turnParts.count - 1);
        AddToIntListIN(&deletedTurnPartIds, last->id);
        DeleteLastElement(&turn->turnParts);
    }
    return TURN_PART_COUNT_SET;
}

Turn *getTurnOfRow(const CoursePart *part, int row)
{
    if (!part || row < 1 || row > part->turns.count)
        return nullptr;
    return elementAt<Turn>(part->turns, row - 1);
}

int removeTurn(Turn *turn)
{
    if (!turn)
        return -1;
    listTurnPartsAsDeleted(turn);
    CoursePart *part = turn->coursePart;
    int result = deleteTurn(turn);
    numberTurns(part);
    return result;
}

int setTurnTutors(Turn *turn, const std::vector<int> &tutorIds)
{
    if (!turn || tutorIds.empty())
        return -1;
    ClearIntList(&turn->tutors);
    for (int id : tutorIds)
        AddToIntList(&turn->tutors, id);
    // Only a turn made on this screen has room 0; a turn read without a room
    // (-1) or with one keeps what the planner chose.
    if (tutorIds.size() == 1 && turn->room_id == 0) {
        const Tutor *tutor = getTutorById(tutorIds[0]);
        // A default room that names no room (a room import can leave one)
        // gives the turn none.
        const int room = tutor ? tutor->default_room : 0;
        turn->room_id = room > 0 && getRoomById(roomArray, roomCount, room) ? room : 0;
    }
    return 0;
}

// --- texts of the turn table

std::string formatTurnHours(const Turn *turn, int firstWeek, int lastWeek)
{
    if (!turn || !turn->coursePart)
        return std::string();
    const DurationDetail &plan = turn->coursePart->dur_str;
    if (plan.count == 1 && plan.entries[0].fromWeek == firstWeek && plan.entries[0].toWeek == lastWeek)
        return plan.entries[0].hours ? plan.entries[0].hours : "";
    std::string text;
    int n = turn->turnParts.count;
    char piece[64];
    for (int i = 0; i < plan.count; ++i) {
        const DurationEntry &entry = plan.entries[i];
        int value = n * getHoursValue(entry.hours);
        if (entry.fromWeek != entry.toWeek)
            std::snprintf(piece, sizeof piece, "%d-%d:%d", entry.fromWeek, entry.toWeek, value);
        else
            std::snprintf(piece, sizeof piece, "%d:%d", entry.fromWeek, value);
        if (!text.empty())
            text += ", ";
        text += piece;
    }
    return text;
}

int countPartTurnParts(const CoursePart *part)
{
    int count = 0;
    for (int t = 0; part && t < part->turns.count; ++t)
        count += elementAt<Turn>(part->turns, t)->turnParts.count;
    return count;
}

int countPartUnscheduledTurnParts(const CoursePart *part)
{
    int scheduled = 0;
    for (int t = 0; part && t < part->turns.count; ++t)
        scheduled += countScheduledTurnParts(elementAt<Turn>(part->turns, t));
    return countPartTurnParts(part) - scheduled;
}

// --- the course list

int deleteCourseWithLessons(int courseId)
{
    if (!getCourseById(courseId))
        return -1;
    // By course id: a lesson whose turn part is already gone still names the
    // course, and must not outlive it.
    deleteSchedulesWhere(scheduleEntityArray, scheduleEntityCount,
                         [courseId](const ScheduleEntity &lesson) { return lesson.course_id == courseId; });
    // Students taking it would otherwise take whichever course gets its id
    // next (the id comes back once the file is saved and opened again).
    removeCourseFromStudents(courseId);
    return deleteCourseById(courseId);
}

int swapCourseOrder(Course *a, Course *b)
{
    if (!a || !b)
        return -1;
    std::swap(a->order, b->order);
    return 0;
}

int editedCourseNamesTutor(int tutorId)
{
    if (!editedCourse)
        return 0;
    for (int p = 0; p < editedCourse->courseParts.count; p++) {
        const auto *part = static_cast<const CoursePart *>(editedCourse->courseParts.elements[p]);
        for (int t = 0; t < part->turns.count; t++)
            if (IntListContains(&static_cast<const Turn *>(part->turns.elements[t])->tutors, tutorId))
                return 1;
    }
    return 0;
}
