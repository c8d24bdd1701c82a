// Which lessons each view mode shows, and how the lessons are drawn.
#include "mainwinfixture.h"
#include "model/options.h"
#include "model/scheduledunits.h"
#include "storage/csvyear.h"
#include "ui/resources.h"
#include "ui/workspace.h"
#include "ui/workspacecommands.h"

namespace {

// A small year: two programmes, year 1 and 2 branches, four groups, two
// tutors, two rooms and a handful of lessons in week 1 (and one in week 2).
class Views : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        csvyear::reset();
        setDefaultMiscSettings();
        csvyear::addExecutionType(1, "Lecture");
        csvyear::addExecutionType(2, "Lab");
        progA = csvyear::addProgram("Alpha", 2);
        progB = csvyear::addProgram("Beta", 2);
        branchA1 = csvyear::addBranch(progA, 1, "A one");
        branchA2 = csvyear::addBranch(progA, 2, "A two");
        branchB1 = csvyear::addBranch(progB, 1, "B one");
        gA1 = csvyear::addGroup(branchA1, "A1-a");
        gA1b = csvyear::addGroup(branchA1, "A1-b");
        gA2 = csvyear::addGroup(branchA2, "A2-a");
        gB1 = csvyear::addGroup(branchB1, "B1-a");
        novak = csvyear::addTutor("Ana", "Novak");
        kos = csvyear::addTutor("Bor", "Kos");
        r1 = csvyear::addRoom("R1");
        r2 = csvyear::addRoom("R2");

        Course *maths = csvyear::addCourse("Maths", 1, {branchA1, branchB1});
        Course *art = csvyear::addCourse("Art", 2, {branchA1});
        Course *chem = csvyear::addCourse("Chem", 3, {branchA2});
        // Novak is listed twice in this turn: the lesson is still one lesson.
        TurnPart *mathsA = csvyear::addTurnPart(maths, 1, {novak, novak}, {gA1});
        TurnPart *mathsB = csvyear::addTurnPart(maths, 2, {kos}, {gB1});
        TurnPart *artA = csvyear::addTurnPart(art, 1, {kos}, {gA1b});
        TurnPart *chemA = csvyear::addTurnPart(chem, 1, {novak}, {gA2});
        mathsAId = csvyear::addLesson(mathsA, r1, 0, 0, 2, 1, 5)->id;
        mathsBId = csvyear::addLesson(mathsB, r2, 1, 4, 2, 1, 1)->id;
        artId = csvyear::addLesson(artA, r1, 2, 2, 3, 1, 1)->id;
        chemId = csvyear::addLesson(chemA, r2, 3, 6, 2, 1, 1)->id;
        laterId = csvyear::addLesson(artA, r1, 4, 0, 2, 2, 3)->id;  // not in week 1

        refreshRoomAndTutorLists();
        SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, 1);
    }

    // Ids of the lessons the current view drew, in array order.
    std::vector<int> drawnIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < scheduleEntityCount; i++)
            if (scheduleEntityArray[i].drawn)
                ids.push_back(scheduleEntityArray[i].id);
        return ids;
    }

    void showView(int view)
    {
        ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, view), 0);
    }

public:
    int progA = 0, progB = 0, branchA1 = 0, branchA2 = 0, branchB1 = 0;
    int gA1 = 0, gA1b = 0, gA2 = 0, gB1 = 0, novak = 0, kos = 0, r1 = 0, r2 = 0;
    int mathsAId = 0, mathsBId = 0, artId = 0, chemId = 0, laterId = 0;
};

struct ViewCase {
    const char *name;
    int view;
    std::function<void(Views &)> choose;  // picks the object
    std::function<std::vector<int>(Views &)> expected;
};

}  // namespace

