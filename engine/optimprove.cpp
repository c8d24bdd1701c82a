// Repair of unplaced items and reduction of group and tutor gaps.
#include "engine/optimprove.h"

#include "engine/optindex.h"
#include "model/coursetree.h"

#include <algorithm>

// Profile buffers: the group being repaired or compacted, the groups tested
// by fitsGroupProfiles, the tutor being compacted, and what-if copies.
static DayProfile groupProfile;
// The four buffers are shared by every call. fitsGroupProfiles rebuilds fitProfile for each group
// it checks, the gap counters and tutorsOfYStayCompact rebuild scratchProfile, and
// improveTutorWith rebuilds groupProfile, so none of them survives a call into these functions.
static DayProfile fitProfile;
static DayProfile tutorProfile;
static DayProfile scratchProfile;

// ---------------------------------------------------------------- moving items

int findRoomForRun(int item, int day, int unit)
{
    const OptimizerItem &it = optimizerItems[item];
    // Runs that would leave the day are refused: with 30 units in a day, a 3-unit lesson at unit
    // 28 would end at 31.
    if (unit < 0 || unit + it.duration > GRID_UNITS)
        return -1;
    int start = firstRoomWithSeats(it.seats);
    if (start < 0)
        return -1;
    int levels = countDefinedRoomProperties();
    // Property levels are tried from 0 up to the number of defined properties. Within a level,
    // rooms are walked from the first one with enough seats, and the first suitable room free for
    // the whole run wins, so a room found at a lower level always beats any room at a higher one.
    for (int level = 0; level <= levels; level++) {
        for (int p = start;; p++) {
            p = nextSuitableRoomAt(item, p, level);
            if (p < 0)
                break;
            if (isRoomRunFree(p, day, unit, it.duration))
                return p;
        }
    }
    return -1;
}

int findRoomForItemAt(int item, int unit, int day)
{
    const OptimizerItem &it = optimizerItems[item];
    // A lesson with a fixed room is only ever tried in that room. When that room has no position
    // or its run is busy, -1 follows with no wider search.
    if (it.fixedRoomIndex >= 0) {
        int p = roomPositionOfIndex(it.fixedRoomIndex);
        return p >= 0 && isRoomRunFree(p, day, unit, it.duration) ? p : -1;
    }
    return findRoomForRun(item, day, unit);
}

int canMoveItemTo(int item, int unit, int day, int *position)
{
    int p = findRoomForItemAt(item, unit, day);
    // The room must be free and the full placement check must pass; *position is written only on
    // success, so callers read it only after a 1.
    if (p < 0 || !isPlacementFeasible(item, roomsBySeats[p], day, unit, 0))
        return 0;
    if (position)
        *position = p;
    return 1;
}

int fitsGroupProfiles(int item, int unit, int day)
{
    const OptimizerItem &it = optimizerItems[item];
    // A single group always fits. With more groups, every group must already have a lesson that
    // day, and the run must either end by the start of that day's first interval or start at or
    // after the end of its last interval and end by secondaryEnd. Example: with a first interval
    // starting at 4, a 2-unit run at unit 2 fits before it.
    if (it.groupCount == 1)
        return 1;
    for (const Group *g : it.groups) {
        buildGroupProfile(groupIndexOf(g), &fitProfile);
        int n = countProfileIntervals(&fitProfile, day);
        if (n == 0)
            return 0;
        const ProfileInterval &first = fitProfile.intervals[day][0];
        const ProfileInterval &last = fitProfile.intervals[day][n - 1];
        bool before = unit + it.duration <= first.start;
        bool after = unit >= last.end && unit + it.duration <= secondaryEnd;
        if (!before && !after)
            return 0;
    }
    return 1;
}

