/*
 * Tests the course tree: a Course holds a Map of CourseParts keyed by part type, each part holds
 * Turns keyed by turn id, and each turn holds TurnParts, with every child pointing back to its
 * parent. The fixture allocates the global data model before each test and frees it afterwards, so
 * courseMap, the id counters and the master-data arrays start empty every time. addCourse builds a
 * one-part, one-turn, two-turn-part course through the same allocators and getNext*Id calls that
 * the program uses. The tests then go through unit accounting, id issuing, deep copies into blank
 * and live records, deletion, lookups and clean-up after master data is removed.
 */
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/memory.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class CourseTree : public ::testing::Test {
protected:
    void SetUp() override { allocDataModel(); }
    void TearDown() override { freeDataModel(); }

    // A course with one part of `type` holding one turn with two turn parts.
    static Course *addCourse(int type = 1, const char *hours = nullptr, int courseType = SEMESTER_COURSE)
    {
        // Ids come from getNext*Id before each record is added, so later calls account for it.
        Course *c = allocCourse(getNextCourseId());
        c->name = "Course " + std::to_string(c->id);
        c->type = courseType;
        EXPECT_EQ(AddElement(&courseMap, c->id, c), 0);
        CoursePart *p = allocCoursePart(type, c);
        // Parts are keyed by type, so a course can hold only one part of a given type.
        EXPECT_EQ(AddElement(&c->courseParts, type, p), 0);
        // Without hours the part keeps an empty plan, which requires no units.
        if (hours)
            parseDurStr(&p->dur_str, hours);
        Turn *t = allocTurn(getNextTurnId(), p);
        EXPECT_EQ(AddElement(&p->turns, t->id, t), 0);
        for (int i = 0; i < 2; ++i) {
            TurnPart *tp = allocTurnPart(getNextTurnPartId(), t);
            EXPECT_EQ(AddElement(&t->turnParts, tp->id, tp), 0);
        }
        return c;
    }
    // These accessors read the element arrays directly, so index must be below the map's count.
    static CoursePart *partOf(Course *c, int index = 0) { return static_cast<CoursePart *>(c->courseParts.elements[index]); }
    static Turn *turnOf(CoursePart *p, int index = 0) { return static_cast<Turn *>(p->turns.elements[index]); }
    static TurnPart *turnPartOf(Turn *t, int index = 0) { return static_cast<TurnPart *>(t->turnParts.elements[index]); }
};

} // namespace

TEST_F(CourseTree, NewRecordsHaveTheirDefaults)
{
    Course *c = addCourse();
    CoursePart *p = partOf(c);
    EXPECT_EQ(p->fromWeek, 1);
    EXPECT_EQ(p->toWeek, 52);
    EXPECT_EQ(p->course, c);
    EXPECT_EQ(p->dur_str.count, 0);
    Turn *t = turnOf(p);
    EXPECT_EQ(t->coursePart, p);
    EXPECT_EQ(t->room_id, 0);
    TurnPart *tp = turnPartOf(t);
    EXPECT_EQ(tp->turn, t);
    // an empty plan: nothing required, never scheduled
    EXPECT_EQ(getTurnPartRequiredUnits(tp), 0);
    tp->scheduledUnits = 10;
    EXPECT_EQ(isTurnPartScheduled(tp), 0);
}

TEST_F(CourseTree, IdRules)
{
    Course *a = addCourse();
    Course *b = addCourse();
    // Two addCourse calls issue course ids 1 and 2, turn ids 1 and 2 and turn part ids 1 to 4.
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(getNextTurnId(), 3);      // two turns so far
    EXPECT_EQ(getNextTurnPartId(), 5);  // four turn parts so far

    // course ids never come back
    ASSERT_EQ(deleteCourseById(2), 0);
    // A second delete of the same course finds nothing and returns -1.
    EXPECT_EQ(deleteCourseById(2), -1);
    // Deleted course 2 still counts, so the next course id is 3, not 2.
    EXPECT_EQ(getNextCourseId(), 3);

    // turn ids count over the parts that still exist: course 2's turn is gone
    EXPECT_EQ(getNextTurnId(), 2);
    // deleting the turn with the largest id keeps its part's lastId
    CoursePart *p = partOf(a);
    // This turn gets id 2 again, since course 2's turn no longer exists.
    Turn *second = allocTurn(getNextTurnId(), p);
    ASSERT_EQ(AddElement(&p->turns, second->id, second), 0);
    EXPECT_EQ(getNextTurnId(), 3);
    ASSERT_EQ(deleteTurn(second), 0);
    EXPECT_EQ(p->turns.count, 1);
    // The next turn id stays 3 after id 2 is deleted, because the part's lastId keeps 2.
    EXPECT_EQ(getNextTurnId(), 3);
}

