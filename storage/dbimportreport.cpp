// The closing message of a database import, apart from the import itself so
// that the window and the tests compose it the same way.
#include "storage/dbimport.h"

#include "platform/msgformat.h"
#include "platform/textconv.h"

namespace {

// The rows of a kind, one a line, in the program's code page.
std::string joinedRows(const std::vector<std::string> &rows)
{
    std::string text;
    for (const std::string &row : rows)
        text += (text.empty() ? "" : "\n") + utf8ToCp1250(row);
    return text;
}

// The text for `count`: the "one" text for exactly one.
const std::string &forCount(int count, const std::string &many, const std::string &one)
{
    return count == 1 ? one : many;
}

} // namespace

std::string dbImportClosingText(const DbImportReport &report, const DbImportTexts &texts)
{
    std::string text =
        texts.finished + "\n\n" + formatMessage(forCount(report.added, texts.added, texts.addedOne), report.added);
    struct Kind {
        int count;
        const std::vector<std::string> &rows;
        const std::string &many, &one;
    };
    const Kind kinds[] = {
        {report.leftOut, report.leftOutRows, texts.leftOut, texts.leftOutOne},
        {report.repeated, report.repeatedRows, texts.repeated, texts.repeatedOne},
        {report.cut, report.cutRows, texts.cut, texts.cutOne},
        {report.replaced, report.replacedRows, texts.replaced, texts.replacedOne},
        {report.unlinked, report.unlinkedRows, texts.unlinked, texts.unlinkedOne},
    };
    for (const Kind &kind : kinds)
        if (kind.count > 0)
            text += "\n\n" + formatMessage(forCount(kind.count, kind.many, kind.one), kind.count, joinedRows(kind.rows));
    return text;
}
