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

    // Half the inputs have their students and lessons read on threads of
    // their own, as a big document has.
    setXmlParallelReadBytes(size % 2 ? 0 : SIZE_MAX);
    XmlReadTargets t = openYearTargets();
    readXmlMemory(data, size, t);
    return 0;
}