void relocateTwoItems(int a, int positionA, int day1, int unit1, int b, int positionB, int day2, int unit2,
                      int clearA)
{
    // Both items are unset before either is set, so neither new place collides with the other's
    // old one; repair passes clearA 0 because U has no place yet.
    if (clearA)
        unsetItemPlace(a);
    unsetItemPlace(b);
    setItemPlace(a, positionA, day1, unit1);
    setItemPlace(b, positionB, day2, unit2);
}

void swapItems(int a, int positionA, int dayA, int unitA, int b, int positionB, int dayB, int unitB)
{
    unsetItemPlace(a);
    unsetItemPlace(b);
    // Each item takes the other's day and unit but keeps the room position the caller found for
    // it.
    setItemPlace(a, positionA, dayB, unitB);
    setItemPlace(b, positionB, dayA, unitA);
}

// Where an item stands before a trial move, to put it back.
struct SavedPlace {
    int item = -1;
    int position = -1;
    int day = 0;
    int unit = 0;
};

static SavedPlace savePlace(int item)
{
    const ItemPlacement &s = optimizerItems[item].slots[solutionSlot];
    return SavedPlace{item, itemRoomPosition(item), s.day, s.unit};
}

// Both items are unset before either is set back, as in relocateTwoItems; b.item -1 marks a
// single-item restore.
static void restorePlaces(const SavedPlace &a, const SavedPlace &b)
{
    unsetItemPlace(a.item);
    if (b.item >= 0)
        unsetItemPlace(b.item);
    setItemPlace(a.item, a.position, a.day, a.unit);
    if (b.item >= 0)
        setItemPlace(b.item, b.position, b.day, b.unit);
}

// Distinct group (or tutor) indices of one or two items.
static std::vector<int> groupsOf(int x, int y)
{
    // Shared groups are listed once, so their gaps are not counted twice in the before and after
    // sums.
    std::vector<int> list = optIndex.itemGroups[x];
    if (y >= 0)
        for (int g : optIndex.itemGroups[y])
            if (std::find(list.begin(), list.end(), g) == list.end())
                list.push_back(g);
    return list;
}

static std::vector<int> tutorsOf(int x, int y)
{
    std::vector<int> list = optIndex.itemTutors[x];
    if (y >= 0)
        for (int t : optIndex.itemTutors[y])
            if (std::find(list.begin(), list.end(), t) == list.end())
                list.push_back(t);
    return list;
}

static unsigned groupGapsOf(const std::vector<int> &groups)
{
    unsigned gaps = 0;
    for (int g : groups) {
        buildGroupProfile(g, &scratchProfile);
        gaps += countProfileGaps(&scratchProfile);
    }
    return gaps;
}

static unsigned tutorGapsOf(const std::vector<int> &tutors)
{
    unsigned gaps = 0;
    for (int t : tutors) {
        buildTutorProfile(t, &scratchProfile);
        gaps += countProfileGaps(&scratchProfile);
    }
    return gaps;
}

static bool isPlacedMovable(int item)
{
    const OptimizerItem &it = optimizerItems[item];
    return !it.locked && it.slots[solutionSlot].placed;
}

// ---------------------------------------------------------------- repair

// One way to repair: U into P's place, P to another place of the group's day.
struct RepairMove {
    int p = -1;
    int positionU = -1;
    int positionP = -1;
    int day = 0, unit = 0;        // P's place, which U takes
    int newDay = 0, newUnit = 0;  // P's new place
};

