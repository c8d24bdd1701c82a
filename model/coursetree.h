// The course tree: what the program places into the weeks.
//
//   courseMap (sorted, by course id)        owns every Course
//   Course.courseParts (sorted, by type)    one CoursePart per execution type
//   CoursePart.turns (unsorted, by id)      the teaching lines of the part
//   Turn.turnParts (unsorted, by id)        the units actually scheduled
//
// Every child points to its parent. The records are C++ objects owned by
// their parent's Map (each Map frees its elements with the matching destroy
// function), and deleting a record deletes everything below it. Lessons refer
// to a turn part by course id and turn-part id.
//
// Ids: new course, turn and turn-part ids follow the one rule of
// model/newid.h; a course id never comes back during a run, and a new turn
// or turn part stays above the lastId of every turn (or turn-part) Map.
#pragma once

#include "model/durationdetail.h"
#include "model/intlist.h"
#include "model/map.h"
#include "model/properties.h"

#include <functional>
#include <optional>
#include <string>

struct Course;
struct CoursePart;
struct Turn;

using TreeText = std::optional<std::string>;  // a text that may be absent

struct TurnPart {
    int id;
    IntList groups = NewIntList(1, 5);  // group ids
    TreeText display_name;              // shown instead of the group names; absent or empty: none
    int actual_students = 0;
    int use_cust_stud_num = 0;          // use actual_students instead of the groups' sizes
    int scheduledUnits = 0;             // recounted from the lessons; not stored
    Turn *turn;                         // parent

    TurnPart(int id, Turn *turn);
    TurnPart(const TurnPart &) = delete;
    TurnPart &operator=(const TurnPart &) = delete;
    ~TurnPart();
};

struct Turn {
    int id;
    int index = 0;    // 0-based position in its part
    int room_id = 0;  // fixed room; below 1 means none
    Map turnParts;    // unsorted, keyed by turn-part id
    IntList tutors = NewIntList(1, 5);
    CoursePart *coursePart;  // parent

    Turn(int id, CoursePart *coursePart);
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;
    ~Turn();
};

struct CoursePart {
    int fromWeek = 1;
    int toWeek = 52;
    int type;                 // execution type id, the key in the course's Map
    DurationDetail dur_str;   // hours plan
    IntList prerequisites = NewIntList(1, 5);  // room-property ids a room must have
    Map turns;                // unsorted, keyed by turn id
    Course *course;           // parent

    CoursePart(int type, Course *course);
    CoursePart(const CoursePart &) = delete;
    CoursePart &operator=(const CoursePart &) = delete;
    ~CoursePart();
};

enum CourseType { SEMESTER_COURSE = 0, MODULAR_COURSE = 1 };

struct Course {
    int id;
    TreeText name;
    TreeText code;
    int type = SEMESTER_COURSE;
    int selectable = 0;  // elective
    int order = 0;       // display order
    IntList branches = NewIntList(1, 5);
    Map courseParts;     // sorted, keyed by execution type id

    explicit Course(int id);
    Course(const Course &) = delete;
    Course &operator=(const Course &) = delete;
    ~Course();
};

// The course tree of the open document (created by allocDataModel), and the
// two property lists the tree's ids point into.
extern Map courseMap;
extern PropertyList roomProperties;
extern PropertyList executionTypes;

// --- walking courseMap: every course in id order, and every part, turn or
// turn part below them in their Maps' order. An empty slot is skipped.
template <typename T, typename F>
void visitMapElements(const Map &map, F &&f)
{
    for (int i = 0; i < map.count; ++i)
        if (auto *element = static_cast<T *>(map.elements[i]))
            f(element);
}

template <typename F>
void visitCourses(F f)
{
    visitMapElements<Course>(courseMap, f);
}

template <typename F>
void visitCourseParts(F f)
{
    visitCourses([&](Course *course) { visitMapElements<CoursePart>(course->courseParts, f); });
}

template <typename F>
void visitTurns(F f)
{
    visitCourseParts([&](CoursePart *part) { visitMapElements<Turn>(part->turns, f); });
}

