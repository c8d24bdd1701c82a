// The document's exact layout, element by element, and the older forms the
// reader still accepts: each fixture is read into the open year and written
// back; a fixture in today's layout must come back byte for byte, an older
// one must come back as its ".expected" twin.
#include "xmldocument_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "model/properties.h"

namespace {

struct LayoutCase {
    const char *fixture;
    const char *expected;  // nullptr: the fixture itself
};

const LayoutCase layoutCases[] = {
    {"empty.xml", nullptr},
    {"settings.xml", nullptr},
    {"rooms.xml", nullptr},
    {"tutors.xml", nullptr},
    {"programs.xml", nullptr},
    {"courses.xml", nullptr},
    {"students.xml", nullptr},
    {"legacy_weektable.xml", "legacy_weektable.expected.xml"},
    {"legacy_courses.xml", "legacy_courses.expected.xml"},
    {"basic_labels.xml", "basic_labels.expected.xml"},
    {"bare_root.xml", "bare_root.expected.xml"},
};

class XmlLayout : public XmlDocumentTest, public ::testing::WithParamInterface<LayoutCase> {};

} // namespace

TEST_P(XmlLayout, ReadsAndWritesBackExactly)
{
    const LayoutCase &c = GetParam();
    XmlReadReport report;
    ASSERT_EQ(readOpenYear(xmlFixture(c.fixture), &report), 0) << report.error;
    std::string expected = fileText(xmlFixture(c.expected ? c.expected : c.fixture));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(openYearText(), expected);

    // What the writer wrote reads back to the same document again.
    std::string path = scratch("again.xml");
    ASSERT_EQ(writeOpenYear(path), 0);
    freeAllCourses();
    ASSERT_EQ(readOpenYear(path), 0);
    EXPECT_EQ(openYearText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, XmlLayout, ::testing::ValuesIn(layoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase> &info) {
                             std::string name = info.param.fixture;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

using XmlReader = XmlDocumentTest;

TEST_F(XmlReader, RoomsTutorsAndGroupsCarryTheirPeriodsAndNotes)
{
    ASSERT_EQ(readOpenYear(xmlFixture("rooms.xml")), 0);
    ASSERT_EQ(roomCount, 3);
    const Room &room = roomArray[1];
    EXPECT_EQ(room.id, 4);
    EXPECT_STREQ(room.name, "R2 Ra\xE8unalni\x9Aka u\xE8ilnica");
    EXPECT_EQ(room.strict, 1);
    ASSERT_EQ(room.reservations.count, 2);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 1, 0, 20), 1);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 15, 0, 21), 1);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 15, 0, 22), 0);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 1, 5, 29), 2);
    EXPECT_EQ(getWeekGridCode(&room.reservations, 21, 5, 0), 4);
    ASSERT_EQ(room.comments.count, 2);
    const GridNote &note = room.comments.items[0].grid.notes[0][20];
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(*note, "Popravilo \"projektorja\" & \xE8i\x9A\xE8" "enje");
    EXPECT_EQ(room.comments.items[1].fromWeek, 10);

    ASSERT_EQ(readOpenYear(xmlFixture("tutors.xml")), 0);
    ASSERT_EQ(tutorCount, 3);
    EXPECT_FALSE(tutorArray[0].code.has_value());
    EXPECT_FALSE(tutorArray[0].password.has_value());
    EXPECT_EQ(tutorArray[1].password.value_or(""), "geslo\n2");
    EXPECT_EQ(tutorArray[1].default_room, 4);
    EXPECT_EQ(tutorArray[2].code.value_or("absent"), "");
    EXPECT_EQ(getWeekGridCode(&tutorArray[1].reservations, 52, 0, 29), 1);  // the earlier range wins week 52
}

TEST_F(XmlReader, CourseTreeAndLessons)
{
    ASSERT_EQ(readOpenYear(xmlFixture("courses.xml")), 0);
    ASSERT_EQ(courseMap.count, 3);
    const Course *course = getCourseById(3);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->code.value_or(""), "P1");
    ASSERT_EQ(course->courseParts.count, 2);
    const auto *lab = static_cast<const CoursePart *>(GetElementById(&course->courseParts, 3));
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->fromWeek, 3);
    EXPECT_EQ(lab->toWeek, 14);
    EXPECT_EQ(getTotalHours(&lab->dur_str), 8 * 2 + 4 * 3);
    ASSERT_EQ(lab->turns.count, 2);
    const auto *second = static_cast<const Turn *>(lab->turns.elements[1]);
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->index, 1);
    EXPECT_EQ(second->room_id, -1);
    const TurnPart *named = getTurnPartOfCourse(3, 7);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->display_name.value_or(""), "RI1-a/1");
    EXPECT_EQ(named->turn->coursePart, lab);

    const Course *modular = getCourseById(9);
    ASSERT_NE(modular, nullptr);
    EXPECT_FALSE(modular->code.has_value());
    EXPECT_EQ(modular->type, 1);
    EXPECT_EQ(modular->selectable, 1);

    ASSERT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(scheduleEntityArray[1].locked, 1);
    EXPECT_EQ(scheduleEntityArray[1].fromWeek, 3);
    EXPECT_EQ(scheduleEntityArray[1].toWeek, 10);
}

