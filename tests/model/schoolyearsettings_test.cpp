// The school-year settings as typed: every field must be a real date of the
// new school year, each semester must not end before it starts, and a
// refused entry stores nothing.
#include "model/schoolyearsettings.h"

#include <gtest/gtest.h>

#include "model/calendar.h"

namespace {

// Tests how typed school-year settings are read, checked and stored. readSchoolYearSettings turns
// the text fields into a SchoolYearSettings and fills a SchoolYearProblem that names the refused
// field, the month length or the last allowed date. Only storeSchoolYearSettings, called after a
// successful read, changes the global year, semester dates and week numbering.
// checkSchoolYearField checks one field against the typed year and start. The fixture resets the
// globals to a 2025/26 year that starts on 1.10., so every test begins from the same calendar in
// force.
class SchoolYear : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are shared globals, so each test resets them. Otherwise a store in one test would
        // change the expectations of the next.
        schoolYear = 2025;
        winterFromDay = 1;
        winterFromMonth = 10;
        winterToDay = 15;
        winterToMonth = 1;
        summerFromDay = 15;
        summerFromMonth = 2;
        summerToDay = 31;
        summerToMonth = 5;
        // This makes 1.10.2025 fall in week 1 of the calendar in force. The later getWeekOfDate(1,
        // 10) == 1 check relies on it.
        setSchoolYearStart(1, 10, 2025);
    }
};

}  // namespace

