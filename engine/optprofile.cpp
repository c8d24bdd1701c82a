// Day profiles, gap counting and the solution's evaluation.
#include "engine/optprofile.h"

#include "engine/optindex.h"

#include <algorithm>

void clearDayProfile(DayProfile *profile)
{
    // Resets every slot of every day to unused (start -1).
    for (auto &day : profile->intervals)
        for (ProfileInterval &iv : day)
            iv = ProfileInterval{};
}

int countProfileIntervals(const DayProfile *profile, int day)
{
    int n = 0;
    // Stops at the first unused slot; used intervals are kept at the front, so this is the day's
    // count.
    while (n < PROFILE_INTERVALS && profile->intervals[day][n].start != -1)
        n++;
    return n;
}

static void removeInterval(ProfileInterval *day, int k)
{
    // Shifts the later slots down one and frees the last, keeping used intervals in front and in
    // order.
    for (int m = k; m + 1 < PROFILE_INTERVALS; m++)
        day[m] = day[m + 1];
    day[PROFILE_INTERVALS - 1] = ProfileInterval{};
}

// Merges every interval into the one before it while they overlap, however
// many a single run bridged, so the intervals never overlap and no gap
// between neighbours can come out negative.
static void mergeOverlaps(ProfileInterval *day)
{
    int k = 0;
    while (k + 1 < PROFILE_INTERVALS && day[k].start != -1) {
        ProfileInterval &next = day[k + 1];
        // Only a strict overlap merges: an interval starting exactly where this one ends stays
        // apart, so back-to-back lessons stay two intervals with a zero gap. k is not advanced
        // after a merge, so the widened interval is also checked against the next one.
        if (next.start != -1 && next.start < day[k].end) {
            day[k].end = std::max(day[k].end, next.end);
            // The absorbed interval's own folded runs carry over, plus one for its opening run.
            day[k].mergedCount += next.mergedCount + 1;
            removeInterval(day, k + 1);
        } else {
            k++;
        }
    }
}

void addToDayProfile(int item, DayProfile *profile, int day, int unit)
{
    if (day < 0 || day >= GRID_DAYS || unit < 0 || unit >= GRID_UNITS)
        return;
    int s = unit;
    // The run's end comes from runEnd; when it is not after the start, nothing is recorded.
    int e = runEnd(unit, optimizerItems[item].duration);
    if (e <= s)
        return;
    ProfileInterval *iv = profile->intervals[day];
    // Walks the sorted slots until the run is appended, folded into an interval or inserted before
    // the first interval starting after it; when all slots are used and the run lies after them,
    // it is dropped. Example: with [2,4) and [6,8), a run [3,7) stretches the first to [2,7), and
    // mergeOverlaps then folds in [6,8), leaving [2,8) with mergedCount 2.
    for (int k = 0; k < PROFILE_INTERVALS; k++) {
        ProfileInterval &cur = iv[k];
        if (cur.start == -1) {
            cur = ProfileInterval{s, e, item, 0};
            break;
        }
        // Run starts inside cur and reaches past its end: cur is stretched to the run's end.
        if (cur.start < s && s < cur.end && cur.end < e) {
            cur.end = e;
            cur.mergedCount++;
            break;
        }
        // Run starts before cur and ends inside it: cur is stretched back to the run's start.
        if (s < cur.start && cur.start < e && cur.end > e) {
            cur.start = s;
            cur.mergedCount++;
            break;
        }
        // Run lies inside cur: only the fold count changes.
        if (cur.start <= s && cur.end >= e) {
            cur.mergedCount++;
            break;
        }
        // First interval starting after the run: the run is inserted here, pushing later slots
        // right, and with all slots used the last interval is lost. A run with the same start as
        // cur but reaching further falls through and is inserted after it, for mergeOverlaps to
        // join.
        if (cur.start > s) {
            for (int m = PROFILE_INTERVALS - 1; m > k; m--)
                iv[m] = iv[m - 1];
            iv[k] = ProfileInterval{s, e, item, 0};
            break;
        }
    }
    // A stretched or inserted interval may now reach over its neighbours; merging restores the
    // non-overlapping order.
    mergeOverlaps(iv);
}

void addItemToDayProfile(int item, DayProfile *profile)
{
    // Reads the place in the current solution slot; unplaced items add nothing.
    const ItemPlacement &s = optimizerItems[item].slots[solutionSlot];
    if (s.placed)
        addToDayProfile(item, profile, s.day, s.unit);
}

