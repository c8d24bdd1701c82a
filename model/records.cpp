/*
 * Defines the global record arrays and the helpers every record kind shares. Lookup, next id and
 * delete are one template each, and the per-kind functions wrap them: some take a caller's array
 * and count, while tutors and groups also use the global arrays. A delete deep-copies each later
 * record one slot down with the kind's copy helper, then resets the vacated last slot with a
 * kind-specific clear, so no two slots share storage. The name and label formatters resolve ids
 * through the global tutor and group arrays.
 */
#include "model/records.h"

#include "model/lessons.h"
#include "model/newid.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Null with zero counts until allocated. The scans in this file check the array pointer first, so
// before allocation they find nothing.
Room *roomArray = nullptr;
int roomCount = 0;
Tutor *tutorArray = nullptr;
int tutorCount = 0;
StudyProgram *studyProgramArray = nullptr;
int studyProgramCount = 0;
Branch *branchArray = nullptr;
int branchCount = 0;
Group *groupArray = nullptr;
int groupCount = 0;
Student *studentArray = nullptr;
int studentCount = 0;

void copyFixedText(char *field, std::size_t fieldSize, const char *text)
{
    // A null or zero-size field is left as it is: there is no room even for the terminating zero.
    if (!field || fieldSize == 0)
        return;
    std::size_t length = text ? std::strlen(text) : 0;
    // The text is cut to the field's width. For example, fieldSize 4 and "abcdef" give "abc" plus
    // the zero.
    if (length >= fieldSize)
        length = fieldSize - 1;
    // memmove copes with a text that overlaps the field. A null or empty text writes only the
    // zero.
    if (length > 0)
        std::memmove(field, text, length);
    field[length] = '\0';
}

// --- lifetime of the records' own lists

Room::~Room()
{
    // Copying is deleted for Room, so the list is released only by the record that holds it.
    DiscardIntList(&room_properties);
}

Student::~Student()
{
    DiscardIntList(&group_id);
    DiscardIntList(&course_id);
}

namespace {

// A fresh empty list in place of whatever the field held.
void renewIntList(IntList *list, int capacity, int growBy)
{
    // The current list is released first, so the field must already hold a valid list: one from
    // the member default or from an earlier init.
    DiscardIntList(list);
    *list = NewIntList(capacity, growBy);
}

void copyText(HeapText *destination, const HeapText &source)
{
    // Guards against self-assignment; otherwise the optional is assigned as it is, whether absent
    // or present.
    if (destination != &source)
        *destination = source;
}

} // namespace

// --- init

void initRoom(Room *room)
{
    if (!room)
        return;
    // Init gives 0 seats while clearRoom gives 30. An id of -1 marks the slot as naming no room.
    room->id = -1;
    room->name[0] = '\0';
    room->num_of_seats = 0;
    renewIntList(&room->room_properties, 1, 1);
    room->strict = 0;
    initPeriodGridList(&room->reservations);
    initPeriodGridList(&room->comments);
    room->weekGrid = nullptr;
}

void initTutor(Tutor *tutor)
{
    if (!tutor)
        return;
    tutor->id = 0;
    tutor->name[0] = '\0';
    tutor->surname[0] = '\0';
    tutor->code.reset();
    tutor->password.reset();
    tutor->default_room = 0;
    initPeriodGridList(&tutor->reservations);
    initPeriodGridList(&tutor->comments);
    tutor->weekGrid = nullptr;
}

void initStudyProgram(StudyProgram *program)
{
    // StudyProgram and Branch own no lists, so assigning a default-built value releases nothing.
    // It gives id -1, empty names and, for a programme, an absent code.
    if (program)
        *program = StudyProgram{};
}

void initBranch(Branch *branch)
{
    if (branch)
        *branch = Branch{};
}

void initGroup(Group *group)
{
    if (!group)
        return;
    group->id = -1;
    group->branch_id = -1;
    group->name[0] = '\0';
    group->size = 0;
    group->note[0] = '\0';
    initPeriodGridList(&group->reservations);
    initPeriodGridList(&group->comments);
    group->weekGrid = nullptr;
}

