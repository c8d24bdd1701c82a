// What the document does when things go wrong: a save that cannot complete
// leaves the old file as it was and says so; a file that is not a timetable
// document changes nothing; texts and records the arrays cannot hold are
// cut or left out instead of overrunning them.
#include "xmldocument_support.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of an empty document with `sections` in place of its sections.
std::string documentWith(const std::string &sections)
{
    // Plain concatenation: documentWith("<rooms/>\n") yields the XML declaration line, "<root>",
    // "<rooms/>" and "</root>", each on its own line.
    return "<?xml version=\"1.0\"?>\n<root>\n" + sections + "</root>\n";
}

} // namespace

using XmlSave = XmlDocumentTest;
using XmlLoad = XmlDocumentTest;

TEST_F(XmlSave, FailedSaveLeavesTheOldFileAndReportsIt)
{
    // Loading a fixture first gives the save real content to write, so the failure below happens
    // partway through writing.
    ASSERT_EQ(readOpenYear(xmlFixture("courses.xml")), 0);
    std::string path = scratch("year.xml");
    // A known old text lets the check after the failed save compare the file byte for byte.
    writeFileText(path, "the previous year");

    std::string error;
    int result = 0;
    // ASSERT_NO_FATAL_FAILURE stops the test if the helper itself fails fatally, since result
    // would then be meaningless. The 1000 is the helper's limit on how much the writes may pass.
    ASSERT_NO_FATAL_FAILURE(saveWithShortWrites(1000, [&] { return writeOpenYear(path, &error); }, &result));

    EXPECT_EQ(result, -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fileText(path), "the previous year");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"year.xml"});  // no temporary file left behind

    // Without the limit the same save goes through.
    error.clear();
    // Streaming error means a failure here prints the message the save gave.
    EXPECT_EQ(writeOpenYear(path, &error), 0) << error;
    // openYearText is the expected file text for the year now in memory, so this proves the whole
    // save landed.
    EXPECT_EQ(fileText(path), openYearText());
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"year.xml"});
}

TEST_F(XmlSave, FolderThatCannotTakeTheFile)
{
    std::string error;
    // The folder "missing" does not exist under the scratch folder, and the error message must
    // name it.
    EXPECT_EQ(writeOpenYear(scratch("missing/year.xml"), &error), -1);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    if (geteuid() != 0) {  // root writes into read-only folders anyway
        std::filesystem::path locked = dir / "locked";
        std::filesystem::create_directory(locked);
        writeFileText((locked / "year.xml").string(), "kept");
        // Read and search but no write on the folder, so nothing can be created, renamed or
        // removed inside it.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(writeOpenYear((locked / "year.xml").string(), &error), -1);
        EXPECT_EQ(fileText((locked / "year.xml").string()), "kept");
        // Write permission is restored so the folder and its file can be removed afterwards.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);

        // A read-only document in a writable folder is not replaced either.
        std::string readOnly = scratch("read-only.xml");
        writeFileText(readOnly, "kept");
        // 0444 makes the file read-only for everyone, while its folder stays writable.
        chmod(readOnly.c_str(), 0444);
        EXPECT_EQ(writeOpenYear(readOnly, &error), -1);
        EXPECT_EQ(fileText(readOnly), "kept");
    }
}

TEST_F(XmlSave, KeepsPermissionsAndSavesThroughLinks)
{
    std::string path = scratch("year.xml");
    writeFileText(path, "old");
    // 0640 is set explicitly so the check below can tell a kept mode from the mode a newly created
    // file would get.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(writeOpenYear(path), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    std::string link = scratch("link.xml");
    std::filesystem::create_symlink(path, link);
    // The target is reset after the first save so the last check shows the save through the link
    // reached it.
    writeFileText(path, "old");
    ASSERT_EQ(writeOpenYear(link), 0);
    // The link must still be a link, not replaced by a regular file holding the save.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fileText(path), openYearText());
}

