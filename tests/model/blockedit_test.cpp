/*
 * Checks the block-week editor model: a buffer of week grids, each holding codes and notes per day
 * and unit, reachable as weeks 1 to 52. It covers copying a shown week over a range picked by
 * semester, school year, whole year or typed weeks and dates. It covers storing the buffer as
 * period lists of reservations and comments and loading them back, and finding a tutor's or room's
 * lesson cells in a week. The BlockEdit fixture overwrites the global school-year and semester
 * settings in SetUp and restores them in TearDown, because the calendar functions read those
 * globals. The range is always found with blockDistributionRange before distributeBlockWeek uses
 * it.
 */
#include "model/blockedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"

namespace {

// The school-year settings and calendar as a test leaves them.
struct BlockEdit : ::testing::Test {
    // Captured when the fixture is constructed, before SetUp changes the globals, so TearDown can
    // write back whatever the calendar held before this test.
    int savedStart[4] = {startDay, startMonth, startYear, startWeekday};
    // The index order here is the order TearDown reads back, so both lists must change together.
    int savedSettings[9] = {schoolYear,     winterFromDay,   winterFromMonth, winterToDay, winterToMonth,
                            summerFromDay, summerFromMonth, summerToDay,     summerToMonth};
    BlockWeekBuffer buffer;

    // With the school year starting on Monday 1.10.2007, winter 1.10.–15.1. spans weeks 1–16 and
    // summer 15.2.–31.5. spans weeks 20–35.
    void SetUp() override
    {
        // Monday 1.10.2007 starts week 1.
        winterFromDay = 1, winterFromMonth = 10, winterToDay = 15, winterToMonth = 1;
        summerFromDay = 15, summerFromMonth = 2, summerToDay = 31, summerToMonth = 5;
        schoolYear = 2007;
        // setSchoolYearStart returns 0 on success; an ASSERT failing in SetUp stops the test
        // before its body runs.
        ASSERT_EQ(setSchoolYearStart(1, 10, 2007), 0);
        // Clears every grid of the buffer so each test starts from empty weeks.
        for (WeekGrid &week : buffer.weeks)
            initWeekGrid(&week);
    }
    void TearDown() override
    {
        startDay = savedStart[0], startMonth = savedStart[1], startYear = savedStart[2];
        startWeekday = savedStart[3];
        schoolYear = savedSettings[0];
        winterFromDay = savedSettings[1], winterFromMonth = savedSettings[2];
        winterToDay = savedSettings[3], winterToMonth = savedSettings[4];
        summerFromDay = savedSettings[5], summerFromMonth = savedSettings[6];
        summerToDay = savedSettings[7], summerToMonth = savedSettings[8];
    }

    // Codes painted into a rectangle of days x units, as a drag would.
    static void paintRectangle(WeekGrid *grid, int firstDay, int lastDay, int firstUnit, int lastUnit, int code)
    {
        // Both bounds are inclusive: days 1–3 by units 4–9 paints 3 × 6 = 18 cells.
        for (int day = firstDay; day <= lastDay; day++)
            for (int unit = firstUnit; unit <= lastUnit; unit++)
                grid->codes[day][unit] = code;
    }
    // Returns, in ascending order, the weeks whose codes and notes both match grid, which is how
    // the tests see which weeks a copy reached.
    std::vector<int> weeksEqualTo(const WeekGrid &grid) const
    {
        std::vector<int> weeks;
        for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
            const WeekGrid *w = blockWeek(&buffer, week);
            if (!weekGridValuesDiffer(w, &grid) && !weekGridNotesDiffer(w, &grid))
                weeks.push_back(week);
        }
        return weeks;
    }
};

// Inclusive on both ends; gives an empty list when first is greater than last.
std::vector<int> range(int first, int last)
{
    std::vector<int> weeks;
    for (int week = first; week <= last; week++)
        weeks.push_back(week);
    return weeks;
}

