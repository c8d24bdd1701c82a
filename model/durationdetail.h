// Hours plan of a course part: for runs of weeks, the hours of teaching per
// week as numbers joined by "+" ("2+2" is two lessons of 2 hours, value 4).
// A semester course has entries for weeks 1 to 52; a modular course has one
// entry for week 0 that gives its hours once.
//
// Stored form (document attribute "dur_str"): "1-15:2+2,16-20:3".
#pragma once

#include <string>
#include <vector>

struct DurationEntry {
    int fromWeek;
    int toWeek;   // inclusive
    char *hours;  // heap text owned by the entry (malloc), NULL when empty
};

struct DurationDetail {
    int capacity;
    int count;
    DurationEntry *entries;
};

// Weeks a plan may name: 0 (a modular course's single entry) to 52. Every
// loop over a plan's weeks is bounded by this, whatever the input says.
constexpr int DURATION_FIRST_WEEK = 0;
constexpr int DURATION_LAST_WEEK = 52;
// No lesson or module is planned with more hours than this in one number,
// nor more in one week's sum; larger values are typing or file errors.
constexpr int MAX_HOURS_NUMBER = 999;
constexpr int MAX_HOURS_SUM = 9999;

void initDurationDetail(DurationDetail *plan);
void freeDurationDetail(DurationDetail *plan);
void copyDurationDetail(DurationDetail *destination, const DurationDetail *source);
void growDurationDetail(DurationDetail *plan, int n);

// Adds one week after the plan's last entry: extends that entry when the week
// follows it with the same text, else starts a new one. A NULL or empty text
// or one starting with "0" adds nothing (result 0). -1 when the week does
// not come after the last entry or lies outside 0..52.
int addDurationWeek(DurationDetail *plan, int week, const char *hours);
// addDurationWeek for first..last; -1 at the first refusal. Nothing happens
// when first is after last; a range reaching outside 0..52 is refused whole.
int addDurationWeeks(DurationDetail *plan, int firstWeek, int lastWeek, const char *hours);

// Hours text of the first entry holding the week (with its range when asked),
// NULL when none or for a NULL plan.
const char *findDurationEntry(const DurationDetail *plan, int week, int *firstWeek, int *lastWeek);
const char *getHoursTextForWeek(const DurationDetail *plan, int week);
int getHoursForWeek(const DurationDetail *plan, int week);
int getTotalHours(const DurationDetail *plan);

// Value of an hours text: the sum of its numbers. NULL and a malformed text
// count 0, so a typing error never makes a total negative.
int getHoursValue(const char *hours);
// sum + the sum of the text's numbers, or -1 for a malformed text or a
// number above MAX_HOURS_NUMBER (a sum above MAX_HOURS_SUM too).
int parseHoursSum(const char *text, int sum);
// The lesson lengths in hours: the leading number, then every non-zero
// number after a "+". Empty unless the text's value is above 0.
std::vector<int> splitHoursText(const char *hours);

// Stored form, and reading it back. Reading never refuses a document: a
// range of weeks that cannot be read or lies outside 0..52, and hours that
// come before any range, are skipped with one line on standard output.
std::string formatDurStr(const DurationDetail *plan);
// The result is the number of segments that added nothing (weeks that do
// not read or lie outside the plan's weeks, hours without weeks, weeks
// already planned, hours of 0).
int parseDurStr(DurationDetail *plan, const char *text);

// Display form on the course screen: the hours text alone when the plan is
// one entry spanning the part's weeks, else "1-10:2,11:4".
std::string formatDurationText(const DurationDetail *plan, int firstWeek, int lastWeek);
// Reads the planner's input, all or nothing: 0, or -1 with the plan unchanged.
int parseDurationInput(DurationDetail *plan, const char *text, int firstWeek, int lastWeek);
// One "weeks:hours" segment of the input added to plan; 0 or -1.
int parseDurationSegment(DurationDetail *plan, const std::string &segment);
