/*
 * Tests the table of miscellaneous options, which points at global settings, along with the start
 * and end time labels. setDefaultMiscSettings writes the defaults, and checkMiscSettings puts any
 * out-of-range value back to its default. Because every setting is global, each test ends by
 * restoring the defaults for the tests after it.
 */
#include "model/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values are read through each entry's pointer in table order, so every expected vector
// follows the order of miscOptions.
std::vector<int> allOptions()
{
    std::vector<int> values;
    for (const MiscOption &option : miscOptions)
        values.push_back(*option.value);
    return values;
}

TEST(Options, DefaultsInFileOrder)
{
    // Starting from non-default values shows that the reset overwrites them.
    viewMode = 2;
    optIterations = 7;
    setDefaultMiscSettings();
    EXPECT_EQ(allOptions(), (std::vector<int>{0, 30, 2, 9, 0, 13, 0, 1, 100, 0, 0, 0}));
}

TEST(Options, OutOfRangeValuesTakeTheirDefaults)
{
    setDefaultMiscSettings();
    viewMode = 3;
    defaultSeats = -1;
    primaryFromUnit = 30;
    primaryToUnit = 29;
    secondaryFromUnit = -2147483647 - 1;
    secondaryToUnit = 12;
    lecturerMode = 1;
    useTimeline = 0;
    optIterations = -5;
    printSaturdays = 1;
    genSaturdays = 1;
    quickInsert = 1;
    checkMiscSettings();
    // Traced: viewMode 3 becomes 0, seats -1 become 30, a first unit of 30 becomes 2, and INT_MIN
    // becomes 0, while 29, 12 and the switch values are kept; iterations of -5 become 100.
    EXPECT_EQ(allOptions(), (std::vector<int>{0, 30, 2, 29, 0, 12, 1, 0, 100, 1, 1, 1}));

    // A backward range stays: the options screen shows it and refuses it.
    primaryFromUnit = 9;
    primaryToUnit = 2;
    checkMiscSettings();
    EXPECT_EQ(primaryFromUnit, 9);
    EXPECT_EQ(primaryToUnit, 2);
    // For the first option, 1 is accepted as it is, while -1 falls back to the default 0.
    EXPECT_EQ(checkedOptionValue(0, 1), 1);
    EXPECT_EQ(checkedOptionValue(0, -1), 0);
    setDefaultMiscSettings();
}

// The on/off switches are on for every value but 0, as every reader of
// them asks; only the other options fall back to their defaults.
TEST(Options, SwitchesHoldingAnotherNumberReadAsOn)
{
    struct Case {
        int value;
        int expected;
    };
    // The cases include the int extremes, to show that any non-zero value reads as on.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {2147483647, 1}, {-2147483647 - 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        setDefaultMiscSettings();
        lecturerMode = useTimeline = printSaturdays = genSaturdays = quickInsert = c.value;
        checkMiscSettings();
        // The tutor-name mode shows first names for 1 alone.
        EXPECT_EQ(allOptions(), (std::vector<int>{0, 30, 2, 9, 0, 13, c.value == 1, c.expected, 100, c.expected,
                                                  c.expected, c.expected}));
    }
    setDefaultMiscSettings();
}

TEST(TimeLabels, DefaultsAndCutAtFiveCharacters)
{
    setDefaultTimeLabels();
    // The labels start at 07:00 and step by half an hour, so unit 29 ends at 22:00.
    EXPECT_STREQ(startTimeLabels[0], "07:00");
    EXPECT_STREQ(endTimeLabels[0], "07:30");
    EXPECT_STREQ(startTimeLabels[2], "08:00");
    EXPECT_STREQ(endTimeLabels[2], "08:30");
    EXPECT_STREQ(startTimeLabels[29], "21:30");
    EXPECT_STREQ(endTimeLabels[29], "22:00");
    for (int unit = 0; unit + 1 < TIME_LABEL_UNITS; unit++)
        EXPECT_STREQ(endTimeLabels[unit], startTimeLabels[unit + 1]);

    setTimeLabel(startTimeLabels[3], "8h30 and more");
    // Only the first five characters are kept, the space included.
    EXPECT_STREQ(startTimeLabels[3], "8h30 ");
    setTimeLabel(startTimeLabels[3], "ab");
    EXPECT_STREQ(startTimeLabels[3], "ab");
    // A null text leaves an empty label.
    setTimeLabel(startTimeLabels[3], nullptr);
    EXPECT_STREQ(startTimeLabels[3], "");
    EXPECT_STREQ(startTimeLabels[4], "09:00");  // the neighbour is untouched
    setDefaultTimeLabels();
}

} // namespace