// blockWeek maps week w in 1..52 to weeks[w - 1] and returns nullptr for any other number,
// negative ones included.
TEST_F(BlockEdit, WeeksOutsideTheYearHaveNoGrid)
{
    EXPECT_EQ(blockWeek(&buffer, 0), nullptr);
    EXPECT_EQ(blockWeek(&buffer, 53), nullptr);
    EXPECT_EQ(blockWeek(&buffer, -2), nullptr);
    EXPECT_EQ(blockWeek(&buffer, 1), &buffer.weeks[0]);
    EXPECT_EQ(blockWeek(&buffer, 52), &buffer.weeks[51]);
}

// Week 3 holds a painted rectangle and a note; it is copied with every
// distribution choice. Weeks of the settings: winter 1.10.-15.1. is weeks
// 1-16, summer 15.2.-31.5. weeks 20-35.
TEST_F(BlockEdit, CopyingTheShownWeekFollowsTheDistributionChoice)
{
    WeekGrid shown;
    // The shown week carries 18 blocked cells, one wanted cell on day 5, unit 29, and a note, so a
    // copy must carry codes and notes alike.
    paintRectangle(&shown, 1, 3, 4, 9, GRID_BLOCKED);
    shown.codes[5][29] = GRID_WANTED;
    shown.notes[2][6] = "seminar";

    struct Case {
        const char *what;
        int choice;
        const char *from;
        const char *to;
        std::vector<int> weeks;  // the weeks that end up like week 3
    } cases[] = {
        {"winter semester", BLOCK_DIST_WINTER, "", "", range(1, 16)},
        {"summer semester", BLOCK_DIST_SUMMER, "", "", [] {
             // Week 3 lies outside 20–35 but still matches, because it is the source; it goes
             // first to keep the list ascending.
             auto w = range(20, 35);
             w.insert(w.begin(), 3);
             return w;
         }()},
        {"whole school year", BLOCK_DIST_SCHOOL_YEAR, "", "", range(1, 35)},
        {"whole year", BLOCK_DIST_WHOLE_YEAR, "", "", range(1, 52)},
        {"weeks 4 to 10", BLOCK_DIST_CHOSEN, "4", "10", range(3, 10)},
        {"dates 22.10. to 4.12.", BLOCK_DIST_CHOSEN, "22.10", "4.12.", range(3, 10)},
        // A backward range copies nothing and is no error.
        {"weeks 10 to 5", BLOCK_DIST_CHOSEN, "10", "5", {3}},
    };
    // Each case starts from an empty buffer with only week 3 filled.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (WeekGrid &week : buffer.weeks)
            initWeekGrid(&week);
        copyWeekGrid(blockWeek(&buffer, 3), &shown);
        BlockRange weeks;
        ASSERT_EQ(blockDistributionRange(c.choice, c.from, c.to, &weeks), BLOCK_RANGE_OK);
        // With the Monday start, 22.10. is day 21 and falls in week 4, and 4.12. is day 64 and
        // falls in week 10, so both typed forms give weeks 4–10.
        int written = distributeBlockWeek(&buffer, blockWeek(&buffer, 3), weeks.first, weeks.last);
        // The count is last − first + 1 and includes the source week when the range covers it
        // (winter gives 16). A backward range gives 0.
        EXPECT_EQ(written, weeks.first > weeks.last ? 0 : weeks.last - weeks.first + 1);
        EXPECT_EQ(weeksEqualTo(shown), c.weeks);
    }
}

