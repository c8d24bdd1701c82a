// The room list and editor on the sample year, driven through the real
// panels: a new room with properties and a reservation, deleting a room
// with everything that names it, strict use, the capacity and the order.
#include <string>
#include <vector>

#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "editorwindow_fixture.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/tutorroomedit.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/prostor.h"
#include "platform/msgformat.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/resources.h"
#include "ui/uifixture.h"

namespace {

// Fixture that opens the room list from the menu, selects rooms in its ring by id and reads the
// room editor's property ticks. It also compares the workspace room ring with the room array,
// order included.
class RoomEditor : public EditorWindowTest {
protected:
    void openList() { ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_ROOM), 0); }
    // The ring is indexed by position, so the id is first turned into its index.
    static void choose(int id)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(roomSelPanel, ROOM_SEL_RING, index, id), 0);
        ASSERT_EQ(uitest::chooseItem(roomSelPanel, ROOM_SEL_RING, index), 0);
    }
    void openRoomFromList(int id)
    {
        openList();
        choose(id);
        // Edit opens the editor for the room selected in the list.
        ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_EDIT), 0);
        ASSERT_TRUE(uitest::panelVisible(roomPanel));
    }
    static int ticked(int index)
    {
        int checked = -1;
        IsListItemChecked(roomPanel, ROOM_PROPERTIES, index, checked);
        return checked;
    }
    // The workspace room ring's values in list order. Tests compare them with `arrayIds()` to
    // check that both hold the same rooms in the same order.
    static std::vector<int> ringValues()
    {
        std::vector<int> values;
        int count = 0;
        GetNumListItems(workspacePanel, WORKSPACE_ROOM, count);
        for (int i = 0; i < count; i++) {
            int value = 0;
            GetValueFromIndex(workspacePanel, WORKSPACE_ROOM, i, value);
            values.push_back(value);
        }
        return values;
    }
    static std::vector<int> arrayIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < roomCount; i++)
            ids.push_back(roomArray[i].id);
        return ids;
    }
};

}  // namespace

TEST_F(RoomEditor, ANewRoomWithTwoPropertiesAndAReservation)
{
    // At least three properties are needed, because ticks are set on indices 0 and 2.
    ASSERT_GE(roomProperties.count, 3);
    const int before = roomCount;
    // The id is taken before the editor opens; the stored room must receive exactly this id.
    const int newId = getNextRoomId(roomArray, roomCount);
    // A new room takes its seats from this default, so 42 is expected in the seats control.
    defaultSeats = 42;
    openList();
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
    ASSERT_TRUE(uitest::panelVisible(roomPanel));
    int seats = 0;
    GetCtrlVal(roomPanel, ROOM_SEATS, seats);
    EXPECT_EQ(seats, 42);
    int count = 0;
    GetNumListItems(roomPanel, ROOM_PROPERTIES, count);
    EXPECT_EQ(count, roomProperties.count);
    for (int i = 0; i < count; i++)
        EXPECT_EQ(ticked(i), 0);

    ASSERT_EQ(uitest::typeText(roomPanel, ROOM_NAME, "Lab 7", false), 0);
    ASSERT_EQ(uitest::toggleCheck(roomPanel, ROOM_PROPERTIES, 0), 0);
    ASSERT_EQ(uitest::toggleCheck(roomPanel, ROOM_PROPERTIES, 2), 0);
    // Week 10 and block type 2 paint table cell (3,5). The grid is 0-based, so that is day 2 and
    // unit 4, read back below as GRID_POSTGRADUATE.
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_WEEKSLIDE, 10), 0);
    ASSERT_EQ(uitest::chooseItem(roomPanel, ROOM_BLOCKTYPE, 2), 0);
    ASSERT_EQ(uitest::clickCell(roomPanel, ROOM_TABLE, 3, 5), 0);
    // With notes on, a cell edit stores a note instead of a block. The note typed into cell (3,6)
    // is read back as `notes[2][5]`.
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_NOTES_CB, 1), 0);
    int dimmed = 0;
    GetCtrlAttribute(roomPanel, ROOM_TEXTMSG, ATTR_DIMMED, dimmed);
    EXPECT_EQ(dimmed, 1);
    ASSERT_EQ(uitest::editCell(roomPanel, ROOM_TABLE, 3, 6, "projector broken"), 0);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_NOTES_CB, 0), 0);
    // Ticks the planner added stay through a change of week.
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_WEEKSLIDE, 20), 0);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_WEEKSLIDE, 10), 0);
    EXPECT_EQ(ticked(0), 1);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    EXPECT_FALSE(uitest::panelVisible(roomPanel));
    EXPECT_TRUE(messagesShown().empty());

    ASSERT_EQ(roomCount, before + 1);
    // A new room is appended, so it sits at the old count's index.
    const Room &room = roomArray[before];
    EXPECT_EQ(room.id, newId);
    EXPECT_STREQ(room.name, "Lab 7");
    EXPECT_EQ(room.num_of_seats, 42);
    ASSERT_EQ(room.room_properties.count, 2);
    EXPECT_EQ(room.room_properties.items[0], roomProperties.entries[0].id);
    EXPECT_EQ(room.room_properties.items[1], roomProperties.entries[2].id);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 10, 2, 4), GRID_POSTGRADUATE);
    ASSERT_EQ(room.reservations.count, 1);
    EXPECT_EQ(room.reservations.items[0].fromWeek, 10);
    ASSERT_EQ(room.comments.count, 1);
    EXPECT_EQ(room.comments.items[0].grid.notes[2][5], GridNote("projector broken"));
    EXPECT_EQ(isDocumentModified(), 1);
    // The workspace ring must list rooms in array order and show the new room.
    EXPECT_EQ(ringValues(), arrayIds());
    int shown = 0;
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, shown);
    EXPECT_EQ(shown, newId);
    closeAll();

    // Opened again: both ticked. A tick removed comes back with the next
    // week shown; removed and stored at once, the property is gone.
    openRoomFromList(newId);
    EXPECT_EQ(ticked(0), 1);
    EXPECT_EQ(ticked(1), 0);
    EXPECT_EQ(ticked(2), 1);
    ASSERT_EQ(uitest::toggleCheck(roomPanel, ROOM_PROPERTIES, 0), 0);
    int week = 0;
    GetCtrlVal(roomPanel, ROOM_WEEKSLIDE, week);
    // Any week other than the current one will do: 21 if the slider is already on 20, otherwise
    // 20.
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_WEEKSLIDE, week == 20 ? 21 : 20), 0);
    EXPECT_EQ(ticked(0), 1);
    ASSERT_EQ(uitest::toggleCheck(roomPanel, ROOM_PROPERTIES, 0), 0);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    const Room *stored = getRoomById(roomArray, roomCount, newId);
    // Unticking index 0 and confirming without a week change leaves only property 2 stored.
    ASSERT_EQ(stored->room_properties.count, 1);
    EXPECT_EQ(stored->room_properties.items[0], roomProperties.entries[2].id);
    closeAll();
}

