// Every path that makes records takes its ids by one rule: above every id
// the year holds or names within the reader's limit, else the lowest free
// one, else a refusal with nothing written. A year one hand edit away from
// the limit keeps every record it had, with its data, through Save and
// Open, and a saved year reads and writes back to the same text.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/courseedit.h"
#include "engine/coursevalidation.h"
#include "engine/optcollect.h"
#include "engine/turnedit.h"
#include "model/branchstaging.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/groupstaging.h"
#include "model/lessons.h"
#include "model/newid.h"
#include "model/programcascade.h"
#include "model/propertyedit.h"
#include "model/records.h"
#include "model/studentcopy.h"
#include "model/tutorroomedit.h"
#include "storage/xmlreader.h"
#include "storage/xmlwriter.h"

namespace {

// The kinds a path hands out, each with the element that holds one record.
struct Kind {
    IdKind kind;
    const char *section;
    const char *tag;
};

// A small year. @X is the id of the second record of the kind under test
// (the one a hand edit moved), @R a reference of that kind (to the first
// record, or to nothing).
std::string yearText(IdKind kind, int x, int r)
{
    auto v = [&](IdKind k, int ordinary) { return std::to_string(kind == k ? x : ordinary); };
    auto ref = [&](IdKind k, int ordinary) { return std::to_string(kind == k ? r : ordinary); };
    std::string t = "<?xml version=\"1.0\"?>\n<root>\n";
    t += "<room_properties><property id=\"1\" name=\"Lab\" /><property id=\"" + v(ID_ROOM_PROPERTY, 2) +
         "\" name=\"Big\" /></room_properties>\n";
    t += "<execution_types><type id=\"1\" name=\"Lectures\" /><type id=\"" + v(ID_EXEC_TYPE, 2) +
         "\" name=\"Labs\" /></execution_types>\n";
    t += "<rooms><room id=\"1\" name=\"P1\" num_of_seats=\"40\" room_properties=\"1\" />"
         "<room id=\"" + v(ID_ROOM, 2) + "\" name=\"P2\" num_of_seats=\"20\" room_properties=\"1\" /></rooms>\n";
    t += "<tutors><tutor id=\"1\" name=\"Ana\" surname=\"Bele\" default_room=\"1\" />"
         "<tutor id=\"" + v(ID_TUTOR, 2) + "\" name=\"Bor\" surname=\"Cerar\" /></tutors>\n";
    t += "<programs><program id=\"1\" name=\"Physics\" years=\"4\" />"
         "<program id=\"" + v(ID_PROGRAM, 2) + "\" name=\"Maths\" years=\"3\" /></programs>\n";
    t += "<branches><branch id=\"1\" name=\"Main\" code=\"FI\" year=\"1\" students=\"30\" groups=\"2\" program_id=\"1\" />"
         "<branch id=\"" + v(ID_BRANCH, 2) + "\" name=\"Side\" code=\"MA\" year=\"1\" students=\"10\" groups=\"0\" program_id=\"" +
         ref(ID_PROGRAM, 1) + "\" /></branches>\n";
    t += "<groups><group id=\"1\" name=\"A\" note=\"\" branch_id=\"1\" size=\"15\" />"
         "<group id=\"" + v(ID_GROUP, 2) + "\" name=\"B\" note=\"\" branch_id=\"1\" size=\"15\" /></groups>\n";
    t += "<courses><course id=\"1\" name=\"Mechanics\" type=\"0\" branches=\"1," + ref(ID_BRANCH, 1) +
         "\" selectable=\"0\" order=\"1\">"
         "<course_part type=\"1\" period=\"1-15\" dur_str=\"1-15:2\" prerequisites=\"\">"
         "<turn id=\"1\" tutors=\"1," + ref(ID_TUTOR, 1) + "\" room_id=\"1\"><turn_part id=\"1\" groups=\"1\" /></turn>"
         "<turn id=\"" + v(ID_TURN, 2) + "\" tutors=\"1\"><turn_part id=\"" + v(ID_TURN_PART, 2) +
         "\" groups=\"" + std::to_string(kind == ID_GROUP ? x : 2) + "\" /></turn>"
         "</course_part></course>"
         "<course id=\"" + v(ID_COURSE, 2) + "\" name=\"Optics\" type=\"0\" branches=\"1\" selectable=\"0\" order=\"2\">"
         "<course_part type=\"" + ref(ID_EXEC_TYPE, 1) + "\" period=\"1-15\" dur_str=\"1-15:2\" prerequisites=\"\">"
         "<turn id=\"3\" tutors=\"1\"><turn_part id=\"3\" groups=\"1\" /></turn></course_part></course></courses>\n";
    t += "<students>";
    for (int id = 1; id <= 7; id++) {
        // The moved student is student 5 (2 is the ordinary row's "not moved").
        std::string sid = std::to_string(kind == ID_STUDENT && id == 5 && x != 2 ? x : id);
        t += "<student id=\"" + sid + "\" name=\"N" + std::to_string(id) + "\" surname=\"S" + std::to_string(id) +
             "\" enrol_num=\"" + std::to_string(100 + id) + "\" code=\"FI\" year=\"1\" group_id=\"" +
             (id == 1 ? "1," + ref(ID_GROUP, 1) : std::string("1")) + "\" course_id=\"" +
             (id == 2 ? "1," + ref(ID_COURSE, 1) : std::string("1")) + "\" />";
    }
    t += "</students>\n";
    t += "<schedules><schedule id=\"1\" course_id=\"1\" turn_part_id=\"1\" day=\"0\" units_in_day=\"2\" duration=\"2\" "
         "room_id=\"1\" period=\"1-15\" locked=\"0\" />"
         "<schedule id=\"" + v(ID_LESSON, 2) + "\" course_id=\"1\" turn_part_id=\"" + ref(ID_TURN_PART, 1) +
         "\" day=\"1\" units_in_day=\"2\" duration=\"2\" room_id=\"" + ref(ID_ROOM, 1) +
         "\" period=\"1-15\" locked=\"0\" /></schedules>\n";
    t += "</root>\n";
    return t;
}

XmlReadReport openYear(const std::string &text)
{
    freeDataModel();
    allocDataModel();
    XmlReadReport report;
    EXPECT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    return report;
}

std::string saveYear()
{
    pugi::xml_document doc;
    buildXmlDocument(doc, roomArray, roomCount, tutorArray, tutorCount, studyProgramArray, studyProgramCount,
                     branchArray, branchCount, groupArray, groupCount, &courseMap, scheduleEntityArray,
                     scheduleEntityCount, studentArray, studentCount, &roomProperties, &executionTypes);
    return formatXmlDocument(doc);
}

// Every record element of a saved year by section, tag and id, as text.
std::map<std::string, std::string> recordsOf(const std::string &text)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str()));
    std::map<std::string, std::string> records;
    for (pugi::xml_node section : doc.document_element().children())
        for (pugi::xml_node record : section.children()) {
            if (!record.attribute("id"))
                continue;
            std::ostringstream out;
            record.print(out, "", pugi::format_raw);
            records[std::string(section.name()) + "/" + record.attribute("id").value()] = out.str();
        }
    return records;
}

