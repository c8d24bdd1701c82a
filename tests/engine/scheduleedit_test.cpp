// Preparing, checking and storing a lesson placed by hand, with the three
// ways of storing and the week splits.
#include "engine/editschedulehandler.h"

#include "schedule_fixture.h"

using namespace schedtest;

namespace {

class ScheduleEdit : public ScheduleYear {
public:
    // A new lesson of turn part A1 in room A, Wednesday 8..11, weeks 5..10.
    void prepareNew(const TurnPart *tp, int day = 2, int start = 8, int duration = 4, int from = 5, int to = 10)
    {
        prepareScheduleEntityForNew(courseOf(tp), tp->id, ROOM_A, day, start, duration);
        editedScheduleEntity.fromWeek = from;
        editedScheduleEntity.toWeek = to;
    }
    struct Weeks {
        int id, from, to, room;
        bool operator==(const Weeks &o) const
        {
            return id == o.id && from == o.from && to == o.to && room == o.room;
        }
    };
    static std::vector<Weeks> stored()
    {
        std::vector<Weeks> all;
        for (int i = 0; i < scheduleEntityCount; ++i) {
            const ScheduleEntity &s = scheduleEntityArray[i];
            all.push_back({s.id, s.fromWeek, s.toWeek, s.room_id});
        }
        return all;
    }
};

void PrintTo(const ScheduleEdit::Weeks &w, std::ostream *os)
{
    *os << "{id " << w.id << ", " << w.from << ".." << w.to << ", room " << w.room << "}";
}

} // namespace

TEST_F(ScheduleEdit, NewLessonTakesItsWeeksAndLockFromTheInsertModeAndTurnPart)
{
    addLesson(tpB1, ROOM_A, 0, 0, 2, 1, 1);
    addLesson(tpB1, ROOM_A, 0, 4, 2, 1, 1);

    prepareScheduleEntityForNew(0, 0, ROOM_B, 3, 6, 2);
    EXPECT_EQ(scheduleEditMode, SCHEDULE_MODE_NEW);
    EXPECT_EQ(editedScheduleEntity.id, 3);
    EXPECT_EQ(editedScheduleEntity.room_id, ROOM_B);
    EXPECT_EQ(editedScheduleEntity.day, 3);
    EXPECT_EQ(editedScheduleEntity.units_in_day, 6);
    EXPECT_EQ(editedScheduleEntity.duration, 2);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 1);  // no turn part: the winter semester
    EXPECT_EQ(editedScheduleEntity.toWeek, 15);
    EXPECT_EQ(editedScheduleEntity.locked, 0);

    prepareScheduleEntityForNew(courseOf(tpC1), tpC1->id, ROOM_A, 0, 0, 2);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 20);  // the course part's weeks
    EXPECT_EQ(editedScheduleEntity.toWeek, 30);
    EXPECT_EQ(editedScheduleEntity.locked, 1);     // modular

    // The partial-insert range sticks until the mode is switched off.
    enableSchedulePartiallyInsertMode(7, 9);
    prepareScheduleEntityForNew(courseOf(tpA1), tpA1->id, ROOM_A, 0, 0, 2);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 7);
    EXPECT_EQ(editedScheduleEntity.toWeek, 9);
    prepareScheduleEntityForNew(0, 0, ROOM_A, 0, 0, 2);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 7);
    disableSchedulePartiallyInsertMode();
    prepareScheduleEntityForNew(courseOf(tpA1), tpA1->id, ROOM_A, 0, 0, 2);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 1);
    EXPECT_EQ(editedScheduleEntity.toWeek, 15);
    EXPECT_EQ(editedScheduleEntity.locked, 0);
}

