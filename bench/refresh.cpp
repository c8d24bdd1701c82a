// Redrawing the main window's grid on the busiest view of a generated school
// year at the data model's capacities: the room, tutor or all-groups-of-a-year
// view and week that show the most lessons. The figures:
//   fill           refreshWorkspace alone: the grids' cells rebuilt from the data
//   fill_and_paint refreshWorkspace and the paint of every visible cell of both
//                  grid tables, what a planner waits for after every change (a
//                  change repaints the cells, never the headers or scroll bars;
//                  the window repaints only the cells that changed, this paints
//                  them all)
//   fill_and_paint_whole
//                  the same with the whole tables painted, headers and scroll
//                  bars too, as when the window is uncovered or resized
//   baseline       the least that redraw must do: a plain QPainter filling the
//                  same cells' rectangles and setting their lesson texts into
//                  an image of each grid's size (the cells as the last fill
//                  left them)
// An absolute time depends on the machine and its load; the ratio of
// fill_and_paint to the baseline, both timed in the same run, does much less.
// It is printed at the end; the goal is 3 or less.
// Beside it, the tutor occupancy view of the same year and week (one row per
// tutor): redrawn after a change, as refreshWorkspace does, and drawn afresh
// for another day page, and opened.
//
//   build/bench/bench_refresh
//
// It runs the real panels offscreen, from the build's run directory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "panels/tutor_view.h"
#include "panels/workspace.h"
#include "platform/runtime.h"
#include "platform/userint.h"
#include "editors/editors.h"
#include "platform/testhooks.h"
#include "support/yeargen.h"
#include "ui/callbacks.h"
#include "ui/langpanels.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/occupancyviews.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

namespace {

constexpr std::uint32_t SEED = 20251001;

struct BusiestView {
    int view = VIEW_ROOM;
    int object = 0;  // room or tutor id, or the year for all groups
    int week = 1;
    int lessons = 0;
};

const TurnPart *turnPartOf(const ScheduleEntity &lesson)
{
    return getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
}

bool inYear(const TurnPart *turnPart, int year)
{
    for (int i = 0; i < turnPart->groups.count; i++) {
        const Group *group = getGroupById(turnPart->groups.items[i]);
        const Branch *branch = group ? getBranchById(branchArray, branchCount, group->branch_id) : nullptr;
        if (branch && branch->year == year)
            return true;
    }
    return false;
}

BusiestView findBusiestView()
{
    BusiestView best;
    for (int week = 1; week <= 52; week++) {
        auto consider = [&](int view, int object, int count) {
            if (count > best.lessons)
                best = BusiestView{view, object, week, count};
        };
        for (int r = 0; r < roomCount; r++) {
            int count = 0;
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity &l = scheduleEntityArray[i];
                count += l.room_id == roomArray[r].id && l.fromWeek <= week && week <= l.toWeek;
            }
            consider(VIEW_ROOM, roomArray[r].id, count);
        }
        for (int year = 1; year <= 9; year++) {
            int count = 0;
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity &l = scheduleEntityArray[i];
                const TurnPart *tp = turnPartOf(l);
                count += tp && l.fromWeek <= week && week <= l.toWeek && inYear(tp, year);
            }
            consider(VIEW_GROUP, year, count);
        }
    }
    for (int week = 1; week <= 52; week += 13) {  // tutors teach few lessons each; a sample of weeks will do
        for (int t = 0; t < tutorCount; t++) {
            int count = 0;
            for (int i = 0; i < scheduleEntityCount; i++) {
                const ScheduleEntity &l = scheduleEntityArray[i];
                const TurnPart *tp = turnPartOf(l);
                count += tp && l.fromWeek <= week && week <= l.toWeek &&
                         IntListContains(&tp->turn->tutors, tutorArray[t].id);
            }
            if (count > best.lessons)
                best = BusiestView{VIEW_TUTOR, tutorArray[t].id, week, count};
        }
    }
    return best;
}