// For each unplaced lesson U and each of its groups, a placed, unlocked partner P of the same
// length is sought: U takes P's place while P moves into a gap of the group's profile. A gap of
// kind 1 ends the search at once. Otherwise the first gap of another kind, kind 3 excepted, is
// kept as a fallback. After one move U counts as placed and its remaining groups are skipped.
void repairUnplaced()
{
    SolutionScore &score = solutionScores[solutionSlot];
    for (int u = 0; u < engineItemCount; u++) {
        const OptimizerItem &itemU = optimizerItems[u];
        if (itemU.slots[solutionSlot].placed)
            continue;
        for (const Group *group : itemU.groups) {
            int g = groupIndexOf(group);
            buildGroupProfile(g, &groupProfile);
            RepairMove taken, remembered;
            auto tryPartner = [&](int p) {
                const OptimizerItem &itemP = optimizerItems[p];
                if (p == u || !isPlacedMovable(p) || itemP.duration != itemU.duration)
                    return;
                int d = itemP.slots[solutionSlot].day, t = itemP.slots[solutionSlot].unit;
                int positionU;
                // U needs P's place free of parallel lessons in the group's profile, a free room
                // there that passes the placement check, no other lesson of its own that day, and
                // a fit with its groups' profiles.
                if (profileHasParallelAt(&groupProfile, d, t) || !canMoveItemTo(u, t, d, &positionU)
                    || hasSameDayLesson(u, d) || !fitsGroupProfiles(u, t, d))
                    return;
                int dayCursor = 0, intervalCursor = -1, nd, nu, length;
                while (int kind = nextProfileGap(&groupProfile, &dayCursor, &intervalCursor, itemP.duration, &nd, &nu,
                                                 &length)) {
                    if (kind == 3)
                        continue;
                    int positionP;
                    if (!canMoveItemTo(p, nu, nd, &positionP) || hasSameDayLesson(p, nd)
                        || !fitsGroupProfiles(p, nu, nd))
                        continue;
                    RepairMove move{p, positionU, positionP, d, t, nd, nu};
                    if (kind == 1) {
                        taken = move;
                        return;
                    }
                    if (remembered.p < 0)
                        remembered = move;
                }
            };
            // Reference mode scans every item for the group's id; otherwise the index lists the
            // group's items directly. Both loops stop at the first kind-1 move.
            if (optReferenceMode) {
                for (int p = 0; p < engineItemCount && taken.p < 0; p++) {
                    const auto &groups = optimizerItems[p].groups;
                    if (std::any_of(groups.begin(), groups.end(), [group](const Group *other) { return other->id == group->id; }))
                        tryPartner(p);
                }
            } else {
                for (int p : optIndex.groupItems[g]) {
                    tryPartner(p);
                    if (taken.p >= 0)
                        break;
                }
            }
            const RepairMove &move = taken.p >= 0 ? taken : remembered;
            if (move.p < 0)
                continue;
            // clearA is 0 since U holds no place; placedCount grows by one because P stays placed
            // as well.
            relocateTwoItems(u, move.positionU, move.day, move.unit, move.p, move.positionP, move.newDay, move.newUnit,
                             0);
            score.placedCount++;
            break;
        }
    }
}

// ---------------------------------------------------------------- group gaps

// Moves X to (d, u) when its groups' gaps do not grow; 1 when kept.
static int tryMoveForGroups(int x, int position, int day, int unit)
{
    std::vector<int> groups = groupsOf(x, -1);
    unsigned before = groupGapsOf(groups);
    SavedPlace saved = savePlace(x);
    setItemPlace(x, position, day, unit);
    // Only a rise undoes the move, so a move that leaves the groups' gaps equal is kept.
    if (groupGapsOf(groups) > before) {
        restorePlaces(saved, SavedPlace{});
        return 0;
    }
    return 1;
}

// X into Y's place, Y into (d, u), when the groups' gaps do not grow.
static int tryExchangeForGroups(int x, int positionX, int y, int positionY, int day, int unit)
{
    std::vector<int> groups = groupsOf(x, y);
    unsigned before = groupGapsOf(groups);
    SavedPlace savedX = savePlace(x), savedY = savePlace(y);
    const ItemPlacement &placeY = optimizerItems[y].slots[solutionSlot];
    relocateTwoItems(x, positionX, placeY.day, placeY.unit, y, positionY, day, unit, 1);
    if (groupGapsOf(groups) > before) {
        restorePlaces(savedX, savedY);
        return 0;
    }
    return 1;
}

