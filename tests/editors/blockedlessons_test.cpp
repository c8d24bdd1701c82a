// Blocked periods painted and copied where lessons stand, in the room, tutor
// and group-block editors of the sample year, driven through the real
// panels. A cell that shows a lesson is never painted; the planner is told
// of every such cell before anything is stored, and a copy of a week
// carries the block as painted, not the holes the lessons made.
//
// On the sample, room P3 (id 3), tutor 25 and group 1 each have a lesson on
// Wednesday 08:00-10:00 (units 2-5) in weeks 21-35, and none on Saturday
// or in weeks 16-20 on Wednesday; none of them is blocked in weeks 16-35.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editors/groupblocks.h"
#include "editors/groupeditor.h"
#include "editors/roomeditor.h"
#include "editors/tutoreditor.h"
#include "engine/editschedulehandler.h"
#include "engine/optrandom.h"
#include "engine/schedulechecks.h"
#include "editorwindow_fixture.h"
#include "model/blockedit.h"
#include "model/coursetree.h"
#include "model/intlist.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/izberi_izvajalec.h"
#include "panels/izberi_prostor.h"
#include "panels/izvajalec.h"
#include "panels/opt_settings.h"
#include "panels/prostor.h"
#include "panels/skupina_zas.h"
#include "panels/skupine.h"
#include "platform/msgformat.h"
#include "support/realpopups.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/optpanels.h"
#include "ui/panelhandles.h"
#include "ui/resources.h"

namespace {

constexpr int ROOM_P3 = 3;
constexpr int TUTOR_ID = 25;
constexpr int GROUP_ID = 1;
constexpr int WEDNESDAY = 2;
constexpr int THURSDAY = 3;  // room P3 has a lesson at 08:00-10:00 in weeks 21-35 too
constexpr int SATURDAY = 5;

enum class Owner { Room, Tutor, Group };

const char *ownerName(Owner owner)
{
    return owner == Owner::Room ? "room" : owner == Owner::Tutor ? "tutor" : "group";
}

// Does a lesson of the owner stand in the cell in that week? Worked out here
// from the lessons and the course tree, not by the editors' code.
bool lessonStands(Owner owner, int week, int day, int unit)
{
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (week < lesson.fromWeek || week > lesson.toWeek || lesson.day != day || unit < lesson.units_in_day ||
            unit >= lesson.units_in_day + lesson.duration)
            continue;
        const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        switch (owner) {
        case Owner::Room:
            if (lesson.room_id == ROOM_P3)
                return true;
            break;
        case Owner::Tutor:
            if (turnPart && turnPart->turn && IntListContains(&turnPart->turn->tutors, TUTOR_ID))
                return true;
            break;
        case Owner::Group:
            if (turnPart && IntListContains(&turnPart->groups, GROUP_ID))
                return true;
            break;
        }
    }
    return false;
}

const PeriodGridList *storedBlocks(Owner owner)
{
    switch (owner) {
    case Owner::Room:
        return &getRoomById(roomArray, roomCount, ROOM_P3)->reservations;
    case Owner::Tutor:
        return &getTutorById(TUTOR_ID)->reservations;
    case Owner::Group:
        return &getGroupById(GROUP_ID)->reservations;
    }
    return nullptr;
}

// Cells holding a code, per week that has any.
std::map<int, int> blockedPerWeek(Owner owner)
{
    std::map<int, int> counts;
    for (int week = 1; week <= WEEKS_IN_YEAR; week++)
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++)
                if (getWeekGridCode(storedBlocks(owner), week, day, unit) != 0)
                    counts[week]++;
    return counts;
}

class BlockedLessons : public EditorWindowTest {
protected:
    void TearDown() override
    {
        setOptimizerRandomSource(nullptr);
        EditorWindowTest::TearDown();
    }
    OptSeededRandom random{52};

