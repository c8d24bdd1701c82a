// Small school years built by hand for the optimiser's tests.
#pragma once

#include "engine/optcollect.h"
#include "engine/optimprove.h"
#include "engine/optindex.h"
#include "engine/optrun.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Each test starts from a freshly allocated model with default settings, reference mode 0 and no
// deviation. TearDown frees the week items, then the model, then clears optHooks, so the random
// source that OptWeek::prepare hooks in is not carried into the next test.
class OptYear : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        setDefaultMiscSettings();
        optReferenceMode = 0;
        deviationPercent = 0;
    }
    void TearDown() override
    {
        freeWeekItems();
        freeDataModel();
        optHooks = OptWeekHooks{};
    }

    // Ids are count + 1, so properties number 1, 2, 3 in the order they are added, and the list
    // grows by 5 entries when full. The name is copied with strdup, so a temporary such as a local
    // string's c_str() is enough.
    static int addRoomProperty(const char *name)
    {
        if (roomProperties.count == roomProperties.capacity)
            increasePropertyListCapacity(&roomProperties, 5);
        int id = roomProperties.count + 1;
        roomProperties.entries[roomProperties.count].id = id;
        roomProperties.entries[roomProperties.count].name = strdup(name);
        roomProperties.count++;
        return id;
    }

    // Writes at roomArray[roomCount] without growing the array, takes the id from getNextRoomId
    // over the rooms so far, and returns that id, not the index; addTutor and addGroup below
    // follow the same pattern.
    static int addRoom(int seats, std::initializer_list<int> properties = {}, int strict = 0)
    {
        Room &r = roomArray[roomCount];
        r.id = getNextRoomId(roomArray, roomCount);
        r.num_of_seats = seats;
        r.strict = strict;
        for (int p : properties)
            AddToIntList(&r.room_properties, p);
        roomCount++;
        return r.id;
    }

    static int addTutor()
    {
        Tutor &t = tutorArray[tutorCount];
        t.id = getNextTutorId();
        tutorCount++;
        return t.id;
    }

    static int addGroup(int size)
    {
        Group &g = groupArray[groupCount];
        g.id = getNextGroupId();
        g.size = size;
        groupCount++;
        return g.id;
    }

    // A one-part course with one turn and one turn part.
    struct Simple {
        Course *course;
        CoursePart *part;
        Turn *turn;
        TurnPart *turnPart;
    };

    // A non-zero result from AddElement, such as a duplicate id, is recorded as a test failure,
    // but the course is still returned.
    static Course *addCourse(int type = SEMESTER_COURSE, int selectable = 0)
    {
        Course *c = allocCourse(getNextCourseId());
        c->name = "Course " + std::to_string(c->id);
        c->type = type;
        c->selectable = selectable;
        EXPECT_EQ(AddElement(&courseMap, c->id, c), 0);
        return c;
    }

    static CoursePart *addPart(Course *c, int fromWeek, int toWeek, const char *hours,
                               std::initializer_list<int> required = {})
    {
        // Part types run 1, 2, … in the order parts are added, and the type is also the part's key
        // in courseParts.
        int type = c->courseParts.count + 1;
        CoursePart *p = allocCoursePart(type, c);
        p->fromWeek = fromWeek;
        p->toWeek = toWeek;
        // A semester course gets the hours text for fromWeek to toWeek; a modular course gets 0
        // and 0 as its weeks. A null hours text writes no plan at all.
        if (hours)
            addDurationWeeks(&p->dur_str, c->type == MODULAR_COURSE ? 0 : fromWeek,
                             c->type == MODULAR_COURSE ? 0 : toWeek, hours);
        for (int r : required)
            AddToIntList(&p->prerequisites, r);
        EXPECT_EQ(AddElement(&c->courseParts, type, p), 0);
        return p;
    }

    static Turn *addTurn(CoursePart *p, std::initializer_list<int> tutors, int roomId = 0)
    {
        Turn *t = allocTurn(getNextTurnId(), p);
        t->room_id = roomId;
        for (int id : tutors)
            AddToIntList(&t->tutors, id);
        EXPECT_EQ(AddElement(&p->turns, t->id, t), 0);
        return t;
    }

    static TurnPart *addTurnPart(Turn *t, std::initializer_list<int> groups)
    {
        TurnPart *tp = allocTurnPart(getNextTurnPartId(), t);
        for (int id : groups)
            AddToIntList(&tp->groups, id);
        EXPECT_EQ(AddElement(&t->turnParts, tp->id, tp), 0);
        return tp;
    }

    static Simple addSimpleCourse(int fromWeek, int toWeek, const char *hours, std::initializer_list<int> tutors,
                                  std::initializer_list<int> groups, int roomId = 0,
                                  std::initializer_list<int> required = {}, int selectable = 0)
    {
        Simple s;
        // The course is always built as a semester course, so a test that switches it to modular
        // afterwards keeps the plan already written for its weeks.
        s.course = addCourse(SEMESTER_COURSE, selectable);
        s.part = addPart(s.course, fromWeek, toWeek, hours, required);
        s.turn = addTurn(s.part, tutors, roomId);
        s.turnPart = addTurnPart(s.turn, groups);
        return s;
    }

    // Arguments run room id, day, first unit, length in units, first week, last week, locked. For
    // example, addLesson(s, 1, 4, 20, 4, 1, 15, 0) is an unlocked 4-unit lesson in room 1, day 4,
    // from unit 20, in weeks 1 to 15.
    static ScheduleEntity *addLesson(const Simple &s, int roomId, int day, int unit, int duration, int fromWeek,
                                     int toWeek, int locked)
    {
        ScheduleEntity *l = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        l->course_id = s.course->id;
        l->turn_part_id = s.turnPart->id;
        l->room_id = roomId;
        l->day = day;
        l->units_in_day = unit;
        l->duration = duration;
        l->locked = locked;
        l->fromWeek = fromWeek;
        l->toWeek = toWeek;
        return l;
    }

    // Sets units fromUnit to toUnit inclusive of one day in a default grid, for weeks fromWeek to
    // toWeek. For example, (1, 10, 0, 4, 7) covers Monday units 4–7 in weeks 1–10. A failed insert
    // ends only this helper, so the calling test goes on.
    static void blockCell(PeriodGridList *list, int fromWeek, int toWeek, int day, int fromUnit, int toUnit,
                          int code)
    {
        WeekGrid grid;
        for (int u = fromUnit; u <= toUnit; u++)
            grid.codes[day][u] = code;
        ASSERT_EQ(insertPeriodGrid(list, fromWeek, toWeek, &grid), 0);
    }

    // This returns a copy, so a snapshot taken before a run is not changed by the run.
    static std::vector<ScheduleEntity> lessons()
    {
        return std::vector<ScheduleEntity>(scheduleEntityArray, scheduleEntityArray + scheduleEntityCount);
    }

    // Each call seeds a fresh OptSeededRandom, so the same seed on the same input repeats a run;
    // the same-seed and plain-scan tests depend on this.
    static int runWithSeed(unsigned seed, OptRunResult *result = nullptr, OptProgressSink *progress = nullptr,
                           const volatile int *abort = nullptr)
    {
        OptSeededRandom random(seed);
        return runOptimizer(random, progress, abort, result);
    }
};

