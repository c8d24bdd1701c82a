// Building the week's work items.
#include "optfixture.h"

#include <climits>

namespace {

// Fixture over OptYear whose helper runs the week's item build and hands back a copy of the global
// item array, so each test can inspect one build's result after later builds replace it.
class OptItems : public OptYear {
protected:
    static std::vector<OptimizerItem> build(int week)
    {
        // n starts at -1 so the check below fails if buildWeekItems never writes the count. It
        // also fails if the count it writes disagrees with optimizerItemCount.
        int n = -1;
        buildWeekItems(&n, week);
        EXPECT_EQ(n, optimizerItemCount);
        return std::vector<OptimizerItem>(optimizerItems.begin(), optimizerItems.end());
    }
};

} // namespace

// Each hour in the hours text is 2 units, so "2+2" plans two items of 4 units. A locked lesson's
// units are taken off the plan. When the locked units exceed what was planned, no free item is
// left. When exactly one unit (half an hour) remains, it is dropped with a message.
TEST_F(OptItems, HoursTextIsCutIntoLessonsLessWhatLockedLessonsCover)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    struct Case {
        const char *hours;
        int lockedDuration;  // 0: none
        std::vector<int> freeDurations;
    } cases[] = {
        {"2+2", 0, {4, 4}},
        {"3", 4, {2}},      // 6 - 4 left
        {"2", 3, {}},       // half an hour left: nothing
        {"2", 6, {}},       // more locked than planned
        {"2+2", 5, {3}},    // the cut to what remains
    };
    // The data model is rebuilt from scratch for each case, so one case's locked lesson cannot
    // reduce another case's hours.
    for (const Case &c : cases) {
        freeDataModel();
        allocDataModel();
        room = addRoom(30);
        tutor = addTutor();
        group = addGroup(20);
        Simple s = addSimpleCourse(1, 10, c.hours, {tutor}, {group});
        if (c.lockedDuration)
            addLesson(s, room, 2, 2, c.lockedDuration, 1, 10, 1);
        // Stdout is captured so the half-hour warning can be checked at the end of the case.
        testing::internal::CaptureStdout();
        // Week 3 lies inside the course's weeks 1 to 10, so every planned lesson is due this week.
        std::vector<OptimizerItem> items = build(3);
        std::string out = testing::internal::GetCapturedStdout();
        std::vector<int> free;
        int locked = 0;
        for (const OptimizerItem &it : items) {
            // Locked items carry the locked lesson's own placement as placed. Free items start
            // unplaced.
            if (it.locked) {
                locked++;
                EXPECT_EQ(it.duration, c.lockedDuration);
                EXPECT_EQ(it.slots[0].placed, 1);
                EXPECT_EQ(it.slots[1].day, 2);
            } else {
                free.push_back(it.duration);
                EXPECT_EQ(it.slots[0].placed, 0);
            }
        }
        EXPECT_EQ(locked, c.lockedDuration ? 1 : 0) << c.hours;
        EXPECT_EQ(free, c.freeDurations) << c.hours;
        // Only the "2" with 3 locked case leaves 4 - 3 = 1 unit, so only that case prints the
        // warning.
        EXPECT_EQ(out.find("Oh no! Left duration is just half an hour!") != std::string::npos,
                  c.lockedDuration == 3);
    }
}