TEST_F(XmlReader, OlderFormsAndMissingValues)
{
    ASSERT_EQ(readOpenYear(xmlFixture("legacy_courses.xml")), 0);
    // Unknown room-property ids are dropped.
    ASSERT_EQ(roomArray[0].room_properties.count, 2);
    EXPECT_EQ(roomArray[0].room_properties.items[1], 3);
    // A branch without a positive order gets its position.
    EXPECT_EQ(branchArray[1].order, 2);
    EXPECT_EQ(branchArray[2].order, 3);
    // The course without branches is skipped; the duplicate id is not kept.
    EXPECT_EQ(courseMap.count, 2);
    EXPECT_EQ(getCourseById(4), nullptr);
    EXPECT_STREQ(getCourseById(2)->name.value_or("").c_str(), "Kemija");
    EXPECT_EQ(getCourseById(2)->order, 2);
    EXPECT_EQ(getCourseById(3)->order, 3);

    // Dates of the older course parts: 13.2. and 31.5. of school year 2025/26.
    const auto *part = static_cast<const CoursePart *>(GetElementById(&getCourseById(2)->courseParts, 1));
    EXPECT_EQ(part->fromWeek, getWeekOfDate(13, 2));
    EXPECT_EQ(part->toWeek, getWeekOfDate(31, 5));
    EXPECT_EQ(getHoursForWeek(&part->dur_str, part->fromWeek), 3);
    const auto *turn = static_cast<const Turn *>(part->turns.elements[0]);
    EXPECT_EQ(turn->index, 0);
    // Turn parts stored without an id are numbered from 1 over the read.
    EXPECT_NE(GetElementById(&turn->turnParts, 1), nullptr);
    EXPECT_NE(GetElementById(&turn->turnParts, 2), nullptr);
    EXPECT_FALSE(static_cast<TurnPart *>(GetElementById(&turn->turnParts, 1))->display_name.has_value());

    // A modular course's older single "duration" is replaced by "dur_str".
    const auto *module = static_cast<const CoursePart *>(getCourseById(3)->courseParts.elements[0]);
    EXPECT_EQ(getHoursForWeek(&module->dur_str, 0), 24);

    // Lessons without "period" take the weeks of their course part, or the
    // whole year when their turn part is gone.
    ASSERT_EQ(scheduleEntityCount, 3);
    EXPECT_EQ(scheduleEntityArray[1].fromWeek, part->fromWeek);
    EXPECT_EQ(scheduleEntityArray[1].toWeek, part->toWeek);
    EXPECT_EQ(scheduleEntityArray[2].fromWeek, 1);
    EXPECT_EQ(scheduleEntityArray[2].toWeek, 52);
}