unsigned countProfileGaps(const DayProfile *profile)
{
    unsigned gaps = 0;
    for (int d = 0; d < GRID_DAYS; d++) {
        const ProfileInterval *iv = profile->intervals[d];
        // Sums per day the idle units between each interval and the next; touching intervals add
        // 0, and units before the first or after the last are not gaps. Example: [2,4), [6,8),
        // [8,10) give 2.
        for (int k = 0; k + 1 < PROFILE_INTERVALS && iv[k + 1].start != -1; k++)
            if (iv[k + 1].start > iv[k].end)
                gaps += static_cast<unsigned>(iv[k + 1].start - iv[k].end);
    }
    return gaps;
}

void buildTutorProfile(int tutorIndex, DayProfile *profile)
{
    clearDayProfile(profile);
    // Reference mode scans every item and matches tutors by id; otherwise the tutor's item list in
    // optIndex is read. Either way items unplaced in the current slot add nothing.
    if (optReferenceMode) {
        int id = tutorArray[tutorIndex].id;
        for (int i = 0; i < engineItemCount; i++) {
            const OptimizerItem &it = optimizerItems[i];
            if (it.slots[solutionSlot].placed
                && std::any_of(it.tutors.begin(), it.tutors.end(), [id](const Tutor *t) { return t->id == id; }))
                addItemToDayProfile(i, profile);
        }
        return;
    }
    for (int i : optIndex.tutorItems[tutorIndex])
        addItemToDayProfile(i, profile);
}

void buildGroupProfile(int groupIndex, DayProfile *profile)
{
    clearDayProfile(profile);
    // Same two paths as for tutors, matching groups by id.
    if (optReferenceMode) {
        int id = groupArray[groupIndex].id;
        for (int i = 0; i < engineItemCount; i++) {
            const OptimizerItem &it = optimizerItems[i];
            if (it.slots[solutionSlot].placed
                && std::any_of(it.groups.begin(), it.groups.end(), [id](const Group *g) { return g->id == id; }))
                addItemToDayProfile(i, profile);
        }
        return;
    }
    for (int i : optIndex.groupItems[groupIndex])
        addItemToDayProfile(i, profile);
}

void evaluateSolution(int slot)
{
    // One profile is reused; each build clears it first.
    DayProfile profile;
    unsigned tutorGaps = 0, groupGaps = 0;
    for (int t = 0; t < tutorCount; t++) {
        // A tutor with no items would give an empty profile and zero gaps, so skipping it leaves
        // the sum unchanged.
        if (!optReferenceMode && optIndex.tutorItems[t].empty())
            continue;
        buildTutorProfile(t, &profile);
        tutorGaps += countProfileGaps(&profile);
    }
    for (int g = 0; g < groupCount; g++) {
        if (!optReferenceMode && optIndex.groupItems[g].empty())
            continue;
        buildGroupProfile(g, &profile);
        groupGaps += countProfileGaps(&profile);
    }
    solutionScores[slot].tutorGapUnits = tutorGaps;
    solutionScores[slot].groupGapUnits = groupGaps;
}

// A day's lessons end the day when their last interval reaches the end of
// the day or of the secondary hours: nothing is placed after them.
static bool endsTheDay(int end, int dayEnd)
{
    return end == dayEnd || end == secondaryEnd;
}

int nextProfileGap(const DayProfile *profile, int *dayCursor, int *intervalCursor, int duration, int *dayOut,
                   int *unitOut, int *lengthOut)
{
    // The cursor pair carries state between calls: intervalCursor -1 means the place before the
    // day's first lesson is still to be offered, k that gaps up to interval k were offered, n that
    // the day is done. Days without lessons offer nothing. Example: [4,6) and [9,12) with duration
    // 3 give unit 1 (kind 3), then 6 with length 3 (kind 1), then 12 (kind 2) unless 12 ends the
    // day.
    while (*dayCursor < GRID_DAYS) {
        int d = *dayCursor;
        const ProfileInterval *iv = profile->intervals[d];
        int n = countProfileIntervals(profile, d);
        if (n > 0) {
            if (*intervalCursor < 0) {
                *intervalCursor = 0;
                // The run is placed so it ends where the first lesson starts.
                if (duration <= iv[0].start) {
                    *dayOut = d;
                    *unitOut = iv[0].start - duration;
                    *lengthOut = duration;
                    return 3;
                }
            }
            while (*intervalCursor < n - 1) {
                // Advances before testing, so the next call resumes at the gap after the one
                // returned.
                int k = ++*intervalCursor;
                int gap = iv[k].start - iv[k - 1].end;
                if (duration <= gap) {
                    *dayOut = d;
                    *unitOut = iv[k - 1].end;
                    *lengthOut = gap;
                    return 1;
                }
            }
            // The cursor is set to n first, so the next call moves to the next day whether or not
            // a place is returned here.
            if (*intervalCursor == n - 1) {
                *intervalCursor = n;
                if (!endsTheDay(iv[n - 1].end, GRID_UNITS)) {
                    *dayOut = d;
                    *unitOut = iv[n - 1].end;
                    *lengthOut = duration;
                    return 2;
                }
            }
        }
        ++*dayCursor;
        *intervalCursor = -1;
    }
    return 0;
}