// Every id and reference of the kind the year holds, read from the saved
// text by the attribute names alone: the checker shares no code with the rule.
std::set<long long> namedIds(const std::string &text, IdKind kind)
{
    struct Source {
        const char *tag, *attribute;
        bool list;
    };
    std::vector<Source> sources;
    switch (kind) {
    case ID_ROOM: sources = {{"room", "id", 0}, {"schedule", "room_id", 0}, {"turn", "room_id", 0}, {"tutor", "default_room", 0}}; break;
    case ID_TUTOR: sources = {{"tutor", "id", 0}, {"turn", "tutors", 1}}; break;
    case ID_PROGRAM: sources = {{"program", "id", 0}, {"branch", "program_id", 0}}; break;
    case ID_BRANCH: sources = {{"branch", "id", 0}, {"group", "branch_id", 0}, {"course", "branches", 1}}; break;
    case ID_GROUP: sources = {{"group", "id", 0}, {"student", "group_id", 1}, {"turn_part", "groups", 1}}; break;
    case ID_STUDENT: sources = {{"student", "id", 0}}; break;
    case ID_COURSE: sources = {{"course", "id", 0}, {"schedule", "course_id", 0}, {"student", "course_id", 1}}; break;
    case ID_TURN: sources = {{"turn", "id", 0}}; break;
    case ID_TURN_PART: sources = {{"turn_part", "id", 0}, {"schedule", "turn_part_id", 0}}; break;
    case ID_LESSON: sources = {{"schedule", "id", 0}}; break;
    case ID_ROOM_PROPERTY: sources = {{"property", "id", 0}, {"room", "room_properties", 1}, {"course_part", "prerequisites", 1}}; break;
    case ID_EXEC_TYPE: sources = {{"type", "id", 0}, {"course_part", "type", 0}}; break;
    default: break;
    }
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    std::set<long long> ids;
    for (const Source &s : sources)
        for (pugi::xpath_node found : doc.select_nodes((std::string("//") + s.tag).c_str())) {
            std::string value = found.node().attribute(s.attribute).value();
            std::size_t at = 0;
            while (at < value.size()) {
                std::size_t end = s.list ? value.find(',', at) : std::string::npos;
                std::string piece = value.substr(at, end == std::string::npos ? std::string::npos : end - at);
                if (!piece.empty())
                    ids.insert(std::stoll(piece));
                if (end == std::string::npos)
                    break;
                at = end + 1;
            }
        }
    return ids;
}

