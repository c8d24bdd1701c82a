// Shared list and table fills on the real start-up panels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/durationdetail.h"
#include "model/memory.h"
#include "model/options.h"
#include "model/properties.h"
#include "model/records.h"
#include "ctrlread.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_predmet.h"
#include "panels/izberi_prostor.h"
#include "panels/workspace.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "ui/langtexts.h"
#include "ui/listfills.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"
#include "ui/selector.h"
#include "uifixture.h"

namespace {

// Test literals are UTF-8. The model and the lists hold texts after utf8ToCp1250, so every
// expected text goes through this helper to match byte for byte.
std::string cp(const char *utf8)
{
    return utf8ToCp1250(utf8);
}

using Item = ListItem;

// Course names of a course table, top down.
std::vector<std::string> courseRows(int panel, int table)
{
    // Table rows are numbered from 1, and the course name is read from column 1. The result is the
    // names in row order, or empty when the table has no rows.
    int rows = 0;
    GetNumTableRows(panel, table, rows);
    std::vector<std::string> names;
    for (int row = 1; row <= rows; row++) {
        std::string name;
        GetTableCellVal(panel, table, MakePoint(1, row), name);
        names.push_back(name);
    }
    return names;
}

// The value starts at -1, so a read that leaves it untouched shows as neither 0 nor 1 in the
// checks.
int dimmed(int panel, int control)
{
    int value = -1;
    GetCtrlAttribute(panel, control, ATTR_DIMMED, value);
    return value;
}

class ListFillsTest : public UiTest {
protected:
    // The panel handles are globals that the fill functions write to. Each test loads its own four
    // panels and restores the previous handles afterwards.
    void SetUp() override
    {
        UiTest::SetUp();
        allocDataModel();
        // The old handles must be saved before the loads below overwrite them. TearDown restores
        // them by index, in this same order.
        saved = {workspacePanel, roomSelPanel, tutorSelPanel, courseSelPanel};
        workspacePanel = LoadPanel(0, "workspace.uir", WORKSPACE);
        roomSelPanel = LoadPanel(0, "izberi_prostor.uir", ROOM_SEL);
        tutorSelPanel = LoadPanel(0, "izberi_izvajalec.uir", TUTOR_SEL);
        courseSelPanel = LoadPanel(0, "izberi_predmet.uir", COURSE_SEL);
        // The checks run only after all four loads. If one fails, TearDown still runs and relies
        // on the panel > 0 test to skip that handle.
        ASSERT_GT(workspacePanel, 0) << GetUIErrorDetail();
        ASSERT_GT(roomSelPanel, 0) << GetUIErrorDetail();
        ASSERT_GT(tutorSelPanel, 0) << GetUIErrorDetail();
        ASSERT_GT(courseSelPanel, 0) << GetUIErrorDetail();
    }
    void TearDown() override
    {
        // This is unbound before the panel goes away, because the filter test binds the course
        // panel's rings and table to a local filter.
        unbindSelectionFilter(courseSelPanel);
        for (int panel : {workspacePanel, roomSelPanel, tutorSelPanel, courseSelPanel})
            if (panel > 0)
                DiscardPanel(panel);
        workspacePanel = saved[0];
        roomSelPanel = saved[1];
        tutorSelPanel = saved[2];
        courseSelPanel = saved[3];
        // This pairs with allocDataModel in SetUp, so each test starts from an empty model.
        freeDataModel();
        UiTest::TearDown();
    }

    // Rooms are appended at roomCount. Property ids keep their given order, and formatRoomLabel
    // follows that order: {2, 1, 9} is shown as Računalniki, then Projektor.
    void addRoom(int id, const char *name, int seats, std::vector<int> properties)
    {
        Room &room = roomArray[roomCount++];
        room.id = id;
        setFixedText(room.name, cp(name));
        room.num_of_seats = seats;
        for (int p : properties)
            AddToIntList(&room.room_properties, p);
    }
    void addProperty(int id, const char *name)
    {
        // The table entry gets its own copy of the converted name from dupText, since the
        // converted string is a temporary.
        roomProperties.entries[roomProperties.count++] = PropertyEntry{id, dupText(cp(name).c_str())};
    }
    void addTutor(int id, const char *name, const char *surname)
    {
        Tutor &tutor = tutorArray[tutorCount++];
        tutor.id = id;
        setFixedText(tutor.name, cp(name));
        setFixedText(tutor.surname, cp(surname));
    }
    // The course is registered in courseMap under its id, which is how refreshCourseSelectTable
    // finds it. Branch ids are kept as given, duplicates included.
    Course *addCourse(int id, const char *name, int order, std::vector<int> branches)
    {
        Course *course = allocCourse(id);
        course->name = cp(name);
        course->order = order;
        for (int b : branches)
            AddToIntList(&course->branches, b);
        // This is EXPECT and not ASSERT, because the gtest ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(0, AddElement(&courseMap, id, course));
        return course;
    }

