// The week's lookups of items, rooms, tutors and groups (see optindex.h).
#include "engine/optindex.h"

#include <algorithm>
#include <utility>

OptWeekIndex optIndex;

void buildWeekIndex()
{
    // Everything below refills the one global index in place, so one call rebuilds the whole
    // week's lookups and drops those of the previous week.
    OptWeekIndex &x = optIndex;
    int n = engineItemCount;
    x.itemTutors.assign(n, {});
    x.itemGroups.assign(n, {});
    x.tutorItems.assign(tutorCount, {});
    x.groupItems.assign(groupCount, {});
    x.sameTurnPart.assign(n, {});
    for (int i = 0; i < n; i++) {
        const OptimizerItem &item = optimizerItems[i];
        // A tutor listed twice on an item is recorded once, so the item adds one to that tutor's
        // busy count, not two. Because items are visited in ascending order, tutorItems and
        // groupItems come out in item order.
        for (Tutor *t : item.tutors) {
            int ti = tutorIndexOf(t);
            if (std::find(x.itemTutors[i].begin(), x.itemTutors[i].end(), ti) == x.itemTutors[i].end()) {
                x.itemTutors[i].push_back(ti);
                x.tutorItems[ti].push_back(i);
            }
        }
        for (Group *g : item.groups) {
            int gi = groupIndexOf(g);
            if (std::find(x.itemGroups[i].begin(), x.itemGroups[i].end(), gi) == x.itemGroups[i].end()) {
                x.itemGroups[i].push_back(gi);
                x.groupItems[gi].push_back(i);
            }
        }
    }
    // Items of one turn part, found through a sorted copy of the ids.
    std::vector<std::pair<int, int>> byTurnPart;
    byTurnPart.reserve(n);
    for (int i = 0; i < n; i++)
        byTurnPart.emplace_back(optimizerItems[i].turnPartId, i);
    // Sorting the (turnPartId, item) pairs makes each turn part's items contiguous and ascending.
    // For example, ids [7, 3, 7] sort to (3,1),(7,0),(7,2): item 0 gets [2], item 2 gets [0], and
    // item 1 gets nothing.
    std::sort(byTurnPart.begin(), byTurnPart.end());
    for (std::size_t a = 0; a < byTurnPart.size();) {
        std::size_t b = a;
        while (b < byTurnPart.size() && byTurnPart[b].first == byTurnPart[a].first)
            b++;
        for (std::size_t k = a; k < b; k++)
            for (std::size_t m = a; m < b; m++)
                if (m != k)
                    x.sameTurnPart[byTurnPart[k].second].push_back(byTurnPart[m].second);
        a = b;
    }
    // Room levels per distinct requirement list (items of one course part share it).
    x.roomLevels.clear();
    x.nextRoomAtLevel.clear();
    x.roomLevelCount.clear();
    x.itemRoomLevels.assign(n, 0);
    // Lists are keyed by pointer and count, not by their contents, so two equal lists stored at
    // different addresses get separate tables.
    std::vector<std::pair<const int *, int>> seen;
    for (int i = 0; i < n; i++) {
        const OptimizerItem &item = optimizerItems[i];
        std::pair<const int *, int> key{item.requiredProperties, item.requiredPropertyCount};
        auto found = std::find(seen.begin(), seen.end(), key);
        if (found != seen.end()) {
            x.itemRoomLevels[i] = static_cast<int>(found - seen.begin());
            continue;
        }
        std::vector<int> levels(static_cast<std::size_t>(roomPositionCount), -1);
        for (int p = 0; p < roomPositionCount; p++) {
            // extra is the room's property count beyond the list's length. The inner loop runs
            // once, at level extra, when extra is zero or more, and not at all when it is
            // negative, which leaves that position at -1.
            int extra = roomArray[roomsBySeats[p]].room_properties.count - item.requiredPropertyCount;
            for (int level = std::max(extra, 0); level <= extra; level++)
                if (roomFitsProperties(p, level, item.requiredProperties, item.requiredPropertyCount))
                    levels[p] = level;
        }
        // rows is the highest level found plus one, or 0 when no room suits the list; then next is
        // empty.
        int rows = 0;
        for (int level : levels)
            rows = std::max(rows, level + 1);
        // One spare column per row holds -1, so reading p + 1 from the last position finds the
        // sentinel.
        const int width = roomPositionCount + 1;
        std::vector<int> next(static_cast<std::size_t>(rows) * width, -1);
        for (int level = 0; level < rows; level++)
            for (int p = roomPositionCount - 1; p >= 0; p--)
                next[level * width + p] = levels[p] == level ? p : next[level * width + p + 1];
        x.itemRoomLevels[i] = static_cast<int>(seen.size());
        seen.push_back(key);
        x.roomLevels.push_back(std::move(levels));
        x.nextRoomAtLevel.push_back(std::move(next));
        x.roomLevelCount.push_back(rows);
    }
    // The counts start at zero here; they are filled only by rebuildOccupancy or by calls to
    // countOccupancy.
    x.tutorBusy.assign(static_cast<std::size_t>(tutorCount) * SLOT_COUNT, 0);
    x.groupBusy.assign(static_cast<std::size_t>(groupCount) * SLOT_COUNT, 0);
    x.groupBusyFixed.assign(static_cast<std::size_t>(groupCount) * SLOT_COUNT, 0);
    // A null grid yields all-zero masks, meaning nothing is blocked. For rooms (anyCode true) any
    // positive code blocks, while for tutors and groups only GRID_BLOCKED does.
    auto blockedMasks = [](const WeekGrid *grid, bool anyCode, std::uint32_t *masks) {
        for (int d = 0; d < GRID_DAYS; d++) {
            masks[d] = 0;
            if (!grid)
                continue;
            for (int u = 0; u < GRID_UNITS; u++) {
                int code = grid->codes[d][u];
                if (anyCode ? code > 0 : code == GRID_BLOCKED)
                    masks[d] |= 1u << u;
            }
        }
    };
    x.tutorBlocked.assign(static_cast<std::size_t>(tutorCount) * GRID_DAYS, 0);
    for (int t = 0; t < tutorCount; t++)
        blockedMasks(tutorArray[t].weekGrid, false, &x.tutorBlocked[static_cast<std::size_t>(t) * GRID_DAYS]);
    x.groupBlocked.assign(static_cast<std::size_t>(groupCount) * GRID_DAYS, 0);
    for (int g = 0; g < groupCount; g++)
        blockedMasks(groupArray[g].weekGrid, false, &x.groupBlocked[static_cast<std::size_t>(g) * GRID_DAYS]);
    // Every ROOM_CAPACITY row is written, so rows past roomCount are zeroed rather than left
    // stale.
    for (int r = 0; r < ROOM_CAPACITY; r++)
        blockedMasks(r < roomCount ? roomArray[r].weekGrid : nullptr, true, x.roomBlocked[r]);
}

