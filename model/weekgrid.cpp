/*
 * Handles week grids of codes and optional notes, and lists of week ranges that share one grid
 * each. A PeriodGridList keeps count ranges at the front of a vector sized to capacity, ordered by
 * week, and a week is resolved by the first range that covers it. The expand functions turn a list
 * into one grid per week of the year. The compress functions turn per-week grids back into ranges,
 * taking codes and notes separately.
 */
#include "model/weekgrid.h"

#include <algorithm>
#include <cstring>

void initWeekGrid(WeekGrid *grid)
{
    if (!grid)
        return;
    std::memset(grid->codes, 0, sizeof grid->codes);
    for (auto &day : grid->notes)
        for (auto &note : day)
            note.reset();
}

// Also zeroes the codes: the whole grid returns to its initial state, not only the notes.
void freeWeekGridNotes(WeekGrid *grid)
{
    initWeekGrid(grid);
}

void copyWeekGridCodes(WeekGrid *destination, const WeekGrid *source)
{
    if (!destination || !source || destination == source)
        return;
    std::memcpy(destination->codes, source->codes, sizeof destination->codes);
}

void copyWeekGridNotes(WeekGrid *destination, const WeekGrid *source)
{
    if (!destination || !source || destination == source)
        return;
    // Assignment replaces (and releases) a note the destination already held.
    for (int d = 0; d < GRID_DAYS; ++d)
        for (int u = 0; u < GRID_UNITS; ++u)
            destination->notes[d][u] = source->notes[d][u];
}

void copyWeekGrid(WeekGrid *destination, const WeekGrid *source)
{
    copyWeekGridCodes(destination, source);
    copyWeekGridNotes(destination, source);
}

// A null grid counts as empty, and only codes are checked, so a grid with notes but no codes is
// empty here.
int isWeekGridEmpty(const WeekGrid *grid)
{
    if (!grid)
        return 1;
    for (const auto &day : grid->codes)
        for (int code : day)
            if (code != 0)
                return 0;
    return 1;
}

int areWeekGridNotesEmpty(const WeekGrid *grid)
{
    if (!grid)
        return 1;
    for (const auto &day : grid->notes)
        for (const auto &note : day)
            if (note && !note->empty())
                return 0;
    return 1;
}

int weekGridValuesDiffer(const WeekGrid *a, const WeekGrid *b)
{
    // Two nulls are equal; one null differs from any grid.
    if (!a || !b)
        return a != b ? 1 : 0;
    return std::memcmp(a->codes, b->codes, sizeof a->codes) != 0 ? 1 : 0;
}

int weekGridNotesDiffer(const WeekGrid *a, const WeekGrid *b)
{
    if (!a || !b)
        return a != b ? 1 : 0;
    // std::optional compares presence first, then the texts: an absent note
    // and an empty one differ.
    for (int d = 0; d < GRID_DAYS; ++d)
        for (int u = 0; u < GRID_UNITS; ++u)
            if (a->notes[d][u] != b->notes[d][u])
                return 1;
    return 0;
}

void copyPeriodGrid(PeriodGrid *destination, const PeriodGrid *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->fromWeek = source->fromWeek;
    destination->toWeek = source->toWeek;
    copyWeekGrid(&destination->grid, &source->grid);
}

void initPeriodGridList(PeriodGridList *list)
{
    if (!list)
        return;
    list->capacity = 0;
    list->count = 0;
    list->items = std::vector<PeriodGrid>();
}

void clearPeriodGridList(PeriodGridList *list)
{
    initPeriodGridList(list);
}

void copyPeriodGridList(PeriodGridList *destination, const PeriodGridList *source)
{
    if (!destination || !source || destination == source)
        return;
    clearPeriodGridList(destination);
    if (source->capacity <= 0)
        return;
    // The destination takes the source's capacity, not only its count; the slots beyond count stay
    // default.
    destination->items.resize(static_cast<size_t>(source->capacity));
    destination->capacity = source->capacity;
    destination->count = source->count;
    for (int i = 0; i < source->count; ++i)
        copyPeriodGrid(&destination->items[static_cast<size_t>(i)], &source->items[static_cast<size_t>(i)]);
}

void growPeriodGridList(PeriodGridList *list, int n)
{
    if (!list || n <= 0)
        return;
    list->capacity += n;
    list->items.resize(static_cast<size_t>(list->capacity));
}

