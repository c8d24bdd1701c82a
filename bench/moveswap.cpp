// The move and swap searches behind the grid's move mode on a generated
// school year at the data model's capacities, for the room and week that
// show the most lessons (every lesson on screen is a possible candidate, and
// each costs two possibility grids over the whole lesson array).
//
//   build/bench/bench_moveswap
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/moveswap.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "support/yeargen.h"

namespace {

constexpr std::uint32_t SEED = 20251001;

struct Year {
    Year()
    {
        allocDataModel();
        generateYear(capacityYearSize(), SEED);
        // The busiest room and week: the lessons the room view draws there.
        int best = -1;
        for (int r = 0; r < roomCount; ++r)
            for (int week = 1; week <= WEEKS_IN_YEAR; ++week) {
                int shown = 0;
                for (int i = 0; i < scheduleEntityCount; ++i) {
                    const ScheduleEntity &s = scheduleEntityArray[i];
                    shown += s.room_id == roomArray[r].id && s.fromWeek <= week && week <= s.toWeek;
                }
                if (shown > best) {
                    best = shown;
                    roomId = roomArray[r].id;
                    this->week = week;
                }
            }
        for (int i = 0; i < scheduleEntityCount; ++i) {
            ScheduleEntity &s = scheduleEntityArray[i];
            s.drawn = s.room_id == roomId && s.fromWeek <= week && week <= s.toWeek;
            if (s.drawn && movingId == 0)
                movingId = s.id;
            drawn += s.drawn;
        }
    }
    ~Year()
    {
        clearYear();
        freeDataModel();
    }
    const ScheduleEntity *moving() const
    {
        return &scheduleEntityArray[getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, movingId)];
    }
    int roomId = 0, week = 1, movingId = 0, drawn = 0;
};

Year &year()
{
    static Year y;
    return y;
}

void BM_SwapCandidates(benchmark::State &state)
{
    Year &y = year();
    for (auto _ : state) {
        findSwappableSchedules(y.moving());
        benchmark::ClobberMemory();
    }
    state.counters["lessons_on_screen"] = y.drawn;
}

void BM_MoveCandidatesForAnEmptyCell(benchmark::State &state)
{
    Year &y = year();
    for (auto _ : state) {
        findPossibleSchedules(2, 10);
        benchmark::ClobberMemory();
    }
    state.counters["lessons_on_screen"] = y.drawn;
}

void BM_FreeSlotsOfOneLesson(benchmark::State &state)
{
    Year &y = year();
    const ScheduleEntity *m = y.moving();
    const TurnPart *turnPart = getTurnPartOfCourse(m->course_id, m->turn_part_id);
    for (auto _ : state) {
        computeFreeSlots(turnPart, m->fromWeek, m->toWeek, m->duration, m);
        benchmark::DoNotOptimize(freeSlotGrid.cells[0][0][0]);
    }
}

} // namespace

BENCHMARK(BM_FreeSlotsOfOneLesson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapCandidates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveCandidatesForAnEmptyCell)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
