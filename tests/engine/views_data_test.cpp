// What the weeks view, the occupancy views and the obligations reports
// compute from a small year, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obligationsums.h"
#include "engine/occupancyrows.h"
#include "engine/weekscell.h"
#include "model/options.h"
#include "model/scheduledunits.h"
#include "storage/csvyear.h"

namespace {

// Two tutors, two rooms, two groups in one branch, a student in group A;
// the course "Maths" with a lecture turn (Novak) for group A and a lab turn
// (Kos and Novak) for group B.
class ViewData : public testing::Test {
protected:
    void SetUp() override
    {
        csvyear::reset();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        csvyear::addExecutionType(1, "Lecture");
        csvyear::addExecutionType(2, "Lab");
        int program = csvyear::addProgram("Alpha", 3);
        int branch = csvyear::addBranch(program, 1, "A one");
        groupA = csvyear::addGroup(branch, "A-1");
        groupB = csvyear::addGroup(branch, "A-2");
        novak = csvyear::addTutor("Ana", "Novak");
        kos = csvyear::addTutor("Bor", "Kos");
        roomP1 = csvyear::addRoom("P1");
        roomP2 = csvyear::addRoom("P2");
        maths = csvyear::addCourse("Maths", 1, {branch});
        lecture = csvyear::addTurnPart(maths, 1, {novak}, {groupA});
        lab = csvyear::addTurnPart(maths, 2, {kos, novak}, {groupB});
        Student &student = studentArray[studentCount++];
        student.id = 7;
        AddToIntList(&student.group_id, groupA);
    }

    static std::vector<int> weeksWithLessons(const WeeksCell &cell)
    {
        std::vector<int> weeks;
        for (int w = 0; w < WEEKS_IN_YEAR; w++)
            if (!cell.weeks[w].empty())
                weeks.push_back(w + 1);
        return weeks;
    }
    static std::vector<int> range(int first, int last)
    {
        std::vector<int> weeks;
        for (int w = first; w <= last; w++)
            weeks.push_back(w);
        return weeks;
    }

