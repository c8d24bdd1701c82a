// What the planner typed that Windows-1250 cannot hold: found on the screen
// itself, where the typed text is still whole, before the program reads it
// (reading converts, and a letter the conversion drops cannot be named).
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace ui;

namespace {

// A caption as the planner reads it: no mnemonic marks, no closing colon.
std::string fieldName(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return fromQ(text);
}

void noteLoss(std::vector<TypedLetterLoss> &found, const Panel &p, const Ctrl &c, Point cell, const QString &typed,
              const std::string &field)
{
    std::string text = typed.toUtf8().toStdString();
    std::string letters = lettersOutsideCp1250(text);
    if (letters.empty())
        return;
    // A password's letters are not shown, not even in a question.
    if (c.kind == KIND_PASSWORD) {
        letters = std::string(static_cast<std::size_t>(QString::fromUtf8(letters).size()), '*');
        text = std::string(static_cast<std::size_t>(typed.size()), '*');
    }
    found.push_back({p.handle, c.id, cell, field.empty() ? c.name : field, std::move(letters), std::move(text)});
}

void scanPanel(const Panel &p, std::vector<TypedLetterLoss> &found)
{
    for (const auto &[id, c] : p.ctrls) {
        if (!c.widget || c.mode == VAL_INDICATOR)
            continue;
        const std::string label = c.label ? fieldName(c.label->text()) : std::string();
        switch (c.kind) {
        case KIND_STRING:
        case KIND_PASSWORD:
            noteLoss(found, p, c, {}, static_cast<QLineEdit *>(c.widget.data())->text(), label);
            break;
        case KIND_TEXTBOX:
            noteLoss(found, p, c, {}, static_cast<QPlainTextEdit *>(c.widget.data())->toPlainText(), label);
            break;
        case KIND_TABLE: {
            auto *t = static_cast<QTableWidget *>(c.widget.data());
            for (int row = 0; row < t->rowCount(); ++row)
                for (int col = 0; col < t->columnCount(); ++col) {
                    const QTableWidgetItem *item = t->item(row, col);
                    if (!item || item->data(RoleType).toInt() != VAL_CELL_STRING)
                        continue;
                    const QTableWidgetItem *header = t->horizontalHeaderItem(col);
                    std::string column = header ? fieldName(header->text()) : label;
                    noteLoss(found, p, c, {col + 1, row + 1}, item->data(Qt::DisplayRole).toString(), column);
                }
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

std::vector<TypedLetterLoss> FindTypedLetterLoss(int panel)
{
    std::vector<TypedLetterLoss> found;
    const Panel *p = findPanel(panel);
    if (!p)
        return found;
    scanPanel(*p, found);
    // Tab pages and child panels hold fields of the same screen.
    for (const auto &[handle, child] : panels())
        if (child && child->parent == panel)
            scanPanel(*child, found);
    return found;
}
