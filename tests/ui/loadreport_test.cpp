// Which message tells the planner of each kind of load loss. The kinds are
// read from the reader's header and the texts looked up in the message
// table by name, so the check shares nothing with the load report's own
// table: each kind XML_LOSS_<X> must be told with the text the message
// table keeps under "MAIN_LOAD_<X>", the very same object (compared by
// address, so no spelling of a name can pass for another).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ui/langtexts.h"
#include "ui/loadreport.h"

namespace {

// The kinds in the order of the enumeration, without their prefix.
std::vector<std::string> lossKindsOfTheReader()
{
    std::ifstream in(std::string(QUOREL_SOURCE_DIR) + "/storage/xmlreader.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::size_t from = header.find("enum XmlLossKind {");
    const std::size_t to = header.find("XML_LOSS_KIND_COUNT", from);
    std::vector<std::string> kinds;
    if (from == std::string::npos || to == std::string::npos)
        return kinds;
    std::string body = header.substr(from, to - from);
    body = std::regex_replace(body, std::regex("//[^\n]*"), "");
    const std::regex kind("XML_LOSS_([A-Z0-9_]+)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), kind); it != std::sregex_iterator(); ++it)
        kinds.push_back((*it)[1]);
    return kinds;
}

// What is wrong with `textOf` (a kind's text), one line per kind; "" when
// every kind has the text named after it.
std::string kindTextProblems(const std::function<const std::string *(int)> &textOf)
{
    std::map<const std::string *, std::string> nameOf;
    std::map<std::string, const std::string *> byName;
    for (int i = 0; i < messageKeyCount; i++) {
        nameOf[messageKeys[i].text] = messageKeys[i].key;
        byName[messageKeys[i].key] = messageKeys[i].text;
    }
    const std::vector<std::string> kinds = lossKindsOfTheReader();
    if (kinds.size() != static_cast<std::size_t>(XML_LOSS_KIND_COUNT))
        return "the reader's header lists " + std::to_string(kinds.size()) + " kinds, the build " +
               std::to_string(XML_LOSS_KIND_COUNT) + "\n";
    std::string problems;
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++) {
        const std::string wanted = "MAIN_LOAD_" + kinds[static_cast<std::size_t>(k)];
        const std::string *text = textOf(k);
        const auto named = byName.find(wanted);
        if (named == byName.end())
            problems += "XML_LOSS_" + kinds[k] + ": the message table has no " + wanted + "\n";
        else if (text == nullptr)
            problems += "XML_LOSS_" + kinds[k] + " has no text\n";
        else if (text != named->second)
            problems += "XML_LOSS_" + kinds[k] + " is told with " +
                        (nameOf.count(text) ? nameOf[text] : std::string("a text the message table does not hold")) +
                        ", not " + wanted + "\n";
    }
    return problems;
}

TEST(LoadReport, EachKindIsToldWithTheMessageNamedAfterIt)
{
    EXPECT_EQ(kindTextProblems(loadLossText), "");
}

// The check itself, against the faults a hand-written table could hold.
TEST(LoadReport, TheKindCheckCatchesATextGivenToTheWrongKind)
{
    const std::string stray;
    struct Case {
        const char *name;
        int kind;
        const std::string *text;
        std::string said;
    };
    const Case cases[] = {
        // "&::MAIN_LOAD_BAD_NUMBER" for the cut texts: another spelling of
        // the bad numbers' text.
        {"another kind's text", XML_LOSS_CUT_TEXT, &::MAIN_LOAD_BAD_NUMBER,
         "XML_LOSS_CUT_TEXT is told with MAIN_LOAD_BAD_NUMBER, not MAIN_LOAD_CUT_TEXT\n"},
        {"an unrelated text", XML_LOSS_BAD_NUMBER, &WARNING_TITLE,
         "XML_LOSS_BAD_NUMBER is told with WARNING_TITLE, not MAIN_LOAD_BAD_NUMBER\n"},
        {"a text of no table", XML_LOSS_GRID_CELLS, &stray,
         "XML_LOSS_GRID_CELLS is told with a text the message table does not hold, not MAIN_LOAD_GRID_CELLS\n"},
        {"no text", XML_LOSS_NOTE_DROPPED, nullptr, "XML_LOSS_NOTE_DROPPED has no text\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindTextProblems([&c](int kind) { return kind == c.kind ? c.text : loadLossText(kind); }), c.said);
    }
}

}  // namespace
