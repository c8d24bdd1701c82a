// Printing a panel: its texts and tables are drawn as text and lines on the
// printer, never as a picture of the screen, so a printout is sharp at any
// resolution and a PDF is small and searchable.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QBuffer>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTableWidget>

#include <algorithm>
#include <memory>
#include <vector>

using namespace ui;

namespace {

// Panel coordinates (pixels of the panel as designed) onto the page.
struct PageMap {
    double scale = 1.0;
    QPointF origin;
    QRectF rect(const QRectF &r) const
    {
        return QRectF(origin.x() + r.x() * scale, origin.y() + r.y() * scale, r.width() * scale, r.height() * scale);
    }
    double length(double pixels) const { return pixels * scale; }
};

// The font of a widget at its screen size, made to the page's scale: a font
// given in points would take the printer's resolution and come out far too
// large or small against the scaled panel.
QFont pageFont(const QWidget *widget, const PageMap &map, double factor = 1.0)
{
    QFont font = widget->font();
    const int pixels = QFontInfo(widget->font()).pixelSize();
    font.setPixelSize(std::max(1, static_cast<int>(map.length(pixels * factor) + 0.5)));
    return font;
}

// A text set in the box: at the given font when it fits, else in steps down
// to 60 % of it, else at the smallest size cut at the box's edge. Texts are
// never silently left out for want of a few points.
void drawFittingText(QPainter &painter, const QRectF &box, const QString &text, Qt::Alignment align,
                     const QWidget *widget, const PageMap &map)
{
    if (text.trimmed().isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const int flags = static_cast<int>(align) | Qt::TextWordWrap;
    QFont font;
    for (double factor = 1.0; factor >= 0.6 - 1e-9; factor -= 0.05) {
        font = pageFont(widget, map, factor);
        painter.setFont(font);
        const QRectF need = painter.boundingRect(box, flags, text);
        if (need.height() <= box.height() + 0.5 && need.width() <= box.width() + 0.5) {
            painter.drawText(box, flags, text);
            return;
        }
    }
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, flags | Qt::TextWrapAnywhere, text);
    painter.restore();
}

QColor cellColour(const QTableWidgetItem *item, int role, const QColor &none)
{
    if (!item)
        return none;
    const QVariant v = item->data(role);
    const int rgb = v.isValid() ? v.toInt() : VAL_TRANSPARENT;
    return rgb < 0 || rgb == VAL_TRANSPARENT ? none : toColor(rgb);
}

bool lineUnder(const QTableWidgetItem *item) { return !item || item->data(RoleLineUnder).toInt() != 0; }

// A table: header, row labels, cell colours, lines and texts. The cells of
// one column that no line separates form one box (a lesson's block), and
// their texts are set together in the whole box, so a lesson's text is not
// cut at the height of its first cell.
void printTable(QPainter &painter, const Ctrl &c, const QRect &where, const PageMap &map)
{
    auto *t = static_cast<QTableWidget *>(c.widget.data());
    const int rows = t->rowCount(), columns = t->columnCount();
    const bool columnLabels = !t->horizontalHeader()->isHidden();
    const bool rowLabels = !t->verticalHeader()->isHidden();
    const int headerHeight = columnLabels ? std::max(20, t->horizontalHeader()->sizeHint().height()) : 0;
    const int labelWidth = rowLabels ? t->verticalHeader()->width() : 0;

    std::vector<double> x(static_cast<std::size_t>(columns) + 1), y(static_cast<std::size_t>(rows) + 1);
    x[0] = labelWidth;
    for (int col = 0; col < columns; ++col)
        x[col + 1] = x[col] + (t->isColumnHidden(col) ? 0 : t->columnWidth(col));
    y[0] = headerHeight;
    for (int row = 0; row < rows; ++row)
        y[row + 1] = y[row] + t->rowHeight(row);
    // A table larger than its place on the panel is scaled down into it.
    PageMap inner = map;
    const double fit = std::min({1.0, where.width() / std::max(1.0, x[columns]), where.height() / std::max(1.0, y[rows])});
    inner.scale = map.scale * fit;
    inner.origin = map.rect(QRectF(where)).topLeft();
    auto cellRect = [&](int row, int col, int rowSpan = 1) {
        return inner.rect(QRectF(x[col], y[row], x[col + 1] - x[col], y[row + rowSpan] - y[row]));
    };
    const QColor labelFill(235, 235, 235), light(205, 205, 205), dark(90, 90, 90), under(150, 150, 150);
    const double thin = std::max(1.0, inner.length(1.0));

    painter.setPen(Qt::NoPen);
    if (columnLabels)
        painter.fillRect(inner.rect(QRectF(0, 0, x[columns], headerHeight)), labelFill);
    if (rowLabels)
        painter.fillRect(inner.rect(QRectF(0, headerHeight, labelWidth, y[rows] - headerHeight)), labelFill);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col)
            if (!t->isColumnHidden(col)) {
                const QColor bg = cellColour(t->item(row, col), RoleBg, QColor());
                if (bg.isValid())
                    painter.fillRect(cellRect(row, col), bg);
            }

