// Master data of one institution's year: rooms, tutors, study programmes,
// branches, groups and students, each in a global array of fixed capacity
// with a count. Records 0..count-1 are in use, in the order they were
// appended or read; records refer to each other by id (0, for some fields -1,
// means none), never by pointer.
//
// Every array has init, deep copy, find by id, index of id and next id; clear,
// delete by id and append exist where the program needs them. Results: 0 (or
// an index, or the record) for success, -1 (or NULL) for not found or refused.
//
// Records that own heap storage (id lists, period lists) are not copyable by
// assignment: use the copy helper, which gives the destination its own copies.
#pragma once

#include "model/intlist.h"
#include "model/newid.h"
#include "model/weekgrid.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Capacities: the data model's limits. Whoever fills slot `count` checks
// count < capacity first (see hasFreeSlot).
constexpr int ROOM_CAPACITY = 50;
constexpr int TUTOR_CAPACITY = 500;
constexpr int STUDY_PROGRAM_CAPACITY = 32;  // the no-programme entry 0 included
constexpr int BRANCH_CAPACITY = 250;
constexpr int GROUP_CAPACITY = 150;
constexpr int STUDENT_CAPACITY = 10000;

// Widths of the fixed texts (characters, without the terminating zero).
constexpr int ROOM_NAME_LENGTH = 31;
constexpr int TUTOR_NAME_LENGTH = 40;
constexpr int TUTOR_SURNAME_LENGTH = 42;
constexpr int STUDY_PROGRAM_NAME_LENGTH = 51;
constexpr int BRANCH_NAME_LENGTH = 60;
constexpr int BRANCH_CODE_LENGTH = 18;
constexpr int GROUP_NAME_LENGTH = 43;
constexpr int GROUP_NOTE_LENGTH = 23;
constexpr int STUDENT_NAME_LENGTH = 30;
constexpr int STUDENT_SURNAME_LENGTH = 30;
constexpr int STUDENT_CODE_LENGTH = 17;

// A text that may be absent (NULL in the document's sense) or present, also empty.
using HeapText = std::optional<std::string>;

// Copies text into a fixed field, cut to the field's width; NULL gives "".
void copyFixedText(char *field, std::size_t fieldSize, const char *text);
template <std::size_t N>
void setFixedText(char (&field)[N], const char *text)
{
    copyFixedText(field, N, text);
}
template <std::size_t N>
void setFixedText(char (&field)[N], const std::string &text)
{
    copyFixedText(field, N, text.c_str());
}

// 1 when an array with `count` records has a free slot below `capacity`.
inline int hasFreeSlot(int count, int capacity)
{
    return count >= 0 && count < capacity ? 1 : 0;
}

struct Room {
    int id = -1;
    char name[ROOM_NAME_LENGTH + 1] = {};
    int num_of_seats = 0;
    IntList room_properties = NewIntList(1, 1);  // ids of roomProperties entries
    int strict = 0;                             // refuse for parts needing fewer properties
    PeriodGridList reservations;                // codes 1..4
    PeriodGridList comments;                    // cell notes
    WeekGrid *weekGrid = nullptr;               // optimiser scratch, never copied or stored

    Room() = default;
    Room(const Room &) = delete;
    Room &operator=(const Room &) = delete;
    ~Room();
};

struct Tutor {
    int id = 0;
    char name[TUTOR_NAME_LENGTH + 1] = {};        // first name
    char surname[TUTOR_SURNAME_LENGTH + 1] = {};
    HeapText code;
    HeapText password;  // user data: stored in the document, never printed or logged
    int default_room = 0;
    PeriodGridList reservations;  // codes 1 (blocked) and 5 (wanted)
    PeriodGridList comments;
    WeekGrid *weekGrid = nullptr;
};

struct StudyProgram {
    int id = -1;  // 0: the no-programme entry at index 0
    char name[STUDY_PROGRAM_NAME_LENGTH + 1] = {};
    HeapText code;
    int years = 0;
};

struct Branch {
    int id = -1;
    char name[BRANCH_NAME_LENGTH + 1] = {};
    char code[BRANCH_CODE_LENGTH + 1] = {};  // students name their branch by code and year
    int year = 1;
    int students = 0;
    int groups = 0;
    int program_id = -1;  // 0: no programme
    int order = 0;
};

struct Group {
    int id = -1;
    int branch_id = -1;
    char name[GROUP_NAME_LENGTH + 1] = {};
    int size = 0;
    char note[GROUP_NOTE_LENGTH + 1] = {};
    PeriodGridList reservations;  // any code but 0 blocks
    PeriodGridList comments;
    WeekGrid *weekGrid = nullptr;
};

struct Student {
    int id = 0;
    char name[STUDENT_NAME_LENGTH + 1] = {};
    char surname[STUDENT_SURNAME_LENGTH + 1] = {};
    char code[STUDENT_CODE_LENGTH + 1] = {};  // Branch.code, matched together with year
    int year = 0;
    int enrol_num = 0;
    IntList group_id = NewIntList(1, 1);
    IntList course_id = NewIntList(20, 5);

    Student() = default;
    Student(const Student &) = delete;
    Student &operator=(const Student &) = delete;
    ~Student();
};

// The global arrays, allocated by allocDataModel at their capacities.
extern Room *roomArray;
extern int roomCount;
extern Tutor *tutorArray;
extern int tutorCount;
extern StudyProgram *studyProgramArray;
extern int studyProgramCount;
extern Branch *branchArray;
extern int branchCount;
extern Group *groupArray;
extern int groupCount;
extern Student *studentArray;
extern int studentCount;

// --- init: the defaults, with new empty lists (earlier lists are released)
void initRoom(Room *room);
void initTutor(Tutor *tutor);
void initStudyProgram(StudyProgram *program);
void initBranch(Branch *branch);
void initGroup(Group *group);
void initStudent(Student *student);

