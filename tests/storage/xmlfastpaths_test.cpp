// The reader takes each element's attributes in one pass in the writer's
// order and falls back to looking names up; the save writes the text
// itself instead of saving a tree. Each quick way must give exactly what
// the general one gives.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "xmldocument_support.h"

namespace {

// The fixture with every element's attributes in the opposite order and a
// name the reader does not know added to each.
std::string withAttributesReversed(const std::string &path)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_declaration));
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node node = doc.document_element(); node;) {
        elements.push_back(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node)
            node = node.next_sibling();
    }
    for (pugi::xml_node element : elements) {
        if (element.type() != pugi::node_element)
            continue;
        std::vector<std::pair<std::string, std::string>> attributes;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
            attributes.emplace_back(a.name(), a.value());
        element.remove_attributes();
        element.append_attribute("unknown_to_the_reader").set_value("1");
        for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
            element.append_attribute(it->first.c_str()).set_value(it->second.c_str());
    }
    std::ostringstream text;
    doc.save(text, "", pugi::format_indent, pugi::encoding_utf8);
    return text.str();
}

} // namespace

using XmlFastPaths = XmlDocumentTest;

TEST_F(XmlFastPaths, AttributesInAnyOrderReadAsInTheWritersOrder)
{
    for (const char *fixture : {"rooms.xml", "tutors.xml", "programs.xml", "students.xml", "courses.xml",
                                "settings.xml", "legacy_courses.xml", "idless_in_duplicate_course.xml"}) {
        SCOPED_TRACE(fixture);
        XmlReadReport ordered;
        ASSERT_EQ(readOpenYear(xmlFixture(fixture), &ordered), 0);
        std::string expected = openYearText();

        std::string reversed = scratch("reversed.xml");
        writeFileText(reversed, withAttributesReversed(xmlFixture(fixture)));
        freeAllCourses();
        XmlReadReport shuffled;
        ASSERT_EQ(readOpenYear(reversed, &shuffled), 0);
        EXPECT_EQ(openYearText(), expected);
        for (int kind = 0; kind < XML_LOSS_KIND_COUNT; kind++)
            EXPECT_EQ(shuffled.losses[kind].count, ordered.losses[kind].count) << "loss kind " << kind;
        freeAllCourses();
    }
}

TEST_F(XmlFastPaths, AnAttributeNamedTwiceCountsWithItsFirstValue)
{
    std::string path = scratch("twice.xml");
    writeFileText(path, "<?xml version=\"1.0\"?>\n<root>\n"
                        "<rooms>\n"
                        "<room id=\"5\" name=\"First\" name=\"Second\" num_of_seats=\"12\" strict=\"0\" />\n"
                        "<room name=\"Late\" num_of_seats=\"3\" id=\"6\" num_of_seats=\"4\" />\n"
                        "</rooms>\n"
                        "<schedules>\n"
                        "<schedule id=\"1\" course_id=\"2\" day=\"1\" units_in_day=\"3\" duration=\"2\" room_id=\"5\""
                        " period=\" 2 - 5\" locked=\"0\" day=\"4\" />\n"
                        "</schedules>\n"
                        "</root>\n");
    ASSERT_EQ(readOpenYear(path), 0);
    ASSERT_EQ(roomCount, 2);
    EXPECT_STREQ(roomArray[0].name, "First");
    EXPECT_EQ(roomArray[0].num_of_seats, 12);
    EXPECT_EQ(roomArray[1].id, 6);
    EXPECT_STREQ(roomArray[1].name, "Late");
    EXPECT_EQ(roomArray[1].num_of_seats, 3);
    ASSERT_EQ(scheduleEntityCount, 1);
    EXPECT_EQ(scheduleEntityArray[0].day, 1);
    EXPECT_EQ(scheduleEntityArray[0].fromWeek, 2);  // a range with blanks, read by the general rules
    EXPECT_EQ(scheduleEntityArray[0].toWeek, 5);
}

// Every character a Windows-1250 text can hold, in attributes and in notes,
// saved as text and as the tree's save: the same bytes.
TEST_F(XmlFastPaths, SavedTextIsTheTreesSaveForEveryCharacter)
{
    std::string all;
    for (int c = 1; c < 256; c++)
        all.push_back(static_cast<char>(c));
    roomCount = 9;
    for (int i = 0; i < roomCount; i++) {
        roomArray[i].id = i + 1;
        setFixedText(roomArray[i].name, all.substr(static_cast<std::size_t>(i) * ROOM_NAME_LENGTH, ROOM_NAME_LENGTH));
    }
    WeekGrid noted;
    noted.notes[0][0] = all;
    noted.notes[2][7] = std::string("\"quoted\" <tag> & 'single'\r\n\ttab");
    ASSERT_EQ(insertPeriodGrid(&roomArray[0].comments, 1, 4, &noted), 0);
    tutorCount = 1;
    tutorArray[0].id = 1;
    tutorArray[0].code = all;
    tutorArray[0].password = std::string("\"<&>'\t\n\r");
    setFixedText(startTimeLabels[0], "a<&>");

    std::string path = scratch("all.xml");
    std::string error;
    ASSERT_EQ(writeOpenYear(path, &error), 0) << error;
    EXPECT_EQ(fileText(path), openYearText());
}

// The line of every offset, as the load report gives it, counted by the
// quick index and by a plain count of the line ends before the offset: the
// same for files ending their lines with "\n", "\r\n", "\r" or a mix, with
// line ends on every side of the index's sixteen-byte blocks.
TEST(XmlLineIndex, EveryOffsetIsOnTheLineAPlainCountGives)
{
    auto plainLine = [](const std::string &text, std::size_t offset) {
        int line = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); i++)
            if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                line++;
        return line;
    };
    struct Case {
        const char *name;
        std::vector<std::string> endings;
    };
    const Case cases[] = {{"LF", {"\n"}},
                          {"CR-LF", {"\r\n"}},
                          {"CR", {"\r"}},
                          {"mixed", {"\n", "\r\n", "\r", "\r\r", "\n\r", "\r\r\n"}}};
    std::mt19937 random(20261215);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 60; run++) {
            // Lines of 0 to 40 bytes, so that line ends fall on each place of
            // a block and a "\r\n" is split between two blocks.
            std::string text = "<root>";
            const int lines = static_cast<int>(random() % 40);
            for (int l = 0; l < lines; l++) {
                text.append(random() % 41, 'a');
                text += c.endings[random() % c.endings.size()];
            }
            // Every length modulo 16, and a document whose last byte ends a line.
            text += "</root>" + std::string(random() % 16, ' ');
            if (run % 3 == 0)
                text += c.endings[random() % c.endings.size()];
            XmlSourceDocument source;
            std::string error;
            ASSERT_EQ(source.loadMemory(text.data(), text.size(), error), 0) << error;
            for (std::size_t offset = 0; offset <= text.size() + 1; offset++)
                ASSERT_EQ(source.lineAt(static_cast<std::ptrdiff_t>(offset)), plainLine(text, offset))
                    << "offset " << offset << " of " << text.size() << ", run " << run;
        }
    }
}
