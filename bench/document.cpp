// Saving and loading a year at the data model's capacities (50 rooms, 500
// tutors, 250 branches, 150 groups, 10,000 students, 800 courses, 17,500
// lessons), beside pugixml's bare parse and write of the same file, so the
// cost of our own work on top of the XML library shows.
//
//   build/bench/bench_document
//   QUOREL_BENCH_DIR=/some/disk build/bench/bench_document   (where the files go)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "storage/xmlreader.h"
#include "storage/xmlwriter.h"
#include "support/yeargen.h"

namespace {

constexpr std::uint32_t SEED = 20251001;

std::filesystem::path benchDir()
{
    const char *dir = std::getenv("QUOREL_BENCH_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

XmlReadTargets openYear()
{
    XmlReadTargets t = openYearTargets();
    return t;
}

int saveOpenYear(const std::string &path)
{
    std::string error;
    int result = writeXmlFile(path.c_str(), roomArray, roomCount, tutorArray, tutorCount, studyProgramArray,
                              studyProgramCount, branchArray, branchCount, groupArray, groupCount, &courseMap,
                              scheduleEntityArray, scheduleEntityCount, studentArray, studentCount, &roomProperties,
                              &executionTypes, nullptr, &error);
    if (result != 0)
        std::fprintf(stderr, "save failed: %s\n", error.c_str());
    return result;
}

// The capacity-sized year, written once; every benchmark works on its file.
struct CapacityYear {
    std::string path;
    std::string copyPath;
    std::size_t bytes = 0;

    CapacityYear()
    {
        path = (benchDir() / "quorel-bench-year.xml").string();
        copyPath = (benchDir() / "quorel-bench-copy.xml").string();
        allocDataModel();
        YearSummary summary = generateYear(capacityYearSize(), SEED);
        std::fprintf(stderr,
                     "year: %d rooms, %d tutors, %d programmes, %d branches, %d groups, %d students, %d courses "
                     "(%d turn parts), %d lessons (%d keep every rule, %d only their room, %d forced)\n",
                     summary.size.rooms, summary.size.tutors, summary.size.programs, summary.size.branches,
                     summary.size.groups, summary.size.students, summary.size.courses, summary.turnParts,
                     summary.size.lessons, summary.strictLessons, summary.roomOnlyLessons, summary.forcedLessons);
        if (saveOpenYear(path) != 0)
            std::exit(1);
        std::string written = readAll(path);
        bytes = written.size();
        // Timings of a reader that loses data would mean nothing: the year
        // must come back byte for byte first.
        freeAllCourses();
        if (readXmlFile(path.c_str(), openYear()) != 0 || saveOpenYear(copyPath) != 0 || readAll(copyPath) != written) {
            std::fprintf(stderr, "the capacity year does not survive a save and load unchanged\n");
            std::exit(1);
        }
        std::fprintf(stderr, "file: %s, %zu bytes\n", path.c_str(), bytes);
    }
    ~CapacityYear()
    {
        std::remove(path.c_str());
        std::remove(copyPath.c_str());
        freeDataModel();
    }
};

CapacityYear &year()
{
    static CapacityYear instance;
    return instance;
}

void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(year().bytes));
}

void BM_GenerateCapacityYear(benchmark::State &state)
{
    year();
    for (auto _ : state)
        benchmark::DoNotOptimize(generateYear(capacityYearSize(), SEED));
    // Leave the year the other benchmarks expect.
    freeAllCourses();
    readXmlFile(year().path.c_str(), openYear());
}

void BM_SaveDocument(benchmark::State &state)
{
    year();
    for (auto _ : state)
        saveOpenYear(year().copyPath);
    setBytes(state);
}

void BM_BuildDocumentInMemory(benchmark::State &state)
{
    year();
    for (auto _ : state) {
        pugi::xml_document doc;
        buildXmlDocument(doc, roomArray, roomCount, tutorArray, tutorCount, studyProgramArray, studyProgramCount,
                         branchArray, branchCount, groupArray, groupCount, &courseMap, scheduleEntityArray,
                         scheduleEntityCount, studentArray, studentCount, &roomProperties, &executionTypes);
        benchmark::DoNotOptimize(doc.first_child());
    }
    setBytes(state);
}

void BM_PugixmlBareWrite(benchmark::State &state)
{
    pugi::xml_document doc;
    doc.load_file(year().path.c_str());
    for (auto _ : state)
        doc.save_file(year().copyPath.c_str(), "", pugi::format_indent);
    setBytes(state);
}

void BM_LoadDocument(benchmark::State &state)
{
    year();
    for (auto _ : state) {
        state.PauseTiming();
        freeAllCourses();  // the load command empties the course map first
        state.ResumeTiming();
        readXmlFile(year().path.c_str(), openYear());
    }
    setBytes(state);
}

// The same load with every section read on the calling thread: beside
// BM_LoadDocument it shows what the students' and lessons' threads cost and
// what they give (instructions: run both under callgrind).
void BM_LoadDocumentOneThread(benchmark::State &state)
{
    year();
    const std::size_t previous = setXmlParallelReadBytes(SIZE_MAX);
    for (auto _ : state) {
        state.PauseTiming();
        freeAllCourses();
        state.ResumeTiming();
        readXmlFile(year().path.c_str(), openYear());
    }
    setXmlParallelReadBytes(previous);
    setBytes(state);
}

// The load in its two steps: reading and parsing the file (our side of the
// bare parse), then taking the records from the parsed document.
void BM_LoadStepParse(benchmark::State &state)
{
    year();
    for (auto _ : state) {
        XmlSourceDocument source;
        std::string error;
        benchmark::DoNotOptimize(source.load(year().path.c_str(), error));
    }
    setBytes(state);
}

void BM_LoadStepRead(benchmark::State &state)
{
    year();
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<XmlSourceDocument>();
        std::string error;
        source->load(year().path.c_str(), error);
        freeAllCourses();
        state.ResumeTiming();
        readXmlDocument(*source, openYear());
        state.PauseTiming();
        source.reset();
        state.ResumeTiming();
    }
    setBytes(state);
}