// Checks the fields an item copies from its course, turn and turn part. Week 11 falls outside the
// course's weeks 1 to 10.
TEST_F(OptItems, ItemsCarryTheTurnPartsDataAndLeaveOutOtherWeeks)
{
    int a = addRoomProperty("Projector");
    int room = addRoom(30);
    int t1 = addTutor(), t2 = addTutor();
    int g1 = addGroup(20), g2 = addGroup(12);
    // Tutors are passed as t2 then t1; the checks below show the item keeps that order rather than
    // sorting by id.
    Simple s = addSimpleCourse(1, 10, "2+1", {t2, t1}, {g1, g2}, room, {a}, 1);
    EXPECT_TRUE(build(11).empty());
    std::vector<OptimizerItem> items = build(10);
    ASSERT_EQ(items.size(), 2u);
    const OptimizerItem &it = items[0];
    ASSERT_EQ(it.tutorCount, 2);
    EXPECT_EQ(it.tutors[0]->id, t2);
    EXPECT_EQ(it.tutors[1]->id, t1);
    ASSERT_EQ(it.groupCount, 2);
    EXPECT_EQ(it.groups[0]->id, g1);
    // 32 is the sum of the group sizes, 20 + 12.
    EXPECT_EQ(it.seats, 32);
    EXPECT_EQ(it.requiredPropertyCount, 1);
    EXPECT_EQ(it.requiredProperties[0], a);
    // The fixed room is given as its index in roomArray; this room was the first one added.
    EXPECT_EQ(it.fixedRoomIndex, 0);
    EXPECT_EQ(it.parallel, 1);
    // "2+1" gives two lessons in week 10, so each item knows the turn part has 2 lessons that
    // week.
    EXPECT_EQ(it.lessonsThisWeek, 2);
    EXPECT_EQ(it.courseId, s.course->id);
    EXPECT_EQ(it.turnPartId, s.turnPart->id);
    EXPECT_EQ(items[1].duration, 2);
    EXPECT_EQ(countWeekItems(10), 2);
    EXPECT_EQ(countWeekItems(11), 0);
    // every room, tutor and group points at the week's reservation grid
    blockCell(&tutorArray[0].reservations, 5, 10, 0, 0, 1, GRID_BLOCKED);
    // After this build, only the tutor with a blocked cell in week 10 has weekGrid set. Building
    // week 11, where that tutor has no block, sets it back to null.
    build(10);
    EXPECT_NE(tutorArray[0].weekGrid, nullptr);
    EXPECT_EQ(tutorArray[1].weekGrid, nullptr);
    build(11);
    EXPECT_EQ(tutorArray[0].weekGrid, nullptr);
}

TEST_F(OptItems, SeatsAreLoweredByTheDeviationButNeverForLockedLessons)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int g1 = addGroup(20), g2 = addGroup(12);
    Simple s = addSimpleCourse(1, 10, "2+2", {tutor}, {g1, g2});
    addLesson(s, room, 0, 2, 4, 1, 10, 1);
    // With a 10% deviation, free items may ask for fewer seats than the groups hold.
    deviationPercent = 10;
    std::vector<OptimizerItem> items = build(1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].locked, 1);
    // The locked lesson keeps the full 32 seats.
    EXPECT_EQ(items[0].seats, 32);
    EXPECT_EQ(items[1].seats, 28);  // 32 x 0.9 = 28.8, cut
    // With the custom student number switched on, actual_students replaces the summed group sizes
    // for both items.
    s.turnPart->use_cust_stud_num = 1;
    s.turnPart->actual_students = 25;
    items = build(1);
    EXPECT_EQ(items[0].seats, 25);
    EXPECT_EQ(items[1].seats, 25);  // the custom number is not lowered
}

// Sizes a document may hold add up past the int range: the seats are held
// at the largest int, which no room reaches.
TEST_F(OptItems, HugeGroupsNeedMoreSeatsThanAnyRoomWithoutOverflow)
{
    int room = addRoom(35);
    int tutor = addTutor();
    // Two groups of 2e9 sum to 4e9, which is past INT_MAX.
    int g1 = addGroup(2000000000), g2 = addGroup(2000000000);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {g1, g2});
    addLesson(s, room, 0, 2, 2, 1, 10, 1);
    deviationPercent = 10;
    std::vector<OptimizerItem> items = build(1);
    ASSERT_EQ(items.size(), 2u);
    // The locked item holds INT_MAX. The free item is INT_MAX lowered by 10% in 64-bit: 2147483647
    // x 90 / 100 = 1932735282.
    for (const OptimizerItem &item : items)
        EXPECT_EQ(item.seats, item.locked ? INT_MAX : static_cast<int>(static_cast<long long>(INT_MAX) * 90 / 100));
}

