/*
 * Builds a synthetic school year in the program's global arrays from a size and a seed.
 * generateYear clamps the sizes to the capacities, clears the year and sets defaults. It then
 * builds rooms, tutors, programmes, branches and groups, courses with their parts, turns and turn
 * parts, and students in that order, because each step reads what the earlier ones made. Last, it
 * places lessons with a LessonPlacer in passes of falling strictness. One YearRandom is drawn in a
 * fixed order throughout, so a seed always gives the same year, and the summary reports the counts
 * actually made.
 */
#include "yeargen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/memory.h"
#include "model/options.h"
#include "model/records.h"
#include "names.h"
#include "placer.h"

namespace {

// Also the limit that generateYear clamps the asked course count to and the count that
// capacityYearSize asks for.
constexpr int COURSE_CAPACITY = 800;  // the size courseMap is made for

// Indexed modulo its length, so programmes beyond its count reuse the names.
const char *const programFields[] = {
    "Računalništvo in informatika", "Kemijsko inženirstvo", "Matematika", "Fizika", "Biologija",
    "Elektrotehnika", "Strojništvo", "Gradbeništvo", "Arhitektura", "Geodezija", "Farmacija",
    "Živilstvo", "Gozdarstvo", "Ekonomija", "Psihologija", "Sociologija", "Pedagogika", "Geografija",
    "Zgodovina", "Filozofija", "Slovenistika", "Anglistika", "Germanistika", "Muzikologija", "Oblikovanje",
    "Metalurgija", "Geologija", "Agronomija", "Veterina", "Kineziologija", "Logistika",
};

// A course name is a random prefix, a random subject and the number c / 20 + 1, so names can
// repeat while numbers grow every 20 courses.
const char *const subjects[] = {
    "matematike", "fizike", "kemije", "programiranja", "statistike", "mehanike", "termodinamike",
    "elektronike", "biokemije", "ekologije", "ekonomike", "prava", "slovenščine", "angleščine",
    "podatkovnih baz", "omrežij", "optimizacije", "numeričnih metod", "materialov", "varnosti",
};
const char *const coursePrefixes[] = {"Osnove", "Uvod v študij", "Izbrana poglavja iz", "Seminar iz",
                                      "Praktikum iz", "Metode"};

// fillPropertyList gives these ids 1 to 8 in order, so the numbers rooms and parts use below mean:
// 1 projector, 2 computers, 3 chemistry lab, 4 fume cupboard, 5 sound system, 6 smart board.
const char *const roomPropertyNames[] = {"projektor", "računalniki", "kemijski laboratorij", "digestorij",
                                         "ozvočenje", "pametna tabla", "videokonferenca", "dostop za invalide"};
// Also the keys of a course's part map in addPart, so a course has at most one part of each type.
enum { LECTURE = 1, TUTORIAL = 2, LAB = 3 };  // generatedExecutionTypes

template <std::size_t N>
int countOf(const char *const (&)[N])
{
    return static_cast<int>(N);
}

// The surname is drawn before the first name; changing that order changes every year a seed makes.
std::string fullName(YearRandom &random, std::string *surname)
{
    *surname = cp1250(generatedSurnames[random.below(generatedSurnameCount)]);
    return cp1250(generatedFirstNames[random.below(generatedFirstNameCount)]);
}

void makeRooms(const YearSize &size, YearRandom &random)
{
    roomCount = 0;
    for (int i = 0; i < size.rooms; i++) {
        Room *room = &roomArray[roomCount++];
        initRoom(room);
        room->id = i + 1;
        // In each ten rooms there is one lecture hall, three S rooms, two computer rooms, one
        // strict laboratory and three V rooms. The laboratory's strict flag keeps it, in the
        // strict pass, for parts that ask for both of its properties.
        int kind = i % 10;
        char name[32];
        if (kind == 0) {
            std::snprintf(name, sizeof name, "P%d predavalnica", i + 1);
            room->num_of_seats = random.between(120, 220);
            AddToIntList(&room->room_properties, 1);
            AddToIntList(&room->room_properties, 5);
        } else if (kind <= 3) {
            std::snprintf(name, sizeof name, "S%d", i + 1);
            room->num_of_seats = random.between(50, 100);
            AddToIntList(&room->room_properties, 1);
        } else if (kind <= 5) {
            std::snprintf(name, sizeof name, "R%d računalniška", i + 1);
            room->num_of_seats = random.between(24, 40);
            AddToIntList(&room->room_properties, 1);
            AddToIntList(&room->room_properties, 2);
        } else if (kind == 6) {
            std::snprintf(name, sizeof name, "L%d laboratorij", i + 1);
            room->num_of_seats = random.between(16, 30);
            AddToIntList(&room->room_properties, 3);
            AddToIntList(&room->room_properties, 4);
            room->strict = 1;
        } else {
            std::snprintf(name, sizeof name, "V%d", i + 1);
            room->num_of_seats = random.between(25, 45);
            if (random.chance(50))
                AddToIntList(&room->room_properties, 6);
        }
        setFixedText(room->name, cp1250(name));
        // Code 2 is among the codes 1 to 4 that the placer treats as blocked for rooms.
        if (random.chance(25)) {
            WeekGrid grid = blockGrid(4, 20, 29, 2);  // Friday afternoons for part-time students
            insertPeriodGrid(&room->reservations, 1, 52, &grid);
        }
        // Notes go into the comments list, not the reservations, so they never block placement.
        if (random.chance(10)) {
            WeekGrid grid;
            grid.notes[random.below(5)][random.between(2, 20)] = cp1250("Servis opreme");
            insertPeriodGrid(&room->comments, random.between(1, 30), random.between(31, 52), &grid);
        }
    }
}

void makeTutors(const YearSize &size, YearRandom &random)
{
    tutorCount = 0;
    for (int i = 0; i < size.tutors; i++) {
        Tutor *tutor = &tutorArray[tutorCount++];
        initTutor(tutor);
        tutor->id = i + 1;
        std::string surname;
        setFixedText(tutor->name, fullName(random, &surname));
        setFixedText(tutor->surname, surname);
        // Tutor ids are i+1; the code T001 etc. goes to about 70% of tutors.
        if (random.chance(70)) {
            char code[16];
            std::snprintf(code, sizeof code, "T%03d", i + 1);
            tutor->code = std::string(code);
        }
        if (size.rooms > 0 && random.chance(10))
            tutor->default_room = random.between(1, size.rooms);
        // A block with code 1, the one code the placer honours for tutors, on one weekday from
        // unit 0 or 12 to unit 11 or 29, for all 52 weeks.
        if (random.chance(25)) {
            int day = random.below(5);
            WeekGrid grid = blockGrid(day, random.chance(50) ? 0 : 12, random.chance(50) ? 11 : 29, 1);
            insertPeriodGrid(&tutor->reservations, 1, 52, &grid);
        }
        if (random.chance(5)) {
            WeekGrid grid;
            grid.notes[random.below(5)][random.between(4, 20)] = cp1250("Govorilne ure");
            insertPeriodGrid(&tutor->comments, 1, 15, &grid);
        }
    }
}

void makePrograms(const YearSize &size)
{
    // Slot 0 is the entry with id 0 used for "no study programme", so real programmes start at
    // index 1 and studyProgramCount counts this entry too.
    StudyProgram *none = &studyProgramArray[0];
    initStudyProgram(none);
    none->id = 0;
    setFixedText(none->name, cp1250("Brez študijskega programa"));
    none->years = 4;
    studyProgramCount = 1;
    for (int i = 0; i < size.programs; i++) {
        StudyProgram *program = appendStudyProgram(studyProgramArray, studyProgramCount);
        if (!program)
            break;
        setFixedText(program->name, cp1250(programFields[i % countOf(programFields)]));
        // Every third programme (i = 2, 5, 8, ...) lasts two years, the others three.
        program->years = i % 3 == 2 ? 2 : 3;
        char code[16];
        std::snprintf(code, sizeof code, "P%02d", i + 1);
        program->code = std::string(code);
    }
}

// Branches cycle through every (programme, year) pair; each full cycle starts a new round.
void makeBranchesAndGroups(const YearSize &size, YearRandom &random)
{
    // Every year of every programme gets branches in turn.
    std::vector<std::pair<int, int>> programYears;  // programme index, year
    for (int p = 1; p < studyProgramCount; p++)
        for (int y = 1; y <= studyProgramArray[p].years; y++)
            programYears.emplace_back(p, y);
    // With no real programme, every branch falls on entry 0 with year 1 and code "X".
    if (programYears.empty())
        programYears.emplace_back(0, 1);

    branchCount = 0;
    for (int b = 0; b < size.branches; b++) {
        auto [p, y] = programYears[static_cast<size_t>(b) % programYears.size()];
        // With 6 pairs, branch b = 7 takes pair 1 in round 1, so its code gets the suffix "-B" and
        // its name ", smer 2".
        int round = b / static_cast<int>(programYears.size());
        Branch *branch = &branchArray[branchCount++];
        initBranch(branch);
        branch->id = b + 1;
        branch->program_id = studyProgramArray[p].id;
        branch->year = y;
        branch->order = b + 1;
        std::string code = p > 0 ? *studyProgramArray[p].code : std::string("X");
        if (round > 0)
            code += std::string("-") + static_cast<char>('A' + round % 26);
        std::string name = std::string(studyProgramArray[p].name) + ", " + std::to_string(y) + ". letnik";
        if (round > 0)
            name += ", smer " + std::to_string(round + 1);
        setFixedText(branch->code, code);
        setFixedText(branch->name, name);
    }

    groupCount = 0;
    for (int g = 0; g < size.groups && branchCount > 0; g++) {
        // Groups are spread evenly over the branches in order. For 10 groups and 4 branches, g * 4
        // / 10 gives branches 0,0,0,1,1,2,2,2,3,3. The product is taken as long to avoid int
        // overflow.
        Branch *branch = &branchArray[static_cast<long>(g) * branchCount / size.groups];
        Group *group = &groupArray[groupCount++];
        initGroup(group);
        group->id = g + 1;
        group->branch_id = branch->id;
        group->size = random.between(15, 35);
        branch->groups++;
        char name[48];
        // The letter comes from the branch's running group count, giving names like "P01 1-a",
        // "P01 1-b".
        std::snprintf(name, sizeof name, "%s %d-%c", branch->code, branch->year, 'a' + (branch->groups - 1) % 26);
        setFixedText(group->name, name);
        if (random.chance(10))
            setFixedText(group->note, cp1250("izredni"));
        if (random.chance(10)) {
            // A code-1 block on day 2 for weeks 1 to 15; the placer treats any non-zero group code
            // as blocked.
            WeekGrid grid = blockGrid(2, 20, 29, 1);  // Wednesday afternoon: sports
            insertPeriodGrid(&group->reservations, 1, 15, &grid);
        }
    }
}

void makeCourses(const YearSize &size, YearRandom &random)
{
    freeAllCourses();
    TreeIds ids;
    // Lecturers come from the first 40% of tutors (at least one); for 50 tutors, the first 20.
    // Assistants may be any tutor. With no tutors both give id 0, and addTurn then adds no tutor.
    int lecturers = std::max(1, tutorCount * 2 / 5);
    auto lecturer = [&]() { return tutorCount ? tutorArray[random.below(lecturers)].id : 0; };
    auto assistant = [&]() { return tutorCount ? tutorArray[random.below(tutorCount)].id : 0; };
    for (int c = 0; c < size.courses; c++) {
        Course *course = allocCourse(c + 1);
        char name[96];
        std::snprintf(name, sizeof name, "%s %s %d", coursePrefixes[random.below(countOf(coursePrefixes))],
                      subjects[random.below(countOf(subjects))], c / countOf(subjects) + 1);
        course->name = cp1250(name);
        if (random.chance(70)) {
            char code[16];
            std::snprintf(code, sizeof code, "C%04d", c + 1);
            course->code = std::string(code);
        }
        course->type = random.chance(5) ? MODULAR_COURSE : SEMESTER_COURSE;
        course->selectable = random.chance(15);
        course->order = c + 1;

        std::vector<int> groups;
        if (branchCount > 0) {
            // Courses cycle through the branches, and the course takes all groups of its branch.
            const Branch &first = branchArray[c % branchCount];
            AddToIntList(&course->branches, first.id);
            groups = groupsOfBranch(first.id);
            // The 25% draw happens only when there are branches; the first matching branch found
            // is the one added.
            if (random.chance(25)) {
                // A second branch of the same programme and year shares the course.
                for (int b = 0; b < branchCount; b++) {
                    const Branch &other = branchArray[b];
                    if (other.id != first.id && other.program_id == first.program_id && other.year == first.year) {
                        AddToIntList(&course->branches, other.id);
                        std::vector<int> more = groupsOfBranch(other.id);
                        groups.insert(groups.end(), more.begin(), more.end());
                        break;
                    }
                }
            }
        }

        // Each full cycle of courses over the branches switches semester. With 4 branches, courses
        // 0 to 3 run in weeks 1 to 15 and courses 4 to 7 in weeks 21 to 35.
        bool winter = (c / std::max(1, branchCount)) % 2 == 0;
        int from = winter ? 1 : 21, to = winter ? 15 : 35;
        // A modular course runs four weeks, starting in weeks 2 to 11 or 22 to 31.
        if (course->type == MODULAR_COURSE) {
            from = random.between(winter ? 2 : 22, winter ? 11 : 31);
            to = from + 3;
        }
        static const char *const weeklyLectureHours[] = {"2", "3", "2+1", "2+2"};
        // A modular lecture gets "16" as one total, stored for week 0 by addPart; a semester
        // lecture gets one weekly text for every week.
        const char *lectureHours = course->type == MODULAR_COURSE ? "16" : weeklyLectureHours[random.below(4)];

        CoursePart *lecture = addPart(course, LECTURE, from, to, lectureHours);
        if (random.chance(50))
            AddToIntList(&lecture->prerequisites, 1);
        Turn *turn = addTurn(lecture, ids, lecturer());
        if (roomCount > 0 && random.chance(10))
            turn->room_id = roomArray[random.below(roomCount)].id;
        TurnPart *all = addTurnPart(turn, ids, groups);
        // A lecture with no groups gets a custom head count of 20 to 60 so it still needs seats.
        if (groups.empty()) {
            all->use_cust_stud_num = 1;
            all->actual_students = random.between(20, 60);
        }

        // The short-circuit means the 80% draw happens only for semester courses, which keeps the
        // random stream tied to the course types.
        if (course->type == SEMESTER_COURSE && random.chance(80)) {
            CoursePart *tutorial = addPart(course, TUTORIAL, from, to, random.chance(50) ? "1" : "2");
            if (groups.empty()) {
                TurnPart *tp = addTurnPart(addTurn(tutorial, ids, assistant()), ids, {});
                tp->use_cust_stud_num = 1;
                tp->actual_students = 25;
            }
            for (int g : groups)
                addTurnPart(addTurn(tutorial, ids, assistant()), ids, {g});
        }
        // Labs need groups: each group gets its own turn, split into two turn parts of half the
        // group.
        if (course->type == SEMESTER_COURSE && random.chance(40) && !groups.empty()) {
            // Labs skip the first and last week of the part's range and ask for property 2 or 3.
            CoursePart *lab = addPart(course, LAB, from + 1, to - 1, "2");
            AddToIntList(&lab->prerequisites, random.chance(50) ? 2 : 3);
            for (int g : groups) {
                Turn *labTurn = addTurn(lab, ids, assistant());
                const Group *group = getGroupById(g);
                for (int half = 1; half <= 2; half++) {
                    TurnPart *tp = addTurnPart(labTurn, ids, {g});
                    std::string display = std::string(group->name) + "/" + std::to_string(half);
                    tp->display_name = display;
                    tp->use_cust_stud_num = 1;
                    // Half 1 gets the extra student of an odd group. Size 25 gives (25+1)/2 = 13
                    // and (25+0)/2 = 12.
                    tp->actual_students = (group->size + 2 - half) / 2;
                }
            }
        }
        // Courses are keyed by id in courseMap, which placeLessons and makeStudents later visit.
        AddElement(&courseMap, course->id, course);
    }
}

void makeStudents(const YearSize &size, YearRandom &random)
{
    // Courses of each branch, for enrolment.
    std::unordered_map<int, std::vector<const Course *>> coursesOfBranch;
    visitCourses([&](const Course *course) {
        for (int b = 0; b < course->branches.count; b++)
            coursesOfBranch[course->branches.items[b]].push_back(course);
    });
    studentCount = 0;
    for (int i = 0; i < size.students; i++) {
        Student *student = &studentArray[studentCount++];
        initStudent(student);
        student->id = i + 1;
        std::string surname;
        setFixedText(student->name, fullName(random, &surname));
        setFixedText(student->surname, surname);
        student->enrol_num = 63250000 + i + 1;
        Branch *branch = nullptr;
        // Students go round-robin over the groups, or over the branches when there are none.
        if (groupCount > 0) {
            const Group &group = groupArray[i % groupCount];
            AddToIntList(&student->group_id, group.id);
            branch = getBranchById(branchArray, branchCount, group.branch_id);
        } else if (branchCount > 0) {
            branch = &branchArray[i % branchCount];
        }
        // A student without a branch is still counted but gets no code, year or courses.
        if (!branch)
            continue;
        branch->students++;
        setFixedText(student->code, branch->code);
        student->year = branch->year;
        // Every compulsory course of the branch and about 40% of its elective ones; the 40% draw
        // happens only for electives.
        for (const Course *course : coursesOfBranch[branch->id])
            if (!course->selectable || random.chance(40))
                AddToIntList(&student->course_id, course->id);
    }
}

// One lesson to place: a turn part, its week range and its length in units.
struct Demand {
    const TurnPart *turnPart;
    int fromWeek, toWeek, duration;
};

void placeLessons(const YearSize &size, YearRandom &random, YearSummary &summary)
{
    scheduleEntityCount = 0;
    std::vector<Demand> whole;
    long weeks = 0;
    visitCourseParts([&](const CoursePart *part) {
        // Only the first entry of the hours text is read. A modular part gets two lessons of two
        // hours each, whatever its total.
        const char *hours = part->dur_str.count ? part->dur_str.entries[0].hours : nullptr;
        std::vector<int> lengths =
            part->course->type == MODULAR_COURSE ? std::vector<int>{2, 2} : splitHoursText(hours);
        visitMapElements<const Turn>(part->turns, [&](const Turn *turn) {
            visitMapElements<const TurnPart>(turn->turnParts, [&](const TurnPart *turnPart) {
                summary.turnParts++;
                for (int hoursLength : lengths) {
                    // Units are half hours, so an hours length becomes twice as many units; weeks
                    // sums every demand's week count.
                    whole.push_back({turnPart, part->fromWeek, part->toWeek, 2 * hoursLength});
                    weeks += part->toWeek - part->fromWeek + 1;
                }
            });
        });
    });
    if (size.lessons <= 0 || whole.empty())
        return;
    // Cut the teaching weeks into runs so that the asked number of lessons
    // comes out (a planner splits a course's weeks the same way when rooms
    // change during the semester).
    int run = static_cast<int>(std::max<long>(1, weeks / size.lessons));
    // Each demand is cut into runs of `run` weeks. For example, with run 4, weeks 1 to 15 give
    // 1-4, 5-8, 9-12 and 13-15.
    std::vector<Demand> pieces;
    for (const Demand &d : whole)
        for (int from = d.fromWeek; from <= d.toWeek; from += run)
            pieces.push_back({d.turnPart, from, std::min(d.toWeek, from + run - 1), d.duration});
    // Shuffling spreads the order over courses, so early demands do not take all the good slots.
    for (size_t i = pieces.size(); i > 1; i--)
        std::swap(pieces[i - 1], pieces[static_cast<size_t>(random.below(static_cast<int>(i)))]);

    LessonPlacer placer;
    PlacementWindow window;
    // A wider window than the default of units 2 to 23.
    window.firstUnit = 1;
    window.lastUnit = 25;
    // The day of each turn part's last placed lesson is passed as avoidDay, spreading its lessons
    // over the days.
    std::unordered_map<const TurnPart *, int> lastDay;
    const PlacementStrictness passes[] = {PLACE_STRICT, PLACE_ROOM_ONLY, PLACE_ANYWHERE};
    int *counters[] = {&summary.strictLessons, &summary.roomOnlyLessons, &summary.forcedLessons};
    // Strict first, then room only, then anywhere. Each pass retries only what the previous one
    // left, and each placed lesson is counted for its pass. Placement stops once size.lessons
    // lessons exist.
    for (int pass = 0; pass < 3 && scheduleEntityCount < size.lessons; pass++) {
        std::vector<Demand> left;
        for (const Demand &d : pieces) {
            if (scheduleEntityCount >= size.lessons)
                break;
            auto found = lastDay.find(d.turnPart);
            ScheduleEntity *lesson = placer.place(d.turnPart, d.fromWeek, d.toWeek, d.duration, window, passes[pass],
                                                  random, found == lastDay.end() ? -1 : found->second);
            if (lesson) {
                lastDay[d.turnPart] = lesson->day;
                (*counters[pass])++;
            } else {
                left.push_back(d);
            }
        }
        pieces.swap(left);
    }
}

// Negative sizes become 0 and larger ones the capacity.
int clampTo(int value, int capacity)
{
    return std::max(0, std::min(value, capacity));
}

} // namespace