void BM_PugixmlBareParse(benchmark::State &state)
{
    year();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(year().path.c_str()));
    }
    setBytes(state);
}

// The capacity year as a Windows editor saves it, every line ended with
// "\r\n": it must load as fast, beside its own bare parse, as the "\n" file.
struct CrlfYear {
    std::string path;
    std::size_t bytes = 0;

    CrlfYear()
    {
        path = (benchDir() / "quorel-bench-crlf.xml").string();
        const std::string text = readAll(year().path);
        std::string crlf;
        crlf.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        std::ofstream(path, std::ios::binary) << crlf;
        bytes = crlf.size();
        // The same year must come back from it.
        freeAllCourses();
        if (readXmlFile(path.c_str(), openYear()) != 0 || saveOpenYear(year().copyPath) != 0 ||
            readAll(year().copyPath) != text) {
            std::fprintf(stderr, "the CR-LF capacity year does not load as the year it was made from\n");
            std::exit(1);
        }
        std::fprintf(stderr, "CR-LF file: %s, %zu bytes\n", path.c_str(), bytes);
    }
    ~CrlfYear() { std::remove(path.c_str()); }
};

CrlfYear &crlfYear()
{
    static CrlfYear instance;
    return instance;
}

void BM_LoadCrlfDocument(benchmark::State &state)
{
    crlfYear();
    for (auto _ : state) {
        state.PauseTiming();
        freeAllCourses();
        state.ResumeTiming();
        readXmlFile(crlfYear().path.c_str(), openYear());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(crlfYear().bytes));
}

// As BM_LoadDocumentOneThread: every section on the calling thread, so a
// run under callgrind counts the whole load's instructions in one place.
void BM_LoadCrlfDocumentOneThread(benchmark::State &state)
{
    crlfYear();
    const std::size_t previous = setXmlParallelReadBytes(SIZE_MAX);
    for (auto _ : state) {
        state.PauseTiming();
        freeAllCourses();
        state.ResumeTiming();
        readXmlFile(crlfYear().path.c_str(), openYear());
    }
    setXmlParallelReadBytes(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(crlfYear().bytes));
}

void BM_PugixmlBareParseCrlf(benchmark::State &state)
{
    crlfYear();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(crlfYear().path.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(crlfYear().bytes));
}

// The capacity year with its lessons written LARGE_COPIES times over (all
// past the first copy are beyond the capacity: left out and told), a room
// whose seats do not read near the start and an element out of place at the
// very end. Its load report needs lines from both ends of a big file.
constexpr int LARGE_COPIES = 50;

struct LargeYear {
    std::string path;
    std::size_t bytes = 0;