bool prepareWindow(benchmark::State &state, BusiestView &busiest)
{
    // The panels, language files and pictures live in the run directory
    // next to the bench folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::current_path(exe.parent_path().parent_path() / "run");
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_refresh";
    static char *argv[] = {name, nullptr};
    if (InitUserInterfaceRuntime(1, argv) != 0) {
        state.SkipWithError("no user-interface run-time");
        return false;
    }
    installEditors();  // the main window's menus name the editors' callbacks
    registerUiCallbacks();
    uiLanguage = 2;
    loadMessages(uiLanguage);
    initColors();
    allocDataModel();
    if (loadAllPanels() < 0) {
        state.SkipWithError("the panels did not load");
        return false;
    }
    YearSummary year = generateYear(capacityYearSize(), SEED);
    state.counters["lessons"] = year.size.lessons;
    refreshRoomAndTutorLists();
    fillAllUnitTables();
    busiest = findBusiestView();

    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, busiest.week);
    SetCtrlIndex(workspacePanel, WORKSPACE_RING, busiest.view);
    int index = -1;
    if (busiest.view == VIEW_ROOM) {
        GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, busiest.object);
        SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
    } else if (busiest.view == VIEW_TUTOR) {
        GetIndexFromValue(workspacePanel, WORKSPACE_TUTOR, index, busiest.object);
        SetCtrlIndex(workspacePanel, WORKSPACE_TUTOR, index);
    } else {
        groupViewFilter = SelectionFilter{0, busiest.object, 0, 0, -1, 0};
    }
    DisplayPanel(workspacePanel);
    return true;
}

// The window and the year are made once for every benchmark here; each
// benchmark function is called several times while it settles its
// iteration count.
BusiestView busiest;

bool windowReady(benchmark::State &state)
{
    static bool prepared = prepareWindow(state, busiest);
    return prepared;
}

// Wall time per iteration of the last run of each measured loop, for the
// ratio printed at the end (the library's own figures are not handed back).
struct Timing {
    double seconds = 0;
    long long iterations = 0;
    double perIteration() const { return iterations > 0 ? seconds / static_cast<double>(iterations) : 0; }
};
Timing fillTiming, fillAndPaintTiming, fillAndPaintWholeTiming, baselineTiming;
Timing tutorRedrawTiming, tutorDayPageTiming, tutorOpenTiming;

template <typename Body>
void timed(benchmark::State &state, Timing &timing, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    long long iterations = 0;
    for (auto _ : state) {
        body();
        iterations++;
    }
    timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.iterations = iterations;
}

enum class Paint { None, Cells, Whole };

void runRefresh(benchmark::State &state, Paint paint)
{
    if (!windowReady(state))
        return;
    Timing &timing = paint == Paint::None ? fillTiming : paint == Paint::Cells ? fillAndPaintTiming : fillAndPaintWholeTiming;
    timed(state, timing, [paint] {
        refreshWorkspace();
        for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2}) {
            if (paint == Paint::Cells)
                uitest::paintTableCells(workspacePanel, table);
            else if (paint == Paint::Whole)
                uitest::paintControl(workspacePanel, table);
        }
    });
    int drawn = 0;
    for (int i = 0; i < scheduleEntityCount; i++)
        drawn += scheduleEntityArray[i].drawn;
    state.counters["view"] = busiest.view;
    state.counters["week"] = busiest.week;
    state.counters["drawn"] = drawn;
    state.counters["listed"] = busiest.lessons;
}