// --- the paths, as the editors, imports and the optimiser drive them. Each
// gives the ids it handed out, or nothing when it refused.

std::vector<int> tutorEditor()
{
    Tutor working;
    if (prepareNewTutor(&working) != 0)
        return {};
    setFixedText(working.surname, "New");
    writeBackTutor(&working, 1);
    return {working.id};
}

std::vector<int> roomEditor()
{
    Room working;
    if (prepareNewRoom(&working) != 0)
        return {};
    setFixedText(working.name, "P9");
    writeBackRoom(&working, 1);
    return {working.id};
}

std::vector<int> programEditor()
{
    std::vector<ProgramRow> rows;
    for (int i = 1; i < studyProgramCount; i++)
        rows.push_back({studyProgramArray[i].name, studyProgramArray[i].years,
                        studyProgramArray[i].code.value_or(""), studyProgramArray[i].id});
    std::vector<int> ids;
    for (int k = 0; k < 2; k++) {
        int id = firstFreeProgramId();
        if (id == NO_FREE_ID)
            return {};
        rows.push_back({"New", 4, "", id});
        ids.push_back(id);
    }
    applyProgramRows(rows);
    return ids;
}

std::vector<int> branchEditor()
{
    BranchStaging staging;
    distributeBranches(staging);
    std::vector<int> ids;
    for (int k = 0; k < 2; k++) {
        Branch *branch = newBranchRecord(staging, 1, 2);
        if (!branch)
            return {};
        ids.push_back(branch->id);
    }
    int first = ids[0];
    if (copyStagedBranches(staging, 1, 2, 1, {3}, {first}) != BRANCH_ROOM_OK)
        return {};
    ids.push_back(stagedBranches(staging, 1, 3)->back().id);
    collectBranches(staging);
    return ids;
}

std::vector<int> groupEditor()
{
    GroupStaging staging;
    distributeGroups(staging);
    std::vector<int> ids;
    Group *group = newGroupRecord(staging, 1);
    if (!group)
        return {};
    ids.push_back(group->id);
    if (generateGroups(staging, 1, "G", 2, 10) != GROUP_ROOM_OK)
        return {};
    for (const Group &g : *stagedGroupsOfBranch(staging, 1))
        if (g.name[0] == 'G')
            ids.push_back(g.id);
    commitGroupChanges(staging);
    return ids;
}

// Add three times, as the planner does in Edit > Students (and as the
// student file import does for three lines), then read back and confirm.
std::vector<int> studentEditor()
{
    StudentWorkingCopy copy;
    loadStudentsIntoMap(&copy);
    std::vector<int> ids;
    for (int k = 0; k < 3; k++) {
        int id = stageNewStudentRow(&copy);
        if (id < 0)
            break;
        ids.push_back(id);
    }
    for (int id : ids) {
        StudentRow row;
        row.id = id;
        row.surname = "Newcomer";
        row.code = "FI";
        row.year = 1;
        storeStudentRow(&copy, row);
    }
    finishStudentReadBack(&copy);
    writeStudentsBack(&copy);
    freeStudentWorkingCopy(&copy);
    return ids;
}

std::vector<int> propertyEditor()
{
    std::vector<PropertyRow> rows;
    for (int i = 0; i < roomProperties.count; i++)
        rows.push_back({roomProperties.entries[i].name, roomProperties.entries[i].id});
    int id = firstFreeRoomPropertyId();
    if (id == NO_FREE_ID)
        return {};
    rows.push_back({"New", id});
    rewritePropertyList(&roomProperties, rows);
    return {id};
}

std::vector<int> execTypeEditor()
{
    std::vector<PropertyRow> rows;
    for (int i = 0; i < executionTypes.count; i++)
        rows.push_back({executionTypes.entries[i].name, executionTypes.entries[i].id});
    int id = firstFreeExecTypeId();
    if (id == NO_FREE_ID)
        return {};
    rows.push_back({"New", id});
    rewritePropertyList(&executionTypes, rows);
    return {id};
}