    // The editor's panel and controls.
    struct Screen {
        int panel, table, date, blockType, distChoice, distFrom, distTo, distribute;
    };
    static Screen screenOf(Owner owner)
    {
        switch (owner) {
        case Owner::Room:
            return {roomPanel,          ROOM_TABLE,    ROOM_DATE,  ROOM_BLOCKTYPE, ROOM_BLK_DIST_TYPE,
                    ROOM_DIST_FROM,     ROOM_DIST_TO,  ROOM_DISTRIBUTE};
        case Owner::Tutor:
            return {tutorPanel,         TUTOR_TABLE,   TUTOR_DATE, TUTOR_BLOCKTYPE, TUTOR_BLK_DIST_TYPE,
                    TUTOR_DIST_FROM,    TUTOR_DIST_TO, TUTOR_DISTRIBUTE};
        case Owner::Group:
            return {groupBlockPanel,    GROUPBLOCK_TABLE,   GROUPBLOCK_DATE, 0, GROUPBLOCK_BLK_DIST_TYPE,
                    GROUPBLOCK_DIST_FROM, GROUPBLOCK_DIST_TO, GROUPBLOCK_DISTRIBUTE};
        }
        return {};
    }

    void chooseFromList(int panel, int list, int id)
    {
        int index = -1;
        ASSERT_GE(GetIndexFromValue(panel, list, index, id), 0);
        ASSERT_EQ(uitest::chooseItem(panel, list, index), 0);
    }

    // Opens the owner's editor on `week`; the room paints "other use".
    void open(Owner owner, int week)
    {
        switch (owner) {
        case Owner::Room:
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_ROOM), 0);
            chooseFromList(roomSelPanel, ROOM_SEL_RING, ROOM_P3);
            ASSERT_EQ(uitest::commit(roomSelPanel, ROOM_SEL_EDIT), 0);
            ASSERT_EQ(uitest::chooseItem(roomPanel, ROOM_BLOCKTYPE, GRID_OTHER_USE - 1), 0);
            break;
        case Owner::Tutor:
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_TUTOR), 0);
            chooseFromList(tutorSelPanel, TUTOR_SEL_RING, TUTOR_ID);
            ASSERT_EQ(uitest::commit(tutorSelPanel, TUTOR_SEL_EDIT), 0);
            break;
        case Owner::Group:
            ASSERT_EQ(uitest::chooseMenuItem(menuBar(), MENUBAR_EDIT_GROUPS), 0);
            for (auto [control, value] : {std::pair{GROUPS_PROGRAM, 1}, {GROUPS_YEAR, 1}, {GROUPS_BRANCH, 1}})
                chooseFromList(groupsPanel, control, value);
            ASSERT_EQ(uitest::clickCell(groupsPanel, GROUPS_TABLE, 1, 1), 0);
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_EDIT), 0);
            ASSERT_GT(groupBlockPanel, 0);
            break;
        }
        const Screen s = screenOf(owner);
        ASSERT_TRUE(uitest::panelVisible(s.panel));
        ASSERT_EQ(uitest::typeText(s.panel, s.date, std::to_string(week)), 0);
    }

    // OK in the editor (and in the group editor behind the group's blocks).
    void confirm(Owner owner)
    {
        switch (owner) {
        case Owner::Room:
            ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
            break;
        case Owner::Tutor:
            ASSERT_EQ(uitest::commit(tutorPanel, TUTOR_COMMANDBUTTON), 0);
            break;
        case Owner::Group:
            ASSERT_EQ(uitest::commit(groupBlockPanel, GROUPBLOCK_CONFIRM), 0);
            ASSERT_EQ(uitest::commit(groupsPanel, GROUPS_CONFIRM), 0);
            break;
        }
    }

    // A double click is its first click and the double click, as a mouse
    // gives them.
    static void click(Owner owner, int day, int unit, bool doubleClick = false, int modifiers = 0)
    {
        const Screen s = screenOf(owner);
        ASSERT_EQ(uitest::clickCell(s.panel, s.table, day + 1, unit + 1, uitest::Button::Left, doubleClick, modifiers),
                  0);
    }

    static void copyWeek(Owner owner, int from, int to)
    {
        const Screen s = screenOf(owner);
        ASSERT_EQ(uitest::chooseItem(s.panel, s.distChoice, BLOCK_DIST_CHOSEN), 0);
        SetCtrlVal(s.panel, s.distFrom, std::to_string(from));
        SetCtrlVal(s.panel, s.distTo, std::to_string(to));
        ASSERT_EQ(uitest::commit(s.panel, s.distribute), 0);
    }

    // The year as saved under a file of its own and opened again.
    void saveAndReopen(const std::string &name)
    {
        currentFilePath = path(name);
        ASSERT_EQ(saveXmlToCurrentFile(), 0);
        ASSERT_EQ(loadDocument(currentFilePath, 0), 0);
    }
};