void BM_RefreshBusiestView_fill(benchmark::State &state) { runRefresh(state, Paint::None); }
void BM_RefreshBusiestView_fill_and_paint(benchmark::State &state) { runRefresh(state, Paint::Cells); }
void BM_RefreshBusiestView_fill_and_paint_whole(benchmark::State &state) { runRefresh(state, Paint::Whole); }
// The same cells and texts, drawn plainly: no refill, no cache, no layer.
void BM_RefreshBusiestView_baseline(benchmark::State &state)
{
    if (!windowReady(state))
        return;
    refreshWorkspace();
    timed(state, baselineTiming, [] {
        uitest::paintTableCellsPlainly(workspacePanel, WORKSPACE_TABLE);
        uitest::paintTableCellsPlainly(workspacePanel, WORKSPACE_TABLE_2);
    });
}
BENCHMARK(BM_RefreshBusiestView_fill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RefreshBusiestView_fill_and_paint)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RefreshBusiestView_fill_and_paint_whole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RefreshBusiestView_baseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opens the tutor view on the busiest week once; false when the window could
// not be prepared.
bool openTutorView(benchmark::State &state)
{
    if (!windowReady(state))
        return false;
    if (tutorViewPanel <= 0)
        ViewTutorsCallback(0, 0, nullptr, workspacePanel);
    if (tutorViewPanel <= 0) {
        state.SkipWithError("the tutor view did not open");
        return false;
    }
    state.counters["tutors"] = tutorCount;
    state.counters["week"] = busiest.week;
    return true;
}

// What every change of the timetable costs while the view is open.
void BM_TutorViewRedraw(benchmark::State &state)
{
    if (!openTutorView(state))
        return;
    timed(state, tutorRedrawTiming, [] { refreshTutorView(); });
}
BENCHMARK(BM_TutorViewRedraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Another day page, each already drawn once: only what differs is redrawn.
void BM_TutorViewDayPage(benchmark::State &state)
{
    if (!openTutorView(state))
        return;
    int day = 0;
    timed(state, tutorDayPageTiming, [&day] {
        int previous = day;
        day = (day + 1) % 6;
        SetActiveTabPage(tutorViewPanel, TUTORVIEW_TAB, day);
        ViewTutorTabCallback(tutorViewPanel, TUTORVIEW_TAB, EVENT_ACTIVE_TAB_CHANGE, nullptr, previous, day);
    });
}
BENCHMARK(BM_TutorViewDayPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opening the view: the panel loaded and its first day page built whole.
void BM_TutorViewOpen(benchmark::State &state)
{
    if (!openTutorView(state))
        return;
    timed(state, tutorOpenTiming, [] {
        CloseTutorViewCallback(tutorViewPanel, TUTORVIEW_QUIT, EVENT_COMMIT, nullptr, 0, 0);
        ViewTutorsCallback(0, 0, nullptr, workspacePanel);
    });
}
BENCHMARK(BM_TutorViewOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (baselineTiming.perIteration() > 0) {
        const double base = baselineTiming.perIteration();
        std::printf("\nbaseline (plain QPainter, same cells and texts): %.2f ms\n", base * 1000);
        if (fillTiming.perIteration() > 0)
            std::printf("fill / baseline:           %.2f\n", fillTiming.perIteration() / base);
        if (fillAndPaintTiming.perIteration() > 0)
            std::printf("fill_and_paint / baseline: %.2f (goal: 3 or less)\n", fillAndPaintTiming.perIteration() / base);
        if (fillAndPaintWholeTiming.perIteration() > 0)
            std::printf("fill_and_paint_whole / baseline: %.2f (headers and scroll bars too)\n",
                        fillAndPaintWholeTiming.perIteration() / base);
    }
    if (tutorOpenTiming.perIteration() > 0 || tutorRedrawTiming.perIteration() > 0)
        std::printf("\ntutor view (%d tutors): opening %.2f ms (goal: under 30), redraw %.2f ms, day page %.2f ms\n",
                    tutorCount, tutorOpenTiming.perIteration() * 1000, tutorRedrawTiming.perIteration() * 1000,
                    tutorDayPageTiming.perIteration() * 1000);
    closeOccupancyViews();
    clearYear();
    // The application object goes before the exit handlers, while the
    // platform plug-in it draws with still exists.
    CloseUserInterfaceRuntime();
    return 0;
}
