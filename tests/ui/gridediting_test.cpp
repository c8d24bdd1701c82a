// Editing on the main window's grid: double and right clicks, the pick
// menu, the context menu's states and commands, the locking menu and the
// prerequisites check, driven through the layer's test hooks.
#include <string>
#include <vector>

#include "schedule_uifixture.h"
#include "ui/filecommands.h"
#include "ui/gridediting.h"
#include "ui/listfills.h"
#include "ui/workspace.h"

using namespace scheduleui;

namespace {

// Fixture over RoomGridTest that drives the workspace grid through the uitest hooks: it sets the
// shown week, clicks cells by lesson day and unit, reads item states of the context menu and lists
// the pick menu's labels.
class GridEditing : public RoomGridTest {
protected:
    // Sets the week slider and then calls refreshWorkspace, so tests show a week this way before
    // they click.
    static void showWeek(int week)
    {
        SetCtrlVal(workspacePanel, WORKSPACE_WEEKSLIDE, week);
        refreshWorkspace();
    }
    // A click on the lesson grid: column day + 1, row unit + 1.
    static int doubleClick(int day, int unit)
    {
        // Example: doubleClick(1, 5) clicks column 2, row 6. It differs from rightClick only in
        // the button and the trailing true.
        return uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Left, true);
    }
    static int rightClick(int day, int unit)
    {
        return uitest::clickCell(workspacePanel, WORKSPACE_TABLE, day + 1, unit + 1, uitest::Button::Right);
    }
    static int menuAttribute(int item, int attribute)
    {
        // Starts at -1 so that a failed read, which EXPECT_GE also records, cannot pass for a
        // dimmed or checked state of 0 or 1.
        int value = -1;
        EXPECT_GE(GetMenuBarAttribute(schedulePopupMenu, item, attribute, value), 0);
        return value;
    }
    // The pick menu's item ids are handed out afresh each time it is built:
    // build it once here to learn where the next build starts.
    static int nextPickItem(int day, int startUnit, int position)
    {
        // Builds the pick menu for this day and start unit. The scan below then finds the highest
        // id that answers a name query, the menu's own id included.
        prepareAuxMenu(day, startUnit);
        int last = 0;
        std::string label;
        for (int id = 1; id < 100000; ++id)
            if (GetMenuBarAttribute(multiSchedulePopupMenu, id, ATTR_ITEM_NAME, label) >= 0)
                last = id;
        // Position is zero based: if the scan ends at 10, the next menu takes 11 and its items 12,
        // 13 and on, so position 1 gives 13.
        return last + 2 + position;  // the next menu takes last + 1
    }
    static std::vector<std::string> pickLabels()
    {
        // Reads the pick menu as last built, in id order, so it follows nextPickItem or a click
        // that built the menu.
        std::vector<std::string> labels;
        std::string label;
        for (int id = 1; id < 100000; ++id)
            if (GetMenuBarAttribute(multiSchedulePopupMenu, id, ATTR_ITEM_NAME, label) >= 0 && !label.empty())
                labels.push_back(label);  // the menu itself has no label
        return labels;
    }
};

} // namespace

TEST_F(GridEditing, DoubleClickOnAnEmptyCellOpensANewLessonInTheShownRoom)
{
    // Arguments after the room are day, start unit, duration, first week and last week; this
    // lesson runs in weeks 1 to 10 on day 2.
    addLesson(tp1, ROOM_B, 2, 8, 2, 1, 10);  // another room: not in this view
    showWeek(3);
    SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_B);
    // The room control ends on ROOM_A, so the ROOM_B lesson is out of view and the new lesson's
    // room comes from this choice.
    SetCtrlVal(workspacePanel, WORKSPACE_ROOM, ROOM_A);
    refreshWorkspace();
    // The checks run once the lesson dialog is up: a new lesson starting at the clicked unit 5 on
    // day 1. Quitting leaves the count at the one ROOM_B lesson.
    whenShown([] {
        EXPECT_EQ(scheduleEditMode, SCHEDULE_MODE_NEW);
        EXPECT_EQ(value(SCHEDULE_DAY), 1);
        EXPECT_EQ(value(SCHEDULE_BEGIN), 5);
        EXPECT_EQ(value(SCHEDULE_DURATION), 2);
        EXPECT_EQ(value(SCHEDULE_ROOM), ROOM_A);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    EXPECT_EQ(doubleClick(1, 5), 0);
    EXPECT_EQ(scheduleEntityCount, 1);
    // No timeouts means the dialog's loop ended through the quit button.
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}

TEST_F(GridEditing, DoubleClickInsideALessonEditsIt)
{
    // Day 2, units 4 to 7. The click below at unit 6 is away from the lesson's first cell and must
    // still find it.
    int id = addLesson(tp1, ROOM_A, 2, 4, 4, 1, 10);
    showWeek(3);
    whenShown([id] {
        EXPECT_EQ(scheduleEditMode, SCHEDULE_MODE_EDIT);
        EXPECT_EQ(scheduleEditTargetId, id);
        EXPECT_EQ(uitest::chooseItem(schedulePanel, SCHEDULE_DURATION, 1), 0);  // 1h
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_CONFIRM), 0);
    });
    EXPECT_EQ(doubleClick(2, 6), 0);  // the lesson's third unit
    ASSERT_EQ(scheduleEntityCount, 1);
    // The dialog's item 1 is stored as a duration of 2.
    EXPECT_EQ(scheduleEntityArray[0].duration, 2);
    EXPECT_EQ(isDocumentModified(), 1);
}