YearSize capacityYearSize()
{
    YearSize size;
    size.rooms = ROOM_CAPACITY;
    size.tutors = TUTOR_CAPACITY;
    // One less than the capacity, since slot 0 holds the "no programme" entry.
    size.programs = STUDY_PROGRAM_CAPACITY - 1;
    size.branches = BRANCH_CAPACITY;
    size.groups = GROUP_CAPACITY;
    size.students = STUDENT_CAPACITY;
    size.courses = COURSE_CAPACITY;
    size.lessons = SCHEDULE_CAPACITY;
    return size;
}

YearSize scaledYearSize(const YearSize &size, double fraction)
{
    // Rounds to nearest with a floor of 1, so even 0 becomes 1. For example, 10 at 0.25 gives 2.5
    // + 0.5 = 3.
    auto scale = [fraction](int n) { return std::max(1, static_cast<int>(n * fraction + 0.5)); };
    YearSize s;
    s.rooms = scale(size.rooms);
    s.tutors = scale(size.tutors);
    s.programs = scale(size.programs);
    s.branches = scale(size.branches);
    s.groups = scale(size.groups);
    s.students = scale(size.students);
    s.courses = scale(size.courses);
    s.lessons = scale(size.lessons);
    return s;
}

void clearYear()
{
    freeAllCourses();
    roomCount = tutorCount = branchCount = groupCount = studentCount = 0;
    scheduleEntityCount = 0;
    // Keeps the "no programme" entry at index 0.
    studyProgramCount = 1;
    clearPropertyList(&roomProperties);
    clearPropertyList(&executionTypes);
}