    LargeYear()
    {
        path = (benchDir() / "quorel-bench-large.xml").string();
        std::string text = readAll(year().path);
        const std::string open = "<schedules>", close = "</schedules>", seats = " num_of_seats=\"";
        std::size_t from = text.find(open), to = text.find(close), seat = text.find(seats);
        if (from == std::string::npos || to == std::string::npos || seat == std::string::npos || seat > from) {
            std::fprintf(stderr, "the capacity year has no rooms or lessons to repeat\n");
            std::exit(1);
        }
        from += open.size();
        const std::string lessons = text.substr(from, to - from);
        seat += seats.size();
        std::string large = text.substr(0, seat) + "x" + text.substr(seat, from - seat);
        large.reserve(text.size() + lessons.size() * (LARGE_COPIES - 1));
        for (int copy = 0; copy < LARGE_COPIES; copy++)
            large += lessons;
        large += "<out_of_place />\n";
        large += text.substr(to);
        std::ofstream(path, std::ios::binary) << large;
        bytes = large.size();
        XmlReadReport report;
        freeAllCourses();
        if (readXmlFile(path.c_str(), openYear(), nullptr, &report) != 0 ||
            report.losses[XML_LOSS_BAD_NUMBER].count != 1 || report.losses[XML_LOSS_WRONG_ELEMENT].count != 1 ||
            report.dropped[XML_SECTION_SCHEDULES] == 0) {
            std::fprintf(stderr, "the large document does not give the report it was made for\n");
            std::exit(1);
        }
        std::fprintf(stderr, "large file: %s, %zu bytes, %d lessons beyond the capacity\n", path.c_str(), bytes,
                     report.dropped[XML_SECTION_SCHEDULES]);
    }
    ~LargeYear() { std::remove(path.c_str()); }
};

LargeYear &largeYear()
{
    static LargeYear instance;
    return instance;
}

void BM_LoadLargeDocumentWithReport(benchmark::State &state)
{
    largeYear();
    for (auto _ : state) {
        state.PauseTiming();
        freeAllCourses();
        state.ResumeTiming();
        XmlReadReport report;
        readXmlFile(largeYear().path.c_str(), openYear(), nullptr, &report);
        benchmark::DoNotOptimize(report.losses[XML_LOSS_WRONG_ELEMENT].examples.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(largeYear().bytes));
    // Leave the capacity year the other benchmarks expect.
    freeAllCourses();
    readXmlFile(year().path.c_str(), openYear());
}

void BM_PugixmlBareParseLarge(benchmark::State &state)
{
    largeYear();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(largeYear().path.c_str()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(largeYear().bytes));
}

} // namespace

BENCHMARK(BM_GenerateCapacityYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDocumentInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlBareWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlBareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocumentOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadDocumentOneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PugixmlBareParse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadCrlfDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlBareParseCrlf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCrlfDocumentOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStepParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStepRead)->Unit(benchmark::kMillisecond);
// A first load of a file just written runs beside the system writing it
// out: the warm-up leaves that out of both times.
BENCHMARK(BM_LoadLargeDocumentWithReport)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);
BENCHMARK(BM_PugixmlBareParseLarge)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

namespace {

// The console report, with the times kept so the ratios the reader and the
// writer are held to can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration) {
                // By function and time kind: the minimum times are no part of the name.
                std::string name = run.run_name.function_name;
                if (!run.run_name.time_type.empty())
                    name += "/" + run.run_name.time_type;
                times_[name] = run.GetAdjustedRealTime();
                cpuTimes_[name] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio(const char *what, const std::string &ours, const std::string &bare) const
    {
        printRatioOf(times_, what, ours, bare);
    }
    // The same in processor time of every thread (the load reads students
    // and lessons on threads of their own, so it takes more processor time
    // than it takes time).
    void printCpuRatio(const char *what, const std::string &ours, const std::string &bare) const
    {
        printRatioOf(cpuTimes_, what, ours, bare);
    }

private:
    static void printRatioOf(const std::map<std::string, double> &times, const char *what, const std::string &ours,
                             const std::string &bare)
    {
        auto a = times.find(ours), b = times.find(bare);
        if (a != times.end() && b != times.end() && b->second > 0)
            std::printf("%s: %.2fx (%.2f ms against %.2f ms)\n", what, a->second / b->second, a->second, b->second);
    }

    std::map<std::string, double> times_;
    std::map<std::string, double> cpuTimes_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("load / bare parse", "BM_LoadDocument", "BM_PugixmlBareParse");
    reporter.printCpuRatio("load / bare parse, processor time of all threads", "BM_LoadDocument/process_time",
                           "BM_PugixmlBareParse/process_time");
    reporter.printRatio("CR-LF document: load / bare parse", "BM_LoadCrlfDocument", "BM_PugixmlBareParseCrlf");
    reporter.printRatio("save / bare write", "BM_SaveDocument", "BM_PugixmlBareWrite");
    reporter.printRatio("large document with a load report: load / bare parse", "BM_LoadLargeDocumentWithReport",
                        "BM_PugixmlBareParseLarge");
    benchmark::Shutdown();
    return 0;
}
