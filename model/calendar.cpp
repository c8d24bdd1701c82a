/*
 * Keeps the school-year settings and the week calendar's start date as globals, and derives the
 * rest from them: school-month lengths, day counts from the start, weeks 1..52, date arithmetic
 * inside the yearly cycle, and the parsing of day-month and week fields. Month lengths come from
 * daysInSchoolMonth, which puts the months from the start month on in the start year and the
 * others in the next year, so February's length follows the year that holds it. setSchoolYearStart
 * changes the four start fields together; until it runs they hold Monday 3.10.2005. The day-count
 * conversions serve the functions that take an explicit year.
 */
#include "model/calendar.h"

#include <cstring>
#include <ctime>

namespace {
int currentCalendarYear();
}

// Runs at static initialisation, so currentCalendarYear is declared in the unnamed namespace above
// to be usable here before its definition.
int schoolYear = currentCalendarYear();
int winterFromDay = 1, winterFromMonth = 10, winterToDay = 15, winterToMonth = 1;
int summerFromDay = 15, summerFromMonth = 2, summerToDay = 31, summerToMonth = 5;

// startWeekday must agree with the start date. setSchoolYearStart always sets all four fields
// together, after checking the date.
int startDay = 3, startMonth = 10, startYear = 2005;
int startWeekday = 0;