TEST_F(BlockEdit, WrongTypedRangesAndBrokenSettingsCopyNothing)
{
    struct Case {
        const char *what;
        int choice;
        const char *from;
        const char *to;
        int result;
        // month is the month read from the field when only the day is wrong, and 0 otherwise.
        int dateCode;
        int month;
    } cases[] = {
        {"week 0", BLOCK_DIST_CHOSEN, "0", "5", BLOCK_RANGE_BAD_FROM, DATE_WRONG_WEEK, 0},
        {"week 53", BLOCK_DIST_CHOSEN, "1", "53", BLOCK_RANGE_BAD_TO, DATE_WRONG_WEEK, 0},
        {"empty fields", BLOCK_DIST_CHOSEN, "", "", BLOCK_RANGE_BAD_FROM, DATE_WRONG_WEEK, 0},
        {"no fields at all", BLOCK_DIST_CHOSEN, nullptr, nullptr, BLOCK_RANGE_BAD_FROM, DATE_WRONG_WEEK, 0},
        {"31.4.", BLOCK_DIST_CHOSEN, "1.10.", "31.4", BLOCK_RANGE_BAD_TO, DATE_WRONG_DAY, 4},
        // February 2008 has 29 days, so take a year without: see below.
        {"0.5.", BLOCK_DIST_CHOSEN, "0.5", "3", BLOCK_RANGE_BAD_FROM, DATE_WRONG_DAY, 5},
        {"month 13", BLOCK_DIST_CHOSEN, "1.13", "3", BLOCK_RANGE_BAD_FROM, DATE_WRONG_MONTH, 0},
        {"no such choice", 7, "", "", BLOCK_RANGE_BAD_CHOICE, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BlockRange weeks;
        EXPECT_EQ(blockDistributionRange(c.choice, c.from, c.to, &weeks), c.result);
        EXPECT_EQ(weeks.dateCode, c.dateCode);
        EXPECT_EQ(weeks.month, c.month);
    }

    // 29.2. in a school year whose February has 28 days.
    ASSERT_EQ(setSchoolYearStart(1, 10, 2008), 0);
    BlockRange weeks;
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_CHOSEN, "29.2", "3", &weeks), BLOCK_RANGE_BAD_FROM);
    EXPECT_EQ(weeks.dateCode, DATE_WRONG_DAY);

    // A semester that ends after week 52 (an older document: the settings
    // screen refuses such dates) would end in week 1 by the week numbers.
    ASSERT_EQ(subtractDays(startDay, startMonth, 1, &summerToDay, &summerToMonth), 0);
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_SUMMER, "", "", &weeks), BLOCK_RANGE_BAD_SETTINGS);
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_SCHOOL_YEAR, "", "", &weeks), BLOCK_RANGE_BAD_SETTINGS);

    // Semester dates that do not exist (a settings screen or document gone
    // wrong) are refused instead of becoming week -1.
    summerToDay = 31, summerToMonth = 4;
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_SUMMER, "", "", &weeks), BLOCK_RANGE_BAD_SETTINGS);
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_SCHOOL_YEAR, "", "", &weeks), BLOCK_RANGE_BAD_SETTINGS);
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_WINTER, "", "", &weeks), BLOCK_RANGE_OK);
    // 30.2. also does not exist; the whole year uses no semester dates, so it is still accepted.
    winterFromDay = 30, winterFromMonth = 2;
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_WINTER, "", "", &weeks), BLOCK_RANGE_BAD_SETTINGS);
    EXPECT_EQ(blockDistributionRange(BLOCK_DIST_WHOLE_YEAR, "", "", &weeks), BLOCK_RANGE_OK);

    // And a range outside the year never reaches the buffer.
    WeekGrid shown;
    shown.codes[0][0] = GRID_BLOCKED;
    // Ranges reaching below week 1 or past week 52 return −1, and the loop below confirms that no
    // week of the buffer was written.
    EXPECT_EQ(distributeBlockWeek(&buffer, &shown, -1, 5), -1);
    EXPECT_EQ(distributeBlockWeek(&buffer, &shown, 50, 53), -1);
    for (int week = 1; week <= WEEKS_IN_YEAR; week++)
        EXPECT_TRUE(isWeekGridEmpty(blockWeek(&buffer, week))) << week;
}

