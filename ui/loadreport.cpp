#include "ui/loadreport.h"

#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"

namespace {

// The message text of each kind, chosen by the kind itself: a kind added to
// the reader, or the kinds put in another order, cannot give another kind's
// text. Every kind must have a text of its own (checked below as the
// program is built).
constexpr const std::string *kindText(XmlLossKind kind)
{
    switch (kind) {
    case XML_LOSS_BEYOND_CAPACITY: return &MAIN_LOAD_BEYOND_CAPACITY;
    case XML_LOSS_WRONG_ELEMENT: return &MAIN_LOAD_WRONG_ELEMENT;
    case XML_LOSS_BAD_NUMBER: return &MAIN_LOAD_BAD_NUMBER;
    case XML_LOSS_ID_OUT_OF_RANGE: return &MAIN_LOAD_ID_OUT_OF_RANGE;
    case XML_LOSS_DUPLICATE_ID: return &MAIN_LOAD_DUPLICATE_ID;
    case XML_LOSS_LESSON_OUTSIDE_GRID: return &MAIN_LOAD_LESSON_OUTSIDE_GRID;
    case XML_LOSS_CUT_TEXT: return &MAIN_LOAD_CUT_TEXT;
    case XML_LOSS_INVALID_UTF8: return &MAIN_LOAD_INVALID_UTF8;
    case XML_LOSS_CHANGED_TEXT: return &MAIN_LOAD_CHANGED_TEXT;
    case XML_LOSS_UNKNOWN_PROPERTY: return &MAIN_LOAD_UNKNOWN_PROPERTY;
    case XML_LOSS_PERIOD_DROPPED: return &MAIN_LOAD_PERIOD_DROPPED;
    case XML_LOSS_LESSON_RENUMBERED: return &MAIN_LOAD_LESSON_RENUMBERED;
    case XML_LOSS_GRID_CELLS: return &MAIN_LOAD_GRID_CELLS;
    case XML_LOSS_PERIOD_SHARED: return &MAIN_LOAD_PERIOD_SHARED;
    case XML_LOSS_HOURS_DROPPED: return &MAIN_LOAD_HOURS_DROPPED;
    case XML_LOSS_WEEKS_CHANGED: return &MAIN_LOAD_WEEKS_CHANGED;
    case XML_LOSS_TURN_RENUMBERED: return &MAIN_LOAD_TURN_RENUMBERED;
    case XML_LOSS_NAMES_NOTHING: return &MAIN_LOAD_NAMES_NOTHING;
    case XML_LOSS_REPEATED_GROUP: return &MAIN_LOAD_REPEATED_GROUP;
    case XML_LOSS_VALUE_REPLACED: return &MAIN_LOAD_VALUE_REPLACED;
    case XML_LOSS_GROUP_TOO_LARGE: return &MAIN_LOAD_GROUP_TOO_LARGE;
    case XML_LOSS_CONTROL_REFERENCE: return &MAIN_LOAD_CONTROL_REFERENCE;
    case XML_LOSS_PERIOD_BACKWARDS: return &MAIN_LOAD_PERIOD_BACKWARDS;
    case XML_LOSS_NEGATIVE_COUNT: return &MAIN_LOAD_NEGATIVE_COUNT;
    case XML_LOSS_NOTE_DROPPED: return &MAIN_LOAD_NOTE_DROPPED;
    case XML_LOSS_HOURS_UNREADABLE: return &MAIN_LOAD_HOURS_UNREADABLE;
    case XML_LOSS_ID_LEAVES_LITTLE_ROOM: return &MAIN_LOAD_ID_LEAVES_LITTLE_ROOM;
    case XML_LOSS_LIST_PIECE_DROPPED: return &MAIN_LOAD_LIST_PIECE_DROPPED;
    case XML_LOSS_KIND_COUNT: break;
    }
    return nullptr;
}

// Every kind has a text, and no two kinds share one.
constexpr bool everyKindHasItsOwnText()
{
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++) {
        const std::string *text = kindText(static_cast<XmlLossKind>(k));
        if (text == nullptr)
            return false;
        for (int other = 0; other < k; other++)
            if (kindText(static_cast<XmlLossKind>(other)) == text)
                return false;
    }
    return true;
}
// The address sanitizer moves globals about, so their addresses cannot be
// compared while compiling there; every other build checks.
#ifndef __SANITIZE_ADDRESS__
static_assert(everyKindHasItsOwnText(), "a kind of load loss without a message text of its own");
#endif

// "tutors 12, courses 9": the sections whose texts changed, with the names
// the language file gives them (one comma-separated text).
std::string changedBySection(const XmlReadReport &report)
{
    std::vector<std::string> names;
    std::string all = MAIN_LOAD_REPORT_KINDS;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t comma = all.find(',', start);
        if (comma == std::string::npos)
            comma = all.size();
        names.push_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    std::string out;
    for (int k = 0; k <= XML_SECTION_COUNT; k++) {
        if (report.changedTexts[k] == 0)
            continue;
        if (!out.empty())
            out += ", ";
        out += (k < static_cast<int>(names.size()) ? names[k] : std::string()) + " " +
               std::to_string(report.changedTexts[k]);
    }
    return out;
}

// A file can hold an id or a tag of any length; the message quotes its start
// only, so it still fits on the screen.
std::string quotedStart(const std::string &utf8)
{
    constexpr std::size_t QUOTED_LENGTH = 24;
    std::string text = utf8ToCp1250(utf8);  // one byte a character: cut anywhere
    if (text.size() > QUOTED_LENGTH)
        text = text.substr(0, QUOTED_LENGTH) + "...";
    return text;
}

}  // namespace

std::string loadReportText(const XmlReadReport &report)
{
    if (!report.noteworthy())
        return {};
    std::string list;
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++) {
        const XmlLoss &loss = report.losses[k];
        if (loss.count == 0)
            continue;
        const std::string &text = *kindText(static_cast<XmlLossKind>(k));
        if (k == XML_LOSS_INVALID_UTF8)
            list += formatMessage(text, loss.count, report.invalidBytes);
        else if (k == XML_LOSS_CHANGED_TEXT)
            list += formatMessage(text, loss.count, changedBySection(report));
        else
            list += formatMessage(text, loss.count);
        list += "\n";
        for (const XmlLossExample &example : loss.examples)
            list += formatMessage(MAIN_LOAD_REPORT_EXAMPLE, quotedStart(example.element), quotedStart(example.id),
                                  example.line) +
                    "\n";
    }
    return formatMessage(MAIN_LOAD_REPORT, list);
}

int showLoadReport(const std::string &path, const XmlReadReport &report)
{
    std::string text = loadReportText(report);
    if (text.empty())
        return 0;
    showMessage(WARNING_TITLE, path.empty() ? text : pathForDisplay(path) + "\n\n" + text);
    return 1;
}
