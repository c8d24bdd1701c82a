// libFuzzer target: any bytes handed to the document reader must read or be
// refused without a crash, a hang, a leak or a write past an array.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/xmlreader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    allocDataModel();
    // The reader's warnings go to standard output; thousands of runs a
    // second would drown the fuzzer's own report.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every run starts from the state a load starts from: the caller empties
    // the course map, everything else is replaced or kept by the reader.
    freeAllCourses();
    setDefaultMiscSettings();
    setDefaultTimeLabels();

    XmlReadTargets t;
    t.rooms = roomArray;
    t.roomCount = &roomCount;
    t.tutors = tutorArray;
    t.tutorCount = &tutorCount;
    t.programs = studyProgramArray;
    t.programCount = &studyProgramCount;
    t.branches = branchArray;
    t.branchCount = &branchCount;
    t.groups = groupArray;
    t.groupCount = &groupCount;
    t.courses = &courseMap;
    t.lessons = scheduleEntityArray;
    t.lessonCount = &scheduleEntityCount;
    t.students = studentArray;
    t.studentCount = &studentCount;
    t.roomProperties = &roomProperties;
    t.executionTypes = &executionTypes;
    t.settings = 1;
    readXmlMemory(data, size, t);
    return 0;
}