// Id-less turn parts are numbered over the whole document, those inside a
// refused duplicate included, so the lessons of the later course (which
// name turn parts 4 and 5) stay with the turn parts they were placed in.
// An id that does not read as a number counts as none there too ("1.5",
// "0x10"); one past the int range leaves its turn part out unnumbered.
TEST_F(XmlReader, IdlessTurnPartsInsideARefusedDuplicateStillTakeTheirNumbers)
{
    const char *fixtures[] = {"idless_in_duplicate_course.xml", "idless_in_duplicate_part.xml",
                              "idless_in_duplicate_turn.xml", "idless_odd_ids_in_duplicate_turn.xml"};
    for (const char *fixture : fixtures) {
        SCOPED_TRACE(fixture);
        freeDataModel();
        allocDataModel();
        testing::internal::CaptureStdout();
        ASSERT_EQ(readOpenYear(xmlFixture(fixture)), 0);
        std::string out = testing::internal::GetCapturedStdout();
        // The refused copy is reported once, as before, and nothing of it kept.
        EXPECT_EQ(out, "  -- element with id '1' already exists!\n");
        ASSERT_EQ(courseMap.count, 2);
        EXPECT_EQ(getCourseById(1)->name.value_or(""), "A");
        EXPECT_EQ(getCourseById(1)->courseParts.count, 1);
        const auto *part = static_cast<const CoursePart *>(getCourseById(1)->courseParts.elements[0]);
        ASSERT_EQ(part->turns.count, 1);
        EXPECT_EQ(static_cast<const Turn *>(part->turns.elements[0])->turnParts.count, 1);
        EXPECT_NE(getTurnPartOfCourse(1, 1), nullptr);

        // Save and reload keep each lesson in its turn part.
        std::string path = scratch("saved.xml");
        for (int round = 0; round < 2; round++) {
            SCOPED_TRACE(round == 0 ? "as read" : "after save and reload");
            ASSERT_EQ(scheduleEntityCount, 2);
            EXPECT_EQ(getTurnPartOfCourse(2, 4), getTurnPartOfCourse(2, scheduleEntityArray[0].turn_part_id));
            ASSERT_NE(getTurnPartOfCourse(2, 4), nullptr);
            ASSERT_NE(getTurnPartOfCourse(2, 5), nullptr);
            EXPECT_EQ(scheduleEntityArray[0].turn_part_id, 4);
            EXPECT_EQ(scheduleEntityArray[1].turn_part_id, 5);
            EXPECT_EQ(getTurnPartOfCourse(2, 2), nullptr);
            EXPECT_EQ(getTurnPartOfCourse(2, 3), nullptr);
            if (round == 0) {
                ASSERT_EQ(writeOpenYear(path), 0);
                freeDataModel();
                allocDataModel();
                ASSERT_EQ(readOpenYear(path), 0);
            }
        }
    }
}

// A course left out for having no branches numbers its id-less turn parts
// as a refused duplicate does, so the later course's lessons keep theirs.
TEST_F(XmlReader, IdlessTurnPartsInsideACourseWithoutBranchesStillTakeTheirNumbers)
{
    XmlReadReport report;
    ASSERT_EQ(readOpenYear(xmlFixture("idless_in_branchless_course.xml"), &report), 0);
    EXPECT_EQ(report.losses[XML_LOSS_WRONG_ELEMENT].count, 1);
    ASSERT_EQ(courseMap.count, 2);
    EXPECT_EQ(getCourseById(3), nullptr);
    EXPECT_NE(getTurnPartOfCourse(2, 4), nullptr);
    EXPECT_NE(getTurnPartOfCourse(2, 5), nullptr);
    EXPECT_EQ(getTurnPartOfCourse(2, 2), nullptr);
}

TEST_F(XmlReader, MissingSectionsLeaveTheArraysAndEntryZeroExists)
{
    ASSERT_EQ(readOpenYear(xmlFixture("rooms.xml")), 0);
    ASSERT_EQ(roomCount, 3);
    ASSERT_EQ(readOpenYear(xmlFixture("bare_root.xml")), 0);
    EXPECT_EQ(roomCount, 3);
    EXPECT_EQ(studyProgramCount, 1);
    EXPECT_EQ(studyProgramArray[0].id, 0);
    EXPECT_EQ(studyProgramArray[0].years, 4);
    EXPECT_EQ(schoolYear, 2006);
}

TEST_F(XmlReader, LegacyWeekTableComesBeforeReservations)
{
    ASSERT_EQ(readOpenYear(xmlFixture("legacy_weektable.xml")), 0);
    const PeriodGridList &list = roomArray[0].reservations;
    ASSERT_EQ(list.count, 2);  // 20-35 from the old grid, 30-40 overlaps and is dropped
    EXPECT_EQ(list.items[0].fromWeek, 20);
    EXPECT_EQ(list.items[0].toWeek, 35);
    EXPECT_EQ(list.items[0].grid.codes[0][20], 1);
    EXPECT_EQ(list.items[0].grid.codes[2][0], 2);
    EXPECT_EQ(list.items[0].grid.codes[5][29], 3);
    EXPECT_EQ(list.items[1].fromWeek, 40);
    EXPECT_EQ(tutorArray[0].reservations.count, 1);  // an all-zero old grid adds nothing
    // An old grid of the wrong length keeps the cells it has.
    ASSERT_EQ(groupArray[1].reservations.count, 1);
    EXPECT_EQ(groupArray[1].reservations.items[0].grid.codes[0][0], 1);
    EXPECT_EQ(groupArray[1].reservations.items[0].grid.codes[0][1], 2);
}