void initStudent(Student *student)
{
    if (!student)
        return;
    student->id = 0;
    student->name[0] = '\0';
    student->surname[0] = '\0';
    student->code[0] = '\0';
    student->year = 0;
    student->enrol_num = 0;
    // Same capacities and growth steps as the member defaults: room for 1 group growing by 1, and
    // 20 courses growing by 5.
    renewIntList(&student->group_id, 1, 1);
    renewIntList(&student->course_id, 20, 5);
}

// --- clear

void clearRoom(Room *room)
{
    if (!room)
        return;
    room->id = -1;
    room->name[0] = '\0';
    // A cleared room has 30 seats, unlike init's 0. The property list is emptied in place rather
    // than replaced.
    room->num_of_seats = 30;
    ClearIntList(&room->room_properties);
    room->strict = 0;
    clearPeriodGridList(&room->reservations);
    clearPeriodGridList(&room->comments);
}

void clearTutor(Tutor *tutor)
{
    if (!tutor)
        return;
    tutor->id = 0;
    tutor->name[0] = '\0';
    tutor->surname[0] = '\0';
    tutor->code.reset();
    tutor->password.reset();
    tutor->default_room = 0;
    clearPeriodGridList(&tutor->reservations);
    clearPeriodGridList(&tutor->comments);
}

void clearStudent(Student *student)
{
    if (!student)
        return;
    // Cleared students get id -1 and enrol_num -1 where init gives 0. The year is left as it was.
    student->id = -1;
    student->name[0] = '\0';
    student->surname[0] = '\0';
    student->code[0] = '\0';
    student->enrol_num = -1;
    ClearIntList(&student->group_id);
    ClearIntList(&student->course_id);
}

// Cleared groups, programmes and branches (for the vacated slot of a delete)
// are their init state; none of them owns storage that init would leak.
namespace {

void clearGroup(Group *group)
{
    initGroup(group);
}

} // namespace

// --- deep copies

void copyRoom(Room *destination, const Room *source)
{
    // A null pointer or a copy onto itself does nothing.
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    setFixedText(destination->name, source->name);
    destination->num_of_seats = source->num_of_seats;
    // The list copies give the destination storage of its own. weekGrid is not touched and keeps
    // the destination's value.
    CopyIntList(&destination->room_properties, &source->room_properties);
    destination->strict = source->strict;
    copyPeriodGridList(&destination->reservations, &source->reservations);
    copyPeriodGridList(&destination->comments, &source->comments);
}

void copyTutor(Tutor *destination, const Tutor *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    setFixedText(destination->name, source->name);
    setFixedText(destination->surname, source->surname);
    copyText(&destination->code, source->code);
    copyText(&destination->password, source->password);
    destination->default_room = source->default_room;
    copyPeriodGridList(&destination->reservations, &source->reservations);
    copyPeriodGridList(&destination->comments, &source->comments);
}

void copyStudyProgram(StudyProgram *destination, const StudyProgram *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    setFixedText(destination->name, source->name);
    copyText(&destination->code, source->code);
    destination->years = source->years;
}

void copyBranchData(Branch *destination, const Branch *source)
{
    if (!destination || !source || destination == source)
        return;
    // id and order stay as the destination had them; copyBranch copies those two afterwards.
    setFixedText(destination->name, source->name);
    setFixedText(destination->code, source->code);
    destination->year = source->year;
    destination->students = source->students;
    destination->groups = source->groups;
    destination->program_id = source->program_id;
}

void copyBranch(Branch *destination, const Branch *source)
{
    if (!destination || !source || destination == source)
        return;
    copyBranchData(destination, source);
    destination->id = source->id;
    destination->order = source->order;
}

void copyGroup(Group *destination, const Group *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    destination->branch_id = source->branch_id;
    setFixedText(destination->name, source->name);
    destination->size = source->size;
    setFixedText(destination->note, source->note);
    copyPeriodGridList(&destination->reservations, &source->reservations);
    copyPeriodGridList(&destination->comments, &source->comments);
}

void copyStudent(Student *destination, const Student *source)
{
    if (!destination || !source || destination == source)
        return;
    destination->id = source->id;
    setFixedText(destination->name, source->name);
    setFixedText(destination->surname, source->surname);
    setFixedText(destination->code, source->code);
    destination->year = source->year;
    destination->enrol_num = source->enrol_num;
    CopyIntList(&destination->group_id, &source->group_id);
    CopyIntList(&destination->course_id, &source->course_id);
}

