// Day profiles, gaps, and the choice between the two solutions.
#include "optfixture.h"

namespace {

// Fixture over OptWeek for the day profile, gap and two-solution tests.
class OptProfile : public OptWeek {
protected:
    // Four one-unit-item courses for one group; items 0..n-1 of durations given.
    std::vector<int> items;
    // All courses share one group and one room, and each gets its own tutor. prepare() then builds
    // the items, which is why item indices follow the build's sort order.
    void makeItems(std::initializer_list<const char *> hours)
    {
        int group = addGroup(10);
        addRoom(30);
        for (const char *h : hours)
            addSimpleCourse(1, 10, h, {addTutor()}, {group});
        prepare();
    }
};

// Collects one day's intervals as [start, end) pairs, as many as countProfileIntervals reports, so
// a profile can be compared as a whole.
std::vector<std::pair<int, int>> intervalsOf(const DayProfile &p, int day)
{
    std::vector<std::pair<int, int>> v;
    for (int k = 0; k < countProfileIntervals(&p, day); k++)
        v.emplace_back(p.intervals[day][k].start, p.intervals[day][k].end);
    return v;
}

} // namespace

// addToDayProfile takes item, profile, day and start unit. Item 0 at unit 2 spans [2,4) and item 1
// at unit 6 spans [6,8), leaving a gap of 2 units.
TEST_F(OptProfile, GapsAreTheIdleUnitsBetweenLessonsOfADay)
{
    makeItems({"1", "1", "1"});  // three items of 2 units
    DayProfile p;
    clearDayProfile(&p);
    addToDayProfile(0, &p, 0, 2);
    addToDayProfile(1, &p, 0, 6);
    EXPECT_EQ(countProfileGaps(&p), 2u);
    clearDayProfile(&p);
    addToDayProfile(0, &p, 0, 2);
    addToDayProfile(1, &p, 0, 4);  // touching: two intervals, no gap
    EXPECT_EQ(countProfileIntervals(&p, 0), 2);
    EXPECT_EQ(countProfileGaps(&p), 0u);
    clearDayProfile(&p);
    addToDayProfile(0, &p, 1, 2);
    addToDayProfile(1, &p, 1, 2);  // parallel lessons: one interval
    ASSERT_EQ(countProfileIntervals(&p, 1), 1);
    EXPECT_EQ(p.intervals[1][0].mergedCount, 1);
    EXPECT_EQ(p.intervals[1][0].item, 0);
    // Unit 3 lies inside [2,4) and reports parallel lessons; unit 4 is past the end.
    EXPECT_EQ(profileHasParallelAt(&p, 1, 3), 1);
    EXPECT_EQ(profileHasParallelAt(&p, 1, 4), 0);
}

// On day 2 the short items span [2,4), [6,8) and [10,12). The long item at unit 3 spans [3,11) and
// overlaps all three, giving one interval [2,12) that records 3 merges.
TEST_F(OptProfile, ARunBridgingSeveralIntervalsMergesThemAll)
{
    makeItems({"1", "1", "1", "4"});  // 2, 2, 2 and 8 units
    int longItem = 0;                // the 8-unit item sorts first
    ASSERT_EQ(optimizerItems[longItem].duration, 8);
    DayProfile p;
    clearDayProfile(&p);
    addToDayProfile(1, &p, 2, 2);
    addToDayProfile(2, &p, 2, 6);
    addToDayProfile(3, &p, 2, 10);
    addToDayProfile(longItem, &p, 2, 3);  // 3..11 covers all three
    EXPECT_EQ(intervalsOf(p, 2), (std::vector<std::pair<int, int>>{{2, 12}}));
    EXPECT_EQ(countProfileGaps(&p), 0u);
    EXPECT_EQ(p.intervals[2][0].mergedCount, 3);
    // a run that holds an interval entirely also counts as folded in
    clearDayProfile(&p);
    // The long item at unit 2 spans [2,10) and holds [4,6) whole, so the result is [2,10) with one
    // merge.
    addToDayProfile(1, &p, 0, 4);
    addToDayProfile(longItem, &p, 0, 2);
    EXPECT_EQ(intervalsOf(p, 0), (std::vector<std::pair<int, int>>{{2, 10}}));
    EXPECT_EQ(p.intervals[0][0].mergedCount, 1);
}

