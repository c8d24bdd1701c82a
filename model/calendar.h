// School-year calendar: lessons and blocked periods are stored by week 1 to
// 52 of the school year, never by date. Dates are day and month only; their
// calendar year follows from the school year.
//
// Week 1 is the Monday-to-Sunday week holding the start date (the first day
// of the winter semester); weeks count on by seven days and wrap after 52.
#pragma once

#include <string>

// School-year settings, kept in the document's settings element.
extern int schoolYear;  // calendar year in which the school year starts
extern int winterFromDay, winterFromMonth, winterToDay, winterToMonth;
extern int summerFromDay, summerFromMonth, summerToDay, summerToMonth;

// The calendar's own state, set by setSchoolYearStart. Before the first call
// it holds Monday 3.10.2005.
extern int startDay, startMonth, startYear;
extern int startWeekday;  // 0 = Monday .. 6 = Sunday

// Sets the settings above to their defaults (school year: this calendar year).
void setDefaultSchoolYearSettings();

// Starts the week calendar at the given full date. A date that does not
// exist is refused (-1) and the calendar stays as it was: every walk through
// the months below relies on a real start date.
int setSchoolYearStart(int day, int month, int year);

// 0 = Monday .. 6 = Sunday of a full Gregorian date (any year); -1 for a date
// that does not exist.
int weekdayOfDate(int day, int month, int year);
int isLeapYear(int year);
// Days of the month in that year; 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// Days of the month in the school year: the months from the start month to
// December belong to the start year, the others to the next year.
int daysInSchoolMonth(int month);
// 1 when date 1 comes strictly before date 2 in school-year order.
int isBeforeInSchoolYear(int day1, int month1, int day2, int month2);

// Days from the start date forward to the date; -1 for a date that does
// not exist in the school year (31.4., 30.2., month 13).
int daysSinceYearStart(int day, int month);
// Week 1..52 of the date; -1 for a date that does not exist.
int getWeekOfDate(int day, int month);
// The date n days later / earlier. 0, or -1 (outputs untouched) when the
// given date does not exist.
int addDays(int day, int month, int n, int *outDay, int *outMonth);
int subtractDays(int day, int month, int n, int *outDay, int *outMonth);
// Monday and Sunday of the week (each output may be NULL). -1, outputs set
// to 0, for a week outside 1..52.
int getWeekBounds(int week, int *firstDay, int *firstMonth, int *lastDay, int *lastMonth);

// Results of the date checks. The model shows nothing: the user-interface
// caller shows "DTU_WRONG_MONTH", "DTU_WRONG_DAY" (with
// daysInSchoolMonth(month) as its argument) or "DTU_WRONG_WEEK" under
// "ERROR_TITLE" for these codes.
enum {
    DATE_OK = 0,
    DATE_WRONG_MONTH = -1,
    DATE_WRONG_DAY = -2,
    DATE_WRONG_WEEK = -3
};

// DATE_OK, DATE_WRONG_MONTH for a month outside 1..12, DATE_WRONG_DAY for a
// day outside 1..daysInSchoolMonth(month).
int validateDayMonth(int day, int month);
// Reads "day.month" or "day.month." (spaces around the numbers allowed) in
// full; anything else is refused. DATE_OK with day and month set, else
// DATE_WRONG_MONTH (month missing, unreadable or out of range) or
// DATE_WRONG_DAY (day unreadable or out of range). Callers test for < 0.
int parseDayMonth(const char *text, int *day, int *month);
// The form of parseDayMonth alone: a month 1..12 and a day 1..31. Whether
// the month has that day is the caller's to check, for the school year it
// means (the settings screen checks a year that is not in force yet).
int scanDayMonth(const char *text, int *day, int *month);

// For a school year that starts on firstDay.firstMonth. of `year` (in force
// or not): the 0-based number of the Monday-to-Sunday week that holds
// day.month, counted from the week of the start. 52 and more are the days
// after week 52, which the week numbers fold back into week 1. -1 for a date
// or a start that does not exist.
int weekIndexInSchoolYear(int firstDay, int firstMonth, int year, int day, int month);
// The Sunday that ends week 52 of such a school year; -1 for a start that
// does not exist.
int lastDayOfWeek52(int firstDay, int firstMonth, int year, int *day, int *month);
// 1 when the date lies after week 52 of the calendar in force (getWeekOfDate
// would call it week 1 again); 0 else, also for a date that does not exist.
int isAfterWeek52(int day, int month);

// A week field: the whole text one number 1..52. The week, or -1.
int parseWeekNumber(const char *text);
// What the date and week fields accept: a text without "." is a week
// number, one with "." a date. DATE_OK or the code of the message to show;
// *month receives the typed month when it is DATE_WRONG_DAY (for the
// message's argument).
int checkDateFieldText(const char *text, int *month);
// The week a date or week field stands for: the number itself, or the week
// of the date; -1 when it is neither or the date lies outside weeks 1..52.
int weekOfDateFieldText(const char *text);

// "%d.%d." of day and month, e.g. "1.10.".
std::string formatDayMonth(int day, int month);
// Inclusive ranges (weeks, or units of a day) overlap.
int rangesOverlap(int first1, int last1, int first2, int last2);

// "year/month/day" for the database. A date before the Monday of week 1 in
// calendar order belongs to the next calendar year.
std::string formatDateForSql(int day, int month);
std::string weekStartDateForSql(int week);
std::string weekEndDateForSql(int week);