// Tries to close group g's gaps with lesson X: a move into a gap or before
// the day's first lesson, or an exchange with another lesson of the group.
static int improveGroupWith(int g, int x)
{
    const OptimizerItem &itemX = optimizerItems[x];
    int dayCursor = 0, intervalCursor = -1, d, u, length;
    while (int kind = nextProfileGap(&groupProfile, &dayCursor, &intervalCursor, itemX.duration, &d, &u, &length)) {
        // Gaps of kind 2 are passed over here, while repairUnplaced accepts them as a fallback.
        if (kind == 2)
            continue;
        int positionX;
        if (canMoveItemTo(x, u, d, &positionX) && !hasSameDayLesson(x, d) && fitsGroupProfiles(x, u, d)
            && tryMoveForGroups(x, positionX, d, u))
            return 1;
        auto tryPartner = [&](int y) {
            const OptimizerItem &itemY = optimizerItems[y];
            if (y == x || !isPlacedMovable(y) || itemY.duration != itemX.duration)
                return 0;
            int dy = itemY.slots[solutionSlot].day, uy = itemY.slots[solutionSlot].unit;
            int positionY, positionXatY;
            // Neither end of the exchange may sit in a block of parallel lessons. Each item must
            // also fit the other's place with a free room, no second lesson that day and its
            // groups' profiles.
            if (profileHasParallelAt(&groupProfile, d, u) || profileHasParallelAt(&groupProfile, dy, uy))
                return 0;
            if (!canMoveItemTo(y, u, d, &positionY) || hasSameDayLesson(y, d))
                return 0;
            if (!canMoveItemTo(x, uy, dy, &positionXatY) || hasSameDayLesson(x, dy))
                return 0;
            if (!fitsGroupProfiles(y, u, d) || !fitsGroupProfiles(x, uy, dy))
                return 0;
            return tryExchangeForGroups(x, positionXatY, y, positionY, d, u);
        };
        if (optReferenceMode) {
            int id = groupArray[g].id;
            for (int y = 0; y < engineItemCount; y++) {
                const auto &groups = optimizerItems[y].groups;
                if (std::any_of(groups.begin(), groups.end(), [id](const Group *other) { return other->id == id; })
                    && tryPartner(y))
                    return 1;
            }
        } else {
            for (int y : optIndex.groupItems[g])
                if (tryPartner(y))
                    return 1;
        }
    }
    return 0;
}

void reduceGroupGaps()
{
    for (int g = 0; g < groupCount; g++) {
        // Outside reference mode, a group with no indexed items is skipped, since no lesson could
        // be moved for it.
        if (!optReferenceMode && optIndex.groupItems[g].empty())
            continue;
        buildGroupProfile(g, &groupProfile);
        int day = 0, unit = 0, x;
        while (countProfileGaps(&groupProfile) > 0 && nextProfileLesson(&groupProfile, &day, &unit, &x)) {
            // A block of parallel lessons stays where it is, and so does the
            // rest of this group's day order behind it.
            if (profileHasParallelAt(&groupProfile, day, unit))
                break;
            if (optimizerItems[x].locked)
                continue;
            // After a success the profile is rebuilt while day and unit keep their values, so the
            // walk goes on from the same point over the new order.
            if (improveGroupWith(g, x))
                buildGroupProfile(g, &groupProfile);
        }
    }
}

// ---------------------------------------------------------------- tutor gaps

// X and Y change places when the tutors' gaps do not grow; 1 when kept.
static int trySwapForTutors(int x, int positionX, int y, int positionY)
{
    std::vector<int> tutors = tutorsOf(x, y);
    unsigned before = tutorGapsOf(tutors);
    SavedPlace savedX = savePlace(x), savedY = savePlace(y);
    const ItemPlacement &px = optimizerItems[x].slots[solutionSlot];
    const ItemPlacement &py = optimizerItems[y].slots[solutionSlot];
    // The arguments are read before the swap runs, so X receives Y's old day and unit and Y
    // receives X's.
    swapItems(x, positionX, px.day, px.unit, y, positionY, py.day, py.unit);
    if (tutorGapsOf(tutors) > before) {
        restorePlaces(savedX, savedY);
        return 0;
    }
    return 1;
}

