// The school-year settings as the planner types them: the year the school
// year begins in and the first and last day of each semester as "day.month".
// Every field is read in full and checked against the calendar of the new
// school year before anything is stored, since the start date drives every
// week number of the year: a field the check refuses leaves all settings
// and the calendar as they were.
#pragma once

#include <string>

struct SchoolYearSettings {
    int year = 0;
    int winterFromDay = 0, winterFromMonth = 0, winterToDay = 0, winterToMonth = 0;
    int summerFromDay = 0, summerFromMonth = 0, summerToDay = 0, summerToMonth = 0;
};

// The four date fields in screen order.
enum SchoolYearField { WINTER_FROM_FIELD = 0, WINTER_TO_FIELD, SUMMER_FROM_FIELD, SUMMER_TO_FIELD,
                       SCHOOL_YEAR_FIELD_COUNT };

// Besides the date codes of model/calendar.h (DATE_WRONG_MONTH,
// DATE_WRONG_DAY): a semester that ends before it starts.
constexpr int SEMESTER_WRONG_ORDER = -10;
constexpr int SCHOOL_YEAR_OUT_OF_RANGE = -11;
// A field without a dot (empty, or a bare week number that the field check
// lets through): no day.month at all.
constexpr int SCHOOL_DATE_NOT_DAY_MONTH = -12;
// A date after week 52 of the new school year: the week numbers would fold
// it back into week 1, so a semester could end before it starts.
constexpr int SCHOOL_DATE_AFTER_WEEK_52 = -13;
constexpr int MIN_SCHOOL_YEAR = 1900;
constexpr int MAX_SCHOOL_YEAR = 2999;

struct SchoolYearProblem {
    int field = -1;  // the field to correct (-1: the year)
    int code = 0;    // DATE_..., SEMESTER_WRONG_ORDER, SCHOOL_YEAR_OUT_OF_RANGE or SCHOOL_DATE_...
    int days = 0;    // DATE_WRONG_DAY: the days of the typed month in the new school year
    int lastDay = 0, lastMonth = 0;  // SCHOOL_DATE_AFTER_WEEK_52: the Sunday that ends week 52
};

// The settings now in force.
SchoolYearSettings currentSchoolYearSettings();

// Reads the typed year and fields into `settings`. 0 when all of them hold
// real dates of the new school year, within its 52 weeks, and each semester
// starts no later than it ends; else the first problem's code, described in
// `problem`. The winter start is read first: the other dates are judged in
// the school year it begins.
int readSchoolYearSettings(int year, const std::string (&fields)[SCHOOL_YEAR_FIELD_COUNT],
                           SchoolYearSettings &settings, SchoolYearProblem &problem);

// The check of one date field as the planner leaves it: `text` for `field`
// in the school year beginning in `year` on the typed winter start (when
// that is a date; else the weeks are left to OK). 0, or the problem's code.
int checkSchoolYearField(int year, const std::string &winterFromText, int field, const std::string &text,
                         SchoolYearProblem &problem);

// Stores checked settings and starts the week calendar at the new winter
// start. -1 (nothing stored) when the start is no real date.
int storeSchoolYearSettings(const SchoolYearSettings &settings);
