#include "ui/loadreport.h"

#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"

namespace {

// The message text of each kind is named after the kind: XML_LOSS_<X> shows
// MAIN_LOAD_<X>, the name made from the kind's own (so no kind can be given
// another kind's text, or an unrelated one, through this table). A kind
// listed twice is a duplicate case; a kind left out has no text, which the
// check below turns into a build failure. The test of the load report
// compares each kind's text with the message table's entry of that name, by
// address, so a case written by hand cannot slip past either.
// `listed` is what the check reads: a sanitizer build places globals where
// no constant expression can compare their addresses, even with nullptr.
struct KindText {
    const std::string *text = nullptr;
    bool listed = false;
};

#define KIND_TEXT(kind) \
    case XML_LOSS_##kind: return {&MAIN_LOAD_##kind, true}

constexpr KindText kindText(XmlLossKind kind)
{
    switch (kind) {
        KIND_TEXT(BEYOND_CAPACITY);
        KIND_TEXT(WRONG_ELEMENT);
        KIND_TEXT(BAD_NUMBER);
        KIND_TEXT(ID_OUT_OF_RANGE);
        KIND_TEXT(DUPLICATE_ID);
        KIND_TEXT(LESSON_OUTSIDE_GRID);
        KIND_TEXT(CUT_TEXT);
        KIND_TEXT(INVALID_UTF8);
        KIND_TEXT(CHANGED_TEXT);
        KIND_TEXT(UNKNOWN_PROPERTY);
        KIND_TEXT(PERIOD_DROPPED);
        KIND_TEXT(LESSON_RENUMBERED);
        KIND_TEXT(GRID_CELLS);
        KIND_TEXT(PERIOD_SHARED);
        KIND_TEXT(HOURS_DROPPED);
        KIND_TEXT(WEEKS_CHANGED);
        KIND_TEXT(TURN_RENUMBERED);
        KIND_TEXT(NAMES_NOTHING);
        KIND_TEXT(REPEATED_GROUP);
        KIND_TEXT(VALUE_REPLACED);
        KIND_TEXT(GROUP_TOO_LARGE);
        KIND_TEXT(CONTROL_REFERENCE);
        KIND_TEXT(PERIOD_BACKWARDS);
        KIND_TEXT(NEGATIVE_COUNT);
        KIND_TEXT(NOTE_DROPPED);
        KIND_TEXT(HOURS_UNREADABLE);
        KIND_TEXT(ID_LEAVES_LITTLE_ROOM);
        KIND_TEXT(LIST_PIECE_DROPPED);
        KIND_TEXT(ID_RENUMBERED);
    case XML_LOSS_KIND_COUNT: break;
    }
    return {};
}

#undef KIND_TEXT

constexpr bool everyKindHasAText()
{
    for (int k = 0; k < XML_LOSS_KIND_COUNT; k++)
        if (!kindText(static_cast<XmlLossKind>(k)).listed)
            return false;
    return true;
}
static_assert(everyKindHasAText(), "a kind of load loss without a message text");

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

const std::string *loadLossText(int kind)
{
    return kind >= 0 && kind < XML_LOSS_KIND_COUNT ? kindText(static_cast<XmlLossKind>(kind)).text : nullptr;
}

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
