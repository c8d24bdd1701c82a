// Seeded synthetic school years for the benchmarks.
//
// generateYear replaces the open year (the global record arrays, courseMap,
// the two property lists, the school-year settings, options and time labels)
// with a made-up faculty of the asked size: programmes with years and
// branches, groups, students enrolled in their branch's courses, tutors and
// rooms with blocked periods and notes, courses with lecture, tutorial and
// lab parts, turns and turn parts, and placed lessons. The same size and seed
// give the same year, byte for byte, on every run and platform, so figures of
// different runs compare.
//
//   allocDataModel();
//   YearSummary year = generateYear(capacityYearSize(), 42);
//   ... time something on the globals ...
//   clearYear();
//
// Lessons are placed without double-booking a room, tutor or group as long
// as the year leaves room for that; the rest of the asked lessons go where a
// room is free, and only then anywhere (YearSummary says how many of each).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/coursetree.h"
#include "model/weekgrid.h"

struct YearSize {
    int rooms = 0;
    int tutors = 0;
    int programs = 0;  // study programmes besides the no-programme entry
    int branches = 0;
    int groups = 0;
    int students = 0;
    int courses = 0;
    int lessons = 0;
};

// The data model's capacities: 50 rooms, 500 tutors, 31 programmes, 250
// branches, 150 groups, 10,000 students, 800 courses, 17,500 lessons.
YearSize capacityYearSize();
// Every figure of `size` times `fraction` (at least 1 of each).
YearSize scaledYearSize(const YearSize &size, double fraction);

struct YearSummary {
    YearSize size;        // what was made (never above the capacities)
    int turnParts = 0;
    int strictLessons = 0;    // lessons that keep every rule
    int roomOnlyLessons = 0;  // lessons that only keep their room free
    int forcedLessons = 0;    // lessons placed regardless of conflicts
};

// Replaces the open year; figures above the capacities are cut to them.
// allocDataModel must have run.
YearSummary generateYear(const YearSize &size, std::uint32_t seed);

// Empties the open year: every count 0 (programmes 1, the no-programme
// entry), all courses freed, both property lists emptied.
void clearYear();

// What both generators build with (this one and tools/samplegen.cpp, the
// sample year's).

// The execution types of every generated year, ids 1 to 3 in this order.
inline const char *const generatedExecutionTypes[] = {"Predavanja", "Seminarske vaje", "Laboratorijske vaje"};
// The settings of the school year 2025 (defaults elsewhere), the room
// properties `roomPropertyNames` (UTF-8, ids from 1) and the execution types.
void startGeneratedYear(const char *const *roomPropertyNames, int count);
// The list emptied and filled with `names` (UTF-8), ids from 1.
void fillPropertyList(PropertyList *list, const char *const *names, int count);
// A grid with code `code` on one day from unit `first` to `last`.
WeekGrid blockGrid(int day, int first, int last, int code);

// The ids the next turn and turn part of a generated course tree get.
struct TreeIds {
    int turn = 0;
    int turnPart = 0;
};
TurnPart *addTurnPart(Turn *turn, TreeIds &ids, const std::vector<int> &groups);
// tutorId 0: a turn with no tutor yet.
Turn *addTurn(CoursePart *part, TreeIds &ids, int tutorId);
// A part with `hours` a week from `from` to `to` (a modular course: in week 0).
CoursePart *addPart(Course *course, int type, int from, int to, const std::string &hours);
