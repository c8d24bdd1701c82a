// The optimiser over whole school years: time per run, the longest stretch
// between two progress calls (the window processes events only there, so it
// is unresponsive that long), and the quality of the result as the
// independent checker sees it.
//
//   build/bench/bench_optimiser                       every fixture, three seeds
//   build/bench/bench_optimiser --benchmark_filter=capacity
//   OPT_PLAIN=1 build/bench/bench_optimiser    the plain scans instead of the
//                                               indexes (same results, for comparison)
//
// Counters: violations (hard rules broken by new lessons: must be 0),
// locked_changed (locked lesson-weeks gone or added: must be 0),
// missing_units (planned units not placed, all weeks, of planned_units),
// missing_no_last_step (the same without the week's last step that tries
// the items left out once more), missing_bound (units no run can place:
// lessons no room takes at all, lessons no open hour of such a room takes,
// lessons beyond the days a turn part has, or more than all free room cells;
// see missingUnitsBound; bound_no_room and bound_no_hour are two of its
// parts), above_bound and above_bound_pct (missing units above the bound,
// and that as a percentage of the planned units: the optimiser's own
// shortfall), group_gap_h and
// tutor_gap_h (gap hours over the 52 weeks), longest_ms (the longest
// iteration), lessons (lessons in the result).
#include "engine/optitems.h"
#include "engine/optrun.h"
#include "engine/optweek.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "model/weekgrid.h"
#include "storage/xmlreader.h"
#include "support/checker.h"
#include "support/yeargen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Times the stretches between the run's progress calls.
class TimingProgress : public OptProgressSink {
public:
    Clock::time_point last = Clock::now();
    double longestMs = 0;
    void tick()
    {
        Clock::time_point now = Clock::now();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    void setOptProgress(double) override { tick(); }
    void addOptProgressLine(int, int, int, int) override { tick(); }
    void keepAlive() override { tick(); }
};

// Locks every n-th lesson, so the runs have locked lessons to keep.
void lockEvery(int n)
{
    for (int i = 0; i < scheduleEntityCount; i += n)
        scheduleEntityArray[i].locked = 1;
}

bool loadSampleYear()
{
    std::string here = __FILE__;
    std::string path = here.substr(0, here.find_last_of('/')) + "/../samples/sample_uni.xml";
    XmlReadTargets t = openYearTargets();
    return readXmlFile(path.c_str(), t) == 0;
}

struct Fixture {
    const char *name;
    std::function<bool(std::uint32_t seed)> make;  // false: not available here
};

// The generated years place their lessons from unit 1 to unit 25; the
// optimiser's default hours end at unit 13, where a third of those units
// could never go back. Their runs open the hours the lessons were made in
// (units 2-9 stay the preferred ones), so the missing figure measures the
// optimiser rather than the hours.
void openGeneratedYearsHours()
{
    secondaryFromUnit = 1;
    secondaryToUnit = 25;
}

YearSize smallYear()
{
    return scaledYearSize(capacityYearSize(), 0.1);
}

const Fixture fixtures[] = {
    {"small",
     [](std::uint32_t seed) {
         generateYear(smallYear(), seed);
         openGeneratedYearsHours();
         lockEvery(10);
         return true;
     }},
    {"sample", [](std::uint32_t) { return loadSampleYear(); }},
    {"capacity",
     [](std::uint32_t seed) {
         generateYear(capacityYearSize(), seed);
         openGeneratedYearsHours();
         lockEvery(25);
         return true;
     }},
    // Far more teaching than rooms and hours can take.
    {"overconstrained",
     [](std::uint32_t seed) {
         YearSize size = capacityYearSize();
         size.rooms = 8;
         generateYear(size, seed);
         openGeneratedYearsHours();
         return true;
     }},
    // Week 1 holds nothing but one locked lesson: the first productive week
    // (with the configured iterations and gap reduction) is week 1 anyway.
    {"lockedfirstweek",
     [](std::uint32_t seed) {
         generateYear(smallYear(), seed);
         openGeneratedYearsHours();
         visitCourseParts([](CoursePart *part) { part->fromWeek = std::max(part->fromWeek, 2); });
         if (scheduleEntityCount == 0)
             return false;
         scheduleEntityArray[0].locked = 1;
         scheduleEntityArray[0].fromWeek = scheduleEntityArray[0].toWeek = 1;
         for (int i = 1; i < scheduleEntityCount; i++)
             scheduleEntityArray[i].fromWeek = std::max(scheduleEntityArray[i].fromWeek, 2);
         return true;
     }},
};

void runFixture(benchmark::State &state, const Fixture &fixture)
{
    auto seed = static_cast<std::uint32_t>(state.range(0));
    TimetableCheck check;
    double longestMs = 0;
    int lessons = 0;
    MissingBound bound;
    long missingWithoutLastStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        allocDataModel();
        if (!fixture.make(seed)) {
            state.SkipWithError("fixture not available");
            freeDataModel();
            break;
        }
        std::vector<ScheduleEntity> before = snapshotLessons();
        bound = missingUnitsBound(deviationPercent);
        TimingProgress progress;
        OptSeededRandom random(seed);
        optReferenceMode = getenv("OPT_PLAIN") ? 1 : 0;
        state.ResumeTiming();
        progress.last = Clock::now();
        int status = runOptimizer(random, &progress, nullptr, nullptr);
        state.PauseTiming();
        if (status != OPT_RUN_COMPLETED)
            state.SkipWithError("the run did not complete (result buffer full?)");
        check = checkTimetable(before);
        if (check.hardViolations() > 0)
            std::fprintf(stderr,
                         "%s seed %u: room %ld, tutor %ld, group %ld, same day %ld, blocked %ld, closed %ld, "
                         "saturday %ld\n",
                         fixture.name, seed, check.roomDoubleBookings, check.tutorDoubleBookings,
                         check.groupDoubleBookings, check.sameDayTurnPart, check.blockedCells, check.closedUnits,
                         check.saturdayLessons);
        longestMs = progress.longestMs;
        lessons = scheduleEntityCount;
        // The same run without the week's last step (items left out tried
        // once more in the final timetable), untimed, for what it adds.
        scheduleEntityCount = static_cast<int>(before.size());
        std::copy(before.begin(), before.end(), scheduleEntityArray);
        optLeftoverPass = 0;
        OptSeededRandom again(seed);
        runOptimizer(again, nullptr, nullptr, nullptr);
        optLeftoverPass = 1;
        missingWithoutLastStep = checkTimetable(before).missingUnits;
        freeDataModel();
        state.ResumeTiming();
    }
    state.counters["violations"] = static_cast<double>(check.hardViolations());
    state.counters["locked_changed"] = static_cast<double>(check.lockedMissing + check.lockedAdded);
    state.counters["missing_units"] = static_cast<double>(check.missingUnits);
    state.counters["missing_no_last_step"] = static_cast<double>(missingWithoutLastStep);
    state.counters["planned_units"] = static_cast<double>(check.plannedUnits);
    state.counters["missing_bound"] = static_cast<double>(bound.total);
    state.counters["bound_no_room"] = static_cast<double>(bound.noRoom);
    state.counters["bound_no_hour"] = static_cast<double>(bound.noOpenHour);
    state.counters["above_bound"] = static_cast<double>(check.missingUnits - bound.total);
    state.counters["above_bound_pct"] =
        check.plannedUnits > 0 ? 100.0 * static_cast<double>(check.missingUnits - bound.total) / check.plannedUnits : 0;
    state.counters["group_gap_h"] = check.groupGapHours();
    state.counters["tutor_gap_h"] = check.tutorGapHours();
    state.counters["longest_ms"] = longestMs;
    state.counters["lessons"] = lessons;
}

int registerAll()
{
    for (const Fixture &f : fixtures)
        benchmark::RegisterBenchmark((std::string("optimiser/") + f.name).c_str(),
                                     [&f](benchmark::State &s) { runFixture(s, f); })
            ->Arg(1)
            ->Arg(2)
            ->Arg(3)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return 0;
}

const int registered = registerAll();

} // namespace

BENCHMARK_MAIN();