YearSummary generateYear(const YearSize &asked, std::uint32_t seed)
{
    YearSize size;
    size.rooms = clampTo(asked.rooms, ROOM_CAPACITY);
    size.tutors = clampTo(asked.tutors, TUTOR_CAPACITY);
    size.programs = clampTo(asked.programs, STUDY_PROGRAM_CAPACITY - 1);
    size.branches = clampTo(asked.branches, BRANCH_CAPACITY);
    size.groups = clampTo(asked.groups, GROUP_CAPACITY);
    size.students = clampTo(asked.students, STUDENT_CAPACITY);
    size.courses = clampTo(asked.courses, COURSE_CAPACITY);
    size.lessons = clampTo(asked.lessons, SCHEDULE_CAPACITY);

    // Everything is cleared before the seed is used, so earlier data does not change the result.
    clearYear();
    YearRandom random(seed);
    startGeneratedYear(roomPropertyNames, countOf(roomPropertyNames));

    makeRooms(size, random);
    makeTutors(size, random);
    makePrograms(size);
    makeBranchesAndGroups(size, random);
    makeCourses(size, random);
    makeStudents(size, random);

    YearSummary summary;
    placeLessons(size, random, summary);
    // The reported counts are what was made, which can be less than asked: programmes stop when
    // appending fails, there are no groups without branches, and lessons are only those placed.
    summary.size = size;
    summary.size.rooms = roomCount;
    summary.size.tutors = tutorCount;
    summary.size.programs = studyProgramCount - 1;
    summary.size.branches = branchCount;
    summary.size.groups = groupCount;
    summary.size.students = studentCount;
    summary.size.courses = courseMap.count;
    summary.size.lessons = scheduleEntityCount;
    return summary;
}