// The texts the planner reads, as the message table words them.
std::string openLine(int week, int day, int firstUnit, int lastUnit)
{
    return formatMessage(BLK_OPEN_IN_WEEK, week, MAIN_FULL_DOW[day], startTimeLabels[firstUnit],
                         endTimeLabels[lastUnit]);
}

}  // namespace

// {editor, action, lessons under the cells} -> {questions asked, cells
// blocked per week in the saved year}. Every question is answered "go on".
// Expected cells are the cells the action reaches less those where a lesson
// of the room or tutor stands in that week; the group-block editor shows no
// lessons, so its cells are all blocked and nothing is asked.
TEST_F(BlockedLessons, PaintsAndCopiesOverLessonsAreToldAndStoredAsTheWeekShows)
{
    enum class Action { Click, Rectangle, DayDoubleClick, UnitDoubleClick, CopyWeek };
    struct Case {
        Owner owner;
        Action action;
        bool overLessons;  // Wednesday, where the lesson stands; else Saturday
    };
    std::vector<Case> cases;
    for (Owner owner : {Owner::Room, Owner::Tutor, Owner::Group})
        for (Action action :
             {Action::Click, Action::Rectangle, Action::DayDoubleClick, Action::UnitDoubleClick, Action::CopyWeek})
            for (bool overLessons : {true, false})
                cases.push_back(Case{owner, action, overLessons});

    const char *actionNames[] = {"click", "rectangle", "double click on the day",
                                 "right double click on the half hour", "copy week 21 to weeks 18-23"};
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(ownerName(c.owner)) + ", " + actionNames[static_cast<int>(c.action)] +
                     (c.overLessons ? ", over lessons" : ", no lessons"));
        ASSERT_EQ(loadDocument(path("samples/sample_uni.xml"), 0), 0);
        setDocumentModified(0);
        uitest::clearPopupLog();
        const int day = c.overLessons ? WEDNESDAY : SATURDAY;
        const bool hides = c.owner != Owner::Group && c.overLessons;

        // The cells the action reaches, by week.
        std::map<int, std::vector<std::pair<int, int>>> reached;
        std::vector<std::string> asked;
        int firstWeek = 21, lastWeek = 21;
        if (c.action == Action::CopyWeek)
            firstWeek = 18, lastWeek = 23;
        for (int week = firstWeek; week <= lastWeek; week++) {
            for (int unit = 0; unit < GRID_UNITS; unit++) {
                const bool inAction = c.action == Action::Click       ? unit == 2
                                      : c.action == Action::Rectangle ? unit <= 11
                                                                      : true;
                if (inAction)
                    reached[week].emplace_back(day, unit);
            }
            // The rectangle spans Tuesday (or Friday) too, where none of the
            // three has a lesson in these weeks.
            if (c.action == Action::Rectangle)
                for (int unit = 0; unit <= 11; unit++)
                    reached[week].emplace_back(day - 1, unit);
        }
        // The half hour 08:30 (or 17:00) on all six days.
        const int halfHour = c.overLessons ? 3 : 20;
        if (c.action == Action::UnitDoubleClick) {
            reached[21].clear();
            for (int d = 0; d < GRID_DAYS; d++)
                reached[21].emplace_back(d, halfHour);
        }
        // The periods the sample has already (group 1: weeks 1-15), and in
        // the weeks reached, the cells reached less those a lesson keeps.
        std::map<int, int> expected = blockedPerWeek(c.owner);
        for (const auto &[week, cells] : reached) {
            int blocked = 0;
            for (auto [d, u] : cells)
                blocked += !hides || !lessonStands(c.owner, week, d, u);
            ASSERT_EQ(expected.count(week), 0u) << "the sample blocks nothing in weeks 18-23";
            if (blocked > 0)
                expected[week] = blocked;
        }

        // The questions, each answered "go on".
        if (hides) {
            switch (c.action) {
            case Action::Click:
                asked.push_back(formatMessage(BLK_LEFT_OPEN_STORE, 1, openLine(21, WEDNESDAY, 2, 2)));
                break;
            case Action::Rectangle:
            case Action::DayDoubleClick:
                asked.push_back(formatMessage(BLK_LEFT_OPEN_PAINT, 4, openLine(21, WEDNESDAY, 2, 5)));
                break;
            case Action::UnitDoubleClick:
                // Room P3 has a lesson on Thursday at that time too.
                asked.push_back(c.owner == Owner::Room
                                    ? formatMessage(BLK_LEFT_OPEN_PAINT, 2,
                                                    openLine(21, WEDNESDAY, 3, 3) + "\n" + openLine(21, THURSDAY, 3, 3))
                                    : formatMessage(BLK_LEFT_OPEN_PAINT, 1, openLine(21, WEDNESDAY, 3, 3)));
                break;
            case Action::CopyWeek:
                asked.push_back(formatMessage(BLK_LEFT_OPEN_PAINT, 4, openLine(21, WEDNESDAY, 2, 5)));
                asked.push_back(formatMessage(BLK_LEFT_OPEN_COPY, 21, 18, 23, 3 * 30 + 3 * 26, 12,
                                              formatMessage(BLK_OPEN_IN_WEEKS, 21, 23, MAIN_FULL_DOW[WEDNESDAY],
                                                            startTimeLabels[2], endTimeLabels[5])));
                break;
            }
        }
        for (std::size_t i = 0; i < asked.size(); i++)
            uitest::answerNextGeneric(1);

        open(c.owner, 21);
        switch (c.action) {
        case Action::Click:
            click(c.owner, day, 2);
            break;
        case Action::Rectangle:
            click(c.owner, day - 1, 0, false, MOD_SHIFT);
            click(c.owner, day, 11, false, MOD_SHIFT);
            break;
        case Action::DayDoubleClick:
            click(c.owner, day, 10, true);
            break;
        case Action::UnitDoubleClick: {
            const Screen s = screenOf(c.owner);
            ASSERT_EQ(uitest::clickCell(s.panel, s.table, 1, halfHour + 1, uitest::Button::Right, true), 0);
            break;
        }
        case Action::CopyWeek:
            click(c.owner, day, 10, true);
            copyWeek(c.owner, 18, 23);
            break;
        }
        confirm(c.owner);
        EXPECT_EQ(uitest::clearPendingAnswers(), 0) << "a question expected was not asked";
        std::vector<std::string> shown;
        for (const uitest::PopupRecord &popup : uitest::popupLog())
            shown.push_back(popup.text);
        EXPECT_EQ(shown, asked);
        for (const uitest::PopupRecord &popup : uitest::popupLog()) {
            EXPECT_EQ(popup.title, WARNING_TITLE);
            EXPECT_EQ(popup.buttons, (std::vector<std::string>{BLK_GO_ON, BLK_GO_BACK, ""}));
        }
        EXPECT_EQ(isDocumentModified(), 1);
        closeAll();

        saveAndReopen("blocked_lessons_" + std::to_string(row++) + ".xml");
        EXPECT_EQ(blockedPerWeek(c.owner), expected);
    }
}

