#include "model/blockplan.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct BlockPlan : ::testing::Test {
    BlockWeekBuffer buffer;
    // Lessons by week: a Wednesday lesson at units 2-5 in weeks 21-23.
    std::map<int, std::vector<LessonCells>> lessons;

    void SetUp() override
    {
        loadBlockWeeks(&buffer, nullptr, nullptr);
        for (int week = 21; week <= 23; week++)
            lessons[week] = {LessonCells{2, 2, 4}};
    }
    LessonCellsOfWeek lessonsOf()
    {
        return [this](int week) {
            auto found = lessons.find(week);
            return found == lessons.end() ? std::vector<LessonCells>{} : found->second;
        };
    }
    LessonMask mask(int week) { return lessonMaskOf(lessonsOf()(week)); }
    static std::vector<BlockCell> column(int day)
    {
        std::vector<BlockCell> cells;
        for (int unit = 0; unit < GRID_UNITS; unit++)
            cells.push_back(BlockCell{day, unit});
        return cells;
    }
    int codesIn(int week, int day, int code) const
    {
        int count = 0;
        for (int unit = 0; unit < GRID_UNITS; unit++)
            count += blockWeek(&buffer, week)->codes[day][unit] == code;
        return count;
    }
};

}  // namespace

// A day painted over the lesson of week 21 and copied to weeks 18-23: the
// lesson's cells are blocked in weeks 18-20, where no lesson stands, and
// stay open in 21-23, where one does. A cell that shows a code although a
// lesson stands in it (placed over the block) takes the copy like any other.
TEST_F(BlockPlan, ACopyCarriesTheBlockPaintedNotTheHolesOfTheShownWeek)
{
    blockWeek(&buffer, 22)->codes[2][3] = GRID_PART_TIME;
    BlockPaintPlan paint = planBlockPaint(&buffer, 21, column(2), GRID_OTHER_USE, mask(21));
    EXPECT_EQ(paint.painted.size(), 26u);
    ASSERT_EQ(paint.leftOpen.size(), 4u);
    EXPECT_EQ(codesIn(21, 2, GRID_OTHER_USE), 0) << "a plan changes nothing";
    applyBlockPaint(&buffer, paint, true);
    EXPECT_EQ(codesIn(21, 2, GRID_OTHER_USE), 26);

    BlockCopyPlan copy = planBlockCopy(&buffer, 21, 18, 23, lessonsOf());
    EXPECT_EQ(copy.blockedCells, 3 * 30 + 26 + 27 + 26);
    EXPECT_EQ(closingCellCount(copy.leftOpen), 4 + 3 + 4);
    EXPECT_EQ(isWeekGridEmpty(blockWeek(&buffer, 18)), 1);
    EXPECT_EQ(applyBlockCopy(&buffer, copy, false), 6);
    for (int week : {18, 19, 20})
        EXPECT_EQ(codesIn(week, 2, GRID_OTHER_USE), 30) << week;
    EXPECT_EQ(codesIn(21, 2, GRID_OTHER_USE), 26);
    EXPECT_EQ(codesIn(22, 2, GRID_OTHER_USE), 27);
    EXPECT_EQ(codesIn(23, 2, GRID_OTHER_USE), 26);
    EXPECT_EQ(untoldOpenCells(&buffer).size(), 11u);

    // Copied on from week 18, which holds no lesson: the same block again.
    BlockCopyPlan again = planBlockCopy(&buffer, 18, 24, 25, lessonsOf());
    EXPECT_TRUE(again.leftOpen.empty());
    EXPECT_EQ(again.blockedCells, 60);
}

TEST_F(BlockPlan, ErasingLetsGoOfWhatWasHeldAndAWantedPeriodIsNotTold)
{
    applyBlockPaint(&buffer, planBlockPaint(&buffer, 21, {{2, 3}}, GRID_BLOCKED, mask(21)), false);
    ASSERT_EQ(untoldOpenCells(&buffer).size(), 1u);
    applyBlockPaint(&buffer, planBlockPaint(&buffer, 21, {{2, 3}}, GRID_FREE, mask(21)), false);
    EXPECT_TRUE(untoldOpenCells(&buffer).empty());
    EXPECT_EQ(buffer.held[20][2][3].code, 0);

    // A tutor's wanted period closes nothing: held for a copy, never told.
    BlockPaintPlan wanted = planBlockPaint(&buffer, 21, {{2, 4}}, GRID_WANTED, mask(21));
    EXPECT_EQ(wanted.leftOpen.size(), 1u);
    EXPECT_EQ(closingCellCount(wanted.leftOpen), 0);
    applyBlockPaint(&buffer, wanted, false);
    EXPECT_TRUE(untoldOpenCells(&buffer).empty());
    applyBlockCopy(&buffer, planBlockCopy(&buffer, 21, 20, 20, lessonsOf()), false);
    EXPECT_EQ(blockWeek(&buffer, 20)->codes[2][4], GRID_WANTED);

    // Told once, the same paint again asks nothing new.
    applyBlockPaint(&buffer, planBlockPaint(&buffer, 21, {{2, 5}}, GRID_BLOCKED, mask(21)), true);
    applyBlockPaint(&buffer, planBlockPaint(&buffer, 21, {{2, 5}}, GRID_BLOCKED, mask(21)), false);
    EXPECT_TRUE(untoldOpenCells(&buffer).empty());
    // A copy range outside the year plans nothing.
    EXPECT_EQ(applyBlockCopy(&buffer, planBlockCopy(&buffer, 21, 50, 53, lessonsOf()), false), 0);
}

TEST_F(BlockPlan, OpenCellsAreToldAsRunsOfUnitsAndWeeks)
{
    struct Case {
        const char *what;
        std::vector<BlockOpenCell> cells;
        std::vector<BlockOpenRun> runs;
    } cases[] = {
        {"one cell", {{21, 2, 3, 4}}, {{21, 21, 2, 3, 1}}},
        {"units of a day in three weeks",
         {{23, 2, 2, 4}, {21, 2, 2, 4}, {21, 2, 3, 4}, {22, 2, 2, 4}, {22, 2, 3, 4}, {23, 2, 3, 4}},
         {{21, 23, 2, 2, 2}}},
        // Week 24 is missing, and week 26 has other units: three runs.
        {"weeks apart and other units",
         {{23, 3, 2, 1}, {25, 3, 2, 1}, {26, 3, 2, 1}, {26, 3, 3, 1}, {21, 0, 0, 1}},
         {{21, 21, 0, 0, 1}, {23, 23, 3, 2, 1}, {25, 25, 3, 2, 1}, {26, 26, 3, 2, 2}}},
        {"a cell named twice counts once", {{21, 1, 1, 1}, {21, 1, 1, 1}}, {{21, 21, 1, 1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BlockOpenRun> runs = openRunsOf(c.cells);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); i++) {
            EXPECT_EQ(runs[i].firstWeek, c.runs[i].firstWeek) << i;
            EXPECT_EQ(runs[i].lastWeek, c.runs[i].lastWeek) << i;
            EXPECT_EQ(runs[i].day, c.runs[i].day) << i;
            EXPECT_EQ(runs[i].firstUnit, c.runs[i].firstUnit) << i;
            EXPECT_EQ(runs[i].unitCount, c.runs[i].unitCount) << i;
        }
    }
}