TEST_F(OptProfile, CandidatePlacesBeforeBetweenAndAfterTheLessons)
{
    makeItems({"1", "1"});
    DayProfile p;
    clearDayProfile(&p);
    addToDayProfile(0, &p, 0, 2);
    addToDayProfile(1, &p, 0, 8);
    struct Place {
        int kind, day, unit, length;
    };
    // Walks the gaps in order with the day and interval cursors, collecting kind, day, unit and
    // length.
    auto walk = [&p](int duration) {
        std::vector<std::vector<int>> got;
        int dc = 0, ic = -1, d, u, n;
        while (int kind = nextProfileGap(&p, &dc, &ic, duration, &d, &u, &n))
            got.push_back({kind, d, u, n});
        return got;
    };
    secondaryEnd = 14;
    // With lessons at [2,4) and [8,10), the walk yields three candidates. Kind 3 is the 2 units
    // before the first lesson. Kind 1 is the 4-unit gap at unit 4. Kind 2 is after the last
    // lesson, with the item's own duration as its length.
    EXPECT_EQ(walk(2), (std::vector<std::vector<int>>{{3, 0, 0, 2}, {1, 0, 4, 4}, {2, 0, 10, 2}}));
    // A duration of 3 does not fit in the 2 units before unit 2, so no kind 3 candidate is given.
    EXPECT_EQ(walk(3), (std::vector<std::vector<int>>{{1, 0, 4, 4}, {2, 0, 10, 3}}));
    secondaryEnd = 10;
    // At unit 10, the end of 10 leaves no room after the last lesson, so kind 2 is not given.
    EXPECT_EQ(walk(2), (std::vector<std::vector<int>>{{3, 0, 0, 2}, {1, 0, 4, 4}}));
}

