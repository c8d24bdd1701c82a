// A big document has its students and lessons read on threads of their own
// beside the other sections. Whatever the document holds, the year, the
// report (counts, examples and their lines) and the lines printed must be
// those of a read in document order.
#include "xmldocument_support.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Every field of a report, so two reports compare as text.
std::string describe(const XmlReadReport &report)
{
    std::string out = "error=" + report.error + " encoding=" + report.encoding +
                      " skipped=" + std::to_string(report.skippedLessons) + " cut=" + std::to_string(report.cutTexts) +
                      " invalid=" + std::to_string(report.invalidBytes) + "\n";
    for (int s = 0; s < XML_SECTION_COUNT; s++)
        out += "dropped " + std::to_string(s) + "=" + std::to_string(report.dropped[s]) + "\n";
    for (int s = 0; s <= XML_SECTION_COUNT; s++)
        out += "changed " + std::to_string(s) + "=" + std::to_string(report.changedTexts[s]) + "\n";
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++) {
        out += "loss " + std::to_string(k) + "=" + std::to_string(report.losses[k].count);
        for (const XmlLossExample &e : report.losses[k].examples)
            out += " [" + e.element + " " + e.id + " line " + std::to_string(e.line) + "]";
        out += "\n";
    }
    return out;
}

struct ReadOutcome {
    int result = 0;
    std::string year, printed, report;
};

// The threshold from which reads go on threads, set for one scope.
class ParallelFrom {
public:
    explicit ParallelFrom(std::size_t bytes) : kept_(setXmlParallelReadBytes(bytes)) {}
    ~ParallelFrom() { setXmlParallelReadBytes(kept_); }

private:
    std::size_t kept_;
};

// A document with something wrong in every section, the students and the
// lessons most of all, so the losses of the threads and of the calling
// thread meet in one report: the same kinds in several sections (the
// examples must keep document order and their lines), records past the
// students' capacity, lessons without weeks that take their part's.
std::string faultyBigYear()
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
                    "<settings year=\"2025\" winter_semester=\"1.10. - 15.1.\" summer_semester=\"15.2. - 31.5.\" />\n"
                    "<execution_types><type id=\"1\" name=\"Lecture\" /></execution_types>\n<rooms>\n"
                    "<room id=\"1\" name=\"A1\" num_of_seats=\"30\" strict=\"0\" />\n"
                    "<room id=\"1\" name=\"A1 again\" num_of_seats=\"many\" strict=\"0\" />\n"
                    "</rooms>\n<tutors>\n<tutor id=\"1\" name=\"Ana\xff\" surname=\"Novak\" />\n</tutors>\n"
                    "<courses>\n<course id=\"1\" name=\"Physics\" type=\"0\" branches=\"1\">\n"
                    "<course_part type=\"1\" period=\"5-20\" dur_str=\"5-20:2\"><turn id=\"1\" tutors=\"1\" room_id=\"1\">"
                    "<turn_part id=\"1\" groups=\"\" /></turn></course_part>\n</course>\n</courses>\n<students>\n";
    for (int i = 1; i <= STUDENT_CAPACITY + 5; i++) {
        int id = i == 40 ? 39 : i;  // one repeated id
        std::string name = i == 77 || i == 78 ? "Bo\xfe" : "Student" + std::to_string(i);  // invalid UTF-8
        std::string enrol = i == 90 ? "E-90" : std::to_string(63000000 + i);
        x += "<student id=\"" + std::to_string(id) + "\" name=\"" + name + "\" surname=\"S\" enrol_num=\"" + enrol +
             "\" code=\"\" year=\"1\" group_id=\"\" course_id=\"1\" />\n";
        if (i == 120)
            x += "<tutor id=\"5\" />\n";
    }
    x += "</students>\n<schedules>\n";
    for (int i = 1; i <= 3000; i++) {
        int id = i % 500 == 0 ? 3 : i;
        int day = i % 6, unit = i % 20;
        std::string period = i % 7 == 0 ? "" : i % 11 == 0 ? " period=\"30-20\"" : " period=\"5-20\"";
        std::string units = i == 1500 ? "29" : std::to_string(unit);
        x += "<schedule id=\"" + std::to_string(id) + "\" course_id=\"1\" turn_part_id=\"1\" day=\"" +
             std::to_string(day) + "\" units_in_day=\"" + units + "\" duration=\"2\" room_id=\"" +
             (i == 2000 ? "x" : "1") + "\"" + period + " locked=\"0\" />\n";
    }
    x += "</schedules>\n</root>\n";
    return x;
}

} // namespace

