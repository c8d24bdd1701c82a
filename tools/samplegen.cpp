// Writes samples/sample_uni.xml, the year Quorel opens at start: a small
// made-up faculty (computer science and chemical engineering, bachelor and
// master), written for this project. Three programmes with their years,
// branches and groups, forty tutors, fifteen rooms with properties and
// blocked periods, fifty courses and a module with lecture, tutorial and lab parts,
// a few hundred students, and the lessons of the winter and summer weeks
// placed without double-booking a room, a tutor or a group.
//
//   build/bench/quorel_samplegen samples/sample_uni.xml
//
// The output depends only on this file (fixed seed), so running it again
// gives the same document byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/lessons.h"
#include "model/memory.h"
#include "model/options.h"
#include "model/records.h"
#include "storage/xmlwriter.h"
#include "support/names.h"
#include "support/placer.h"
#include "support/yeargen.h"

namespace {

// Values start at 1, so each property's value is its position in propertyNames plus one; PROJECTOR
// (1) pairs with the first name. Rooms list these numbers as properties and course parts list them
// as prerequisites.
enum Property { PROJECTOR = 1, COMPUTERS, CHEM_LAB, FUME_HOOD, SOUND, VIDEO, ANALYTICS };
// Must keep the same order and length as Property; main derives the count it passes to
// startGeneratedYear from this array's size, which gives seven.
const char *const propertyNames[] = {"projektor", "računalniki", "kemijski laboratorij", "digestorij",
                                     "ozvočenje", "videokonferenca", "analizna oprema"};
// Used as the type of every course part; makeCourses looks up the tutorial part by TUTORIAL, and
// placeLessons ranks lessons by these values.
enum ExecutionType { LECTURE = 1, TUTORIAL = 2, LAB = 3 };  // generatedExecutionTypes

// ------------------------------------------------------------------ rooms

struct RoomSpec {
    const char *name;
    int seats;
    std::vector<int> properties;
    // Copied unchanged into Room::strict; only R4 and the three chemistry labs set it.
    int strict;
};

// makeRooms gives each entry the id of its position plus one, and later code reaches rooms both by
// array index (roomArray[7] is S4) and by id (room id 7 is S3, id 13 is L1). Inserting or
// reordering entries therefore moves reservations, comments, tutors' default rooms and the
// language-course room.
const RoomSpec roomSpecs[] = {
    {"P1 Velika predavalnica", 200, {PROJECTOR, SOUND}, 0},
    {"P2 Predavalnica", 120, {PROJECTOR, SOUND}, 0},
    {"P3 Predavalnica", 80, {PROJECTOR}, 0},
    {"P4 Predavalnica", 60, {PROJECTOR}, 0},
    {"S1 Seminar", 40, {PROJECTOR}, 0},
    {"S2 Seminar", 35, {PROJECTOR}, 0},
    {"S3 Seminar", 30, {}, 0},
    {"S4 Sejna soba", 20, {PROJECTOR, VIDEO}, 0},
    {"R1 Računalniška učilnica", 30, {PROJECTOR, COMPUTERS}, 0},
    {"R2 Računalniška učilnica", 30, {PROJECTOR, COMPUTERS}, 0},
    {"R3 Računalniška učilnica", 24, {COMPUTERS}, 0},
    {"R4 Laboratorij za omrežja", 20, {COMPUTERS}, 1},
    {"L1 Kemijski laboratorij", 24, {CHEM_LAB, FUME_HOOD}, 1},
    {"L2 Kemijski laboratorij", 20, {CHEM_LAB, FUME_HOOD}, 1},
    {"L3 Laboratorij za analizno kemijo", 16, {CHEM_LAB, ANALYTICS}, 1},
};

// Fills roomArray in roomSpecs order while counting roomCount up from zero, then writes
// reservation grids and comment grids into chosen rooms for given week ranges.
void makeRooms()
{
    // Restarting at zero makes the first room id 1 and overwrites the array from index 0.
    roomCount = 0;
    for (const RoomSpec &spec : roomSpecs) {
        Room *room = &roomArray[roomCount];
        initRoom(room);
        // Pre-increment: the room at index 0 gets id 1, so roomArray[i].id is always i + 1.
        room->id = ++roomCount;
        setFixedText(room->name, cp1250(spec.name));
        room->num_of_seats = spec.seats;
        room->strict = spec.strict;
        for (int p : spec.properties)
            AddToIntList(&room->room_properties, p);
    }
    // P1 is let to part-time studies on Friday afternoons in both semesters.
    WeekGrid partTime = blockGrid(4, 14, 25, 2);
    // The same grid goes in twice, for weeks 1–15 and 21–35, the winter and summer ranges
    // makeCourse uses, so the weeks between the semesters stay unblocked.
    insertPeriodGrid(&roomArray[0].reservations, 1, 15, &partTime);
    insertPeriodGrid(&roomArray[0].reservations, 21, 35, &partTime);
    // The senate meets in S4 on Thursday mornings.
    WeekGrid senate = blockGrid(3, 2, 9, 4);
    // Weeks 1 to 52 apply this reservation to the whole year.
    insertPeriodGrid(&roomArray[7].reservations, 1, 52, &senate);
    // L3 is kept for doctoral students on Tuesdays.
    WeekGrid doctoral = blockGrid(1, 2, 21, 3);
    insertPeriodGrid(&roomArray[14].reservations, 1, 52, &doctoral);
    // R3 gets new computers between the semesters.
    WeekGrid upgrade;
    // Every unit of days 0 to 4 gets code 4. Weeks 17 to 20 fall outside every week range the
    // course parts and the module use, so no lesson competes for them.
    for (int day = 0; day < 5; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++)
            upgrade.codes[day][unit] = 4;
    insertPeriodGrid(&roomArray[10].reservations, 17, 20, &upgrade);

    // Text goes through the same insertPeriodGrid call, but into the comments list, and only the
    // notes cells of this grid are filled.
    WeekGrid notes;
    notes.notes[0][2] = cp1250("Snemanje predavanj");
    notes.notes[2][2] = cp1250("Snemanje predavanj");
    insertPeriodGrid(&roomArray[1].comments, 3, 6, &notes);
    WeekGrid service;
    service.notes[4][20] = cp1250("Servis digestorijev");
    // roomArray[12] is L1 (id 13); a range of 16 to 16 covers a single week.
    insertPeriodGrid(&roomArray[12].comments, 16, 16, &service);
}

// ------------------------------------------------------------------ tutors

struct TutorSpec {
    const char *name;
    const char *surname;
    const char *code;
};

// 0-11 computer science professors, 12-19 their assistants, 20-27 chemistry
// professors, 28-33 their assistants, 34-39 shared (mathematics, physics,
// English, the dean).
const TutorSpec tutorSpecs[] = {
    {"Marjeta", "Kovačič", "RI01"},   {"Boštjan", "Žnidaršič", "RI02"}, {"Tomaž", "Hočevar", "RI03"},
    {"Irena", "Šinkovec", "RI04"},    {"Andrej", "Bizjak", "RI05"},     {"Nataša", "Golob", "RI06"},
    {"Primož", "Černe", "RI07"},      {"Vesna", "Petrič", "RI08"},      {"Matjaž", "Košir", "RI09"},
    {"Darja", "Zupančič", "RI10"},    {"Gregor", "Marolt", "RI11"},     {"Simona", "Jereb", "RI12"},
    {"Žiga", "Rozman", "RI21"},       {"Tjaša", "Mlakar", "RI22"},      {"Anže", "Kotnik", "RI23"},
    {"Urška", "Pečnik", "RI24"},      {"Nejc", "Štrukelj", "RI25"},     {"Eva", "Gorenc", "RI26"},
    {"Luka", "Debeljak", "RI27"},     {"Špela", "Bregar", "RI28"},      {"Jože", "Ambrožič", "KI01"},
    {"Mojca", "Kastelic", "KI02"},    {"Franc", "Žagar", "KI03"},       {"Barbara", "Jerman", "KI04"},
    {"Aleš", "Miklavčič", "KI05"},    {"Lidija", "Furlan", "KI06"},     {"Rok", "Šuštar", "KI07"},
    {"Katja", "Lesjak", "KI08"},      {"Živa", "Čuk", "KI21"},          {"Matej", "Logar", "KI22"},
    {"Neža", "Erjavec", "KI23"},      {"Domen", "Jelenc", "KI24"},      {"Petra", "Grošelj", "KI25"},
    {"Blaž", "Dolenc", "KI26"},       {"Alenka", "Koren", "SK01"},      {"Vid", "Petek", "SK02"},
    {"Helena", "Rupnik", "SK03"},     {"Miha", "Babič", "SK04"},        {"Jasna", "O'Connor Horvat", "SK05"},
    {"Janez", "Kralj", "SK06"},
};

// Fills tutorArray in tutorSpecs order with ids from 1, so tutorArray[i].id is i + 1. makeCourse
// relies on this when it turns lecturer and assistant indexes into ids. Default rooms,
// reservations and comments are then set by array index.
void makeTutors()
{
    tutorCount = 0;
    for (const TutorSpec &spec : tutorSpecs) {
        Tutor *tutor = &tutorArray[tutorCount];
        initTutor(tutor);
        tutor->id = ++tutorCount;
        setFixedText(tutor->name, cp1250(spec.name));
        setFixedText(tutor->surname, cp1250(spec.surname));
        tutor->code = std::string(spec.code);
    }
    // Laboratory heads sit in their rooms.
    tutorArray[20].default_room = 13;
    tutorArray[23].default_room = 15;
    tutorArray[4].default_room = 12;
    // The dean (last) is blocked on Monday mornings, the vice-dean on
    // Tuesday afternoons; two professors are at conferences for part of the
    // week in a few summer weeks.
    WeekGrid college = blockGrid(0, 2, 9, 1);
    // Index 39 is the last tutorSpecs entry.
    insertPeriodGrid(&tutorArray[39].reservations, 1, 52, &college);
    WeekGrid board = blockGrid(1, 14, 21, 1);
    insertPeriodGrid(&tutorArray[20].reservations, 1, 52, &board);
    // Two whole-day masks with code 1: earlyWeek covers every unit of days 0 and 1, and lateWeek
    // covers days 3 and 4.
    WeekGrid earlyWeek, lateWeek;
    for (int unit = 0; unit < GRID_UNITS; unit++) {
        earlyWeek.codes[0][unit] = earlyWeek.codes[1][unit] = 1;
        lateWeek.codes[3][unit] = lateWeek.codes[4][unit] = 1;
    }
    // Both week ranges, 28–30 and 24–25, lie inside the summer range 21–35.
    insertPeriodGrid(&tutorArray[6].reservations, 28, 30, &earlyWeek);
    insertPeriodGrid(&tutorArray[25].reservations, 24, 25, &lateWeek);
    // Wanted periods: some prefer their teaching early in the week.
    WeekGrid early;
    // Units 2 to 11 of days 0 and 1 get code 5. This grid goes into the same reservations list as
    // the blocks above and is told apart from them only by its code.
    for (int day = 0; day < 2; day++)
        for (int unit = 2; unit <= 11; unit++)
            early.codes[day][unit] = 5;
    // Tutor index 2 gets it for the whole year, and index 34 only for the winter weeks 1–15.
    insertPeriodGrid(&tutorArray[2].reservations, 1, 52, &early);
    insertPeriodGrid(&tutorArray[34].reservations, 1, 15, &early);

    WeekGrid office;
    office.notes[3][10] = cp1250("Govorilne ure");
    office.notes[3][11] = cp1250("Govorilne ure");
    // Both tutors get the same two note cells, one for winter weeks and one for summer weeks.
    insertPeriodGrid(&tutorArray[0].comments, 1, 15, &office);
    insertPeriodGrid(&tutorArray[21].comments, 21, 35, &office);
}

// ------------------------------------------------------------------ programmes, branches, groups

struct BranchSpec {
    int program;  // 1 RIN, 2 KIN, 3 RIM
    int year;
    const char *name;
    const char *code;
    std::vector<std::pair<const char *, int>> groups;  // name, size
};

// Branch ids come from position, 1 to 11, and courseSpecs names branches by these ids. The lists
// hold 16 groups with 333 seats in all, which is exactly how many students makeStudents creates.
const BranchSpec branchSpecs[] = {
    {1, 1, "Računalništvo in informatika, 1. letnik", "RIN", {{"RIN1-a", 28}, {"RIN1-b", 27}, {"RIN1-c", 26}}},
    {1, 2, "Programska oprema", "RIN-PO", {{"PO2-a", 20}, {"PO2-b", 18}}},
    {1, 2, "Računalniški sistemi", "RIN-RS", {{"RS2-a", 22}}},
    {1, 3, "Programska oprema", "RIN-PO", {{"PO3-a", 24}}},
    {1, 3, "Računalniški sistemi", "RIN-RS", {{"RS3-a", 18}}},
    {2, 1, "Kemijsko inženirstvo, 1. letnik", "KIN", {{"KIN1-a", 24}, {"KIN1-b", 22}}},
    {2, 2, "Kemijsko inženirstvo, 2. letnik", "KIN", {{"KIN2-a", 21}, {"KIN2-b", 19}}},
    {2, 3, "Procesna tehnika", "KIN-PT", {{"PT3-a", 16}}},
    {2, 3, "Analizna kemija", "KIN-AK", {{"AK3-a", 14}}},
    {3, 1, "Magistrski študij, 1. letnik", "RIM", {{"RIM1-a", 19}}},
    {3, 2, "Magistrski študij, 2. letnik", "RIM", {{"RIM2-a", 15}}},
};

// Creates a placeholder programme at index 0 and appends three real ones. Branches and their
// groups are then built in branchSpecs order, with group counts and sizes summed into each branch.
void makeProgrammesBranchesGroups()
{
    // The placeholder keeps studyProgramCount one above the number of real programmes; main
    // subtracts one when it reports the count.
    StudyProgram *none = &studyProgramArray[0];
    initStudyProgram(none);
    none->id = 0;
    none->years = 4;
    studyProgramCount = 1;
    const struct {
        const char *name;
        int years;
        const char *code;
    } programs[] = {
        {"Računalništvo in informatika (UN)", 3, "RIN"},
        {"Kemijsko inženirstvo (UN)", 3, "KIN"},
        {"Računalništvo in informatika (MAG)", 2, "RIM"},
    };
    for (const auto &spec : programs) {
        StudyProgram *program = appendStudyProgram(studyProgramArray, studyProgramCount);
        setFixedText(program->name, cp1250(spec.name));
        program->years = spec.years;
        program->code = std::string(spec.code);
    }

    // Both counters restart together, and group ids run across all branches: RIN1-a is 1, PO2-a is
    // 4 and KIN1-a is 9.
    branchCount = groupCount = 0;
    for (const BranchSpec &spec : branchSpecs) {
        Branch *branch = &branchArray[branchCount];
        initBranch(branch);
        branch->id = ++branchCount;
        setFixedText(branch->name, cp1250(spec.name));
        setFixedText(branch->code, spec.code);
        branch->year = spec.year;
        branch->program_id = spec.program;
        // The display order equals the id, so branches keep their branchSpecs order.
        branch->order = branch->id;
        for (const auto &[name, size] : spec.groups) {
            Group *group = &groupArray[groupCount];
            initGroup(group);
            group->id = ++groupCount;
            group->branch_id = branch->id;
            setFixedText(group->name, name);
            group->size = size;
            // The branch totals are added up here rather than set. Starting from zero, branch 1
            // would reach 3 groups and 81 students.
            branch->groups++;
            branch->students += size;
        }
    }
    // groupArray[2] is RIN1-c (id 3).
    setFixedText(groupArray[2].note, cp1250("izredni"));
    // First-year computing students have sport on Wednesday afternoons in
    // winter; final-year chemists are in industry on Friday afternoons in
    // summer.
    WeekGrid sport = blockGrid(2, 18, 21, 1);
    // Indexes 0 to 2 are the three RIN1 groups, and they are blocked only in winter weeks 1–15.
    for (int g = 0; g < 3; g++)
        insertPeriodGrid(&groupArray[g].reservations, 1, 15, &sport);
    WeekGrid industry = blockGrid(4, 10, 21, 1);
    // These are array indexes, not ids, so the reservation lands on the groups with ids 12 and 13.
    insertPeriodGrid(&groupArray[11].reservations, 21, 35, &industry);
    insertPeriodGrid(&groupArray[12].reservations, 21, 35, &industry);
    WeekGrid excursion;
    excursion.notes[2][2] = cp1250("Strokovna ekskurzija");
    // groupArray[9] has id 10, and the note covers week 31 only.
    insertPeriodGrid(&groupArray[9].comments, 31, 31, &excursion);
}

// Collects group ids branch by branch in the given order, scanning every group for each branch. A
// branch without groups adds nothing, so the result can be empty. For {1, 6} it returns 1, 2, 3,
// 9, 10.
std::vector<int> groupsOfBranches(const std::vector<int> &branchIds)
{
    std::vector<int> ids;
    for (int b : branchIds)
        for (int g = 0; g < groupCount; g++)
            if (groupArray[g].branch_id == b)
                ids.push_back(groupArray[g].id);
    return ids;
}

// ------------------------------------------------------------------ courses

enum Practice {
    // No practical part; the course then has at most its lecture part.
    NONE,
    TUTORIALS,      // seminar tutorials, one turn per group
    COMPUTER_LABS,  // lab work in a computer room, one turn per group
    CHEMISTRY_LABS, // lab work in a chemistry lab, each group in two halves
    ANALYTIC_LABS,  // the same in the analytics lab
};

struct CourseSpec {
    // Branch ids, not indexes; every group of these branches attends the lecture, and each group
    // gets its own practice turn.
    std::vector<int> branches;
    // true selects weeks 1–15 and false selects weeks 21–35.
    bool winter;
    const char *name;
    const char *code;
    // Whole hours per week; 0 gives the course no lecture part at all.
    int lectureHours;
    Practice practice;
    int practiceHours;
    // Copied to Course::selectable, and makeStudents enrols students in selectable courses only
    // when a random draw succeeds.
    bool elective;
    int lecturer;   // index into tutorSpecs
    int assistant;  // index into tutorSpecs, -1 for the lecturer
};

// makeCourses gives each entry its position plus one as its course id, so ids run 1 to 50.
// Lecturer and assistant must be valid tutorSpecs indexes, apart from an assistant of -1.
const CourseSpec courseSpecs[] = {
    // Computing, first year (branch 1).
    {{1}, true, "Matematika I", "RIN101", 3, TUTORIALS, 2, false, 34, 38},
    {{1}, true, "Programiranje I", "RIN102", 2, COMPUTER_LABS, 2, false, 0, 12},
    {{1}, true, "Osnove digitalnih vezij", "RIN103", 2, TUTORIALS, 2, false, 4, 13},
    {{1, 6}, true, "Fizika", "FIZ101", 2, TUTORIALS, 1, false, 36, -1},  // both first years together
    {{1}, false, "Matematika II", "RIN105", 3, TUTORIALS, 2, false, 35, 38},
    {{1}, false, "Programiranje II", "RIN106", 2, COMPUTER_LABS, 2, false, 1, 12},
    {{1}, false, "Računalniška arhitektura", "RIN107", 2, TUTORIALS, 2, false, 4, 14},
    {{1}, false, "Diskretne strukture", "RIN108", 2, TUTORIALS, 2, false, 9, 15},
    {{1}, false, "Angleški jezik za računalničarje", "RIN109", 0, TUTORIALS, 2, false, 37, -1},
    // Computing, second year (branches 2 and 3).
    {{2, 3}, true, "Algoritmi in podatkovne strukture", "RIN201", 3, COMPUTER_LABS, 2, false, 2, 16},
    {{2, 3}, true, "Podatkovne baze", "RIN202", 2, COMPUTER_LABS, 2, false, 5, 17},
    {{2, 3}, true, "Verjetnost in statistika", "RIN203", 2, TUTORIALS, 2, false, 35, 38},
    {{2, 3}, false, "Operacijski sistemi", "RIN204", 2, COMPUTER_LABS, 2, false, 6, 14},
    {{2, 3}, false, "Računalniške komunikacije", "RIN205", 2, COMPUTER_LABS, 2, false, 7, 18},
    {{2}, false, "Spletne tehnologije", "RIN206", 2, COMPUTER_LABS, 2, false, 8, 19},
    {{3}, false, "Vgrajeni sistemi", "RIN207", 2, COMPUTER_LABS, 2, false, 4, 13},
    {{2}, true, "Tehnologija programske opreme", "RIN208", 2, TUTORIALS, 1, false, 10, 19},
    // Computing, third year (branches 4 and 5).
    {{4}, true, "Programsko inženirstvo", "RIN301", 2, TUTORIALS, 2, false, 10, 19},
    {{4, 5}, true, "Umetna inteligenca", "RIN302", 2, COMPUTER_LABS, 2, true, 3, 15},
    {{5}, true, "Porazdeljeni sistemi", "RIN303", 2, COMPUTER_LABS, 2, false, 6, 18},
    {{4, 5}, true, "Računalniška grafika", "RIN304", 2, COMPUTER_LABS, 2, true, 11, 16},
    {{4, 5}, false, "Diplomski seminar", "RIN305", 0, TUTORIALS, 2, false, 9, -1},
    {{4, 5}, false, "Varnost informacijskih sistemov", "RIN306", 2, COMPUTER_LABS, 2, false, 7, 17},
    {{4}, false, "Mobilne aplikacije", "RIN307", 2, COMPUTER_LABS, 2, true, 8, 12},
    // Chemistry, first year (branch 6).
    {{6}, true, "Splošna kemija", "KIN101", 3, CHEMISTRY_LABS, 3, false, 20, 28},
    {{6}, true, "Matematika za kemike", "KIN102", 3, TUTORIALS, 2, false, 34, 38},
    {{6}, false, "Organska kemija I", "KIN104", 3, CHEMISTRY_LABS, 3, false, 22, 29},
    {{6}, false, "Fizikalna kemija", "KIN105", 2, TUTORIALS, 2, false, 24, 30},
    {{6}, false, "Strokovna angleščina", "KIN106", 0, TUTORIALS, 2, false, 37, -1},
    // Chemistry, second year (branch 7).
    {{7}, true, "Analizna kemija I", "KIN201", 2, CHEMISTRY_LABS, 3, false, 23, 31},
    {{7}, true, "Kemijska termodinamika", "KIN202", 3, TUTORIALS, 2, false, 24, 30},
    {{7}, true, "Organska kemija II", "KIN203", 2, CHEMISTRY_LABS, 3, false, 22, 29},
    {{7}, false, "Procesi prenosa", "KIN204", 3, TUTORIALS, 2, false, 25, 32},
    {{7}, false, "Biokemija", "KIN205", 2, CHEMISTRY_LABS, 2, false, 26, 33},
    {{7}, false, "Statistika za kemike", "KIN206", 2, COMPUTER_LABS, 2, false, 35, 38},
    // Chemistry, third year (branches 8 and 9).
    {{8}, true, "Kemijski reaktorji", "KIN301", 2, TUTORIALS, 2, false, 25, 32},
    {{9}, true, "Instrumentalna analiza", "KIN302", 2, ANALYTIC_LABS, 3, false, 23, 31},
    {{8, 9}, true, "Varstvo okolja", "KIN303", 2, TUTORIALS, 1, true, 27, 33},
    {{8}, false, "Vodenje procesov", "KIN304", 2, COMPUTER_LABS, 2, false, 21, 32},
    {{9}, false, "Kromatografske metode", "KIN305", 2, ANALYTIC_LABS, 3, false, 26, 31},
    {{8, 9}, false, "Diplomski seminar iz kemije", "KIN306", 0, TUTORIALS, 2, false, 20, -1},
    // Master's study (branches 10 and 11).
    {{10}, true, "Napredni algoritmi", "RIM101", 2, TUTORIALS, 2, false, 2, 16},
    {{10}, true, "Strojno učenje", "RIM102", 2, COMPUTER_LABS, 2, false, 3, 15},
    {{10}, true, "Raziskovalne metode", "RIM103", 2, NONE, 0, false, 39, -1},
    {{10}, false, "Obdelava naravnega jezika", "RIM104", 2, COMPUTER_LABS, 2, true, 3, 14},
    {{10}, false, "Računalniški vid", "RIM105", 2, COMPUTER_LABS, 2, true, 11, 17},
    {{11}, true, "Magistrski seminar", "RIM201", 0, TUTORIALS, 2, false, 0, -1},
    {{11}, true, "Izbrana poglavja iz računalništva", "RIM202", 2, TUTORIALS, 2, false, 1, 18},
    {{11}, false, "Priprava magistrskega dela", "RIM203", 0, TUTORIALS, 1, false, 5, -1},
};

// The modular course: one block of teaching in four summer weeks.
const CourseSpec moduleSpec = {{10, 11}, false, "Kvantno računanje (modul)", "RIM301", 0, NONE, 0, true, 36, -1};
// Four weeks, 24 to 27, inside the summer range; placeLessons derives the module's block count
// from these three values.
constexpr int MODULE_FROM = 24, MODULE_TO = 27, MODULE_HOURS = 24;

// Builds one course with at most two parts. The lecture gets one turn, taught by the lecturer,
// whose single turn part holds every group of the course's branches. The practice part gets one
// turn per group, taught by the assistant. The course is registered in courseMap under its id only
// after all its parts are added.
Course *makeCourse(int id, const CourseSpec &spec, TreeIds &ids)
{
    Course *course = allocCourse(id);
    course->name = cp1250(spec.name);
    course->code = std::string(spec.code);
    course->selectable = spec.elective;
    course->order = id;
    for (int b : spec.branches)
        AddToIntList(&course->branches, b);
    std::vector<int> groups = groupsOfBranches(spec.branches);
    // Winter courses span weeks 1–15 and summer courses span 21–35.
    int from = spec.winter ? 1 : 21, to = spec.winter ? 15 : 35;

    // The weekly hours go to addPart as a decimal string, so 3 becomes "3".
    if (spec.lectureHours > 0) {
        CoursePart *lecture = addPart(course, LECTURE, from, to, std::to_string(spec.lectureHours));
        // Every lecture asks for a projector.
        AddToIntList(&lecture->prerequisites, PROJECTOR);
        // For FIZ101 this one turn part carries groups 1, 2, 3, 9 and 10, which is 127 students at
        // once.
        addTurnPart(addTurn(lecture, ids, tutorArray[spec.lecturer].id), ids, groups);
    }
    // An assistant of -1 means the lecturer also teaches the practice part.
    int assistant = spec.assistant >= 0 ? spec.assistant : spec.lecturer;
    switch (spec.practice) {
    case NONE:
        break;
    case TUTORIALS: {
        CoursePart *part = addPart(course, TUTORIAL, from, to, std::to_string(spec.practiceHours));
        // Each group gets its own turn holding one single-group turn part, so a branch with three
        // groups yields three tutorial turns.
        for (int g : groups)
            addTurnPart(addTurn(part, ids, tutorArray[assistant].id), ids, {g});
        break;
    }
    case COMPUTER_LABS: {
        CoursePart *part = addPart(course, LAB, from, to, std::to_string(spec.practiceHours));
        // Computer labs ask only for computers, not for a projector.
        AddToIntList(&part->prerequisites, COMPUTERS);
        for (int g : groups)
            addTurnPart(addTurn(part, ids, tutorArray[assistant].id), ids, {g});
        break;
    }
    case CHEMISTRY_LABS:
    case ANALYTIC_LABS: {
        // Lab benches take half a group at a time.
        CoursePart *part = addPart(course, LAB, from, to - 1, std::to_string(spec.practiceHours));
        AddToIntList(&part->prerequisites, CHEM_LAB);
        // ANALYTICS is present only in L3, while FUME_HOOD is in L1 and L2, so this choice picks
        // the lab rooms.
        AddToIntList(&part->prerequisites, spec.practice == ANALYTIC_LABS ? ANALYTICS : FUME_HOOD);
        for (int g : groups) {
            // g comes from groupsOfBranches, so it names a group that exists.
            const Group *group = getGroupById(g);
            Turn *turn = addTurn(part, ids, tutorArray[assistant].id);
            // Both turn parts name the whole group, but each carries its own student count under
            // one shared turn.
            for (int half = 1; half <= 2; half++) {
                TurnPart *turnPart = addTurnPart(turn, ids, {g});
                // For example, KIN1-a gets the display names KIN1-a/1 and KIN1-a/2.
                turnPart->display_name = std::string(group->name) + "/" + std::to_string(half);
                turnPart->use_cust_stud_num = 1;
                // The first half gets (size + 1) / 2 and the second half gets size / 2, so the two
                // always add up to the group. For 21 students that is 11 and 10; for 24 it is 12
                // and 12.
                turnPart->actual_students = (group->size + 2 - half) / 2;
            }
        }
        break;
    }
    }
    AddElement(&courseMap, course->id, course);
    return course;
}

// Clears any earlier courses and builds the 50 regular courses in spec order, with ids 1 to 50. It
// then pins the two language courses to one room and adds the modular course last, with id 51.
void makeCourses()
{
    freeAllCourses();
    // One TreeIds is shared by every addTurn and addTurnPart call, the module's included.
    TreeIds ids;
    int id = 0;
    for (const CourseSpec &spec : courseSpecs)
        makeCourse(++id, spec, ids);
    // Languages are taught in the small seminar room.
    for (int c = 0; c < courseMap.count; c++) {
        auto *course = static_cast<Course *>(courseMap.elements[c]);
        // Both courses have zero lecture hours and TUTORIALS practice, so the tutorial part that
        // the next line fetches exists.
        if (course->code && (*course->code == "RIN109" || *course->code == "KIN106")) {
            auto *part = static_cast<CoursePart *>(GetElementById(&course->courseParts, TUTORIAL));
            for (int t = 0; t < part->turns.count; t++)
                static_cast<Turn *>(part->turns.elements[t])->room_id = 7;
        }
    }
    // The id continues after the regular courses, so the module gets 51.
    Course *module = allocCourse(++id);
    module->type = MODULAR_COURSE;
    module->name = cp1250(moduleSpec.name);
    module->code = std::string(moduleSpec.code);
    module->selectable = 1;
    module->order = id;
    for (int b : moduleSpec.branches)
        AddToIntList(&module->branches, b);
    CoursePart *part = addPart(module, LECTURE, MODULE_FROM, MODULE_TO, std::to_string(MODULE_HOURS));
    AddToIntList(&part->prerequisites, PROJECTOR);
    // The turn part names no groups, so its size comes only from the custom student count of 18
    // below.
    TurnPart *all = addTurnPart(addTurn(part, ids, tutorArray[moduleSpec.lecturer].id), ids, {});
    all->use_cust_stud_num = 1;
    all->actual_students = 18;
    AddElement(&courseMap, module->id, module);
}

// ------------------------------------------------------------------ students

void makeStudents(YearRandom &random)
{
    // Student ids start at 1 and follow group order, with each group's students kept together.
    studentCount = 0;
    // One counter runs over all 333 students, so it stays below 1000 and never reaches the year
    // digit. The first RIN1-a student gets 63250000 + 1000 + 1 = 63251001.
    int enrolment = 0;
    for (int g = 0; g < groupCount; g++) {
        const Group &group = groupArray[g];
        const Branch *branch = getBranchById(branchArray, branchCount, group.branch_id);
        for (int k = 0; k < group.size; k++) {
            Student *student = &studentArray[studentCount];
            initStudent(student);
            student->id = ++studentCount;
            setFixedText(student->name, cp1250(generatedFirstNames[random.below(generatedFirstNameCount)]));
            setFixedText(student->surname, cp1250(generatedSurnames[random.below(generatedSurnameCount)]));
            int programme = branch->program_id;
            // Programme 2 (KIN) uses the other base. The third-year AK3-a students, for example,
            // get 64253000 plus their running number.
            student->enrol_num = (programme == 2 ? 64250000 : 63250000) + 1000 * branch->year + ++enrolment;
            setFixedText(student->code, branch->code);
            student->year = branch->year;
            AddToIntList(&student->group_id, group.id);
            for (int c = 0; c < courseMap.count; c++) {
                const auto *course = static_cast<const Course *>(courseMap.elements[c]);
                // Chance is drawn only for selectable courses of the student's branch. The number
                // of draws, and so every later name and placement, therefore depends on course
                // order and on which courses are electives.
                if (courseHasBranch(course, branch->id) && (!course->selectable || random.chance(55)))
                    AddToIntList(&student->course_id, course->id);
            }
        }
    }
}

// ------------------------------------------------------------------ lessons

struct Lesson {
    const TurnPart *turnPart;
    // fromWeek and toWeek come from the course part; duration is in grid units, twice the weekly
    // hours.
    int fromWeek, toWeek, duration;
    int rank;  // placement order: big lectures first
};

// Collects one wanted lesson per turn part of every regular course. These are sorted lectures
// first, then labs, then tutorials, and larger audiences come first within each rank. Each is
// placed with the shared placer and random source. The module's blocks are placed after all
// regular lessons, so they only get what is left.
void placeLessons(YearRandom &random)
{
    std::vector<Lesson> wanted;
    for (int c = 0; c < courseMap.count; c++) {
        const auto *course = static_cast<const Course *>(courseMap.elements[c]);
        if (course->type == MODULAR_COURSE)
            continue;
        for (int p = 0; p < course->courseParts.count; p++) {
            const auto *part = static_cast<const CoursePart *>(course->courseParts.elements[p]);
            // Hours read at the part's first week serve for its whole range; a 3-hour lecture
            // becomes 6 units.
            int hours = getHoursForWeek(&part->dur_str, part->fromWeek);
            for (int t = 0; t < part->turns.count; t++) {
                const auto *turn = static_cast<const Turn *>(part->turns.elements[t]);
                for (int k = 0; k < turn->turnParts.count; k++) {
                    const auto *turnPart = static_cast<const TurnPart *>(turn->turnParts.elements[k]);
                    // LECTURE gives rank 0, LAB rank 1, and anything else, meaning tutorials, rank
                    // 2.
                    int rank = part->type == LECTURE ? 0 : (part->type == LAB ? 1 : 2);
                    wanted.push_back({turnPart, part->fromWeek, part->toWeek, 2 * hours, rank});
                }
            }
        }
    }
    // stable_sort keeps courseMap order among lessons with equal rank and seat count, which keeps
    // the output repeatable.
    std::stable_sort(wanted.begin(), wanted.end(), [](const Lesson &a, const Lesson &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        // Within a rank, turn parts with more seats go first, so the 127-student physics lecture
        // comes before lectures for single branches.
        return turnPartSeats(a.turnPart) > turnPartSeats(b.turnPart);
    });

    LessonPlacer placer;
    PlacementWindow morning;  // lectures in the morning where they fit
    // Only lectures get this first, narrower try, which ends at unit 13.
    morning.lastUnit = 13;
    PlacementWindow day;      // 08:00 to 18:00
    day.lastUnit = 21;
    // Counts every lesson that could not be placed, both regular lessons and module blocks.
    int missing = 0;
    for (const Lesson &lesson : wanted) {
        ScheduleEntity *placed = nullptr;
        // Lectures try the morning window first and fall back to the full day; other lessons go
        // straight to the full day.
        if (lesson.rank == 0)
            placed = placer.place(lesson.turnPart, lesson.fromWeek, lesson.toWeek, lesson.duration, morning,
                                  PLACE_STRICT, random);
        if (!placed)
            placed = placer.place(lesson.turnPart, lesson.fromWeek, lesson.toWeek, lesson.duration, day,
                                  PLACE_STRICT, random);
        // A lesson with no slot is only reported; generation goes on and the file is still
        // written.
        if (!placed) {
            missing++;
            // Walks back up the tree from the turn part to name its course in the message.
            const Course *course = lesson.turnPart->turn->coursePart->course;
            std::fprintf(stderr, "no slot for %s, turn part %d\n", course->name.value_or("").c_str(), lesson.turnPart->id);
        }
    }

    // The module is taught in blocks placed by hand, so its lessons are locked.
    for (int c = 0; c < courseMap.count; c++) {
        const auto *course = static_cast<const Course *>(courseMap.elements[c]);
        if (course->type != MODULAR_COURSE)
            continue;
        const auto *part = static_cast<const CoursePart *>(course->courseParts.elements[0]);
        const auto *turnPart = static_cast<const TurnPart *>(
            static_cast<const Turn *>(part->turns.elements[0])->turnParts.elements[0]);
        // For weeks 24 to 27 this gives 4.
        int weeks = part->toWeek - part->fromWeek + 1;
        // 24 / 4 / 3 gives 2 blocks.
        int blocks = MODULE_HOURS / weeks / 3;  // three-hour blocks
        // -1 before the first block; after that, the day of the last placed block is passed to
        // place.
        int lastDay = -1;
        for (int b = 0; b < blocks; b++) {
            // A duration of 6 units makes a three-hour block, at two units per hour as above.
            ScheduleEntity *placed = placer.place(turnPart, part->fromWeek, part->toWeek, 6, day, PLACE_STRICT,
                                                  random, lastDay);
            if (placed) {
                // Only blocks that were placed are locked, and only they update lastDay; a failed
                // block counts as missing.
                placed->locked = 1;
                lastDay = placed->day;
            } else {
                missing++;
            }
        }
    }
    if (missing > 0)
        std::fprintf(stderr, "%d lessons found no free slot\n", missing);
}

} // namespace

