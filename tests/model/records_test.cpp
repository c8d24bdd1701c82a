/*
 * Tests the global data model that allocDataModel sets up and freeDataModel releases. The fixture
 * gives each test a fresh model and appends records straight into the global arrays by bumping
 * their counts. The tests cover the defaults of the slots, the next-id rules, deletes that close
 * the gap and reset the vacated slot, deletes that cascade to lessons, swap, clear and copy
 * helpers, text cutting, and the name and label formatters.
 */
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/memory.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class DataModel : public ::testing::Test {
protected:
    void SetUp() override { allocDataModel(); }
    void TearDown() override { freeDataModel(); }

    // Takes the next tutor slot and returns it, so a test can set further fields on it.
    static Tutor &addTutor(int id, const char *name, const char *surname)
    {
        Tutor &t = tutorArray[tutorCount++];
        t.id = id;
        setFixedText(t.name, name);
        setFixedText(t.surname, surname);
        return t;
    }
    static Group &addGroup(int id, const char *name, const char *note = "")
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        setFixedText(g.name, name);
        setFixedText(g.note, note);
        return g;
    }
    static ScheduleEntity &addLesson(int id, int room)
    {
        ScheduleEntity &s = scheduleEntityArray[scheduleEntityCount++];
        s.id = id;
        s.room_id = room;
        return s;
    }
};

// Only the first cell is set, which is enough to tell grids apart after a copy.
WeekGrid gridWithCode(int code)
{
    WeekGrid g;
    g.codes[0][0] = code;
    return g;
}

} // namespace

TEST_F(DataModel, SlotsStartWithTheirDefaults)
{
    EXPECT_EQ(roomCount + tutorCount + studyProgramCount + branchCount + groupCount + studentCount, 0);
    // The defaults differ by record type: rooms and programmes start with id -1, while tutors
    // start with id 0.
    EXPECT_EQ(roomArray[49].id, -1);
    EXPECT_EQ(roomArray[49].num_of_seats, 0);
    EXPECT_EQ(roomArray[0].room_properties.count, 0);
    EXPECT_EQ(tutorArray[499].id, 0);
    EXPECT_FALSE(tutorArray[0].code.has_value());
    EXPECT_EQ(studyProgramArray[31].id, -1);
    EXPECT_EQ(branchArray[249].year, 1);
    EXPECT_EQ(branchArray[249].program_id, -1);
    EXPECT_EQ(groupArray[149].branch_id, -1);
    EXPECT_EQ(studentArray[9999].course_id.capacity, 20);
    EXPECT_EQ(studentArray[9999].course_id.growBy, 5);
    EXPECT_EQ(scheduleEntityArray[17499].duration, 2);
    EXPECT_EQ(courseMap.count, 0);
    EXPECT_EQ(courseMap.sorted, 1);
    // The course map starts empty and sorted, with room for 800 entries.
    EXPECT_EQ(courseMap.capacity, 800);
}

TEST_F(DataModel, NextIdIsLargestPlusOne)
{
    EXPECT_EQ(getNextTutorId(), 1);
    addTutor(4, "A", "Ana");
    addTutor(9, "B", "Bor");
    addTutor(2, "C", "Cene");
    // The ids 4, 9 and 2 give 9 + 1.
    EXPECT_EQ(getNextTutorId(), 10);
    ASSERT_EQ(deleteTutorById(9), 0);
    EXPECT_EQ(getNextTutorId(), 5);  // the deleted largest id comes back
    // Deleting an id that is gone again returns -1 and leaves the count as it was.
    EXPECT_EQ(deleteTutorById(9), -1);
    EXPECT_EQ(tutorCount, 2);
}

// No new id passes the largest the document reader takes back: at the limit
// the lowest free id is given instead.
TEST_F(DataModel, NextIdNeverPassesTheLimit)
{
    addTutor(MAX_RECORD_ID - 1, "A", "Ana");
    // Up to the limit the usual largest-plus-one rule still holds.
    EXPECT_EQ(getNextTutorId(), MAX_RECORD_ID);
    addTutor(MAX_RECORD_ID, "B", "Bor");
    addTutor(1, "C", "Cene");
    // Once the limit is held the lowest free id is given instead: 1 is taken, so the answer is 2.
    EXPECT_EQ(getNextTutorId(), 2);
    addTutor(2, "D", "Dana");
    EXPECT_EQ(getNextTutorId(), 3);
}

