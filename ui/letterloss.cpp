#include "ui/letterloss.h"

#include <string>
#include <vector>

#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "platform/userint.h"
#include "ui/langtexts.h"

namespace {

// One line of the question: the field (and the row of a table) and the
// letters, shown as typed.
std::string lossLine(const TypedLetterLoss &loss)
{
    // The whole text, its lost letters in brackets: the letters alone read
    // as a cut name.
    const std::string letters = utf8ForDisplay(loss.text.empty() ? loss.letters : markLostLetters(loss.text));
    if (loss.cell.y > 0)
        return formatMessage(LTR_LOST_IN_ROW, loss.field, loss.cell.y, letters);
    return formatMessage(LTR_LOST_IN_FIELD, loss.field, letters);
}

// Enter and Escape both take "change": nothing is stored unless the
// planner chooses to keep the '?'.
bool keepLostLetters(const std::string &lines)
{
    return GenericMessagePopup(WARNING_TITLE, formatMessage(LTR_LOST_QUESTION, lines), LTR_CHANGE_TEXT, LTR_KEEP_TEXT,
                               "", nullptr, 0, 1, 1) == 2;
}

} // namespace

int confirmPromptLetters(const std::string &field, const std::string &typed)
{
    const std::string whole = shownToUtf8(typed);
    if (lettersOutsideCp1250(whole).empty() ||
        keepLostLetters(formatMessage(LTR_LOST_IN_FIELD, field, utf8ForDisplay(markLostLetters(whole)))))
        return 0;
    return 1;
}

int confirmTypedLetters(int panel) { return confirmTypedLetters(panel, {}); }

int confirmTypedLetters(int panel, const std::vector<TypedLetterLoss> &elsewhere)
{
    std::vector<TypedLetterLoss> found = FindTypedLetterLoss(panel);
    found.insert(found.end(), elsewhere.begin(), elsewhere.end());
    if (found.empty())
        return 0;
    // A long table could name hundreds of cells; the first ones tell enough
    // to find the rest.
    constexpr std::size_t NAMED = 10;
    std::string lines;
    for (std::size_t i = 0; i < found.size() && i < NAMED; i++)
        lines += (lines.empty() ? "" : "\n") + lossLine(found[i]);
    if (found.size() > NAMED)
        lines += "\n" + formatMessage(LTR_LOST_MORE, static_cast<int>(found.size() - NAMED));
    if (keepLostLetters(lines))
        return 0;
    const TypedLetterLoss &first = found.front();
    SetActiveCtrl(first.panel, first.control);
    if (first.cell.y > 0)
        SetActiveTableCell(first.panel, first.control, first.cell);
    return 1;
}

void readTypedCell(int panel, int table, Point cell, TypedTexts &typed, int record, std::string &field,
                   std::size_t width)
{
    std::string shown;
    GetTableCellVal(panel, table, cell, field);
    if (width > 0 && field.size() > width)
        field.resize(width);
    GetTableCellShownVal(panel, table, cell, shown);
    typed.note(record, cell.x, field, shown);
}

void showTypedCell(int panel, int table, Point cell, const TypedTexts &typed, int record, const std::string &stored)
{
    SetTableCellVal(panel, table, cell, typed.shown(record, cell.x, stored));
}

std::vector<TypedLetterLoss> typedElsewhere(int panel, int table, const TypedTexts &typed, const StoredField &storedOf,
                                            const std::set<int> &shown)
{
    std::vector<TypedLetterLoss> found;
    for (const TypedTexts::Held &held : typed.current(storedOf)) {
        if (shown.count(held.record) != 0)
            continue;
        std::string caption;
        GetTableColumnAttribute(panel, table, held.field, ATTR_LABEL_TEXT, caption);
        const std::string text = shownToUtf8(held.shown);
        found.push_back({panel, table, {}, caption, lettersOutsideCp1250(text), text});
    }
    return found;
}