// Going back from a question leaves the week as it was before the gesture
// began (a double click's own first click included), and a copy gone back
// from changes no week.
TEST_F(BlockedLessons, GoingBackUndoesTheGestureOrTheCopy)
{
    open(Owner::Room, 21);
    click(Owner::Room, 0, 0);  // Monday 07:00, kept
    uitest::answerNextGeneric(2);
    click(Owner::Room, WEDNESDAY, 10, true);
    const WeekGrid *week = blockWeek(&roomWeekBuffer, 21);
    EXPECT_EQ(week->codes[0][0], GRID_OTHER_USE);
    for (int unit = 0; unit < GRID_UNITS; unit++)
        EXPECT_EQ(week->codes[WEDNESDAY][unit], 0) << unit;
    int colour = -1;
    GetTableCellAttribute(roomPanel, ROOM_TABLE, MakePoint(WEDNESDAY + 1, 11), ATTR_TEXT_BGCOLOR, colour);
    EXPECT_NE(colour, reservationColor4) << "the table shows the week as it is";

    uitest::answerNextGeneric(1);
    click(Owner::Room, WEDNESDAY, 10, true);
    EXPECT_EQ(week->codes[WEDNESDAY][10], GRID_OTHER_USE);
    uitest::answerNextGeneric(2);
    copyWeek(Owner::Room, 18, 23);
    for (int w = 18; w <= 23; w++) {
        if (w != 21)
            EXPECT_EQ(isWeekGridEmpty(blockWeek(&roomWeekBuffer, w)), 1) << w;
    }

    // Going back from the question at OK stores nothing and keeps the editor.
    uitest::answerNextGeneric(1);
    copyWeek(Owner::Room, 22, 22);
    click(Owner::Room, THURSDAY, 3);  // a plain click on a lesson, told at OK
    uitest::clearPopupLog();
    uitest::answerNextGeneric(2);
    ASSERT_EQ(uitest::commit(roomPanel, ROOM_CONFIRM), 0);
    ASSERT_EQ(uitest::popupLog().size(), 1u);
    EXPECT_EQ(uitest::popupLog()[0].text, formatMessage(BLK_LEFT_OPEN_STORE, 1, openLine(21, THURSDAY, 3, 3)));
    EXPECT_TRUE(uitest::panelVisible(roomPanel));
    EXPECT_EQ(getRoomById(roomArray, roomCount, ROOM_P3)->reservations.count, 0);
    EXPECT_EQ(isDocumentModified(), 0);
    closeAll();
}

