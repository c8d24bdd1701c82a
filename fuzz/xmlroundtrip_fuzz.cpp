// libFuzzer target: whatever the reader takes, the writer writes valid UTF-8
// with no character reference the reader could not take back, and a written
// year read again writes the very same bytes (write -> read -> write is a
// fixed point). A difference aborts, and the input is kept as a fixture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/studentimport.h"
#include "storage/xmlreader.h"
#include "storage/xmlwriter.h"

namespace {

std::string openYearText()
{
    pugi::xml_document doc;
    buildXmlDocument(doc, roomArray, roomCount, tutorArray, tutorCount, studyProgramArray, studyProgramCount,
                     branchArray, branchCount, groupArray, groupCount, &courseMap, scheduleEntityArray,
                     scheduleEntityCount, studentArray, studentCount, &roomProperties, &executionTypes);
    return formatXmlDocument(doc);
}

// Every input starts from an empty year, so what it finds reproduces from
// the input alone (a section a document lacks keeps what the year held).
void freshLoad()
{
    freeAllCourses();
    setDefaultMiscSettings();
    setDefaultTimeLabels();
    setDefaultSchoolYearSettings();
    roomCount = tutorCount = branchCount = groupCount = studentCount = scheduleEntityCount = 0;
    studyProgramCount = 1;
    clearPropertyList(&roomProperties);
    clearPropertyList(&executionTypes);
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "round trip: %s\n", what);
    std::abort();
}

// Tab, line feed and carriage return are the only characters the writer
// may write as references: every other one is either written plainly or
// never held by a text.
void checkReferences(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::string_view reference = text.substr(at, 5);
        if (reference != "&#09;" && reference != "&#10;" && reference != "&#13;")
            fail("a character reference the reader cannot take back");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    allocDataModel();
    // The reader's warnings go to standard output.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    freshLoad();
    if (readXmlMemory(data, size, openYearTargets()) != 0)
        return 0;
    std::string first = openYearText();
    int invalid = 0;
    countUtf8(first, &invalid);
    if (invalid > 0)
        fail("the written year is not valid UTF-8");
    checkReferences(first);

    freshLoad();
    if (readXmlMemory(first.data(), first.size(), openYearTargets()) != 0)
        fail("the written year does not read");
    std::string second = openYearText();
    if (second != first) {
        // For the one looking into it: ROUNDTRIP_DUMP=prefix writes both.
        if (const char *dump = std::getenv("ROUNDTRIP_DUMP")) {
            for (const auto &[suffix, text] : {std::pair{".first.xml", &first}, std::pair{".second.xml", &second}})
                if (std::FILE *f = std::fopen((std::string(dump) + suffix).c_str(), "wb")) {
                    std::fwrite(text->data(), 1, text->size(), f);
                    std::fclose(f);
                }
        }
        fail("the year read back writes other bytes");
    }
    return 0;
}
