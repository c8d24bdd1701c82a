// Whole years through a save and a load: the sample year the program opens
// at start, and synthetic years of several sizes up to the capacities, must
// read without a single warning and write back byte for byte.
#include "xmldocument_support.h"

// The benchmarks' year generator, compiled into this test so that the years
// tested here are the years the benchmarks time.
#include "bench/support/placer.cpp"
#include "bench/support/yeargen.cpp"

namespace {

bool reportIsClean(const XmlReadReport &report)
{
    return !report.lossy() && report.droppedTotal() == 0 && report.cutTexts == 0 && report.skippedLessons == 0 &&
           report.error.empty();
}

} // namespace

using XmlRoundTrip = XmlDocumentTest;

TEST_F(XmlRoundTrip, SampleYearLoadsQuietlyAndSavesBackUnchanged)
{
    std::string sample = std::string(QUOREL_SOURCE_DIR) + "/samples/sample_uni.xml";
    std::string original = fileText(sample);
    ASSERT_FALSE(original.empty());

    XmlReadReport report;
    testing::internal::CaptureStdout();
    int result = readOpenYear(sample, &report);
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0) << report.error;
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(reportIsClean(report));

    EXPECT_EQ(roomCount, 15);
    EXPECT_EQ(tutorCount, 40);
    EXPECT_EQ(studyProgramCount, 4);
    EXPECT_GE(courseMap.count, 50);
    EXPECT_GE(studentCount, 300);
    EXPECT_GE(scheduleEntityCount, 150);

    std::string path = scratch("sample_uni.xml");
    ASSERT_EQ(writeOpenYear(path), 0);
    EXPECT_TRUE(fileText(path) == original) << "the sample year changed on its way through a load and a save";
}

TEST_F(XmlRoundTrip, GeneratedYearsSurviveSaveAndLoad)
{
    struct Case {
        double fraction;
        std::uint32_t seed;
    } cases[] = {{0.02, 1}, {0.1, 2}, {0.3, 3}, {1.0, 4}};
    for (const Case &c : cases) {
        YearSummary made = generateYear(scaledYearSize(capacityYearSize(), c.fraction), c.seed);
        std::string first = openYearText();
        std::string path = scratch("generated.xml");
        ASSERT_EQ(writeOpenYear(path), 0);

        clearYear();
        XmlReadReport report;
        testing::internal::CaptureStdout();
        ASSERT_EQ(readOpenYear(path, &report), 0) << report.error;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.fraction;
        EXPECT_TRUE(reportIsClean(report)) << c.fraction;
        EXPECT_EQ(roomCount, made.size.rooms);
        EXPECT_EQ(studentCount, made.size.students);
        EXPECT_EQ(courseMap.count, made.size.courses);
        EXPECT_EQ(scheduleEntityCount, made.size.lessons);
        EXPECT_TRUE(openYearText() == first) << "generated year " << c.fraction << " changed";
    }
}

TEST_F(XmlRoundTrip, CapacityYearIsWhatTheBenchmarkTimes)
{
    YearSummary made = generateYear(capacityYearSize(), 20251001);
    EXPECT_EQ(made.size.rooms, ROOM_CAPACITY);
    EXPECT_EQ(made.size.tutors, TUTOR_CAPACITY);
    EXPECT_EQ(made.size.branches, BRANCH_CAPACITY);
    EXPECT_EQ(made.size.groups, GROUP_CAPACITY);
    EXPECT_EQ(made.size.students, STUDENT_CAPACITY);
    EXPECT_EQ(made.size.courses, 800);
    EXPECT_EQ(made.size.lessons, SCHEDULE_CAPACITY);
    // The same seed makes the same year.
    std::string once = openYearText();
    generateYear(capacityYearSize(), 20251001);
    EXPECT_TRUE(openYearText() == once);
}