    int groupA = 0, groupB = 0, novak = 0, kos = 0, roomP1 = 0, roomP2 = 0;
    Course *maths = nullptr;
    TurnPart *lecture = nullptr, *lab = nullptr;
};

TEST_F(ViewData, WeeksOfACellFollowTheObjectAndTheUnitsCovered)
{
    csvyear::addLesson(lecture, roomP1, 0, 4, 4, 1, 15);   // Monday units 4..7, weeks 1-15
    csvyear::addLesson(lecture, roomP1, 0, 4, 2, 20, 30);  // units 4..5, weeks 20-30
    csvyear::addLesson(lab, roomP2, 0, 6, 2, 3, 5);        // units 6..7, weeks 3-5
    csvyear::addLesson(lab, roomP2, 1, 6, 2, 40, 41);      // Tuesday: never in a Monday cell

    std::vector<int> lectureWeeks = range(1, 15);
    std::vector<int> both = range(1, 15);
    for (int w = 20; w <= 30; w++)
        both.push_back(w);
    struct Case {
        const char *name;
        int mode, object, unit;
        std::vector<int> weeks;
    } cases[] = {
        {"room P1 at the first unit", WEEKS_VIEW_ROOM, roomP1, 4, both},
        {"room P1 while the long lesson still runs", WEEKS_VIEW_ROOM, roomP1, 6, lectureWeeks},
        {"room P1 after both ended", WEEKS_VIEW_ROOM, roomP1, 8, {}},
        {"room P2 in weeks 3 to 5 only", WEEKS_VIEW_ROOM, roomP2, 7, range(3, 5)},
        {"tutor Novak teaches both turns", WEEKS_VIEW_TUTOR, novak, 6, lectureWeeks},
        {"tutor Kos teaches the lab only", WEEKS_VIEW_TUTOR, kos, 6, range(3, 5)},
        {"group B attends the lab", WEEKS_VIEW_GROUP, groupB, 6, range(3, 5)},
        {"the course", WEEKS_VIEW_COURSE, maths->id, 4, both},
        // The student is in group A and has no course in the list: the group is enough.
        {"the student of group A", WEEKS_VIEW_STUDENT, 7, 4, both},
        {"a student who does not exist", WEEKS_VIEW_STUDENT, 99, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WeeksCell cell;
        ASSERT_EQ(collectWeeksCell(c.mode, c.object, 0, c.unit, cell), 0);
        EXPECT_EQ(weeksWithLessons(cell), c.weeks);
        EXPECT_EQ(cell.skipped, 0);
    }

    // Tutor Novak at unit 6: in weeks 3 to 5 both the lecture and the lab.
    WeeksCell cell;
    collectWeeksCell(WEEKS_VIEW_TUTOR, novak, 0, 6, cell);
    EXPECT_EQ(cell.rows, 2);
    EXPECT_EQ(cell.weeks[3 - 1].size(), 2u);
    EXPECT_EQ(cell.weeks[1 - 1].size(), 1u);
}

TEST_F(ViewData, ALessonIsDescribedInFiveLines)
{
    const ScheduleEntity *lesson = csvyear::addLesson(lab, roomP2, 2, 4, 3, 1, 1);
    lecturerMode = 1;
    EXPECT_EQ(formatScheduleDescription(lesson), "Maths\nLab\nKos Bor, Novak Ana\nP2\n09:00 - 10:30\n");
    lecturerMode = 0;
    EXPECT_EQ(formatScheduleDescription(lesson), "Maths\nLab\nKos, Novak\nP2\n09:00 - 10:30\n");
}

TEST_F(ViewData, AnUnknownModeShowsNothing)
{
    csvyear::addLesson(lecture, roomP1, 0, 0, 2, 1, 1);
    WeeksCell cell;
    EXPECT_EQ(collectWeeksCell(5, roomP1, 0, 0, cell), -1);
    EXPECT_TRUE(weeksWithLessons(cell).empty());
}

// A lesson whose course, turn part or room is gone is counted, never shown
// with half a description, and a lesson whose weeks run past the year only
// fills the year's columns.
TEST_F(ViewData, LessonsThatNameNothingAreCountedNotShown)
{
    csvyear::addLesson(lecture, roomP1, 0, 0, 2, 1, 60);
    csvyear::addLesson(lecture, 99, 0, 0, 2, 1, 1);            // room gone
    ScheduleEntity *orphan = csvyear::addLesson(lab, roomP1, 0, 0, 2, 2, 2);
    orphan->course_id = 555;                                    // course gone
    struct Case {
        const char *name;
        int mode, object, skipped;
    } cases[] = {
        {"room view: the lesson of the lost course is in this room", WEEKS_VIEW_ROOM, roomP1, 1},
        {"tutor view: whose tutor it was cannot be told", WEEKS_VIEW_TUTOR, novak, 2},
        {"course view: the lost room", WEEKS_VIEW_COURSE, maths->id, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WeeksCell cell;
        ASSERT_EQ(collectWeeksCell(c.mode, c.object, 0, 0, cell), 0);
        EXPECT_EQ(cell.skipped, c.skipped);
        EXPECT_EQ(weeksWithLessons(cell), range(1, 52));
    }
}

TEST_F(ViewData, TutorRowsAreSortedBySurnameThenName)
{
    int second = csvyear::addTutor("Ana", "Kos");   // sorts before Bor Kos
    int twin = csvyear::addTutor("Ana", "Novak");   // equal to the first Novak: after it
    std::vector<int> ids;
    for (int index : sortTutorsForView())
        ids.push_back(tutorArray[index].id);
    EXPECT_EQ(ids, (std::vector<int>{second, kos, novak, twin}));
    EXPECT_EQ(findSortedTutorRow(sortTutorsForView(), novak), 2);
    EXPECT_EQ(findSortedTutorRow(sortTutorsForView(), 999), -1);
    EXPECT_EQ(findRoomRow(roomP2), 1);
    EXPECT_EQ(findRoomRow(999), -1);
}

TEST_F(ViewData, TutorCellsCombineBlocksWantsAndLessons)
{
    WeekGrid blocked, wanted;
    for (int unit = 0; unit < 4; unit++) {
        blocked.codes[0][unit] = GRID_BLOCKED;
        wanted.codes[0][unit] = GRID_WANTED;
    }
    wanted.codes[0][5] = GRID_WANTED;
    Tutor *tutor = getTutorById(novak);
    // Listed first: blocked in weeks 1-10, then wanted in weeks 11-20.
    ASSERT_EQ(insertPeriodGrid(&tutor->reservations, 1, 10, &blocked), 0);
    ASSERT_EQ(insertPeriodGrid(&tutor->reservations, 11, 20, &wanted), 0);
    Tutor *other = getTutorById(kos);
    ASSERT_EQ(insertPeriodGrid(&other->reservations, 1, 10, &wanted), 0);
    ASSERT_EQ(insertPeriodGrid(&other->reservations, 11, 20, &blocked), 0);

    csvyear::addLesson(lecture, roomP1, 0, 2, 1, 9, 9);   // Novak, on a blocked unit
    csvyear::addLesson(lab, roomP2, 0, 10, 2, 3, 3);      // Kos and Novak, week 3
    csvyear::addLesson(lab, roomP2, 0, 10, 2, 7, 7);      // the same units, week 7
    csvyear::addLesson(lab, roomP2, 3, 20, 2, 3, 3);      // Thursday

    struct Case {
        const char *name;
        int day, from, to, tutor, unit, state;
    } cases[] = {
        {"blocked wins over a wanted period after it", 0, 8, 12, novak, 0, GRID_BLOCKED},
        {"blocked wins over a wanted period before it", 0, 8, 12, kos, 0, GRID_BLOCKED},
        {"wanted where only wanted", 0, 8, 12, novak, 5, GRID_WANTED},
        {"a lesson on a blocked unit shows the lesson", 0, 8, 12, novak, 2, OCCUPANCY_LESSON},
        {"lessons of weeks 3 and 7 overlap in weeks 1-10", 0, 1, 10, kos, 10, OCCUPANCY_OVERLAP},
        {"week 3 alone holds one lesson", 0, 3, 3, kos, 11, OCCUPANCY_LESSON},
        {"both tutors of the lab", 0, 3, 3, novak, 10, OCCUPANCY_LESSON},
        {"a free unit", 0, 3, 3, novak, 29, OCCUPANCY_FREE},
        {"the other day of the tutor", 3, 3, 3, novak, 20, OCCUPANCY_LESSON},
        {"weeks outside every period", 0, 30, 40, novak, 0, OCCUPANCY_FREE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OccupancyRows rows;
        computeTutorOccupancy(c.day, c.from, c.to, rows);
        ASSERT_EQ(rows.ids.size(), 2u);
        int row = rows.ids[0] == c.tutor ? 0 : 1;
        ASSERT_EQ(rows.ids[row], c.tutor);
        EXPECT_EQ(rows.cells[row][c.unit], c.state);
        EXPECT_EQ(rows.skipped, 0);
    }
}

TEST_F(ViewData, RoomCellsShowReservationCodesAndLessonsInArrayOrder)
{
    WeekGrid early, late;
    early.codes[1][0] = 2;
    early.codes[1][1] = 3;
    late.codes[1][1] = 4;
    Room *room = getRoomById(roomArray, roomCount, roomP2);
    ASSERT_EQ(insertPeriodGrid(&room->reservations, 1, 5, &early), 0);
    ASSERT_EQ(insertPeriodGrid(&room->reservations, 6, 9, &late), 0);
    csvyear::addLesson(lecture, roomP1, 1, 0, 2, 1, 1);
    csvyear::addLesson(lecture, 99, 1, 0, 2, 1, 1);  // its room is gone

    OccupancyRows rows;
    computeRoomOccupancy(1, 1, 9, rows);
    EXPECT_EQ(rows.ids, (std::vector<int>{roomP1, roomP2}));
    EXPECT_EQ(rows.cells[0][0], OCCUPANCY_LESSON);
    EXPECT_EQ(rows.cells[1][0], 2);
    EXPECT_EQ(rows.cells[1][1], 4);  // the later period over the earlier one
    EXPECT_EQ(rows.skipped, 1);
}

TEST_F(ViewData, LessonsOfALostTurnPartAreCountedInTheTutorView)
{
    ScheduleEntity *orphan = csvyear::addLesson(lecture, roomP1, 0, 0, 2, 1, 1);
    orphan->turn_part_id = 4242;
    OccupancyRows rows;
    computeTutorOccupancy(0, 1, 1, rows);
    EXPECT_EQ(rows.skipped, 1);
    computeTutorOccupancy(1, 1, 1, rows);  // another day: not counted there
    EXPECT_EQ(rows.skipped, 0);
}

// Course "Stats": one lecture part, 2 hours a week in weeks 1-15 (30 hours);
// Novak's first turn has three turn parts, the second one turn part.
class Obligations : public ViewData {
protected:
    void SetUp() override
    {
        ViewData::SetUp();
        stats = csvyear::addCourse("Stats", 2, {});
        big = csvyear::addTurnPart(stats, 1, {novak}, {groupA});
        CoursePart *part = big->turn->coursePart;
        parseDurStr(&part->dur_str, "1-15:2");
        for (int groups : {groupB, groupA}) {
            TurnPart *more = allocTurnPart(getNextTurnPartId(), big->turn);
            AddToIntList(&more->groups, groups);
            AddElement(&big->turn->turnParts, more->id, more);
        }
        Turn *turn = allocTurn(getNextTurnId(), part);
        AddToIntList(&turn->tutors, novak);
        AddElement(&part->turns, turn->id, turn);
        single = allocTurnPart(getNextTurnPartId(), turn);
        AddToIntList(&single->groups, groupB);
        AddElement(&turn->turnParts, single->id, single);
    }
    Course *stats = nullptr;
    TurnPart *big = nullptr, *single = nullptr;
};

TEST_F(Obligations, TutorRowsAndTotals)
{
    for (int week = 1; week <= 10; week++)
        csvyear::addLesson(big, roomP1, 0, 0, 2, week, week);  // ten two-unit lessons of one week each
    csvyear::addLesson(single, roomP2, 1, 0, 3, 1, 15);        // three units count as four
    recountScheduledUnits();

    TutorObligations novakRows;
    ASSERT_EQ(collectTutorObligations(novak, novakRows), 0);
    // Maths (no plan: nothing required) lecture and lab, then Stats' two turns.
    ASSERT_EQ(novakRows.rows.size(), 4u);
    const TutorObligationRow &bigRow = novakRows.rows[2];
    EXPECT_EQ(bigRow.course, "Stats");
    EXPECT_EQ(bigRow.type, "Lecture");
    EXPECT_EQ(bigRow.turnParts, 3);
    EXPECT_EQ(bigRow.plan, "1-15:2");
    EXPECT_EQ(bigRow.plannedHours, 90);
    EXPECT_EQ(bigRow.scheduledHours, 10);
    EXPECT_FALSE(bigRow.fullyScheduled);
    const TutorObligationRow &singleRow = novakRows.rows[3];
    EXPECT_EQ(singleRow.plannedHours, 30);
    EXPECT_EQ(singleRow.scheduledHours, 30);
    EXPECT_TRUE(singleRow.fullyScheduled);
    int planned = 0, scheduled = 0;
    for (const TutorObligationRow &row : novakRows.rows) {
        planned += row.plannedHours;
        scheduled += row.scheduledHours;
    }
    EXPECT_EQ(novakRows.plannedTotal, planned);
    EXPECT_EQ(novakRows.scheduledTotal, scheduled);
    EXPECT_EQ(planned, 120);
    EXPECT_EQ(scheduled, 40);

    TutorObligations kosRows;
    ASSERT_EQ(collectTutorObligations(kos, kosRows), 0);
    ASSERT_EQ(kosRows.rows.size(), 1u);
    EXPECT_EQ(kosRows.rows[0].type, "Lab");
    EXPECT_FALSE(kosRows.rows[0].fullyScheduled) << "a turn part that needs nothing is not placed";

    // A turn without turn parts has nothing left to place.
    Turn *empty = allocTurn(getNextTurnId(), lab->turn->coursePart);
    AddToIntList(&empty->tutors, kos);
    AddElement(&lab->turn->coursePart->turns, empty->id, empty);
    ASSERT_EQ(collectTutorObligations(kos, kosRows), 0);
    ASSERT_EQ(kosRows.rows.size(), 2u);
    EXPECT_EQ(kosRows.rows[1].turnParts, 0);
    EXPECT_TRUE(kosRows.rows[1].fullyScheduled);
}

TEST_F(Obligations, ATutorListedTwiceGivesTwoRowsAndAnUnknownTutorNone)
{
    AddToIntList(&single->turn->tutors, novak);
    recountScheduledUnits();
    TutorObligations rows;
    ASSERT_EQ(collectTutorObligations(novak, rows), 0);
    EXPECT_EQ(rows.rows.size(), 5u);
    EXPECT_EQ(rows.plannedTotal, 90 + 30 + 30);
    EXPECT_EQ(collectTutorObligations(4711, rows), -1);
    EXPECT_TRUE(rows.rows.empty());
}

TEST_F(Obligations, GroupRowsHighlightEachTurnPartByItself)
{
    csvyear::addLesson(single, roomP2, 1, 0, 4, 1, 15);  // the whole plan
    recountScheduledUnits();
    std::vector<GroupObligationRow> rows;
    ASSERT_EQ(collectGroupObligations(groupB, rows), 0);
    // The Maths lab, Stats' second part of the big turn, and the single turn part.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].course, "Maths");
    EXPECT_FALSE(rows[0].fullyScheduled) << "nothing required is not placed";
    EXPECT_FALSE(rows[1].fullyScheduled);
    EXPECT_TRUE(rows[2].fullyScheduled);
    EXPECT_EQ(rows[2].plan, "1-15:2");

    int lonely = csvyear::addGroup(branchArray[0].id, "nobody's");
    ASSERT_EQ(collectGroupObligations(lonely, rows), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(collectGroupObligations(4711, rows), -1);
}

}  // namespace
