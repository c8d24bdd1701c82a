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
