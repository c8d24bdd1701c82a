// The semicolon-separated timetable exports.
//
// exportBranchDuzudoders writes, for every study programme and year, one
// block per course with its lessons side by side by execution type (the
// export command of the main window); exportTutorDuzudoder writes one
// tutor's lessons day by day (the mailed timetable). Both write Windows-1250
// bytes to a file the caller has opened and closes.
//
// Text cells stand in double quotes; a quote inside a text is doubled, so a
// course called 'Seminar "B"' cannot split its line into extra fields. Every
// line ends with a single line feed as written: the caller decides whether
// the file is opened in binary or text mode.
//
// The labels come from the message table, which belongs to the user
// interface; storage/ cannot read it, so the caller hands them in.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct Course;
struct ScheduleEntity;

struct CsvTexts {
    std::string year;      // "CSV_YEAR"
    std::string lecturer;  // "CSV_LECTURER"
    std::string group;     // "CSV_GROUP"
    std::string week;      // "CSV_WEEK"
    std::string day;       // "CSV_DAY"
    std::string time;      // "CSV_TIME"
    std::string room;      // "CSV_ROOM"
    std::string from;      // "CSV_FROM"
    std::string to;        // "CSV_TO"
    std::string weekL;     // "CSV_WEEK_L": after a single week
    std::string weekL2;    // "CSV_WEEK_L2": after a range of weeks
    std::string dow[6];    // "CSV_DOW_0".."CSV_DOW_5", Monday..Saturday
};

// Both return 0 when every byte was written, -1 when a write failed (disk
// full, closed pipe): the caller must tell the planner the file is incomplete.
int exportBranchDuzudoders(std::FILE *file, const CsvTexts &texts);
int exportTutorDuzudoder(std::FILE *file, int tutorId, const CsvTexts &texts);

// The branch export written to the file at `path` the way the document is
// saved: beside it first, then renamed over it, so a write that fails half
// way (a full disk) leaves the file that was there whole. 0, or -1 with
// `error` saying why.
int exportCsvFile(const std::string &path, const CsvTexts &texts, std::string *error);

// The courses of one programme and year, ascending by `order` and, among
// equal orders, by course id. Every course is listed: courses imported from
// a database all have order 0 and must not hide each other.
std::vector<Course *> collectCoursesOfBranch(int programId, int year);

// Cell texts of one lesson (without quotes), as the exports write them.
std::string csvTutorsCell(const ScheduleEntity *lesson);
std::string csvTurnPartCell(const ScheduleEntity *lesson);
std::string csvWeeksCell(const ScheduleEntity *lesson, const CsvTexts &texts);
std::string csvDayCell(const ScheduleEntity *lesson, const CsvTexts &texts);
std::string csvTimeCell(const ScheduleEntity *lesson);
std::string csvRoomCell(const ScheduleEntity *lesson);
std::string csvCourseCell(const ScheduleEntity *lesson);
std::string csvExecutionTypeCell(const ScheduleEntity *lesson);

// A text in double quotes, inner quotes doubled.
std::string csvQuoted(const std::string &text);