TEST_F(XmlSave, ControlCharactersAreDroppedAndLineBreaksSurvive)
{
    roomCount = 1;
    roomArray[0].id = 1;
    // The literal is split so "A" is not read as another hex digit. Dropping \x01 and \x1F leaves
    // "Lab", a space and "A", which is what is read back.
    setFixedText(roomArray[0].name, "Lab\x01 \x1F" "A");
    WeekGrid grid;
    // The \x02 and the vertical tab \x0B are dropped, leaving "nepozabi".
    grid.notes[2][3] = std::string("ne\x02pozabi\x0B");
    ASSERT_EQ(insertPeriodGrid(&roomArray[0].comments, 1, 4, &grid), 0);
    tutorCount = 1;
    tutorArray[0].id = 1;
    // Newline, carriage return, tab and the high byte are all expected back unchanged.
    setFixedText(tutorArray[0].surname, "Novak\nKova\xE8\r\nml.\t");
    // The escape byte is dropped, so the code reads back as "A".
    tutorArray[0].code = std::string("A\x1B");

    std::string path = scratch("year.xml");
    ASSERT_EQ(writeOpenYear(path), 0);
    pugi::xml_document strict;
    // A separate parser must accept the saved file as it stands.
    EXPECT_TRUE(strict.load_file(path.c_str(), pugi::parse_default | pugi::parse_fragment)) << "not well-formed";

    // Zeroing the counts means every value checked next comes from the file just written.
    roomCount = tutorCount = 0;
    ASSERT_EQ(readOpenYear(path), 0);
    ASSERT_EQ(roomCount, 1);
    EXPECT_STREQ(roomArray[0].name, "Lab A");
    EXPECT_EQ(roomArray[0].comments.items[0].grid.notes[2][3].value_or(""), "nepozabi");
    ASSERT_EQ(tutorCount, 1);
    EXPECT_STREQ(tutorArray[0].surname, "Novak\nKova\xE8\r\nml.\t");
    EXPECT_EQ(tutorArray[0].code.value_or(""), "A");
}

TEST_F(XmlLoad, FileThatIsNotADocumentChangesNothing)
{
    ASSERT_EQ(readOpenYear(xmlFixture("courses.xml")), 0);
    ASSERT_EQ(readOpenYear(xmlFixture("rooms.xml")), 0);
    // The label is changed after both loads, so a failed read that reset the settings would show
    // up here.
    setFixedText(startTimeLabels[0], "06:45");
    int courses = courseMap.count;
    int lessons = scheduleEntityCount;

    std::string whole = fileText(xmlFixture("rooms.xml"));
    struct Case {
        const char *what;
        std::string text;
    } cases[] = {
        {"cut in half", whole.substr(0, whole.size() / 2)},
        {"empty file", ""},
        {"another kind of document", "<?xml version=\"1.0\"?>\n<html><rooms/></html>\n"},
        {"mismatched tags", documentWith("<rooms>\n<room id=\"1\" name=\"x\">\n</rooms>\n")},
        {"text only", "rooms"},
    };
    for (const Case &c : cases) {
        std::string path = scratch("broken.xml");
        writeFileText(path, c.text);
        XmlReadReport report;
        // Each broken text must be refused with -1 and an error message. Every check that follows
        // compares against the state captured before the loop.
        EXPECT_EQ(readOpenYear(path, &report), -1) << c.what;
        EXPECT_FALSE(report.error.empty()) << c.what;
        // The three rooms and their names come from rooms.xml and must be untouched, byte for
        // byte.
        EXPECT_EQ(roomCount, 3) << c.what;
        EXPECT_STREQ(roomArray[1].name, "R2 Ra\xE8unalni\x9Aka u\xE8ilnica") << c.what;
        EXPECT_EQ(courseMap.count, courses) << c.what;
        EXPECT_EQ(scheduleEntityCount, lessons) << c.what;
        EXPECT_EQ(schoolYear, 2025) << c.what;
        EXPECT_STREQ(startTimeLabels[0], "06:45") << c.what;
        EXPECT_EQ(roomProperties.count, 3) << c.what;
    }

    XmlReadReport report;
    // A missing file is refused in the same way and also keeps the rooms.
    EXPECT_EQ(readOpenYear(scratch("no-such-file.xml"), &report), -1);
    EXPECT_EQ(roomCount, 3);
}