TEST_F(SchoolYear, EveryFieldIsReadInFull)
{
    struct Case {
        const char *what;
        int year;
        std::string fields[SCHOOL_YEAR_FIELD_COUNT];
        int result;
        // The field is -1 when no single field is blamed, both on success and when the year itself
        // is refused.
        int field;
        // The days value is the month length reported with DATE_WRONG_DAY, such as 30 for April or
        // 28 for February of a common year. It is 0 for every other result.
        int days;
        // These default to 0, so only the week-52 cases give an expected last date. Each other
        // case also checks that the problem reports no date.
        int lastDay = 0, lastMonth = 0;  // the end of week 52, for a date after it
    } cases[] = {
        {"the defaults", 2025, {"1.10.", "15.1.", "15.2.", "31.5."}, 0, -1, 0},
        {"without trailing dots", 2025, {"1.10", "15.1", "15.2", "31.5"}, 0, -1, 0},
        // A field without a dot holds no day.month at all, which the message says.
        {"a bare week number", 2025, {"12", "15.1.", "15.2.", "31.5."}, SCHOOL_DATE_NOT_DAY_MONTH, WINTER_FROM_FIELD,
         0},
        {"no month", 2025, {"1.10.", "15.", "15.2.", "31.5."}, DATE_WRONG_MONTH, WINTER_TO_FIELD, 0},
        {"month 13", 2025, {"1.10.", "15.1.", "15.13.", "31.5."}, DATE_WRONG_MONTH, SUMMER_FROM_FIELD, 0},
        {"31 April", 2025, {"1.10.", "15.1.", "15.2.", "31.4."}, DATE_WRONG_DAY, SUMMER_TO_FIELD, 30},
        {"trailing text", 2025, {"1.10.x", "15.1.", "15.2.", "31.5."}, DATE_WRONG_MONTH, WINTER_FROM_FIELD, 0},
        {"empty", 2025, {"1.10.", "15.1.", "", "31.5."}, SCHOOL_DATE_NOT_DAY_MONTH, SUMMER_FROM_FIELD, 0},
        {"winter ends before it starts", 2025, {"10.10.", "5.10.", "15.2.", "31.5."}, SEMESTER_WRONG_ORDER,
         WINTER_TO_FIELD, 0},
        {"summer ends before it starts", 2025, {"1.10.", "15.1.", "15.6.", "31.5."}, SEMESTER_WRONG_ORDER,
         SUMMER_TO_FIELD, 0},
        {"a one-day semester", 2025, {"1.10.", "1.10.", "15.2.", "15.2."}, 0, -1, 0},
        {"year out of range", 12, {"1.10.", "15.1.", "15.2.", "31.5."}, SCHOOL_YEAR_OUT_OF_RANGE, -1, 0},
        // Week 52 of 2026/27 from 1.10. (a Thursday) ends on Sunday
        // 26.9.2027; from 1.9. (a Tuesday) on Sunday 29.8.2027. The year in
        // force (2025/26) has a February of 28 days.
        {"summer ends on the last Sunday of week 52", 2026, {"1.10.", "15.1.", "15.2.", "26.9."}, 0, -1, 0},
        {"summer ends the day after", 2026, {"1.10.", "15.1.", "15.2.", "27.9."}, SCHOOL_DATE_AFTER_WEEK_52,
         SUMMER_TO_FIELD, 0, 26, 9},
        {"summer ends the day before the start", 2026, {"1.10.", "15.1.", "15.2.", "30.9."},
         SCHOOL_DATE_AFTER_WEEK_52, SUMMER_TO_FIELD, 0, 26, 9},
        {"a start on 1.9. and an end on 31.8.", 2026, {"1.9.", "15.1.", "15.2.", "31.8."},
         SCHOOL_DATE_AFTER_WEEK_52, SUMMER_TO_FIELD, 0, 29, 8},
        {"a start on 1.9. and an end on 29.8.", 2026, {"1.9.", "15.1.", "15.2.", "29.8."}, 0, -1, 0},
        {"a summer wholly after week 52", 2026, {"1.10.", "15.1.", "28.9.", "29.9."}, SCHOOL_DATE_AFTER_WEEK_52,
         SUMMER_FROM_FIELD, 0, 26, 9},
        {"a winter that ends after week 52", 2026, {"1.10.", "29.9.", "15.2.", "31.5."},
         SCHOOL_DATE_AFTER_WEEK_52, WINTER_TO_FIELD, 0, 26, 9},
        // 29.2. into a leap year and out of it, also with a January start
        // (February then lies in the start year).
        {"29.2. of 2028 while 2026 is in force", 2027, {"1.10.", "15.1.", "15.2.", "29.2."}, 0, -1, 0},
        {"29.2. of 2027", 2026, {"1.10.", "15.1.", "29.2.", "31.5."}, DATE_WRONG_DAY, SUMMER_FROM_FIELD, 28},
        {"29.2. in a January start's own leap year", 2028, {"10.1.", "29.2.", "1.3.", "31.5."}, 0, -1, 0},
        {"29.2. in a January start's own common year", 2027, {"10.1.", "29.2.", "1.3.", "31.5."}, DATE_WRONG_DAY,
         WINTER_TO_FIELD, 28},
        {"30.2. never", 2027, {"1.10.", "15.1.", "15.2.", "30.2."}, DATE_WRONG_DAY, SUMMER_TO_FIELD, 29},
        {"a cleared start", 2026, {"", "15.1.", "15.2.", "31.5."}, SCHOOL_DATE_NOT_DAY_MONTH, WINTER_FROM_FIELD, 0},
        {"a cleared end", 2026, {"1.10.", "", "15.2.", "31.5."}, SCHOOL_DATE_NOT_DAY_MONTH, WINTER_TO_FIELD, 0},
        {"day 32", 2026, {"1.10.", "32.1.", "15.2.", "31.5."}, DATE_WRONG_DAY, WINTER_TO_FIELD, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declaring both inside the loop gives each case a fresh object, so a result left over
        // from an earlier case cannot satisfy the checks.
        SchoolYearSettings settings;
        SchoolYearProblem problem;
        EXPECT_EQ(readSchoolYearSettings(c.year, c.fields, settings, problem), c.result);
        EXPECT_EQ(problem.field, c.field);
        EXPECT_EQ(problem.days, c.days);
        EXPECT_EQ(problem.lastDay, c.lastDay);
        EXPECT_EQ(problem.lastMonth, c.lastMonth);
    }
    // Nothing was stored on the way.
    EXPECT_EQ(schoolYear, 2025);
    // Many cases were refused and none was stored. The unchanged year and summer end therefore
    // show that reading alone writes no global.
    EXPECT_EQ(summerToDay, 31);
}

TEST_F(SchoolYear, TheNewYearsCalendarDecidesFebruary)
{
    // 2023/24 holds a 29 February, which the school year in force accepts;
    // 2024/25 does not, so moving the year there refuses it.
    setSchoolYearStart(1, 10, 2023);
    std::string fields[SCHOOL_YEAR_FIELD_COUNT] = {"1.10.", "15.1.", "15.2.", "29.2."};
    SchoolYearSettings settings;
    SchoolYearProblem problem;
    EXPECT_EQ(readSchoolYearSettings(2023, fields, settings, problem), 0);
    // Typed year 2024 places February in 2025, which has 28 days. The refusal blames the summer
    // end and reports 28.
    EXPECT_EQ(readSchoolYearSettings(2024, fields, settings, problem), DATE_WRONG_DAY);
    EXPECT_EQ(problem.field, SUMMER_TO_FIELD);
    EXPECT_EQ(problem.days, 28);
}

TEST_F(SchoolYear, StoringMovesWeekOneAndARefusalStoresNothing)
{
    std::string bad[SCHOOL_YEAR_FIELD_COUNT] = {"3.9.", "15.1.", "15.2.", "12"};
    SchoolYearSettings settings;
    SchoolYearProblem problem;
    // The bare "12" has no dot, so the read fails. The checks below show the year, the winter
    // start month and week 1 all kept their old values.
    ASSERT_NE(readSchoolYearSettings(2026, bad, settings, problem), 0);
    EXPECT_EQ(schoolYear, 2025);
    EXPECT_EQ(winterFromMonth, 10);
    EXPECT_EQ(getWeekOfDate(1, 10), 1);

    std::string good[SCHOOL_YEAR_FIELD_COUNT] = {"1.9.", "20.1.", "10.2.", "30.6."};
    ASSERT_EQ(readSchoolYearSettings(2026, good, settings, problem), 0);
    // The settings come from the successful read just above; storing a refused read is never tried
    // here.
    ASSERT_EQ(storeSchoolYearSettings(settings), 0);
    EXPECT_EQ(schoolYear, 2026);
    EXPECT_EQ(winterFromDay, 1);
    EXPECT_EQ(winterFromMonth, 9);
    EXPECT_EQ(summerToMonth, 6);
    EXPECT_EQ(startYear, 2026);
    EXPECT_EQ(getWeekOfDate(1, 9), 1);
    // Weeks run Monday to Sunday. With 1.9. a Tuesday, week 1 ends on Sunday 6.9., and 8.9. starts
    // week 2.
    EXPECT_EQ(getWeekOfDate(8, 9), 2);  // 1.9.2026 is a Tuesday: its week ends on Sunday 6.9.
    int day = 0, month = 0;
    // Week 1 begins on Monday 31.8., the day before the 1.9. start. The null pointers skip the
    // week's end date.
    getWeekBounds(1, &day, &month, nullptr, nullptr);
    EXPECT_EQ(day, 31);
    EXPECT_EQ(month, 8);
}

TEST_F(SchoolYear, AFieldLeftIsCheckedAgainstTheTypedYearAndStart)
{
    struct Case {
        const char *what;
        int year;
        const char *start;
        int field;
        const char *text;
        int result;
        int days;
    } cases[] = {
        {"29.2. of the coming leap year", 2027, "1.10.", SUMMER_TO_FIELD, "29.2.", 0, 0},
        {"29.2. of a common year", 2026, "1.10.", SUMMER_TO_FIELD, "29.2.", DATE_WRONG_DAY, 28},
        {"after week 52 of the typed start", 2026, "1.10.", SUMMER_TO_FIELD, "30.9.", SCHOOL_DATE_AFTER_WEEK_52, 0},
        // With no start to count from, the weeks wait for OK.
        {"after week 52, no start typed", 2026, "", SUMMER_TO_FIELD, "30.9.", 0, 0},
        {"the start itself", 2027, "29.2.", WINTER_FROM_FIELD, "10.1.", 0, 0},
        {"a cleared field", 2026, "1.10.", WINTER_TO_FIELD, "", SCHOOL_DATE_NOT_DAY_MONTH, 0},
        {"a bare week", 2026, "1.10.", WINTER_TO_FIELD, "12", SCHOOL_DATE_NOT_DAY_MONTH, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SchoolYearProblem problem;
        // The field is checked against the typed year and start text rather than the stored
        // globals. The "no start typed" case shows that without a start, the week-52 limit is not
        // applied.
        EXPECT_EQ(checkSchoolYearField(c.year, c.start, c.field, c.text, problem), c.result);
        // The problem's code is expected to match the return value, including 0 on success.
        EXPECT_EQ(problem.code, c.result);
        EXPECT_EQ(problem.days, c.days);
    }
}