TEST_F(XmlReader, BasicModeLabelsFillEveryOtherUnit)
{
    ASSERT_EQ(readOpenYear(xmlFixture("basic_labels.xml")), 0);
    EXPECT_STREQ(startTimeLabels[0], "07:00");
    EXPECT_STREQ(startTimeLabels[1], "");
    EXPECT_STREQ(startTimeLabels[28], "21:00");
    EXPECT_STREQ(endTimeLabels[2], "09:00");

    // Thirty labels in basic mode are the wrong number: the first fifteen
    // are taken for their units, and the planner is told.
    setDefaultTimeLabels();
    std::string text = fileText(xmlFixture("empty.xml"));
    text.replace(text.find("mode=\"enchanced\""), 16, "mode=\"basic\"");
    text.replace(text.find("<label>07:00</label>"), 20, "<label>06:55</label>");
    XmlReadReport report;
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    EXPECT_STREQ(startTimeLabels[0], "06:55");
    EXPECT_STREQ(startTimeLabels[1], "");
    EXPECT_EQ(report.losses[XML_LOSS_VALUE_REPLACED].count, 2);
}

TEST_F(XmlReader, TimeLabelTooLongStopsTakingLabels)
{
    std::string text = fileText(xmlFixture("empty.xml"));
    text.replace(text.find("<label>07:00</label>"), 20, "<label>7.00h</label>");
    text.replace(text.find("<label>07:30</label>"), 20, "<label>7:30 am</label>");
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets()), 0);
    EXPECT_STREQ(startTimeLabels[0], "7.00h");
    EXPECT_STREQ(startTimeLabels[1], "07:30");
}

TEST_F(XmlReader, ProgressSeesEverySectionAndRecord)
{
    struct Recorder : XmlProgress {
        std::string log;
        void beginSection(const char *key, int total) override { log += std::string(key) + ":" + std::to_string(total) + " "; }
        void record(int number, int total) override { log += std::to_string(number) + "/" + std::to_string(total) + " "; }
        std::string noProgrammeName() override { return "Brez programa"; }
    } progress;
    ASSERT_EQ(readOpenYear(xmlFixture("programs.xml"), nullptr, &progress), 0);
    EXPECT_EQ(progress.log,
              "XMH_LOADING_ROOMS:0 XMH_LOADING_TUTORS:0 XMH_LOADING_PROGRAMS:2 1/2 2/2 "
              "XMH_LOADING_BRANCHES:3 1/3 2/3 3/3 XMH_LOADING_GROUPS:2 1/2 2/2 XMH_LOADING_COURSES:0 "
              "XMH_LOADING_STUDENTS:0 XMH_LOADING_SCHEDULES:0 ");
    EXPECT_STREQ(studyProgramArray[0].name, "Brez programa");

    progress.log.clear();
    ASSERT_EQ(writeOpenYear(scratch("p.xml"), nullptr, &progress), 0);
    EXPECT_EQ(progress.log,
              "XMH_SAVING_ROOMS:0 XMH_SAVING_TUTORS:0 XMH_SAVING_PROGRAMS:2 1/2 2/2 "
              "XMH_SAVING_BRANCHES:3 1/3 2/3 3/3 XMH_SAVING_GROUPS:2 1/2 2/2 XMH_SAVING_COURSES:0 "
              "XMH_SAVING_STUDENTS:0 XMH_SAVING_SCHEDULES:0 ");
}

TEST_F(XmlReader, RoomImportReadsOnlyTheRooms)
{
    ASSERT_EQ(readOpenYear(xmlFixture("courses.xml")), 0);
    ASSERT_EQ(readOpenYear(xmlFixture("tutors.xml")), 0);
    ASSERT_EQ(tutorCount, 3);
    int courses = courseMap.count;
    int year = schoolYear;

    XmlReadTargets rooms;
    rooms.rooms = roomArray;
    rooms.roomCount = &roomCount;
    ASSERT_EQ(readXmlFile(xmlFixture("rooms.xml").c_str(), rooms), 0);
    EXPECT_EQ(roomCount, 3);
    EXPECT_EQ(roomArray[0].room_properties.count, 0);  // no property list given: no properties
    EXPECT_EQ(tutorCount, 3);
    EXPECT_EQ(courseMap.count, courses);
    EXPECT_EQ(schoolYear, year);

    // From a document without rooms the rooms stay as they were.
    ASSERT_EQ(readXmlFile(xmlFixture("bare_root.xml").c_str(), rooms), 0);
    EXPECT_EQ(roomCount, 3);

    XmlReadTargets tutors;
    tutors.tutors = tutorArray;
    tutors.tutorCount = &tutorCount;
    ASSERT_EQ(readXmlFile(xmlFixture("legacy_weektable.xml").c_str(), tutors), 0);
    EXPECT_EQ(tutorCount, 1);
    EXPECT_EQ(roomCount, 3);
}