TEST_F(XmlLoad, RecordsBeyondTheCapacitiesAreLeftOut)
{
    std::string rooms, programs, lessons;
    // Two rooms past the capacity, so two are expected to be reported dropped.
    for (int i = 1; i <= ROOM_CAPACITY + 2; i++)
        rooms += "<room id=\"" + std::to_string(i) + "\" name=\"R\" />\n";
    for (int i = 1; i <= STUDY_PROGRAM_CAPACITY + 1; i++)
        programs += "<program id=\"" + std::to_string(i) + "\" name=\"P\" years=\"3\" />\n";
    // Five lessons past the capacity, so five are expected dropped.
    for (int i = 1; i <= SCHEDULE_CAPACITY + 5; i++)
        lessons += "<schedule id=\"" + std::to_string(i) + "\" day=\"1\" units_in_day=\"2\" duration=\"2\" period=\"1-2\" />\n";
    std::string text = documentWith("<rooms>\n" + rooms + "</rooms>\n<programs>\n" + programs +
                                    "</programs>\n<schedules>\n" + lessons + "</schedules>\n");
    XmlReadReport report;
    // The read still returns 0, so overflowing records are reported in the report, not treated as
    // an error.
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    EXPECT_EQ(roomCount, ROOM_CAPACITY);
    EXPECT_EQ(report.dropped[XML_SECTION_ROOMS], 2);
    EXPECT_EQ(studyProgramCount, STUDY_PROGRAM_CAPACITY);
    EXPECT_EQ(studyProgramArray[STUDY_PROGRAM_CAPACITY - 1].id, STUDY_PROGRAM_CAPACITY - 1);
    EXPECT_EQ(report.dropped[XML_SECTION_PROGRAMS], 2);
    EXPECT_EQ(scheduleEntityCount, SCHEDULE_CAPACITY);
    EXPECT_EQ(report.dropped[XML_SECTION_SCHEDULES], 5);
    // droppedTotal adds up the sections: 2 rooms + 2 programs + 5 lessons = 9.
    EXPECT_EQ(report.droppedTotal(), 9);
}

TEST_F(XmlLoad, ValuesOutsideTheGridAndTheFieldsAreCutOrSkipped)
{
    std::string longName(45, 'x');
    std::string text = documentWith(
        "<rooms>\n"
        "<room id=\"1\" name=\"" + longName + "\">\n"
        "<reservation period=\"0-99\" weektable=\"1,,,,,\" />\n"
        "<comment period=\"60-70\">\n"
        "<note day=\"6\" units_in_day=\"0\">past Saturday</note>\n"
        "<note day=\"0\" units_in_day=\"30\">past the last unit</note>\n"
        "<note day=\"-1\" units_in_day=\"3\">before Monday</note>\n"
        "<note day=\"5\" units_in_day=\"29\">kept</note>\n"
        "</comment>\n"
        "</room>\n"
        "<room id=\"2\" name=\"B\">\n"
        "<reservation period=\"1-2\" weektable=\"1,2,3,4,5,1,2\" />\n"
        "<reservation period=\"5-3\" weektable=\"1\" />\n"
        "</room>\n"
        "</rooms>\n"
        "<misc primary=\"5-40\" view_mode=\"9\" iterations=\"50\" />\n"
        "<settings year=\"2025\" winter_semester=\"30.2. - 15.1.\" summer_semester=\"15.2. - 31.5.\" />\n"
        "<schedules>\n"
        "<schedule id=\"1\" day=\"6\" units_in_day=\"2\" duration=\"2\" period=\"1-2\" />\n"
        "<schedule id=\"2\" day=\"0\" units_in_day=\"29\" duration=\"2\" period=\"1-2\" />\n"
        "<schedule id=\"3\" day=\"0\" units_in_day=\"2\" duration=\"0\" period=\"1-2\" />\n"
        "<schedule id=\"4\" day=\"0\" units_in_day=\"28\" duration=\"2\" period=\"-5-300\" />\n"
        "</schedules>\n");
    // A start date is set beforehand so the checks below show that the settings element replaced
    // it.
    setSchoolYearStart(3, 9, 2024);
    XmlReadReport report;
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);

    ASSERT_EQ(roomCount, 2);
    // The 45-character name is cut to ROOM_NAME_LENGTH, and that one cut is counted in the report.
    EXPECT_EQ(std::string(roomArray[0].name), std::string(ROOM_NAME_LENGTH, 'x'));
    EXPECT_EQ(report.cutTexts, 1);
    ASSERT_EQ(roomArray[0].reservations.count, 1);
    EXPECT_EQ(roomArray[0].reservations.items[0].fromWeek, 1);
    // The period 0-99 is clamped to weeks 1 through 52.
    EXPECT_EQ(roomArray[0].reservations.items[0].toWeek, 52);
    ASSERT_EQ(roomArray[0].comments.count, 1);
    const PeriodGrid &comment = roomArray[0].comments.items[0];
    // The period 60-70 lies wholly past week 52, so both ends become 52.
    EXPECT_EQ(comment.fromWeek, 52);
    EXPECT_EQ(comment.toWeek, 52);
    int notes = 0;
    for (auto &day : comment.grid.notes)
        for (auto &note : day)
            notes += note.has_value();
    EXPECT_EQ(notes, 1);
    // Of the four notes, only day 5, unit 29 survives. Day 6, unit 30 and day -1 fall outside, so
    // the grid's days run 0 to 5 and its units 0 to 29.
    EXPECT_EQ(comment.grid.notes[5][29].value_or(""), "kept");
    // A grid text of a shape the format never makes keeps the cells that
    // read (a seventh day has no place); a backward range is left out.
    ASSERT_EQ(roomArray[1].reservations.count, 1);
    const WeekGrid &kept = roomArray[1].reservations.items[0].grid;
    // The first six weektable values go to days 0 to 5 at unit 29. The seventh value, 2, has no
    // day, and unit 28 stays 0.
    EXPECT_EQ(kept.codes[0][29], 1);
    EXPECT_EQ(kept.codes[4][29], 5);
    EXPECT_EQ(kept.codes[5][29], 1);
    EXPECT_EQ(kept.codes[5][28], 0);

    // A winter start that does not exist starts the calendar on 1.10.
    EXPECT_EQ(winterFromDay, 1);
    EXPECT_EQ(winterFromMonth, 10);
    EXPECT_EQ(startDay, 1);
    EXPECT_EQ(startMonth, 10);
    // The year is 2025 from the settings element, not the 2024 set before the read.
    EXPECT_EQ(startYear, 2025);

    // Each option outside its range goes back to its default.
    EXPECT_EQ(primaryFromUnit, 5);
    // "5-40" keeps 5 and puts the end back to 9. view_mode 9 returns to 0, and 50 iterations is
    // within range so it stays.
    EXPECT_EQ(primaryToUnit, 9);
    EXPECT_EQ(viewMode, 0);
    EXPECT_EQ(optIterations, 50);

    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(report.skippedLessons, 3);
    // Lesson 1 is on day 6, lesson 2 runs from unit 29 past the last unit, and lesson 3 has
    // duration 0. Lesson 4 ends exactly at the last unit, and its weeks -5-300 clamp to 1-52.
    EXPECT_EQ(scheduleEntityArray[0].id, 4);
    EXPECT_EQ(scheduleEntityArray[0].fromWeek, 1);
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 52);
}

