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
// week-grid cells that do not read are left free (the rest of the grid is
// kept), week ranges are pulled into 1..52.
//
// Whatever it changes is told on the report (XmlReadReport), once per kind
// with its first places, so that a year read and saved is what the planner
// was shown: a saved year reads back to the same bytes. Turn and turn-part
// ids come out unique in the whole year, and no id is above MAX_RECORD_ID,
// so no next id made from them can overflow; a year with ids (or
// references) above MAX_ID_WITH_ROOM is told it has less room for new ones.
// Every record id comes out above 0 (the programmes' entry 0 aside): a
// record read with an id of 0 or below gets a new one by the rule of
// model/newid.h, the references to it following (a turn's room and a
// tutor's default room below 1 mean none and stay as they are).
//
// A file that is not exactly one well-formed XML document (a second root
// element, text after the root) is refused, as is anything that is not a
// regular file (a folder, a pipe, a device), before it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "platform/textconv.h"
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

// What a read could not keep as the document holds it. Each kind is
// counted, with the first few places it happened, so the planner can be
// told and can look before a save makes the loss permanent.
enum XmlLossKind {
    XML_LOSS_BEYOND_CAPACITY,    // records past an array's capacity: left out
    XML_LOSS_WRONG_ELEMENT,      // an element (or text) where it does not belong: skipped
    XML_LOSS_BAD_NUMBER,         // a number that does not read: the value a missing one has
    XML_LOSS_ID_OUT_OF_RANGE,    // a record whose id is no int: left out
    XML_LOSS_DUPLICATE_ID,       // a record whose id an earlier one of its kind holds: left out
    XML_LOSS_LESSON_OUTSIDE_GRID,// a lesson outside the day's units: left out
    XML_LOSS_CUT_TEXT,           // a text longer than its field: cut
    XML_LOSS_INVALID_UTF8,       // a text with bytes that are not UTF-8: each shown as '?'
    XML_LOSS_CHANGED_TEXT,       // a text with characters Windows-1250 cannot hold: each shown as '?'
    XML_LOSS_UNKNOWN_PROPERTY,   // a room property or prerequisite no property has: dropped
    XML_LOSS_PERIOD_DROPPED,     // a blocked period or note period overlapping another: dropped
    XML_LOSS_LESSON_RENUMBERED,  // a lesson whose id an earlier lesson holds, or past MAX_RECORD_ID: given a free id
    XML_LOSS_GRID_CELLS,         // week-grid cells that do not read: left free, the rest of the grid kept
    XML_LOSS_PERIOD_SHARED,      // a period for a week an earlier period covers: kept, the earlier one shows
    XML_LOSS_HOURS_DROPPED,      // hours-plan entries that do not read or name weeks outside 1..52: dropped
    XML_LOSS_WEEKS_CHANGED,      // weeks missing, outside 1..52 or backwards: given other weeks
    XML_LOSS_TURN_RENUMBERED,    // a turn or turn part whose id another one holds: given a new id
    XML_LOSS_NAMES_NOTHING,      // a record naming a record or execution type the year lacks: kept as it is
    XML_LOSS_REPEATED_GROUP,     // a group named twice by one turn part: the repeat dropped
    XML_LOSS_VALUE_REPLACED,     // a setting, option, time label or count outside its range: replaced
    XML_LOSS_GROUP_TOO_LARGE,    // a group larger than any room can seat: kept as written
    XML_LOSS_CONTROL_REFERENCE,  // a reference to a control character no text can hold: removed
    XML_LOSS_PERIOD_BACKWARDS,   // a blocked period or note period whose weeks run backwards: dropped
    XML_LOSS_NEGATIVE_COUNT,     // seats, a group size, a number of students or groups below 0: kept as written
    XML_LOSS_NOTE_DROPPED,       // a cell note whose cell is missing, does not read, lies outside the grid or
                                 // has a note already: dropped
    XML_LOSS_HOURS_UNREADABLE,   // hours-plan hours that do not read (they plan nothing): kept as written
    XML_LOSS_ID_LEAVES_LITTLE_ROOM,  // an id, or a reference to one, above MAX_ID_WITH_ROOM: kept, fewer new
                                     // ids left after it
    XML_LOSS_LIST_PIECE_DROPPED, // a piece of an id list that is no number ("a", "1;5"): dropped
    XML_LOSS_ID_RENUMBERED,      // a record whose id is 0 or below (or missing): given a new id by the one rule
                                 // of new ids, and whatever names it by its old id follows it
    XML_LOSS_KIND_COUNT
};