TEST_F(ScheduleEdit, ChoosingATurnPartTakesItsHoursPlanEntry)
{
    prepareScheduleEntityForNew(0, 0, ROOM_A, 0, 0, 2);
    ASSERT_EQ(chooseScheduleTurnPart(tpB1->id, 4), 0);
    EXPECT_EQ(editedScheduleEntity.turn_part_id, tpB1->id);
    EXPECT_EQ(editedScheduleEntity.course_id, courseOf(tpB1));
    EXPECT_EQ(editedScheduleEntity.fromWeek, 1);
    EXPECT_EQ(editedScheduleEntity.toWeek, 10);
    EXPECT_EQ(editedScheduleEntity.duration, 4);  // 2 hours
    EXPECT_EQ(editedScheduleEntity.locked, 0);

    // A modular course's plan has only its week-0 entry: the course part's
    // weeks, the duration as it was; hand-placed modular lessons are locked.
    ASSERT_EQ(chooseScheduleTurnPart(tpC1->id, 4), 0);
    EXPECT_EQ(editedScheduleEntity.fromWeek, 20);
    EXPECT_EQ(editedScheduleEntity.toWeek, 30);
    EXPECT_EQ(editedScheduleEntity.duration, 4);
    EXPECT_EQ(editedScheduleEntity.locked, 1);

    ASSERT_EQ(chooseScheduleTurnPart(tpA1->id, 4), 0);
    EXPECT_EQ(editedScheduleEntity.locked, 0);
    EXPECT_EQ(chooseScheduleTurnPart(4711, 4), -1);
}

TEST_F(ScheduleEdit, NewLessonIsStoredWithTheNextId)
{
    addLesson(tpB1, ROOM_B, 0, 0, 2, 1, 1);
    prepareNew(tpA1);
    // Lessons added while the dialog is open do not make the ids collide.
    int meanwhile = addLesson(tpB1, ROOM_B, 0, 4, 2, 1, 1);
    ASSERT_EQ(commitScheduleEntity(), 1);
    ASSERT_EQ(scheduleEntityCount, 3);
    EXPECT_EQ(scheduleEntityArray[2].id, meanwhile + 1);
    EXPECT_EQ(scheduleEntityArray[2].turn_part_id, tpA1->id);
    EXPECT_EQ(scheduleEntityArray[2].fromWeek, 5);
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_EQ(tpA1->scheduledUnits, 4 * 6);  // recounted
    EXPECT_TRUE(recorder.told.empty());
}

TEST_F(ScheduleEdit, RefusalsBeforeTheChecks)
{
    struct Case {
        const char *name;
        void (*change)(ScheduleEdit &);
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no room", [](ScheduleEdit &) { editedScheduleEntity.room_id = 0; }, "ERROR_TITLE/ESC_NO_ROOM_SELECTED"},
        {"room gone", [](ScheduleEdit &) { editedScheduleEntity.room_id = 42; }, "ERROR_TITLE/ESC_NO_ROOM_SELECTED"},
        {"no turn part", [](ScheduleEdit &) { editedScheduleEntity.turn_part_id = 0; },
         "ERROR_TITLE/ESC_NO_TURNPART_SELECTED"},
        {"turn part gone", [](ScheduleEdit &t) { deleteTurnPart(t.tpA1); }, "ERROR_TITLE/ESC_NO_TURNPART_SELECTED"},
        {"weeks reversed", [](ScheduleEdit &) { editedScheduleEntity.toWeek = 4; },
         "WARNING_TITLE/ESC_TO_WEEK_BEFORE_FROM_WEEK"},
        {"out of the day", [](ScheduleEdit &) { editedScheduleEntity.units_in_day = 27; },
         "ERROR_TITLE/ESC_OUT_OF_BOUNDS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addLesson(tpB1, ROOM_A, 2, 8, 4, 5, 10);  // would be asked about, but never is
        prepareNew(tpA1);
        c.change(*this);
        EXPECT_EQ(commitScheduleEntity(), 0);
        EXPECT_EQ(recorder.told, std::vector<std::string>{c.message});
        EXPECT_TRUE(recorder.asked.empty());
        EXPECT_EQ(scheduleEntityCount, 1);
        EXPECT_EQ(recorder.changes, 0);
    }
}

TEST_F(ScheduleEdit, QuestionChainAnsweredYesThenNoStoresNothing)
{
    block(&roomArray[0].reservations, 1, 52, 2, 8, 8, 3);
    block(&tutorArray[0].reservations, 1, 52, 2, 9, 9, 1);
    block(&groupArray[0].reservations, 1, 52, 2, 10, 10, 1);
    tpA1->display_name = "Lab";
    prepareNew(tpA1);
    editedDisplayName = "Changed";
    recorder.answers = {1, 0};
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.asked,
              (std::vector<std::string>{"WARNING_TITLE/ESC_ROOM_RESERVED", "WARNING_TITLE/ESC_TUTOR_BLOCKED"}));
    EXPECT_EQ(scheduleEntityCount, 0);
    EXPECT_EQ(tpA1->display_name, "Lab");
    EXPECT_EQ(recorder.changes, 0);

    // Yes to every question stores it, and the display name follows.
    recorder = Recorder{};
    recorder.answers = {1, 1, 1};
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_EQ(recorder.asked.size(), 3u);
    EXPECT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(tpA1->display_name, "Changed");
}