TEST_F(GridEditing, SeveralLessonsInACellAreOfferedInThePickMenu)
{
    // The first lesson covers units 2 to 5 and the second units 2 and 3, so both start in the same
    // cell.
    addLesson(tp1, ROOM_A, 3, 2, 4, 1, 10);
    int second = addLesson(tp2, ROOM_A, 3, 2, 2, 1, 10);
    showWeek(1);
    // A cell inside a lesson resolves to that lesson's start unit, and an empty cell to itself.
    EXPECT_EQ(findCellStartUnit(3, 4), 2);   // inside the longer lesson
    EXPECT_EQ(findCellStartUnit(3, 7), 7);   // below both
    // Both labels read the same, so the lesson is chosen by its position in the menu, 1 for the
    // second lesson.
    int item = nextPickItem(3, 2, 1);
    EXPECT_EQ(pickLabels(), (std::vector<std::string>{"Algorithms - Lectures", "Algorithms - Lectures"}));

    uitest::answerNextPopupMenu(item);
    whenShown([second] {
        EXPECT_EQ(scheduleEditTargetId, second);
        EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
    });
    // Unit 5 lies only in the first lesson. It still resolves to start unit 2, where both lessons
    // start, so the pick menu is shown.
    EXPECT_EQ(doubleClick(3, 5), 0);  // inside the first lesson's block only
    EXPECT_EQ(chosenScheduleIndex, 1);
    EXPECT_EQ(getCurrentSchedule()->id, second);
}

TEST_F(GridEditing, ADismissedPickMenuDoesNothing)
{
    addLesson(tp1, ROOM_A, 3, 2, 2, 1, 10);
    addLesson(tp2, ROOM_A, 3, 2, 2, 1, 10);
    showWeek(1);
    // An answer of 0 dismisses the menu.
    uitest::answerNextPopupMenu(0);
    EXPECT_EQ(doubleClick(3, 2), 0);
    // No dialog was opened, as it would be for an empty cell.
    EXPECT_EQ(uitest::loopTimeouts(), 0);
    EXPECT_EQ(getCurrentSchedule(), nullptr);
    uitest::answerNextPopupMenu(0);
    // A right click on a shared cell also asks which lesson first, and dismissing that menu ends
    // the click before the context menu.
    EXPECT_EQ(rightClick(3, 2), 0);
    ASSERT_EQ(uitest::popupLog().size(), 2u);  // two pick menus, no context menu
    EXPECT_EQ(uitest::popupLog()[1].kind, "popupmenu");
    EXPECT_EQ(scheduleEntityCount, 2);
}