template <typename F>
void visitTurnParts(F f)
{
    visitTurns([&](Turn *turn) { visitMapElements<TurnPart>(turn->turnParts, f); });
}

// A sorted Map for courses that frees them (and all below) when it deletes
// one: courseMap is made by it; so is any other Map of courses, e.g. a
// document read into a map of its own.
Map newCourseMap(int capacity, int growBy);

// --- construction: new records; the caller adds them to the parent's Map
// (AddElement with the id, or with the part's type).
Course *allocCourse(int id);
CoursePart *allocCoursePart(int type, Course *course);
Turn *allocTurn(int id, CoursePart *coursePart);
TurnPart *allocTurnPart(int id, Turn *turn);

Course *getCourseById(int id);
// New ids by the one rule of model/newid.h over everything the year holds
// or names of the kind; NO_FREE_ID when there is none. A course id is noted
// as handed out (it never comes back in this run); the turn and turn-part
// ids are what the next new one would get, noted by whoever takes it.
int getNextCourseId();
int getNextTurnId();
int getNextTurnPartId();

// --- deleting: children first, then the record out of its parent's Map.
// -1 for NULL; else the result of the Map deletion (1 when the record is not
// the one its parent's Map holds under its key: nothing is freed then).
int deleteTurnPart(TurnPart *turnPart);
int deleteTurn(Turn *turn);
int deleteCoursePart(CoursePart *coursePart);
// Frees a course and everything below it without touching courseMap. -1 for NULL.
int freeCourse(Course *course);
// -1 when absent; else the course is freed and taken out of courseMap; 0.
int deleteCourseById(int id);
// Records that belong to no Map (working copies, or ones a Map refused).
void freeTurn(Turn *turn);
void freeCoursePart(CoursePart *coursePart);
void freeTurnPart(TurnPart *turnPart);
// freeCourse on every course of courseMap, then the map is emptied.
void freeAllCourses();

// --- deep copies: every id kept, parent pointers into the copy. Children the
// destination already holds are deleted first.
void copyCourse(Course *destination, const Course *source);
void copyCoursePart(CoursePart *destination, const CoursePart *source);
void copyTurn(Turn *destination, const Turn *source);
void copyTurnPart(TurnPart *destination, const TurnPart *source);

// --- lookups and tests
TurnPart *getTurnPartOfCourse(int courseId, int turnPartId);
TurnPart *getTurnPartById(int turnPartId);
int courseHasBranch(const Course *course, int branchId);
int courseHasYear(const Course *course, int year);  // branch ids naming nothing are skipped
int courseHasProgramYear(const Course *course, int programId, int year);
int isTutorUnused(int tutorId);
const char *getExecutionTypeName(int executionTypeId);  // "" when unknown
// Group names of all the turn's parts, in order, joined by ", "; unknown ids skipped.
std::string formatTurnGroupNames(const Turn *turn);

// --- units (a unit is half an hour; a plan's hour counts 2 units)
int getTurnPartRequiredUnits(const TurnPart *turnPart);
int isTurnPartScheduled(const TurnPart *turnPart);
int countScheduledTurnParts(const Turn *turn);
int isCourseScheduled(const Course *course);
int getTurnScheduledUnits(const Turn *turn);
int getTurnRequiredUnits(const Turn *turn);

// --- removing references to deleted master data (each returns 0)
int removeRoomFromCourses(int roomId);
int removeGroupFromCourses(int groupId);
int removeBranchFromCourses(int branchId);
int removeTutorFromCourses(int tutorId);
int removeGroupFromTurnPart(TurnPart *turnPart, int groupId);
int removeTutorFromTurn(Turn *turn, int tutorId);

// --- course tables ordered by `order`: the 1-based row at which a course
// with `order` goes into a table of rowCount rows, given the order of the
// course each row stands for (a course equal to listed ones goes after them).
// The table keeps the course id of a row, and orderOfRow finds the course by it.
int findCourseRowPosition(int order, int rowCount, const std::function<int(int row)> &orderOfRow);
