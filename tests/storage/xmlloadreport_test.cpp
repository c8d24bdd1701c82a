// Well-formed documents that are not quite right: everything the reader
// cannot keep as written is counted on the report with where it stood, so
// the planner can be told before a save makes it permanent, and what is
// kept saves and reloads as the same year.
#include "xmldocument_support.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/uniqueids.h"

namespace {

struct LossCount {
    XmlLossKind kind;
    int count;
};

} // namespace

using XmlLoadReport = XmlDocumentTest;

TEST_F(XmlLoadReport, BadDocumentsAreReportedAndWhatIsKeptSurvivesASave)
{
    struct Case {
        const char *file;
        std::vector<LossCount> losses;
        int rooms, tutors, students, lessons;
        int line;  // of the first example
    } cases[] = {
        // Its turn part names a group, its course a branch the year lacks:
        // kept, and told.
        {"wrong_element.xml", {{XML_LOSS_WRONG_ELEMENT, 1}, {XML_LOSS_NAMES_NOTHING, 2}}, 1, 1, 0, 0, 7},
        {"text_in_section.xml", {{XML_LOSS_WRONG_ELEMENT, 1}}, 1, 0, 0, 0, 7},
        {"text_not_number.xml", {{XML_LOSS_BAD_NUMBER, 2}, {XML_LOSS_NAMES_NOTHING, 3}}, 1, 1, 0, 1, 6},
        {"id_past_int_max.xml", {{XML_LOSS_ID_OUT_OF_RANGE, 2}}, 1, 0, 0, 0, 8},
        {"id_below_int_min.xml", {{XML_LOSS_ID_OUT_OF_RANGE, 1}}, 1, 0, 0, 0, 8},
        {"duplicate_room.xml", {{XML_LOSS_DUPLICATE_ID, 1}}, 2, 0, 0, 0, 9},
        {"duplicate_property.xml", {{XML_LOSS_DUPLICATE_ID, 1}}, 1, 0, 0, 0, 4},
        {"invalid_utf8.xml", {{XML_LOSS_INVALID_UTF8, 2}}, 2, 0, 0, 0, 6},
        {"iso_8859_2.xml", {}, 0, 1, 0, 0, 0},
        {"other_scripts.xml", {{XML_LOSS_CHANGED_TEXT, 4}}, 0, 3, 0, 0, 6},
        // Weeks that do not read (the course part's and a lesson's), or run
        // backwards (a lesson's); the course names a branch the year lacks.
        {"bad_period.xml", {{XML_LOSS_BAD_NUMBER, 2}, {XML_LOSS_WEEKS_CHANGED, 1}, {XML_LOSS_NAMES_NOTHING, 1}}, 1, 0, 0,
         2, 8},
        // An element the format does not have, and a second "rooms".
        {"repeated_section.xml", {{XML_LOSS_WRONG_ELEMENT, 2}}, 1, 0, 0, 0, 5},
        // Lessons keep their places; the second of an id gets a free one,
        // and so does each lesson stored without an id.
        {"repeated_lesson_id.xml",
         {{XML_LOSS_LESSON_RENUMBERED, 1}, {XML_LOSS_NAMES_NOTHING, 1}, {XML_LOSS_ID_RENUMBERED, 2}}, 1, 0, 0, 4, 14},
        {"note_outside_grid.xml", {{XML_LOSS_NOTE_DROPPED, 1}}, 1, 0, 0, 0, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        freeDataModel();
        allocDataModel();
        XmlReadReport report;
        testing::internal::CaptureStdout();
        ASSERT_EQ(readOpenYear(xmlFixture(std::string("bad/") + c.file), &report), 0) << report.error;
        testing::internal::GetCapturedStdout();

        std::map<int, int> expected;
        for (const LossCount &l : c.losses)
            expected[l.kind] = l.count;
        EXPECT_EQ(lossesOf(report), expected);
        EXPECT_EQ(report.lossy(), !c.losses.empty());
        if (!c.losses.empty()) {
            const XmlLoss &first = report.losses[c.losses[0].kind];
            ASSERT_FALSE(first.examples.empty());
            EXPECT_EQ(first.examples[0].line, c.line);
        }
        EXPECT_EQ(roomCount, c.rooms);
        EXPECT_EQ(tutorCount, c.tutors);
        EXPECT_EQ(studentCount, c.students);
        EXPECT_EQ(scheduleEntityCount, c.lessons);
        EXPECT_TRUE(idsAreUnique(roomArray, roomCount));
        EXPECT_TRUE(idsAreUnique(tutorArray, tutorCount));
        EXPECT_TRUE(idsAreUnique(scheduleEntityArray, scheduleEntityCount));
        EXPECT_TRUE(idsAreUnique(roomProperties.entries, roomProperties.count));

        // What was kept is the year from now on: a save and a load give it
        // back with nothing more to report.
        std::string kept = openYearText();
        std::string path = scratch("saved.xml");
        ASSERT_EQ(writeOpenYear(path), 0);
        freeDataModel();
        allocDataModel();
        XmlReadReport again;
        ASSERT_EQ(readOpenYear(path, &again), 0);
        EXPECT_FALSE(again.lossy());
        EXPECT_TRUE(openYearText() == kept);
    }
}

TEST_F(XmlLoadReport, WhatIsKeptOfEachBadDocument)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(readOpenYear(xmlFixture("bad/wrong_element.xml")), 0);
    EXPECT_STREQ(roomArray[0].name, "A1");  // the tutor among the rooms did not become a room

    ASSERT_EQ(readOpenYear(xmlFixture("bad/text_not_number.xml")), 0);
    EXPECT_EQ(roomArray[0].num_of_seats, 0);
    EXPECT_EQ(scheduleEntityArray[0].course_id, 0);

    // Weeks that do not read give a lesson its course part's weeks, so it
    // is still shown somewhere.
    ASSERT_EQ(readOpenYear(xmlFixture("bad/bad_period.xml")), 0);
    const auto *part = static_cast<const CoursePart *>(getCourseById(1)->courseParts.elements[0]);
    ASSERT_LE(part->fromWeek, part->toWeek);
    for (int i = 0; i < scheduleEntityCount; i++) {
        EXPECT_EQ(scheduleEntityArray[i].fromWeek, part->fromWeek) << i;
        EXPECT_EQ(scheduleEntityArray[i].toWeek, part->toWeek) << i;
    }

    ASSERT_EQ(readOpenYear(xmlFixture("bad/duplicate_room.xml")), 0);
    EXPECT_STREQ(roomArray[0].name, "A1");  // the first of a repeated id is kept
    EXPECT_EQ(roomArray[0].num_of_seats, 30);

    // The properties the rooms name survive a repeated property.
    ASSERT_EQ(readOpenYear(xmlFixture("bad/duplicate_property.xml")), 0);
    ASSERT_EQ(roomProperties.count, 2);
    EXPECT_EQ(roomArray[0].room_properties.count, 2);

    XmlReadReport report;
    ASSERT_EQ(readOpenYear(xmlFixture("bad/invalid_utf8.xml"), &report), 0);
    EXPECT_STREQ(roomArray[0].name, "A?1");
    EXPECT_EQ(report.invalidBytes, 2);

    // A declared ISO-8859-2 file is converted, every letter kept.
    XmlReadReport latin2;
    ASSERT_EQ(readOpenYear(xmlFixture("bad/iso_8859_2.xml"), &latin2), 0);
    EXPECT_EQ(latin2.encoding, "ISO-8859-2");
    EXPECT_STREQ(tutorArray[0].name, "\xE8\x9A\x9E");     // čšž in Windows-1250
    EXPECT_STREQ(tutorArray[0].surname, "\xC8\x8A\x8E");  // ČŠŽ

    // Names in other scripts: the texts that changed are counted by kind;
    // the letters Windows-1250 holds are kept exactly.
    XmlReadReport scripts;
    ASSERT_EQ(readOpenYear(xmlFixture("bad/other_scripts.xml"), &scripts), 0);
    EXPECT_EQ(scripts.changedTexts[XML_SECTION_TUTORS], 4);
    EXPECT_EQ(scripts.losses[XML_LOSS_CHANGED_TEXT].count, 4);
    EXPECT_STREQ(tutorArray[2].name, "\xC8\xE6\xF0");
    EXPECT_STREQ(tutorArray[2].surname, "\x8A\x9E");
    testing::internal::GetCapturedStdout();
}

