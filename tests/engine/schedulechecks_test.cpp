// The conflict findings of a hand-placed lesson, case by case.
#include "engine/schedulechecks.h"

#include <functional>

#include "schedule_fixture.h"

using namespace schedtest;

namespace {

// Fixture that adds a standard probe lesson and a way to flatten findings on top of the shared
// schedule state of ScheduleYear; that state is reset through SetUp and TearDown.
class ScheduleChecks : public ScheduleYear {
public:
    // The lesson under test: turn part A1 (tutor 1, group 1) in room A on
    // Wednesday, units 8..11, weeks 5..10, with an id no stored lesson has.
    ScheduleEntity probe() const
    {
        ScheduleEntity s;
        s.id = 999;
        s.course_id = courseOf(tpA1);
        s.turn_part_id = tpA1->id;
        s.room_id = ROOM_A;
        s.day = 2;
        // Starting at unit 8 with duration 4, the probe covers units 8, 9, 10 and 11, so anything
        // at unit 12 or at unit 7 only touches it without overlapping.
        s.units_in_day = 8;
        s.duration = 4;
        s.fromWeek = 5;
        s.toWeek = 10;
        return s;
    }
    // Turns each finding into one string that holds its kind, title key and message key, keeping
    // their order, so a single EXPECT_EQ checks which findings came, what kind each is, and in
    // what sequence; any kind other than refusal prints as "ask".
    static std::vector<std::string> keysOf(const std::vector<ScheduleFinding> &findings)
    {
        std::vector<std::string> keys;
        for (const ScheduleFinding &f : findings)
            keys.push_back(std::string(f.kind == SCHEDULE_FINDING_REFUSAL ? "refuse " : "ask ") + f.titleKey + "/" +
                           f.messageKey);
        return keys;
    }
};

// One table row: the name labels failures, setUp changes the fixture and the probe before the
// check runs, and expected lists the keysOf strings in order.
struct ConflictCase {
    const char *name;
    std::function<void(ScheduleChecks &, ScheduleEntity &)> setUp;
    std::vector<std::string> expected;
};

// Expected keys in keysOf form; all are questions except OUT_OF_BOUNDS, the only refusal.
const std::string ROOM_RESERVED = "ask WARNING_TITLE/ESC_ROOM_RESERVED";
const std::string TUTOR_BLOCKED = "ask WARNING_TITLE/ESC_TUTOR_BLOCKED";
const std::string GROUP_BLOCKED = "ask WARNING_TITLE/ESC_GROUP_BLOCKED";
const std::string ROOM_TAKEN = "ask WARNING_TITLE/ESC_ROOM_ALLOCATED";
const std::string TUTOR_TAKEN = "ask WARNING_TITLE/ESC_TUTOR_ALLOCATED";
const std::string GROUP_TAKEN = "ask WARNING_TITLE/ESC_GROUP_ALLOCATED";
const std::string OUT_OF_BOUNDS = "refuse ERROR_TITLE/ESC_OUT_OF_BOUNDS";

// The cases rely on these fixed slots being the records the probe refers to: its room, the tutor
// and group of turn part A1, and a tutor of another turn.
Room &roomA() { return roomArray[0]; }
Tutor &tutor1() { return tutorArray[0]; }
Tutor &tutor3() { return tutorArray[2]; }
Group &group1() { return groupArray[0]; }

} // namespace