// --- clear: back to the cleared state, owned heap parts released
void clearRoom(Room *room);        // seats 30, properties emptied, period lists cleared
void clearTutor(Tutor *tutor);
void clearStudent(Student *student);  // id -1, enrol_num -1, id lists emptied

// --- deep copies (the weekGrid scratch pointer is not copied)
void copyRoom(Room *destination, const Room *source);
void copyTutor(Tutor *destination, const Tutor *source);
void copyStudyProgram(StudyProgram *destination, const StudyProgram *source);
void copyBranch(Branch *destination, const Branch *source);
void copyBranchData(Branch *destination, const Branch *source);  // all but id and order
void copyGroup(Group *destination, const Group *source);
void copyStudent(Student *destination, const Student *source);

// --- find by id: linear scans, the first record with the id wins
Room *getRoomById(Room *array, int count, int id);
Tutor *getTutorById(int id);
StudyProgram *getStudyProgramById(StudyProgram *array, int count, int id);
Branch *getBranchById(Branch *array, int count, int id);
Group *getGroupById(int id);
Student *getStudentById(Student *array, int count, int id);

int getRoomIndexFromId(const Room *array, int count, int id);
int getTutorIndexFromId(const Tutor *array, int count, int id);
int getTutorIndexFromId(int id);  // in the global array
int getStudyProgramIndexFromId(const StudyProgram *array, int count, int id);
int getBranchIndexFromId(const Branch *array, int count, int id);
int getGroupIndexFromId(const Group *array, int count, int id);
int getGroupIndexFromId(int id);  // in the global array
int getStudentIndexFromId(const Student *array, int count, int id);

// --- next id of the array alone, by the one rule of model/newid.h: the
// largest id plus 1 while that stays within MAX_RECORD_ID, else the lowest
// id no record of the array holds; NO_FREE_ID (-1) when there is none. A
// new record of the open year takes newYearId, which also keeps clear of
// the ids that other records name.
//
// The largest id a record of a year may hold (rooms, tutors, programmes,
// branches, groups, students, courses, turns, turn parts, lessons and the
// property lists): the document reader refuses larger ones. A year read
// with ids (or references) up to MAX_ID_WITH_ROOM has NEW_ID_ROOM ids above
// them to hand out: more than any number of edits of a year can take. A
// year whose ids or references pass MAX_ID_WITH_ROOM is read as it stands,
// and the planner is told that fewer new records can follow.
constexpr int MAX_RECORD_ID = 1999999999;
constexpr int NEW_ID_ROOM = 1000000000;
constexpr int MAX_ID_WITH_ROOM = MAX_RECORD_ID - NEW_ID_ROOM;
int getNextRoomId(const Room *array, int count);
int getNextTutorId(const Tutor *array, int count);
int getNextTutorId();  // of the global array
int getNextStudyProgramId(const StudyProgram *array, int count);
int getNextBranchId(const Branch *array, int count);
int getNextGroupId(const Group *array, int count);
int getNextGroupId();  // of the global array
int getNextStudentId(const Student *array, int count);

// --- delete by id: later records move down one place, each keeping storage
// of its own; the vacated last slot is cleared. 0, or -1 when the id is absent.
// deleteRoomById first deletes every lesson placed in that room (also when
// no room has the id).
int deleteRoomById(Room *array, int &count, int id);
int deleteTutorById(int id);
int deleteStudyProgramById(StudyProgram *array, int &count, int id);
int deleteBranchById(Branch *array, int &count, int id);
int deleteGroupById(int id);

// Gives slot count the next id, raises the count and returns the slot; NULL
// (nothing changed) when the array is full.
StudyProgram *appendStudyProgram(StudyProgram *array, int &count, int capacity = STUDY_PROGRAM_CAPACITY);

// --- record-specific helpers
void swapRooms(Room *a, Room *b);
Branch *findBranchByCodeAndYear(Branch *array, int count, const char *code, int year);
int branchHasNoGroups(int branchId);
// The ids of the branch's groups in group-array order, copied out so the
// caller may change the array while it goes through them.
std::vector<int> groupsOfBranch(int branchId);
// Takes the course out of every student's courses.
void removeCourseFromStudents(int courseId);

// Tutors' surnames joined by ", ", each followed by " " and the first name
// when asked; ids that name no tutor are skipped.
std::string newTutorNamesText(const int *tutorIds, int count, int withFirstNames);
std::string formatTutorNames(const int *tutorIds, int count, int withFirstNames);
std::string formatTutorFullNames(const int *tutorIds, int count);

// Group names joined by ", " into a buffer of `size` bytes; when the next name
// (plus room for the separator and the mark) would not fit, the text ends with
// ", ...". Ids that name no group are skipped. Returns the text's length, -1
// for a NULL buffer or a size below 1.
int formatGroupNames(char *buffer, int size, const int *groupIds, int count);

// "name (note)", or the name when the note is empty; "" for a NULL group.
// The buffer holds at least GROUP_LABEL_SIZE bytes. -1 for a NULL buffer, else 0.
constexpr int GROUP_LABEL_SIZE = GROUP_NAME_LENGTH + GROUP_NOTE_LENGTH + 4;
int formatGroupLabel(char *buffer, const Group *group);

// "surname name", then " enrol_num", ", year. <yearText>", " code" and
// " [group, group]" as asked. `yearText` is the language text "STU_YEAR"
// (the model has no language texts of its own).
std::string formatStudentLabel(const Student *student, int withEnrolNum, int withYear, int withCode,
                               int withGroups, const char *yearText = "");
std::string formatStudentFullLabel(const Student *student, const char *yearText = "");