TEST_F(GridEditing, ContextMenuStates)
{
    // Units 0 and 1 of day 0, marked locked, so the checked mark of the locked item can be told
    // apart from the empty cell's.
    int id = addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    scheduleEntityArray[0].locked = 1;
    showWeek(1);
    struct Case {
        int day, unit;
        int withLesson;
    } cases[] = {{0, 0, 1}, {4, 4, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.withLesson ? "cell with a lesson" : "empty cell");
        // The menu is dismissed, and its item states are read after it closes.
        uitest::answerNextPopupMenu(0);
        EXPECT_EQ(rightClick(c.day, c.unit), 0);
        EXPECT_EQ(getCurrentSchedule() ? getCurrentSchedule()->id : 0, c.withLesson ? id : 0);
        // These items stay enabled whether or not a lesson is under the click.
        for (int item : {MAINPMENU_PM_ADD, MAINPMENU_PM_SWAP, MAINPMENU_PM_SWAP_THIS, MAINPMENU_PM_VIEW_BY_WEEKS})
            EXPECT_EQ(menuAttribute(item, ATTR_DIMMED), 0) << item;
        // These need a lesson, so they are dimmed on the empty cell.
        for (int item : {MAINPMENU_PM_EDIT, MAINPMENU_PM_EDIT_THIS, MAINPMENU_PM_DELETE, MAINPMENU_PM_DELETE_THIS,
                         MAINPMENU_PM_LOCKED})
            EXPECT_EQ(menuAttribute(item, ATTR_DIMMED), c.withLesson ? 0 : 1) << item;
        EXPECT_EQ(menuAttribute(MAINPMENU_PM_LOCKED, ATTR_CHECKED), c.withLesson);
    }
}

TEST_F(GridEditing, ContextMenuOpensTheDialogInEachMode)
{
    int id = addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    // Week 4 lies inside the lesson's weeks 1 to 10, so the edit modes find it.
    showWeek(4);
    struct Case {
        int item;
        int mode;
    } cases[] = {{MAINPMENU_PM_ADD, SCHEDULE_MODE_NEW},
                 {MAINPMENU_PM_EDIT, SCHEDULE_MODE_EDIT},
                 {MAINPMENU_PM_EDIT_THIS, SCHEDULE_MODE_EDIT_THIS_WEEK}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        uitest::answerNextPopupMenu(c.item);
        whenShown([c, id] {
            EXPECT_EQ(scheduleEditMode, c.mode);
            EXPECT_EQ(scheduleEditTargetId, c.mode == SCHEDULE_MODE_NEW ? 0 : id);
            EXPECT_EQ(value(SCHEDULE_DAY), 0);
            // Add starts at the clicked unit, edit shows the lesson's start.
            EXPECT_EQ(value(SCHEDULE_BEGIN), c.mode == SCHEDULE_MODE_NEW ? 1 : 0);
            EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0);
        });
        // Unit 1 is the lesson's second unit, which shows add and edit apart in the begin field.
        EXPECT_EQ(rightClick(0, 1), 0);  // the lesson's second unit
    }
    EXPECT_EQ(uitest::loopTimeouts(), 0);
}

TEST_F(GridEditing, LockFromTheContextMenuMarksTheDocumentModified)
{
    addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
    showWeek(1);
    uitest::answerNextPopupMenu(MAINPMENU_PM_LOCKED);
    EXPECT_EQ(rightClick(0, 0), 0);
    EXPECT_EQ(scheduleEntityArray[0].locked, 1);
    EXPECT_EQ(menuAttribute(MAINPMENU_PM_LOCKED, ATTR_CHECKED), 1);
    EXPECT_EQ(isDocumentModified(), 1);
    uitest::answerNextPopupMenu(MAINPMENU_PM_LOCKED);
    // A click on the other unit of the same lesson toggles the lock back.
    EXPECT_EQ(rightClick(0, 1), 0);
    EXPECT_EQ(scheduleEntityArray[0].locked, 0);
}