    std::vector<int> saved;
};

TEST_F(ListFillsTest, RoomLabelsAndRoomLists)
{
    addProperty(1, "Projektor");
    addProperty(2, "Računalniki");
    addRoom(5, "P1", 120, {2, 1, 9});  // 9: a property deleted since
    addRoom(3, "Čitalnica", 30, {});

    // Property 9 has no entry in roomProperties, so the label leaves it out rather than failing.
    EXPECT_EQ("P1 (120 " + CMN_SEATS + ", " + cp("Računalniki") + ", Projektor)", formatRoomLabel(&roomArray[0]));
    EXPECT_EQ(cp("Čitalnica") + " (30 " + CMN_SEATS + ")", formatRoomLabel(&roomArray[1]));
    // The short label keeps the seat count but drops the properties.
    EXPECT_EQ("P1 (120 " + CMN_SEATS + ")", formatRoomShortLabel(&roomArray[0]));

    fillRoomLists();
    // Array order, not sorted.
    EXPECT_EQ((std::vector<Item>{{formatRoomLabel(&roomArray[0]), 5}, {formatRoomLabel(&roomArray[1]), 3}}),
              listItems(roomSelPanel, ROOM_SEL_RING));
    // The workspace ring shows bare names, but with the same values (room ids) as the selection
    // ring.
    EXPECT_EQ((std::vector<Item>{{"P1", 5}, {cp("Čitalnica"), 3}}), listItems(workspacePanel, WORKSPACE_ROOM));

    // The chosen room stays chosen in both lists after a refill.
    SetCtrlVal(roomSelPanel, ROOM_SEL_RING, 3);
    // A new room forces a real refill, with a different item count, while room 3 is selected.
    addRoom(7, "A2", 20, {});
    fillRoomLists();
    int value = 0;
    GetCtrlVal(roomSelPanel, ROOM_SEL_RING, value);
    EXPECT_EQ(3, value);
    GetCtrlVal(workspacePanel, WORKSPACE_ROOM, value);
    EXPECT_EQ(3, value);

    // A deleted room is not chosen again; the lists stay usable.
    ASSERT_EQ(0, deleteRoomById(roomArray, roomCount, 3));
    fillRoomLists();
    EXPECT_EQ(2u, listItems(roomSelPanel, ROOM_SEL_RING).size());
    // A result of 0 or more means the ring still has a current value after its selected room was
    // removed.
    EXPECT_GE(GetCtrlVal(roomSelPanel, ROOM_SEL_RING, value), 0);
    EXPECT_NE(3, value);

    // Filled this way, the workspace ring switches to short labels for the same rooms.
    fillRoomsSelList(workspacePanel, WORKSPACE_ROOM);
    EXPECT_EQ((std::vector<Item>{{formatRoomShortLabel(&roomArray[0]), 5}, {"A2 (20 " + CMN_SEATS + ")", 7}}),
              listItems(workspacePanel, WORKSPACE_ROOM));
}

TEST_F(ListFillsTest, TutorListsSortedBySurnameInCollation)
{
    addTutor(1, "Ana", "Dolenc");
    addTutor(2, "Bor", "Čuk");
    addTutor(3, "Cene", "Cankar");
    // With equal surname and name, the earlier array entry (id 1) stays first.
    addTutor(4, "Ana", "Dolenc");  // same name: after the first

    fillTutorList();
    // Labels are "surname name". Under the collation Č sorts between C and D, which plain byte
    // order would not give.
    std::vector<Item> expected = {
        {"Cankar Cene", 3}, {cp("Čuk Bor"), 2}, {"Dolenc Ana", 1}, {"Dolenc Ana", 4}};
    EXPECT_EQ(expected, listItems(tutorSelPanel, TUTOR_SEL_RING));
    EXPECT_EQ(expected, listItems(workspacePanel, WORKSPACE_TUTOR));

    // Only the first tutorCount entries are listed. The refill drops the three old items instead
    // of keeping them.
    tutorCount = 1;
    fillTutorList();
    EXPECT_EQ(1u, listItems(workspacePanel, WORKSPACE_TUTOR).size());
}

TEST_F(ListFillsTest, WeekAndUnitLists)
{
    // The school year start is global, so it is restored before the test ends.
    int savedDay = startDay, savedMonth = startMonth, savedYear = startYear;
    // Week 24 starts 23 × 7 = 161 days after 25.9.2023. That is 4.3.2024, counting 29 days in
    // February 2024.
    ASSERT_EQ(0, setSchoolYearStart(1, 10, 2023));  // a Sunday: week 1 starts on 25.9.
    fillWeekLists(courseSelPanel, COURSE_SEL_PROGRAM, COURSE_SEL_YEAR);
    for (int list : {COURSE_SEL_PROGRAM, COURSE_SEL_YEAR}) {
        std::vector<Item> weeks = listItems(courseSelPanel, list);
        ASSERT_EQ(52u, weeks.size());
        EXPECT_EQ((Item{"25.9. - 1.10. (1)", 1}), weeks[0]);
        EXPECT_EQ((Item{"4.3. - 10.3. (24)", 24}), weeks[23]);
        EXPECT_EQ(52, weeks[51].value);
    }
    setSchoolYearStart(savedDay, savedMonth, savedYear);

    setDefaultTimeLabels();
    // The units are listed from the last to the first: item 0 is 21:30 with value 29, and the last
    // item is 07:00 with value 0.
    fillUnitList(courseSelPanel, COURSE_SEL_BRANCH, startTimeLabels);
    std::vector<Item> units = listItems(courseSelPanel, COURSE_SEL_BRANCH);
    ASSERT_EQ(30u, units.size());
    EXPECT_EQ((Item{"21:30", 29}), units.front());
    EXPECT_EQ((Item{"07:00", 0}), units.back());
}

TEST_F(ListFillsTest, UnitTableRows)
{
    setDefaultTimeLabels();
    fillUnitTable(workspacePanel, WORKSPACE_TABLE, 50);
    // A second fill must leave 30 rows, not 60.
    fillUnitTable(workspacePanel, WORKSPACE_TABLE, 50);  // a refill replaces the rows
    int rows = 0;
    GetNumTableRows(workspacePanel, WORKSPACE_TABLE, rows);
    ASSERT_EQ(30, rows);
    std::string label;
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 1, ATTR_LABEL_TEXT, label);
    EXPECT_EQ("07:00 - 07:30", label);
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 30, ATTR_LABEL_TEXT, label);
    EXPECT_EQ("21:30 - 22:00", label);
    // Each row is half an hour. Row 2 ends at 08:00, so a line under every even row marks the full
    // hours: row 1 gives 0, row 2 gives 1, row 3 gives 0.
    for (int row = 1; row <= 3; row++) {
        int line = -1;
        GetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(6, row), ATTR_CELL_LINE_UNDER, line);
        EXPECT_EQ((row - 1) % 2, line) << "row " << row;
    }
    int height = 0;
    // The row height is the third argument of fillUnitTable.
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 2, ATTR_ROW_HEIGHT, height);
    EXPECT_EQ(50, height);
}

