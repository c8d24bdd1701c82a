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
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++) {
        // The full parse: a bare week number, a missing month or trailing
        // text is no date.
        int result = fields[f].find('.') == std::string::npos
                         ? SCHOOL_DATE_NOT_DAY_MONTH
                         : parseDayMonth(fields[f].c_str(), &days[f], &months[f]);
        if (result != DATE_OK) {
            problem.field = f;
            problem.code = result;
            if (result == DATE_WRONG_DAY) {
                int month = 0;
                checkDateFieldText(fields[f].c_str(), &month);
                problem.days = month >= 1 && month <= 12 ? daysInSchoolMonth(month) : 0;
            }
            return problem.code;
        }
    }
    // The day counts of the new school year, not of the one in force: a
    // 29 February accepted under a leap year must not reach another year.
    const int startMonth = months[WINTER_FROM_FIELD];
    for (int f = 0; f < SCHOOL_YEAR_FIELD_COUNT; f++) {
        int inMonth = daysInNewSchoolMonth(year, startMonth, months[f]);
        if (days[f] > inMonth) {
            problem.field = f;
            problem.code = DATE_WRONG_DAY;
            problem.days = inMonth;
            return problem.code;
        }
    }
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