TEST_F(DataModel, DeletingATutorKeepsOthersWithTheirOwnCopies)
{
    const WeekGrid blocked = gridWithCode(GRID_BLOCKED);
    for (int id : {1, 2, 3}) {
        Tutor &t = addTutor(id, "N", ("S" + std::to_string(id)).c_str());
        t.code = "c" + std::to_string(id);
        t.password = "p" + std::to_string(id);
        // Every tutor gets its reservations from the same grid, in weeks id to id + 1. The last
        // check below shows that each tutor keeps a copy of its own.
        insertPeriodGrid(&t.reservations, id, id + 1, &blocked);
    }
    ASSERT_EQ(deleteTutorById(2), 0);
    ASSERT_EQ(tutorCount, 2);
    EXPECT_STREQ(tutorArray[0].surname, "S1");
    EXPECT_STREQ(tutorArray[1].surname, "S3");
    // The moved tutor keeps its code, its password and its reservations.
    EXPECT_EQ(tutorArray[1].code, "c3");
    EXPECT_EQ(tutorArray[1].password, "p3");
    EXPECT_EQ(tutorArray[1].reservations.items[0].fromWeek, 3);

    // the vacated slot holds nothing of the moved tutor
    EXPECT_EQ(tutorArray[2].id, 0);
    EXPECT_FALSE(tutorArray[2].code.has_value());
    EXPECT_FALSE(tutorArray[2].password.has_value());
    EXPECT_EQ(tutorArray[2].reservations.count, 0);

    // and changing one record never shows through another
    tutorArray[1].code = "changed";
    tutorArray[1].reservations.items[0].grid.codes[0][0] = 5;
    EXPECT_EQ(getWeekGridCode(&tutorArray[0].reservations, 1, 0, 0), GRID_BLOCKED);
}

TEST_F(DataModel, DeletingARoomDeletesItsLessons)
{
    for (int id : {1, 2, 3}) {
        Room &r = roomArray[roomCount++];
        r.id = id;
        AddToIntList(&r.room_properties, id * 10);
    }
    addLesson(1, 2);
    addLesson(2, 2);
    addLesson(3, 2);
    addLesson(4, 1);
    addLesson(5, 7);
    // Room 3 moves into index 1 with its property 30. The lessons in room 2 (ids 1 to 3) go,
    // leaving lessons 4 and 5.
    ASSERT_EQ(deleteRoomById(roomArray, roomCount, 2), 0);
    EXPECT_EQ(roomCount, 2);
    EXPECT_EQ(roomArray[1].id, 3);
    EXPECT_EQ(roomArray[1].room_properties.count, 1);
    EXPECT_EQ(roomArray[1].room_properties.items[0], 30);
    // The vacated room slot's property list is left empty.
    EXPECT_EQ(roomArray[2].room_properties.count, 0);
    ASSERT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(scheduleEntityArray[0].id, 4);

    // no room 7, but its lessons go anyway
    EXPECT_EQ(deleteRoomById(roomArray, roomCount, 7), -1);
    // Lesson 5, the one in room 7, is removed, so the count drops from 2 to 1.
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(roomCount, 2);
}

TEST_F(DataModel, SwapRoomsExchangesContents)
{
    Room &a = roomArray[0], &b = roomArray[1];
    a.id = 1;
    setFixedText(a.name, "A");
    AddToIntList(&a.room_properties, 5);
    b.id = 2;
    setFixedText(b.name, "B");
    const WeekGrid g = gridWithCode(2);
    insertPeriodGrid(&b.reservations, 1, 2, &g);
    // Every field is exchanged, the lists included: a takes b's reservations, and b takes a's
    // properties.
    swapRooms(&a, &b);
    EXPECT_EQ(a.id, 2);
    EXPECT_STREQ(a.name, "B");
    EXPECT_EQ(a.room_properties.count, 0);
    EXPECT_EQ(a.reservations.count, 1);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(b.room_properties.items[0], 5);
    EXPECT_EQ(b.reservations.count, 0);
}

