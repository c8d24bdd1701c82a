// What a completed run leaves without a place, as the run reports it,
// against a count made from the year afterwards: generated years with
// narrow optimiser hours, locked lessons, modular courses and lessons whose
// turn part is gone, so lessons go missing for every reason there is.
#include "optfixture.h"

#include "bench/support/yeargen.h"
#include "support/unplacedcount.h"

#include <cstdint>
#include <string>

namespace {

class OptUnplaced : public OptYear {};

} // namespace

TEST_F(OptUnplaced, TheRunsCountEqualsACountFromTheYear)
{
    struct Case {
        std::uint32_t seed;
        int from, to;  // the optimiser's hours, primary and secondary alike
    } cases[] = {{21, 2, 4}, {22, 0, 29}, {23, 10, 13}, {24, 2, 4}};
    int years = 0, withUnplaced = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", units " + std::to_string(c.from) + "-" +
                     std::to_string(c.to));
        freeDataModel();
        allocDataModel();
        generateYear(scaledYearSize(capacityYearSize(), 0.04), c.seed);
        optIterations = 3;
        primaryFromUnit = secondaryFromUnit = c.from;
        primaryToUnit = secondaryToUnit = c.to;
        for (int i = 0; i < scheduleEntityCount; i += 9)
            scheduleEntityArray[i].locked = 1;
        for (int k = 0; k < courseMap.count; k += 7)
            static_cast<Course *>(GetElementByIndex(&courseMap, k))->type = MODULAR_COURSE;
        for (int i = 4; i < scheduleEntityCount; i += 13)
            scheduleEntityArray[i].turn_part_id = 900000 + i;

        OptRunResult result;
        ASSERT_EQ(runWithSeed(c.seed, &result), OPT_RUN_COMPLETED);
        const UnplacedCount counted = countUnplacedFromTheYear();
        EXPECT_EQ(result.unplaced.lessons, counted.lessons);
        EXPECT_EQ(result.unplaced.hours, counted.hours);
        EXPECT_EQ(result.unplaced.turnParts, counted.turnParts);
        // The count is never below what the run removed without a new place.
        EXPECT_GE(result.unplaced.lessons, result.dropped.lessons > 0 ? 1 : 0);
        years++;
        withUnplaced += counted.lessons > 0;
    }
    EXPECT_EQ(years, 4);
    EXPECT_GE(withUnplaced, 2);
}
