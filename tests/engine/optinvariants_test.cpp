// The optimiser never turns a year into a wrong timetable: hundreds of small
// years made to corner it (narrow tutor hours, few rooms, property needs,
// locked lessons, places reused from earlier weeks, Saturdays on and off,
// more teaching than the rooms hold), each run judged by the independent
// checker. Seeds are fixed, so a failure names the year that shows it.
#include "optfixture.h"

#include "bench/support/checker.h"

#include <array>
#include <cstdint>
#include <random>
#include <sstream>

namespace {

// A small random source of our own mapping, so a seed gives the same year
// with every standard library.
class StressRandom {
public:
    explicit StressRandom(std::uint32_t seed) : engine(seed) {}
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine;
};

constexpr int STRESS_WEEKS = 4;  // the years teach in weeks 1 to 4 only

class OptInvariants : public OptYear {
protected:
    // Every check the issue of a double-booked room asked for, with the year
    // named in the message.
    static void expectSound(const TimetableCheck &check, const std::string &what)
    {
        EXPECT_EQ(check.roomDoubleBookings, 0) << what;
        EXPECT_EQ(check.tutorDoubleBookings, 0) << what;
        EXPECT_EQ(check.groupDoubleBookings, 0) << what;
        EXPECT_EQ(check.sameDayTurnPart, 0) << what;
        EXPECT_EQ(check.blockedCells, 0) << what;
        EXPECT_EQ(check.closedUnits, 0) << what;
        EXPECT_EQ(check.saturdayLessons, 0) << what;
        EXPECT_EQ(check.lockedMissing, 0) << what;
        EXPECT_EQ(check.lockedAdded, 0) << what;
    }

    // A grid where the given code covers every cell but the open ones.
    static WeekGrid blockedExcept(int code, const std::vector<std::array<int, 3>> &open)
    {
        WeekGrid grid;
        for (int d = 0; d < GRID_DAYS; d++)
            for (int u = 0; u < GRID_UNITS; u++)
                grid.codes[d][u] = code;
        for (const auto &[day, from, to] : open)
            for (int u = from; u <= to; u++)
                grid.codes[day][u] = GRID_FREE;
        return grid;
    }

