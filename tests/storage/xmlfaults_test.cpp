// Small documents that once changed the year silently, or broke it: each
// reads with what the planner must be told, saves what the year now holds,
// and from then on a save and a load give the same bytes.
#include "xmldocument_support.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/lessons.h"
#include "storage/studentimport.h"

namespace {

// Wraps the body in an XML declaration and a single <root> element, so every built case is one
// document and only the content under test differs.
std::string document(const std::string &body)
{
    return "<?xml version=\"1.0\"?>\n<root>\n" + body + "</root>\n";
}

// Wraps room records in a <rooms> element, ending with a newline as the other section helpers do.
std::string rooms(const std::string &inner)
{
    return "<rooms>" + inner + "</rooms>\n";
}

// One course of id `id` with one part (type 1), one turn and one turn part.
std::string course(int id, int turnId, int turnPartId, const std::string &partAttributes = "period=\"1-15\"",
                   const std::string &turnAttributes = "", const std::string &turnPartAttributes = "")
{
    // The turn part gets groups="" unless turnPartAttributes is given, which then replaces it
    // whole. The name is always "C" plus the id, and the part attributes go on course_part. For
    // example, course(2, 5, 7) gives course 2 named C2, turn 5 and turn part 7.
    return "<course id=\"" + std::to_string(id) + "\" name=\"C" + std::to_string(id) +
           "\" type=\"0\" branches=\"\"><course_part type=\"1\" " + partAttributes + "><turn id=\"" +
           std::to_string(turnId) + "\" tutors=\"\" " + turnAttributes + "><turn_part id=\"" +
           std::to_string(turnPartId) + "\" " + (turnPartAttributes.empty() ? "groups=\"\"" : turnPartAttributes) +
           " /></turn></course_part></course>\n";
}

std::string lesson(int id, int courseId, int turnPartId, const std::string &more = "period=\"1-15\"")
{
    // Every lesson sits on day 0 at unit 2 with duration 2. `more` carries the period and, where a
    // case needs one, the room_id, so its default leaves the lesson without a room.
    return "<schedule id=\"" + std::to_string(id) + "\" course_id=\"" + std::to_string(courseId) +
           "\" turn_part_id=\"" + std::to_string(turnPartId) + "\" day=\"0\" units_in_day=\"2\" duration=\"2\" " +
           more + " />\n";
}

// Keeps only the kinds that XmlReadReport::keptAsWritten accepts, with their counts. These are
// what the saved file still carries as written, so a second read of that file is expected to tell
// exactly these again.
std::map<int, int> keptKinds(const std::map<int, int> &losses)
{
    std::map<int, int> out;
    for (auto [kind, count] : losses)
        if (XmlReadReport::keptAsWritten(kind))
            out[kind] = count;
    return out;
}

bool validUtf8(const std::string &text)
{
    int invalid = 0;
    // The return value of countUtf8 is not needed here; only the count of invalid sequences
    // written through the pointer decides the answer.
    countUtf8(text, &invalid);
    return invalid == 0;
}

std::size_t at(const std::string &text, const std::string &what)
{
    // Returns std::string::npos when the text is absent, which is what the checks below compare
    // against.
    return text.find(what);
}

// A document kept under tests/data/xml/faults/, where the fuzzers start from
// it too.
std::string faultDocument(const std::string &name)
{
    // Binary mode passes the fixture's bytes to the reader unchanged, including any broken
    // encodings a case depends on.
    std::ifstream in(xmlFixture("faults/" + name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A fixture that cannot be opened yields an empty text here rather than an error, so this
    // check names the file instead of letting the case fail further on for an unclear reason.
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

} // namespace

using XmlFaults = XmlDocumentTest;

// For each case the year is emptied, the document is read, and every expected kind of loss must
// come with its count and at least one example. The saved text must be valid UTF-8, must hold and
// lack the listed texts, and must read back to the same bytes.
TEST_F(XmlFaults, EveryChangeIsToldAndTheSavedYearIsAFixedPoint)
{
    const std::string room1 = "<room id=\"1\" name=\"A\" num_of_seats=\"30\" />";
    // One document and everything that is told and saved for it. Fields left out of an initializer
    // keep their defaults: not refused, and again taken from keptKinds.
    struct Case {
        const char *what;
        std::string text;
        std::map<int, int> losses;
        std::vector<std::string> saved;     // texts the saved file holds
        std::vector<std::string> notSaved;  // texts it must not hold
        bool refused = false;               // not read at all: the year stays as it was
        // What the saved file tells again, when not just the kinds kept as
        // written (ids given out again leave fewer places to tell).
        std::optional<std::map<int, int>> again = std::nullopt;
    } cases[] = {
        {"a stray digit in a week grid keeps the rest of the period",
         document(rooms("<room id=\"1\" name=\"A\"><reservation period=\"1-52\" weektable=\"7000011,,,,,\" /></room>")),
         {{XML_LOSS_GRID_CELLS, 1}},
         {"<reservation period=\"1-52\" weektable=\"0000011,,,,,\" />"},
         {},
         },
        {"a legacy grid of the wrong length keeps its cells",
         document(rooms("<room id=\"1\" name=\"A\" weektable=\"1111\" />")),
         {{XML_LOSS_GRID_CELLS, 1}},
         {"period=\"20-35\" weektable=\"" + std::string(26, '0') + "1111,,,,,\""},
         {},
         },
        {"two periods without weeks keep their order",
         document(rooms("<room id=\"1\" name=\"A\"><reservation weektable=\"1\" /><reservation weektable=\"2\" /></room>")),
         {{XML_LOSS_WEEKS_CHANGED, 2}, {XML_LOSS_PERIOD_SHARED, 1}},
         {"<reservation period=\"1-1\" weektable=\"1,,,,,\" />\n<reservation period=\"1-1\" weektable=\"2,,,,,\" />"},
         {},
         },
        {"a letter no 8-bit text holds in an hours plan",
         document("<courses>" + course(1, 1, 1, "period=\"1-15\" dur_str=\"1-15:2\xD0\xB6\"") + "</courses>"),
         {{XML_LOSS_CHANGED_TEXT, 1}, {XML_LOSS_HOURS_UNREADABLE, 1}},
         {"dur_str=\"1-15:2?\""},
         {},
         },
        {"a letter of the 8-bit text in an hours plan is written as UTF-8",
         document("<courses>" + course(1, 1, 1, "period=\"1-15\" dur_str=\"1-15:2\xC5\xA1\"") + "</courses>"),
         {{XML_LOSS_HOURS_UNREADABLE, 1}},
         {"dur_str=\"1-15:2\xC5\xA1\""},
         {},
         },
        {"a legacy duration holding a separator",
         document("<courses>" + course(1, 1, 1, "period=\"1-15\" duration=\"2,3:4\"") + "</courses>"),
         {{XML_LOSS_HOURS_DROPPED, 1}},
         {"dur_str=\"\""},
         {},
         },
        {"hours for weeks outside the year",
         document("<courses>" + course(1, 1, 1, "period=\"1-15\" dur_str=\"1-60:2,16-20:3\"") + "</courses>"),
         {{XML_LOSS_HOURS_DROPPED, 1}},
         {"dur_str=\"16-20:3\""},
         {},
         },
        {"lesson weeks outside the year",
         document(rooms(room1) + "<courses>" + course(1, 1, 1) + "</courses><schedules>" +
                  lesson(1, 1, 1, "room_id=\"1\" period=\"0-60\"") + "</schedules>"),
         {{XML_LOSS_WEEKS_CHANGED, 1}},
         {"period=\"1-52\" locked"},
         {},
         },
        {"backward legacy dates take the default weeks at once",
         document("<courses>" + course(1, 1, 1, "begin_date=\"31.5\" end_date=\"13.2\"") + "</courses>"),
         {{XML_LOSS_WEEKS_CHANGED, 1}},
         {},
         {},
         },
        {"ids no next id can follow",
         document(rooms(room1 + "<room id=\"2147483647\" name=\"B\" />") + "<courses>" + course(1, 1, 1) +
                  "</courses><schedules>" + lesson(2147483647, 1, 1, "room_id=\"1\" period=\"1-15\"") +
                  "</schedules>"),
         {{XML_LOSS_ID_OUT_OF_RANGE, 1}, {XML_LOSS_LESSON_RENUMBERED, 1}},
         {"<schedule id=\"1\" "},
         {"2147483647"},
         },
        {"turn and turn-part ids shared by two courses",
         document(rooms(room1) + "<courses>" + course(1, 5, 7) + course(2, 5, 7) + "</courses><schedules>" +
                  lesson(1, 1, 7, "room_id=\"1\" period=\"1-15\"") + lesson(2, 2, 7, "room_id=\"1\" period=\"1-15\"") +
                  "</schedules>"),
         {{XML_LOSS_TURN_RENUMBERED, 2}},
         {"<turn id=\"6\"", "<turn_part id=\"8\"", "course_id=\"1\" turn_part_id=\"7\"",
          "course_id=\"2\" turn_part_id=\"8\""},
         {},
         },
        {"a programme of two million years",
         document("<programs><program id=\"1\" name=\"P\" years=\"2000000\" /></programs>"),
         {{XML_LOSS_VALUE_REPLACED, 1}},
         {"years=\"9\""},
         {},
         },
        {"a missing time label takes the new document's, not the last one's",
         [] {
             // The document holds 29 start labels, L0 to L28, so slot 29 gets nothing from it. The
             // saved text must then show the default 21:30 there and not the "X" planted before
             // the read.
             std::string labels = "<start_times>";
             for (int unit = 0; unit < 29; unit++)
                 labels += "<label>L" + std::to_string(unit) + "</label>";
             return document(labels + "</start_times>\n");
         }(),
         {{XML_LOSS_VALUE_REPLACED, 1}},
         {"<label>L28</label>\n<label>21:30</label>"},
         {"<label>X</label>\n</start_times>"},
         },
        {"an over-long time label",
         document("<end_times><label>0123456789</label>" + [] {
             // The first end label, "0123456789", is too long and is followed by E1 to E29. The
             // saved file must show the default 07:30 in slot 0, not the planted "X", while E1
             // stays in place.
             std::string more;
             for (int unit = 1; unit < 30; unit++)
                 more += "<label>E" + std::to_string(unit) + "</label>";
             return more;
         }() + "</end_times>\n"),
         {{XML_LOSS_VALUE_REPLACED, 1}},
         {"<end_times>\n<label>07:30</label>\n<label>E1</label>"},
         {},
         },
        {"a NUL reference no longer cuts a name, and control references are told",
         document(rooms("<room id=\"1\" name=\"A&#0;B&#x1;C\" />")),
         {{XML_LOSS_CONTROL_REFERENCE, 2}},
         {"name=\"ABC\""},
         {"&#"},
         },
        {"settings and options that do not read",
         document("<settings year=\"abc\" winter_semester=\"40.13. - 1.1.\" summer_semester=\"15.2. - 31.5.\" />\n"
                  "<misc view_mode=\"7\" primary=\"9-2\" lecturer_mode=\"2\" />\n"),
         {{XML_LOSS_VALUE_REPLACED, 3}},
         {"year=\"2006\"", "winter_semester=\"1.10. - 15.1.\"", "view_mode=\"0\"", "primary=\"2-9\"",
          "lecturer_mode=\"0\""},
         {},
         },
        {"records that name nothing are kept and told",
         document(rooms(room1) + "<courses>" + course(1, 1, 1, "period=\"1-15\"", "room_id=\"9\"") +
                  "</courses><schedules>" + lesson(1, 1, 1, "room_id=\"1\" period=\"1-15\"") +
                  lesson(2, 1, 4, "room_id=\"1\" period=\"1-15\"") + lesson(3, 3, 1, "room_id=\"1\" period=\"1-15\"") +
                  lesson(4, 1, 1, "room_id=\"8\" period=\"1-15\"") + "</schedules>"),
         {{XML_LOSS_NAMES_NOTHING, 4}},
         {"<schedule id=\"2\"", "<schedule id=\"3\"", "<schedule id=\"4\"", "room_id=\"9\""},
         {},
         },
        {"groups larger than any room",
         document("<groups><group id=\"1\" name=\"G\" size=\"2000000000\" /><group id=\"2\" name=\"H\" "
                  "size=\"2000000000\" /></groups>"),
         {{XML_LOSS_GROUP_TOO_LARGE, 2}},
         {"size=\"2000000000\""},
         {},
         },
        {"a turn part naming a group twice",
         document("<groups><group id=\"1\" name=\"G\" size=\"5\" /></groups><courses>" +
                  course(1, 1, 1, "period=\"1-15\"", "", "groups=\"1,1\"") + "</courses>"),
         {{XML_LOSS_REPEATED_GROUP, 1}},
         {"groups=\"1\""},
         {"groups=\"1,1\""},
         },
        {"hours that do not read plan nothing: kept as written, and told",
         faultDocument("hours_unreadable.xml"),
         {{XML_LOSS_HOURS_UNREADABLE, 2}},
         {"dur_str=\"1-15:3x\"", "dur_str=\"1-5:2 \xC4\x8D,6-15:2\""},
         {},
         },
        {"ids a second new id after would overflow",
         faultDocument("ids_near_the_top.xml"),
         {{XML_LOSS_ID_OUT_OF_RANGE, 5}, {XML_LOSS_LESSON_RENUMBERED, 1}},
         {"<schedule id=\"1\" ", "<turn_part id=\"1\""},
         {"2147483646"},
         },
        {"notes whose cell does not read or is taken",
         faultDocument("notes_unreadable_or_repeated.xml"),
         {{XML_LOSS_NOTE_DROPPED, 3}},
         {"day=\"1\" units_in_day=\"2\">note3</note>"},
         {"note1", "note2", "note4"},
         },
        {"id-list pieces that are not numbers name nothing: dropped, not read as 0 or as their first digits",
         faultDocument("id_lists_unreadable.xml"),
         {{XML_LOSS_LIST_PIECE_DROPPED, 4}},
         {"branches=\"1,2\"", "tutors=\"\"", "groups=\"1\"", "group_id=\"1\" course_id=\"1\""},
         {"branches=\"1,0", "groups=\"1,0\"", "course_id=\"1,0\""},
         },
        {"counts below 0 are kept and told, as nothing larger",
         faultDocument("negative_counts.xml"),
         {{XML_LOSS_NEGATIVE_COUNT, 4}},
         {"num_of_seats=\"-5\"", "size=\"-3\"", "actual_students=\"-2\"", "students=\"-4\" groups=\"-1\""},
         {},
         },
        {"a tutor's default room, a course's branch and a part's execution type the year lacks",
         faultDocument("more_records_naming_nothing.xml"),
         {{XML_LOSS_NAMES_NOTHING, 3}},
         {"default_room=\"6\"", "default_room=\"1\"", "branches=\"1,5\"", "<course_part type=\"4\""},
         {},
         },
        {"an empty number is none; property lists keep no piece that is no number",
         faultDocument("empty_numbers_and_lists.xml"),
         {{XML_LOSS_VALUE_REPLACED, 1}, {XML_LOSS_BAD_NUMBER, 1}, {XML_LOSS_LIST_PIECE_DROPPED, 3}},
         {"iterations=\"100\"", "name=\"B\" num_of_seats=\"20\" strict=\"0\" room_properties=\"2\""},
         {"iterations=\"\"", "room_properties=\"1\"", "prerequisites=\"1\""},
         },
        {"weeks running backwards are told as such, and the weeks taken instead",
         faultDocument("weeks_backwards.xml"),
         {{XML_LOSS_WEEKS_CHANGED, 2}},
         {"<course_part type=\"1\" period=\"21-36\"", "<schedule id=\"1\" course_id=\"2\" turn_part_id=\"2\" "
          "day=\"0\" units_in_day=\"2\" duration=\"2\" room_id=\"1\" period=\"3-9\""},
         {"30-20", "9-3"},
         },
        {"notes without a cell or outside the grid are dropped; markup in a note is skipped, its text kept",
         faultDocument("notes_without_a_cell_or_with_markup.xml"),
         {{XML_LOSS_NOTE_DROPPED, 4}, {XML_LOSS_WRONG_ELEMENT, 1}},
         {"<note day=\"1\" units_in_day=\"2\">first and after</note>"},
         {"note1", "note2", "note3", "note4", "bold", "<b>"},
         },
        {"ids at the limit are kept and told, and so is a lesson naming one; repeated ones there get free ids below it",
         faultDocument("ids_at_the_limit.xml"),
         {{XML_LOSS_ID_LEAVES_LITTLE_ROOM, 8}, {XML_LOSS_TURN_RENUMBERED, 2}, {XML_LOSS_LESSON_RENUMBERED, 1}},
         {"<room id=\"1999999999\"", "<turn id=\"1\" ", "<turn_part id=\"1\" ",
          "<schedule id=\"1999999999\" course_id=\"2\" turn_part_id=\"1\" ",
          "<schedule id=\"1\" course_id=\"1\" turn_part_id=\"1999999999\" "},
         {"2000000000"},
         false,
         std::map<int, int>{{XML_LOSS_ID_LEAVES_LITTLE_ROOM, 5}},
         },
        {"records whose id is 0 or below (or missing) get new ids; what names them follows, a turn's room below "
         "1 stays none",
         faultDocument("ids_zero_or_below.xml"),
         {{XML_LOSS_ID_RENUMBERED, 8}},
         {"<room id=\"2\" name=\"B\"", "<tutor id=\"1\" ", "<group id=\"1\" ", "<course id=\"1\" ",
          "<turn id=\"1\" index=\"0\" tutors=\"1\"", "<turn_part id=\"1\" ", "groups=\"1\"",
          "<student id=\"1\" ", "group_id=\"1\" course_id=\"1\"",
          "<schedule id=\"1\" course_id=\"1\" turn_part_id=\"1\" day=\"0\" units_in_day=\"2\" duration=\"2\" "
          "room_id=\"2\""},
         {"=\"-", " id=\"0\"", "room_id=\"1\""},
         },
        {"references above 999,999,999 are told as leaving little room, as ids are",
         faultDocument("references_at_the_limit.xml"),
         {{XML_LOSS_ID_LEAVES_LITTLE_ROOM, 4}, {XML_LOSS_NAMES_NOTHING, 4}},
         {"default_room=\"1999999999\"", "branch_id=\"2147483647\"", "branches=\"1,1999999999\"",
          "room_id=\"2147483647\""},
         {},
         },
        {"a part's weeks as one week, as more than a range, and backwards beside its hours plan",
         faultDocument("part_weeks_odd_forms.xml"),
         {{XML_LOSS_WEEKS_CHANGED, 2}},
         {"period=\"1-2\" dur_str=\"1-2:2\"", "period=\"15-15\" dur_str=\"15-15:2\"",
          "period=\"1-15\" dur_str=\"1-15:2\""},
         {"1-2-3", "21-36", "15-1\""},
         },
        {"a branch, a group and a student naming what the year lacks",
         faultDocument("records_naming_nothing.xml"),
         {{XML_LOSS_NAMES_NOTHING, 3}},
         {"program_id=\"7\"", "branch_id=\"9\"", "group_id=\"4\" course_id=\"1,8\""},
         {},
         },
        {"a second root element is no document",
         faultDocument("text_after_the_root.xml"),
         {},
         {},
         {},
         true,
         },
        {"a backward period is dropped for that; one between two others is kept in its place",
         faultDocument("periods_backward_and_between.xml"),
         {{XML_LOSS_PERIOD_BACKWARDS, 1}},
         {"<reservation period=\"1-10\" weektable=\"1,,,,,\" />\n<reservation period=\"15-20\" "
          "weektable=\"3,,,,,\" />\n<reservation period=\"30-40\" weektable=\"2,,,,,\" />"},
         {},
         },
        {"a refused turn takes no index",
         faultDocument("refused_turn_and_index.xml"),
         {{XML_LOSS_DUPLICATE_ID, 1}},
         {"<turn id=\"4\" index=\"1\""},
         {"index=\"2\""},
         },
        {"an empty display name is no display name",
         faultDocument("empty_display_names.xml"),
         {{XML_LOSS_CONTROL_REFERENCE, 2}},
         {},
         {"display_name"},
         },
    };

    for (const Case &c : cases) {
        // Names the case in any failure message, since all cases share this one loop.
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly allocated year with default settings and labels, so no
        // case sees another case's records.
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        // Labels a previous document left: none of them may reach the file.
        std::strcpy(startTimeLabels[29], "X");
        // These are the slots that the two label cases leave unwritten or replace. The defaults
        // set above must win over these leftovers.
        std::strcpy(endTimeLabels[0], "X");
        XmlReadReport report;
        // Output the reader prints is captured and thrown away, keeping the test log to failures
        // only.
        testing::internal::CaptureStdout();
        // The whole document is read from memory into the open year's targets, with the report
        // collecting what was changed.
        int result = readXmlMemory(c.text.data(), c.text.size(), openYearTargets(), nullptr, &report);
        testing::internal::GetCapturedStdout();
        if (c.refused) {
            // A refused document returns -1 with an error text, and roomCount staying 0 shows
            // nothing reached the year that was emptied above.
            EXPECT_EQ(result, -1);
            EXPECT_FALSE(report.error.empty());
            EXPECT_EQ(roomCount, 0);
            continue;
        }
        // ASSERT here ends the whole test, not only this case, so the later cases are skipped
        // after a failed read.
        ASSERT_EQ(result, 0) << report.error;
        // lossesOf maps each kind told to its count; it must match the case exactly, so an extra
        // kind also fails.
        EXPECT_EQ(lossesOf(report), c.losses);
        // Each kind that is told must come with at least one example the planner can be shown.
        for (const auto &[kind, count] : c.losses)
            EXPECT_FALSE(report.losses[kind].examples.empty()) << kind;

        // The year as it now stands, written out as the text a save would produce.
        std::string saved = openYearText();
        EXPECT_TRUE(validUtf8(saved));
        for (const std::string &text : c.saved)
            EXPECT_NE(at(saved, text), std::string::npos) << text << "\n" << saved;
        for (const std::string &text : c.notSaved)
            EXPECT_EQ(at(saved, text), std::string::npos) << text;

        // From now on the year is what the file holds: only what is kept as
        // written is told again, and the bytes stay.
        XmlReadReport again;
        // Only courses are freed before the saved text is read back, unlike the full reset at the
        // start of each case.
        freeAllCourses();
        testing::internal::CaptureStdout();
        ASSERT_EQ(readXmlMemory(saved.data(), saved.size(), openYearTargets(), nullptr, &again), 0);
        testing::internal::GetCapturedStdout();
        // Kinds fixed on the first read must not be told again. For the ids-at-the-limit case, 8
        // ids are told first and 5 again, because the renumbered ones no longer sit at the limit.
        EXPECT_EQ(lossesOf(again), c.again ? *c.again : keptKinds(c.losses));
        // The bytes match, so every later save and load leaves the year as it is.
        EXPECT_EQ(openYearText(), saved);
    }
}

// An empty or unreadable number is told with what the year now holds in
// its place: no seats, a group of none, a lesson on Monday.
TEST_F(XmlFaults, UnreadableNumbersAreToldWithWhatTheyBecame)
{
    // Three numbers cannot be read: an empty num_of_seats, a size of "x" and an empty day.
    // branch_id="0" reads as a number and is not among the three examples.
    std::string text = document(rooms("<room id=\"1\" name=\"A\" num_of_seats=\"\" />") +
                    "<groups><group id=\"1\" name=\"G\" branch_id=\"0\" size=\"x\" /></groups>" + "<courses>" +
                    course(1, 1, 1) +
                    "</courses><schedules><schedule id=\"1\" course_id=\"1\" turn_part_id=\"1\" day=\"\" "
                    "units_in_day=\"2\" duration=\"2\" room_id=\"1\" period=\"1-15\" /></schedules>");
    XmlReadReport report;
    testing::internal::CaptureStdout();
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    testing::internal::GetCapturedStdout();
    // The examples are expected in document order: room, then group, then schedule.
    const XmlLoss &loss = report.losses[XML_LOSS_BAD_NUMBER];
    ASSERT_EQ(loss.examples.size(), 3u);
    struct Case {
        const char *element, *attribute, *written;
        int taken;
    } cases[] = {{"room", "num_of_seats", "", 0}, {"group", "size", "x", 0}, {"schedule", "day", "", 0}};
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(cases[i].attribute);
        EXPECT_EQ(loss.examples[i].element, cases[i].element);
        EXPECT_EQ(loss.examples[i].attribute, cases[i].attribute);
        EXPECT_EQ(loss.examples[i].written, cases[i].written);
        EXPECT_EQ(loss.examples[i].taken, cases[i].taken);
    }
    ASSERT_EQ(scheduleEntityCount, 1);
    // The lesson whose day was empty is kept, and it is on day 0.
    EXPECT_EQ(scheduleEntityArray[0].day, 0);
}

TEST_F(XmlFaults, NewIdsAfterTheTopIdAreRefusedDoNotOverflow)
{
    std::string text = document(rooms("<room id=\"2147483647\" name=\"B\" /><room id=\"4\" name=\"C\" />") +
                                 "<tutors><tutor id=\"2147483647\" name=\"T\" surname=\"S\" /></tutors>");
    testing::internal::CaptureStdout();
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets()), 0);
    testing::internal::GetCapturedStdout();
    // The room with id INT_MAX is refused and room 4 is kept. The next room id is then 4 + 1 = 5
    // and cannot overflow past INT_MAX.
    EXPECT_EQ(roomCount, 1);
    EXPECT_EQ(getNextRoomId(roomArray, roomCount), 5);
    // The only tutor had id INT_MAX and is refused, so no tutors remain and the next tutor id
    // starts again at 1.
    EXPECT_EQ(tutorCount, 0);
    EXPECT_EQ(getNextTutorId(), 1);
}

