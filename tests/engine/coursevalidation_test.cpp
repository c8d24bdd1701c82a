// The course screen's working copy below the window: the checks before it
// may replace the stored course, the write-back, and what happens to lessons.
#include "course_fixture.h"

#include <functional>

using namespace coursetest;
using CourseValidation = CourseYear;

// Each case starts a fresh edit of course1, applies its change, primes the recorder with answers
// and runs validateCourse, which returns 1 to accept and 0 to refuse. Every failing case expects
// exactly one message, so a check placed after the first failure must not add a second one.
TEST_F(CourseValidation, ChecksRunInOrderAndTheFirstFailureEndsThem)
{
    // told holds errors and asked holds questions, each written as "TITLE/TEXT". answers are given
    // to the questions in the order they are asked, and fromWeek/toWeek go straight to
    // validateCourse.
    struct Case {
        const char *name;
        std::function<void(CourseYear &)> change;
        int fromWeek, toWeek;
        std::vector<int> answers;
        int result;
        std::vector<std::string> told, asked;
    };
    // Sets tpA1's scheduled units high enough that the hours check fails. It is a named lambda so
    // that the combined case can call it by reference before it clears the branches.
    auto tooManyUnits = [](CourseYear &y) { y.editedTurnPart(y.tpA1->id)->scheduledUnits = 2 * 10 * 2 + 2; };
    const std::vector<Case> cases = {
        {"valid", [](CourseYear &) {}, 1, 15, {}, 1, {}, {}},
        // Without a name and without branches only the name is reported.
        {"no name and no branch", [](CourseYear &) { editedCourse->name.reset(); ClearIntList(&editedCourse->branches); },
         1, 15, {}, 0, {"ERROR_TITLE/ESC_COURSE_NAME_EMPTY"}, {}},
        {"empty name", [](CourseYear &) { editedCourse->name = ""; }, 1, 15, {}, 0,
         {"ERROR_TITLE/ESC_COURSE_NAME_EMPTY"}, {}},
        {"weeks reversed", [](CourseYear &) {}, 9, 3, {}, 0, {"ERROR_TITLE/ESC_TO_WEEK_BEFORE_FROM_WEEK"}, {}},
        // Too many hours comes before the missing branch.
        {"too many hours, no branch", [&](CourseYear &y) { tooManyUnits(y); ClearIntList(&editedCourse->branches); }, 1,
         15, {}, 0, {"ERROR_TITLE/ESC_TOO_MANY_HOURS"}, {}},
        {"no branch", [](CourseYear &) { ClearIntList(&editedCourse->branches); }, 1, 15, {}, 0,
         {"ERROR_TITLE/ESC_TOO_FEW_BRANCHES_SELECTED"}, {}},
        {"no groups, no", [](CourseYear &y) { ClearIntList(&y.editedTurnPart(y.tpB1->id)->groups); }, 1, 15, {0}, 0,
         {}, {"WARNING_TITLE/ESC_NO_GROUPS"}},
        {"no groups, yes", [](CourseYear &y) { ClearIntList(&y.editedTurnPart(y.tpB1->id)->groups); }, 1, 15, {1}, 1,
         {}, {"WARNING_TITLE/ESC_NO_GROUPS"}},
        // Only lessons that would go are worth a question.
        {"removed turn part without lessons", [](CourseYear &y) { setTurnPartCount(y.editedTurnPart(y.tpA2->id)->turn, 1); },
         1, 15, {}, 1, {}, {}},
        {"removed turn part with a lesson, no",
         [](CourseYear &y) {
             // The lesson is placed on tpA2 before the count drops, so the turn part that goes has
             // a lesson to lose. That lesson is what makes validation ask the delete-from-schedule
             // question, and the 0 answer refuses it.
             CourseYear::addLesson(y.tpA2, ROOM_A, 3, 4, 2, 2, 4);
             // A count of 1 keeps tpA2's turn with one turn part, so tpA2 is dropped from the
             // working copy.
             setTurnPartCount(y.editedTurnPart(y.tpA2->id)->turn, 1);
         },
         1, 15, {0}, 0, {}, {"CONFIRMATION_TITLE/ESC_DELETE_FROM_SCHEDULE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // beginEditCourse returns 0 when the working copy is ready; every case must start from it.
        ASSERT_EQ(beginEditCourse(course1), 0);
        c.change(*this);
        // The recorder is reset after the change and before the answers are set, so only
        // validation's own messages are compared.
        recorder = Recorder{};
        recorder.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(validateCourse(c.fromWeek, c.toWeek), c.result);
        EXPECT_EQ(recorder.told, c.told);
        EXPECT_EQ(recorder.asked, c.asked);
        // Closing without applying throws the working copy away, so the next case starts again
        // from the fixture's course.
        endCourseEditing();
    }
}

// Validation only decides, and applyCourseChanges does the cutting. With the part narrowed to
// weeks 12..30: inside (10..20) becomes 12..20, outside (1..5) and alsoOutside (2..4, and on a
// removed turn part) go, and otherCourse is never touched.
TEST_F(CourseValidation, LessonsAreClippedOnlyWhenTheCourseIsApplied)
{
    int inside = addLesson(tpA1, ROOM_A, 1, 4, 2, 10, 20);
    int outside = addLesson(tpA1, ROOM_A, 2, 4, 2, 1, 5);
    int alsoOutside = addLesson(tpA2, ROOM_A, 3, 4, 2, 2, 4);  // next to it in the array: both go
    int otherCourse = addLesson(tpC1, ROOM_B, 1, 4, 2, 1, 5);
    // The turn parts' scheduled units must count the new lessons before validation compares them
    // with the plan.
    recountScheduledUnits();

    // Answering no to the later question leaves every lesson as it was.
    ASSERT_EQ(beginEditCourse(course1), 0);
    setCoursePartWeeks(editedPart(), 12, 30);
    setTurnPartCount(editedTurnPart(tpA2->id)->turn, 1);  // alsoOutside's turn part goes
    // The first answer accepts the adjust-schedules question. The 0 refuses the
    // delete-from-schedule question that follows, so validateCourse returns 0.
    recorder.answers = {1, 0};
    EXPECT_EQ(validateCourse(12, 30), 0);
    // A refused validation leaves the lesson array as it was: same ids, same order, and inside
    // still starts in week 10.
    EXPECT_EQ(lessonIds(), (std::vector<int>{inside, outside, alsoOutside, otherCourse}));
    EXPECT_EQ(lesson(inside)->fromWeek, 10);
    endCourseEditing();

    // This time only the weeks change, so the adjust-schedules question is the only one asked.
    ASSERT_EQ(beginEditCourse(course1), 0);
    setCoursePartWeeks(editedPart(), 12, 30);
    recorder = Recorder{};
    recorder.answers = {1};
    EXPECT_EQ(validateCourse(12, 30), 1);
    EXPECT_EQ(recorder.asked, std::vector<std::string>{"CONFIRMATION_TITLE/ESC_ADJUST_SCHEDULES"});
    EXPECT_EQ(scheduleEntityCount, 4) << "validation decides, apply cuts";
    // Apply runs the clip that validation approved. outside and alsoOutside sit next to each other
    // in the array, and both must go.
    applyCourseChanges();
    EXPECT_EQ(lessonIds(), (std::vector<int>{inside, otherCourse}));
    // 10..20 against 12..30: the first week is raised to 12 and the last week, 20, already lies
    // inside, so it stays.
    EXPECT_EQ(lesson(inside)->fromWeek, 12);
    EXPECT_EQ(lesson(inside)->toWeek, 20);
    EXPECT_EQ(lesson(otherCourse)->fromWeek, 1);
    EXPECT_EQ(partOf(course1)->fromWeek, 12);
    // After apply no clip remains pending for a later apply.
    EXPECT_EQ(isScheduleClipPending(), 0);
}

// A course with two parts: the summer part's lesson is judged against 20..30, even though
// validation gets the shown winter weeks 1..15.
TEST_F(CourseValidation, EachPartsLessonsAreJudgedByItsOwnWeeks)
{
    // A summer part of the same course: its lessons in weeks 20..30 are not
    // outside because the winter part (1..15) is the one shown.
    CoursePart *summer = allocCoursePart(2, course1);
    // AddElement returns 0 when the part is taken into the course's part list.
    ASSERT_EQ(AddElement(&course1->courseParts, 2, summer), 0);
    summer->fromWeek = 20;
    summer->toWeek = 30;
    TurnPart *summerPart = addTurnPart(addTurn(summer, {TUTOR_2}), {GROUP_1});
    // Weeks 20..30 fit the summer part exactly, while every one of them lies outside the winter
    // weeks 1..15.
    addLesson(summerPart, ROOM_A, 1, 4, 2, 20, 30);
    ASSERT_EQ(beginEditCourse(course1), 0);
    // The summer lesson lies wholly outside 1..15, yet the course is accepted without a question.
    EXPECT_EQ(validateCourse(1, 15), 1);
    EXPECT_TRUE(recorder.asked.empty());

    // Once the summer lesson reaches outside its own part it is asked about.
    scheduleEntityArray[0].toWeek = 35;
    // No answer is primed, and validation returns 0 after asking its one question.
    EXPECT_EQ(validateCourse(1, 15), 0);
    EXPECT_EQ(recorder.asked, std::vector<std::string>{"CONFIRMATION_TITLE/ESC_ADJUST_SCHEDULES"});
}

// removeTurn only lists the turn's parts for deletion. Lessons and the stored turn change only
// when the edit is applied.
TEST_F(CourseValidation, RemovedTurnLosesItsLessonsOnlyOnApply)
{
    int a1 = addLesson(tpA1, ROOM_A, 1, 4, 2, 1, 10);
    int a2 = addLesson(tpA2, ROOM_A, 2, 4, 2, 1, 10);
    int b1 = addLesson(tpB1, ROOM_B, 1, 4, 2, 1, 10);
    // The id is kept so that the stored turn can still be looked up after apply has removed it.
    int turnA = tpA1->turn->id;

    // Removed, then the screen closed without applying: nothing changed.
    ASSERT_EQ(beginEditCourse(course1), 0);
    // Turn A has two turn parts, tpA1 and tpA2, so two ids are listed.
    ASSERT_EQ(removeTurn(editedTurnPart(tpA1->id)->turn), 0);
    EXPECT_EQ(deletedTurnPartIds.count, 2);
    EXPECT_EQ(lessonIds(), (std::vector<int>{a1, a2, b1}));
    endCourseEditing();
    EXPECT_EQ(lessonIds(), (std::vector<int>{a1, a2, b1}));
    // Closing the screen keeps the stored turn and its lessons.
    EXPECT_NE(GetElementById(&partOf(course1)->turns, turnA), nullptr);

    ASSERT_EQ(beginEditCourse(course1), 0);
    removeTurn(editedTurnPart(tpA1->id)->turn);
    // One yes for the question about the lessons that would go.
    recorder.answers = {1};
    ASSERT_EQ(validateCourse(1, 15), 1);
    applyCourseChanges();
    // a1 and a2 belonged to turn A's parts and go. b1 is on turn B and stays.
    EXPECT_EQ(lessonIds(), std::vector<int>{b1});
    EXPECT_EQ(GetElementById(&partOf(course1)->turns, turnA), nullptr);
}

// Removing the selected part clears the selection and lists every turn part of the part in turn
// order: tpA1 and tpA2 of turn A, then tpB1.
TEST_F(CourseValidation, RemovingACoursePartListsItsTurnParts)
{
    ASSERT_EQ(beginEditCourse(course1), 0);
    selectedCoursePartId = 1;
    ASSERT_EQ(removeCoursePart(editedPart()), 0);
    EXPECT_EQ(editedPart(), nullptr);
    EXPECT_EQ(selectedCoursePartId, -1);
    ASSERT_EQ(deletedTurnPartIds.count, 3);
    EXPECT_EQ(deletedTurnPartIds.items[0], tpA1->id);
    EXPECT_EQ(deletedTurnPartIds.items[2], tpB1->id);
}

// A new course gets the largest order plus one: with 3 and 7 stored, it gets 8. The second apply
// updates the course stored by the first instead of adding it again.
TEST_F(CourseValidation, ANewCourseIsAddedOnceWithTheNextOrder)
{
    course1->order = 3;
    course2->order = 7;
    beginNewCourse(BRANCH_1, 1);
    editedCourse->name = "New";
    int id = editedCourse->id;
    applyCourseChanges();
    ASSERT_NE(getCourseById(id), nullptr);
    EXPECT_EQ(getCourseById(id)->order, 8);
    // The screen state after the first apply is what makes the second apply rename the stored
    // course.
    EXPECT_EQ(courseScreenState, COURSE_SCREEN_STORED);
    editedCourse->name = "Renamed";
    applyCourseChanges();
    // Three courses: course1, course2 and the new one, with no duplicate.
    EXPECT_EQ(courseMap.count, 3);
    EXPECT_EQ(getCourseById(id)->name.value_or(""), "Renamed");
    EXPECT_EQ(getCourseById(id)->order, 8);
}

// With every order at 0 the next order is 1. One order of 4 gives 5. A year without courses also
// starts at 1.
TEST_F(CourseValidation, NextCourseOrder)
{
    course1->order = 0;
    course2->order = 0;
    EXPECT_EQ(nextCourseOrder(), 1);
    course2->order = 4;
    EXPECT_EQ(nextCourseOrder(), 5);
    freeAllCourses();
    EXPECT_EQ(nextCourseOrder(), 1);
}

// The two removed lessons (1..5 and 31..40) are next to each other in the array, so the walk must
// not skip the second after deleting the first. a (10..20) is trimmed to 12..20.
TEST_F(CourseValidation, ClipScheduleToPeriodWalksPastDeletedLessons)
{
    int a = addLesson(tpA1, ROOM_A, 1, 4, 2, 10, 20);
    addLesson(tpA1, ROOM_A, 2, 4, 2, 1, 5);
    addLesson(tpA2, ROOM_A, 3, 4, 2, 31, 40);
    int c = addLesson(tpC1, ROOM_B, 1, 4, 2, 1, 5);
    // Returns 0 while any lesson of the course lies outside the weeks, and 1 once clipping has
    // fixed them.
    EXPECT_EQ(scheduleWithinPeriod(courseOf(tpA1), 12, 30), 0);
    // The result, 2, equals the number of lessons removed. a is trimmed but stays.
    EXPECT_EQ(clipScheduleToPeriod(courseOf(tpA1), 12, 30), 2);
    EXPECT_EQ(lessonIds(), (std::vector<int>{a, c}));
    EXPECT_EQ(lesson(a)->fromWeek, 12);
    EXPECT_EQ(scheduleWithinPeriod(courseOf(tpA1), 12, 30), 1);
}

// Deleting a course removes every lesson whose course_id names it, the orphan too. It also takes
// the id out of each student's course list, and returns -1 once the course is gone.
TEST_F(CourseValidation, DeletingACourseDeletesEveryLessonNamingIt)
{
    int kept = addLesson(tpC1, ROOM_B, 1, 4, 2, 20, 21);
    addLesson(tpA1, ROOM_A, 1, 4, 2, 1, 10);
    // A lesson whose turn part is already gone still names the course.
    ScheduleEntity *orphan = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    orphan->course_id = course1->id;
    orphan->turn_part_id = 999;
    int id = course1->id;
    // A student taking it and another course keeps only the other one.
    studentCount = 1;
    initStudent(&studentArray[0]);
    AddToIntList(&studentArray[0].course_id, id);
    AddToIntList(&studentArray[0].course_id, id + 100);
    EXPECT_EQ(deleteCourseWithLessons(id), 0);
    EXPECT_EQ(getCourseById(id), nullptr);
    EXPECT_EQ(lessonIds(), std::vector<int>{kept});
    ASSERT_EQ(studentArray[0].course_id.count, 1);
    EXPECT_EQ(studentArray[0].course_id.items[0], id + 100);
    // The course is already gone, so the second call fails.
    EXPECT_EQ(deleteCourseWithLessons(id), -1);
}

// The removed turn part's id is shared with a lesson of another course. Only lessons whose
// course_id is the edited course may go.
TEST_F(CourseValidation, RemovedTurnPartsTakeOnlyTheirOwnCoursesLessons)
{
    // An older document gave a turn part of the other course the same id.
    int foreign = addLesson(tpC1, ROOM_B, 1, 4, 2, 20, 21);
    // The foreign lesson keeps tpC1's course but now carries tpB1's turn part id.
    scheduleEntityArray[0].turn_part_id = tpB1->id;
    int own = addLesson(tpB1, ROOM_A, 1, 4, 2, 1, 5);
    ASSERT_EQ(beginEditCourse(course1), 0);
    removeTurn(editedTurnPart(tpB1->id)->turn);
    recorder.answers = {1};
    ASSERT_EQ(validateCourse(1, 15), 1);
    applyCourseChanges();
    // own goes with turn B; foreign stays because its course differs.
    EXPECT_EQ(lessonIds(), std::vector<int>{foreign});
    (void)own;
}

TEST_F(CourseValidation, AFullyPlacedPartIsShortenedByTheCutItIsAskedAbout)
{
    // Each turn part of turn A placed for all its hours: 2 hours in weeks 1-10.
    int a1 = addLesson(tpA1, ROOM_A, 1, 4, 4, 1, 10);
    int a2 = addLesson(tpA2, ROOM_A, 2, 4, 4, 1, 10);
    recountScheduledUnits();
    // Both turn parts count as fully placed before any week change.
    ASSERT_EQ(tpA1->scheduledUnits, getTurnPartRequiredUnits(tpA1));

    struct Case {
        const char *name;
        int fromWeek, toWeek;
        const char *plan;  // typed after the weeks; nullptr: the plan follows the weeks
        int result;
        std::vector<std::string> told, asked;
    } cases[] = {
        {"a later last week", 1, 6, nullptr, 1, {}, {"CONFIRMATION_TITLE/ESC_ADJUST_SCHEDULES"}},
        {"a later first week", 5, 10, nullptr, 1, {}, {"CONFIRMATION_TITLE/ESC_ADJUST_SCHEDULES"}},
        // Fewer hours a week than the lessons give: no cut helps.
        {"fewer hours a week", 1, 6, "1", 0, {"ERROR_TITLE/ESC_TOO_MANY_HOURS"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(beginEditCourse(course1), 0);
        setCoursePartWeeks(editedPart(), c.fromWeek, c.toWeek);
        // A plan typed after the weeks lowers the hours a week below what the placed lessons give,
        // and no cut can fix that.
        if (c.plan) {
            ASSERT_EQ(changeCoursePartHours(editedPart(), c.plan, 0), 0);
        }
        recorder = Recorder{};
        recorder.answers = {1};
        EXPECT_EQ(validateCourse(c.fromWeek, c.toWeek), c.result);
        EXPECT_EQ(recorder.told, c.told);
        EXPECT_EQ(recorder.asked, c.asked);
        // Validation never cuts, whatever it answers.
        EXPECT_EQ(lessonIds(), (std::vector<int>{a1, a2})) << "nothing cut before the course is applied";
        endCourseEditing();
    }

    // Weeks 3..8 lie inside the lessons' 1..10 at both ends, so both their first and last weeks
    // move.
    ASSERT_EQ(beginEditCourse(course1), 0);
    setCoursePartWeeks(editedPart(), 3, 8);
    recorder.answers = {1};
    ASSERT_EQ(validateCourse(3, 8), 1);
    applyCourseChanges();
    for (int id : {a1, a2}) {
        EXPECT_EQ(lesson(id)->fromWeek, 3);
        EXPECT_EQ(lesson(id)->toWeek, 8);
    }
    // Still fully placed (the turn parts were made anew by the apply).
    EXPECT_EQ(countScheduledTurnParts(static_cast<Turn *>(GetElementByIndex(&partOf(course1)->turns, 0))), 2);
}