class XmlParallelRead : public XmlDocumentTest {
protected:
    ReadOutcome readWith(const std::string &path, std::size_t parallelFrom)
    {
        ParallelFrom threads(parallelFrom);
        freeDataModel();
        allocDataModel();
        ReadOutcome out;
        XmlReadReport report;
        testing::internal::CaptureStdout();
        out.result = readOpenYear(path, &report);
        out.printed = testing::internal::GetCapturedStdout();
        out.report = describe(report);
        out.year = openYearText();
        return out;
    }

    void expectSameBothWays(const std::string &path)
    {
        SCOPED_TRACE(path);
        ReadOutcome inOrder = readWith(path, SIZE_MAX);
        ReadOutcome threaded = readWith(path, 0);
        EXPECT_EQ(threaded.result, inOrder.result);
        EXPECT_EQ(threaded.report, inOrder.report);
        EXPECT_EQ(threaded.printed, inOrder.printed);
        EXPECT_TRUE(threaded.year == inOrder.year) << "the years differ";
    }
};

TEST_F(XmlParallelRead, EveryFixtureReadsTheSameOnThreads)
{
    std::vector<std::string> paths;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(xmlFixture("")))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 20u);
    for (const std::string &path : paths)
        expectSameBothWays(path);
}

TEST_F(XmlParallelRead, LossesOfEverySectionMeetInDocumentOrder)
{
    std::string path = scratch("faulty.xml");
    writeFileText(path, faultyBigYear());
    expectSameBothWays(path);

    // What the threads found is on the report, at its lines, after what the
    // sections before them found.
    ReadOutcome threaded = readWith(path, 0);
    EXPECT_EQ(studentCount, STUDENT_CAPACITY);
    // 10,005 students, one refused for its repeated id: four past the capacity.
    EXPECT_NE(threaded.report.find("dropped " + std::to_string(XML_SECTION_STUDENTS) + "=4"), std::string::npos)
        << threaded.report;
    EXPECT_NE(threaded.printed.find("exceed the capacity"), std::string::npos);
    EXPECT_NE(threaded.printed.find("element with id '39' already exists"), std::string::npos);
    XmlReadReport report;
    {
        ParallelFrom threads(0);
        freeDataModel();
        allocDataModel();
        testing::internal::CaptureStdout();
        ASSERT_EQ(readOpenYear(path, &report), 0);
        testing::internal::GetCapturedStdout();
    }
    const std::vector<XmlLossExample> &invalid = report.losses[XML_LOSS_INVALID_UTF8].examples;
    ASSERT_EQ(invalid.size(), 3u);
    EXPECT_EQ(invalid[0].element, "tutor");
    EXPECT_EQ(invalid[1].element, "student");
    EXPECT_EQ(invalid[1].id, "77");
    EXPECT_EQ(invalid[2].id, "78");
    EXPECT_LT(invalid[0].line, invalid[1].line);
    EXPECT_EQ(invalid[2].line, invalid[1].line + 1);
    // Lessons stored without weeks took their part's, read on another thread.
    bool partWeeks = false;
    for (int i = 0; i < scheduleEntityCount; i++)
        if (scheduleEntityArray[i].fromWeek == 5 && scheduleEntityArray[i].toWeek == 20)
            partWeeks = true;
    EXPECT_TRUE(partWeeks);
}

TEST_F(XmlParallelRead, ProgressShowsTheThreadedSectionsInTheirTurn)
{
    struct Recorder : XmlProgress {
        std::vector<std::string> sections;
        std::vector<std::pair<int, int>> last;  // the last record of each section
        void beginSection(const char *key, int total) override
        {
            sections.push_back(key);
            last.emplace_back(0, total);
        }
        void record(int number, int total) override { last.back() = {number, total}; }
    } progress;
    std::string path = scratch("faulty.xml");
    writeFileText(path, faultyBigYear());
    ParallelFrom threads(0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(readOpenYear(path, nullptr, &progress), 0);
    testing::internal::GetCapturedStdout();
    std::vector<std::string> expected = {"XMH_LOADING_ROOMS",    "XMH_LOADING_TUTORS",  "XMH_LOADING_PROGRAMS",
                                         "XMH_LOADING_BRANCHES", "XMH_LOADING_GROUPS",  "XMH_LOADING_COURSES",
                                         "XMH_LOADING_STUDENTS", "XMH_LOADING_SCHEDULES"};
    EXPECT_EQ(progress.sections, expected);
    ASSERT_EQ(progress.last.size(), expected.size());
    EXPECT_EQ(progress.last[6], std::make_pair(STUDENT_CAPACITY + 6, STUDENT_CAPACITY + 6));
    EXPECT_EQ(progress.last[7], std::make_pair(3000, 3000));
}