TEST_F(ScheduleChecks, TableOfConflictCases)
{
    using S = ScheduleChecks;
    using E = ScheduleEntity;
    // As the case names read them, block takes (list, from week, to week, day, first unit, last
    // unit, code) and addLesson takes (turn part, room, day, start unit, duration, from week, to
    // week).
    const std::vector<ConflictCase> cases = {
        {"nothing in the way", [](S &, E &) {}, {}},
        // Room codes: 1 (regular students) leaves the room to the planner.
        {"room code 1", [](S &t, E &) { t.block(&roomA().reservations, 5, 10, 2, 8, 11, 1); }, {}},
        {"room code 2", [](S &t, E &) { t.block(&roomA().reservations, 5, 10, 2, 8, 11, 2); }, {ROOM_RESERVED}},
        {"room code 3", [](S &t, E &) { t.block(&roomA().reservations, 5, 10, 2, 8, 11, 3); }, {ROOM_RESERVED}},
        {"room code 4", [](S &t, E &) { t.block(&roomA().reservations, 5, 10, 2, 8, 11, 4); }, {ROOM_RESERVED}},
        {"room code at the last unit", [](S &t, E &) { t.block(&roomA().reservations, 1, 52, 2, 11, 11, 2); },
         {ROOM_RESERVED}},
        {"room code just after the run", [](S &t, E &) { t.block(&roomA().reservations, 1, 52, 2, 12, 12, 2); },
         {}},
        {"room code on another day", [](S &t, E &) { t.block(&roomA().reservations, 1, 52, 3, 8, 11, 4); }, {}},
        {"room of another lesson reserved", [](S &, E &) { roomArray[1].reservations.count = 0; }, {}},
        // A reservation period meeting the lesson's weeks only at a boundary week.
        {"period ending in the first week", [](S &t, E &) { t.block(&roomA().reservations, 1, 5, 2, 8, 8, 2); },
         {ROOM_RESERVED}},
        {"period ending the week before", [](S &t, E &) { t.block(&roomA().reservations, 1, 4, 2, 8, 8, 2); }, {}},
        {"period starting in the last week",
         [](S &t, E &) { t.block(&roomA().reservations, 10, 20, 2, 8, 8, 2); }, {ROOM_RESERVED}},
        {"period starting the week after", [](S &t, E &) { t.block(&roomA().reservations, 11, 20, 2, 8, 8, 2); },
         {}},
        // Every overlapping period is looked at, not only the first one.
        {"free period first, reserved one later",
         [](S &t, E &) {
             // This period covers weeks 1..6 but only unit 0, so it overlaps the weeks without
             // touching the units; the finding can come only from the second period.
             t.block(&roomA().reservations, 1, 6, 2, 0, 0, 2);
             t.block(&roomA().reservations, 7, 12, 2, 9, 9, 3);
         },
         {ROOM_RESERVED}},
        // Tutor codes: only 1 blocks; the wanted period 5 does not.
        {"tutor code 1", [](S &t, E &) { t.block(&tutor1().reservations, 5, 10, 2, 8, 11, 1); }, {TUTOR_BLOCKED}},
        {"tutor code 5 (wanted)", [](S &t, E &) { t.block(&tutor1().reservations, 5, 10, 2, 8, 11, 5); }, {}},
        {"tutor code 2", [](S &t, E &) { t.block(&tutor1().reservations, 5, 10, 2, 8, 11, 2); }, {}},
        {"tutor of another turn blocked", [](S &t, E &) { t.block(&tutor3().reservations, 5, 10, 2, 8, 11, 1); },
         {}},
        {"tutor blocked only at the boundary week",
         [](S &t, E &) { t.block(&tutor1().reservations, 10, 10, 2, 10, 10, 1); }, {TUTOR_BLOCKED}},
        // Group codes: any non-zero code blocks.
        {"group code 1", [](S &t, E &) { t.block(&group1().reservations, 5, 10, 2, 8, 11, 1); }, {GROUP_BLOCKED}},
        {"group code 2", [](S &t, E &) { t.block(&group1().reservations, 5, 10, 2, 8, 11, 2); }, {GROUP_BLOCKED}},
        {"group code 3", [](S &t, E &) { t.block(&group1().reservations, 5, 10, 2, 8, 11, 3); }, {GROUP_BLOCKED}},
        {"group code 4", [](S &t, E &) { t.block(&group1().reservations, 5, 10, 2, 8, 11, 4); }, {GROUP_BLOCKED}},
        {"group code 5", [](S &t, E &) { t.block(&group1().reservations, 5, 10, 2, 8, 11, 5); }, {GROUP_BLOCKED}},
        {"another group blocked", [](S &t, E &) { t.block(&groupArray[1].reservations, 5, 10, 2, 8, 11, 1); }, {}},
        // Other lessons of the same room: inclusive weeks, half-open units.
        {"room lesson touching after", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 12, 2, 5, 10); }, {}},
        {"room lesson touching before", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 6, 2, 5, 10); }, {}},
        {"room lesson overlapping by one unit at the end",
         [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 11, 2, 5, 10); }, {ROOM_TAKEN}},
        {"room lesson overlapping by one unit at the start",
         [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 7, 2, 5, 10); }, {ROOM_TAKEN}},
        {"room lesson in the weeks after", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 8, 4, 11, 15); }, {}},
        {"room lesson in the weeks before", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 8, 4, 1, 4); }, {}},
        {"room lesson sharing the last week", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 8, 4, 10, 15); },
         {ROOM_TAKEN}},
        {"room lesson sharing the first week", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 2, 8, 4, 1, 5); },
         {ROOM_TAKEN}},
        {"room lesson on another day", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_A, 3, 8, 4, 5, 10); }, {}},
        {"lesson in another room", [](S &t, E &) { t.addLesson(t.tpB1, ROOM_B, 2, 8, 4, 5, 10); }, {}},
        // The lesson itself (its own id) never conflicts.
        {"the lesson itself",
         [](S &t, E &probe) { probe.id = t.addLesson(t.tpA1, ROOM_A, 2, 8, 4, 1, 15); }, {}},
        // Tutors and groups meet in any room.
        {"tutor taken in another room",
         [](S &t, E &) { t.addLesson(t.tpC1, ROOM_B, 2, 10, 2, 1, 52); }, {TUTOR_TAKEN}},
        {"tutor taken by the other turn part of the turn",
         [](S &t, E &) { t.addLesson(t.tpA2, ROOM_B, 2, 8, 4, 5, 10); }, {TUTOR_TAKEN}},
        {"group taken by a turn part of another tutor",
         [](S &t, E &) {
             // B1 belongs to another tutor and meets in room B, so sharing group 1 is the only
             // overlap, and GROUP_TAKEN comes alone.
             AddToIntList(&t.tpB1->groups, GROUP_1);
             t.addLesson(t.tpB1, ROOM_B, 2, 8, 4, 5, 10);
         },
         {GROUP_TAKEN}},
        {"lesson whose turn part is gone", [](S &t, E &) { t.addLesson(t.tpA2, ROOM_B, 2, 8, 4, 5, 10);
                                                            // Slot 0 is the lesson just added, because each case
                                                            // starts empty; with an unknown turn part no tutor
                                                            // or group can be traced from it, and since it sits
                                                            // in room B nothing is found.
                                                            scheduleEntityArray[0].turn_part_id = 777; },
         {}},
        // Everything at once comes in the fixed order.
        {"every check hits",
         [](S &t, E &) {
             // One unit-8 reservation for each of room, tutor and group, plus another lesson of A1
             // in room A at week 5 with a different id, hit all six checks at once; expected lists
             // reservations first, then allocations.
             t.block(&roomA().reservations, 5, 10, 2, 8, 8, 2);
             t.block(&tutor1().reservations, 5, 10, 2, 8, 8, 1);
             t.block(&group1().reservations, 5, 10, 2, 8, 8, 1);
             t.addLesson(t.tpA1, ROOM_A, 2, 8, 2, 5, 5);
         },
         {ROOM_RESERVED, TUTOR_BLOCKED, GROUP_BLOCKED, ROOM_TAKEN, TUTOR_TAKEN, GROUP_TAKEN}},
        // Bounds of the day: refused at once, nothing else is looked at.
        {"ends at the last unit",
         [](S &, E &probe) {
             // Units 26..29 still fit, so 29 is the last unit the bounds check accepts.
             probe.units_in_day = 26;
             probe.duration = 4;
         },
         {}},
        {"ends after the last unit",
         [](S &t, E &probe) {
             // Units 20..31 pass unit 29; the room reservation at unit 20 would otherwise be a
             // finding, and its absence shows the refusal is returned alone.
             probe.units_in_day = 20;
             probe.duration = 12;
             t.block(&roomA().reservations, 5, 10, 2, 20, 20, 2);
         },
         {OUT_OF_BOUNDS}},
        {"no units", [](S &, E &probe) { probe.duration = 0; }, {OUT_OF_BOUNDS}},
        {"day after Saturday", [](S &, E &probe) { probe.day = 6; }, {OUT_OF_BOUNDS}},
    };
    for (const ConflictCase &c : cases) {
        // Labels any failed expectation with the case name, because every case runs inside this
        // one test.
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the global arrays are torn down and rebuilt before
        // each case; otherwise blocks and lessons from earlier cases would leak into later ones.
        TearDown();
        SetUp();
        // A fresh probe for each case, since some setUp functions change it, for example giving it
        // a stored lesson's id.
        ScheduleEntity lesson = probe();
        c.setUp(*this, lesson);
        EXPECT_EQ(keysOf(collectScheduleConflicts(&lesson)), c.expected);
    }
}

// findRoomConflict returns the array index of the first overlapping lesson in storage order, not
// its id.
TEST_F(ScheduleChecks, TheFirstConflictingLessonIsFound)
{
    // Room B, so the room search skips it; another tutor and another group, so the other searches
    // skip it too.
    addLesson(tpB1, ROOM_B, 2, 0, 2, 1, 52);
    int second = addLesson(tpB1, ROOM_A, 2, 9, 1, 7, 7);
    // Also overlaps the probe, but it is stored after the second lesson, so it is not the one
    // returned.
    addLesson(tpB1, ROOM_A, 2, 8, 4, 5, 10);
    ScheduleEntity lesson = probe();
    // The expected value is turned from an id into an index, because the finder reports positions
    // in scheduleEntityArray.
    EXPECT_EQ(findRoomConflict(&lesson), getScheduleIndexFromId(scheduleEntityArray, scheduleEntityCount, second));
    // All stored lessons belong to B1, whose tutor and group differ from A1's, so the tutor and
    // group searches find nothing.
    EXPECT_EQ(findTutorConflict(&lesson, nullptr), -1);
    EXPECT_EQ(findGroupConflict(&lesson, tpA1), -1);
}