// --- lookups, next ids and deletes, the same for every array

namespace {

template <typename T>
int indexOfId(const T *array, int count, int id)
{
    // The first record with the id wins. A null array or a count of 0 gives -1.
    for (int i = 0; array && i < count; ++i)
        if (array[i].id == id)
            return i;
    return -1;
}

template <typename T>
T *recordById(T *array, int count, int id)
{
    int index = indexOfId(array, count, id);
    return index < 0 ? nullptr : &array[index];
}

// The one rule over the array's own ids (newid.h); NO_FREE_ID when every
// id up to the reader's limit is held.
template <typename T>
int nextId(const T *array, int count)
{
    // Every id of records 0..count-1 is added to the claims, and take() applies the newid.h rule
    // to them. A null array adds none.
    IdClaims claims;
    for (int i = 0; array && i < count; ++i)
        claims.add(array[i].id);
    return claims.take();
}

// Every later record is deep-copied one place down, so each keeps storage of
// its own; the vacated last slot is then cleared.
template <typename T, typename Copy, typename Clear>
int deleteById(T *array, int &count, int id, Copy copy, Clear clear)
{
    int index = indexOfId(array, count, id);
    if (index < 0)
        return -1;
    // For example, with count 4 and the id at index 1: slot 1 takes slot 2, slot 2 takes slot 3,
    // the count drops to 3, and slot 3 is cleared.
    for (int i = index; i + 1 < count; ++i)
        copy(&array[i], &array[i + 1]);
    count -= 1;
    // The old last slot still holds its own copy of the record that now sits one place lower, so
    // clearing it releases that duplicate's storage.
    clear(&array[count]);
    return 0;
}

} // namespace

// Tutors and groups are found only in the global arrays here; the other kinds search the array and
// count the caller passes.
Room *getRoomById(Room *array, int count, int id) { return recordById(array, count, id); }
Tutor *getTutorById(int id) { return recordById(tutorArray, tutorCount, id); }
StudyProgram *getStudyProgramById(StudyProgram *array, int count, int id) { return recordById(array, count, id); }
Branch *getBranchById(Branch *array, int count, int id) { return recordById(array, count, id); }
Group *getGroupById(int id) { return recordById(groupArray, groupCount, id); }
Student *getStudentById(Student *array, int count, int id) { return recordById(array, count, id); }

int getRoomIndexFromId(const Room *array, int count, int id) { return indexOfId(array, count, id); }
int getTutorIndexFromId(const Tutor *array, int count, int id) { return indexOfId(array, count, id); }
int getTutorIndexFromId(int id) { return indexOfId(tutorArray, tutorCount, id); }
int getStudyProgramIndexFromId(const StudyProgram *array, int count, int id) { return indexOfId(array, count, id); }
int getBranchIndexFromId(const Branch *array, int count, int id) { return indexOfId(array, count, id); }
int getGroupIndexFromId(const Group *array, int count, int id) { return indexOfId(array, count, id); }
int getGroupIndexFromId(int id) { return indexOfId(groupArray, groupCount, id); }
int getStudentIndexFromId(const Student *array, int count, int id) { return indexOfId(array, count, id); }

int getNextRoomId(const Room *array, int count) { return nextId(array, count); }
int getNextTutorId(const Tutor *array, int count) { return nextId(array, count); }
int getNextTutorId() { return nextId(tutorArray, tutorCount); }
int getNextStudyProgramId(const StudyProgram *array, int count) { return nextId(array, count); }
int getNextBranchId(const Branch *array, int count) { return nextId(array, count); }
int getNextGroupId(const Group *array, int count) { return nextId(array, count); }
int getNextGroupId() { return nextId(groupArray, groupCount); }
int getNextStudentId(const Student *array, int count) { return nextId(array, count); }