    painter.setPen(QPen(QColor(Qt::black)));
    for (int col = 0; col < columns && columnLabels; ++col) {
        const QTableWidgetItem *h = t->horizontalHeaderItem(col);
        if (h && !t->isColumnHidden(col))
            drawFittingText(painter, inner.rect(QRectF(x[col], 0, x[col + 1] - x[col], headerHeight)).adjusted(2, 1, -2, -1),
                            h->text(), Qt::AlignCenter, t, inner);
    }
    for (int row = 0; row < rows && rowLabels; ++row) {
        const QTableWidgetItem *h = t->verticalHeaderItem(row);
        if (h)
            drawFittingText(painter, inner.rect(QRectF(3, y[row], labelWidth - 6, y[row + 1] - y[row])), h->text(),
                            Qt::AlignLeft | Qt::AlignVCenter, t, inner);
    }
    for (int col = 0; col < columns; ++col) {
        if (t->isColumnHidden(col))
            continue;
        for (int row = 0; row < rows;) {
            int last = row;
            while (last + 1 < rows && !lineUnder(t->item(last, col)))
                ++last;
            QStringList texts;
            Qt::Alignment align = Qt::AlignHCenter;
            QColor fg(Qt::black);
            for (int r = row; r <= last; ++r) {
                const QTableWidgetItem *item = t->item(r, col);
                if (!item)
                    continue;
                const QString text = item->data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                if (texts.isEmpty()) {
                    const int j = item->data(RoleJustify).toInt();
                    align = j == VAL_LEFT_JUSTIFIED ? Qt::AlignLeft : j == VAL_RIGHT_JUSTIFIED ? Qt::AlignRight : Qt::AlignHCenter;
                    const QVariant bg = item->data(RoleBg), fore = item->data(RoleFg);
                    fg = cellTextColor(bg.isValid() ? bg.toInt() : VAL_TRANSPARENT, fore.isValid() ? fore.toInt() : -1,
                                       QColor(Qt::black));
                }
                texts << text.trimmed();
            }
            if (!texts.isEmpty()) {
                painter.setPen(fg);
                const QRectF box = cellRect(row, col, last - row + 1).adjusted(inner.length(3), inner.length(1),
                                                                             -inner.length(3), -inner.length(1));
                // One line sits in the middle of its box; more start at the top.
                const Qt::Alignment vertical = last == row || texts.size() == 1 ? Qt::AlignVCenter : Qt::AlignTop;
                drawFittingText(painter, box, texts.join('\n'), align | vertical, t, inner);
            }
            row = last + 1;
        }
    }