inline constexpr int XML_LOSS_EXAMPLES = 3;

// One place: the element's tag, its "id" as written (empty when it has
// none) and its line in the file (0 when unknown).
struct XmlLossExample {
    std::string element;
    std::string id;
    int line = 0;
    // For a number that did not read: the attribute, its text as written
    // and the value taken instead (what the year now holds). Empty
    // attribute: not a number.
    std::string attribute;
    std::string written;
    int taken = 0;
};

struct XmlLoss {
    int count = 0;
    std::vector<XmlLossExample> examples;  // the first XML_LOSS_EXAMPLES
};

struct XmlReadReport {
    int dropped[XML_SECTION_COUNT] = {};  // records beyond the array's capacity
    int skippedLessons = 0;   // lessons outside the grid (day, start unit, duration)
    int cutTexts = 0;         // texts longer than their record field
    std::string error;        // why the read failed (result -1)
    XmlLoss losses[XML_LOSS_KIND_COUNT];
    // Texts that lost characters Windows-1250 cannot hold, by the section
    // they stand in; the last entry counts the settings and property lists.
    int changedTexts[XML_SECTION_COUNT + 1] = {};
    int invalidBytes = 0;     // bytes that were not UTF-8
    std::string encoding;     // the declared encoding the file was converted from, if not UTF-8

    int droppedTotal() const
    {
        int total = 0;
        for (int n : dropped)
            total += n;
        return total;
    }
    // Kinds that are told but leave the year as the file holds it.
    static bool keptAsWritten(int kind)
    {
        return kind == XML_LOSS_PERIOD_SHARED || kind == XML_LOSS_NAMES_NOTHING || kind == XML_LOSS_GROUP_TOO_LARGE ||
               kind == XML_LOSS_NEGATIVE_COUNT || kind == XML_LOSS_HOURS_UNREADABLE ||
               kind == XML_LOSS_ID_LEAVES_LITTLE_ROOM;
    }
    // Anything at all that the year in memory holds otherwise than the file.
    bool lossy() const
    {
        for (int k = 0; k < XML_LOSS_KIND_COUNT; k++)
            if (losses[k].count > 0 && !keptAsWritten(k))
                return true;
        return false;
    }
    // Anything the planner is to hear of.
    bool noteworthy() const
    {
        for (const XmlLoss &loss : losses)
            if (loss.count > 0)
                return true;
        return false;
    }
};

// Where a read puts what it reads. A null array (with its null count) leaves
// that section unread; `settings` 1 reads the settings, options, time labels
// and the two property lists. Without `settings`, a room-property list
// given is read all the same (the rooms of another document name their
// properties by that document's list); the other settings are not.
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