// Ids one below INT_MAX used to load, and the second new record after them
// got INT_MIN: every next id is now far from overflowing.
TEST_F(XmlFaults, NewIdsAfterIdsNearTheTopDoNotOverflow)
{
    // This is the same fixture as the ids-near-the-top case above, which also checks what is told.
    std::string text = faultDocument("ids_near_the_top.xml");
    testing::internal::CaptureStdout();
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets()), 0);
    testing::internal::GetCapturedStdout();
    struct Case {
        const char *what;
        int next;
    } cases[] = {
        {"room", getNextRoomId(roomArray, roomCount)},
        {"tutor", getNextTutorId()},
        {"course", getNextCourseId()},
        {"turn", getNextTurnId()},
        {"turn part", getNextTurnPartId()},
        {"lesson", getNextScheduleId(scheduleEntityArray, scheduleEntityCount)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(c.next, 1);
        // Every next id must lie between 1 and MAX_RECORD_ID, so none of them can wrap to a
        // negative value.
        EXPECT_LE(c.next, MAX_RECORD_ID);
    }
}

// A year whose largest ids are MAX_ID_WITH_ROOM reads without a word, and the
// records added after them (each the largest id plus one) are read back from
// the saved file, not refused: the reader takes every id the program may
// hand out. Saved once more, the year is the same.
TEST_F(XmlFaults, RecordsAddedAfterIdsAtTheLimitSurviveASaveAndALoad)
{
    const std::string top = std::to_string(MAX_ID_WITH_ROOM);
    // A room, a course with its turn and turn part, and a lesson, all with id MAX_ID_WITH_ROOM;
    // the lesson names no room.
    std::string text = document(rooms("<room id=\"" + top + "\" name=\"A\" />") + "<courses>" +
                                course(MAX_ID_WITH_ROOM, MAX_ID_WITH_ROOM, MAX_ID_WITH_ROOM) + "</courses><schedules>" +
                                lesson(MAX_ID_WITH_ROOM, MAX_ID_WITH_ROOM, MAX_ID_WITH_ROOM, "period=\"1-15\"") +
                                "</schedules>");
    XmlReadReport report;
    testing::internal::CaptureStdout();
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    testing::internal::GetCapturedStdout();
    // Ids exactly at MAX_ID_WITH_ROOM are told nothing on the first read.
    EXPECT_EQ(lossesOf(report), (std::map<int, int>{}));

    // The room is added as the program would add one: the next id, which is MAX_ID_WITH_ROOM + 1,
    // then a fresh room, then its id and name. roomCount is raised only once the room is filled
    // in.
    const int roomId = getNextRoomId(roomArray, roomCount);
    ASSERT_EQ(roomId, MAX_ID_WITH_ROOM + 1);
    initRoom(&roomArray[roomCount]);
    roomArray[roomCount].id = roomId;
    std::strcpy(roomArray[roomCount].name, "B");
    roomCount++;
    const int lessonId = getNextScheduleId(scheduleEntityArray, scheduleEntityCount);
    ASSERT_EQ(lessonId, MAX_ID_WITH_ROOM + 1);
    // The new lesson copies the first one, then takes the next id and day 1, so that it is not on
    // the same day as the one it copies.
    scheduleEntityArray[scheduleEntityCount] = scheduleEntityArray[0];
    scheduleEntityArray[scheduleEntityCount].id = lessonId;
    scheduleEntityArray[scheduleEntityCount].day = 1;
    scheduleEntityCount++;
    const std::string saved = openYearText();

    XmlReadReport again;
    freeAllCourses();
    testing::internal::CaptureStdout();
    ASSERT_EQ(readXmlMemory(saved.data(), saved.size(), openYearTargets(), nullptr, &again), 0);
    testing::internal::GetCapturedStdout();
    // After the reload each added record comes second, in the order the save wrote it, and keeps
    // the id it was given.
    ASSERT_EQ(roomCount, 2);
    EXPECT_EQ(roomArray[1].id, roomId);
    ASSERT_EQ(scheduleEntityCount, 2);
    EXPECT_EQ(scheduleEntityArray[1].id, lessonId);
    // Kept, and the planner hears the year has less room left.
    EXPECT_EQ(lossesOf(again), (std::map<int, int>{{XML_LOSS_ID_LEAVES_LITTLE_ROOM, 2}}));
    // The second save gives the same bytes as the first.
    EXPECT_EQ(openYearText(), saved);
}