    // One random year of the stress family; `seed` decides everything.
    static void makeStressYear(std::uint32_t seed)
    {
        StressRandom random(seed);
        // Half the years are crowded: small groups that compete for a few
        // hours of one day, one-hour lessons, a tutor for nearly every turn.
        const bool crowded = random.chance(50);
        // Hours open to new lessons: sometimes one band, sometimes primary
        // inside a wider secondary band, sometimes up to the day's end.
        secondaryFromUnit = random.between(0, 4);
        primaryFromUnit = secondaryFromUnit + random.between(0, 3);
        primaryToUnit = primaryFromUnit + random.between(2, 9);
        secondaryToUnit = random.chance(15) ? GRID_UNITS - 1 : primaryToUnit + random.between(0, 5);
        genSaturdays = random.chance(40) ? 1 : 0;
        optIterations = random.between(3, 14);
        deviationPercent = random.chance(30) ? random.between(5, 40) : 0;

        int properties = random.below(4);
        std::vector<int> propertyIds;
        for (int p = 0; p < properties; p++)
            propertyIds.push_back(addRoomProperty(("P" + std::to_string(p + 1)).c_str()));

        std::vector<int> rooms;
        int roomTotal = random.between(1, 5);
        for (int r = 0; r < roomTotal; r++) {
            std::vector<int> have;
            for (int id : propertyIds)
                if (random.chance(50))
                    have.push_back(id);
            int id = addRoom(random.between(8, 40), {}, random.chance(15) ? 1 : 0);
            Room &room = roomArray[roomCount - 1];
            for (int p : have)
                AddToIntList(&room.room_properties, p);
            if (random.chance(30)) {
                // A reservation of any code keeps new lessons out.
                WeekGrid grid;
                int day = random.below(GRID_DAYS), from = random.between(0, 20);
                for (int u = from; u < from + random.between(1, 8) && u < GRID_UNITS; u++)
                    grid.codes[day][u] = random.between(1, 4);
                int week = random.between(1, STRESS_WEEKS);
                insertPeriodGrid(&room.reservations, week, random.between(week, STRESS_WEEKS), &grid);
            }
            rooms.push_back(id);
        }

        // Tutors mostly blocked, free in a few narrow windows; some wanted
        // periods (code 5), which never block.
        // Half the years teach on few days: the tutors' windows share them,
        // so lessons of one group compete for the same hours.
        std::vector<int> teachingDays;
        for (int d = 0; d < GRID_DAYS; d++)
            teachingDays.push_back(d);
        if (crowded)
            teachingDays = {random.below(5)};
        auto makeTutor = [&]() {
            int id = addTutor();
            Tutor &tutor = tutorArray[tutorCount - 1];
            if (random.chance(85)) {
                std::vector<std::array<int, 3>> open;
                for (int w = random.between(1, crowded ? 1 : 3); w > 0; w--) {
                    int from = secondaryFromUnit + random.between(0, 6);
                    int day = teachingDays[random.below(static_cast<int>(teachingDays.size()))];
                    open.push_back({day, from, from + random.between(1, crowded ? 3 : 5)});
                }
                WeekGrid grid = blockedExcept(GRID_BLOCKED, open);
                if (random.chance(30))
                    grid.codes[open[0][0]][open[0][1]] = GRID_WANTED;
                int last = random.chance(70) ? STRESS_WEEKS : random.between(1, STRESS_WEEKS);
                insertPeriodGrid(&tutor.reservations, 1, last, &grid);
            }
            return id;
        };
        std::vector<int> tutors;
        int tutorTotal = random.between(2, 7);
        for (int t = 0; t < tutorTotal; t++)
            tutors.push_back(makeTutor());
        // In a crowded year most turns have a tutor of their own, so what
        // keeps a lesson out is its groups and rooms, which repair works on.
        auto tutorOfTurn = [&]() { return crowded && random.chance(70) ? makeTutor() : tutors[random.below(tutorTotal)]; };

        std::vector<int> groups;
        int groupTotal = crowded ? random.between(2, 4) : random.between(2, 6);
        for (int g = 0; g < groupTotal; g++) {
            int id = addGroup(crowded ? random.between(3, 8) : random.between(3, 30));
            Group &group = groupArray[groupCount - 1];
            if (random.chance(30)) {
                // Code 1 keeps the optimiser out, code 2 does not.
                WeekGrid grid;
                int day = random.below(5), from = random.between(0, 10);
                int code = random.chance(60) ? GRID_BLOCKED : GRID_PART_TIME;
                for (int u = from; u < from + random.between(2, 10) && u < GRID_UNITS; u++)
                    grid.codes[day][u] = code;
                insertPeriodGrid(&group.reservations, random.between(1, 2), STRESS_WEEKS, &grid);
            }
            groups.push_back(id);
        }

        static const char *const hoursTexts[] = {"1", "2", "1+1", "2+1", "3", "1+1+1", "2+2", "4", "1+2"};
        int courseTotal = crowded ? random.between(4, 10) : random.between(3, 12);
        for (int c = 0; c < courseTotal; c++) {
            bool modular = random.chance(10);
            Course *course = addCourse(modular ? MODULAR_COURSE : SEMESTER_COURSE, random.chance(20) ? 1 : 0);
            int parts = crowded ? 1 : random.between(1, 2);
            for (int k = 0; k < parts; k++) {
                // Most parts run on from week 1 or 2, so later weeks reuse
                // the places earlier weeks found.
                int from = random.chance(70) ? random.between(1, 2) : random.between(1, STRESS_WEEKS);
                int to = random.chance(70) ? STRESS_WEEKS : random.between(from, STRESS_WEEKS);
                std::initializer_list<int> none = {};
                const char *hours = crowded && random.chance(80) ? "1" : hoursTexts[random.below(9)];
                CoursePart *part = addPart(course, from, to, hours, none);
                if (!propertyIds.empty() && random.chance(35))
                    AddToIntList(&part->prerequisites, propertyIds[random.below(static_cast<int>(propertyIds.size()))]);
                int turns = crowded ? 1 : random.between(1, 2);
                for (int t = 0; t < turns; t++) {
                    int fixedRoom = random.chance(12) ? rooms[random.below(roomTotal)] : 0;
                    Turn *turn = addTurn(part, {tutorOfTurn()}, fixedRoom);
                    if (random.chance(20))
                        AddToIntList(&turn->tutors, tutors[random.below(tutorTotal)]);
                    int turnParts = crowded ? 1 : random.between(1, 2);
                    for (int p = 0; p < turnParts; p++) {
                        TurnPart *tp = addTurnPart(turn, {groups[random.below(groupTotal)]});
                        if (random.chance(35))
                            AddToIntList(&tp->groups, groups[random.below(groupTotal)]);
                        if (random.chance(10)) {
                            tp->use_cust_stud_num = 1;
                            tp->actual_students = random.between(5, 45);
                        }
                        // Locked lessons, anywhere on the grid and in any
                        // room: the planner's own choice, kept as it is.
                        if (random.chance(modular ? 80 : 25)) {
                            Simple s{course, part, turn, tp};
                            int day = random.below(GRID_DAYS), duration = random.between(1, 4);
                            int unit = random.between(0, GRID_UNITS - duration);
                            int week = random.between(from, to);
                            addLesson(s, rooms[random.below(roomTotal)], day, unit, duration, week,
                                      random.between(week, to), 1);
                        }
                    }
                }
            }
        }
    }

