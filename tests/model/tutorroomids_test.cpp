// Ids of new tutors and rooms: a room or tutor import replaces the array and
// may leave lessons, turns and default rooms naming ids no record has. A new
// record must not take such an id, or it silently inherits them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/tutorroomedit.h"

namespace {

class NewRecordIds : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        for (int id : {1, 2}) {
            roomArray[roomCount].id = id;
            setFixedText(roomArray[roomCount++].name, "Room " + std::to_string(id));
            tutorArray[tutorCount].id = id;
            setFixedText(tutorArray[tutorCount++].surname, "Tutor " + std::to_string(id));
        }
        Course *course = allocCourse(getNextCourseId());
        AddElement(&courseMap, course->id, course);
        CoursePart *part = allocCoursePart(1, course);
        AddElement(&course->courseParts, 1, part);
        turn = allocTurn(getNextTurnId(), part);
        AddElement(&part->turns, turn->id, turn);
        AddToIntList(&turn->tutors, 1);
    }
    void TearDown() override { freeDataModel(); }
    Turn *turn = nullptr;
};

} // namespace

TEST_F(NewRecordIds, ANewRoomTakesNoIdThatRecordsStillName)
{
    struct Case {
        const char *name;
        std::function<void(Turn *)> leaveName;  // names room 9, which is not in the array
        int expected;
    } cases[] = {
        {"nothing names a missing room", [](Turn *) {}, 3},
        {"a lesson", [](Turn *) { appendSchedule(scheduleEntityArray, scheduleEntityCount)->room_id = 9; }, 10},
        {"a turn", [](Turn *t) { t->room_id = 9; }, 10},
        {"a tutor's default room", [](Turn *) { tutorArray[0].default_room = 9; }, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scheduleEntityCount = 0;
        turn->room_id = 0;
        tutorArray[0].default_room = 0;
        c.leaveName(turn);
        Room room;
        ASSERT_EQ(prepareNewRoom(&room), 0);
        EXPECT_EQ(room.id, c.expected);
    }
}

TEST_F(NewRecordIds, ANewTutorTakesNoIdThatATurnStillNames)
{
    Tutor tutor;
    ASSERT_EQ(prepareNewTutor(&tutor), 0);
    EXPECT_EQ(tutor.id, 3);
    AddToIntList(&turn->tutors, 7);
    ASSERT_EQ(prepareNewTutor(&tutor), 0);
    EXPECT_EQ(tutor.id, 8);
}