int deleteRoomById(Room *array, int &count, int id)
{
    // A lesson in a room that is gone could never be shown or moved again.
    deleteSchedulesOfRoom(scheduleEntityArray, scheduleEntityCount, id);
    return deleteById(array, count, id, copyRoom, [](Room *r) {
        // clearRoom leaves 30 seats, so the vacated slot is set back to 0 seats and a null
        // weekGrid, the values initRoom gives.
        clearRoom(r);
        r->num_of_seats = 0;
        r->weekGrid = nullptr;
    });
}

int deleteTutorById(int id)
{
    return deleteById(tutorArray, tutorCount, id, copyTutor, [](Tutor *t) {
        // The vacated tutor slot gets clearTutor's id 0 and empty texts, with the scratch pointer
        // nulled.
        clearTutor(t);
        t->weekGrid = nullptr;
    });
}

int deleteStudyProgramById(StudyProgram *array, int &count, int id)
{
    // initStudyProgram serves as the clear, leaving the vacated slot at id -1 with an absent code.
    return deleteById(array, count, id, copyStudyProgram, initStudyProgram);
}

int deleteBranchById(Branch *array, int &count, int id)
{
    return deleteById(array, count, id, copyBranch, initBranch);
}

int deleteGroupById(int id)
{
    // clearGroup is initGroup, so the vacated slot goes back to id -1 and branch_id -1.
    return deleteById(groupArray, groupCount, id, copyGroup, clearGroup);
}

StudyProgram *appendStudyProgram(StudyProgram *array, int &count, int capacity)
{
    // A null array, or a count not below capacity, is refused before any id is computed.
    if (!array || !hasFreeSlot(count, capacity))
        return nullptr;
    const int id = nextId(array, count);
    // When no id is free, the count is left unraised and nothing in the array changes.
    if (id == NO_FREE_ID)
        return nullptr;
    StudyProgram *slot = &array[count];
    // Only the id is written: name, code and years keep what the slot already held, so the caller
    // fills them.
    slot->id = id;
    count += 1;
    return slot;
}

// --- record-specific helpers

void swapRooms(Room *a, Room *b)
{
    if (!a || !b || a == b)
        return;
    // Field by field: the id lists and period lists change owners, nothing is
    // duplicated or freed.
    std::swap(a->id, b->id);
    // Swapping the char arrays swaps them element by element, with the full width of each.
    std::swap(a->name, b->name);
    std::swap(a->num_of_seats, b->num_of_seats);
    std::swap(a->room_properties, b->room_properties);
    std::swap(a->strict, b->strict);
    std::swap(a->reservations, b->reservations);
    std::swap(a->comments, b->comments);
    std::swap(a->weekGrid, b->weekGrid);
}

Branch *findBranchByCodeAndYear(Branch *array, int count, const char *code, int year)
{
    if (!array || !code)
        return nullptr;
    // Both the year and the exact code must match; the first match in array order is returned.
    for (int i = 0; i < count; ++i)
        if (array[i].year == year && std::strcmp(array[i].code, code) == 0)
            return &array[i];
    return nullptr;
}

int branchHasNoGroups(int branchId)
{
    // Returns 1 also when no group array exists or the branch id is unknown.
    for (int i = 0; groupArray && i < groupCount; ++i)
        if (groupArray[i].branch_id == branchId)
            return 0;
    return 1;
}

std::vector<int> groupsOfBranch(int branchId)
{
    std::vector<int> ids;
    for (int i = 0; groupArray && i < groupCount; ++i)
        if (groupArray[i].branch_id == branchId)
            ids.push_back(groupArray[i].id);
    return ids;
}

void removeCourseFromStudents(int courseId)
{
    for (int i = 0; studentArray && i < studentCount; i++)
        DeleteIntByValue(&studentArray[i].course_id, courseId);
}

std::string newTutorNamesText(const int *tutorIds, int count, int withFirstNames)
{
    std::string text;
    // A null id array or a count of 0 gives an empty text. An unknown id adds no separator, so
    // only the names found are joined.
    for (int i = 0; tutorIds && i < count; ++i) {
        const Tutor *tutor = getTutorById(tutorIds[i]);
        if (!tutor)
            continue;
        if (!text.empty())
            text += ", ";
        text += tutor->surname;
        if (withFirstNames) {
            text += ' ';
            text += tutor->name;
        }
    }
    return text;
}