TEST_F(RoomEditor, DeletingARoomTakesItsLessonsTurnsAndDefaultTutorsWithIt)
{
    // The room with the most lessons.
    int roomId = 0, most = 0;
    // Picks the room with the most lessons. Ties keep the earlier room, and a room with none is
    // never picked.
    for (int r = 0; r < roomCount; r++) {
        int lessons = 0;
        for (int i = 0; i < scheduleEntityCount; i++)
            lessons += scheduleEntityArray[i].room_id == roomArray[r].id;
        if (lessons > most)
            most = lessons, roomId = roomArray[r].id;
    }
    ASSERT_GT(most, 0);
    // A turn and a tutor that name it.
    Turn *turn = nullptr;
    // Takes the first course whose first part has a turn. That turn and the first tutor are
    // pointed at the room, so deleting it must clear both.
    for (int c = 0; c < courseMap.count && !turn; c++) {
        Course *course = static_cast<Course *>(GetElementByIndex(&courseMap, c));
        CoursePart *part = static_cast<CoursePart *>(GetElementByIndex(&course->courseParts, 0));
        if (part && part->turns.count > 0)
            turn = static_cast<Turn *>(GetElementByIndex(&part->turns, 0));
    }
    ASSERT_NE(turn, nullptr);
    turn->room_id = roomId;
    tutorArray[0].default_room = roomId;
    const int tutorId = tutorArray[0].id;
    // The expected array after deletion: every other room, in its old order.
    std::vector<int> others;
    for (int id : arrayIds())
        if (id != roomId)
            others.push_back(id);
    const int lessonsBefore = scheduleEntityCount;

    // "No" changes nothing.
    openList();
    choose(roomId);
    // Answer 2 is "no". The question is shown once and nothing changes, not even the modified
    // flag.
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DELETE), 0);
    EXPECT_EQ(messagesShown(), std::vector<std::string>{DELETE_TITLE + ": " + ERO_DELETE_TEXT});
    EXPECT_NE(getRoomById(roomArray, roomCount, roomId), nullptr);
    EXPECT_EQ(scheduleEntityCount, lessonsBefore);
    EXPECT_EQ(isDocumentModified(), 0);

    // Answer 1 deletes the room. Its lessons, exactly `most` of them, go with it, and the turn and
    // the tutor are left with room 0.
    uitest::answerNextGeneric(1);
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DELETE), 0);
    EXPECT_EQ(getRoomById(roomArray, roomCount, roomId), nullptr);
    EXPECT_EQ(arrayIds(), others);
    EXPECT_EQ(scheduleEntityCount, lessonsBefore - most);
    for (int i = 0; i < scheduleEntityCount; i++)
        EXPECT_NE(scheduleEntityArray[i].room_id, roomId);
    EXPECT_EQ(turn->room_id, 0);
    EXPECT_EQ(getTutorById(tutorId)->default_room, 0);
    EXPECT_EQ(ringValues(), others);
    int listed = 0;
    GetNumListItems(roomSelPanel, ROOM_SEL_RING, listed);
    EXPECT_EQ(listed, roomCount);
    EXPECT_EQ(isDocumentModified(), 1);
    closeAll();

    // The tutor editor shows the tutor with no room.
    ASSERT_EQ(openTutor(tutorId), 0);
    int room = -1;
    GetCtrlVal(tutorPanel, TUTOR_DEFAULT_ROOM, room);
    EXPECT_EQ(room, 0);
}

