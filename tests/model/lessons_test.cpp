/*
 * Tests the helpers that keep lessons in a plain array with a separate count, which the helpers
 * change through the reference they are given. addOrMergeSchedule either widens the first
 * compatible lesson's weeks or appends a copy with the next free id. The delete helpers close the
 * gap they leave and reset the vacated slots. The copy and compare helpers and collectSchedulesAt
 * work on single lessons.
 */
#include "model/lessons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every field but id, weeks and locked is the same for all lessons built here, so whether two
// lessons merge depends only on their weeks and their locked flag.
ScheduleEntity lesson(int id, int from, int to, int locked = 0)
{
    ScheduleEntity s;
    s.id = id;
    s.course_id = 7;
    s.turn_part_id = 3;
    s.room_id = 2;
    s.day = 1;
    s.units_in_day = 4;
    s.duration = 2;
    s.locked = locked;
    s.fromWeek = from;
    s.toWeek = to;
    return s;
}

// Eight default slots and a count stand for the caller's array. add writes into the next slot
// without a bounds check, so a test may add at most eight lessons.
struct Lessons {
    std::vector<ScheduleEntity> array = std::vector<ScheduleEntity>(8);
    int count = 0;
    void add(const ScheduleEntity &s) { array[static_cast<size_t>(count++)] = s; }
};

} // namespace

TEST(Lessons, AddOrMergeIntoTheFirstCompatibleLessonOnly)
{
    struct Case {
        const char *what;
        std::vector<ScheduleEntity> existing;
        ScheduleEntity added;
        // The expected (fromWeek, toWeek) pairs are in array order. For example, "first only" adds
        // weeks 3-9, which touch both 1-4 and 10-12, yet only the first lesson grows to 1-9.
        std::vector<std::pair<int, int>> weeks;  // of every lesson afterwards
    } cases[] = {
        {"touching", {lesson(1, 1, 4)}, lesson(0, 5, 8), {{1, 8}}},
        {"apart", {lesson(1, 1, 4)}, lesson(0, 10, 12), {{1, 4}, {10, 12}}},
        {"locked differs", {lesson(1, 1, 4)}, lesson(0, 2, 3, 1), {{1, 4}, {2, 3}}},
        {"first only", {lesson(1, 1, 4), lesson(2, 10, 12)}, lesson(0, 3, 9), {{1, 9}, {10, 12}}},
        {"inside", {lesson(1, 1, 10)}, lesson(0, 3, 4), {{1, 10}}},
    };
    for (const Case &c : cases) {
        Lessons l;
        for (const auto &s : c.existing)
            l.add(s);
        // Capacity 8 leaves room for an append, so a negative result here would mean the call
        // failed.
        ASSERT_GE(addOrMergeSchedule(l.array.data(), l.count, &c.added, 8), 0) << c.what;
        std::vector<std::pair<int, int>> weeks;
        for (int i = 0; i < l.count; ++i)
            weeks.emplace_back(l.array[i].fromWeek, l.array[i].toWeek);
        EXPECT_EQ(weeks, c.weeks) << c.what;
    }
}

TEST(Lessons, AppendedLessonGetsTheNextId)
{
    Lessons l;
    l.add(lesson(4, 1, 2));
    l.add(lesson(9, 20, 22));
    const ScheduleEntity added = lesson(4, 40, 41);
    // The result is the index of the new slot. Its id is 10, one past the largest existing id 9;
    // the added lesson's own id 4 is ignored.
    ASSERT_EQ(addOrMergeSchedule(l.array.data(), l.count, &added, 8), 2);
    EXPECT_EQ(l.array[2].id, 10);
    EXPECT_EQ(l.array[2].course_id, 7);
}

// With capacity 2 the array is full. Weeks 30-31 touch nothing and are refused, while weeks 13-14
// touch 10-12 and widen that lesson to 10-14 without needing a slot.
TEST(Lessons, FullArrayRefusesAppends)
{
    Lessons l;
    l.add(lesson(1, 1, 2));
    l.add(lesson(2, 10, 12));
    const ScheduleEntity apart = lesson(0, 30, 31), touching = lesson(0, 13, 14);
    EXPECT_EQ(addOrMergeSchedule(l.array.data(), l.count, &apart, 2), -1);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(addOrMergeSchedule(l.array.data(), l.count, &touching, 2), 1);  // a merge needs no slot
    EXPECT_EQ(l.array[1].toWeek, 14);
    EXPECT_EQ(appendSchedule(l.array.data(), l.count, 2), nullptr);
    EXPECT_EQ(l.count, 2);
    ScheduleEntity *slot = appendSchedule(l.array.data(), l.count, 3);
    ASSERT_NE(slot, nullptr);
    // The next id is 3, one past the largest id 2 in the array.
    EXPECT_EQ(slot->id, 3);
    EXPECT_EQ(l.count, 3);
}