TEST_F(Views, EachViewPicksItsLessons)
{
    auto chooseRoom = [](int room) {
        return [room](Views &t) {
            int index = -1;
            // Looks up the room id's position in the room ring, because SetCtrlIndex takes an
            // index; 1 picks the first room and any other value the second.
            GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, room == 1 ? t.r1 : t.r2);
            SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
        };
    };
    auto chooseTutor = [](bool first) {
        return [first](Views &t) {
            int index = -1;
            // Does the same for the tutor ring: true picks the first tutor and false the second.
            GetIndexFromValue(workspacePanel, WORKSPACE_TUTOR, index, first ? t.novak : t.kos);
            SetCtrlIndex(workspacePanel, WORKSPACE_TUTOR, index);
        };
    };
    // The arguments follow SelectionFilter's field order: programme, year, branch, group, course,
    // student. In the group cases 0 means every programme, branch or group, so (0, 1, 0, 0) takes
    // all of year 1: both Maths lessons and Art, but not Chem, which is year 2.
    auto filter = [](SelectionFilter &f, int program, int year, int branch, int group, int course, int student) {
        f = SelectionFilter{program, year, branch, group, course, student};
    };
    // The course case shows that a course view ignores the filter's branch: course 1 is Maths, and
    // Maths of B1-a is drawn although the filter names branch A1.
    const ViewCase cases[] = {
        {"room R1 week 1", VIEW_ROOM, chooseRoom(1), [](Views &t) { return std::vector<int>{t.mathsAId, t.artId}; }},
        {"room R2", VIEW_ROOM, chooseRoom(2), [](Views &t) { return std::vector<int>{t.mathsBId, t.chemId}; }},
        {"tutor listed twice", VIEW_TUTOR, chooseTutor(true),
         [](Views &t) { return std::vector<int>{t.mathsAId, t.chemId}; }},
        {"tutor Kos", VIEW_TUTOR, chooseTutor(false),
         [](Views &t) { return std::vector<int>{t.mathsBId, t.artId}; }},
        {"one group", VIEW_GROUP, [&](Views &t) { filter(groupViewFilter, t.progA, 1, t.branchA1, t.gA1b, -1, 0); },
         [](Views &t) { return std::vector<int>{t.artId}; }},
        {"all groups of a branch", VIEW_GROUP,
         [&](Views &t) { filter(groupViewFilter, t.progA, 1, t.branchA1, 0, -1, 0); },
         [](Views &t) { return std::vector<int>{t.mathsAId, t.artId}; }},
        {"all groups of year 1, all programmes", VIEW_GROUP,
         [&](Views &) { filter(groupViewFilter, 0, 1, 0, 0, -1, 0); },
         [](Views &t) { return std::vector<int>{t.mathsAId, t.mathsBId, t.artId}; }},
        {"all groups of year 1 of Beta", VIEW_GROUP,
         [&](Views &t) { filter(groupViewFilter, t.progB, 1, 0, 0, -1, 0); },
         [](Views &t) { return std::vector<int>{t.mathsBId}; }},
        {"all groups of year 2", VIEW_GROUP, [&](Views &) { filter(groupViewFilter, 0, 2, 0, 0, -1, 0); },
         [](Views &t) { return std::vector<int>{t.chemId}; }},
        {"course", VIEW_COURSE, [&](Views &t) { filter(courseViewFilter, t.progA, 1, t.branchA1, -1, 1, -1); },
         [](Views &t) { return std::vector<int>{t.mathsAId, t.mathsBId}; }},
    };
    // All cases share one fixture, so each choose replaces the selection the previous case left.
    for (const ViewCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(*this);
        showView(c.view);
        EXPECT_EQ(drawnIds(), c.expected(*this));
    }
}

TEST_F(Views, AStudentSeesALessonOnlyWithBothCourseAndGroup)
{
    // The student goes straight into the global array. studentCount++ claims the next slot, and id
    // 1 is what the filter's last field selects.
    Student &s = studentArray[studentCount++];
    s.id = 1;
    setFixedText(s.surname, "Zupan");
    setFixedText(s.name, "Eva");
    AddToIntList(&s.course_id, 1);  // Maths
    AddToIntList(&s.course_id, 2);  // Art
    AddToIntList(&s.group_id, gA1);
    // Group and course are -1 and the student is 1, so the student alone picks the lessons: those
    // whose course and group both belong to her.
    studentViewFilter = SelectionFilter{progA, 1, branchA1, -1, -1, 1};
    showView(VIEW_STUDENT);
    // Maths with group A1-a, not Maths of B1-a nor Art of A1-b.
    EXPECT_EQ(drawnIds(), std::vector<int>{mathsAId});
}

