// The optimiser on documents the reader could keep only in part: whatever
// was left out, renumbered or taken as not given, a run breaks no hard rule,
// keeps the locked lessons, and no two records of a kind share an id.
#include "optfixture.h"

#include "bench/support/checker.h"
#include "storage/xmlreader.h"
#include "support/uniqueids.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using OptBadDocuments = OptYear;

}  // namespace

TEST_F(OptBadDocuments, EveryBadDocumentOptimisesWithoutBreakingARule)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(QUOREL_TEST_DATA) + "/xml/bad"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path &file : files) {
        SCOPED_TRACE(file.filename().string());
        freeWeekItems();
        freeDataModel();
        allocDataModel();
        setDefaultMiscSettings();
        XmlReadReport report;
        testing::internal::CaptureStdout();
        ASSERT_EQ(readXmlFile(file.c_str(), openYearTargets(), nullptr, &report), 0) << report.error;
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(idsAreUnique(roomArray, roomCount));
        EXPECT_TRUE(idsAreUnique(tutorArray, tutorCount));
        EXPECT_TRUE(idsAreUnique(studyProgramArray, studyProgramCount));
        EXPECT_TRUE(idsAreUnique(branchArray, branchCount));
        EXPECT_TRUE(idsAreUnique(groupArray, groupCount));
        EXPECT_TRUE(idsAreUnique(studentArray, studentCount));
        EXPECT_TRUE(idsAreUnique(scheduleEntityArray, scheduleEntityCount));

        optIterations = 3;
        std::vector<ScheduleEntity> before = snapshotLessons();
        ASSERT_EQ(runWithSeed(1), OPT_RUN_COMPLETED);
        TimetableCheck check = checkTimetable(before);
        EXPECT_EQ(check.hardViolations(), 0);
        EXPECT_TRUE(check.lockedUnchanged());
    }
}

// A room whose id was written as -1 is read with an id of its own like any
// room (what named it by -1 follows), so the optimiser places the lessons
// that need what only that room offers in it.
TEST_F(OptBadDocuments, ARoomWrittenWithANegativeIdIsUsedLikeAnyRoom)
{
    const std::string text =
        "<?xml version=\"1.0\"?>\n<root>\n"
        "<room_properties><property id=\"7\" name=\"Lab\" /></room_properties>\n"
        "<execution_types><type id=\"1\" name=\"L\" /></execution_types>\n"
        "<rooms><room id=\"1\" name=\"Plain\" num_of_seats=\"50\" />"
        "<room id=\"-1\" name=\"Lab\" num_of_seats=\"50\" room_properties=\"7\" /></rooms>\n"
        "<tutors><tutor id=\"1\" name=\"T\" surname=\"S\" /></tutors>\n"
        "<branches><branch id=\"1\" name=\"B\" code=\"B\" year=\"1\" students=\"10\" groups=\"1\" program_id=\"0\" />"
        "</branches>\n<groups><group id=\"1\" name=\"G\" branch_id=\"1\" size=\"10\" /></groups>\n"
        "<courses><course id=\"1\" name=\"C\" type=\"0\" branches=\"1\"><course_part type=\"1\" period=\"1-2\" "
        "dur_str=\"1-2:2\" prerequisites=\"7\"><turn id=\"1\" tutors=\"1\"><turn_part id=\"1\" groups=\"1\" />"
        "</turn></course_part></course></courses>\n</root>\n";
    freeWeekItems();
    freeDataModel();
    allocDataModel();
    setDefaultMiscSettings();
    XmlReadReport report;
    ASSERT_EQ(readXmlMemory(text.data(), text.size(), openYearTargets(), nullptr, &report), 0);
    EXPECT_EQ(report.losses[XML_LOSS_ID_RENUMBERED].count, 1);
    ASSERT_EQ(roomCount, 2);
    const int lab = roomArray[1].id;
    EXPECT_GE(lab, 1);
    EXPECT_NE(lab, roomArray[0].id);
    optIterations = 3;
    ASSERT_EQ(runWithSeed(1), OPT_RUN_COMPLETED);
    ASSERT_GT(scheduleEntityCount, 0);
    for (int i = 0; i < scheduleEntityCount; i++)
        EXPECT_EQ(scheduleEntityArray[i].room_id, lab);
}