// Records past each array's capacity are counted, the first ones kept.
TEST_F(XmlLoadReport, RecordsPastEachCapacityAreCounted)
{
    struct Case {
        const char *section, *tag;
        int capacity;
        int *count;
    } cases[] = {
        {"rooms", "room", ROOM_CAPACITY, &roomCount},
        {"tutors", "tutor", TUTOR_CAPACITY, &tutorCount},
        {"programs", "program", STUDY_PROGRAM_CAPACITY - 1, nullptr},
        {"branches", "branch", BRANCH_CAPACITY, &branchCount},
        {"groups", "group", GROUP_CAPACITY, &groupCount},
        {"students", "student", STUDENT_CAPACITY, &studentCount},
        {"schedules", "schedule", SCHEDULE_CAPACITY, &scheduleEntityCount},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        std::string text = "<root><" + std::string(c.section) + ">\n";
        for (int i = 1; i <= c.capacity + 2; i++)
            text += "<" + std::string(c.tag) + " id=\"" + std::to_string(i) +
                    "\" day=\"0\" units_in_day=\"0\" duration=\"2\" />\n";
        text += "</" + std::string(c.section) + "></root>\n";
        freeDataModel();
        allocDataModel();
        XmlReadReport report;
        testing::internal::CaptureStdout();
        ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(report.losses[XML_LOSS_BEYOND_CAPACITY].count, 2);
        ASSERT_FALSE(report.losses[XML_LOSS_BEYOND_CAPACITY].examples.empty());
        EXPECT_EQ(report.losses[XML_LOSS_BEYOND_CAPACITY].examples[0].id, std::to_string(c.capacity + 1));
        EXPECT_EQ(report.losses[XML_LOSS_BEYOND_CAPACITY].examples[0].line, c.capacity + 2);
        if (c.count)
            EXPECT_EQ(*c.count, c.capacity);
        else
            EXPECT_EQ(studyProgramCount, STUDY_PROGRAM_CAPACITY);
    }
}

