// Shared set-up of the document tests: a fresh data model with fixed
// settings, reading a fixture into the open year and writing it back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/options.h"
#include "storage/xmlreader.h"
#include "storage/xmlwriter.h"

#include "support/openyeartext.h"
#include "support/savefailure.h"

inline std::string xmlFixture(const std::string &name)
{
    return std::string(QUOREL_TEST_DATA) + "/xml/" + name;
}

inline void writeFileText(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The report's losses as kind -> count, only the kinds that happened.
inline std::map<int, int> lossesOf(const XmlReadReport &report)
{
    std::map<int, int> out;
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++)
        if (report.losses[k].count > 0)
            out[k] = report.losses[k].count;
    return out;
}

inline int writeOpenYear(const std::string &path, std::string *error = nullptr, XmlProgress *progress = nullptr)
{
    return writeXmlFile(path.c_str(), roomArray, roomCount, tutorArray, tutorCount, studyProgramArray,
                        studyProgramCount, branchArray, branchCount, groupArray, groupCount, &courseMap,
                        scheduleEntityArray, scheduleEntityCount, studentArray, studentCount, &roomProperties,
                        &executionTypes, progress, error);
}

// A fresh data model with the defaults a new document has and a fixed
// school year, so fixtures do not depend on today's date.
class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocDataModel();
        setDefaultMiscSettings();
        setDefaultTimeLabels();
        setDefaultSchoolYearSettings();
        schoolYear = 2025;
        setSchoolYearStart(winterFromDay, winterFromMonth, schoolYear);
        std::string pattern = (std::filesystem::temp_directory_path() / "quorel-xml-XXXXXX").string();
        char *made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override
    {
        freeDataModel();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    int readOpenYear(const std::string &path, XmlReadReport *report = nullptr, XmlProgress *progress = nullptr)
    {
        return readXmlFile(path.c_str(), openYearTargets(), progress, report);
    }
    std::string scratch(const std::string &name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};