TEST_F(GridEditing, DeleteAndDeleteThisWeek)
{
    struct Case {
        const char *name;
        int item;
        int week, from, to;
        // An empty list means no lesson is left.
        std::vector<std::vector<int>> expected;  // id, first week, last week
    };
    const std::vector<Case> cases = {
        {"delete", MAINPMENU_PM_DELETE, 4, 3, 5, {}},
        {"this week, the first", MAINPMENU_PM_DELETE_THIS, 3, 3, 5, {{1, 4, 5}}},
        {"this week, the last", MAINPMENU_PM_DELETE_THIS, 5, 3, 5, {{1, 3, 4}}},
        {"this week, inside", MAINPMENU_PM_DELETE_THIS, 4, 3, 5, {{1, 3, 3}, {2, 5, 5}}},
        {"this week, the only one", MAINPMENU_PM_DELETE_THIS, 4, 4, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the timetable gives each case a single lesson.
        scheduleEntityCount = 0;
        addLesson(tp1, ROOM_A, 0, 0, 2, c.from, c.to);
        showWeek(c.week);
        setDocumentModified(0);
        uitest::clearPopupLog();
        uitest::answerNextPopupMenu(c.item);
        // Answers yes to the confirmation that follows the menu choice.
        uitest::answerNextGeneric(1);
        EXPECT_EQ(rightClick(0, 0), 0);
        std::vector<std::vector<int>> stored;
        for (int i = 0; i < scheduleEntityCount; ++i)
            stored.push_back({scheduleEntityArray[i].id, scheduleEntityArray[i].fromWeek, scheduleEntityArray[i].toWeek});
        EXPECT_EQ(stored, c.expected);
        // One entry for the context menu, one for the question.
        ASSERT_EQ(uitest::popupLog().size(), 2u);
        EXPECT_EQ(uitest::popupLog()[1].title, "Delete");
        // Deleting one week asks about that week, not about all of them.
        EXPECT_EQ(uitest::popupLog()[1].text,
                  c.item == MAINPMENU_PM_DELETE
                      ? std::string("Delete the selected lesson in all its weeks?")
                      : "Delete the selected lesson in week " + std::to_string(c.week) +
                            " only?\nIts other weeks stay as they are.");
        EXPECT_EQ(isDocumentModified(), 1);
        EXPECT_EQ(getCurrentSchedule(), nullptr);
    }

    // "No" keeps the lesson, to either question.
    for (int item : {MAINPMENU_PM_DELETE, MAINPMENU_PM_DELETE_THIS}) {
        scheduleEntityCount = 0;
        addLesson(tp1, ROOM_A, 0, 0, 2, 1, 10);
        showWeek(4);
        setDocumentModified(0);
        uitest::answerNextPopupMenu(item);
        // Answer 2 is no: the weeks stay 1 to 10 and the document stays unmodified.
        uitest::answerNextGeneric(2);
        EXPECT_EQ(rightClick(0, 0), 0);
        ASSERT_EQ(scheduleEntityCount, 1);
        EXPECT_EQ(scheduleEntityArray[0].fromWeek, 1);
        EXPECT_EQ(scheduleEntityArray[0].toWeek, 10);
        EXPECT_EQ(isDocumentModified(), 0);
    }
}

TEST_F(GridEditing, DeleteThisWeekIntoAFullTimetableChangesNothing)
{
    // Fills all but one slot with lessons far from the clicked cell, so the lesson added next
    // makes the timetable full.
    while (scheduleEntityCount < SCHEDULE_CAPACITY - 1)
        addLesson(tp2, ROOM_B, 5, 28, 2, 52, 52);
    addLesson(tp1, ROOM_A, 0, 0, 2, 3, 5);
    showWeek(4);
    uitest::clearPopupLog();
    uitest::answerNextPopupMenu(MAINPMENU_PM_DELETE_THIS);
    // The first yes confirms the deletion and the second closes the error.
    uitest::answerNextGeneric(1);
    uitest::answerNextGeneric(1);
    EXPECT_EQ(rightClick(0, 0), 0);
    // Deleting week 4 of weeks 3 to 5 needs an extra entry for the split, and there is no room:
    // the menu, the question and then an error.
    ASSERT_EQ(uitest::popupLog().size(), 3u);
    EXPECT_EQ(uitest::popupLog()[2].title, "Error");
    EXPECT_EQ(scheduleEntityCount, SCHEDULE_CAPACITY);
    EXPECT_EQ(scheduleEntityArray[SCHEDULE_CAPACITY - 1].fromWeek, 3);
    EXPECT_EQ(scheduleEntityArray[SCHEDULE_CAPACITY - 1].toWeek, 5);
    EXPECT_EQ(isDocumentModified(), 0);
}

TEST_F(GridEditing, LockingMenuLocksAllOrTheLessonsShownAndMarksModified)
{
    // Sixteen lessons start in one cell: the 16th is not drawn, so it is not
    // among the lessons shown.
    for (int i = 0; i < 16; ++i)
        addLesson(tp1, ROOM_A, 1, 2, 2, 1, 10);
    // Index 16, never shown in ROOM_A.
    addLesson(tp1, ROOM_B, 1, 2, 2, 1, 10);   // another room
    // Index 17, in ROOM_A but in weeks 20 to 30, so not shown in week 1.
    addLesson(tp1, ROOM_A, 1, 6, 2, 20, 30);  // another week
    showWeek(1);
    const int bar = menuBar();

    struct Case {
        int item;
        std::string message;
        std::vector<int> locked;  // which lessons end up locked, by index
    };
    // Indices 0 to 14 are shown and index 15 is not, though it shares their cell.
    std::vector<int> shown(16, 1);
    shown[15] = 0;
    std::vector<int> shownLocked = shown;
    shownLocked.push_back(0);
    shownLocked.push_back(0);
    // The cases run in order on the same lessons, so each starts from the locks the one before it
    // left: the last one unlocks the 15 shown lessons and leaves 15, 16 and 17 locked.
    const std::vector<Case> cases = {
        {MENUBAR_LOCKING_LOCK_ALL, "All lessons are locked.", std::vector<int>(18, 1)},
        {MENUBAR_LOCKING_UNLOCK_ALL, "All lessons are unlocked.", std::vector<int>(18, 0)},
        {MENUBAR_LOCKING_LOCK_SHOWN, "The lessons shown are locked.", shownLocked},
        {MENUBAR_LOCKING_LOCK_ALL, "All lessons are locked.", std::vector<int>(18, 1)},
        {MENUBAR_LOCKING_UNLOCK_SHOWN, "The lessons shown are unlocked.",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        setDocumentModified(0);
        uitest::clearPopupLog();
        // Closes the one message each locking command shows.
        uitest::answerNextGeneric(1);
        EXPECT_EQ(uitest::chooseMenuItem(bar, c.item), 0);
        std::vector<int> locked;
        for (int i = 0; i < scheduleEntityCount; ++i)
            locked.push_back(scheduleEntityArray[i].locked);
        EXPECT_EQ(locked, c.locked);
        ASSERT_EQ(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].title, "Message");
        EXPECT_EQ(uitest::popupLog()[0].text, c.message);
        EXPECT_EQ(isDocumentModified(), 1);
    }
}

TEST_F(GridEditing, PrerequisitesBeforeAnyClick)
{
    struct Case {
        const char *name;
        void (*change)();
        std::string message;
        bool goesOn;
    };
    const std::vector<Case> cases = {
        {"no tutors", [] { tutorCount = 0; }, "Error: There are no tutors.", false},
        {"no courses", [] { freeAllCourses(); }, "Error: There are no courses.", false},
        {"no rooms", [] { roomCount = 0; }, "Error: There are no rooms.", false},
        {"no groups", [] { groupCount = 0; }, "Warning: There are no groups.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case empties a list, so the fixture is torn down and set up again before it.
        TearDown();
        SetUp();
        showWeek(1);
        // The change comes after showWeek, so the grid is drawn from complete data and only the
        // click meets the missing list.
        c.change();
        uitest::answerNextGeneric(1);
        if (c.goesOn)
            whenShown([] { EXPECT_EQ(uitest::commit(schedulePanel, SCHEDULE_QUIT), 0); });
        EXPECT_EQ(doubleClick(0, 0), 0);
        ASSERT_GE(uitest::popupLog().size(), 1u);
        EXPECT_EQ(uitest::popupLog()[0].title + ": " + uitest::popupLog()[0].text, c.message);
        // The right click stops (or goes on) the same way.
        uitest::clearPopupLog();
        uitest::answerNextGeneric(1);
        if (c.goesOn)
            uitest::answerNextPopupMenu(0);
        EXPECT_EQ(rightClick(0, 0), 0);
        EXPECT_EQ(uitest::popupLog().size(), c.goesOn ? 2u : 1u);
    }
}

TEST_F(GridEditing, PointsOnHeadersAndScrollBarsGiveNoCell)
{
    int left = 0, top = 0, width = 0, height = 0;
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_LEFT, left);
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_TOP, top);
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_WIDTH, width);
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_HEIGHT, height);
    // 9, 9 marks the point as untouched.
    Point cell = MakePoint(9, 9);
    // Ten pixels in from the right edge: the vertical scroll bar gives no cell.
    EXPECT_EQ(getScheduleCellFromPoint(workspacePanel, WORKSPACE_TABLE, left + width - 10, top + 100, cell), 0);
    // Ten pixels up from the bottom edge: the horizontal scroll bar gives no cell.
    EXPECT_EQ(getScheduleCellFromPoint(workspacePanel, WORKSPACE_TABLE, left + 200, top + height - 10, cell), 0);
    // A miss leaves the output point as it was.
    EXPECT_EQ(cell.x, 9);  // left alone
    // The top left corner is where the headers meet, which gives no cell.
    EXPECT_EQ(getScheduleCellFromPoint(workspacePanel, WORKSPACE_TABLE, left + 5, top + 5, cell), 0);  // corner
}
