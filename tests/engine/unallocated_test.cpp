// The not-allocated report's rows and missing weeks, and where its insert
// starts.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/unallocated.h"
#include "model/options.h"
#include "plan_helpers.h"
#include "schedule_fixture.h"

using namespace schedtest;

namespace {

using Unallocated = ScheduleYear;

TEST_F(Unallocated, MissingWeeksCompareSumsToFindARunAndSingleWeeksToExtendIt)
{
    struct Case {
        const char *name;
        const char *hours;
        std::vector<std::array<int, 3>> lessons;  // duration, first week, last week
        const char *weeks;
    };
    const Case cases[] = {
        {"half placed, then nothing", "1-15:2", {{2, 1, 10}}, "1 - 10 (1), 11 - 15 (2)"},
        {"nothing placed", "1-15:2", {}, "1 - 15 (2)"},
        // The surplus of week 1 covers week 2.
        {"surplus carried forward", "1-3:1", {{4, 1, 1}}, "3 (1)"},
        {"last week of the year", "1-52:2", {{4, 1, 51}}, "52 (2)"},
        // Three units count as two hours.
        {"odd duration rounds up", "1-4:2", {{3, 1, 4}}, ""},
        {"placed in full", "1-15:2", {{4, 1, 15}}, ""},
        {"two entries", "1-5:2,6-8:3", {{4, 1, 5}}, "6 - 8 (3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scheduleEntityCount = 0;
        setPartPlan(tpA1, c.hours, 1, 52);
        for (const auto &l : c.lessons)
            addLesson(tpA1, ROOM_A, 0, 0, l[0], l[1], l[2]);
        EXPECT_EQ(formatUnallocatedWeeks(tpA1), c.weeks);
    }
}

TEST_F(Unallocated, RowsAreTheTurnPartsWithHoursMissing)
{
    lecturerMode = 0;
    increasePropertyListCapacity(&executionTypes, 1);
    executionTypes.entries[0].id = 1;
    executionTypes.entries[0].name = strdup("Lectures");
    executionTypes.count = 1;
    setPartPlan(tpA1, "1-15:2", 1, 15);          // course 1: tpA1, tpA2, tpB1 share the plan
    addLesson(tpA1, ROOM_A, 0, 0, 2, 1, 10);  // 10 of 30 hours
    addLesson(tpA2, ROOM_A, 1, 0, 4, 1, 15);  // placed in full
    // tpB1: week 14 lacks hours and week 15 has twice its plan: the total
    // is reached, so it is not listed.
    addLesson(tpB1, ROOM_A, 2, 0, 4, 1, 13);
    addLesson(tpB1, ROOM_A, 3, 0, 8, 15, 15);
    addLesson(tpC1, ROOM_A, 5, 0, 8, 20, 20);  // modular: 8 of 60 units
    recountScheduledUnits();

    std::vector<UnallocatedRow> rows = collectUnallocatedTurnParts();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].turnPartId, tpA1->id);
    EXPECT_EQ(rows[0].label, "Course 1, Lectures, Novak");
    EXPECT_EQ(rows[0].requiredHours, 30);
    EXPECT_EQ(rows[0].scheduledHours, 10);
    EXPECT_EQ(rows[0].weeks, "1 - 10 (1), 11 - 15 (2)");
    EXPECT_EQ(rows[1].turnPartId, tpC1->id);
    EXPECT_EQ(rows[1].label, "Course 2, Lectures, Novak, Zupan");
    EXPECT_EQ(rows[1].requiredHours, 30);
    EXPECT_EQ(rows[1].scheduledHours, 4);
    EXPECT_EQ(rows[1].weeks, "-");
}

TEST_F(Unallocated, InsertWeeksAreAlwaysARangeOfTheYear)
{
    int first = 0, last = 0;
    // A modular course has no run: the main window's week.
    ASSERT_EQ(getUnallocatedInsertWeeks(tpC1, 9, &first, &last), 0);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(last, 9);

    setPartPlan(tpA1, "1-15:2", 1, 15);
    addLesson(tpA1, ROOM_A, 0, 0, 2, 1, 10);
    ASSERT_EQ(getUnallocatedInsertWeeks(tpA1, 9, &first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 10);

    // Placed week by week: the part's weeks, cut to the year.
    scheduleEntityCount = 0;
    setPartPlan(tpA1, "1-15:2", 0, 60);
    addLesson(tpA1, ROOM_A, 0, 0, 4, 1, 15);
    ASSERT_EQ(getUnallocatedInsertWeeks(tpA1, 9, &first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 52);

    EXPECT_EQ(getUnallocatedInsertWeeks(nullptr, 9, &first, &last), -1);
}

} // namespace
