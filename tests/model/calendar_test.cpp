/*
 * Checks the school-year calendar, whose start lives in the globals startDay, startMonth,
 * startYear and startWeekday set by setSchoolYearStart. Day-month pairs carry no year: their year
 * follows from where they fall after the start, and week numbers count from the Monday on or
 * before the start, wrapping after 52. The results are compared with std::chrono across many
 * years. The tests also cover parsing typed dates and week numbers, day arithmetic, and date
 * strings for the database. The fixture saves the start on construction and restores it in
 * TearDown.
 */
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono;

struct Calendar : ::testing::Test {
    // Captured before any test calls start, so it also shows the state the calendar had before
    // this test.
    int saved[4] = {startDay, startMonth, startYear, startWeekday};
    void TearDown() override
    {
        startDay = saved[0];
        startMonth = saved[1];
        startYear = saved[2];
        startWeekday = saved[3];
    }
    // ASSERT in a static helper only returns from the helper; the failure is still recorded on the
    // running test.
    static void start(int day, int month, int year) { ASSERT_EQ(setSchoolYearStart(day, month, year), 0); }
};

// iso_encoding gives Monday 1 to Sunday 7; subtracting 1 matches weekdayOfDate, so 1.1.1980, a
// Tuesday, gives 1.
int chronoWeekday(int day, int month, int year)
{
    // Monday 0 .. Sunday 6
    return static_cast<int>(weekday(sys_days(std::chrono::year(year) / month / day)).iso_encoding()) - 1;
}

TEST_F(Calendar, DefaultStateIsMondayThirdOctober2005)
{
    EXPECT_EQ(saved[0], 3);
    EXPECT_EQ(saved[1], 10);
    EXPECT_EQ(saved[2], 2005);
    EXPECT_EQ(saved[3], 0);
    EXPECT_EQ(weekdayOfDate(3, 10, 2005), 0);
}

TEST_F(Calendar, WeekdayForAnyYear)
{
    EXPECT_EQ(weekdayOfDate(1, 1, 1980), 1);
    EXPECT_EQ(weekdayOfDate(1, 1, 1900), 0);
    EXPECT_EQ(weekdayOfDate(29, 2, 2000), 1);
    // 1900 is not a leap year, and dates that do not exist give −1.
    EXPECT_EQ(weekdayOfDate(29, 2, 1900), -1);
    EXPECT_EQ(weekdayOfDate(31, 4, 2024), -1);
    EXPECT_EQ(weekdayOfDate(1, 13, 2024), -1);
    // The years cover the 100- and 400-year leap rules; every third day of each month is checked.
    for (int year : {1583, 1600, 1899, 1900, 1979, 1980, 2000, 2023, 2024, 2100, 2400})
        for (int month = 1; month <= 12; month++)
            for (int day = 1; day <= daysInMonth(year, month); day += 3)
                ASSERT_EQ(weekdayOfDate(day, month, year), chronoWeekday(day, month, year))
                    << day << "." << month << "." << year;
}

TEST_F(Calendar, MonthLengthsAndLeapYears)
{
    EXPECT_EQ(isLeapYear(2000), 1);
    EXPECT_EQ(isLeapYear(1900), 0);
    EXPECT_EQ(isLeapYear(2024), 1);
    EXPECT_EQ(isLeapYear(2025), 0);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
    EXPECT_EQ(daysInMonth(2023, 12), 31);
    EXPECT_EQ(daysInMonth(2023, 13), 0);
    EXPECT_EQ(daysInMonth(2023, 0), 0);
}