// A modular course's planned 30 hours produce no free items. Only locked lessons in the built week
// become items.
TEST_F(OptItems, ModularCourseGivesOnlyItsLockedLessons)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Course *c = addCourse(MODULAR_COURSE);
    CoursePart *p = addPart(c, 1, 52, "30");
    Turn *t = addTurn(p, {tutor});
    TurnPart *tp = addTurnPart(t, {group});
    Simple s{c, p, t, tp};
    addLesson(s, room, 1, 4, 6, 3, 3, 1);
    addLesson(s, room, 2, 4, 6, 3, 3, 0);  // unlocked: not an item, gone after a run
    // The lessons lie in week 3 only, so week 2 has no items.
    EXPECT_TRUE(build(2).empty());
    std::vector<OptimizerItem> items = build(3);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].locked, 1);
    EXPECT_EQ(items[0].slots[0].day, 1);
}

TEST_F(OptItems, ManyTutorsAndGroupsFitAndStaleIdsAreSkipped)
{
    addRoom(30);
    std::vector<int> tutors, groups;
    for (int i = 0; i < 9; i++)
        tutors.push_back(addTutor());
    for (int i = 0; i < 60; i++)
        groups.push_back(addGroup(1));
    // The lists start empty and ids are appended directly, which lets ids with no matching tutor
    // or group be added.
    Simple s = addSimpleCourse(1, 10, "2", {}, {});
    for (int id : tutors)
        AddToIntList(&s.turn->tutors, id);
    AddToIntList(&s.turn->tutors, 999);
    for (int id : groups)
        AddToIntList(&s.turnPart->groups, id);
    AddToIntList(&s.turnPart->groups, 888);
    s.turn->room_id = 77;
    testing::internal::CaptureStdout();
    std::vector<OptimizerItem> items = build(1);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tutorCount, 9);
    EXPECT_EQ(items[0].groupCount, 60);
    // Seats are 60 groups of 1. The unknown group 888 adds nothing.
    EXPECT_EQ(items[0].seats, 60);
    // -1 means the turn's room id matched no room.
    EXPECT_EQ(items[0].fixedRoomIndex, -1);
    EXPECT_NE(out.find("no tutor with id 999"), std::string::npos);
    EXPECT_NE(out.find("no group with id 888"), std::string::npos);
    EXPECT_NE(out.find("no room with id 77"), std::string::npos);
}

// A locked lesson in weeks 20 to 21 becomes an item in week 20, even though its part covers weeks
// 1 to 10.
TEST_F(OptItems, LockedLessonOutsideItsPartsWeeksIsStillKept)
{
    int room = addRoom(30);
    int tutor = addTutor();
    int group = addGroup(20);
    Simple s = addSimpleCourse(1, 10, "2", {tutor}, {group});
    addLesson(s, room, 0, 2, 2, 20, 21, 1);
    // a locked lesson whose turn part is gone
    ScheduleEntity *orphan = addLesson(s, 55, 1, 2, 2, 20, 20, 1);
    orphan->turn_part_id = 4242;
    std::vector<OptimizerItem> items = build(20);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].locked, 1);
    EXPECT_EQ(items[0].groupCount, 1);
    EXPECT_EQ(items[0].slots[0].room, &roomArray[0]);
    // The orphan keeps its unknown turn part id. Its room id 55 matches no room, so the slot's
    // room pointer is null and the raw id is kept in lessonRoomId.
    EXPECT_EQ(items[1].turnPartId, 4242);
    EXPECT_EQ(items[1].slots[0].room, nullptr);
    EXPECT_EQ(items[1].lessonRoomId, 55);
}