// Course ids never come back within a year; the year that replaces it
// (New keeping the master data, or Open) counts from its own largest course.
TEST_F(CourseTree, CourseIdsDeletedInOneYearAreNotReservedInTheNext)
{
    addCourse();
    Course *second = addCourse();
    ASSERT_EQ(second->id, 2);
    ASSERT_EQ(deleteCourseById(2), 0);
    // Calling getNextCourseId reserves the id it returns, so at this point ids 1 to 3 are all in
    // use.
    ASSERT_EQ(getNextCourseId(), 3);  // handed out: 3 is now reserved too
    forgetIdsIssued();                // New, keeping course 1
    // forgetIdsIssued counts from the largest course that still exists, course 1, so 2 is issued
    // again.
    EXPECT_EQ(getNextCourseId(), 2);
    freeAllCourses();
    forgetIdsIssued();                // Open of a year without courses
    EXPECT_EQ(getNextCourseId(), 1);
}

TEST_F(CourseTree, RequiredAndScheduledUnits)
{
    Course *semester = addCourse(1, "1-15:3");
    TurnPart *tp = turnPartOf(turnOf(partOf(semester)));
    EXPECT_EQ(getTurnPartRequiredUnits(tp), 90);
    // A turn part is scheduled only when its scheduled units reach its required units: 89 falls
    // short and 90 is enough.
    tp->scheduledUnits = 89;
    EXPECT_EQ(isTurnPartScheduled(tp), 0);
    tp->scheduledUnits = 90;
    EXPECT_EQ(isTurnPartScheduled(tp), 1);
    Turn *t = turnOf(partOf(semester));
    EXPECT_EQ(countScheduledTurnParts(t), 1);
    // The course is not scheduled while its second turn part has no units.
    EXPECT_EQ(isCourseScheduled(semester), 0);
    turnPartOf(t, 1)->scheduledUnits = 100;
    // Going over the requirement (100 against 90) still counts as scheduled.
    EXPECT_EQ(isCourseScheduled(semester), 1);
    // Turn totals add up both turn parts: 90 + 100 scheduled and 90 + 90 required.
    EXPECT_EQ(getTurnScheduledUnits(t), 190);
    EXPECT_EQ(getTurnRequiredUnits(t), 180);

    Course *modular = addCourse(1, "0-0:2+3", MODULAR_COURSE);
    EXPECT_EQ(getTurnPartRequiredUnits(turnPartOf(turnOf(partOf(modular)))), 10);
}

TEST_F(CourseTree, CourseScheduledNeedsPartsTurnsAndTurnParts)
{
    Course *bare = allocCourse(getNextCourseId());
    ASSERT_EQ(AddElement(&courseMap, bare->id, bare), 0);
    // A course with nothing under it is not scheduled; it needs at least one part, turn and turn
    // part, each of them filled.
    EXPECT_EQ(isCourseScheduled(bare), 0);  // no parts
    CoursePart *p = allocCoursePart(1, bare);
    AddElement(&bare->courseParts, 1, p);
    parseDurStr(&p->dur_str, "1-1:1");
    EXPECT_EQ(isCourseScheduled(bare), 0);  // a part without turns
    Turn *t = allocTurn(getNextTurnId(), p);
    AddElement(&p->turns, t->id, t);
    EXPECT_EQ(isCourseScheduled(bare), 0);  // a turn without turn parts
    TurnPart *tp = allocTurnPart(getNextTurnPartId(), t);
    AddElement(&t->turnParts, tp->id, tp);
    // Two units meet the one-week plan, so the whole course now counts as scheduled.
    tp->scheduledUnits = 2;
    EXPECT_EQ(isCourseScheduled(bare), 1);
    EXPECT_EQ(isTurnPartScheduled(nullptr), 0);
}

