#include "ui/loadreport.h"

#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"

#include <string_view>

namespace {

// The message text of each kind, chosen by the kind itself: a kind added to
// the reader, or the kinds put in another order, cannot give another kind's
// text. Every kind must have a text of its own (checked below as the
// program is built). The check compares the texts' names, not their
// addresses: a sanitizer build places globals where no constant expression
// can compare them, and the check holds there too.
struct KindText {
    const std::string *text;
    std::string_view name;
};

#define KIND_TEXT(kind, text) \
    case kind: return {&text, #text}

constexpr KindText kindText(XmlLossKind kind)
{
    switch (kind) {
        KIND_TEXT(XML_LOSS_BEYOND_CAPACITY, MAIN_LOAD_BEYOND_CAPACITY);
        KIND_TEXT(XML_LOSS_WRONG_ELEMENT, MAIN_LOAD_WRONG_ELEMENT);
        KIND_TEXT(XML_LOSS_BAD_NUMBER, MAIN_LOAD_BAD_NUMBER);
        KIND_TEXT(XML_LOSS_ID_OUT_OF_RANGE, MAIN_LOAD_ID_OUT_OF_RANGE);
        KIND_TEXT(XML_LOSS_DUPLICATE_ID, MAIN_LOAD_DUPLICATE_ID);
        KIND_TEXT(XML_LOSS_LESSON_OUTSIDE_GRID, MAIN_LOAD_LESSON_OUTSIDE_GRID);
        KIND_TEXT(XML_LOSS_CUT_TEXT, MAIN_LOAD_CUT_TEXT);
        KIND_TEXT(XML_LOSS_INVALID_UTF8, MAIN_LOAD_INVALID_UTF8);
        KIND_TEXT(XML_LOSS_CHANGED_TEXT, MAIN_LOAD_CHANGED_TEXT);
        KIND_TEXT(XML_LOSS_UNKNOWN_PROPERTY, MAIN_LOAD_UNKNOWN_PROPERTY);
        KIND_TEXT(XML_LOSS_PERIOD_DROPPED, MAIN_LOAD_PERIOD_DROPPED);
        KIND_TEXT(XML_LOSS_LESSON_RENUMBERED, MAIN_LOAD_LESSON_RENUMBERED);
        KIND_TEXT(XML_LOSS_GRID_CELLS, MAIN_LOAD_GRID_CELLS);
        KIND_TEXT(XML_LOSS_PERIOD_SHARED, MAIN_LOAD_PERIOD_SHARED);
        KIND_TEXT(XML_LOSS_HOURS_DROPPED, MAIN_LOAD_HOURS_DROPPED);
        KIND_TEXT(XML_LOSS_WEEKS_CHANGED, MAIN_LOAD_WEEKS_CHANGED);
        KIND_TEXT(XML_LOSS_TURN_RENUMBERED, MAIN_LOAD_TURN_RENUMBERED);
        KIND_TEXT(XML_LOSS_NAMES_NOTHING, MAIN_LOAD_NAMES_NOTHING);
        KIND_TEXT(XML_LOSS_REPEATED_GROUP, MAIN_LOAD_REPEATED_GROUP);
        KIND_TEXT(XML_LOSS_VALUE_REPLACED, MAIN_LOAD_VALUE_REPLACED);
        KIND_TEXT(XML_LOSS_GROUP_TOO_LARGE, MAIN_LOAD_GROUP_TOO_LARGE);
        KIND_TEXT(XML_LOSS_CONTROL_REFERENCE, MAIN_LOAD_CONTROL_REFERENCE);
        KIND_TEXT(XML_LOSS_PERIOD_BACKWARDS, MAIN_LOAD_PERIOD_BACKWARDS);
        KIND_TEXT(XML_LOSS_NEGATIVE_COUNT, MAIN_LOAD_NEGATIVE_COUNT);
        KIND_TEXT(XML_LOSS_NOTE_DROPPED, MAIN_LOAD_NOTE_DROPPED);
        KIND_TEXT(XML_LOSS_HOURS_UNREADABLE, MAIN_LOAD_HOURS_UNREADABLE);
        KIND_TEXT(XML_LOSS_ID_LEAVES_LITTLE_ROOM, MAIN_LOAD_ID_LEAVES_LITTLE_ROOM);
        KIND_TEXT(XML_LOSS_LIST_PIECE_DROPPED, MAIN_LOAD_LIST_PIECE_DROPPED);
        KIND_TEXT(XML_LOSS_ID_RENUMBERED, MAIN_LOAD_ID_RENUMBERED);
    case XML_LOSS_KIND_COUNT: break;
    }
    return {nullptr, {}};
}

#undef KIND_TEXT

// Every kind has a text, and no two kinds share one.
constexpr bool everyKindHasItsOwnText()
{
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++) {
        const std::string_view name = kindText(static_cast<XmlLossKind>(k)).name;
        if (name.empty())
            return false;
        for (int other = 0; other < k; other++)
            if (kindText(static_cast<XmlLossKind>(other)).name == name)
                return false;
    }
    return true;
}
static_assert(everyKindHasItsOwnText(), "a kind of load loss without a message text of its own");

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
        const std::string &text = *kindText(static_cast<XmlLossKind>(k)).text;
        if (k == XML_LOSS_INVALID_UTF8)
            list += formatMessage(text, loss.count, report.invalidBytes);
        else if (k == XML_LOSS_CHANGED_TEXT)
            list += formatMessage(text, loss.count, changedBySection(report));
        else
            list += formatMessage(text, loss.count);
        list += "\n";
        for (const XmlLossExample &example : loss.examples) {
            list += formatMessage(MAIN_LOAD_REPORT_EXAMPLE, quotedStart(example.element), quotedStart(example.id),
                                  example.line);
            if (!example.attribute.empty())
                list += formatMessage(MAIN_LOAD_REPORT_READ_AS, example.attribute, quotedStart(example.written),
                                      example.taken);
            list += "\n";
        }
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
