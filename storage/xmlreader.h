// Reading the timetable document into the record arrays, the course map, the
// two property lists and the global settings, options and time labels.
//
// Start-up and the load command read everything; the room and tutor imports
// read only the rooms or only the tutors of another document. The reader
// takes what a document holds and never refuses one for a missing section or
// attribute, and it accepts the older forms earlier versions wrote. What it
// does refuse is a file that is not a well-formed timetable document: then
// nothing at all has been changed.
//
// No input can make it write past an array, loop without end or crash:
// records beyond an array's capacity are left out (one line on standard
// output per section, and counted in the report for the caller's message),
// texts longer than their field are cut, cells outside the week grid and
// week-grid texts of a shape the format never produces are skipped, week
// ranges are pulled into 1..52.
#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/xmlprogress.h"

enum XmlRecordSection {
    XML_SECTION_ROOMS,
    XML_SECTION_TUTORS,
    XML_SECTION_PROGRAMS,
    XML_SECTION_BRANCHES,
    XML_SECTION_GROUPS,
    XML_SECTION_COURSES,
    XML_SECTION_STUDENTS,
    XML_SECTION_SCHEDULES,
    XML_SECTION_COUNT
};

// What a read left out, so the caller can tell the planner.
struct XmlReadReport {
    int dropped[XML_SECTION_COUNT] = {};  // records beyond the array's capacity
    int skippedLessons = 0;   // lessons outside the grid (day, start unit, duration)
    int cutTexts = 0;         // texts longer than their record field
    std::string error;        // why the read failed (result -1)

    int droppedTotal() const
    {
        int total = 0;
        for (int n : dropped)
            total += n;
        return total;
    }
};

// Where a read puts what it reads. A null array (with its null count) leaves
// that section unread; `settings` 1 reads the settings, options, time labels
// and the two property lists.
struct XmlReadTargets {
    Room *rooms = nullptr;
    int *roomCount = nullptr;
    Tutor *tutors = nullptr;
    int *tutorCount = nullptr;
    StudyProgram *programs = nullptr;
    int *programCount = nullptr;
    Branch *branches = nullptr;
    int *branchCount = nullptr;
    Group *groups = nullptr;
    int *groupCount = nullptr;
    Map *courses = nullptr;
    ScheduleEntity *lessons = nullptr;
    int *lessonCount = nullptr;
    Student *students = nullptr;
    int *studentCount = nullptr;
    PropertyList *roomProperties = nullptr;
    PropertyList *executionTypes = nullptr;
    int settings = 0;
};

// Every section of the open year: the global arrays, the course map, the
// property lists and the settings, as start-up and the load command read them.
XmlReadTargets openYearTargets();

// Reads the document at `path`. 0 when read; -1 when there is no such file
// or it is not a well-formed timetable document, with nothing changed and
// `report->error` saying why. Each count that is read is set to the number
// of records taken; the arrays are filled from index 0. Courses are added to
// the given map, which the caller empties beforehand.
int readXmlFile(const char *path, Room *rooms, int *roomCount, Tutor *tutors, int *tutorCount,
                StudyProgram *programs, int *programCount, Branch *branches, int *branchCount, Group *groups,
                int *groupCount, Map *courses, ScheduleEntity *lessons, int *lessonCount, Student *students,
                int *studentCount, PropertyList *roomProperties, PropertyList *executionTypes, int settings,
                XmlProgress *progress = nullptr, XmlReadReport *report = nullptr);

int readXmlFile(const char *path, const XmlReadTargets &targets, XmlProgress *progress = nullptr,
                XmlReadReport *report = nullptr);
// The same from a document held in memory (the fuzzer and the tests).
int readXmlMemory(const void *data, std::size_t size, const XmlReadTargets &targets,
                  XmlProgress *progress = nullptr, XmlReadReport *report = nullptr);

// Pieces of the reader, one element form each.
void readMiscSettings(pugi::xml_node misc);
// 0 when the labels were taken, -1 when the element had the wrong number of
// labels (nothing changed) or a label was too long (the labels before it
// were taken).
int readTimeLabels(pugi::xml_node labelElement, char (*labels)[TIME_LABEL_LENGTH + 1], int basic);
void readReservationsAndComments(pugi::xml_node record, PeriodGridList *reservations, PeriodGridList *comments);
void readReservation(pugi::xml_node reservation, PeriodGridList *reservations);
void readComment(pugi::xml_node comment, PeriodGridList *comments);
void readCommentNotes(pugi::xml_node comment, WeekGrid *grid);
// The older 180-digit "weektable" attribute of a room, tutor or group.
int readLegacyWeekGrid(pugi::xml_node record, WeekGrid *grid);
