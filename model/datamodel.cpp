#include "model/datamodel.h"

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/records.h"

#include <algorithm>
#include <memory>

namespace {

// Owners of the global arrays; the globals point into them. Destroying a
// record releases the lists it owns.
std::unique_ptr<Room[]> rooms;
std::unique_ptr<Tutor[]> tutors;
std::unique_ptr<StudyProgram[]> studyPrograms;
std::unique_ptr<Branch[]> branches;
std::unique_ptr<Group[]> groups;
std::unique_ptr<Student[]> students;
std::unique_ptr<ScheduleEntity[]> schedules;
bool allocated = false;

} // namespace

void allocDataModel()
{
    freeDataModel();
    // new T[n] runs each record's constructor, which gives the defaults of
    // its init helper.
    rooms.reset(new Room[ROOM_CAPACITY]);
    tutors.reset(new Tutor[TUTOR_CAPACITY]);
    studyPrograms.reset(new StudyProgram[STUDY_PROGRAM_CAPACITY]);
    branches.reset(new Branch[BRANCH_CAPACITY]);
    groups.reset(new Group[GROUP_CAPACITY]);
    students.reset(new Student[STUDENT_CAPACITY]);
    schedules.reset(new ScheduleEntity[SCHEDULE_CAPACITY]);

    roomArray = rooms.get();
    tutorArray = tutors.get();
    studyProgramArray = studyPrograms.get();
    branchArray = branches.get();
    groupArray = groups.get();
    studentArray = students.get();
    scheduleEntityArray = schedules.get();
    roomCount = tutorCount = studyProgramCount = branchCount = groupCount = studentCount = 0;
    scheduleEntityCount = 0;

    courseMap = newCourseMap(800, 1);
    // Start-up prepares the room properties before it gets here, and a
    // reload finds both lists filled: release what they hold rather than
    // drop it. The globals start zeroed, so this is safe on the first call.
    discardPropertyList(&roomProperties);
    preparePropertyList(&roomProperties);
    discardPropertyList(&executionTypes);  // given room by the document reader
    forgetIdsIssued();
    allocated = true;
}

void freeDataModel()
{
    if (!allocated)
        return;
    freeAllCourses();
    DiscardMap(&courseMap);
    discardPropertyList(&roomProperties);
    discardPropertyList(&executionTypes);

    roomArray = nullptr;
    tutorArray = nullptr;
    studyProgramArray = nullptr;
    branchArray = nullptr;
    groupArray = nullptr;
    studentArray = nullptr;
    scheduleEntityArray = nullptr;
    roomCount = tutorCount = studyProgramCount = branchCount = groupCount = studentCount = 0;
    scheduleEntityCount = 0;
    rooms.reset();
    tutors.reset();
    studyPrograms.reset();
    branches.reset();
    groups.reset();
    students.reset();
    schedules.reset();
    allocated = false;
}

void forgetIdsIssued()
{
    // The course map counts up from the largest course id it has held, so a
    // deleted course never lends its id; held, that is, in this year.
    int largest = 0;
    for (int i = 0; i < courseMap.count; i++)
        largest = std::max(largest, courseMap.ids[i]);
    courseMap.lastId = largest;
    for (int kind = 0; kind < ID_KIND_COUNT; kind++)
        forgetIssuedIds(static_cast<IdKind>(kind));
}