// A new course with its part, two turns and three turn parts in one, then
// applied as OK does; the ids of the kind asked for.
std::vector<int> courseScreen(IdKind want)
{
    nextTurnId = 1;
    if (beginNewCourse(1, 1) != 0)
        return {};
    editedCourse->name = std::string("New course");
    std::vector<int> ids;
    if (want == ID_COURSE)
        ids.push_back(editedCourse->id);
    CoursePart *part = elementAt<CoursePart>(editedCourse->courseParts, 0);
    Turn *second = addTurnWithOnePart(part);
    if (!second || setTurnPartCount(second, 3) != TURN_PART_COUNT_SET) {
        endCourseEditing();
        return {};
    }
    for (int t = 0; t < part->turns.count; t++) {
        Turn *turn = elementAt<Turn>(part->turns, t);
        if (want == ID_TURN)
            ids.push_back(turn->id);
        for (int k = 0; want == ID_TURN_PART && k < turn->turnParts.count; k++)
            ids.push_back(elementAt<TurnPart>(turn->turnParts, k)->id);
    }
    applyCourseChanges();
    endCourseEditing();
    return ids;
}

// Two turn parts added in the turn editor of course 1's first turn.
std::vector<int> turnEditor()
{
    if (beginEditCourse(getCourseById(1)) != 0)
        return {};
    CoursePart *part = elementAt<CoursePart>(editedCourse->courseParts, 0);
    Turn *turn = elementAt<Turn>(part->turns, 0);
    std::vector<int> ids;
    if (beginTurnEdit(turn, &nextTurnPartId, &deletedTurnPartIds) == 0) {
        for (int k = 0; k < 2; k++)
            if (TurnPart *added = addEditedTurnPart())
                ids.push_back(added->id);
        confirmTurnEdit();
        endTurnEdit();
    }
    applyCourseChanges();
    endCourseEditing();
    return ids;
}

// A new lesson as the lesson dialog appends it.
std::vector<int> lessonDialog()
{
    ScheduleEntity *lesson = appendSchedule(scheduleEntityArray, scheduleEntityCount);
    if (!lesson)
        return {};
    lesson->course_id = 1;
    lesson->turn_part_id = 1;
    lesson->room_id = 1;
    lesson->day = 2;
    lesson->units_in_day = 4;
    lesson->fromWeek = 1;
    lesson->toWeek = 15;
    return {lesson->id};
}

// The optimiser's collector numbers the lessons that replace all others.
std::vector<int> optimiser()
{
    OptResultBuffer buffer;
    buffer.clear();
    std::vector<int> ids;
    for (int day = 0; day < 3; day++) {
        ScheduleEntity lesson;
        initScheduleEntity(&lesson);
        lesson.course_id = 1;
        lesson.turn_part_id = 1;
        lesson.room_id = 1;
        lesson.day = day;
        lesson.fromWeek = lesson.toWeek = 1;
        int at = buffer.addOrMerge(lesson);
        if (at < 0)
            return {};
        ids.push_back(buffer.lessons[at].id);
    }
    scheduleEntityCount = 0;
    for (int i = 0; i < buffer.count; i++)
        copyScheduleEntity(&scheduleEntityArray[scheduleEntityCount++], &buffer.lessons[i]);
    return ids;
}

struct Path {
    const char *name;
    IdKind kind;
    std::function<std::vector<int>()> run;
    std::vector<const char *> changedSections;  // whose records the path may change
    bool replacesAll = false;  // its records replace every record of the kind
};

const std::vector<Path> &paths()
{
    static const std::vector<Path> all = {
        {"tutor editor", ID_TUTOR, tutorEditor, {}},
        {"room editor", ID_ROOM, roomEditor, {}},
        {"programme editor", ID_PROGRAM, programEditor, {}},
        {"branch editor", ID_BRANCH, branchEditor, {}},
        {"group editor", ID_GROUP, groupEditor, {"branches"}},  // it counts the groups of a branch
        {"students editor", ID_STUDENT, studentEditor, {}},
        {"room property editor", ID_ROOM_PROPERTY, propertyEditor, {}},
        {"execution type editor", ID_EXEC_TYPE, execTypeEditor, {}},
        {"course screen (course)", ID_COURSE, [] { return courseScreen(ID_COURSE); }, {}},
        {"course screen (turns)", ID_TURN, [] { return courseScreen(ID_TURN); }, {}},
        {"course screen (turn parts)", ID_TURN_PART, [] { return courseScreen(ID_TURN_PART); }, {}},
        {"turn editor", ID_TURN_PART, turnEditor, {"courses"}},
        {"lesson dialog", ID_LESSON, lessonDialog, {}},
        {"optimiser", ID_LESSON, optimiser, {"schedules"}, true},
    };
    return all;
}

}  // namespace