int insertPeriodGrid(PeriodGridList *list, int fromWeek, int toWeek, const WeekGrid *grid)
{
    if (!list || !grid)
        return -1;
    // A grid taken from this very list would move when the list grows.
    WeekGrid aliasCopy;
    // Scans every slot up to the capacity, because growing the list below may move any of them.
    for (const PeriodGrid &item : list->items) {
        if (&item.grid == grid) {
            copyWeekGrid(&aliasCopy, grid);
            grid = &aliasCopy;
            break;
        }
    }
    if (list->count == 0) {
        if (list->capacity < 1)
            growPeriodGridList(list, 1);
        PeriodGrid &item = list->items[0];
        item.fromWeek = fromWeek;
        item.toWeek = toWeek;
        copyWeekGrid(&item.grid, grid);
        list->count = 1;
        return 0;
    }
    // Only a prepend or an append is accepted; any other range gets -1. Bounds may touch: with
    // [1,4] stored, (4,6) is appended and week 4 lies in both ranges.
    size_t position;
    if (toWeek <= list->items[0].fromWeek)
        position = 0;
    else if (fromWeek >= list->items[static_cast<size_t>(list->count - 1)].toWeek)
        position = static_cast<size_t>(list->count);
    else
        return -1;

    // Capacity grows by one on every insert, so the slot at count exists for the move.
    growPeriodGridList(list, 1);
    // Move the items above the position up by one; the moved-from slot is
    // then overwritten with the new range.
    std::move_backward(list->items.begin() + static_cast<std::ptrdiff_t>(position),
                       list->items.begin() + list->count,
                       list->items.begin() + list->count + 1);
    PeriodGrid &item = list->items[position];
    item.fromWeek = fromWeek;
    item.toWeek = toWeek;
    // The slot still holds the moved-from state of the item now one higher, so it is reset before
    // the copy.
    initWeekGrid(&item.grid);
    copyWeekGrid(&item.grid, grid);
    list->count += 1;
    return 0;
}

const WeekGrid *getWeekGridForWeek(const PeriodGridList *list, int week)
{
    if (!list)
        return nullptr;
    // Linear scan in list order with both bounds inclusive, so in the example above week 4
    // resolves to [1,4]. The pointer returned points into items and moves when the list grows.
    for (int i = 0; i < list->count; ++i) {
        const PeriodGrid &item = list->items[static_cast<size_t>(i)];
        if (item.fromWeek <= week && week <= item.toWeek)
            return &item.grid;
    }
    return nullptr;
}

WeekGrid *getWeekGridForWeek(PeriodGridList *list, int week)
{
    return const_cast<WeekGrid *>(getWeekGridForWeek(static_cast<const PeriodGridList *>(list), week));
}

int getWeekGridCode(const PeriodGridList *list, int week, int day, int unit)
{
    // An invalid day or unit, or a week that no range covers, reads as code 0.
    if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
        return 0;
    const WeekGrid *grid = getWeekGridForWeek(list, week);
    return grid ? grid->codes[day][unit] : 0;
}

void expandPeriodGridsToWeeks(const PeriodGridList *list, WeekGrid *weeks)
{
    if (!weeks)
        return;
    // Week by week through the same lookup the conflict checks use, so a week
    // shared by two ranges shows what the checks see. Blocked-period ranges
    // carry codes only; notes come from the comment list.
    for (int w = 0; w < WEEKS_IN_YEAR; ++w) {
        // Every week is reset first, so weeks no range covers end empty, and a null list empties
        // them all.
        freeWeekGridNotes(&weeks[w]);
        if (const WeekGrid *grid = getWeekGridForWeek(list, w + 1))
            copyWeekGridCodes(&weeks[w], grid);
    }
}

void expandPeriodGridNotesToWeeks(const PeriodGridList *list, WeekGrid *weeks)
{
    if (!weeks)
        return;
    // Nothing is cleared here: weeks that no range covers keep what they held, so calling
    // expandPeriodGridsToWeeks first gives a clean start.
    for (int w = 0; w < WEEKS_IN_YEAR; ++w)
        if (const WeekGrid *grid = getWeekGridForWeek(list, w + 1))
            copyWeekGridNotes(&weeks[w], grid);
}

namespace {

// Shared walk of the two compress operations: runs of consecutive weeks that
// are not empty and equal to their neighbour become one range each.
template <typename IsEmpty, typename Differ, typename CopyPart>
int compressWeeks(PeriodGridList *list, const WeekGrid *weeks, IsEmpty isEmpty, Differ differ, CopyPart copyPart)
{
    if (!list || !weeks)
        return -1;
    clearPeriodGridList(list);
    int result = 0;
    WeekGrid part;
    for (int w = 0; w < WEEKS_IN_YEAR; ++w) {
        if (isEmpty(&weeks[w]))
            continue;
        int end = w;
        // Each week of a run is compared with its first week. Example: indices 2, 3 and 4 equal
        // and index 5 different give one range from week 3 to week 5, and the scan resumes at
        // index 5.
        while (end + 1 < WEEKS_IN_YEAR && !differ(&weeks[end + 1], &weeks[w]))
            ++end;
        initWeekGrid(&part);
        copyPart(&part, &weeks[end]);
        // Runs come in rising week order, so each insert appends; a failed insert makes the result
        // -1, but later runs are still stored.
        if (insertPeriodGrid(list, w + 1, end + 1, &part) != 0)
            result = -1;
        w = end;
    }
    return result;
}

} // namespace

int compressWeeksToPeriodGrids(PeriodGridList *list, const WeekGrid *weeks)
{
    // Codes only: every range's notes stay absent.
    return compressWeeks(list, weeks, isWeekGridEmpty, weekGridValuesDiffer, copyWeekGridCodes);
}

int compressWeekNotesToPeriodGrids(PeriodGridList *list, const WeekGrid *weeks)
{
    // Notes only: every range's codes stay zero.
    return compressWeeks(list, weeks, areWeekGridNotesEmpty, weekGridNotesDiffer, copyWeekGridNotes);
}