// Inputs that once went wrong or stress the reader's limits: each reads
// (or is refused) and leaves the arrays within their bounds.
TEST_F(XmlLoad, HostileInputsReadWithinBounds)
{
    std::filesystem::path folder = std::filesystem::path(QUOREL_TEST_DATA) / "xml" / "fuzz";
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        files++;
        // The state is cleared for each file so one input's records cannot hide another's bounds.
        freeAllCourses();
        // Anything the reader prints is captured and thrown away so it stays out of the test log.
        testing::internal::CaptureStdout();
        int result = readOpenYear(entry.path().string());
        testing::internal::GetCapturedStdout();
        // A hostile file may be refused, but it may not produce any other return value.
        EXPECT_TRUE(result == 0 || result == -1) << entry.path();
        EXPECT_LE(roomCount, ROOM_CAPACITY);
        EXPECT_LE(studentCount, STUDENT_CAPACITY);
        for (int i = 0; i < scheduleEntityCount; i++) {
            const ScheduleEntity &lesson = scheduleEntityArray[i];
            EXPECT_TRUE(lesson.day >= 0 && lesson.day < GRID_DAYS) << entry.path();
            // A lesson must start inside the grid, last at least one unit and end no later than
            // the grid's last unit.
            EXPECT_TRUE(lesson.units_in_day >= 0 && lesson.duration >= 1 &&
                        lesson.units_in_day + lesson.duration <= GRID_UNITS)
                << entry.path();
            EXPECT_TRUE(lesson.fromWeek >= 1 && lesson.toWeek <= 52) << entry.path();
        }
        for (int i = 0; i < roomCount; i++)
            for (int k = 0; k < roomArray[i].reservations.count; k++)
                EXPECT_TRUE(roomArray[i].reservations.items[k].fromWeek >= 1 &&
                            roomArray[i].reservations.items[k].toWeek <= 52);
        // The first start-time label may hold at most five characters.
        EXPECT_LE(std::strlen(startTimeLabels[0]), 5u);
        // Whatever was read can be written again.
        EXPECT_EQ(writeOpenYear(scratch("again.xml")), 0) << entry.path();
    }
    // Requiring at least four files stops an empty folder from passing without checking anything.
    EXPECT_GE(files, 4);
}