// Lines are counted in the file as written, however far into it a place
// lies: across the blocks the count is kept in, backwards (the references
// are looked up after everything else), on the students' own thread, and
// where the parse changed the text in place (a line break after an element
// name or inside an attribute, a reference that shortens a text). Expected
// lines come from counting the line breaks before each place in the text.
TEST_F(XmlLoadReport, LinesAreThoseOfTheFileHoweverFarIn)
{
    std::string text = "<?xml version=\"1.0\"?>\n<root>\n<rooms>\n";
    std::vector<std::size_t> badRooms, references, wrongElements;
    // Filler the reader never sees (comments are not kept): lines of
    // varying length, so places fall anywhere in a block.
    auto fill = [&text](std::size_t bytes) {
        text += "<!--";
        for (int n = 0; bytes > 0; n++) {
            std::size_t length = std::min<std::size_t>(bytes, 1 + (n * 37) % 150);
            text += std::string(length - 1, 'a' + n % 26) + "\n";
            bytes -= length;
        }
        text += "-->\n";
    };
    auto room = [&text, &badRooms, &references](int id) {
        badRooms.push_back(text.size());
        text += "<room\nid=\"" + std::to_string(id) + "\"\nnum_of_seats=\"1\n2x\" name=\"a&amp;&amp;\nb";
        references.push_back(text.size());
        text += "&#1;\n\" />\n";
    };
    room(1);
    fill(70000);
    room(2);
    // The third room's name starts exactly where a block of 64 KiB does.
    fill(3 * 65536 - 1 - text.size() - 8);
    room(3);
    text += "</rooms>\n<tutors>\n";
    fill(90000);
    text += "<tutor id=\"1\" name=\"x";
    references.push_back(text.size());
    text += "&#2;\" />\n</tutors>\n<students>\n";
    fill(40000);
    wrongElements.push_back(text.size());
    text += "<pupil id=\"7\" />\n</students>\n</root>\n";
    ASSERT_GE(text.size(), std::size_t(256) << 10);  // the students are read on a thread of their own
    ASSERT_EQ(badRooms[2], 3 * 65536 - 1);
    auto lineOf = [&text](std::size_t at) {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    };
    auto linesOf = [](const XmlLoss &loss) {
        std::vector<int> lines;
        for (const XmlLossExample &e : loss.examples)
            lines.push_back(e.line);
        return lines;
    };
    std::vector<int> badLines, referenceLines, wrongLines;
    for (std::size_t at : badRooms)
        badLines.push_back(lineOf(at));
    for (std::size_t i = 0; i < XML_LOSS_EXAMPLES; i++)
        referenceLines.push_back(lineOf(references[i]));
    for (std::size_t at : wrongElements)
        wrongLines.push_back(lineOf(at));
    // Lines end as the file ends them: "\n", "\r\n", or a "\r" alone (older
    // Mac files, whose places all used to be told at line 1).
    auto ending = [&text](const char *end) {
        std::string out;
        for (char ch : text)
            out += ch == '\n' ? std::string(end) : std::string(1, ch);
        return out;
    };
    struct Case {
        const char *how;
        bool fromFile;
        std::string text;
    } cases[] = {{"from the file", true, text},
                 {"from memory", false, text},
                 {"from a file of CR-LF lines", true, ending("\r\n")},
                 {"from a file of CR lines", true, ending("\r")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        const std::string path = scratch("far.xml");
        writeFileText(path, c.text);
        freeDataModel();
        allocDataModel();
        XmlReadReport report;
        testing::internal::CaptureStdout();
        int result = c.fromFile ? readOpenYear(path, &report)
                                : readXmlMemory(c.text.data(), c.text.size(), openYearTargets(), nullptr, &report);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 0) << report.error;
        EXPECT_EQ(report.losses[XML_LOSS_BAD_NUMBER].count, 3);
        EXPECT_EQ(linesOf(report.losses[XML_LOSS_BAD_NUMBER]), badLines);
        EXPECT_EQ(report.losses[XML_LOSS_CONTROL_REFERENCE].count, 4);
        EXPECT_EQ(linesOf(report.losses[XML_LOSS_CONTROL_REFERENCE]), referenceLines);
        EXPECT_EQ(linesOf(report.losses[XML_LOSS_WRONG_ELEMENT]), wrongLines);
    }
}