int nextProfileLesson(const DayProfile *profile, int *day, int *unit, int *item)
{
    // A negative cursor day starts at day 0; only on the cursor's day must a lesson start after
    // the cursor unit, so returning a lesson and calling again moves past it.
    for (int d = std::max(*day, 0); d < GRID_DAYS; d++) {
        int after = d == *day ? *unit : 0;
        const ProfileInterval *iv = profile->intervals[d];
        int n = countProfileIntervals(profile, d);
        if (n == 0)
            continue;
        int candidates[2];
        // At most two candidates per day, first then last: the first interval only when the day
        // has another, the last unless it ends the day, so a one-interval day offers its interval
        // only when it does not end the day.
        int c = 0;
        if (n >= 2)
            candidates[c++] = 0;
        if (!endsTheDay(iv[n - 1].end, GRID_UNITS - 1))
            candidates[c++] = n - 1;
        for (int k = 0; k < c; k++) {
            const ProfileInterval &cand = iv[candidates[k]];
            if (cand.start > after) {
                *day = d;
                *unit = cand.start;
                *item = cand.item;
                return 1;
            }
        }
    }
    return 0;
}

int nextProfileHole(const DayProfile *profile, int *day, int *unit, int *item, int *kind)
{
    for (int d = std::max(*day, 0); d < GRID_DAYS; d++) {
        int after = d == *day ? *unit : 0;
        const ProfileInterval *iv = profile->intervals[d];
        int n = countProfileIntervals(profile, d);
        for (int k = 0; k < n; k++) {
            if (iv[k].start <= after)
                continue;
            // Touching means starting exactly where the neighbour ends, as intervals never
            // overlap.
            bool touchesPrevious = k > 0 && iv[k].start == iv[k - 1].end;
            bool touchesNext = k + 1 < n && iv[k].end == iv[k + 1].start;
            int found = 0;
            // Kinds are tested in order, so an interval touching neither neighbour is kind 1 even
            // when it is the first or last.
            if (!touchesPrevious && !touchesNext)
                found = 1;
            else if (k == n - 1 && n > 2 && !endsTheDay(iv[k].end, GRID_UNITS - 1))
                found = 2;
            else if (k == 0 && n > 2)
                found = 3;
            if (found) {
                *day = d;
                *unit = iv[k].start;
                *item = iv[k].item;
                *kind = found;
                return 1;
            }
        }
    }
    return 0;
}

int findProfileLesson(const DayProfile *profile, int unit, int day, int duration, int *item)
{
    if (day < 0 || day >= GRID_DAYS)
        return 0;
    const ProfileInterval *iv = profile->intervals[day];
    for (int k = 0; k < PROFILE_INTERVALS && iv[k].start != -1; k++) {
        // Only an interval's opening item is compared; a run folded into another interval is not
        // found.
        if (iv[k].start == unit && optimizerItems[iv[k].item].duration == duration) {
            *item = iv[k].item;
            return 1;
        }
    }
    return 0;
}

void moveInDayProfile(DayProfile *profile, int unit, int day, int newUnit, int newDay)
{
    if (day < 0 || day >= GRID_DAYS)
        return;
    ProfileInterval *iv = profile->intervals[day];
    int moved = -1;
    // A removed slot is refilled by the next one, so k advances only when nothing was removed.
    for (int k = 0; k < PROFILE_INTERVALS && iv[k].start != -1;) {
        if (iv[k].start == unit) {
            moved = iv[k].item;
            removeInterval(iv, k);
        } else {
            k++;
        }
    }
    // Only the last removed interval's opening item is added back, with its own duration; runs
    // folded into the removed intervals are not re-added. A new day out of range leaves the item
    // removed.
    if (moved >= 0)
        addToDayProfile(moved, profile, newDay, newUnit);
}

int profileHasParallelAt(const DayProfile *profile, int day, int unit)
{
    if (day < 0 || day >= GRID_DAYS)
        return 0;
    const ProfileInterval *iv = profile->intervals[day];
    // Intervals do not overlap, so the first one holding the unit is the only one.
    for (int k = 0; k < PROFILE_INTERVALS && iv[k].start != -1; k++)
        if (iv[k].start <= unit && unit < iv[k].end)
            return iv[k].mergedCount >= 1 ? 1 : 0;
    return 0;
}