TEST_F(CourseTree, CopyKeepsIdsAndPointsIntoTheCopy)
{
    Course *source = addCourse(2, "1-15:2+2,16-20:3");
    source->code = "C1";
    AddToIntList(&source->branches, 4);
    Turn *t = turnOf(partOf(source));
    t->room_id = 6;
    AddToIntList(&t->tutors, 8);
    TurnPart *tp = turnPartOf(t);
    tp->display_name = "Lab";
    turnPartOf(t, 1)->display_name = "";  // empty means none: copied as absent
    AddToIntList(&tp->groups, 3);

    // allocCourse(-1) gives a blank target; copyCourse then brings in the source's id.
    Course *copy = allocCourse(-1);
    copyCourse(copy, source);
    EXPECT_EQ(copy->id, source->id);
    EXPECT_EQ(copy->name, source->name);
    EXPECT_EQ(copy->code, "C1");
    EXPECT_EQ(copy->branches.items[0], 4);
    CoursePart *cp = partOf(copy);
    // Copied children point to the copy's own records, never back into the source.
    EXPECT_EQ(cp->course, copy);
    EXPECT_EQ(cp->type, 2);
    EXPECT_EQ(formatDurStr(&cp->dur_str), "1-15:2+2,16-20:3");
    Turn *ct = turnOf(cp);
    EXPECT_EQ(ct->coursePart, cp);
    EXPECT_EQ(ct->id, t->id);
    EXPECT_EQ(ct->room_id, 6);
    EXPECT_EQ(ct->tutors.items[0], 8);
    TurnPart *ctp = turnPartOf(ct);
    EXPECT_EQ(ctp->turn, ct);
    EXPECT_EQ(ctp->id, tp->id);
    EXPECT_EQ(ctp->display_name, "Lab");
    // An empty display name in the source becomes an absent name in the copy.
    EXPECT_FALSE(turnPartOf(ct, 1)->display_name.has_value());
    EXPECT_EQ(ctp->groups.items[0], 3);

    // freeing the copy leaves the source whole
    freeCourse(copy);
    // The source is still found in courseMap with its data intact, so freeing the copy released
    // only the copy's records.
    EXPECT_EQ(getTurnPartOfCourse(source->id, tp->id), tp);
    EXPECT_EQ(tp->display_name, "Lab");
}

TEST_F(CourseTree, CopyIntoALiveCourseReplacesItsChildren)
{
    // The apply and revert paths copy into a course that already has parts.
    Course *stored = addCourse(1, "1-4:2");
    Course *edited = allocCourse(-1);
    copyCourse(edited, stored);
    CoursePart *extra = allocCoursePart(5, edited);
    ASSERT_EQ(AddElement(&edited->courseParts, 5, extra), 0);
    Turn *extraTurn = allocTurn(getNextTurnId(), partOf(edited));
    ASSERT_EQ(AddElement(&partOf(edited)->turns, extraTurn->id, extraTurn), 0);

    // Copying over a live course drops the part of type 5 and the extra turn added above, so the
    // result matches the stored course.
    copyCourse(edited, stored);  // revert
    ASSERT_EQ(edited->courseParts.count, 1);
    EXPECT_EQ(partOf(edited)->turns.count, 1);
    EXPECT_EQ(turnOf(partOf(edited))->turnParts.count, 2);

    copyCourse(edited, stored);  // again, into the same live records
    // Copying in both directions must keep each part's course pointer on the course it belongs to.
    copyCourse(stored, edited);  // apply
    EXPECT_EQ(stored->courseParts.count, 1);
    EXPECT_EQ(turnOf(partOf(stored))->turnParts.count, 2);
    EXPECT_EQ(partOf(stored)->course, stored);
    freeCourse(edited);

    // a turn edited through a working copy
    Turn *source = turnOf(partOf(stored));
    Turn *working = allocTurn(-1, source->coursePart);
    copyTurn(working, source);
    deleteTurnPart(turnPartOf(working));
    // copyTurn replaces the source's turn parts with the one left in the working copy and points
    // it at source.
    copyTurn(source, working);
    EXPECT_EQ(source->turnParts.count, 1);
    EXPECT_EQ(turnPartOf(source)->turn, source);
    freeTurn(working);
}

