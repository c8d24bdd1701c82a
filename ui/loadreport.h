// Telling the planner what a load could not keep. The reader counts every
// loss (storage/xmlreader.h); after an open, an import or start-up the
// planner sees one message listing each kind with its count and the first
// places, and nothing at all when the file was clean.
#pragma once

#include <string>

#include "storage/xmlreader.h"

// The message text a kind of loss (XmlLossKind) is told with; nullptr for
// no kind.
const std::string *loadLossText(int kind);

// The message for `report`, or "" when nothing was lost.
std::string loadReportText(const XmlReadReport &report);

// Shows the message (a warning) when the report holds a loss. 1 shown, 0 not.
int showLoadReport(const std::string &path, const XmlReadReport &report);