// A document file read and parsed, with nothing of the year touched yet:
// the load command checks a file this way and then reads the same parse,
// so a big file is parsed once. A file that declares an 8-bit encoding other
// than UTF-8 (ISO-8859-2, Windows-1250, ...) is converted before parsing.
class XmlSourceDocument {
public:
    // 0, or -1 with `error` saying why (no such file, not well-formed, not
    // a timetable document, an encoding that does not convert).
    int load(const char *path, std::string &error);
    int loadMemory(const void *data, std::size_t size, std::string &error);
    const std::string &encoding() const { return encoding_; }
    pugi::xml_node root() const { return doc_.document_element(); }
    // The bytes parsed.
    std::size_t size() const { return size_; }
    // The line of a byte offset of the parsed text, from 1; 0 when unknown.
    // A line ends at "\n", "\r\n" or a "\r" alone (older Mac files).
    int lineAt(std::ptrdiff_t offset) const;
    // Where the text holds character references to control characters that
    // no text of the program can hold (byte offsets, in order).
    const std::vector<std::ptrdiff_t> &controlReferences() const { return controlReferences_; }

private:
    int parse(std::string &error);
    void markControlReferences();
    void indexLines();

    std::unique_ptr<char[]> text_;  // parsed in place, so no longer the file's bytes
    std::size_t size_ = 0;
    std::string encoding_;
    pugi::xml_document doc_;
    // Where each line ends in the text as it was before the parse changed
    // it, taken in one pass before the parse: the report's lines need
    // neither the file read again nor a copy of the text. Empty for a text
    // past 4 GB (its lines are unknown).
    std::vector<std::uint32_t> lineEnds_;
    std::vector<std::ptrdiff_t> controlReferences_;
};

// Reads a parsed document into `targets`; always 0 (the document was
// checked when it was loaded). The students and lessons of a document of
// `parallelBytes` bytes or more are read on threads of their own, beside
// the other sections; the result is the same either way.
int readXmlDocument(const XmlSourceDocument &source, const XmlReadTargets &targets, XmlProgress *progress = nullptr,
                    XmlReadReport *report = nullptr);
// The size from which reads go on several threads (the tests read small
// documents both ways); returns the one it replaces.
std::size_t setXmlParallelReadBytes(std::size_t parallelBytes);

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
// The result is how many options did not read or lay outside their range
// (they have their defaults).
int readMiscSettings(pugi::xml_node misc);
// 0 when the labels were taken, -1 when the element had the wrong number of
// labels or a label was too long: the labels that read are taken for their
// units, the others get the labels of a new document.
int readTimeLabels(pugi::xml_node labelElement, char (*labels)[TIME_LABEL_LENGTH + 1], int basic);
// What reading the periods of a record changed, beyond the periods dropped
// (they overlap another, or run backwards).
struct XmlPeriodIssues {
    int dropped = 0;       // all dropped periods, those running backwards too
    int backwards = 0;     // periods dropped because their weeks run backwards
    int notesDropped = 0;  // notes whose cell is missing, does not read, lies outside the grid or has a note
    int gridCells = 0;     // week-grid texts with cells that did not read
    int shared = 0;        // periods kept for a week an earlier one covers
    int weeksChanged = 0;  // periods without weeks (week 1) or outside 1..52
};
// The three give how many periods were dropped. `loss` adds up what the
// conversion of the notes replaced, `issues` the rest.
int readReservationsAndComments(pugi::xml_node record, PeriodGridList *reservations, PeriodGridList *comments,
                                TextConvLoss *loss = nullptr, XmlPeriodIssues *issues = nullptr);
int readReservation(pugi::xml_node reservation, PeriodGridList *reservations, XmlPeriodIssues *issues = nullptr);
int readComment(pugi::xml_node comment, PeriodGridList *comments, TextConvLoss *loss = nullptr,
                XmlPeriodIssues *issues = nullptr);
// A note is taken for the cell its "day" and "units_in_day" name, with all
// its text; one whose cell is missing, does not read (day="x",
// units_in_day="3.7") or lies outside the grid, or that names a cell an
// earlier note of the comment names, is dropped and counted in
// `notesDropped`.
void readCommentNotes(pugi::xml_node comment, WeekGrid *grid, TextConvLoss *loss = nullptr,
                      int *notesDropped = nullptr);
// The older 180-digit "weektable" attribute of a room, tutor or group.
int readLegacyWeekGrid(pugi::xml_node record, WeekGrid *grid);