// What the planner painted and typed comes back unchanged after storing
// and opening again: codes and notes, each in its own list.
TEST_F(BlockEdit, StoreAndLoadGiveBackWhatWasPainted)
{
    WeekGrid a, b;
    paintRectangle(&a, 0, 2, 0, 5, GRID_BLOCKED);
    paintRectangle(&b, 4, 4, 10, 29, GRID_WANTED);
    for (int week : {3, 4, 5})
        copyWeekGridCodes(blockWeek(&buffer, week), &a);
    copyWeekGridCodes(blockWeek(&buffer, 7), &b);
    copyWeekGridCodes(blockWeek(&buffer, 52), &a);
    blockWeek(&buffer, 4)->notes[1][1] = "exams";
    blockWeek(&buffer, 5)->notes[1][1] = "exams";
    blockWeek(&buffer, 30)->notes[5][0] = "open day";

    PeriodGridList reservations, comments;
    // Consecutive weeks with equal codes merge into one range: weeks 3–5 share grid a, so they
    // give 3–5. Weeks 4 and 5 share the note, so they give the comment range 4–5.
    ASSERT_EQ(storeBlockWeeks(&buffer, &reservations, &comments), 0);
    struct Range {
        int from, to;
        bool operator==(const Range &) const = default;
    };
    auto ranges = [](const PeriodGridList &list) {
        std::vector<Range> r;
        for (int i = 0; i < list.count; i++)
            r.push_back({list.items[static_cast<size_t>(i)].fromWeek, list.items[static_cast<size_t>(i)].toWeek});
        return r;
    };
    EXPECT_EQ(ranges(reservations), (std::vector<Range>{{3, 5}, {7, 7}, {52, 52}}));
    EXPECT_EQ(ranges(comments), (std::vector<Range>{{4, 5}, {30, 30}}));
    // The lists keep their kind: no notes among the codes, no codes among the notes.
    for (int i = 0; i < reservations.count; i++)
        EXPECT_TRUE(areWeekGridNotesEmpty(&reservations.items[static_cast<size_t>(i)].grid));
    for (int i = 0; i < comments.count; i++)
        EXPECT_TRUE(isWeekGridEmpty(&comments.items[static_cast<size_t>(i)].grid));

    BlockWeekBuffer reopened;
    // Week 9 is empty in the stored buffer, so loading must clear weeks that no stored range
    // covers, or the comparison below fails.
    blockWeek(&reopened, 9)->codes[0][0] = GRID_OTHER_USE;  // left over from an earlier record
    blockWeek(&reopened, 9)->notes[0][0] = "stale";
    loadBlockWeeks(&reopened, &reservations, &comments);
    for (int week = 1; week <= WEEKS_IN_YEAR; week++) {
        SCOPED_TRACE(week);
        EXPECT_FALSE(weekGridValuesDiffer(blockWeek(&reopened, week), blockWeek(&buffer, week)));
        EXPECT_FALSE(weekGridNotesDiffer(blockWeek(&reopened, week), blockWeek(&buffer, week)));
    }

    // Storing an empty buffer empties both lists.
    BlockWeekBuffer empty;
    ASSERT_EQ(storeBlockWeeks(&empty, &reservations, &comments), 0);
    EXPECT_EQ(reservations.count, 0);
    EXPECT_EQ(comments.count, 0);
}

// Two stored ranges that share their boundary week: the week belongs to the
// first, and storing again gives ranges that no longer overlap.
TEST_F(BlockEdit, ABoundaryWeekSharedByTwoPeriodsBelongsToTheFirst)
{
    WeekGrid first, second;
    first.codes[0][0] = GRID_BLOCKED;
    second.codes[3][3] = GRID_PART_TIME;
    PeriodGridList reservations, comments;
    ASSERT_EQ(insertPeriodGrid(&reservations, 1, 5, &first), 0);
    ASSERT_EQ(insertPeriodGrid(&reservations, 5, 8, &second), 0);

    // Week 5 is in both ranges and takes the first range's grid.
    loadBlockWeeks(&buffer, &reservations, &comments);
    for (int week = 1; week <= 5; week++)
        EXPECT_FALSE(weekGridValuesDiffer(blockWeek(&buffer, week), &first)) << week;
    for (int week = 6; week <= 8; week++)
        EXPECT_FALSE(weekGridValuesDiffer(blockWeek(&buffer, week), &second)) << week;
    EXPECT_TRUE(isWeekGridEmpty(blockWeek(&buffer, 9)));

    // Storing again gives week 5 only to the first range, so the second range now starts at week
    // 6.
    ASSERT_EQ(storeBlockWeeks(&buffer, &reservations, &comments), 0);
    ASSERT_EQ(reservations.count, 2);
    EXPECT_EQ(reservations.items[0].fromWeek, 1);
    EXPECT_EQ(reservations.items[0].toWeek, 5);
    EXPECT_EQ(reservations.items[1].fromWeek, 6);
    EXPECT_EQ(reservations.items[1].toWeek, 8);
}