TEST_F(ScheduleEdit, DisplayNameEmptiedIsCleared)
{
    tpA1->display_name = "Lab";
    prepareNew(tpA1);
    editedDisplayName = std::string();
    ASSERT_EQ(commitScheduleEntity(), 1);
    EXPECT_FALSE(tpA1->display_name.has_value());
}

TEST_F(ScheduleEdit, HoursCheckAtItsLimit)
{
    // A1 needs 4 units a week for 10 weeks (40); 36 are placed.
    addLesson(tpA1, ROOM_B, 0, 0, 4, 1, 9);
    prepareNew(tpA1, 4, 8, 2, 11, 12);  // 2 units x 2 weeks = 40
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_TRUE(recorder.told.empty());

    deleteScheduleById(scheduleEntityArray, scheduleEntityCount, scheduleEntityArray[1].id);
    prepareNew(tpA1, 4, 8, 2, 11, 13);  // 2 units x 3 weeks = 42
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{"WARNING_TITLE/ESC_TOO_MANY_HOURS"});
    EXPECT_EQ(scheduleEntityCount, 1);
}

TEST_F(ScheduleEdit, EditingCountsTheLessonsOwnUnits)
{
    // Fully placed: 4 units in weeks 1..10.
    int id = addLesson(tpA1, ROOM_A, 2, 8, 4, 1, 10);
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT, 3), 0);
    editedScheduleEntity.day = 3;  // moved, never conflicting with itself
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_TRUE(recorder.asked.empty());
    EXPECT_TRUE(recorder.told.empty());
    EXPECT_EQ(lesson(id)->day, 3);
    EXPECT_EQ(scheduleEntityCount, 1);

    // Its units count only for its own turn part: moved to A2 (which needs
    // 40 and has none) it must fit A2's allowance alone.
    addLesson(tpA2, ROOM_B, 5, 0, 4, 1, 9);
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT, 3), 0);
    ASSERT_EQ(chooseScheduleTurnPart(tpA2->id, 3), 0);  // weeks 1..10, 4 units
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{"WARNING_TITLE/ESC_TOO_MANY_HOURS"});

    // This week only: one week of its units comes back.
    recorder = Recorder{};
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, 4), 0);
    editedScheduleEntity.duration = 6;  // 40 placed + 6 > 40 required + 4 of the week
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{"WARNING_TITLE/ESC_TOO_MANY_HOURS"});
    editedScheduleEntity.duration = 4;  // 40 + 4 = 44: at the limit
    editedScheduleEntity.room_id = ROOM_B;
    EXPECT_EQ(commitScheduleEntity(), 1);
}