    // A year in the likeness of the one that double-booked a room (see the
    // test below), moved to a random day and hour, with random rooms, weeks
    // and a few more lessons around it: a lesson from week 1 that later
    // weeks keep and repair has to move, and more lessons than the day's
    // narrow tutor windows can take.
    static void makeKeptPlaceYear(std::uint32_t seed)
    {
        StressRandom random(seed);
        int shift = random.between(0, 4);
        primaryFromUnit = secondaryFromUnit = random.between(0, shift);
        primaryToUnit = secondaryToUnit = shift + random.between(7, 10);
        genSaturdays = random.chance(30) ? 1 : 0;
        optIterations = random.between(3, 12);
        int a = addRoomProperty("A");
        int rooms = random.between(2, 4);
        for (int r = 0; r < rooms; r++)
            addRoom(10 * (r + 1), {a});
        int gp = addGroup(5), g2 = addGroup(5), h = addGroup(5);
        int day = random.below(5);
        int lastWeek = random.between(2, 3);
        struct Role {
            int from, to, firstWeek, group, other, needsA;
        };
        std::vector<Role> roles = {{0, 3, 1, gp, 0, 0}, {2, 5, 2, g2, h, 1}, {2, 3, 2, g2, 0, 0},
                                   {0, 1, 2, gp, 0, 0}, {2, 3, 2, h, 0, 0}};
        const int groups[] = {gp, g2, h};
        for (int extra = random.between(0, 3); extra > 0; extra--) {
            int from = random.between(0, 4);
            roles.push_back({from, from + random.between(1, 3), random.between(1, 2), groups[random.below(3)], 0,
                             random.chance(30) ? 1 : 0});
        }
        for (const Role &role : roles) {
            int tutor = addTutor();
            WeekGrid grid = blockedExcept(GRID_BLOCKED, {{day, role.from + shift, role.to + shift}});
            insertPeriodGrid(&tutorArray[tutorCount - 1].reservations, 1, lastWeek, &grid);
            Simple s = addSimpleCourse(role.firstWeek, lastWeek, "1", {tutor}, {role.group});
            if (role.other)
                AddToIntList(&s.turnPart->groups, role.other);
            if (role.needsA)
                AddToIntList(&s.part->prerequisites, a);
        }
    }

    // Runs the optimiser on the open year and checks it; the checker's
    // verdict for the record. The benchmark's bound of the units no run
    // can place must never pass what this run missed.
    static TimetableCheck runAndCheck(unsigned seed)
    {
        std::vector<ScheduleEntity> before = snapshotLessons();
        MissingBound bound = missingUnitsBound(deviationPercent);
        OptRunResult result;
        EXPECT_EQ(runWithSeed(seed, &result), OPT_RUN_COMPLETED);
        TimetableCheck check = checkTimetable(before);
        EXPECT_LE(bound.total, check.missingUnits);
        return check;
    }
};

} // namespace

// Mon-Fri, units 0-7, five tutors blocked but for a few Tuesday units in
// weeks 1 and 2. Week 1 places C1 on Tuesday at 0; week 2 keeps that place,
// repair moves C1 to let C4 in, and the leftover step used to put C5 into
// the room and time C1 had moved to.
TEST_F(OptInvariants, TheYearThatDoubleBookedARoomStaysSound)
{
    primaryFromUnit = secondaryFromUnit = 0;
    primaryToUnit = secondaryToUnit = 7;
    genSaturdays = 0;
    int a = addRoomProperty("A");
    int room10 = addRoom(10, {a});
    addRoom(20, {a});
    addRoom(30, {a});
    int gp = addGroup(5), g2 = addGroup(5), h = addGroup(5);
    struct Window {
        int from, to;
    };
    const Window windows[] = {{0, 3}, {2, 5}, {2, 3}, {0, 1}, {2, 3}};
    std::vector<int> tutors;
    for (const Window &w : windows) {
        tutors.push_back(addTutor());
        WeekGrid grid = blockedExcept(GRID_BLOCKED, {{1, w.from, w.to}});
        ASSERT_EQ(insertPeriodGrid(&tutorArray[tutorCount - 1].reservations, 1, 2, &grid), 0);
    }
    addSimpleCourse(1, 2, "1", {tutors[0]}, {gp});
    addSimpleCourse(2, 2, "1", {tutors[1]}, {g2, h}, 0, {a});
    addSimpleCourse(2, 2, "1", {tutors[2]}, {g2});
    addSimpleCourse(2, 2, "1", {tutors[3]}, {gp});
    addSimpleCourse(2, 2, "1", {tutors[4]}, {h});

    for (unsigned seed = 1; seed <= 20; seed++) {
        SCOPED_TRACE(seed);
        scheduleEntityCount = 0;
        TimetableCheck check = runAndCheck(seed);
        expectSound(check, "the double-booked year, seed " + std::to_string(seed));
        // Nothing shares the 10-seat room on Tuesday in week 2.
        std::uint32_t taken = 0;
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &l = scheduleEntityArray[i];
            if (l.room_id != room10 || l.day != 1 || l.fromWeek > 2 || l.toWeek < 2)
                continue;
            std::uint32_t run = ((1u << l.duration) - 1) << l.units_in_day;
            EXPECT_EQ(taken & run, 0u) << "course " << l.course_id << " at unit " << l.units_in_day;
            taken |= run;
        }
    }
}