TEST_F(RoomEditor, StrictUseFollowsTheBoxOnlyUntilCancel)
{
    const int id = roomArray[0].id;
    const int strict = roomArray[0].strict;
    openRoomFromList(id);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_STRICT, strict ? 0 : 1), 0);
    // The box writes to the editor's working copy at once. Only Confirm copies that into
    // `roomArray`, which is why Cancel leaves the array and the modified flag as they were.
    EXPECT_EQ(editedRoom.strict, strict ? 0 : 1);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_QUIT), 0);
    EXPECT_FALSE(uitest::panelVisible(roomPanel));
    EXPECT_EQ(roomArray[0].strict, strict);
    EXPECT_EQ(isDocumentModified(), 0);

    // The room list is still open with the same room chosen, so Edit reopens the same room.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_EDIT), 0);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_STRICT, strict ? 0 : 1), 0);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    EXPECT_EQ(roomArray[0].strict, strict ? 0 : 1);
    closeAll();
}

TEST_F(RoomEditor, ANameIsRequiredAndAFullRoomArrayRefusesANewRoom)
{
    openList();
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
    const int before = roomCount;
    // Confirming with an empty name shows ERO_NO_NAME and leaves the editor open. No room is
    // added.
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    EXPECT_EQ(messagesShown(), std::vector<std::string>{ERROR_TITLE + ": " + ERO_NO_NAME});
    EXPECT_TRUE(uitest::panelVisible(roomPanel));
    EXPECT_EQ(roomCount, before);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_QUIT), 0);

    // Fills the array to one below capacity through the model, bypassing the panels.
    // `fillRoomLists` then brings the rings up to date.
    while (roomCount < ROOM_CAPACITY - 1) {
        Room extra;
        ASSERT_EQ(prepareNewRoom(&extra), 0);
        setFixedText(extra.name, "Extra " + std::to_string(roomCount));
        ASSERT_GE(writeBackRoom(&extra, 1), 0);
    }
    fillRoomLists();
    uitest::clearPopupLog();
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
    ASSERT_EQ(uitest::typeText(roomPanel, ROOM_NAME, "The last", false), 0);
    // "Add next" stores the last room, filling the array. The next new room is then refused with
    // ERO_TOO_MANY_ROOMS, and the editor is not shown again.
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_ADD_NEXT), 0);
    EXPECT_EQ(roomCount, ROOM_CAPACITY);
    EXPECT_FALSE(uitest::panelVisible(roomPanel));
    const std::string full = ERROR_TITLE + ": " + formatMessage(ERO_TOO_MANY_ROOMS, ROOM_CAPACITY);
    EXPECT_EQ(messagesShown(), std::vector<std::string>{full});

    uitest::clearPopupLog();
    // With the array full, Add shows the same message without opening the editor.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
    EXPECT_FALSE(uitest::panelVisible(roomPanel));
    EXPECT_EQ(messagesShown(), std::vector<std::string>{full});
    EXPECT_EQ(roomCount, ROOM_CAPACITY);
    EXPECT_EQ(ringValues(), arrayIds());
    closeAll();
}