TEST_F(ScheduleEdit, ThisWeekSplitsTheLesson)
{
    struct Case {
        int week;
        int from, to;  // the stored lesson's weeks
        std::vector<Weeks> expected;
    };
    // Ids: the edited lesson is 1; new lessons take 2, then 3.
    const std::vector<Case> cases = {
        {5, 5, 10, {{1, 6, 10, ROOM_A}, {2, 5, 5, ROOM_B}}},
        {7, 5, 10, {{1, 5, 6, ROOM_A}, {2, 8, 10, ROOM_A}, {3, 7, 7, ROOM_B}}},
        {10, 5, 10, {{1, 5, 9, ROOM_A}, {2, 10, 10, ROOM_B}}},
        {6, 6, 6, {{1, 6, 6, ROOM_B}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("week " + std::to_string(c.week) + " of " + std::to_string(c.from) + ".." +
                     std::to_string(c.to));
        TearDown();
        SetUp();
        int id = addLesson(tpA1, ROOM_A, 2, 8, 4, c.from, c.to);
        ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, c.week), 0);
        EXPECT_EQ(editedScheduleEntity.fromWeek, c.week);
        editedScheduleEntity.room_id = ROOM_B;
        EXPECT_EQ(commitScheduleEntity(), 1);
        EXPECT_TRUE(recorder.asked.empty());  // its other weeks are itself
        EXPECT_EQ(stored(), c.expected);
        EXPECT_EQ(recorder.changes, 1);
    }
}

TEST_F(ScheduleEdit, ThisWeekWithAnUnchangedPlacementStoresNothing)
{
    int id = addLesson(tpA1, ROOM_A, 2, 8, 4, 5, 10);
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, 7), 0);
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_EQ(stored(), (std::vector<Weeks>{{id, 5, 10, ROOM_A}}));
    EXPECT_EQ(recorder.changes, 0);

    // Only the turn part's display name changed: it is kept, the lesson not
    // touched.
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, 7), 0);
    editedDisplayName = "Lab";
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_EQ(tpA1->display_name, "Lab");
    EXPECT_EQ(stored(), (std::vector<Weeks>{{id, 5, 10, ROOM_A}}));
    EXPECT_EQ(recorder.changes, 1);

    // A week the lesson does not have cannot be cut out of it.
    EXPECT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, 11), -1);
    EXPECT_EQ(prepareScheduleEntityForEdit(id, 4, 7), -1);
    EXPECT_EQ(prepareScheduleEntityForEdit(4711, SCHEDULE_MODE_EDIT, 7), -1);
}

TEST_F(ScheduleEdit, TheEditedLessonIsFoundByIdWhenStored)
{
    int first = addLesson(tpB1, ROOM_B, 0, 0, 2, 1, 1);
    int target = addLesson(tpA1, ROOM_A, 2, 8, 4, 5, 10);
    int last = addLesson(tpB1, ROOM_B, 1, 0, 2, 1, 1);
    ASSERT_EQ(prepareScheduleEntityForEdit(target, SCHEDULE_MODE_EDIT, 5), 0);
    editedScheduleEntity.units_in_day = 12;
    // The course screen, opened from the dialog, deletes an earlier lesson:
    // the edited one moves down a slot.
    deleteScheduleById(scheduleEntityArray, scheduleEntityCount, first);
    ASSERT_EQ(commitScheduleEntity(), 1);
    EXPECT_EQ(lesson(target)->units_in_day, 12);
    EXPECT_EQ(lesson(last)->units_in_day, 0);
    EXPECT_EQ(lesson(last)->turn_part_id, tpB1->id);
    EXPECT_EQ(scheduleEntityCount, 2);

    // The edited lesson itself deleted: told, nothing stored.
    ASSERT_EQ(prepareScheduleEntityForEdit(target, SCHEDULE_MODE_EDIT, 5), 0);
    deleteScheduleById(scheduleEntityArray, scheduleEntityCount, target);
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{std::string("ERROR_TITLE/") + ESC_SCHEDULE_GONE_KEY});
    EXPECT_EQ(stored(), (std::vector<Weeks>{{last, 1, 1, ROOM_B}}));
}

