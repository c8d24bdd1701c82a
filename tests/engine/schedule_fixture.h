// A small year for the lesson checks: two rooms, three tutors, three groups
// and two courses, with hooks that record every question and message and
// answer questions from a queue.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/editschedulehandler.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/durationdetail.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/scheduledunits.h"
#include "model/weekgrid.h"

namespace schedtest {

// Ids of the fixture's records.
enum {
    ROOM_A = 1,
    ROOM_B = 2,
    TUTOR_1 = 1,
    TUTOR_2 = 2,
    TUTOR_3 = 3,
    GROUP_1 = 1,
    GROUP_2 = 2,
    GROUP_3 = 3,
};

struct Recorder {
    std::vector<std::string> asked;  // "TITLE/KEY" of every question, in order
    std::vector<std::string> told;   // "TITLE/KEY" of every message
    std::deque<int> answers;         // answers to give; "no" when empty
    int changes = 0;                 // lessonsChanged calls
};
inline Recorder recorder;

inline int recordAsk(const char *title, const char *key)
{
    recorder.asked.push_back(std::string(title) + "/" + key);
    if (recorder.answers.empty())
        return 0;
    int answer = recorder.answers.front();
    recorder.answers.pop_front();
    return answer;
}
inline void recordTell(const char *title, const char *key)
{
    recorder.told.push_back(std::string(title) + "/" + key);
}
inline void recordChange()
{
    recorder.changes += 1;
}

class ScheduleYear : public ::testing::Test {
public:  // the case tables' lambdas use the helpers
    // Course 1 (semester, weeks 1..15, 2 hours a week in weeks 1..10):
    //   turn A tutor 1: turn part A1 groups {1}; turn part A2 groups {2}
    //   turn B tutor 2: turn part B1 groups {3}
    // Course 2 (modular): turn C tutors {1, 3}: turn part C1 groups {2}
    void SetUp() override
    {
        allocDataModel();
        recorder = Recorder{};
        ScheduleEditHooks hooks;
        hooks.askYesNo = recordAsk;
        hooks.showMessage = recordTell;
        hooks.lessonsChanged = recordChange;
        setScheduleEditHooks(&hooks);
        occupancyInsertMode = 0;

        addRoom(ROOM_A, "P1");
        addRoom(ROOM_B, "P2");
        addTutor(TUTOR_1, "Novak");
        addTutor(TUTOR_2, "Kranjc");
        addTutor(TUTOR_3, "Zupan");
        addGroup(GROUP_1, "G1");
        addGroup(GROUP_2, "G2");
        addGroup(GROUP_3, "G3");

        Course *semester = addCourse(SEMESTER_COURSE, "1-10:2");
        CoursePart *part = partOf(semester);
        part->fromWeek = 1;
        part->toWeek = 15;
        Turn *turnA = addTurn(part, {TUTOR_1});
        tpA1 = addTurnPart(turnA, {GROUP_1});
        tpA2 = addTurnPart(turnA, {GROUP_2});
        Turn *turnB = addTurn(part, {TUTOR_2});
        tpB1 = addTurnPart(turnB, {GROUP_3});

        Course *modular = addCourse(MODULAR_COURSE, "0:30");
        partOf(modular)->fromWeek = 20;
        partOf(modular)->toWeek = 30;
        Turn *turnC = addTurn(partOf(modular), {TUTOR_1, TUTOR_3});
        tpC1 = addTurnPart(turnC, {GROUP_2});
    }
    void TearDown() override
    {
        setScheduleEditHooks(nullptr);
        freeDataModel();
    }

    static void addRoom(int id, const char *name)
    {
        Room &r = roomArray[roomCount++];
        r.id = id;
        setFixedText(r.name, name);
    }
    static void addTutor(int id, const char *surname)
    {
        Tutor &t = tutorArray[tutorCount++];
        t.id = id;
        setFixedText(t.surname, surname);
    }
    static void addGroup(int id, const char *name)
    {
        Group &g = groupArray[groupCount++];
        g.id = id;
        setFixedText(g.name, name);
    }
    static Course *addCourse(int courseType, const char *hours)
    {
        Course *c = allocCourse(getNextCourseId());
        c->name = "Course " + std::to_string(c->id);
        c->type = courseType;
        EXPECT_EQ(AddElement(&courseMap, c->id, c), 0);
        CoursePart *p = allocCoursePart(1, c);
        EXPECT_EQ(AddElement(&c->courseParts, 1, p), 0);
        parseDurStr(&p->dur_str, hours);
        return c;
    }
    static CoursePart *partOf(Course *c) { return static_cast<CoursePart *>(c->courseParts.elements[0]); }
    static Turn *addTurn(CoursePart *part, std::initializer_list<int> tutors)
    {
        Turn *t = allocTurn(getNextTurnId(), part);
        EXPECT_EQ(AddElement(&part->turns, t->id, t), 0);
        for (int id : tutors)
            AddToIntList(&t->tutors, id);
        return t;
    }
    static TurnPart *addTurnPart(Turn *turn, std::initializer_list<int> groups)
    {
        TurnPart *tp = allocTurnPart(getNextTurnPartId(), turn);
        EXPECT_EQ(AddElement(&turn->turnParts, tp->id, tp), 0);
        for (int id : groups)
            AddToIntList(&tp->groups, id);
        return tp;
    }
    static int courseOf(const TurnPart *tp) { return tp->turn->coursePart->course->id; }

    // Appends a stored lesson; its id is returned.
    static int addLesson(const TurnPart *tp, int room, int day, int start, int duration, int fromWeek, int toWeek)
    {
        ScheduleEntity *s = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        EXPECT_NE(s, nullptr);
        s->course_id = courseOf(tp);
        s->turn_part_id = tp->id;
        s->room_id = room;
        s->day = day;
        s->units_in_day = start;
        s->duration = duration;
        s->fromWeek = fromWeek;
        s->toWeek = toWeek;
        return s->id;
    }
    static ScheduleEntity *lesson(int id)
    {
        int index = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, id);
        return index < 0 ? nullptr : &scheduleEntityArray[index];
    }

    // A blocked period with `code` at the units of one day.
    static void block(PeriodGridList *list, int fromWeek, int toWeek, int day, int fromUnit, int toUnit, int code)
    {
        WeekGrid grid;
        for (int u = fromUnit; u <= toUnit; ++u)
            grid.codes[day][u] = code;
        ASSERT_EQ(insertPeriodGrid(list, fromWeek, toWeek, &grid), 0);
    }

    TurnPart *tpA1 = nullptr, *tpA2 = nullptr, *tpB1 = nullptr, *tpC1 = nullptr;
};

} // namespace schedtest
