// The hours plan week by week, as the hours detail dialog reads and writes it.
#include <gtest/gtest.h>

#include "engine/hoursrows.h"
#include "model/durationdetail.h"

namespace {

std::string rebuilt(int firstWeek, const std::vector<std::string> &texts)
{
    DurationDetail plan;
    initDurationDetail(&plan);
    readPlanFromWeekTexts(&plan, firstWeek, texts);
    std::string stored = formatDurStr(&plan);
    freeDurationDetail(&plan);
    return stored;
}

} // namespace

TEST(HoursRows, WeeksOfThePartShowTheirHoursOrZero)
{
    DurationDetail plan;
    initDurationDetail(&plan);
    parseDurStr(&plan, "3-5:2");
    EXPECT_EQ(planWeekTexts(&plan, 3, 7), (std::vector<std::string>{"2", "2", "2", "0", "0"}));
    EXPECT_TRUE(planWeekTexts(&plan, 7, 3).empty());
    freeDurationDetail(&plan);
}

TEST(HoursRows, RowsBecomeAPlan)
{
    EXPECT_EQ(rebuilt(1, {"2", "2", "0", "4"}), "1-2:2,4-4:4");
    // Equal sums but different texts stay apart.
    EXPECT_EQ(rebuilt(1, {"2+2", "4"}), "1-1:2+2,2-2:4");
    EXPECT_EQ(rebuilt(5, {"", "0", "3"}), "7-7:3");
    EXPECT_EQ(rebuilt(1, {}), "");
}

TEST(HoursRows, CopyGoesToEveryStepAndAlwaysEnds)
{
    struct Case {
        int row, step;
        std::vector<std::string> expected;
        int written;
    } cases[] = {
        {1, 2, {"a", "b", "a", "d", "a", "f"}, 2},
        {1, 10, {"a", "b", "c", "d", "e", "f"}, 0},
        {0, 1, {"a", "b", "c", "d", "e", "f"}, 0},
        {7, 1, {"a", "b", "c", "d", "e", "f"}, 0},
        // A step of 0 or below counts as 1: the copy cannot loop forever.
        {5, 0, {"a", "b", "c", "d", "e", "e"}, 1},
        {4, -3, {"a", "b", "c", "d", "d", "d"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.step);
        std::vector<std::string> texts = {"a", "b", "c", "d", "e", "f"};
        EXPECT_EQ(copyTextToEveryStep(texts, c.row, c.step), c.written);
        EXPECT_EQ(texts, c.expected);
    }
}

// A week's text must read back as the same hours: anything else is sent
// back to the planner instead of reaching the plan.
TEST(HoursRows, TextsThatAreNoHoursAreFoundBeforeTheyReachThePlan)
{
    struct Case {
        std::vector<std::string> texts;
        int wrongRow;
    } cases[] = {
        {{"2", "2+2", "0", "", " 3 "}, 0},
        {{}, 0},
        {{"2", "2x"}, 2},
        {{"1-5:2", "2"}, 1},
        {{"2", "abc", "x"}, 2},
        {{"2", "+"}, 2},
        {{"2", "2,3"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.texts));
        EXPECT_EQ(firstWrongHoursRow(c.texts), c.wrongRow);
    }
    // Why it matters: such a text, once in the plan, is written into the
    // compact form and reads back as something else.
    DurationDetail plan;
    initDurationDetail(&plan);
    readPlanFromWeekTexts(&plan, 1, {"2", "1-5:2"});
    DurationDetail reread;
    initDurationDetail(&reread);
    parseDurStr(&reread, formatDurStr(&plan).c_str());
    EXPECT_NE(formatDurStr(&reread), formatDurStr(&plan));
    freeDurationDetail(&plan);
    freeDurationDetail(&reread);
}