// ------------------------------------------------------------ shared blocks

void startGeneratedYear(const char *const *roomPropertyNames, int count)
{
    // Resets the year's settings and time labels, then fills the room property list with the given
    // names and the execution types with the three generated ones.
    setDefaultSchoolYearSettings();
    schoolYear = 2025;
    setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear);
    setDefaultMiscSettings();
    setDefaultTimeLabels();
    fillPropertyList(&roomProperties, roomPropertyNames, count);
    fillPropertyList(&executionTypes, generatedExecutionTypes, 3);
}

void fillPropertyList(PropertyList *list, const char *const *names, int count)
{
    clearPropertyList(list);
    // The list grows only when too small; ids run 1..count, and names are converted to the
    // program's text and duplicated.
    if (list->capacity < count)
        increasePropertyListCapacity(list, count - list->capacity);
    for (int i = 0; i < count; i++) {
        list->entries[i].id = i + 1;
        list->entries[i].name = dupText(cp1250(names[i]).c_str());
    }
    list->count = count;
}

// Sets one day's units first..last inclusive to the code; other cells keep WeekGrid's default.
WeekGrid blockGrid(int day, int first, int last, int code)
{
    WeekGrid grid;
    for (int unit = first; unit <= last; unit++)
        grid.codes[day][unit] = code;
    return grid;
}

