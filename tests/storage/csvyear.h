// Builds small school years in the global data model for the export and the
// main-window tests: a few records with exactly the fields a test looks at.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"

namespace csvyear {

// Sets up the base the helpers below build on: entry 0 of the programme array becomes the "No
// programme" entry with id 0 and four years, and studyProgramCount starts at 1, so addProgram
// writes from index 1 on. Call it before any add helper, since each one writes at the current
// count of its array.
inline void reset()
{
    allocDataModel();  // releases the previous year first
    // Both property lists are emptied as well, so a test sees only the execution types it adds
    // itself.
    clearPropertyList(&executionTypes);
    clearPropertyList(&roomProperties);
    StudyProgram &none = studyProgramArray[0];
    none.id = 0;
    setFixedText(none.name, "No programme");
    none.years = 4;
    studyProgramCount = 1;
}

// Like the programme, branch, group and tutor helpers, it fills the record at index roomCount,
// takes an id, then bumps the count. The array must have room at that index, and the returned id
// is what other records refer to.
inline int addRoom(const char *name)
{
    Room &room = roomArray[roomCount];
    // The id is asked for before the count grows, so the id function is given only the rooms
    // already there.
    room.id = getNextRoomId(roomArray, roomCount);
    setFixedText(room.name, name);
    roomCount++;
    return room.id;
}

inline int addTutor(const char *name, const char *surname)
{
    Tutor &tutor = tutorArray[tutorCount];
    tutor.id = getNextTutorId();
    setFixedText(tutor.name, name);
    setFixedText(tutor.surname, surname);
    tutorCount++;
    return tutor.id;
}

inline int addProgram(const char *name, int years)
{
    StudyProgram &program = studyProgramArray[studyProgramCount];
    program.id = getNextStudyProgramId(studyProgramArray, studyProgramCount);
    setFixedText(program.name, name);
    program.years = years;
    studyProgramCount++;
    return program.id;
}

inline int addBranch(int programId, int year, const char *name)
{
    Branch &branch = branchArray[branchCount];
    branch.id = getNextBranchId(branchArray, branchCount);
    branch.program_id = programId;
    branch.year = year;
    setFixedText(branch.name, name);
    branchCount++;
    return branch.id;
}

inline int addGroup(int branchId, const char *name)
{
    Group &group = groupArray[groupCount];
    group.id = getNextGroupId();
    group.branch_id = branchId;
    setFixedText(group.name, name);
    groupCount++;
    return group.id;
}

// The caller picks the id. A course part whose type equals this id shows the type's name in the
// output; in the mail test, type 1 and "Lecture" give the "Lecture" field.
inline void addExecutionType(int id, const char *name)
{
    // The list grows by 5 only when it is full, so entries[count] can be written below.
    if (executionTypes.count == executionTypes.capacity)
        increasePropertyListCapacity(&executionTypes, 5);
    executionTypes.entries[executionTypes.count].id = id;
    // strdup copies the name, so the text passed in need not outlive the list.
    executionTypes.entries[executionTypes.count].name = strdup(name);
    executionTypes.count++;
}

// Makes a course with the next course id, lists the given branch ids in it and registers it in
// courseMap under that id. The course is returned so turn parts can be hung on it.
inline Course *addCourse(const char *name, int order, std::initializer_list<int> branches)
{
    Course *course = allocCourse(getNextCourseId());
    course->name = name;
    course->order = order;
    for (int b : branches)
        AddToIntList(&course->branches, b);
    AddElement(&courseMap, course->id, course);
    return course;
}

// A part of `type` with one turn taught by `tutors` and one turn part for
// `groups` (or shown by `displayName`).
inline TurnPart *addTurnPart(Course *course, int type, std::initializer_list<int> tutors,
                             std::initializer_list<int> groups, const char *displayName = nullptr)
{
    // A course keeps one course part per type. A second call with the same type reuses the part
    // found here and gets a new turn beside the first.
    CoursePart *part = static_cast<CoursePart *>(GetElementById(&course->courseParts, type));
    if (part == nullptr) {
        part = allocCoursePart(type, course);
        AddElement(&course->courseParts, type, part);
    }
    Turn *turn = allocTurn(getNextTurnId(), part);
    for (int t : tutors)
        AddToIntList(&turn->tutors, t);
    AddElement(&part->turns, turn->id, turn);
    TurnPart *turnPart = allocTurnPart(getNextTurnPartId(), turn);
    for (int g : groups)
        AddToIntList(&turnPart->groups, g);
    // The name is stored only when one is given; otherwise display_name stays as allocTurnPart
    // left it.
    if (displayName != nullptr)
        turnPart->display_name = displayName;
    AddElement(&turn->turnParts, turnPart->id, turnPart);
    return turnPart;
}

// Appends one lesson for the turn part. The course id is reached through turn part, turn, course
// part and course, so the turn part must sit in a full tree, such as the ones addTurnPart builds.
// Example: (part, room, 1, 2, 2, 1, 1) lands under "Tue" as "08:00-09:00" in week 1 with the
// default labels; locked defaults to 0.
inline ScheduleEntity *addLesson(const TurnPart *turnPart, int roomId, int day, int unit, int duration,
                                 int fromWeek, int toWeek, int locked = 0)
{
    ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    lesson->course_id = turnPart->turn->coursePart->course->id;
    lesson->turn_part_id = turnPart->id;
    lesson->room_id = roomId;
    lesson->day = day;
    lesson->units_in_day = unit;
    lesson->duration = duration;
    lesson->fromWeek = fromWeek;
    lesson->toWeek = toWeek;
    lesson->locked = locked;
    return lesson;
}

}  // namespace csvyear
