#include "model/schoolyearsettings.h"

#include "model/calendar.h"

namespace {

// Days of the month in the school year that starts in `startMonth` of
// `year`: months from the start month on fall in that year, the others in
// the next one.
int daysInNewSchoolMonth(int year, int startMonth, int month)
{
    return daysInMonth(month >= startMonth ? year : year + 1, month);
}

// Position of a date in the school year that starts in `startMonth`.
int schoolYearPosition(int startMonth, int day, int month)
{
    return ((month - startMonth + 12) % 12) * 32 + day;
}

}  // namespace

SchoolYearSettings currentSchoolYearSettings()
{
    SchoolYearSettings s;
    s.year = schoolYear;
    s.winterFromDay = winterFromDay;
    s.winterFromMonth = winterFromMonth;
    s.winterToDay = winterToDay;
    s.winterToMonth = winterToMonth;
    s.summerFromDay = summerFromDay;
    s.summerFromMonth = summerFromMonth;
    s.summerToDay = summerToDay;
    s.summerToMonth = summerToMonth;
    return s;
}

namespace {

// The week numbers stop at 52: a later day would count as week 1 again.
bool isAfterWeek52Of(int year, int startDay, int startMonth, int day, int month, SchoolYearProblem &problem)
{
    if (weekIndexInSchoolYear(startDay, startMonth, year, day, month) < 52)
        return false;
    lastDayOfWeek52(startDay, startMonth, year, &problem.lastDay, &problem.lastMonth);
    return true;
}

// The first problem of one date field, for a school year beginning in `year`
// whose winter starts on startDay.startMonth. (startDay 0: the start is not
// known yet, so the weeks are not judged). 0 with day and month set, else
// the problem's code.
int readSchoolYearDate(int year, int startDay, int startMonth, const std::string &text, int field, int &day,
                       int &month, SchoolYearProblem &problem)
{
    problem = SchoolYearProblem();
    problem.field = field;
    // The full form: a bare week number, a missing month or trailing text is
    // no date.
    int result = text.find('.') == std::string::npos ? SCHOOL_DATE_NOT_DAY_MONTH
                                                      : scanDayMonth(text.c_str(), &day, &month);
    if (result == DATE_WRONG_DAY) {
        int typed = 0;
        checkDateFieldText(text.c_str(), &typed);
        if (typed >= 1 && typed <= 12)
            problem.days = daysInNewSchoolMonth(year, startMonth > 0 ? startMonth : typed, typed);
    }
    if (result == DATE_OK) {
        // The day counts of the year being set, not of the one in force: 29.2.
        // is a date exactly when that school year's February has 29 days.
        const int inMonth = daysInNewSchoolMonth(year, startMonth > 0 ? startMonth : month, month);
        if (day > inMonth) {
            result = DATE_WRONG_DAY;
            problem.days = inMonth;
        }
    }
    if (result == DATE_OK && startDay > 0 && isAfterWeek52Of(year, startDay, startMonth, day, month, problem))
        result = SCHOOL_DATE_AFTER_WEEK_52;
    problem.code = result;
    if (result == DATE_OK)
        problem.field = -1;
    return result;
}

}  // namespace

int readSchoolYearSettings(int year, const std::string (&fields)[SCHOOL_YEAR_FIELD_COUNT],
                           SchoolYearSettings &settings, SchoolYearProblem &problem)
{
    problem = SchoolYearProblem();
    if (year < MIN_SCHOOL_YEAR || year > MAX_SCHOOL_YEAR) {
        problem.code = SCHOOL_YEAR_OUT_OF_RANGE;
        return problem.code;
    }
    int days[SCHOOL_YEAR_FIELD_COUNT] = {};
    int months[SCHOOL_YEAR_FIELD_COUNT] = {};
    // The winter start first: every other date is judged in the school year
    // it begins.
    if (readSchoolYearDate(year, 0, 0, fields[WINTER_FROM_FIELD], WINTER_FROM_FIELD, days[WINTER_FROM_FIELD],
                           months[WINTER_FROM_FIELD], problem) != 0)
        return problem.code;
    const int startDay = days[WINTER_FROM_FIELD];
    const int startMonth = months[WINTER_FROM_FIELD];
    // The weeks last: a semester that ends before it starts says so first.
    for (int f = WINTER_TO_FIELD; f < SCHOOL_YEAR_FIELD_COUNT; f++)
        if (readSchoolYearDate(year, 0, startMonth, fields[f], f, days[f], months[f], problem) != 0)
            return problem.code;
    auto position = [&](int f) { return schoolYearPosition(startMonth, days[f], months[f]); };
    if (position(WINTER_TO_FIELD) < position(WINTER_FROM_FIELD)) {
        problem.field = WINTER_TO_FIELD;
        problem.code = SEMESTER_WRONG_ORDER;
        return problem.code;
    }
    if (position(SUMMER_TO_FIELD) < position(SUMMER_FROM_FIELD)) {
        problem.field = SUMMER_TO_FIELD;
        problem.code = SEMESTER_WRONG_ORDER;
        return problem.code;
    }
    for (int f = WINTER_TO_FIELD; f < SCHOOL_YEAR_FIELD_COUNT; f++) {
        if (isAfterWeek52Of(year, startDay, startMonth, days[f], months[f], problem)) {
            problem.field = f;
            problem.code = SCHOOL_DATE_AFTER_WEEK_52;
            return problem.code;
        }
    }
    settings.year = year;
    settings.winterFromDay = days[WINTER_FROM_FIELD];
    settings.winterFromMonth = months[WINTER_FROM_FIELD];
    settings.winterToDay = days[WINTER_TO_FIELD];
    settings.winterToMonth = months[WINTER_TO_FIELD];
    settings.summerFromDay = days[SUMMER_FROM_FIELD];
    settings.summerFromMonth = months[SUMMER_FROM_FIELD];
    settings.summerToDay = days[SUMMER_TO_FIELD];
    settings.summerToMonth = months[SUMMER_TO_FIELD];
    return 0;
}

int checkSchoolYearField(int year, const std::string &winterFromText, int field, const std::string &text,
                         SchoolYearProblem &problem)
{
    int startDay = 0, startMonth = 0, day = 0, month = 0;
    if (field != WINTER_FROM_FIELD) {
        // The start as typed when it is a date of that year; else the weeks
        // wait for OK, which checks the start first.
        SchoolYearProblem startProblem;
        if (year < MIN_SCHOOL_YEAR || year > MAX_SCHOOL_YEAR ||
            readSchoolYearDate(year, 0, 0, winterFromText, WINTER_FROM_FIELD, startDay, startMonth, startProblem) != 0)
            startDay = startMonth = 0;
    }
    return readSchoolYearDate(year, startDay, startMonth, text, field, day, month, problem);
}

int storeSchoolYearSettings(const SchoolYearSettings &s)
{
    if (setSchoolYearStart(s.winterFromDay, s.winterFromMonth, s.year) != 0)
        return -1;
    schoolYear = s.year;
    winterFromDay = s.winterFromDay;
    winterFromMonth = s.winterFromMonth;
    winterToDay = s.winterToDay;
    winterToMonth = s.winterToMonth;
    summerFromDay = s.summerFromDay;
    summerFromMonth = s.summerFromMonth;
    summerToDay = s.summerToDay;
    summerToMonth = s.summerToMonth;
    return 0;
}
