// Room properties and execution types as their editors rewrite them: the
// list follows the rows, a deleted id leaves every record that named it,
// and no new entry takes an id a record still names.
#include "model/propertyedit.h"

#include <gtest/gtest.h>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/properties.h"
#include "model/records.h"

namespace {

class PropertyEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        clearPropertyList(&roomProperties);
        clearPropertyList(&executionTypes);
        rewritePropertyList(&roomProperties, {{"projector", 1}, {"computers", 2}, {"lab", 3}});
        rewritePropertyList(&executionTypes, {{"lectures", 1}, {"seminars", 2}});
        for (int r = 0; r < 3; r++) {
            Room &room = roomArray[roomCount++];
            room.id = r + 1;
            AddToIntList(&room.room_properties, 2);
            AddToIntList(&room.room_properties, 1);
        }
        // Course 5: a lecture part requiring computers, a seminar part with
        // one placed lesson.
        Course *course = allocCourse(5);
        CoursePart *lectures = allocCoursePart(1, course);
        AddToIntList(&lectures->prerequisites, 2);
        AddElement(&course->courseParts, 1, lectures);
        CoursePart *seminars = allocCoursePart(2, course);
        AddElement(&course->courseParts, 2, seminars);
        Turn *turn = allocTurn(1, seminars);
        AddElement(&seminars->turns, 1, turn);
        AddElement(&turn->turnParts, 7, allocTurnPart(7, turn));
        AddElement(&courseMap, 5, course);
        ScheduleEntity &lesson = scheduleEntityArray[scheduleEntityCount++];
        lesson.id = 1;
        lesson.course_id = 5;
        lesson.turn_part_id = 7;
    }
    void TearDown() override { freeDataModel(); }
};

}  // namespace

TEST_F(PropertyEdit, TheListFollowsTheRowsAndGrows)
{
    std::vector<PropertyRow> rows = {{"projector", 1}, {"lab", 3}, {"renamed", 2}};
    for (int id = 4; id <= 12; id++)
        rows.push_back({"new " + std::to_string(id), id});
    rewritePropertyList(&roomProperties, rows);
    ASSERT_EQ(roomProperties.count, 12);
    EXPECT_GE(roomProperties.capacity, 12);
    EXPECT_EQ(roomProperties.entries[1].id, 3);
    EXPECT_STREQ(roomProperties.entries[2].name, "renamed");
    EXPECT_EQ(roomProperties.entries[2].id, 2);
    EXPECT_STREQ(roomProperties.entries[11].name, "new 12");
    rewritePropertyList(&roomProperties, {});
    EXPECT_EQ(roomProperties.count, 0);
}

TEST_F(PropertyEdit, ADeletedRoomPropertyLeavesRoomsAndCourseParts)
{
    removeRoomPropertyEverywhere(2);
    for (int r = 0; r < roomCount; r++) {
        EXPECT_EQ(IntListContains(&roomArray[r].room_properties, 2), 0);
        EXPECT_EQ(IntListContains(&roomArray[r].room_properties, 1), 1);
    }
    const auto *lectures = static_cast<const CoursePart *>(GetElementById(&getCourseById(5)->courseParts, 1));
    EXPECT_EQ(lectures->prerequisites.count, 0);
}

TEST_F(PropertyEdit, NewIdsStayAboveEveryIdStillNamed)
{
    EXPECT_GE(firstFreeRoomPropertyId(), 4);
    // The list lost id 3, but a course part still requires 9.
    rewritePropertyList(&roomProperties, {{"projector", 1}});
    AddToIntList(&static_cast<CoursePart *>(GetElementById(&getCourseById(5)->courseParts, 1))->prerequisites, 9);
    EXPECT_GE(firstFreeRoomPropertyId(), 10);
    noteRoomPropertyIdIssued(40);
    EXPECT_GE(firstFreeRoomPropertyId(), 41);

    // Execution type 2 is the largest; deleted from the list, its parts still
    // hold it until they go.
    rewritePropertyList(&executionTypes, {{"lectures", 1}});
    EXPECT_GE(firstFreeExecTypeId(), 3);
}