TEST_F(RoomEditor, WithoutRoomsTheListDimsItsButtonsAndMovingKeepsTheOrderEverywhere)
{
    openList();
    choose(roomArray[1].id);
    const int second = roomArray[1].id;
    // Moving the second room up makes it the first in the array, in the workspace ring and in the
    // list's own ring.
    ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_UP), 0);
    EXPECT_EQ(roomArray[0].id, second);
    EXPECT_EQ(ringValues(), arrayIds());
    int first = 0;
    GetValueFromIndex(roomSelPanel, ROOM_SEL_RING, 0, first);
    EXPECT_EQ(first, second);
    uitest::savePanelPng(roomSelPanel, mainWindowScreenshot("room_list"));
    closeAll();

    // Deletes every room one at a time, answering yes. With the rooms gone, no lesson remains.
    while (roomCount > 0) {
        openList();
        choose(roomArray[0].id);
        uitest::answerNextGeneric(1);
        ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_DELETE), 0);
        closeAll();
    }
    EXPECT_EQ(scheduleEntityCount, 0);
    openList();
    for (int control : {ROOM_SEL_EDIT, ROOM_SEL_DELETE}) {
        int dimmed = 0;
        GetCtrlAttribute(roomSelPanel, control, ATTR_DIMMED, dimmed);
        EXPECT_EQ(dimmed, 1);
    }
    uitest::clearPopupLog();
    // The buttons are dimmed, so the delete callback is called directly. It must return 0 and show
    // no popup when there are no rooms.
    EXPECT_EQ(DeleteRoomCallback(roomSelPanel, ROOM_SEL_DELETE, EVENT_COMMIT, nullptr, 0, 0), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
    closeAll();
}

TEST_F(RoomEditor, APaintedWeekWithNotesAndLessonMarks)
{
    ASSERT_GT(scheduleEntityCount, 0);
    const ScheduleEntity lesson = scheduleEntityArray[0];
    openRoomFromList(lesson.room_id);
    // Showing the lesson's week paints its cell, at table column day+1 and row unit+1, in
    // `occupiedColor`.
    SetCtrlVal(roomPanel, ROOM_DATE, std::to_string(lesson.fromWeek));
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_DATE), 0);
    int colour = -1;
    GetTableCellAttribute(roomPanel, ROOM_TABLE, MakePoint(lesson.day + 1, lesson.units_in_day + 1),
                          ATTR_TEXT_BGCOLOR, colour);
    EXPECT_EQ(colour, occupiedColor);
    // A day reserved for part-time students, other use on a
    // Monday evening, a note.
    ASSERT_EQ(uitest::chooseItem(roomPanel, ROOM_BLOCKTYPE, 1), 0);
    // Any day other than the lesson's day will do: 5, or 4 when the lesson is on day 5.
    const int freeDay = lesson.day == 5 ? 4 : 5;
    // Row 30 of the chosen day is read back as unit 29 with GRID_PART_TIME.
    ASSERT_EQ(uitest::clickCell(roomPanel, ROOM_TABLE, freeDay + 1, 30, uitest::Button::Left, true), 0);
    ASSERT_EQ(uitest::chooseItem(roomPanel, ROOM_BLOCKTYPE, 3), 0);
    // Cell (1,25) is day 0, unit 24, marked as other use. The note then goes into cell (1,26).
    ASSERT_EQ(uitest::clickCell(roomPanel, ROOM_TABLE, 1, 25), 0);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_NOTES_CB, 1), 0);
    ASSERT_EQ(uitest::editCell(roomPanel, ROOM_TABLE, 1, 26, "cleaning"), 0);
    ASSERT_EQ(uitest::setValueByUser(roomPanel, ROOM_NOTES_CB, 0), 0);
    uitest::savePanelPng(roomPanel, mainWindowScreenshot("room_editor_marks_and_notes"));
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    const Room *room = getRoomById(roomArray, roomCount, lesson.room_id);
    EXPECT_EQ(getWeekGridCode(&room->reservations, lesson.fromWeek, freeDay, 29), GRID_PART_TIME);
    EXPECT_EQ(getWeekGridCode(&room->reservations, lesson.fromWeek, 0, 24), GRID_OTHER_USE);
    // The lesson's own cell holds no reservation code, so the occupied colour comes from the
    // lesson and is not stored as a block.
    EXPECT_EQ(getWeekGridCode(&room->reservations, lesson.fromWeek, lesson.day, lesson.units_in_day), 0);
    closeAll();
}

// Enter in the name or the seats presses OK, as in the tutor editor.
TEST_F(RoomEditor, EnterInATextFieldPressesOk)
{
    // A name is typed on each pass, so Enter in either field meets the name rule and stores the
    // room.
    for (const int field : {ROOM_NAME, ROOM_SEATS}) {
        SCOPED_TRACE(field);
        const int before = roomCount;
        openList();
        ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_ADD), 0);
        ASSERT_EQ(uitest::typeText(roomPanel, ROOM_NAME, "Entered " + std::to_string(field), false), 0);
        ASSERT_EQ(uitest::pressKey(roomPanel, field, KEY_ENTER), 0);
        EXPECT_EQ(roomCount, before + 1);
        EXPECT_FALSE(uitest::panelVisible(roomPanel));
        closeAll();
    }
}
