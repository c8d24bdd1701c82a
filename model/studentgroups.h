// Students in groups: the members of one group, the candidates the
// add-students dialog offers, dealing students out into groups and
// releasing them. A student belongs to a group through the id in its
// group list and to a branch through its code and year.
//
// Every function here changes the student records at once; each that can
// change them returns how many students changed, so the caller can tell the
// document it was modified.
#pragma once

#include <string>

#include "model/intlist.h"

struct Group;
struct SelectionFilter;
struct Student;

// Number of students whose group list holds the id.
int countGroupMembers(int groupId);
// `selected` := the ids of the group's students, in student-array order.
void collectGroupStudents(IntList *selected, int groupId);
// Every student in `selected` gets the group id (once); every other student
// loses every occurrence of it. The number of students changed.
int applyStudentSelection(const IntList *selected, int groupId);

// Whether the add-students dialog offers the student for a group: not
// chosen yet, without any group when onlyUngrouped, and passing the filter
// (a chosen branch: the branch's code and year; all branches of all
// programmes: the filter's year; all branches of one programme: the year,
// and the branch with the student's code and year belongs to it).
int isStudentCandidate(const Student *student, const SelectionFilter *filter, const IntList *selected,
                       int onlyUngrouped);

// A label is in the range from..to when it does not sort before `from` and
// its first characters, as many as `to` has, do not sort after `to` (both
// case-insensitive, in the program's collation): `to` works as a prefix.
int isLabelInRange(const std::string &label, const std::string &from, const std::string &to);

// Deals students without any group into the groups of the group array, in
// array order, up to each group's size: a student of the group's branch
// (code and year) lands in the first group with room. groupAllStudents
// takes every group whose branch exists; groupStudentsByFilter the groups
// of one branch, or with branch id 0 of the year (and the programme unless
// it is 0). The number of students placed.
//
// The report, when given, tells the planner what became of the students
// who were waiting: every student without any group whose branch (code and
// year) is one of those dealt out. A student who was not placed either
// found every group of the branch full, or the branch has no group at all.
struct PlacementReport {
    int waiting = 0;   // students without a group of the branches dealt out
    int placed = 0;
    int groupsFull = 0;  // not placed: every group of the branch is full
    int noGroups = 0;    // not placed: the branch has no group
};
int groupAllStudents(PlacementReport *report = nullptr);
int groupStudentsByFilter(int programId, int year, int branchId, PlacementReport *report = nullptr);

// Empty the group lists of every student, or of those of one branch (the
// branch with the student's code and year), or with branch id 0 of the
// year (and the programme unless it is 0; a student whose code and year
// name no branch is then left alone). The number of students changed.
int releaseAllStudents();
int releaseStudentsByFilter(int programId, int year, int branchId);

// Takes the id out of every student's group list (the other groups stay).
// The number of students changed.
int removeGroupFromStudents(int groupId);
// Takes every id that names no group of the group array out of the
// students' group lists. The number of students changed.
int removeUnknownGroupsFromStudents();
