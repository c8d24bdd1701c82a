#include "model/durationdetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Plan {
    DurationDetail d{};
    ~Plan() { freeDurationDetail(&d); }
    std::string stored() const { return formatDurStr(&d); }
};

TEST(HoursPlan, AddWeeksExtendsOrStartsEntries)
{
    Plan p;
    EXPECT_EQ(addDurationWeeks(&p.d, 1, 3, "2"), 0);
    EXPECT_EQ(p.d.capacity, 3);
    EXPECT_EQ(addDurationWeeks(&p.d, 4, 5, "2+1"), 0);
    EXPECT_EQ(p.stored(), "1-3:2,4-5:2+1");
    EXPECT_EQ(addDurationWeek(&p.d, 5, "2+1"), -1);
    EXPECT_EQ(addDurationWeek(&p.d, 9, "2+1"), 0);  // a gap starts a new entry
    EXPECT_EQ(addDurationWeek(&p.d, 10, "3"), 0);
    EXPECT_EQ(p.d.count, 4);
    EXPECT_GE(p.d.capacity, 4);  // grew past the first 3
    EXPECT_EQ(p.stored(), "1-3:2,4-5:2+1,9-9:2+1,10-10:3");

    // Texts that add nothing and are no error.
    for (const char *nothing : {"0", "02", "", static_cast<const char *>(nullptr)})
        EXPECT_EQ(addDurationWeek(&p.d, 20, nothing), 0);
    EXPECT_EQ(p.d.count, 4);

    // Weeks outside 0..52 are refused, before any loop runs over them.
    EXPECT_EQ(addDurationWeek(&p.d, 53, "2"), -1);
    EXPECT_EQ(addDurationWeeks(&p.d, 20, 2000000000, "2"), -1);
    EXPECT_EQ(addDurationWeeks(&p.d, -2000000000, 52, "2"), -1);
    EXPECT_EQ(p.d.count, 4);
    EXPECT_EQ(addDurationWeeks(&p.d, 12, 10, "2"), 0);  // first after last: nothing
    EXPECT_EQ(p.d.count, 4);
}

// A range of weeks is taken at once; it must leave the plan as adding its
// weeks one by one does, refusals included.
TEST(HoursPlan, RangeOfWeeksAsWeekByWeek)
{
    struct Step {
        int first, last;
        const char *hours;
    } steps[] = {
        {1, 3, "2"},    // a new entry
        {4, 6, "2"},    // continues it
        {5, 8, "2"},    // overlaps: refused at its first week
        {7, 7, "3"},    // a new text starts a new entry
        {9, 12, "02"},  // adds nothing
        {9, 9, ""},
        {10, 12, "3"},  // after a gap
        {13, 52, "3"},  // continues to the last week
        {0, 0, "5"},    // before the last entry: refused
    };
    Plan ranges, weeks;
    for (const Step &step : steps) {
        SCOPED_TRACE(std::to_string(step.first) + "-" + std::to_string(step.last) + ":" + step.hours);
        int weekByWeek = 0;
        for (int week = step.first; week <= step.last && weekByWeek == 0; week++)
            weekByWeek = addDurationWeek(&weeks.d, week, step.hours);
        EXPECT_EQ(addDurationWeeks(&ranges.d, step.first, step.last, step.hours), weekByWeek);
        EXPECT_EQ(ranges.stored(), weeks.stored());
    }
    EXPECT_EQ(ranges.stored(), "1-6:2,7-7:3,10-52:3");
}