// Lessons compared field by field (ids and weeks included, scratch flags not).
inline bool sameLessons(const std::vector<ScheduleEntity> &a, const std::vector<ScheduleEntity> &b)
{
    // The comparison goes position by position, so the same lessons in another order count as
    // different.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++) {
        const ScheduleEntity &x = a[i], &y = b[i];
        if (x.id != y.id || x.course_id != y.course_id || x.turn_part_id != y.turn_part_id || x.room_id != y.room_id
            || x.day != y.day || x.units_in_day != y.units_in_day || x.duration != y.duration
            || x.locked != y.locked || x.fromWeek != y.fromWeek || x.toWeek != y.toWeek)
            return false;
    }
    return true;
}

// A week prepared by hand: items built and sorted, rooms ordered, periods
// classified, slot 0 reset with the undesired units opened; tests then place
// and move items directly.
class OptWeek : public OptYear {
protected:
    OptSeededRandom random{7};

    // Items are built for the week before the hook gets this fixture's random source and the week
    // is prepared. solutionSlot is set to 0 before resetSolution, and at() reads that same slot.
    // Passing 0 for openUndesired skips opening the phase-1 periods.
    void prepare(int week = 1, int openUndesired = 1)
    {
        int n = 0;
        buildWeekItems(&n, week);
        optHooks.random = &random;
        prepareWeek(nullptr, 0);
        solutionSlot = 0;
        resetSolution();
        if (openUndesired)
            openPeriodsForPhase(1);
    }

    // Index of the k-th item (item order) of a turn part, -1 none.
    static int itemOf(const TurnPart *turnPart, int k = 0)
    {
        // Items are counted in item order, so k = 1 returns the second item of the turn part.
        for (int i = 0; i < engineItemCount; i++)
            if (optimizerItems[i].turnPartId == turnPart->id && k-- == 0)
                return i;
        return -1;
    }

    // Places an item in the current slot in the room with that id.
    static void put(int item, int roomId, int day, int unit)
    {
        // The room id is mapped to its array index and then to its position in room order. If that
        // yields no position, the helper stops with a fatal failure before any item is placed.
        int position = roomPositionOfIndex(getRoomIndexFromId(roomArray, roomCount, roomId));
        ASSERT_GE(position, 0);
        setItemPlace(item, position, day, unit);
    }

    static const ItemPlacement &at(int item) { return optimizerItems[item].slots[solutionSlot]; }
};