TEST_F(ListFillsTest, CourseRowsByOrderWithScheduledColour)
{
    Course *c3 = addCourse(1, "Tretji", 3, {});
    Course *c1 = addCourse(2, "Prvi", 1, {});
    Course *c2 = addCourse(3, "Drugi", 2, {});
    Course *c2b = addCourse(4, "Drugi b", 2, {});
    // Courses are added in the order 3, 1, 2, 2, but the rows come out by order. The two order-2
    // courses keep their insertion order.
    for (Course *c : {c3, c1, c2, c2b})
        ASSERT_GT(addCourseTableRow(courseSelPanel, COURSE_SEL_TABLE, c), 0);
    EXPECT_EQ((std::vector<std::string>{"Prvi", "Drugi", "Drugi b", "Tretji"}),
              courseRows(courseSelPanel, COURSE_SEL_TABLE));
    int id = 0;
    // Column 2 holds the course id. Row 3 is "Drugi b", so the id is 4.
    GetTableCellVal(courseSelPanel, COURSE_SEL_TABLE, MakePoint(2, 3), id);
    EXPECT_EQ(4, id);

    // A course with one scheduled turn part is coloured; one without parts is not.
    CoursePart *part = allocCoursePart(1, c1);
    ASSERT_EQ(0, AddElement(&c1->courseParts, 1, part));
    // One hour in week 1 is two half-hour units, so scheduledUnits = 2 covers the whole part.
    ASSERT_EQ(0, addDurationWeek(&part->dur_str, 1, "1"));  // one hour: two units
    Turn *turn = allocTurn(1, part);
    ASSERT_EQ(0, AddElement(&part->turns, 1, turn));
    TurnPart *turnPart = allocTurnPart(1, turn);
    ASSERT_EQ(0, AddElement(&turn->turnParts, 1, turnPart));
    turnPart->scheduledUnits = 2;
    ASSERT_EQ(1, isCourseScheduled(c1));
    int row = addCourseTableRow(courseSelPanel, COURSE_SEL_TABLE, c1);
    int colour = 0;
    GetTableCellAttribute(courseSelPanel, COURSE_SEL_TABLE, MakePoint(1, row), ATTR_TEXT_BGCOLOR, colour);
    EXPECT_EQ(fullyScheduledColor, colour);
    // Row 4 holds a course that has no parts, so its cell stays transparent.
    GetTableCellAttribute(courseSelPanel, COURSE_SEL_TABLE, MakePoint(1, 4), ATTR_TEXT_BGCOLOR, colour);
    EXPECT_EQ(VAL_TRANSPARENT, colour);
}