// Every date of several school years, leap and not, against the real
// calendar: week numbers, day counts and month lengths all follow from it.
TEST_F(Calendar, WeeksAndDayCountsMatchTheRealCalendar)
{
    struct Year {
        int day, month, year;
    } years[] = {{1, 10, 2007}, {1, 10, 2023}, {1, 10, 2024}, {1, 10, 2025}, {3, 10, 2005},
                 {15, 9, 2019}, {1, 1, 2025},  {1, 3, 2023},  {20, 2, 2024}};
    for (const Year &y : years) {
        start(y.day, y.month, y.year);
        sys_days first = sys_days(std::chrono::year(y.year) / y.month / y.day);
        for (int offset = 0; offset < 365; offset++) {
            year_month_day date(first + days(offset));
            int d = static_cast<int>(static_cast<unsigned>(date.day()));
            int m = static_cast<int>(static_cast<unsigned>(date.month()));
            // (The days of the start month before the start day fall a year
            // later; they never decide a month's length in a walk.)
            if (m != y.month || d >= y.day) {
                // The month's length for a day-month pair comes from the year the pair falls in
                // within this school year.
                ASSERT_EQ(daysInSchoolMonth(m), daysInMonth(static_cast<int>(date.year()), m));
            }
            ASSERT_EQ(daysSinceYearStart(d, m), offset) << d << "." << m << " of " << y.year;
            // Weeks count from the Monday on or before the start: for a Wednesday start (2),
            // offset 4 gives 6 / 7 = 0, week 1, and offset 5 gives 7 / 7 = 1, week 2. The % 52
            // wraps offset 364 of a Monday start to week 1.
            ASSERT_EQ(getWeekOfDate(d, m), (startWeekday + offset) / 7 % 52 + 1) << d << "." << m;
        }
    }
}

TEST_F(Calendar, KnownWeeksOfThreeSchoolYears)
{
    struct Case {
        int startYear;
        int day, month;  // a date
        int week;
        int monday, mondayMonth, sunday, sundayMonth;  // bounds of that week
    } cases[] = {
        {2007, 3, 3, 23, 3, 3, 9, 3},
        {2007, 29, 2, 22, 25, 2, 2, 3},
        {2023, 4, 3, 24, 4, 3, 10, 3},
        {2023, 29, 2, 23, 26, 2, 3, 3},
        {2023, 1, 10, 1, 25, 9, 1, 10},
        {2024, 3, 3, 23, 3, 3, 9, 3},
        {2024, 28, 2, 22, 24, 2, 2, 3},
    };
    for (const Case &c : cases) {
        start(1, 10, c.startYear);
        EXPECT_EQ(getWeekOfDate(c.day, c.month), c.week) << c.day << "." << c.month << "." << c.startYear;
        int fd = 0, fm = 0, ld = 0, lm = 0;
        EXPECT_EQ(getWeekBounds(c.week, &fd, &fm, &ld, &lm), 0);
        EXPECT_EQ(formatDayMonth(fd, fm) + formatDayMonth(ld, lm),
                  formatDayMonth(c.monday, c.mondayMonth) + formatDayMonth(c.sunday, c.sundayMonth))
            << c.startYear << " week " << c.week;
    }
    // A school year starting 1.10.2024 has its February in 2025, so 29.2. does not exist there;
    // the 2023 start reaches February 2024.
    start(1, 10, 2024);
    EXPECT_EQ(validateDayMonth(29, 2), DATE_WRONG_DAY);
    EXPECT_EQ(getWeekOfDate(29, 2), -1);
    start(1, 10, 2023);
    EXPECT_EQ(validateDayMonth(29, 2), DATE_OK);
}

TEST_F(Calendar, WednesdayAndMondayStarts)
{
    // Week 1 still begins on the Monday before the start, 29.9.
    start(1, 10, 2025);  // a Wednesday
    EXPECT_EQ(startWeekday, 2);
    EXPECT_EQ(getWeekOfDate(1, 10), 1);
    EXPECT_EQ(getWeekOfDate(5, 10), 1);
    EXPECT_EQ(getWeekOfDate(6, 10), 2);
    int fd = 0, fm = 0, ld = 0, lm = 0;
    getWeekBounds(1, &fd, &fm, &ld, &lm);
    EXPECT_EQ(formatDayMonth(fd, fm), "29.9.");
    EXPECT_EQ(formatDayMonth(ld, lm), "5.10.");

    start(1, 10, 2007);  // a Monday
    getWeekBounds(1, &fd, &fm, nullptr, nullptr);
    EXPECT_EQ(formatDayMonth(fd, fm), "1.10.");
    int d = 0, m = 0;
    // From Monday 1.10., 363 days later is offset 363: 363 / 7 = 51, week 52. Offset 364 gives 52
    // % 52 + 1 = week 1.
    addDays(1, 10, 363, &d, &m);
    EXPECT_EQ(getWeekOfDate(d, m), 52);
    addDays(1, 10, 364, &d, &m);
    EXPECT_EQ(getWeekOfDate(d, m), 1);
    EXPECT_EQ(getWeekBounds(0, &fd, &fm, &ld, &lm), -1);
    EXPECT_EQ(getWeekBounds(53, &fd, &fm, &ld, &lm), -1);
}

