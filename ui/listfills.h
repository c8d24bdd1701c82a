// Fills of the lists and tables that several screens share: rooms, tutors,
// weeks, units of the day and the course list, plus the week chosen on the
// main window. They work on the panels loaded at start.
#pragma once

#include <string>

#include "model/options.h"

struct Course;
struct Room;

// The week (1 to 52) chosen on the main window's week slider.
int getSelectedWeek();

// "name (seats <seats text>, property, property)" and "name (seats <seats
// text>)" with the language's word for seats.
std::string formatRoomLabel(const Room *room);
std::string formatRoomShortLabel(const Room *room);

// The room list of the room selector (long labels) and the main window's
// room ring (names), both in array order; the room chosen in the selector
// before stays chosen in both when it still exists.
void fillRoomLists();
// The tutor list of the tutor selector sorted by "surname name", and the
// main window's tutor ring in the same order.
void fillTutorList();
// One item per room in array order with the short label, value the room id.
void fillRoomsSelList(int panel, int list);
// Weeks 1 to 52 as "d.m. - d.m. (week)", value the week, into both lists.
void fillWeekLists(int panel, int list1, int list2);
// The 30 unit labels, the last unit on top, value the unit index 0..29.
void fillUnitList(int panel, int list, const char labels[][TIME_LABEL_LENGTH + 1]);
// Rebuilds the table's 30 unit rows: "start - end" row labels, the hour
// lines, and the row height (below 1: the table sizes its rows itself).
void fillUnitTable(int panel, int table, int rowHeight);
// fillUnitTable on every table that shows the units of a day.
void fillAllUnitTables();

// Course tables: column 1 the name, hidden column 2 the course id (an id,
// never a pointer, so a row of a course deleted meanwhile reads as no
// course). Inserts one row at `row` (-1: after the last) with a fixed height
// and the colour behind both cells; returns the row, or -1.
int insertCourseTableRow(int panel, int table, int row, const std::string &name, const Course *course, int colour);
// Inserts the course at its place by `order` (after courses of the same
// order), coloured when it is fully scheduled; returns the row, or -1.
int addCourseTableRow(int panel, int table, const Course *course);

// The course list's table for the chosen programme, year and branch.
void refreshCourseSelectTable();
// Adds the courses of a branch (0: of the chosen programme and year) to the
// course list's table.
void fillCourseSelectTable(int branchId);
