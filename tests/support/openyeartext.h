// The open year as the writer puts it on disk, for tests that compare what a
// save would hold before and after a step.
#pragma once

#include <string>

#include "model/coursetree.h"
#include "model/datamodel.h"
#include "model/options.h"
#include "storage/xmlwriter.h"

inline std::string openYearText()
{
    pugi::xml_document doc;
    buildXmlDocument(doc, roomArray, roomCount, tutorArray, tutorCount, studyProgramArray, studyProgramCount,
                     branchArray, branchCount, groupArray, groupCount, &courseMap, scheduleEntityArray,
                     scheduleEntityCount, studentArray, studentCount, &roomProperties, &executionTypes);
    return formatXmlDocument(doc);
}