TEST(HoursPlan, LookupsAndSums)
{
    Plan p;
    parseDurStr(&p.d, "1-15:2+2,16-20:3");
    EXPECT_EQ(getTotalHours(&p.d), 75);
    int first = 0, last = 0;
    EXPECT_STREQ(findDurationEntry(&p.d, 16, &first, &last), "3");
    EXPECT_EQ(first, 16);
    EXPECT_EQ(last, 20);
    EXPECT_EQ(findDurationEntry(&p.d, 21, &first, &last), nullptr);
    EXPECT_EQ(findDurationEntry(nullptr, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(getHoursForWeek(&p.d, 3), 4);
    EXPECT_EQ(getHoursForWeek(&p.d, 30), 0);
    EXPECT_STREQ(getHoursTextForWeek(&p.d, 1), "2+2");
}

TEST(HoursPlan, HoursTextValue)
{
    struct Case {
        const char *text;
        int sum;    // parseHoursSum(text, 0)
        int value;  // getHoursValue(text)
    } cases[] = {
        {"2+2", 4, 4},     {" 3 + 1 ", 4, 4}, {"2+", 2, 2},     {"", 0, 0},
        {"+2", -1, 0},     {"2++3", -1, 0},   {"2 3", -1, 0},   {"2h", -1, 0},
        {"999", 999, 999}, {"1000", -1, 0},   {"99999999999999999999", -1, 0},
        {"999+999+999+999+999+999+999+999+999+999+999", -1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(parseHoursSum(c.text, 0), c.sum) << c.text;
        EXPECT_EQ(getHoursValue(c.text), c.value) << c.text;
    }
    EXPECT_EQ(parseHoursSum("2+2", 5), 9);
    // A sum carried in from outside is held to the same bound, never overflowed.
    EXPECT_EQ(parseHoursSum("1", 2147483647), -1);
    EXPECT_EQ(parseHoursSum("", MAX_HOURS_SUM + 1), -1);
    EXPECT_EQ(getHoursValue(nullptr), 0);

    // A malformed text stored in a plan counts 0, never a negative total.
    Plan p;
    addDurationWeeks(&p.d, 1, 10, "2x");
    addDurationWeeks(&p.d, 11, 12, "3");
    EXPECT_EQ(getTotalHours(&p.d), 6);
}

TEST(HoursPlan, SplitIntoLessonLengths)
{
    struct Case {
        const char *text;
        std::vector<int> lengths;
    } cases[] = {
        {"2+2", {2, 2}}, {"3", {3}}, {"2+0", {2}}, {"2+", {2}}, {" 1 + 2 +3", {1, 2, 3}},
        {"0", {}},       {"", {}},   {"2x", {}},   {nullptr, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitHoursText(c.text), c.lengths) << (c.text ? c.text : "(null)");
}

TEST(HoursPlan, StoredFormRoundTripAndCopy)
{
    Plan p;
    EXPECT_EQ(p.stored(), "");
    parseDurStr(&p.d, "1-15:2+2,16-20:3,0-0:x");  // week 0 after 20 is refused, silently
    EXPECT_EQ(p.stored(), "1-15:2+2,16-20:3");
    Plan copy;
    parseDurStr(&copy.d, "1-1:9");
    copyDurationDetail(&copy.d, &p.d);
    EXPECT_EQ(copy.stored(), p.stored());
    EXPECT_NE(copy.d.entries[0].hours, p.d.entries[0].hours);  // texts duplicated
    copyDurationDetail(&copy.d, &copy.d);                      // self copy keeps it
    EXPECT_EQ(copy.stored(), p.stored());

    // A modular course's single week-0 entry.
    Plan modular;
    parseDurStr(&modular.d, "0-0:30");
    EXPECT_EQ(modular.stored(), "0-0:30");
    EXPECT_EQ(formatDurationText(&modular.d, 0, 0), "30");
}

TEST(HoursPlan, StoredFormWithUnreadableWeeksIsSkippedWithOneLine)
{
    struct Case {
        const char *text;
        const char *kept;
    } cases[] = {
        {"1-x:2", ""},
        {"1-5:2,6-99:3,7-8:4", "1-5:2,7-8:4"},
        {"1-2000000000:2", ""},
        {"2+2", ""},           // hours before any weeks
        {"-5-3:2", ""},
        {"1-3-4:2", ""},
    };
    for (const Case &c : cases) {
        Plan p;
        testing::internal::CaptureStdout();
        parseDurStr(&p.d, c.text);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(p.stored(), c.kept) << c.text;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.text << ": " << out;
    }
    Plan clean;
    testing::internal::CaptureStdout();
    parseDurStr(&clean.d, "1-3:2,");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(clean.stored(), "1-3:2");
}

TEST(HoursPlan, PlannerInput)
{
    Plan p;
    EXPECT_EQ(parseDurationInput(&p.d, "3", 1, 15), 0);
    EXPECT_EQ(p.stored(), "1-15:3");
    EXPECT_EQ(formatDurationText(&p.d, 1, 15), "3");

    EXPECT_EQ(parseDurationInput(&p.d, "1-10:2,11:4", 1, 15), 0);
    EXPECT_EQ(p.stored(), "1-10:2,11-11:4");
    EXPECT_EQ(formatDurationText(&p.d, 1, 15), "1-10:2,11:4");

    // A segment whose first week is after its last adds nothing and is fine.
    Plan q;
    EXPECT_EQ(parseDurationInput(&q.d, "12-10:2,13:1", 1, 15), 0);
    EXPECT_EQ(q.stored(), "13-13:1");

    const char *refused[] = {
        "1-10:2,5-12:2",  // weeks already planned
        "1-10:x", "0", "", "x", "1-x:2", "1-10x:2", "5.:2", ":2", "1-10:", "-1:2", "1-:2",
        "1:2:3", "1-10:2,,11:2", "1-53:2", "53:2", "1-99999999999:2", "1-10:2000", "1:0",
    };
    for (const char *text : refused) {
        EXPECT_EQ(parseDurationInput(&p.d, text, 1, 15), -1) << text;
        EXPECT_EQ(p.stored(), "1-10:2,11-11:4") << text;
    }
    // The part's own weeks are checked too.
    EXPECT_EQ(parseDurationInput(&p.d, "2", 1, 60), -1);
    EXPECT_EQ(p.stored(), "1-10:2,11-11:4");
}

} // namespace