TEST(Lessons, Deleting)
{
    Lessons l;
    for (int id = 1; id <= 5; ++id) {
        ScheduleEntity s = lesson(id, 1, 2);
        s.room_id = id <= 3 ? 9 : 1;  // three consecutive lessons in room 9
        s.turn_part_id = id;
        l.add(s);
    }
    EXPECT_EQ(deleteScheduleById(l.array.data(), l.count, 42), -1);
    EXPECT_EQ(l.count, 5);
    // A negative index and indexes at or past the count are all refused with -1 and remove
    // nothing.
    for (int index : {-1, 5, 100})
        EXPECT_EQ(deleteScheduleAt(l.array.data(), l.count, index), -1) << index;
    EXPECT_EQ(l.count, 5);

    ASSERT_EQ(deleteSchedulesOfRoom(l.array.data(), l.count, 9), 0);
    ASSERT_EQ(l.count, 2);
    // Lessons 4 and 5 move down to the front, keeping their order.
    EXPECT_EQ(l.array[0].id, 4);
    EXPECT_EQ(l.array[2].id, 0);  // vacated slots are reset

    ASSERT_EQ(deleteSchedulesOfTurnPart(l.array.data(), l.count, 5), 0);
    ASSERT_EQ(l.count, 1);
    ASSERT_EQ(deleteScheduleById(l.array.data(), l.count, 4), 0);
    EXPECT_EQ(l.count, 0);
    // An empty array starts ids at 1.
    EXPECT_EQ(getNextScheduleId(l.array.data(), l.count), 1);
}

TEST(Lessons, NextIdAfterDeletingTheLargest)
{
    Lessons l;
    l.add(lesson(3, 1, 1));
    l.add(lesson(8, 1, 1));
    ASSERT_EQ(deleteScheduleById(l.array.data(), l.count, 8), 0);
    // The next id comes from the largest remaining id, 3 + 1, and not from the deleted 8.
    EXPECT_EQ(getNextScheduleId(l.array.data(), l.count), 4);
}

TEST(Lessons, CopyHelpers)
{
    ScheduleEntity a = lesson(5, 3, 9, 1), b;
    a.drawn = 1;
    a.moveCandidate = 1;
    b.id = 77;
    // The data copy keeps b's own id and does not carry over a's drawn flag, yet b afterwards
    // counts as the same placement as a.
    copyScheduleEntityData(&b, &a);
    EXPECT_EQ(b.id, 77);
    EXPECT_EQ(b.drawn, 0);
    EXPECT_EQ(isSameSchedulePlacement(&a, &b), 1);
    EXPECT_EQ(b.fromWeek, 3);
    copyScheduleEntity(&b, &a);
    EXPECT_EQ(b.id, 5);
    // A null lesson never counts as the same placement.
    EXPECT_EQ(isSameSchedulePlacement(&a, nullptr), 0);
    b.room_id = 3;
    EXPECT_EQ(isSameSchedulePlacement(&a, &b), 0);
}

TEST(Lessons, CollectSchedulesAt)
{
    Lessons l;
    ScheduleEntity at4 = lesson(1, 1, 4);   // units 4-5
    ScheduleEntity at6 = lesson(2, 1, 4);
    at6.units_in_day = 6;
    ScheduleEntity otherDay = lesson(3, 1, 4);
    otherDay.day = 2;
    ScheduleEntity later = lesson(4, 5, 9);
    l.add(at4);
    l.add(at6);
    l.add(otherDay);
    l.add(later);
    Map found = NewMap(4, 1, 1);
    // Of the four lessons, only the two on day 1 that start at unit 4 are collected, in array
    // order; the one starting at unit 6 and the one on day 2 are left out.
    collectSchedulesAt(&found, 1, 5, 4, 6, l.array.data(), l.count);
    ASSERT_EQ(found.count, 2);
    EXPECT_EQ(found.ids[0], 1);
    EXPECT_EQ(found.ids[1], 4);
    // The map holds pointers into the lesson array, not copies.
    EXPECT_EQ(GetElementById(&found, 1), &l.array[0]);
    ClearMap(&found);  // the map does not own the lessons
    DiscardMap(&found);
}