TEST_F(Views, ChangingTheViewShowsItsListsAndLegend)
{
    struct Visible {
        // Each view has one row, with 1 where a control must be visible and 0 where it must be
        // hidden. The program column also stands for the year and branch rings, which the loop
        // checks against it.
        int view;
        int room, tutor, program, group, course, student, roomLegend, tutorLegend, groupLegend;
    } cases[] = {
        {VIEW_ROOM, 1, 0, 0, 0, 0, 0, 1, 0, 0},    {VIEW_TUTOR, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {VIEW_GROUP, 0, 0, 1, 1, 0, 0, 0, 0, 1},   {VIEW_COURSE, 0, 0, 1, 0, 1, 0, 0, 0, 0},
        {VIEW_STUDENT, 0, 0, 1, 0, 0, 1, 0, 0, 0},
    };
    auto visible = [](int control) {
        int v = -1;
        GetCtrlAttribute(workspacePanel, control, ATTR_VISIBLE, v);
        return v;
    };
    // The views are shown one after another, so each row also checks that leaving the previous
    // view hid what it showed.
    for (const Visible &c : cases) {
        SCOPED_TRACE(c.view);
        showView(c.view);
        EXPECT_EQ(visible(WORKSPACE_ROOM), c.room);
        EXPECT_EQ(visible(WORKSPACE_TUTOR), c.tutor);
        EXPECT_EQ(visible(WORKSPACE_PROGRAM), c.program);
        EXPECT_EQ(visible(WORKSPACE_YEAR_2), c.program);
        EXPECT_EQ(visible(WORKSPACE_BRANCH), c.program);
        EXPECT_EQ(visible(WORKSPACE_GROUP), c.group);
        EXPECT_EQ(visible(WORKSPACE_COURSE), c.course);
        EXPECT_EQ(visible(WORKSPACE_STUDENT), c.student);
        EXPECT_EQ(visible(WORKSPACE_COLOR_1), c.roomLegend);
        EXPECT_EQ(visible(WORKSPACE_TUT_WANTED_L), c.tutorLegend);
        EXPECT_EQ(visible(WORKSPACE_GR_BLOCKED_C), c.groupLegend);
    }
}

TEST_F(Views, AViewWithNothingToShowClearsThePreviousTimetable)
{
    // The room view fills the grid first, so the checks below can see whether anything was left
    // behind.
    showView(VIEW_ROOM);
    ASSERT_FALSE(drawnIds().empty());
    // A student view with no student chosen: nothing of the room may remain.
    studentViewFilter = SelectionFilter{progB, 2, 0, -1, -1, -1};
    showView(VIEW_STUDENT);
    EXPECT_TRUE(drawnIds().empty());
    // Checks all 6 days and 30 units: the cell's lesson count, background and text must all be
    // empty again. The table is addressed from 1.
    for (int d = 0; d < 6; d++)
        for (int u = 0; u < 30; u++) {
            ASSERT_EQ(cellScheduleCount[d][u], 0);
            ASSERT_EQ(cellColor(WORKSPACE_TABLE, d + 1, u + 1), VAL_TRANSPARENT);
            ASSERT_EQ(cellText(WORKSPACE_TABLE, d + 1, u + 1), "");
        }
}

TEST_F(Views, OverlappingLessonsDarkenTheSharedCellsAndTheLaterTextWins)
{
    // Room R1 on Wednesday: Art at units 2..4; add Chem at units 3..4.
    const TurnPart *chem = getTurnPartOfCourse(3, scheduleEntityArray[3].turn_part_id);
    ASSERT_NE(chem, nullptr);
    // Index 3 is the Chem lesson, the fourth added, of course 3. Its turn part is reused in room
    // R1 on day 2 from unit 3 for 2 units, which is column 3, rows 4 and 5; Art covers rows 3 to
    // 5.
    csvyear::addLesson(chem, r1, 2, 3, 2, 1, 1);
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, r1);
    SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
    showView(VIEW_ROOM);

    // Row 3 holds only Art and gets the plain occupied colour, while rows 4 and 5 hold both
    // lessons and are over-occupied. Each lesson writes its header in its first row and its groups
    // in the next. Chem is drawn after Art, so Chem's header replaces Art's group line in row 4,
    // and Chem's group line fills row 5.
    EXPECT_EQ(cellColor(WORKSPACE_TABLE, 3, 3), occupiedColor);
    EXPECT_EQ(cellColor(WORKSPACE_TABLE, 3, 4), overOccupiedColor);
    EXPECT_EQ(cellColor(WORKSPACE_TABLE, 3, 5), overOccupiedColor);
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 3, 3), "Art, Lecture, Kos, R1");
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 3, 4), "Chem, Lecture, Novak, R1");
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 3, 5), "A2-a");
    // The compact grid takes the colours.
    EXPECT_EQ(cellColor(WORKSPACE_TABLE_2, 3, 4), overOccupiedColor);

    auto lineUnder = [](int column, int row) {
        int line = -1;
        GetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(column, row), ATTR_CELL_LINE_UNDER, line);
        return line;
    };
    EXPECT_EQ(lineUnder(3, 2), 1);  // above Art
    EXPECT_EQ(lineUnder(3, 5), 1);  // under both
    // A lesson at unit 0 sets no line above the grid and ends with one.
    EXPECT_EQ(lineUnder(1, 2), 1);
    // Row 1 lies inside the Monday Maths lesson, so it has no line under it.
    EXPECT_EQ(lineUnder(1, 1), 0);
}