TEST_F(ListFillsTest, CourseListFollowsTheFilter)
{
    studyProgramCount = 0;
    StudyProgram *none = &studyProgramArray[studyProgramCount++];
    none->id = 0;
    none->years = 4;
    StudyProgram *program = &studyProgramArray[studyProgramCount++];
    program->id = 1;
    setFixedText(program->name, "Fizika");
    program->years = 3;
    Branch &b1 = branchArray[branchCount++];
    b1.id = 10;
    b1.program_id = 1;
    b1.year = 1;
    setFixedText(b1.name, "A");
    Branch &b2 = branchArray[branchCount++];
    b2.id = 11;
    b2.program_id = 1;
    b2.year = 1;
    setFixedText(b2.name, "B");
    addCourse(1, "Mehanika", 2, {10});
    addCourse(2, "Optika", 1, {11, 11});  // names branch 11 twice: listed once
    addCourse(3, "Analiza", 3, {10, 11});

    // Later the second value 2 is called a year without courses, while the branches here are in
    // year 1.
    SelectionFilter filter = {0, 1, 0, -1, -1, 0};
    bindSelectionFilter(&filter, courseSelPanel, COURSE_SEL_PROGRAM, COURSE_SEL_YEAR, COURSE_SEL_BRANCH, -1, -1, -1);
    refreshCourseSelectTable();
    // Sorted by order: Optika (1), Mehanika (2), Analiza (3). Optika names branch 11 twice but
    // gets one row.
    EXPECT_EQ((std::vector<std::string>{"Optika", "Mehanika", "Analiza"}), courseRows(courseSelPanel, COURSE_SEL_TABLE));
    EXPECT_EQ(0, dimmed(courseSelPanel, COURSE_SEL_EDIT));
    EXPECT_EQ(1, dimmed(courseSelPanel, COURSE_SEL_ADDBRANCH));  // all branches: nothing to add to

    SetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, MakePoint(1, 3));
    // The branch has not changed, so the refill keeps the active cell at row 3.
    refreshCourseSelectTable();  // the same branch keeps the planner's row
    Point cell;
    GetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, cell);
    EXPECT_EQ(3, cell.y);

    // Mehanika belongs only to branch 10, so it drops out once branch 11 is chosen.
    filter.branchId = 11;
    refreshSelectionFilter(courseSelPanel);
    refreshCourseSelectTable();
    EXPECT_EQ((std::vector<std::string>{"Optika", "Analiza"}), courseRows(courseSelPanel, COURSE_SEL_TABLE));
    EXPECT_EQ(0, dimmed(courseSelPanel, COURSE_SEL_ADDBRANCH));
    GetActiveTableCell(courseSelPanel, COURSE_SEL_TABLE, cell);
    EXPECT_EQ(1, cell.y) << "a new branch starts at the top";

    filter = {0, 2, 0, -1, -1, 0};  // a year without courses
    refreshSelectionFilter(courseSelPanel);
    refreshCourseSelectTable();
    EXPECT_TRUE(courseRows(courseSelPanel, COURSE_SEL_TABLE).empty());
    EXPECT_EQ(1, dimmed(courseSelPanel, COURSE_SEL_EDIT));

    // With the branch ring empty there is no branch to add a course to, so add-branch is dimmed
    // again.
    ClearListCtrl(courseSelPanel, COURSE_SEL_BRANCH);  // no branch ring items at all
    refreshCourseSelectTable();
    EXPECT_EQ(1, dimmed(courseSelPanel, COURSE_SEL_ADDBRANCH));
}

TEST_F(ListFillsTest, SelectedWeekIsTheMainWindowsSlider)
{
    SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 17);
    // The selected week comes from the workspace week slider, not from a list on the course panel.
    EXPECT_EQ(17, getSelectedWeek());
}

}  // namespace