TEST_F(CourseTree, CopyIntoALivePartReplacesItsTurns)
{
    // The turn editor's apply copies a whole part into the stored one.
    Course *target = addCourse(1, "1-4:2");
    Course *source = addCourse(2, "5-6:3");
    CoursePart *stored = partOf(target);
    Turn *second = allocTurn(getNextTurnId(), stored);
    ASSERT_EQ(AddElement(&stored->turns, second->id, second), 0);
    const int sourceTurnId = turnOf(partOf(source))->id;

    // copyCoursePart takes the source's turns, ids and plan but keeps the part's own course
    // pointer.
    copyCoursePart(stored, partOf(source));
    ASSERT_EQ(stored->turns.count, 1);  // the old turns are gone, not kept beside
    EXPECT_EQ(turnOf(stored)->id, sourceTurnId);
    EXPECT_EQ(turnOf(stored)->coursePart, stored);
    EXPECT_EQ(turnOf(stored)->turnParts.count, 2);
    EXPECT_EQ(turnPartOf(turnOf(stored))->turn, turnOf(stored));
    EXPECT_EQ(stored->course, target);
    EXPECT_EQ(formatDurStr(&stored->dur_str), "5-6:3");
}

TEST_F(CourseTree, CourseWithoutNameCopies)
{
    Course *source = allocCourse(5);
    Course *copy = allocCourse(-1);
    copy->name = "old";
    // An absent name in the source clears the name the target already had.
    copyCourse(copy, source);
    EXPECT_FALSE(copy->name.has_value());
    EXPECT_FALSE(copy->code.has_value());
    freeCourse(source);
    freeCourse(copy);
}

TEST_F(CourseTree, DeletingRefusesARecordItsParentDoesNotHold)
{
    Course *c = addCourse();
    Turn *t = turnOf(partOf(c));
    // The Map already holds a turn part with this id, so the duplicate is refused and the stranger
    // stays outside the turn.
    TurnPart *stranger = allocTurnPart(turnPartOf(t)->id, t);  // same id, refused by the Map
    EXPECT_EQ(AddNonUniqueElement(&t->turnParts, stranger->id, stranger), MAP_DUPLICATE_ID);
    // The turn holds a different record under this id, so the delete returns 1 and removes
    // neither.
    EXPECT_EQ(deleteTurnPart(stranger), 1);
    EXPECT_EQ(t->turnParts.count, 2);  // the rightful one stays
    freeTurnPart(stranger);
    EXPECT_EQ(deleteTurnPart(nullptr), -1);
    EXPECT_EQ(deleteTurn(nullptr), -1);
    EXPECT_EQ(deleteCoursePart(nullptr), -1);
    // A null record gives -1 from each of these calls.
    EXPECT_EQ(freeCourse(nullptr), -1);

    ASSERT_EQ(deleteTurnPart(turnPartOf(t)), 0);
    EXPECT_EQ(t->turnParts.count, 1);
    ASSERT_EQ(deleteCoursePart(partOf(c)), 0);
    EXPECT_EQ(c->courseParts.count, 0);
}

TEST_F(CourseTree, LookupsAcrossTheTree)
{
    Course *a = addCourse();
    Course *b = addCourse();
    TurnPart *inB = turnPartOf(turnOf(partOf(b)), 1);
    // getTurnPartOfCourse looks only inside the given course, while getTurnPartById searches every
    // course.
    EXPECT_EQ(getTurnPartOfCourse(b->id, inB->id), inB);
    EXPECT_EQ(getTurnPartOfCourse(a->id, inB->id), nullptr);
    EXPECT_EQ(getTurnPartOfCourse(99, inB->id), nullptr);
    EXPECT_EQ(getTurnPartById(inB->id), inB);
    EXPECT_EQ(getTurnPartById(999), nullptr);
    EXPECT_EQ(getCourseById(a->id), a);
}

TEST_F(CourseTree, BranchesYearsAndProgrammes)
{
    const struct {
        int id, year, program;
    } rows[] = {{1, 1, 3}, {2, 2, 3}, {3, 2, 4}};
    for (const auto &r : rows) {
        // Branch master data is written straight into the global array, with branchCount advanced
        // by hand.
        Branch &br = branchArray[branchCount++];
        br.id = r.id;
        br.year = r.year;
        br.program_id = r.program;
    }
    Course *c = addCourse();
    // Id 77 names no branch, so it adds no year or programme below.
    AddToIntList(&c->branches, 77);  // names nothing
    AddToIntList(&c->branches, 2);
    EXPECT_EQ(courseHasBranch(c, 2), 1);
    EXPECT_EQ(courseHasBranch(c, 1), 0);
    EXPECT_EQ(courseHasBranch(nullptr, 2), 0);
    // Year and programme come from the course's branch ids: branch 2 is programme 3, year 2, while
    // programme 4's year-2 branch (3) is not on the course.
    EXPECT_EQ(courseHasYear(c, 2), 1);
    EXPECT_EQ(courseHasYear(c, 1), 0);
    EXPECT_EQ(courseHasProgramYear(c, 3, 2), 1);
    EXPECT_EQ(courseHasProgramYear(c, 4, 2), 0);

    removeBranchFromCourses(2);
    EXPECT_EQ(courseHasBranch(c, 2), 0);
    // Only branch 2 is removed; the dangling 77 remains.
    EXPECT_EQ(c->branches.count, 1);
}