TEST_F(OptProfile, CandidateLessonsOfGroupsAndTutors)
{
    makeItems({"1", "1", "1"});
    secondaryEnd = 14;
    DayProfile p;
    clearDayProfile(&p);
    addToDayProfile(0, &p, 0, 2);
    addToDayProfile(1, &p, 0, 8);
    addToDayProfile(2, &p, 1, 0);  // a lone lesson at unit 0 is never a candidate
    std::vector<std::vector<int>> got;
    int day = 0, unit = 0, item;
    while (nextProfileLesson(&p, &day, &unit, &item))
        got.push_back({day, unit, item});
    // Both day 0 lessons are candidates.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{0, 2, 0}, {0, 8, 1}}));

    // tutor candidates: a lone lesson is kind 1; in a block of three, the
    // last is kind 2 and the first kind 3
    clearDayProfile(&p);
    addToDayProfile(0, &p, 2, 2);
    addToDayProfile(1, &p, 2, 4);
    addToDayProfile(2, &p, 2, 6);
    addToDayProfile(0, &p, 3, 4);
    got.clear();
    day = 0, unit = 0;
    int kind;
    while (nextProfileHole(&p, &day, &unit, &item, &kind))
        got.push_back({day, unit, kind});
    // In the day 2 block, the middle lesson at unit 4 is not given as a candidate.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{2, 2, 3}, {2, 6, 2}, {3, 4, 1}}));

    int found = -1;
    // found receives item 1, the lesson at day 2 unit 4. Changing the third argument from 2 to 3
    // finds no match.
    EXPECT_EQ(findProfileLesson(&p, 4, 2, 2, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(findProfileLesson(&p, 4, 2, 3, &found), 0);
    // The day 2 lesson at unit 6 moves to unit 10. The idle units 6 to 9 then count as 4 gap
    // units.
    moveInDayProfile(&p, 6, 2, 10, 2);
    EXPECT_EQ(intervalsOf(p, 2), (std::vector<std::pair<int, int>>{{2, 4}, {4, 6}, {10, 12}}));
    EXPECT_EQ(countProfileGaps(&p), 4u);
}

TEST_F(OptProfile, RebuildTheWorseSlotAndKeepTheBetter)
{
    solutionScores[0] = SolutionScore{40, 10, 6};
    solutionScores[1] = SolutionScore{40, 8, 9};
    EXPECT_EQ(pickWorseSolution(), 0);  // more tutor gaps
    // Fewer placed items (39 against 40) makes slot 1 the worse one, even with zero gaps, so the
    // first score field outranks the others.
    solutionScores[1] = SolutionScore{39, 0, 0};
    EXPECT_EQ(pickWorseSolution(), 1);
    solutionScores[0] = solutionScores[1] = SolutionScore{};
    // On equal scores, slot 0 is reported.
    EXPECT_EQ(pickWorseSolution(), 0);

    makeItems({"1", "1"});
    put(0, 1, 0, 2);
    // Slot 1 is cleared and given item 1 on day 1, so the collected lesson's day shows which slot
    // was taken.
    solutionSlot = 1;
    resetSolution();
    put(1, 1, 1, 2);
    solutionScores[0] = SolutionScore{40, 10, 6};
    solutionScores[1] = SolutionScore{40, 8, 9};
    OptResultBuffer buffer;
    int groupHours = -1, tutorHours = -1;
    ASSERT_EQ(collectBestSolution(&buffer, 3, &groupHours, &tutorHours), 0);
    EXPECT_EQ(groupHours, 3);  // slot 0: fewer group gaps
    EXPECT_EQ(tutorHours, 5);
    ASSERT_EQ(buffer.count, 1);
    EXPECT_EQ(buffer.lessons[0].day, 0);
    EXPECT_EQ(buffer.lessons[0].fromWeek, 3);
    solutionScores[0] = solutionScores[1] = SolutionScore{};
    buffer.clear();
    ASSERT_EQ(collectBestSolution(&buffer, 3, &groupHours, &tutorHours), 0);
    // With both scores zero, the day 0 lesson shows that slot 0 was collected.
    EXPECT_EQ(buffer.lessons[0].day, 0);  // neither placed anything: slot 0
}

TEST_F(OptProfile, ResultBufferWidensTheFirstMatchingLessonAndStopsWhenFull)
{
    // Both reference modes must give the same merging.
    for (int mode = 0; mode < 2; mode++) {
        optReferenceMode = mode;
        OptResultBuffer buffer;
        ScheduleEntity l;
        l.course_id = 1;
        l.turn_part_id = 2;
        l.room_id = 3;
        for (int week : {1, 2, 4, 3, 6}) {
            l.fromWeek = l.toWeek = week;
            // Weeks 1 and 2 merge. Week 3 widens the first entry, which it touches first, so 4
            // stays a separate entry.
            buffer.addOrMerge(l);
        }
        l.locked = 1;
        l.fromWeek = l.toWeek = 5;
        // The locked copy differs only in locked, yet it gets its own entry even though week 5
        // touches weeks 4 and 6.
        buffer.addOrMerge(l);
        ASSERT_EQ(buffer.count, 4);
        EXPECT_EQ(buffer.lessons[0].fromWeek, 1);
        EXPECT_EQ(buffer.lessons[0].toWeek, 3);  // 3 touches 1-2 first; 4 stays apart
        EXPECT_EQ(buffer.lessons[1].fromWeek, 4);
        EXPECT_EQ(buffer.lessons[2].fromWeek, 6);
        EXPECT_EQ(buffer.lessons[3].id, 4);
        EXPECT_EQ(buffer.lessons[3].locked, 1);
        // With the buffer marked full, a lesson on a new day cannot merge with any entry and is
        // refused with -1.
        buffer.count = SCHEDULE_CAPACITY;
        l.day = 4;
        EXPECT_EQ(buffer.addOrMerge(l), -1);
    }
    // optReferenceMode is global, so it is reset for later tests.
    optReferenceMode = 0;
}