TEST_F(Views, LessonTextsFollowTheOptionsAndTheCells)
{
    // With lecturerMode 1 each tutor is written as surname and first name; in the other tests only
    // the surname appears.
    lecturerMode = 1;
    // This turn has no groups but has a name, so its second row shows the name and a line break
    // instead of group names. The lesson sits on day 5, unit 10: column 6, rows 11 and 12.
    TurnPart *shown = csvyear::addTurnPart(getCourseById(2), 2, {novak, kos}, {}, "Everyone");
    csvyear::addLesson(shown, r2, 5, 10, 2, 1, 1);
    // This lesson has two groups but only one unit: it covers row 21 alone, so there is no row
    // left for the group line.
    TurnPart *single = csvyear::addTurnPart(getCourseById(2), 2, {kos}, {gA1, gA1b});
    csvyear::addLesson(single, r2, 5, 20, 1, 1, 1);
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, r2);
    SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
    showView(VIEW_ROOM);
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 11), "Art, Lab, Novak Ana, Kos Bor, R2");
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 12), "Everyone\n");
    // One unit: only the header, the group line is cut off.
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 21), "Art, Lab, Kos Bor, R2");
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 22), "");
}

TEST(LessonLines, GroupNamesWrapInChunksOfTwentyFourAndStopAtTheCells)
{
    csvyear::reset();
    int branch = csvyear::addBranch(0, 1, "B");
    Course *course = csvyear::addCourse("C", 1, {branch});
    TurnPart *tp = csvyear::addTurnPart(course, 1, {}, {});
    // Each name is followed by ", " except the last one found. A chunk takes names while it stays
    // within the width of 24: "Alpha-1, " and "Beta-22, " make 18, and "Gamma-333, " would bring
    // it to 29, so that name opens the next chunk, and "Gamma-333, Delta-4444, " makes 23.
    for (const char *name : {"Alpha-1", "Beta-22", "Gamma-333", "Delta-4444", "Epsilon-55", "Zeta-6", "Eta-77"})
        AddToIntList(&tp->groups, csvyear::addGroup(branch, name));
    AddToIntList(&tp->groups, 4711);  // names no group: passed over

    std::vector<std::string> lines{"header"};
    wrapGroupNames(tp, lines, 1, 24, 5, 2);
    // Three chunks to a line, joined by line breaks; the fourth starts the next line.
    EXPECT_EQ(lines, (std::vector<std::string>{"header", "Alpha-1, Beta-22, \nGamma-333, Delta-4444, \nEpsilon-55, Zeta-6, ",
                                               "Eta-77"}));

    std::vector<std::string> one;
    wrapGroupNames(tp, one, 0, 24, 2, 0);  // one chunk per line, two lines at most
    EXPECT_EQ(one, (std::vector<std::string>{"Alpha-1, Beta-22, ", "Gamma-333, Delta-4444, "}));

    // A name longer than the width on its own is not preceded by an empty line.
    TurnPart *longName = csvyear::addTurnPart(course, 1, {}, {});
    AddToIntList(&longName->groups, csvyear::addGroup(branch, "An-extremely-long-group-name-1"));
    std::vector<std::string> lone;
    // The name has 30 characters, more than the width, so it is placed alone on the first line.
    wrapGroupNames(longName, lone, 0, 24, 3, 0);
    EXPECT_EQ(lone, std::vector<std::string>{"An-extremely-long-group-name-1"});
    allocDataModel();
}