TEST_F(CourseTree, RemovingDeletedMasterData)
{
    Course *c = addCourse();
    Turn *t = turnOf(partOf(c));
    t->room_id = 4;
    AddToIntList(&t->tutors, 7);
    AddToIntList(&t->tutors, 8);
    AddToIntList(&turnPartOf(t)->groups, 5);
    AddToIntList(&turnPartOf(t, 1)->groups, 5);
    AddToIntList(&turnPartOf(t, 1)->groups, 6);

    EXPECT_EQ(isTutorUnused(7), 0);
    removeTutorFromCourses(7);
    EXPECT_EQ(isTutorUnused(7), 1);
    // Tutor 7 is removed and tutor 8 kept.
    EXPECT_EQ(t->tutors.count, 1);
    removeRoomFromCourses(4);
    // A removed room resets room_id to 0.
    EXPECT_EQ(t->room_id, 0);
    removeGroupFromCourses(5);
    // Group 5 is removed from every turn part, leaving group 6 in the second.
    EXPECT_EQ(turnPartOf(t)->groups.count, 0);
    ASSERT_EQ(turnPartOf(t, 1)->groups.count, 1);
    EXPECT_EQ(turnPartOf(t, 1)->groups.items[0], 6);
}

TEST_F(CourseTree, TurnGroupNamesAndExecutionTypes)
{
    const char *names[] = {"G1", "G2"};
    for (int i = 0; i < 2; ++i) {
        Group &g = groupArray[groupCount++];
        g.id = i + 1;
        setFixedText(g.name, names[i]);
    }
    Course *c = addCourse();
    Turn *t = turnOf(partOf(c));
    AddToIntList(&turnPartOf(t)->groups, 2);
    AddToIntList(&turnPartOf(t)->groups, 9);  // names nothing
    AddToIntList(&turnPartOf(t, 1)->groups, 1);
    // Names follow turn-part order and then list order; id 9 names no group and is left out.
    EXPECT_EQ(formatTurnGroupNames(t), "G2, G1");
    EXPECT_EQ(formatTurnGroupNames(nullptr), "");

    increasePropertyListCapacity(&executionTypes, 1);
    // executionTypes starts with no entry array, so it is grown before its first entry is written.
    executionTypes.entries[0] = PropertyEntry{3, dupText("Lectures")};
    executionTypes.count = 1;
    EXPECT_STREQ(getExecutionTypeName(3), "Lectures");
    // An unknown execution type gives an empty string, not null.
    EXPECT_STREQ(getExecutionTypeName(4), "");
}

TEST(CourseRows, OrderedInsertion)
{
    // Courses with orders added one by one: each goes after the equal ones,
    // so courses of one order stay in the order they were added.
    struct Row {
        int order;
        int added;  // the how-many-th course this is
    };
    const std::vector<int> orders = {3, 1, 2, 2, 5, 0, 3, 2, 2, 1, 2};
    std::vector<Row> rows;  // row r at index r - 1
    for (size_t n = 0; n < orders.size(); ++n) {
        // findCourseRowPosition is given the new order, the row count and a getter for the order
        // at a 1-based row, and returns the 1-based row to insert at. For example, with rows
        // ordered 1, 2, 3 a new 2 goes in at row 3, after the existing 2.
        int at = findCourseRowPosition(orders[n], static_cast<int>(rows.size()),
                                       [&](int row) { return rows[static_cast<size_t>(row - 1)].order; });
        ASSERT_GE(at, 1);
        ASSERT_LE(at, static_cast<int>(rows.size()) + 1);
        rows.insert(rows.begin() + (at - 1), Row{orders[n], static_cast<int>(n)});
    }
    std::vector<std::pair<int, int>> got;
    for (const Row &r : rows)
        got.emplace_back(r.order, r.added);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{
                       {0, 5}, {1, 1}, {1, 9}, {2, 2}, {2, 3}, {2, 7}, {2, 8}, {2, 10}, {3, 0}, {3, 6}, {5, 4}}));
}