// 1 when moving Y's run from (d, u) to (newDay, newUnit) would widen the gaps
// of none of Y's tutors.
static int tutorsOfYStayCompact(int y, int d, int u, int newDay, int newUnit)
{
    // Each tutor's profile is rebuilt into scratchProfile and the move is tried only on that copy;
    // a single tutor whose gaps would grow refuses the move.
    for (int t : optIndex.itemTutors[y]) {
        buildTutorProfile(t, &scratchProfile);
        unsigned before = countProfileGaps(&scratchProfile);
        moveInDayProfile(&scratchProfile, u, d, newUnit, newDay);
        if (countProfileGaps(&scratchProfile) > before)
            return 0;
    }
    return 1;
}

static int improveTutorWith(int x, int kindOfX)
{
    const OptimizerItem &itemX = optimizerItems[x];
    const int dx = itemX.slots[solutionSlot].day, ux = itemX.slots[solutionSlot].unit;
    int dayCursor = 0, intervalCursor = -1, d, u, length;
    while (int kind = nextProfileGap(&tutorProfile, &dayCursor, &intervalCursor, itemX.duration, &d, &u, &length)) {
        // When X's hole kind is above 1, only gaps of kind 1 are tried.
        if (kindOfX > 1 && kind != 1)
            continue;
        // Partners are looked for only in the profile of X's first group, which is why
        // reduceTutorGaps skips items without groups.
        buildGroupProfile(groupIndexOf(itemX.groups[0]), &groupProfile);
        // Start units u, u+1 and so on are tried, length/duration of them: a 4-unit gap and a
        // 2-unit lesson give u and u+1.
        for (int m = 0; m < length / itemX.duration; m++) {
            int at = u + m, y;
            if (!findProfileLesson(&groupProfile, at, d, itemX.duration, &y) || y == x || !isPlacedMovable(y))
                continue;
            int positionX, positionY;
            if (profileHasParallelAt(&groupProfile, d, at) || !canMoveItemTo(x, at, d, &positionX)
                || hasSameDayLesson(x, d) || !fitsGroupProfiles(x, at, d))
                continue;
            // Y must fit X's old place on the same terms as X fits Y's, and tutorsOfYStayCompact
            // must accept Y's move, before the swap is tested against X's and Y's tutors.
            if (profileHasParallelAt(&groupProfile, dx, ux) || !canMoveItemTo(y, ux, dx, &positionY)
                || hasSameDayLesson(y, dx) || !fitsGroupProfiles(y, ux, dx))
                continue;
            if (!tutorsOfYStayCompact(y, d, at, ux, dx))
                continue;
            if (trySwapForTutors(x, positionX, y, positionY))
                return 1;
        }
    }
    return 0;
}

void reduceTutorGaps()
{
    for (int t = 0; t < tutorCount; t++) {
        if (!optReferenceMode && optIndex.tutorItems[t].empty())
            continue;
        buildTutorProfile(t, &tutorProfile);
        int day = 0, unit = 0, x, kind;
        while (countProfileGaps(&tutorProfile) > 0 && nextProfileHole(&tutorProfile, &day, &unit, &x, &kind)) {
            const OptimizerItem &itemX = optimizerItems[x];
            // Locked items stay put, and items with no group are skipped because improveTutorWith
            // reads their first group.
            if (itemX.locked || itemX.groupCount == 0)
                continue;
            if (improveTutorWith(x, kind))
                buildTutorProfile(t, &tutorProfile);
        }
    }
}