TEST_F(DataModel, ClearAndCopyHelpers)
{
    Room r;
    r.id = 5;
    AddToIntList(&r.room_properties, 1);
    r.strict = 1;
    clearRoom(&r);
    EXPECT_EQ(r.id, -1);
    // A cleared room gets 30 seats, while an untouched slot holds 0.
    EXPECT_EQ(r.num_of_seats, 30);
    EXPECT_EQ(r.room_properties.count, 0);
    EXPECT_EQ(r.strict, 0);

    Student s, t;
    s.id = 3;
    s.enrol_num = 77;
    AddToIntList(&s.group_id, 4);
    AddToIntList(&s.course_id, 8);
    copyStudent(&t, &s);
    // t keeps its group and course ids after s is cleared, which shows that the copy holds lists
    // of its own.
    clearStudent(&s);
    EXPECT_EQ(s.id, -1);
    EXPECT_EQ(s.enrol_num, -1);
    EXPECT_EQ(s.group_id.count, 0);
    EXPECT_EQ(t.id, 3);
    EXPECT_EQ(t.group_id.items[0], 4);
    EXPECT_EQ(t.course_id.items[0], 8);

    Branch b1, b2;
    b1.id = 4;
    b1.order = 9;
    setFixedText(b1.name, "Name");
    b1.year = 3;
    copyBranchData(&b2, &b1);
    // The data copy takes the name and the year but leaves b2's id at -1 and its order at 0;
    // copyBranch below copies those too.
    EXPECT_EQ(b2.id, -1);
    EXPECT_EQ(b2.order, 0);
    EXPECT_STREQ(b2.name, "Name");
    EXPECT_EQ(b2.year, 3);
    copyBranch(&b2, &b1);
    EXPECT_EQ(b2.id, 4);
    EXPECT_EQ(b2.order, 9);
}

TEST(Records, FixedTextsAreCutToTheirField)
{
    Group g;
    setFixedText(g.note, std::string(100, 'x'));
    // A longer text is cut to exactly the field length.
    EXPECT_EQ(std::strlen(g.note), static_cast<size_t>(GROUP_NOTE_LENGTH));
    setFixedText(g.note, nullptr);
    EXPECT_STREQ(g.note, "");
}