int itemRoomPosition(int item)
{
    const ItemPlacement &s = optimizerItems[item].slots[solutionSlot];
    return s.room ? roomPositionOfIndex(roomIndexOf(s.room)) : -1;
}

void countOccupancy(int item, int sign)
{
    const OptimizerItem &it = optimizerItems[item];
    const ItemPlacement &s = it.slots[solutionSlot];
    // Unplaced items and places outside the grid change no counts.
    if (!s.placed || s.day < 0 || s.day >= GRID_DAYS || s.unit < 0 || s.unit >= GRID_UNITS)
        return;
    int first = s.day * GRID_UNITS + s.unit;
    // A run that passes the day's end is cut there. For example, day 1, unit 28, duration 4 covers
    // slots 58 and 59 only.
    int last = s.day * GRID_UNITS + runEnd(s.unit, it.duration);
    for (int t : optIndex.itemTutors[item]) {
        std::uint16_t *row = &optIndex.tutorBusy[static_cast<std::size_t>(t) * SLOT_COUNT];
        for (int k = first; k < last; k++)
            row[k] = static_cast<std::uint16_t>(row[k] + sign);
    }
    for (int g : optIndex.itemGroups[item]) {
        std::uint16_t *row = &optIndex.groupBusy[static_cast<std::size_t>(g) * SLOT_COUNT];
        for (int k = first; k < last; k++)
            row[k] = static_cast<std::uint16_t>(row[k] + sign);
        // Items of selectable courses (parallel) are counted in groupBusy but left out of
        // groupBusyFixed.
        if (!it.parallel) {
            std::uint16_t *fixed = &optIndex.groupBusyFixed[static_cast<std::size_t>(g) * SLOT_COUNT];
            for (int k = first; k < last; k++)
                fixed[k] = static_cast<std::uint16_t>(fixed[k] + sign);
        }
    }
}

void rebuildOccupancy()
{
    // This recounts every item from zero, so it restores correct counts after places have changed
    // without paired countOccupancy calls.
    std::fill(optIndex.tutorBusy.begin(), optIndex.tutorBusy.end(), 0);
    std::fill(optIndex.groupBusy.begin(), optIndex.groupBusy.end(), 0);
    std::fill(optIndex.groupBusyFixed.begin(), optIndex.groupBusyFixed.end(), 0);
    for (int i = 0; i < engineItemCount; i++)
        countOccupancy(i, 1);
}