using XmlWriter = XmlDocumentTest;

TEST_F(XmlWriter, WritesOnlyWhatEachListCarries)
{
    roomCount = 1;
    roomArray[0].id = 1;
    setFixedText(roomArray[0].name, "A");
    WeekGrid blocked;
    blocked.codes[0][29] = 1;
    blocked.notes[0][29] = std::string("a note in a blocked period");
    ASSERT_EQ(insertPeriodGrid(&roomArray[0].reservations, 1, 2, &blocked), 0);
    WeekGrid noted;
    noted.codes[1][29] = 3;
    noted.notes[1][5] = std::string("kept");
    ASSERT_EQ(insertPeriodGrid(&roomArray[0].comments, 3, 3, &noted), 0);

    Course *course = allocCourse(1);
    course->name = std::string("C");
    CoursePart *part = allocCoursePart(1, course);
    AddElement(&course->courseParts, 1, part);
    Turn *turn = allocTurn(1, part);
    AddElement(&part->turns, 1, turn);
    TurnPart *turnPart = allocTurnPart(1, turn);
    turnPart->display_name = std::string();
    AddElement(&turn->turnParts, 1, turnPart);
    AddElement(&courseMap, 1, course);

    std::string text = openYearText();
    EXPECT_NE(text.find("<room id=\"1\" name=\"A\" num_of_seats=\"0\" strict=\"0\" room_properties=\"\">\n"
                        "<reservation period=\"1-2\" weektable=\"1,,,,,\" />\n"
                        "<comment period=\"3-3\">\n"
                        "<note day=\"1\" units_in_day=\"5\">kept</note>\n"
                        "</comment>\n"
                        "</room>\n"),
              std::string::npos)
        << text;
    // An empty display name is no name: the reader would not take it back.
    EXPECT_NE(text.find("<turn_part id=\"1\" use_cust_stud_num=\"0\""), std::string::npos);
    EXPECT_NE(text.find("<turn id=\"1\" index=\"0\" tutors=\"\">"), std::string::npos);  // room 0: no room_id
}

// The room import reads the rooms of another document with that document's
// room-property list, into a list of its own: the rooms keep the properties
// the list names, and no other setting of the document is taken.
TEST_F(XmlReader, ARoomPropertyListIsReadWithoutTheOtherSettings)
{
    const std::string text = "<root><settings year=\"2031\" winter_semester=\"1.10. - 15.1.\" "
                             "summer_semester=\"15.2. - 31.5.\" /><misc view_mode=\"3\" />"
                             "<room_properties><property id=\"9\" name=\"klima\" /><property id=\"3\" name=\"projektor\" />"
                             "</room_properties><execution_types><type id=\"5\" name=\"Vaje\" /></execution_types>"
                             "<rooms><room id=\"1\" name=\"A\" num_of_seats=\"10\" room_properties=\"3,4,9\" /></rooms></root>";
    const int view = viewMode;
    std::unique_ptr<Room[]> rooms(new Room[ROOM_CAPACITY]);
    int count = -1;
    PropertyList properties = {};
    preparePropertyList(&properties);
    XmlReadTargets targets;
    targets.rooms = rooms.get();
    targets.roomCount = &count;
    targets.roomProperties = &properties;
    XmlReadReport report;
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), targets, nullptr, &report), 0);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(properties.count, 2);
    EXPECT_STREQ(getPropertyNameById(&properties, 9), "klima");
    EXPECT_STREQ(getPropertyNameById(&properties, 3), "projektor");
    EXPECT_EQ(std::vector<int>(rooms[0].room_properties.items, rooms[0].room_properties.items + rooms[0].room_properties.count),
              (std::vector<int>{3, 9}));
    EXPECT_EQ(report.losses[XML_LOSS_UNKNOWN_PROPERTY].count, 1);  // property 4 is in no list
    EXPECT_EQ(report.losses[XML_LOSS_WRONG_ELEMENT].count, 0);
    EXPECT_EQ(schoolYear, 2025);
    EXPECT_EQ(viewMode, view);
    EXPECT_EQ(roomProperties.count, 0);  // the year's own list is not touched
    EXPECT_EQ(executionTypes.count, 0);
    discardPropertyList(&properties);
}