class NewIds : public ::testing::Test {
protected:
    void TearDown() override
    {
        endCourseEditing();
        freeDataModel();
    }
};

TEST_F(NewIds, EveryPathKeepsClearOfWhatTheYearHoldsOrNames)
{
    struct Row {
        const char *what;
        int x;  // the moved record's id
        int r;  // a reference of the kind
    };
    const Row rows[] = {
        {"ordinary", 2, 1},
        {"an id at 999,999,999", 999999999, 1},
        {"an id at 1,999,999,998", 1999999998, 1},
        {"an id at 1,999,999,999", 1999999999, 1},
        {"a reference at 2,147,483,647", 2, INT_MAX},
        {"a negative id named by its references", -1, -1},
    };
    for (const Path &path : paths()) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(path.name) + ", " + row.what);
            openYear(yearText(path.kind, row.x, row.r));
            const std::string before = saveYear();
            const std::set<long long> heldBefore = namedIds(before, path.kind);
            std::vector<int> handedOut = path.run();
            ASSERT_FALSE(handedOut.empty());
            const std::string after = saveYear();
            std::set<int> distinct;
            for (int id : handedOut) {
                EXPECT_GE(id, 1);
                EXPECT_LE(id, MAX_RECORD_ID);
                if (!path.replacesAll)
                    EXPECT_EQ(heldBefore.count(id), 0u) << id << " was held or named already";
                EXPECT_TRUE(distinct.insert(id).second) << id << " handed out twice";
            }
            // Save and Open: every record of the year before is there with
            // its data, and the new ones are not refused.
            XmlReadReport report = openYear(after);
            EXPECT_EQ(report.losses[XML_LOSS_ID_OUT_OF_RANGE].count, 0);
            EXPECT_EQ(report.losses[XML_LOSS_DUPLICATE_ID].count, 0);
            const std::string again = saveYear();
            EXPECT_EQ(again, after) << "write, read, write differ";
            std::map<std::string, std::string> was = recordsOf(before), now = recordsOf(again);
            for (const auto &[key, text] : was) {
                bool mayChange = false;
                for (const char *section : path.changedSections)
                    mayChange = mayChange || key.rfind(std::string(section) + "/", 0) == 0;
                if (mayChange)
                    continue;
                auto found = now.find(key);
                ASSERT_NE(found, now.end()) << key << " is gone";
                EXPECT_EQ(found->second, text) << key << " changed";
            }
        }
    }
}

// A path refuses, with nothing written, once every id up to the limit is
// held or named.
TEST_F(NewIds, EveryPathRefusesWhenNoIdIsLeft)
{
    for (const Path &path : paths()) {
        if (path.replacesAll)
            continue;  // its lessons replace all others: it always has ids
        SCOPED_TRACE(path.name);
        openYear(yearText(path.kind, 2, 1));
        const std::string before = saveYear();
        // The limit where the kind's ids and references stand now, so that
        // every id up to it is taken.
        std::set<long long> held = namedIds(before, path.kind);
        long long top = held.empty() ? 1 : *held.rbegin();
        for (long long id = 1; id <= top; id++)
            if (!held.count(id))
                top = 0;
        ASSERT_GT(top, 0) << "the year must hold every id up to its largest";
        int old = setNewIdLimit(static_cast<int>(top));
        std::vector<int> handedOut = path.run();
        setNewIdLimit(old);
        EXPECT_TRUE(handedOut.empty());
        const std::string after = saveYear();
        // Only the course screen's apply may change what it does not add,
        // and it added nothing.
        EXPECT_EQ(namedIds(after, path.kind), held);
    }
}

// The year: student 5 moved to 1,999,999,999. Adding three
// students gives 5, 8 and 9, and students 6 and 7 keep their names.
TEST_F(NewIds, AddingStudentsAtTheLimitOverwritesNobody)
{
    openYear(yearText(ID_STUDENT, 1999999999, 1));
    EXPECT_EQ(studentEditor(), (std::vector<int>{5, 8, 9}));
    EXPECT_EQ(studentCount, 10);
    for (int id : {6, 7}) {
        const Student *student = getStudentById(studentArray, studentCount, id);
        ASSERT_NE(student, nullptr);
        EXPECT_EQ(std::string(student->surname), "S" + std::to_string(id));
    }
    openYear(saveYear());
    EXPECT_EQ(studentCount, 10);
}