// Builds the global data model before each test and frees it afterwards, so the courses and
// schedule entries of one test do not reach the next.
class LessonMarks : public ::testing::Test {
protected:
    void SetUp() override { allocDataModel(); }
    void TearDown() override { freeDataModel(); }

    // A course with one turn taught by `tutors`, and its turn part's id.
    static int turnPartTaughtBy(std::initializer_list<int> tutors, int *courseId)
    {
        Course *course = allocCourse(getNextCourseId());
        AddElement(&courseMap, course->id, course);
        CoursePart *part = allocCoursePart(1, course);
        AddElement(&course->courseParts, 1, part);
        Turn *turn = allocTurn(getNextTurnId(), part);
        AddElement(&part->turns, turn->id, turn);
        for (int tutor : tutors)
            AddToIntList(&turn->tutors, tutor);
        TurnPart *turnPart = allocTurnPart(getNextTurnPartId(), turn);
        AddElement(&turn->turnParts, turnPart->id, turnPart);
        *courseId = course->id;
        return turnPart->id;
    }
    static void place(int courseId, int turnPartId, int room, int day, int start, int duration, int from, int to)
    {
        // An ASSERT in this void helper only leaves the helper; the test goes on with the failure
        // recorded.
        ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        ASSERT_NE(lesson, nullptr);
        lesson->course_id = courseId;
        lesson->turn_part_id = turnPartId;
        lesson->room_id = room;
        lesson->day = day;
        // units_in_day holds the first unit of the lesson.
        lesson->units_in_day = start;
        lesson->duration = duration;
        lesson->fromWeek = from;
        lesson->toWeek = to;
    }
};

TEST_F(LessonMarks, TheWeeksLessonsOfTheTutorOrRoomAreMarked)
{
    int course = 0, other = 0;
    int taught = turnPartTaughtBy({4, 9}, &course);
    int notTaught = turnPartTaughtBy({5}, &other);
    place(course, taught, 2, 0, 4, 3, 1, 10);
    place(course, taught, 3, 5, 28, 4, 5, 5);     // runs past the day's end: cut to its two units
    place(other, notTaught, 2, 1, 0, 2, 1, 52);
    place(course, 999, 2, 2, 0, 2, 1, 52);         // its turn part is gone
    place(course, taught, 2, 7, 0, 2, 1, 52);      // no such day

    auto cells = [](const std::vector<LessonCells> &found) {
        std::vector<std::vector<int>> list;
        for (const LessonCells &c : found)
            list.push_back({c.day, c.firstUnit, c.count});
        return list;
    };
    using Cells = std::vector<std::vector<int>>;
    // For tutor 9 in week 5, the first lesson (weeks 1–10) and the second lesson (week 5 only)
    // match. Tutor 5's lesson, the lesson whose turn part is gone and the lesson on day 7 do not.
    EXPECT_EQ(cells(tutorLessonCells(9, 5)), (Cells{{0, 4, 3}, {5, 28, 2}}));
    EXPECT_EQ(cells(tutorLessonCells(9, 11)), Cells{});
    EXPECT_EQ(cells(tutorLessonCells(5, 11)), (Cells{{1, 0, 2}}));
    EXPECT_EQ(cells(tutorLessonCells(77, 5)), Cells{});
    // For room 2, the lesson whose turn part is gone is still marked, since a room match needs no
    // tutor, but the lesson on day 7 is not.
    EXPECT_EQ(cells(roomLessonCells(2, 3)), (Cells{{0, 4, 3}, {1, 0, 2}, {2, 0, 2}}));
    EXPECT_EQ(cells(roomLessonCells(3, 5)), (Cells{{5, 28, 2}}));
    EXPECT_EQ(cells(roomLessonCells(3, 6)), Cells{});
}

}  // namespace