std::string formatTutorNames(const int *tutorIds, int count, int withFirstNames)
{
    return newTutorNamesText(tutorIds, count, withFirstNames);
}

std::string formatTutorFullNames(const int *tutorIds, int count)
{
    return newTutorNamesText(tutorIds, count, 1);
}

int formatGroupNames(char *buffer, int size, const int *groupIds, int count)
{
    if (!buffer || size < 1)
        return -1;
    // The empty text is written first, so when no id names a group the buffer still holds a
    // terminated "" and 0 is returned.
    buffer[0] = '\0';
    const std::size_t bufferSize = static_cast<std::size_t>(size);
    std::size_t length = 0;
    bool first = true;
    for (int i = 0; groupIds && i < count; ++i) {
        const Group *group = getGroupById(groupIds[i]);
        if (!group)
            continue;
        const std::size_t nameLength = std::strlen(group->name);
        if (first) {
            // Callers' buffers hold any one name; a smaller one gets it cut.
            copyFixedText(buffer, bufferSize, group->name);
            // strlen here gives the length after any cut.
            length = std::strlen(buffer);
            first = false;
            continue;
        }
        // 7: the separator and the ", ..." mark.
        if (length + nameLength + 7 >= bufferSize) {
            // The mark goes in only where it fits whole.
            if (length + 5 < bufferSize) {
                // For example, size 20 with length 14 and a 1-character next name: 14 + 1 + 7 is
                // 22, which is not below 20. Since 14 + 5 is below 20, the mark goes in: 19
                // characters plus the zero fill the 20 bytes.
                std::memcpy(buffer + length, ", ...", 6);
                length += 5;
            }
            break;
        }
        // This is reached only when length + nameLength + 7 is below bufferSize. The separator,
        // name and zero therefore fit, and a ", ..." mark would still fit after them.
        std::memcpy(buffer + length, ", ", 2);
        // Copying nameLength + 1 bytes includes the zero, so the text stays terminated after each
        // name.
        std::memcpy(buffer + length + 2, group->name, nameLength + 1);
        length += 2 + nameLength;
    }
    // The returned length does not count the terminating zero.
    return static_cast<int>(length);
}

int formatGroupLabel(char *buffer, const Group *group)
{
    if (!buffer)
        return -1;
    std::string label;
    if (group) {
        label = group->name;
        if (group->note[0] != '\0') {
            label += " (";
            label += group->note;
            label += ')';
        }
    }
    // GROUP_LABEL_SIZE is 70: a 43-character name, " (", a 23-character note, ")" and the zero. A
    // full label therefore fits uncut.
    copyFixedText(buffer, GROUP_LABEL_SIZE, label.c_str());
    return 0;
}

std::string formatStudentLabel(const Student *student, int withEnrolNum, int withYear, int withCode,
                               int withGroups, const char *yearText)
{
    if (!student)
        return std::string();
    // For example, surname Novak, name Ana, enrol_num 7, year 2 and yearText "year", asking for
    // the enrolment number and the year, give "Novak Ana 7, 2. year".
    std::string label = student->surname;
    label += ' ';
    label += student->name;
    if (withEnrolNum) {
        label += ' ';
        label += std::to_string(student->enrol_num);
    }
    if (withYear) {
        label += ", ";
        label += std::to_string(student->year);
        label += ". ";
        // A null yearText leaves the label ending in ". ".
        label += yearText ? yearText : "";
    }
    if (withCode) {
        label += ' ';
        label += student->code;
    }
    // Ids that name no group are skipped. When none of them resolve, no brackets are added.
    if (withGroups && student->group_id.count > 0) {
        std::string names;
        for (int i = 0; i < student->group_id.count; ++i) {
            const Group *group = getGroupById(student->group_id.items[i]);
            if (!group)
                continue;
            if (!names.empty())
                names += ", ";
            names += group->name;
        }
        if (!names.empty()) {
            label += " [";
            label += names;
            label += ']';
        }
    }
    return label;
}

std::string formatStudentFullLabel(const Student *student, const char *yearText)
{
    // Asks for every part: enrolment number, year, code and groups.
    return formatStudentLabel(student, 1, 1, 1, 1, yearText);
}