// Several hundred random years of the stress family.
TEST_F(OptInvariants, StressedYearsBreakNoRuleAndKeepLockedLessons)
{
    constexpr std::uint32_t YEARS = 400;
    long lessonsPlaced = 0, planned = 0, missing = 0;
    int failures = 0;
    for (std::uint32_t seed = 1; seed <= YEARS && failures < 5; seed++) {
        freeWeekItems();
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        makeStressYear(seed);
        std::ostringstream what;
        what << "stress year " << seed << " (rooms " << roomCount << ", tutors " << tutorCount << ", groups "
             << groupCount << ", saturdays " << genSaturdays << ")";
        TimetableCheck check = runAndCheck(seed * 7919u);
        expectSound(check, what.str());
        if (check.hardViolations() > 0 || !check.lockedUnchanged())
            failures++;
        lessonsPlaced += check.newLessonWeeks;
        planned += check.plannedUnits;
        missing += check.missingUnits;
    }
    for (std::uint32_t seed = 1; seed <= YEARS && failures < 5; seed++) {
        freeWeekItems();
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        makeKeptPlaceYear(seed);
        TimetableCheck check = runAndCheck(seed * 104729u);
        expectSound(check, "kept-place year " + std::to_string(seed));
        if (check.hardViolations() > 0 || !check.lockedUnchanged())
            failures++;
    }
    // The family must give the optimiser real work and leave it short of
    // room, or it proves nothing.
    EXPECT_GT(lessonsPlaced, 2000);
    EXPECT_GT(missing, 0);
    EXPECT_LT(missing, planned);
}

// A turn part that names a group twice (and a turn that names a tutor twice)
// gives one lesson, not a clash with itself; a second lesson at that time
// is still one clash of each.
TEST_F(OptInvariants, TheCheckerCountsNoLessonAgainstItself)
{
    int room = addRoom(30), other = addRoom(30);
    int group = addGroup(10), tutor = addTutor();
    Simple s = addSimpleCourse(1, 1, "1", {tutor, tutor}, {group, group});
    addLesson(s, room, 0, 2, 2, 1, 1, 0);
    TimetableCheck alone = checkTimetable({});
    EXPECT_EQ(alone.groupDoubleBookings, 0);
    EXPECT_EQ(alone.tutorDoubleBookings, 0);
    EXPECT_EQ(alone.roomDoubleBookings, 0);

    addLesson(s, other, 0, 3, 2, 1, 1, 0);
    TimetableCheck pair = checkTimetable({});
    EXPECT_EQ(pair.groupDoubleBookings, 1);
    EXPECT_EQ(pair.tutorDoubleBookings, 1);
    EXPECT_EQ(pair.roomDoubleBookings, 0);
}

// The shortcuts the optimiser takes for speed (indexes, passes with nothing
// to place, rounds that placed nothing) give the very timetable the plain
// scans give, seed for seed, on both families of years.
TEST_F(OptInvariants, ShortcutsGiveTheSameTimetablesAsThePlainScans)
{
    for (std::uint32_t seed = 1; seed <= 60; seed++) {
        std::vector<ScheduleEntity> results[2];
        for (int plain = 0; plain < 2; plain++) {
            freeWeekItems();
            freeDataModel();
            allocDataModel();
            setDefaultMiscSettings();
            if (seed % 3 == 0)
                makeKeptPlaceYear(seed);
            else
                makeStressYear(seed);
            optReferenceMode = plain;
            ASSERT_EQ(runWithSeed(seed * 31u), OPT_RUN_COMPLETED);
            results[plain] = lessons();
        }
        optReferenceMode = 0;
        EXPECT_TRUE(sameLessons(results[0], results[1])) << "year " << seed;
    }
}