TEST_F(Calendar, DatesThatDoNotExistAreRefusedAtOnce)
{
    start(1, 10, 2023);
    struct Case {
        int day, month, check;
    } cases[] = {{31, 4, DATE_WRONG_DAY}, {30, 2, DATE_WRONG_DAY}, {0, 5, DATE_WRONG_DAY},
                 {32, 1, DATE_WRONG_DAY}, {1, 13, DATE_WRONG_MONTH}, {1, 0, DATE_WRONG_MONTH},
                 {-5, -5, DATE_WRONG_MONTH}, {2147483647, 2147483647, DATE_WRONG_MONTH}};
    for (const Case &c : cases) {
        EXPECT_EQ(validateDayMonth(c.day, c.month), c.check) << c.day << "." << c.month;
        EXPECT_EQ(daysSinceYearStart(c.day, c.month), -1) << c.day << "." << c.month;
        EXPECT_EQ(getWeekOfDate(c.day, c.month), -1) << c.day << "." << c.month;
        // On failure the out-parameters keep their values; 707 packs d = 7 and m = 7 into one
        // check.
        int d = 7, m = 7;
        EXPECT_EQ(addDays(c.day, c.month, 3, &d, &m), -1);
        EXPECT_EQ(subtractDays(c.day, c.month, 3, &d, &m), -1);
        EXPECT_EQ(d * 100 + m, 707);
    }
    // The calendar keeps its start when given one that does not exist.
    EXPECT_EQ(setSchoolYearStart(31, 9, 2024), -1);
    EXPECT_EQ(setSchoolYearStart(1, 13, 2024), -1);
    EXPECT_EQ(startYear, 2023);
}

TEST_F(Calendar, DayArithmetic)
{
    start(1, 10, 2023);
    int d = 0, m = 0;
    subtractDays(2, 1, 3, &d, &m);
    EXPECT_EQ(formatDayMonth(d, m), "30.12.");
    addDays(30, 12, 3, &d, &m);
    EXPECT_EQ(formatDayMonth(d, m), "2.1.");
    addDays(28, 2, 1, &d, &m);
    EXPECT_EQ(formatDayMonth(d, m), "29.2.");  // 2024 is a leap year
    subtractDays(1, 3, 1, &d, &m);
    EXPECT_EQ(formatDayMonth(d, m), "29.2.");
    addDays(1, 10, -1, &d, &m);
    EXPECT_EQ(formatDayMonth(d, m), "30.9.");
    // The school year from 1.10.2023 holds 29.2.2024 and so has 366 days; any multiple of 366
    // lands back on 1.10.
    addDays(1, 10, 366 * 1000000, &d, &m);  // the school year repeats; no long walk
    EXPECT_EQ(formatDayMonth(d, m), "1.10.");

    // The comparison follows school-year order, October first and September last, not calendar
    // order.
    EXPECT_EQ(isBeforeInSchoolYear(30, 9, 1, 10), 0);  // September ends the year
    EXPECT_EQ(isBeforeInSchoolYear(1, 10, 30, 9), 1);
    EXPECT_EQ(isBeforeInSchoolYear(31, 12, 1, 1), 1);
    EXPECT_EQ(isBeforeInSchoolYear(5, 3, 6, 3), 1);
    EXPECT_EQ(isBeforeInSchoolYear(6, 3, 6, 3), 0);

    // Ranges are inclusive, so a shared end week counts as overlap.
    EXPECT_EQ(rangesOverlap(1, 5, 5, 9), 1);
    EXPECT_EQ(rangesOverlap(1, 4, 5, 9), 0);
    EXPECT_EQ(rangesOverlap(6, 7, 1, 9), 1);
}

