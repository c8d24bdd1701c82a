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
    const std::string letters = utf8ForDisplay(loss.letters);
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
    const std::string letters = lettersOutsideCp1250(shownToUtf8(typed));
    if (letters.empty() || keepLostLetters(formatMessage(LTR_LOST_IN_FIELD, field, utf8ForDisplay(letters))))
        return 0;
    return 1;
}

int confirmTypedLetters(int panel)
{
    const std::vector<TypedLetterLoss> found = FindTypedLetterLoss(panel);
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