// A named pipe opens only once something writes into it: the reader used
// to wait there for ever. It is refused without being opened, by the Open
// command's check and by an import of rooms alike; the other thread here
// would let an opening reader go on (and shows that it opened). A device is
// refused the same way.
TEST_F(XmlFaults, APipeOrADeviceIsRefusedWithoutBeingOpened)
{
    // The FIFO lives in the scratch directory and is readable and writable only by the owner;
    // every pipe case below reads the same one.
    std::string fifo = scratch("pipe.xml");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // These targets hold only the rooms, so the second case reads the file as an import of rooms
    // into the year's room array.
    XmlReadTargets roomsOnly;
    roomsOnly.rooms = roomArray;
    roomsOnly.roomCount = &roomCount;
    struct Case {
        const char *what;
        std::string path;
        // Each way of reading returns -1 when it refuses the path and leaves its error text in
        // `error`.
        std::function<int(const std::string &, std::string &)> read;
    } cases[] = {
        {"the Open command's load of a pipe", fifo,
         [](const std::string &path, std::string &error) { return XmlSourceDocument().load(path.c_str(), error); }},
        {"an import of rooms from a pipe", fifo,
         [&roomsOnly](const std::string &path, std::string &error) {
             XmlReadReport report;
             int result = readXmlFile(path.c_str(), roomsOnly, nullptr, &report);
             error = report.error;
             return result;
         }},
        {"a device", "/dev/zero",
         [](const std::string &path, std::string &error) { return XmlSourceDocument().load(path.c_str(), error); }},
        {"an import of students from a pipe", fifo,
         [](const std::string &path, std::string &error) {
             StudentImportReport report;
             int result = readStudentImportFile(path, report);
             error = report.why;
             // The student import's own code for an unreadable file is mapped to -1, so all four
             // cases are checked alike.
             return result == STUDENT_IMPORT_CANNOT_READ ? -1 : result;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> done{false}, opened{false};
        // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open. A
        // successful open therefore shows that the read under test opened the pipe; the writer
        // then closes it, which lets such a reader go on.
        std::thread writer([&] {
            while (!done.load()) {
                int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened = true;
                    close(fd);
                    return;
                }
                // The writer polls every millisecond until the read returns and sets done.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::string error;
        int result = c.read(c.path, error);
        // done is set only after the read has returned, so the writer polls for the whole time the
        // read runs; join then waits for it to stop.
        done = true;
        writer.join();
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(opened.load());
        // Every refusal, of a pipe and of a device alike, must name the path as not a file.
        EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    }
}

TEST_F(XmlFaults, AFolderIsRefusedNotAborted)
{
    XmlReadReport report;
    // A directory path is answered with -1 and an error text in the report, and the run goes on.
    EXPECT_EQ(readOpenYear(dir.string(), &report), -1);
    EXPECT_FALSE(report.error.empty());
}

// Every document fixture, and what the fuzzers once found: what is read
// writes valid UTF-8, and a written year reads back to the same bytes.
TEST_F(XmlFaults, EveryFixtureIsAFixedPointOnceWritten)
{
    // Counts the fixtures actually read, so that a search that finds few files fails below.
    int files = 0;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(QUOREL_TEST_DATA) / "xml")) {
        // Only regular files ending in .xml are fixtures; other entries are skipped.
        if (!entry.is_regular_file() || entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(entry.path().string());
        files++;
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        testing::internal::CaptureStdout();
        int result = readOpenYear(entry.path().string());
        testing::internal::GetCapturedStdout();
        // Fixtures the reader refuses, such as the one with a second root element, have nothing to
        // save and are skipped.
        if (result != 0)
            continue;
        std::string first = openYearText();
        // Whatever the fixture held, the text written from it must be valid UTF-8.
        EXPECT_TRUE(validUtf8(first));
        freeAllCourses();
        testing::internal::CaptureStdout();
        // The first written text is read back into the year, and must then write out to the same
        // bytes.
        ASSERT_EQ(readXmlMemory(first.data(), first.size(), openYearTargets()), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(openYearText(), first);
    }
    // More than 30 fixtures must be found, so an empty or mislocated data directory does not pass
    // with nothing checked.
    EXPECT_GT(files, 30);
}

// A document with room properties but no rooms keeps the year's rooms; the
// properties they name that the new list lacks are dropped and told, so a
// save and a load change nothing more.
TEST_F(XmlFaults, KeptRoomsLoseOnlyPropertiesTheNewListLacks)
{
    // Properties 1 and 3 exist, and room A names both of them.
    std::string before = document("<room_properties><property id=\"1\" name=\"P\" /><property id=\"3\" "
                                  "name=\"L\" /></room_properties>" +
                                  rooms("<room id=\"1\" name=\"A\" room_properties=\"1,3\" />"));
    ASSERT_EQ(readXmlMemory(before.data(), before.size(), openYearTargets()), 0);
    // The second document lists only property 1 and has no rooms at all, so room A stays from the
    // first read.
    std::string next = document("<room_properties><property id=\"1\" name=\"P\" /></room_properties>");
    XmlReadReport report;
    ASSERT_EQ(readXmlMemory(next.data(), next.size(), openYearTargets(), nullptr, &report), 0);
    // Room A's property 3 is missing from the new list and is the one loss told.
    EXPECT_EQ(lossesOf(report), (std::map<int, int>{{XML_LOSS_UNKNOWN_PROPERTY, 1}}));
    ASSERT_EQ(roomCount, 1);
    // Only property 1 is left on room A.
    EXPECT_EQ(roomArray[0].room_properties.count, 1);
    std::string saved = openYearText();
    XmlReadReport again;
    ASSERT_EQ(readXmlMemory(saved.data(), saved.size(), openYearTargets(), nullptr, &again), 0);
    // The saved year reads back with nothing to tell, since the dropped property is already gone
    // from the file.
    EXPECT_FALSE(again.noteworthy());
    EXPECT_EQ(openYearText(), saved);
}