TEST_F(Views, ASixteenthLessonInACellIsReportedAndNotDrawn)
{
    // Index 2 is the Art lesson. Its turn part is reused for 16 lessons in room R2, day 4, unit
    // 20, a cell no other lesson of the week uses.
    const TurnPart *art = getTurnPartOfCourse(2, scheduleEntityArray[2].turn_part_id);
    std::vector<int> ids;
    for (int i = 0; i < 16; i++)
        ids.push_back(csvyear::addLesson(art, r2, 4, 20, 2, 1, 1)->id);
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, r2);
    SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
    // The overflow is reported on standard output, so the output is captured around the redraw.
    testing::internal::CaptureStdout();
    showView(VIEW_ROOM);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("--- error: too many concurentschedules\n"), std::string::npos);
    // A cell holds 15 lessons at most: the one added last is left undrawn, while the first one is
    // drawn.
    EXPECT_EQ(cellScheduleCount[4][20], 15);
    int last = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, ids.back());
    EXPECT_EQ(scheduleEntityArray[last].drawn, 0);
    int first = getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, ids.front());
    EXPECT_EQ(scheduleEntityArray[first].drawn, 1);
}

TEST_F(Views, CompactGridShowsLockMarksGroupNamesOrNotes)
{
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_ROOM, index, r1);
    SetCtrlIndex(workspacePanel, WORKSPACE_ROOM, index);
    // Lesson 0 is Maths, which starts at the top left cell of the compact grid.
    scheduleEntityArray[0].locked = 1;  // Maths, Monday unit 0
    auto cellType = [](int column, int row) {
        int type = -1;
        GetTableCellAttribute(workspacePanel, WORKSPACE_TABLE_2, MakePoint(column, row), ATTR_CELL_TYPE, type);
        return type;
    };

    // viewMode chooses what the compact grid shows: 0 lock marks, 1 group names, 2 the shown
    // object's notes.
    viewMode = 0;
    showView(VIEW_ROOM);
    ASSERT_NE(lockBitmap, 0) << "resources/key.png is missing";
    EXPECT_EQ(cellType(1, 1), VAL_CELL_PICTURE);
    EXPECT_EQ(cellType(3, 3), VAL_CELL_STRING);  // Art is not locked

    viewMode = 1;
    // refreshWorkspace redraws the current view, so the new mode applies without choosing the view
    // again.
    refreshWorkspace();
    EXPECT_EQ(cellType(1, 1), VAL_CELL_STRING);  // the earlier lock mark is gone
    EXPECT_EQ(cellText(WORKSPACE_TABLE_2, 1, 1), "A1-a");
    EXPECT_EQ(cellText(WORKSPACE_TABLE_2, 3, 3), "A1-b");

    viewMode = 2;
    WeekGrid notes;
    notes.notes[5][29] = "exam";
    // The note at day 5, unit 29 in the comments of the first room, which is the room shown, is
    // given for weeks 1 to 52. It must appear in column 6, row 30, and the group names must be
    // gone in this mode.
    insertPeriodGrid(&roomArray[0].comments, 1, 52, &notes);
    refreshWorkspace();
    EXPECT_EQ(cellText(WORKSPACE_TABLE_2, 1, 1), "");
    EXPECT_EQ(cellText(WORKSPACE_TABLE_2, 6, 30), "exam");
}

TEST_F(Views, ZoomSwapsTheTwoGrids)
{
    auto visible = [](int control) {
        int v = -1;
        GetCtrlAttribute(workspacePanel, control, ATTR_VISIBLE, v);
        return v;
    };
    // With zoom off only the compact grid is visible; with zoom on only the full table is.
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_TOGGLEBUTTON, 0), 0);
    EXPECT_EQ(visible(WORKSPACE_TABLE), 0);
    EXPECT_EQ(visible(WORKSPACE_TABLE_2), 1);
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_TOGGLEBUTTON, 1), 0);
    EXPECT_EQ(visible(WORKSPACE_TABLE), 1);
    EXPECT_EQ(visible(WORKSPACE_TABLE_2), 0);
}

TEST_F(Views, IdsThatNameNothingDrawAsEmpty)
{
    // A room import can leave lessons in rooms and turns with tutors that no
    // longer exist.
    scheduleEntityArray[0].room_id = 77;
    // The turn part is found through the lesson's course and turn ids. Adding to its turn's tutor
    // list changes what every lesson of that turn draws.
    TurnPart *tp = getTurnPartOfCourse(scheduleEntityArray[0].course_id, scheduleEntityArray[0].turn_part_id);
    AddToIntList(&tp->turn->tutors, 999);
    int index = -1;
    GetIndexFromValue(workspacePanel, WORKSPACE_TUTOR, index, novak);
    SetCtrlIndex(workspacePanel, WORKSPACE_TUTOR, index);
    showView(VIEW_TUTOR);
    // Nothing is written where the unknown tutor and room would be named, and the header is still
    // drawn.
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 1, 1), "Maths, Lecture, Novak, Novak, ");
}