TEST_F(Calendar, TypedDatesAndWeeksParseCompletely)
{
    start(1, 10, 2024);
    struct Case {
        const char *text;
        int result;  // checkDateFieldText
        int day, month;
    } cases[] = {
        {"5.10.", DATE_OK, 5, 10},       {"5.10", DATE_OK, 5, 10},      {" 5 . 10 ", DATE_OK, 5, 10},
        {"28.2", DATE_OK, 28, 2},        {"5.", DATE_WRONG_MONTH, 0, 0}, {"5.x", DATE_WRONG_MONTH, 0, 0},
        {"5.10.x", DATE_WRONG_MONTH, 0, 0}, {"1.13", DATE_WRONG_MONTH, 0, 0}, {".", DATE_WRONG_MONTH, 0, 0},
        {"30.2", DATE_WRONG_DAY, 0, 2},  {"29.2.", DATE_WRONG_DAY, 0, 2}, {"31.4.", DATE_WRONG_DAY, 0, 4},
        {"x.5", DATE_WRONG_DAY, 0, 5},   {"0.5", DATE_WRONG_DAY, 0, 5},
        {"99999999999999.5", DATE_WRONG_DAY, 0, 5},
        {"12", DATE_OK, 0, 0},           {"1", DATE_OK, 0, 0},          {"52", DATE_OK, 0, 0},
        {"53", DATE_WRONG_WEEK, 0, 0},   {"0", DATE_WRONG_WEEK, 0, 0},  {"12abc", DATE_WRONG_WEEK, 0, 0},
        {"", DATE_WRONG_WEEK, 0, 0},     {"-3", DATE_WRONG_WEEK, 0, 0},
    };
    for (const Case &c : cases) {
        int month = 0;
        // A field is either day.month or a bare week number 1–52. For a wrong day, the month read
        // is passed out.
        EXPECT_EQ(checkDateFieldText(c.text, &month), c.result) << '"' << c.text << '"';
        if (c.result == DATE_WRONG_DAY) {
            EXPECT_EQ(month, c.month) << c.text;
        }
        if (c.result == DATE_OK && c.day > 0) {
            int d = 0, m = 0;
            EXPECT_EQ(parseDayMonth(c.text, &d, &m), DATE_OK);
            EXPECT_EQ(d, c.day);
            EXPECT_EQ(m, c.month);
        }
    }
    EXPECT_EQ(parseWeekNumber("12"), 12);
    EXPECT_EQ(parseWeekNumber("12abc"), -1);
    EXPECT_EQ(formatDayMonth(1, 10), "1.10.");
    // The week a field stands for.
    EXPECT_EQ(weekOfDateFieldText("12"), 12);
    // The start 1.10.2024 is a Tuesday (1): 5.10. is offset 4, (1 + 4) / 7 = 0, week 1; 7.10. is
    // offset 6, 7 / 7 = 1, week 2.
    EXPECT_EQ(weekOfDateFieldText("5.10."), 1);
    EXPECT_EQ(weekOfDateFieldText("7.10"), 2);
    EXPECT_EQ(weekOfDateFieldText("30.2"), -1);
    EXPECT_EQ(weekOfDateFieldText("53"), -1);
    EXPECT_EQ(weekOfDateFieldText(nullptr), -1);
}

TEST_F(Calendar, DatesForTheDatabase)
{
    start(1, 10, 2007);
    // 15.1. comes after the 1.10.2007 start, so it falls in 2008.
    EXPECT_EQ(formatDateForSql(15, 1), "2008/1/15");
    EXPECT_EQ(formatDateForSql(15, 10), "2007/10/15");
    EXPECT_EQ(weekStartDateForSql(1), "2007/10/1");
    // Week 52 of a Monday 1.10.2007 start ends 52 × 7 − 1 = 363 days later, on 28.9.2008.
    EXPECT_EQ(weekEndDateForSql(52), "2008/9/28");

    // 24.9. comes after 1.10. in school-year order, so it falls in 2024, while week 1 begins in
    // 2023.
    start(1, 10, 2023);  // Sunday: week 1 starts on 25.9.
    EXPECT_EQ(weekStartDateForSql(1), "2023/9/25");
    EXPECT_EQ(formatDateForSql(24, 9), "2024/9/24");

    // A January start whose week 1 begins in December.
    start(1, 1, 2025);
    EXPECT_EQ(weekStartDateForSql(1), "2024/12/30");
    EXPECT_EQ(formatDateForSql(15, 1), "2025/1/15");
    EXPECT_EQ(formatDateForSql(15, 12), "2025/12/15");
}

TEST(SchoolYearSettings, Defaults)
{
    setDefaultSchoolYearSettings();
    // Only a lower bound is checked for the year; the semester dates are exact.
    EXPECT_GE(schoolYear, 2024);
    EXPECT_EQ(formatDayMonth(winterFromDay, winterFromMonth), "1.10.");
    EXPECT_EQ(formatDayMonth(winterToDay, winterToMonth), "15.1.");
    EXPECT_EQ(formatDayMonth(summerFromDay, summerFromMonth), "15.2.");
    EXPECT_EQ(formatDayMonth(summerToDay, summerToMonth), "31.5.");
}

} // namespace