// The question as the planner sees it, answered with keys: Enter and
// Escape go back, the focus stands on "Go back"; Tab then Space goes on.
TEST_F(BlockedLessons, TheRealQuestionGoesBackOnEnterAndEscape)
{
    open(Owner::Tutor, 21);
    realpopups::Shown real;
    struct Row {
        const char *name;
        realpopups::Answer keys;
        bool paints;
    } rows[] = {
        {"enter", realpopups::key(KEY_ENTER), false},
        {"escape", realpopups::key(KEY_ESCAPE), false},
        {"tab_space", realpopups::firstButton(), true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const int before = uitest::realPopupsShown();
        {
            realpopups::Answerer answer({r.keys});
            std::string shot = mainWindowScreenshot(std::string("blocks_left_open_question_") + r.name);
            answer.screenshotsAs(shot.substr(0, shot.size() - 4));  // it adds "_1.png"

            click(Owner::Tutor, WEDNESDAY, 10, true);
            EXPECT_EQ(answer.titles(), std::vector<std::string>{WARNING_TITLE});
        }
        EXPECT_EQ(uitest::realPopupsShown() - before, 1);
        const WeekGrid *week = blockWeek(&tutorWeekBuffer, 21);
        EXPECT_EQ(week->codes[WEDNESDAY][10], r.paints ? GRID_BLOCKED : 0);
        EXPECT_EQ(week->codes[WEDNESDAY][2], 0) << "the lesson's cell stays open";
    }
    uitest::savePanelPng(tutorPanel, mainWindowScreenshot("tutor_editor_block_over_lesson"));
    closeAll();
}

// The renovation: room P3 closed for other use in weeks 21-26, painted over
// its lessons day by day in week 21 and copied to weeks 22-26; every cell a
// lesson kept open is told. The optimiser then runs with a fixed seed on the
// saved year. In the year saved after it and opened again, no lesson lies
// in a cell closed to it: its room reserved (any code), a tutor or a group
// blocked (code 1). Counted here, cell by cell and week by week, without
// the engine's checks.
TEST_F(BlockedLessons, TheOptimiserPlacesNothingWhereTheRenovationClosedTheRoom)
{
    open(Owner::Room, 21);
    for (int i = 0; i < 2; i++)
        uitest::answerNextGeneric(1);  // Wednesday and Thursday: lessons stand there
    for (int day = 0; day < GRID_DAYS; day++) {
        click(Owner::Room, day, 12, true);
    }
    uitest::answerNextGeneric(1);
    copyWeek(Owner::Room, 22, 26);
    confirm(Owner::Room);
    closeAll();
    EXPECT_EQ(uitest::clearPendingAnswers(), 0);
    ASSERT_EQ(uitest::popupLog().size(), 3u);
    EXPECT_EQ(uitest::popupLog()[2].text,
              formatMessage(BLK_LEFT_OPEN_COPY, 21, 22, 26, 5 * (180 - 8), 5 * 8,
                            formatMessage(BLK_OPEN_IN_WEEKS, 22, 26, MAIN_FULL_DOW[WEDNESDAY], startTimeLabels[2],
                                          endTimeLabels[5]) +
                                "\n" +
                                formatMessage(BLK_OPEN_IN_WEEKS, 22, 26, MAIN_FULL_DOW[THURSDAY], startTimeLabels[2],
                                              endTimeLabels[5])));
    saveAndReopen("renovation_closed.xml");
    // What the planner was told is what was stored: every cell closed but
    // those where the lessons stood.
    for (int week = 21; week <= 26; week++)
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++)
                EXPECT_EQ(getWeekGridCode(storedBlocks(Owner::Room), week, day, unit),
                          lessonStands(Owner::Room, week, day, unit) ? 0 : GRID_OTHER_USE)
                    << week << " " << day << " " << unit;

    setOptimizerRandomSource(&random);
    optIterations = 2;
    uitest::clearPopupLog();
    uitest::answerNextGeneric(1);
    uitest::post([] {
        ASSERT_GT(optSettingsPanel, 0);
        EXPECT_EQ(uitest::commit(optSettingsPanel, OPT_STNGS_START), 0);
    });
    ASSERT_EQ(uitest::commit(workspacePanel, WORKSPACE_OPTIMIZE), 0);
    setOptimizerRandomSource(nullptr);
    ASSERT_GE(uitest::popupLog().size(), 2u) << "the warning and the finished message";
    saveAndReopen("renovation_optimised.xml");

    long closedCells = 0, lessonCells = 0, inP3Closed = 0;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.locked)
            continue;  // kept where the planner locked it, not placed by the run
        const Room *room = getRoomById(roomArray, roomCount, lesson.room_id);
        const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        ASSERT_NE(room, nullptr);
        ASSERT_NE(turnPart, nullptr);
        for (int week = lesson.fromWeek; week <= lesson.toWeek; week++)
            for (int unit = lesson.units_in_day; unit < lesson.units_in_day + lesson.duration; unit++) {
                lessonCells++;
                bool closed = getWeekGridCode(&room->reservations, week, lesson.day, unit) != 0;
                if (closed && room->id == ROOM_P3 && week >= 21 && week <= 26)
                    inP3Closed++;
                for (int t = 0; t < turnPart->turn->tutors.count; t++) {
                    const Tutor *tutor = getTutorById(turnPart->turn->tutors.items[t]);
                    closed = closed || (tutor && getWeekGridCode(&tutor->reservations, week, lesson.day, unit) == 1);
                }
                for (int g = 0; g < turnPart->groups.count; g++) {
                    const Group *group = getGroupById(turnPart->groups.items[g]);
                    closed = closed || (group && getWeekGridCode(&group->reservations, week, lesson.day, unit) == 1);
                }
                closedCells += closed;
            }
    }
    EXPECT_GT(lessonCells, 1000) << "the optimiser placed the year";
    EXPECT_EQ(inP3Closed, 0);
    EXPECT_EQ(closedCells, 0);
    // The renovation weeks still hold exactly what the planner closed.
    for (int week = 21; week <= 26; week++) {
        int closed = 0;
        for (int day = 0; day < GRID_DAYS; day++)
            for (int unit = 0; unit < GRID_UNITS; unit++)
                closed += getWeekGridCode(storedBlocks(Owner::Room), week, day, unit) == GRID_OTHER_USE;
        EXPECT_EQ(closed, 180 - 8) << week;
    }

    // By hand, the lesson dialog's checks warn of the reservation (and the
    // planner may still place the lesson there, as always).
    const ScheduleEntity &any = scheduleEntityArray[0];
    prepareScheduleEntityForNew(any.course_id, any.turn_part_id, ROOM_P3, 0, 12, 2);
    editedScheduleEntity.fromWeek = editedScheduleEntity.toWeek = 26;
    bool warned = false;
    for (const ScheduleFinding &finding : collectScheduleConflicts(&editedScheduleEntity))
        warned = warned || std::string(finding.messageKey) == "ESC_ROOM_RESERVED";
    EXPECT_TRUE(warned);
}