TEST(Records, AppendStudyProgramChecksCapacity)
{
    StudyProgram programs[3];
    int count = 1;
    programs[0].id = 0;
    // Slot 0 holds a programme with id 0, so the first appended programme gets id 1.
    StudyProgram *p = appendStudyProgram(programs, count, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, 1);
    ASSERT_NE(appendStudyProgram(programs, count, 3), nullptr);
    // With the capacity of 3 reached, the append returns null and the count stays at 3.
    EXPECT_EQ(appendStudyProgram(programs, count, 3), nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(programs[2].id, 2);
}

TEST(Records, FindBranchByCodeAndYear)
{
    Branch branches[3];
    const struct {
        int id;
        const char *code;
        int year;
    } rows[] = {{1, "RIT", 1}, {2, "RIT", 2}, {3, "MAT", 2}};
    for (int i = 0; i < 3; ++i) {
        branches[i].id = rows[i].id;
        setFixedText(branches[i].code, rows[i].code);
        branches[i].year = rows[i].year;
    }
    EXPECT_EQ(findBranchByCodeAndYear(branches, 3, "RIT", 2)->id, 2);
    EXPECT_EQ(findBranchByCodeAndYear(branches, 3, "RIT", 1)->id, 1);
    // The code must match exactly, case included, and the year must match as well.
    EXPECT_EQ(findBranchByCodeAndYear(branches, 3, "rit", 1), nullptr);
    EXPECT_EQ(findBranchByCodeAndYear(branches, 3, "MAT", 1), nullptr);
}

TEST_F(DataModel, TutorNames)
{
    addTutor(1, "Ana", "Kos");
    addTutor(2, "Bor", "Lah");
    const int ids[] = {2, 99, 1};  // 99 names nobody
    // Unknown ids are skipped and the order of the ids is kept. With the flag 0 only surnames are
    // shown; with 1 each surname is followed by the name.
    EXPECT_EQ(formatTutorNames(ids, 3, 0), "Lah, Kos");
    EXPECT_EQ(formatTutorNames(ids, 3, 1), "Lah Bor, Kos Ana");
    EXPECT_EQ(formatTutorFullNames(ids, 1), "Lah Bor");
    // Zero ids give an empty text.
    EXPECT_EQ(newTutorNamesText(ids, 0, 1), "");
}

TEST_F(DataModel, GroupNamesAreCutWithAMark)
{
    addGroup(1, "AAAA");
    addGroup(2, "BBBB");
    addGroup(3, "CCCC");
    const int ids[] = {1, 2, 3};
    struct Case {
        int size;
        const char *text;
    } cases[] = {
        {256, "AAAA, BBBB, CCCC"},
        {18, "AAAA, BBBB, ..."},      // 10 + 4 + 7 >= 18: stop before CCCC
        {21, "AAAA, BBBB, ..."},
        {22, "AAAA, BBBB, CCCC"},
        {5, "AAAA"},                  // a too small buffer still ends in time
        {3, "AA"},
    };
    for (const Case &c : cases) {
        // The buffer is filled with '#' first, so a result left unterminated would show up in the
        // comparison.
        std::vector<char> buffer(static_cast<size_t>(c.size), '#');
        formatGroupNames(buffer.data(), c.size, ids, 3);
        EXPECT_STREQ(buffer.data(), c.text) << c.size;
    }
    char buffer[64];
    const int withUnknown[] = {7, 2, 8};
    formatGroupNames(buffer, 64, withUnknown, 3);
    // The unknown ids 7 and 8 are skipped.
    EXPECT_STREQ(buffer, "BBBB");
    formatGroupNames(buffer, 64, ids, 0);
    EXPECT_STREQ(buffer, "");
    // A null buffer is refused with -1.
    EXPECT_EQ(formatGroupNames(nullptr, 64, ids, 3), -1);
}

TEST_F(DataModel, GroupAndStudentLabels)
{
    Group &g = addGroup(1, "G1", "evening");
    addGroup(2, "G2");
    char label[GROUP_LABEL_SIZE];
    ASSERT_EQ(formatGroupLabel(label, &g), 0);
    // A note that is not empty follows the name in parentheses.
    EXPECT_STREQ(label, "G1 (evening)");
    formatGroupLabel(label, &groupArray[1]);
    EXPECT_STREQ(label, "G2");
    formatGroupLabel(label, nullptr);
    EXPECT_STREQ(label, "");
    EXPECT_EQ(formatGroupLabel(nullptr, &g), -1);

    Student &s = studentArray[studentCount++];
    setFixedText(s.name, "Ana");
    setFixedText(s.surname, "Novak");
    setFixedText(s.code, "RIT");
    s.year = 2;
    s.enrol_num = 6301;
    // The full label reads surname, name and enrolment number, then the year with the given word,
    // then the code.
    EXPECT_EQ(formatStudentFullLabel(&s, "year"), "Novak Ana 6301, 2. year RIT");
    EXPECT_EQ(formatStudentLabel(&s, 1, 0, 0, 0), "Novak Ana 6301");
    AddToIntList(&s.group_id, 2);
    AddToIntList(&s.group_id, 1);
    AddToIntList(&s.group_id, 42);
    // With the last flag set, the groups are listed in brackets in the student's order, and the
    // unknown group 42 is left out.
    EXPECT_EQ(formatStudentLabel(&s, 0, 0, 0, 1), "Novak Ana [G2, G1]");
}

TEST_F(DataModel, BranchHasNoGroups)
{
    addGroup(1, "G").branch_id = 4;
    EXPECT_EQ(branchHasNoGroups(4), 0);
    EXPECT_EQ(branchHasNoGroups(5), 1);
    ASSERT_EQ(deleteGroupById(1), 0);
    // Deleting the branch's only group leaves the branch with no groups.
    EXPECT_EQ(branchHasNoGroups(4), 1);
}

TEST(DataModelLifetime, AllocTwiceAndFreeTwice)
{
    allocDataModel();
    Course *c = allocCourse(getNextCourseId());
    AddToIntList(&c->branches, 1);
    ASSERT_EQ(AddElement(&courseMap, c->id, c), 0);
    AddToIntList(&studentArray[0].group_id, 3);
    studentCount = 1;
    // Allocating again releases the first model: the course map is emptied and the student's group
    // list is reset.
    allocDataModel();  // releases the first model
    EXPECT_EQ(courseMap.count, 0);
    EXPECT_EQ(studentArray[0].group_id.count, 0);
    freeDataModel();
    // A second free is tolerated, and it leaves the arrays null.
    freeDataModel();
    EXPECT_EQ(roomArray, nullptr);
}

TEST(DataModelLifetime, StartUpOrderLeavesNothingBehind)
{
    // Start-up prepares the room properties before it allocates the model,
    // and a document may have filled both property lists before a reload:
    // allocating again must release them, not drop them (a leak run of this
    // suite shows the difference).
    preparePropertyList(&roomProperties);
    roomProperties.entries[0] = PropertyEntry{1, dupText("projector")};
    roomProperties.count = 1;
    increasePropertyListCapacity(&executionTypes, 2);
    executionTypes.entries[0] = PropertyEntry{1, dupText("lectures")};
    executionTypes.count = 1;
    allocDataModel();
    EXPECT_EQ(roomProperties.count, 0);
    // After the reload the room property list is empty again with capacity 5, while execution
    // types have no entries array at all.
    EXPECT_EQ(roomProperties.capacity, 5);
    EXPECT_EQ(executionTypes.count, 0);
    EXPECT_EQ(executionTypes.entries, nullptr);
    freeDataModel();
}