namespace {

int currentCalendarYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r counts tm_year from 1900, hence the addition below.
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Days since 1.1.1970 of a proleptic Gregorian date (any year): the era
// arithmetic keeps it exact for years before 1970 as well.
long long daysFromCivil(long long year, int month, int day)
{
    // January and February count with the previous year, so the year starts in March and a leap
    // day falls at its end. In the day-of-year formula below, April gives (153 * 1 + 2) / 5 = 31,
    // which is March's 31 days.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so that negative years also fall into the right 400-year era of 146097 days.
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    long long dayOfYear = (153LL * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The date of a day count of daysFromCivil.
void civilFromDays(long long days, int *day, int *month)
{
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long dayOfEra = days - era * 146097;
    // The year is only an intermediate step here. Callers get day and month.
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long long mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
}

int nextMonth(int month)
{
    return month == 12 ? 1 : month + 1;
}

int previousMonth(int month)
{
    return month == 1 ? 12 : month - 1;
}

int schoolYearLength()
{
    // Each month is counted with the year it falls in, so the total is 366 only when the school
    // year's February is a leap one. For a start in October 2005, February 2006 gives 365.
    int days = 0;
    for (int month = 1; month <= 12; month++)
        days += daysInSchoolMonth(month);
    return days;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void skipSpaces(const char *&p)
{
    while (*p == ' ' || *p == '\t')
        p++;
}

// A run of digits after optional spaces; false when none. Large values are
// capped (they are refused by the range checks anyway), so no overflow.
bool readNumber(const char *&p, int &value)
{
    skipSpaces(p);
    if (!isDigit(*p))
        return false;
    value = 0;
    // Digits past the cap are still consumed but ignored, so the value stays at most 999999, and
    // the whole run is read either way.
    while (isDigit(*p)) {
        if (value < 100000)
            value = value * 10 + (*p - '0');
        p++;
    }
    skipSpaces(p);
    return true;
}

void mondayOfWeekOne(int *day, int *month)
{
    // The start date minus its weekday (0 = Monday). A Wednesday start, 5.10. with weekday 2,
    // gives Monday 3.10.
    subtractDays(startDay, startMonth, startWeekday, day, month);
}

std::string sqlDate(long long year, int month, int day)
{
    return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

} // namespace

void setDefaultSchoolYearSettings()
{
    // The week calendar's start fields are left alone; only the settings are reset.
    schoolYear = currentCalendarYear();
    winterFromDay = 1;
    winterFromMonth = 10;
    winterToDay = 15;
    winterToMonth = 1;
    summerFromDay = 15;
    summerFromMonth = 2;
    summerToDay = 31;
    summerToMonth = 5;
}

int setSchoolYearStart(int day, int month, int year)
{
    // weekdayOfDate also checks that the date exists, so a refused date leaves all four start
    // fields unchanged.
    int weekday = weekdayOfDate(day, month, year);
    if (weekday < 0)
        return -1;
    startDay = day;
    startMonth = month;
    startYear = year;
    startWeekday = weekday;
    return 0;
}

int weekdayOfDate(int day, int month, int year)
{
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return -1;
    // 1.1.1970 was a Thursday (weekday 3).
    long long days = daysFromCivil(year, month, day);
    // The second modulo keeps the result in 0..6 for days before 1970. 31.12.1969 gives days -1:
    // (2 % 7 + 7) % 7 = 2, a Wednesday.
    return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

int isLeapYear(int year)
{
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

int daysInMonth(int year, int month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        // A month of 0 days makes validateDayMonth refuse every day of it.
        return 0;
    }
}

int daysInSchoolMonth(int month)
{
    // February after an October start is in the following calendar year.
    return daysInMonth(month >= startMonth ? startYear : startYear + 1, month);
}

int isBeforeInSchoolYear(int day1, int month1, int day2, int month2)
{
    // The start month is position 1 and the month before it position 12:
    // the school year ends with that month, it does not begin with it.
    int position1 = (12 - startMonth + month1) % 12 + 1;
    int position2 = (12 - startMonth + month2) % 12 + 1;
    if (position1 != position2)
        return position1 < position2 ? 1 : 0;
    return day1 < day2 ? 1 : 0;
}

int daysSinceYearStart(int day, int month)
{
    if (validateDayMonth(day, month) != DATE_OK)
        return -1;
    // Forward from the start date, a month at a time, each month with its
    // own length. A date in the start month before the start day lies a
    // whole school year on.
    if (month == startMonth && day >= startDay)
        return day - startDay;
    // Start 3.10. with October's 31 days: 5.10. gives 2 directly, and 1.11. gives 29 + 0 = 29. For
    // 2.10. the loop adds November through September (334 days in a non-leap cycle), giving 29 +
    // 334 + 1 = 364, the cycle's last day.
    int count = daysInSchoolMonth(startMonth) - startDay + 1;  // to the 1st of the next month
    int current = nextMonth(startMonth);
    // The step limit only bounds the loop. A validated month is always reached within twelve
    // steps.
    for (int steps = 0; current != month && steps < 12; steps++) {
        count += daysInSchoolMonth(current);
        current = nextMonth(current);
    }
    return count + day - 1;
}

int getWeekOfDate(int day, int month)
{
    int days = daysSinceYearStart(day, month);
    if (days < 0)
        return -1;
    // Adding the start's weekday counts days from the Monday of week 1, and % 52 folds days after
    // week 52 back into week 1. With a Wednesday start (2), days 4 is still week 1, while days 5
    // is a Monday, (2 + 5) / 7 = 1, so week 2.
    return (startWeekday + days) / 7 % 52 + 1;
}

int addDays(int day, int month, int n, int *outDay, int *outMonth)
{
    if (validateDayMonth(day, month) != DATE_OK)
        return -1;
    if (n < 0)
        return subtractDays(day, month, n == -2147483647 - 1 ? 2147483647 : -n, outDay, outMonth);
    // The school calendar repeats after a school year, which bounds the walk.
    n %= schoolYearLength();
    for (int i = 0; i < n; i++) {
        day++;
        if (day > daysInSchoolMonth(month)) {
            day = 1;
            month = nextMonth(month);
        }
    }
    if (outDay)
        *outDay = day;
    if (outMonth)
        *outMonth = month;
    return 0;
}

int subtractDays(int day, int month, int n, int *outDay, int *outMonth)
{
    if (validateDayMonth(day, month) != DATE_OK)
        return -1;
    if (n < 0)
        return addDays(day, month, n == -2147483647 - 1 ? 2147483647 : -n, outDay, outMonth);
    // The same reduction as in addDays. Stepping back from the 1st moves to the last day of the
    // previous school month.
    n %= schoolYearLength();
    for (int i = 0; i < n; i++) {
        day--;
        if (day < 1) {
            month = previousMonth(month);
            day = daysInSchoolMonth(month);
        }
    }
    if (outDay)
        *outDay = day;
    if (outMonth)
        *outMonth = month;
    return 0;
}

int getWeekBounds(int week, int *firstDay, int *firstMonth, int *lastDay, int *lastMonth)
{
    int monday = 0, mondayMonth = 0, sunday = 0, sundayMonth = 0;
    int result = -1;
    // Weeks outside 1..52 leave every output at 0 and return -1.
    if (week >= 1 && week <= 52) {
        int d = 0, m = 0;
        mondayOfWeekOne(&d, &m);
        // Week n begins 7 * (n - 1) days after the Monday of week 1, and it ends six days after
        // that Monday.
        addDays(d, m, 7 * (week - 1), &monday, &mondayMonth);
        addDays(monday, mondayMonth, 6, &sunday, &sundayMonth);
        result = 0;
    }
    if (firstDay)
        *firstDay = monday;
    if (firstMonth)
        *firstMonth = mondayMonth;
    if (lastDay)
        *lastDay = sunday;
    if (lastMonth)
        *lastMonth = sundayMonth;
    return result;
}

int validateDayMonth(int day, int month)
{
    if (month < 1 || month > 12)
        return DATE_WRONG_MONTH;
    if (day < 1 || day > daysInSchoolMonth(month))
        return DATE_WRONG_DAY;
    return DATE_OK;
}

int weekIndexInSchoolYear(int firstDay, int firstMonth, int year, int day, int month)
{
    // The start date and the month range are checked here. The day can only be checked once its
    // calendar year is known.
    if (daysInMonth(year, firstMonth) < firstDay || firstDay < 1 || month < 1 || month > 12 || day < 1)
        return -1;
    // Months from the start on lie in the start's year, the others (and the
    // start month's days before the start) in the next one.
    const int dateYear = month > firstMonth || (month == firstMonth && day >= firstDay) ? year : year + 1;
    if (day > daysInMonth(dateYear, month))
        return -1;
    const long long days = daysFromCivil(dateYear, month, day) - daysFromCivil(year, firstMonth, firstDay);
    // Adding the start's weekday measures from the Monday of the start week, so whole sevens give
    // the 0-based week.
    return static_cast<int>((weekdayOfDate(firstDay, firstMonth, year) + days) / 7);
}

int lastDayOfWeek52(int firstDay, int firstMonth, int year, int *day, int *month)
{
    if (firstDay < 1 || daysInMonth(year, firstMonth) < firstDay)
        return -1;
    const long long start = daysFromCivil(year, firstMonth, firstDay);
    // Going back to the Monday of week 1 and then forward 52 * 7 - 1 days reaches the Sunday that
    // closes week 52.
    civilFromDays(start - weekdayOfDate(firstDay, firstMonth, year) + 52 * 7 - 1, day, month);
    return 0;
}

int isAfterWeek52(int day, int month)
{
    // Measured against the calendar in force, from startYear, not against the schoolYear setting.
    return weekIndexInSchoolYear(startDay, startMonth, startYear, day, month) >= 52 ? 1 : 0;
}

int scanDayMonth(const char *text, int *day, int *month)
{
    if (!text)
        return DATE_WRONG_DAY;
    const char *p = text;
    int d = 0, m = 0;
    bool haveDay = readNumber(p, d);
    bool haveMonth = false;
    if (haveDay && *p == '.') {
        p++;
        haveMonth = readNumber(p, m);
        if (haveMonth && *p == '.') {
            p++;
            skipSpaces(p);
        }
        // Anything after "d.m" or "d.m." other than spaces clears haveMonth. A trailing text is
        // therefore reported as a wrong month.
        if (*p != '\0')
            haveMonth = false;
    } else if (!haveDay) {
        // No day: still tell a wrong month first, as the check order does.
        while (*p && *p != '.')
            p++;
        if (*p == '.') {
            p++;
            haveMonth = readNumber(p, m);
            if (haveMonth && *p == '.')
                p++;
            skipSpaces(p);
            if (*p != '\0')
                haveMonth = false;
        }
    }
    // The month is judged first, so text with both parts wrong reports the month.
    if (!haveMonth || m < 1 || m > 12)
        return DATE_WRONG_MONTH;
    if (!haveDay || d < 1 || d > 31)
        return DATE_WRONG_DAY;
    if (day)
        *day = d;
    if (month)
        *month = m;
    return DATE_OK;
}

int parseDayMonth(const char *text, int *day, int *month)
{
    int d = 0, m = 0;
    int check = scanDayMonth(text, &d, &m);
    if (check == DATE_OK)
        check = validateDayMonth(d, m);
    if (check != DATE_OK)
        return check;
    if (day)
        *day = d;
    if (month)
        *month = m;
    return DATE_OK;
}

int parseWeekNumber(const char *text)
{
    if (!text)
        return -1;
    const char *p = text;
    int week = 0;
    // readNumber skips spaces on both sides, so " 12 " is accepted. Any other trailing character
    // refuses the text.
    if (!readNumber(p, week) || *p != '\0')
        return -1;
    return week >= 1 && week <= 52 ? week : -1;
}

int checkDateFieldText(const char *text, int *month)
{
    if (!text)
        return DATE_WRONG_WEEK;
    bool isDate = false;
    // A dot anywhere in the text makes it a date, whatever else it holds.
    for (const char *p = text; *p; p++)
        if (*p == '.')
            isDate = true;
    if (!isDate)
        return parseWeekNumber(text) > 0 ? DATE_OK : DATE_WRONG_WEEK;
    int d = 0, m = 0;
    int result = parseDayMonth(text, &d, &m);
    // *month is set only for DATE_WRONG_DAY. For "31.4." it receives 4, and the message then names
    // daysInSchoolMonth(4), which is 30. When no number follows the first dot it receives 0.
    if (result == DATE_WRONG_DAY && month) {
        // The typed month, for the message that names its length.
        const char *dot = text;
        while (*dot && *dot != '.')
            dot++;
        const char *p = dot + 1;
        int typed = 0;
        *month = readNumber(p, typed) ? typed : 0;
    }
    return result;
}

int weekOfDateFieldText(const char *text)
{
    if (!text)
        return -1;
    // The same dot test as in checkDateFieldText, so both functions treat a text the same way.
    if (std::strchr(text, '.') == nullptr)
        return parseWeekNumber(text);
    int day = 0, month = 0;
    // Every parse failure code is negative.
    if (parseDayMonth(text, &day, &month) < 0)
        return -1;
    int week = getWeekOfDate(day, month);
    return week >= 1 && week <= 52 ? week : -1;
}

std::string formatDayMonth(int day, int month)
{
    return std::to_string(day) + "." + std::to_string(month) + ".";
}

int rangesOverlap(int first1, int last1, int first2, int last2)
{
    // Both ends count. Weeks 3..5 and 5..8 share week 5 and overlap, while 3..4 and 5..8 do not.
    return (first1 <= last2 && last1 >= first2) ? 1 : 0;
}

std::string formatDateForSql(int day, int month)
{
    int mondayDay = 0, mondayMonth = 0;
    mondayOfWeekOne(&mondayDay, &mondayMonth);
    // Week 1 may begin in the December before a January start; the dates
    // from that Monday on then count from the earlier calendar year.
    long long year = startYear;
    // Take a January start whose week-1 Monday lies in December. Then December dates from that
    // Monday keep startYear - 1, while every month before December moves on to startYear.
    if (mondayMonth > startMonth)
        year--;
    // In the usual case of an October start, with its Monday in October, 15.3. lies before that
    // Monday in calendar order and gets startYear + 1.
    if (month < mondayMonth || (month == mondayMonth && day < mondayDay))
        year++;
    return sqlDate(year, month, day);
}

std::string weekStartDateForSql(int week)
{
    int day = 0, month = 0;
    getWeekBounds(week, &day, &month, nullptr, nullptr);
    return formatDateForSql(day, month);
}

std::string weekEndDateForSql(int week)
{
    int day = 0, month = 0;
    getWeekBounds(week, nullptr, nullptr, &day, &month);
    return formatDateForSql(day, month);
}