    for (int col = 0; col < columns; ++col) {
        if (t->isColumnHidden(col))
            continue;
        const bool strong = static_cast<std::size_t>(col) < c.columns.size() && c.columns[static_cast<std::size_t>(col)].lineRight;
        painter.setPen(QPen(strong ? dark : light, thin));
        const QRectF column = cellRect(0, col, rows);
        painter.drawLine(column.topRight(), column.bottomRight());
        painter.setPen(QPen(under, thin));
        for (int row = 0; row < rows; ++row)
            if (lineUnder(t->item(row, col))) {
                const QRectF cell = cellRect(row, col);
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            }
    }
    painter.setPen(QPen(dark, thin));
    if (rowLabels)
        painter.drawLine(inner.rect(QRectF(labelWidth, 0, 0, y[rows])).topLeft(),
                         inner.rect(QRectF(labelWidth, 0, 0, y[rows])).bottomLeft());
    if (columnLabels)
        painter.drawLine(inner.rect(QRectF(0, headerHeight, x[columns], 0)).topLeft(),
                         inner.rect(QRectF(0, headerHeight, x[columns], 0)).topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner.rect(QRectF(0, 0, x[columns], y[rows])));
}

void printLabel(QPainter &painter, const QLabel *label, const QRect &where, const PageMap &map)
{
    painter.setPen(QColor(Qt::black));
    drawFittingText(painter, map.rect(QRectF(where)), label->text(), label->alignment(), label, map);
}

void printControls(QPainter &painter, const Panel &p, const PageMap &map)
{
    for (const auto &[id, c] : p.ctrls) {
        QWidget *w = c.widget;
        if (!w || !c.visible || w->isHidden())
            continue;
        const QRect where = w->geometry();
        if (c.kind == KIND_TABLE) {
            printTable(painter, c, where, map);
        } else if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull()) {
            printLabel(painter, label, where, map);
        } else {
            // Anything else as it looks on the screen, in its place.
            painter.save();
            painter.translate(map.rect(QRectF(where)).topLeft());
            painter.scale(map.scale, map.scale);
            w->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.restore();
        }
        if (c.label && !c.label->isHidden() && !c.label->text().isEmpty())
            printLabel(painter, c.label, c.label->geometry(), map);
    }
}

} // namespace

int PrintPanel(int panel, PrintedPdf *pdf)
{
    Panel *p = findPanel(panel);
    if (!p || !p->window || !p->area)
        return fail(UIE_BAD_HANDLE);
    if (pdf)
        *pdf = PrintedPdf{};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQ(p->title));
    if (inTestMode()) {
        auto &queue = answers().prints;
        bool answered = !queue.empty();
        std::string file;
        if (answered) {
            file = queue.front();
            queue.pop_front();
        }
        logPopup("print", p->title, file, {}, file.empty() ? 0 : 1, answered);
        if (file.empty())
            return 0;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromUtf8(file));
    } else {
        // The print panel is never shown: the dialog opens over the window
        // the planner printed from.
        QPrintDialog dialog(&printer, ownerWindow(p));
        if (dialog.exec() != QDialog::Accepted)
            return 0;
    }
    // A PDF file the caller writes itself is made in memory, on the page
    // the dialog set up; the printer would write the file in place.
    QBuffer bytes;
    std::unique_ptr<QPdfWriter> writer;
    QPagedPaintDevice *device = &printer;
    int resolution = printer.resolution();
    if (pdf && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        bytes.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&bytes);
        writer->setTitle(printer.docName());
        writer->setResolution(resolution);
        writer->setPageLayout(printer.pageLayout());
        device = writer.get();
    }
    QWidget *area = p->area;
    area->ensurePolished();
    QPainter painter;
    if (!painter.begin(device))
        return fail(UIE_PRINT_FAILED, "cannot start the printer");
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The panel as designed, on one page, its proportions kept.
    const QRectF page = device->pageLayout().paintRectPixels(resolution);
    const QSize size = area->size();
    PageMap map;
    map.scale = std::min(page.width() / std::max(1, size.width()), page.height() / std::max(1, size.height()));
    map.origin = QPointF((page.width() - size.width() * map.scale) / 2, 0);
    printControls(painter, *p, map);
    if (!painter.end())
        return fail(UIE_PRINT_FAILED, "the printer stopped");
    if (writer) {
        writer.reset();  // finishes the file
        pdf->path = printer.outputFileName().toStdString();
        pdf->bytes.assign(bytes.data().constData(), static_cast<std::size_t>(bytes.data().size()));
    }
    return 0;
}