TurnPart *addTurnPart(Turn *turn, TreeIds &ids, const std::vector<int> &groups)
{
    // Ids come from the shared TreeIds counter, incremented first, so the first turn part gets 1
    // and ids stay unique across all courses.
    TurnPart *turnPart = allocTurnPart(++ids.turnPart, turn);
    for (int g : groups)
        AddToIntList(&turnPart->groups, g);
    AddElement(&turn->turnParts, turnPart->id, turnPart);
    return turnPart;
}

Turn *addTurn(CoursePart *part, TreeIds &ids, int tutorId)
{
    Turn *turn = allocTurn(++ids.turn, part);
    // The count is read before the turn is added, so the first turn gets index 0.
    turn->index = part->turns.count;
    if (tutorId > 0)
        AddToIntList(&turn->tutors, tutorId);
    AddElement(&part->turns, turn->id, turn);
    return turn;
}

CoursePart *addPart(Course *course, int type, int from, int to, const std::string &hours)
{
    CoursePart *part = allocCoursePart(type, course);
    part->fromWeek = from;
    part->toWeek = to;
    // A modular part stores its hours once for week 0; a semester part stores them for every week
    // from..to.
    if (course->type == MODULAR_COURSE)
        addDurationWeek(&part->dur_str, 0, hours.c_str());
    else
        addDurationWeeks(&part->dur_str, from, to, hours.c_str());
    // Keyed by type, so a second part of the same type would share the key.
    AddElement(&course->courseParts, type, part);
    return part;
}