// The order of the calls matters. makeCourse reads tutor ids and group lists, so tutors and groups
// must exist first. Students enrol by walking courseMap, so courses come before them. Placement
// needs the finished course tree. Students and placement draw from one seeded source, in that
// order.
int main(int argc, char **argv)
{
    // With no argument, the output goes to samples/sample_uni.xml relative to the working
    // directory.
    const char *path = argc > 1 ? argv[1] : "samples/sample_uni.xml";
    allocDataModel();
    // The data model must be allocated before any make step fills its arrays.
    startGeneratedYear(propertyNames, sizeof propertyNames / sizeof propertyNames[0]);

    // The fixed seed makes every name, elective choice and placement repeat from run to run.
    YearRandom random(2025);
    makeRooms();
    makeTutors();
    makeProgrammesBranchesGroups();
    makeCourses();
    makeStudents(random);
    placeLessons(random);

    std::string error;
    int result = writeXmlFile(path, roomArray, roomCount, tutorArray, tutorCount, studyProgramArray,
                              studyProgramCount, branchArray, branchCount, groupArray, groupCount, &courseMap,
                              scheduleEntityArray, scheduleEntityCount, studentArray, studentCount, &roomProperties,
                              &executionTypes, nullptr, &error);
    // studyProgramCount - 1 leaves out the placeholder programme, and the course count includes
    // the module.
    std::fprintf(stderr, "%s: %d rooms, %d tutors, %d programmes, %d branches, %d groups, %d courses, %d students, %d lessons\n",
                 path, roomCount, tutorCount, studyProgramCount - 1, branchCount, groupCount, courseMap.count,
                 studentCount, scheduleEntityCount);
    // The model is freed before result is checked; error is a local string, so the message is
    // still there for the report below.
    freeDataModel();
    if (result != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path, error.c_str());
        // A write failure is the only case that returns a non-zero exit code; unplaced lessons do
        // not.
        return 1;
    }
    return 0;
}
