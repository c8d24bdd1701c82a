// Writing the timetable document: one institution's whole school year as
// one XML file (UTF-8, `<?xml version="1.0"?>`, a line break after every
// tag, no indentation).
//
// The document is the only complete copy of the planner's year, so a save
// either replaces the file with a complete new document or leaves the old
// file exactly as it was: the document is written to a temporary file in the
// same folder, flushed to disk and renamed over the old one.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/xmlprogress.h"

// Writes the document for the given arrays (each with its count), the course
// map and the two property lists to `path`, replacing it. The settings,
// options and time labels come from their globals. Returns 0 when the new
// document is complete on disk, -1 when it could not be written; the old
// file is then untouched and `error` (when given) says why, for the caller's
// message. `progress` may be null.
int writeXmlFile(const char *path, const Room *rooms, int roomCount, const Tutor *tutors, int tutorCount,
                 const StudyProgram *programs, int programCount, const Branch *branches, int branchCount,
                 const Group *groups, int groupCount, const Map *courses, const ScheduleEntity *lessons,
                 int lessonCount, const Student *students, int studentCount, const PropertyList *roomProperties,
                 const PropertyList *executionTypes, XmlProgress *progress = nullptr,
                 std::string *error = nullptr);

// The same document built in memory (what writeXmlFile saves); the tests and
// the benchmark use it to look at the tree or to time its parts.
void buildXmlDocument(pugi::xml_document &doc, const Room *rooms, int roomCount, const Tutor *tutors,
                      int tutorCount, const StudyProgram *programs, int programCount, const Branch *branches,
                      int branchCount, const Group *groups, int groupCount, const Map *courses,
                      const ScheduleEntity *lessons, int lessonCount, const Student *students, int studentCount,
                      const PropertyList *roomProperties, const PropertyList *executionTypes,
                      XmlProgress *progress = nullptr);

// The document's text exactly as writeXmlFile puts it on disk.
std::string formatXmlDocument(const pugi::xml_document &doc);
// Saves a built document with the temporary-file-and-rename rule above.
int saveXmlDocument(const pugi::xml_document &doc, const char *path, std::string *error = nullptr);

// Section writers, one element form each.
void writeMiscSettings(pugi::xml_node root);
void writeTimeLabels(pugi::xml_node root, const char (*labels)[TIME_LABEL_LENGTH + 1], const char *tagName);
void writeReservations(pugi::xml_node record, const PeriodGridList *list);
void writeComments(pugi::xml_node record, const PeriodGridList *list);
void writeCommentNotes(pugi::xml_node comment, const WeekGrid *grid);
void writeCourse(pugi::xml_node parent, const Course *course);
void writeCoursePart(pugi::xml_node course, const CoursePart *part);
void writeTurn(pugi::xml_node part, const Turn *turn);
void writeTurnPart(pugi::xml_node turn, const TurnPart *turnPart);