TEST_F(ScheduleEdit, AFullLessonArrayRefusesAppendsAndChangesNothing)
{
    for (int i = 0; i < SCHEDULE_CAPACITY - 1; ++i)
        addLesson(tpB1, ROOM_B, 5, 28, 2, 52, 52);
    int id = addLesson(tpA1, ROOM_A, 2, 8, 4, 5, 10);  // the array is full now
    const std::string full = std::string("ERROR_TITLE/") + ESC_TOO_MANY_SCHEDULES_KEY;

    prepareNew(tpA1, 3);
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{full});

    // Splits need one or two free slots.
    deleteScheduleAt(scheduleEntityArray, scheduleEntityCount, 0);  // one free slot
    recorder = Recorder{};
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT_THIS_WEEK, 7), 0);
    editedScheduleEntity.room_id = ROOM_B;
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_EQ(recorder.told, std::vector<std::string>{full});
    EXPECT_EQ(lesson(id)->fromWeek, 5);
    EXPECT_EQ(lesson(id)->toWeek, 10);
    EXPECT_EQ(scheduleEntityCount, SCHEDULE_CAPACITY - 1);

    // Editing in place needs no slot.
    ASSERT_EQ(prepareScheduleEntityForEdit(id, SCHEDULE_MODE_EDIT, 7), 0);
    editedScheduleEntity.room_id = ROOM_B;
    EXPECT_EQ(commitScheduleEntity(), 1);
    EXPECT_EQ(lesson(id)->room_id, ROOM_B);
}

TEST_F(ScheduleEdit, DeleteThisWeek)
{
    int id = addLesson(tpA1, ROOM_A, 2, 8, 4, 3, 5);
    EXPECT_EQ(deleteScheduleThisWeek(id, 3), 0);
    EXPECT_EQ(stored(), (std::vector<Weeks>{{id, 4, 5, ROOM_A}}));
    EXPECT_EQ(deleteScheduleThisWeek(id, 5), 0);
    EXPECT_EQ(stored(), (std::vector<Weeks>{{id, 4, 4, ROOM_A}}));
    EXPECT_EQ(deleteScheduleThisWeek(id, 3), -1);  // not one of its weeks
    EXPECT_EQ(deleteScheduleThisWeek(id, 4), 0);
    EXPECT_EQ(scheduleEntityCount, 0);

    id = addLesson(tpA1, ROOM_A, 2, 8, 4, 3, 5);
    EXPECT_EQ(deleteScheduleThisWeek(id, 4), 0);
    EXPECT_EQ(stored(), (std::vector<Weeks>{{id, 3, 3, ROOM_A}, {id + 1, 5, 5, ROOM_A}}));
    EXPECT_EQ(scheduleEntityArray[1].turn_part_id, tpA1->id);
    EXPECT_EQ(scheduleEntityArray[1].units_in_day, 8);
    EXPECT_EQ(deleteScheduleThisWeek(4711, 4), -1);

    // A split into a full array changes nothing.
    while (scheduleEntityCount < SCHEDULE_CAPACITY)
        addLesson(tpB1, ROOM_B, 5, 28, 2, 52, 52);
    id = scheduleEntityArray[SCHEDULE_CAPACITY - 1].id;
    scheduleEntityArray[SCHEDULE_CAPACITY - 1].fromWeek = 40;
    EXPECT_EQ(deleteScheduleThisWeek(id, 45), -2);
    EXPECT_EQ(lesson(id)->fromWeek, 40);
    EXPECT_EQ(lesson(id)->toWeek, 52);
}

TEST_F(ScheduleEdit, WithoutHooksQuestionsAreAnsweredNo)
{
    setScheduleEditHooks(nullptr);
    addLesson(tpB1, ROOM_A, 2, 8, 4, 5, 10);
    prepareNew(tpA1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(commitScheduleEntity(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ESC_ROOM_ALLOCATED"), std::string::npos);
    EXPECT_EQ(scheduleEntityCount, 1);
}
