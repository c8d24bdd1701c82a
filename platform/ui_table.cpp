// Tables: cells with text, number, record reference or picture, per-cell
// colours, modes and lines; rows, columns, labels, active cell, selection.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QHash>
#include <QStyledItemDelegate>
#include <QStaticText>
#include <QTextLayout>
#include <QTableWidget>

#include <algorithm>
#include <cstring>
#include <map>

using namespace ui;

namespace {

QTableWidget *tableOf(Ctrl &c) { return c.kind == KIND_TABLE ? static_cast<QTableWidget *>(c.widget.data()) : nullptr; }

void updateFlags(QTableWidgetItem *item) {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only hot cells take typing; normal cells leave clicks to the program.
    if (item->data(RoleMode).toInt() == VAL_HOT && item->data(RoleType).toInt() != VAL_CELL_PICTURE)
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
}

QTableWidgetItem *newCell(const Column &col) {
    auto *item = new QTableWidgetItem();
    item->setData(RoleValue, qint64(0));
    item->setData(RoleCp, QByteArray());
    item->setData(RoleBg, VAL_TRANSPARENT);
    item->setData(RoleFg, -1);
    item->setData(RoleLineUnder, 1);
    item->setData(RoleLineRight, col.lineRight ? 1 : 0);
    item->setData(RoleMode, col.mode);
    item->setData(RoleType, col.cellType);
    item->setData(RoleJustify, col.justify);
    item->setData(RoleBitmap, 0);
    if (col.cellType == VAL_CELL_NUMERIC) item->setData(Qt::DisplayRole, QString("0"));
    updateFlags(item);
    return item;
}

// The lines a cell's text takes in a width, laid out once and kept: a grid
// is painted far more often than its texts change, and laying out wrapped
// text is most of what painting a cell costs.
struct CellLines {
    QStringList lines;      // whole lines; the last one ends with an ellipsis when text was left out
    std::vector<QStaticText> shaped;  // the same lines, shaped once for painting
    int lineSpacing = 0;
};

class CellTextCache {
public:
    const CellLines &lines(const QString &text, const QFont &font, int width, int height) {
        // Every cell of a grid paints in the same font: its key is made once.
        if (fontKey_.isEmpty() || !(font == font_)) {
            font_ = font;
            fontKey_ = font.key();
        }
        const Key key{text, fontKey_, width, height};
        auto it = cache_.find(key);
        if (it != cache_.end()) return it.value();
        if (cache_.size() > 4000) cache_.clear();  // texts of grids long gone
        return cache_.insert(key, layOut(text, font, width, height)).value();
    }

private:
    struct Key {
        QString text, font;
        int width, height;
        bool operator==(const Key &o) const {
            return width == o.width && height == o.height && text == o.text && font == o.font;
        }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.text, k.font, k.width, k.height); }

public:
    // Word-wrapped lines, as many whole lines as the height holds (at least
    // one); text that does not fit is replaced by an ellipsis at the end of
    // the last line shown, never cut through the middle of a line.
    static CellLines layOut(const QString &text, const QFont &font, int width, int height) {
        CellLines out;
        const QFontMetrics fm(font);
        out.lineSpacing = fm.lineSpacing();
        const int fitting = std::max(1, height / std::max(1, out.lineSpacing));
        QStringList wrapped;
        int lastStart = 0;       // where the last kept line starts in its paragraph
        QString lastParagraph;
        bool more = false;
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (int p = 0; p < paragraphs.size() && !more; ++p) {
            const QString &paragraph = paragraphs[p];
            QTextLayout layout(paragraph, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                if (wrapped.size() == fitting) {
                    more = true;
                    break;
                }
                wrapped << paragraph.mid(line.textStart(), line.textLength());
                lastStart = line.textStart();
                lastParagraph = paragraph;
            }
            layout.endLayout();
            // A paragraph after the last one that fits is text left out too,
            // unless it is only the empty tail of a closing line break.
            if (!more && wrapped.size() == fitting && p + 1 < paragraphs.size()) {
                for (int q = p + 1; q < paragraphs.size(); ++q)
                    if (!paragraphs[q].trimmed().isEmpty()) more = true;
            }
        }
        if (more && !wrapped.isEmpty()) {
            // The ellipsis takes the end of the last line shown.
            const QString rest = lastParagraph.mid(lastStart).trimmed() + QChar(0x2026);
            const QString last = fm.elidedText(rest, Qt::ElideRight, width);
            wrapped.last() = last;
        }
        for (QString &line : wrapped) {
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            QStaticText shaped(line);
            shaped.setTextFormat(Qt::PlainText);
            shaped.setPerformanceHint(QStaticText::AggressiveCaching);
            shaped.prepare(QTransform(), font);
            out.shaped.push_back(shaped);
        }
        out.lines = wrapped;
        return out;
    }

private:
    QHash<Key, CellLines> cache_;
    QFont font_;
    QString fontKey_;
};

} // namespace

QColor ui::cellTextColor(int bg, int fg, const QColor &normal) {
    if (fg >= 0 && fg != VAL_TRANSPARENT) return toColor(fg);
    if (bg < 0 || bg == VAL_TRANSPARENT) return normal;
    const QColor b = toColor(bg);
    const int luma = (299 * b.red() + 587 * b.green() + 114 * b.blue()) / 1000;
    return luma < 110 ? QColor(Qt::white) : normal;
}

bool ui::referenceCellPaint = false;

namespace {

// A picture scaled to a cell size, kept for the next paint of the same size.
const QPixmap &scaledBitmap(int bitmap, const QPixmap &pix, const QSize &size) {
    struct Entry {
        qint64 cacheKey = 0;
        QSize size;
        QPixmap scaled;
    };
    static std::map<int, Entry> scaled;
    Entry &e = scaled[bitmap];
    if (e.cacheKey != pix.cacheKey() || e.size != size) {
        e.cacheKey = pix.cacheKey();
        e.size = size;
        e.scaled = pix.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return e.scaled;
}

// Everything a cell's paint depends on.
struct CellLook {
    QString text;
    QByteArray cp;
    int bg = 0, fg = 0, under = 0, right = 0, type = 0, bitmap = 0, justify = 0, mode = 0;
    static CellLook of(const QTableWidgetItem *item) {
        CellLook l;
        if (!item) return l;
        l.text = item->data(Qt::DisplayRole).toString();
        l.cp = item->data(RoleCp).toByteArray();
        l.bg = item->data(RoleBg).toInt();
        l.fg = item->data(RoleFg).toInt();
        l.under = item->data(RoleLineUnder).toInt();
        l.right = item->data(RoleLineRight).toInt();
        l.type = item->data(RoleType).toInt();
        l.bitmap = item->data(RoleBitmap).toInt();
        l.justify = item->data(RoleJustify).toInt();
        l.mode = item->data(RoleMode).toInt();
        return l;
    }
    bool operator==(const CellLook &o) const {
        return bg == o.bg && fg == o.fg && under == o.under && right == o.right && type == o.type &&
               bitmap == o.bitmap && justify == o.justify && mode == o.mode && cp == o.cp && text == o.text;
    }
};

class CellDelegate;
// Delegates holding cell changes not yet announced, each once: a delegate
// is here exactly while its posted_ is set, and leaves when it announces or
// is destroyed with its table.
std::vector<CellDelegate *> &pendingDelegates() {
    static std::vector<CellDelegate *> pending;
    return pending;
}

class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(int panel, int control, bool highlight, bool tint, QObject *parent)
        : QStyledItemDelegate(parent), panel_(panel), control_(control), highlight_(highlight), tint_(tint) {}
    ~CellDelegate() override { forget(); }

    // A grid is rebuilt whole on every change: its cells are emptied, then
    // refilled, mostly with what they held before. The program's changes to
    // a cell are announced (repaint, change signal) once, when the program
    // lets the window draw, and only where the cell ends up looking
    // different from before.
    void noteChange(int row, int column, const QTableWidgetItem *item) {
        const quint64 key = (quint64(quint32(row)) << 32) | quint32(column);
        if (!before_.contains(key)) before_.insert(key, CellLook::of(item));
        if (!posted_) {
            posted_ = true;
            pendingDelegates().emplace_back(this);
            QMetaObject::invokeMethod(this, [this] { announceChanges(); }, Qt::QueuedConnection);
        }
    }

    void announceChanges() {
        forget();
        QHash<quint64, CellLook> before;
        before.swap(before_);
        auto *t = qobject_cast<QTableWidget *>(parent());
        if (!t) return;
        ProgramChange change;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const int row = int(it.key() >> 32), column = int(it.key() & 0xffffffffu);
            if (row >= t->rowCount() || column >= t->columnCount()) continue;
            if (CellLook::of(t->item(row, column)) == it.value()) continue;
            const QModelIndex idx = t->model()->index(row, column);
            emit t->model()->dataChanged(idx, idx);
            ++announced_;
        }
    }

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &idx) const override {
        // No save and restore of the painter: every cell sets the pen and font
        // it draws with, and a grid paints hundreds of cells at a time.
        const QRect r = opt.rect;
        const QAbstractItemModel *model = idx.model();
        const auto data = [&](int role) { return model->data(idx, role); };
        const QVariant bgData = data(RoleBg);
        const int bg = bgData.isValid() ? bgData.toInt() : VAL_TRANSPARENT;
        // A cell without a colour shows the view's own background, which the
        // view has painted already, unless the style marked it as selected.
        if (bg != VAL_TRANSPARENT) p->fillRect(r, toColor(bg));
        else if (opt.state & QStyle::State_Selected) p->fillRect(r, opt.palette.base());
        const int bitmap = shownCellBitmap(data(RoleType).toInt(), data(RoleBitmap).toInt());
        if (bitmap != 0) {
            if (const QPixmap *pix = bitmapOf(bitmap)) {
                const QPixmap &scaled = scaledBitmap(bitmap, *pix, r.adjusted(2, 2, -2, -2).size());
                p->drawPixmap(r.x() + (r.width() - scaled.width()) / 2, r.y() + (r.height() - scaled.height()) / 2, scaled);
            }
        }
        const QString text = data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QVariant fgData = data(RoleFg);
            const int fg = fgData.isValid() ? fgData.toInt() : -1;
            p->setPen(cellTextColor(bg, fg, opt.palette.color(QPalette::Text)));
            p->setFont(opt.font);
            const int j = data(RoleJustify).toInt();
            const Qt::Alignment h = j == VAL_CENTER_JUSTIFIED ? Qt::AlignHCenter
                                    : j == VAL_RIGHT_JUSTIFIED ? Qt::AlignRight
                                                               : Qt::AlignLeft;
            const QRect box = r.adjusted(3, 1, -3, -1);
            CellLines fresh;
            if (referenceCellPaint) fresh = CellTextCache::layOut(text, opt.font, box.width(), box.height());
            const CellLines &laid = referenceCellPaint ? fresh : texts_.lines(text, opt.font, box.width(), box.height());
            const int n = static_cast<int>(laid.lines.size());
            // One line sits in the middle of its cell; wrapped text starts at
            // the top, so a block's text reads from its first line.
            int y = n == 1 ? box.y() + (box.height() - laid.lineSpacing) / 2 : box.y();
            // Whole lines always fit, but one line may be taller than a low cell.
            const bool clip = n * laid.lineSpacing > box.height();
            if (clip) p->setClipRect(r);
            for (const QStaticText &line : laid.shaped) {
                const int width = static_cast<int>(line.size().width() + 0.5);
                int x = box.x();
                if (h == Qt::AlignHCenter) x += (box.width() - width) / 2;
                else if (h == Qt::AlignRight) x += box.width() - width;
                p->drawStaticText(QPoint(x, y + (laid.lineSpacing - static_cast<int>(line.size().height())) / 2), line);
                y += laid.lineSpacing;
            }
            if (clip) p->setClipping(false);
        }
        // Column separators always; the line under a cell only where the
        // program asks for it (hour lines, lesson ends).
        const QColor right = data(RoleLineRight).toInt() ? QColor(90, 90, 90) : QColor(205, 205, 205);
        const bool under = data(RoleLineUnder).toInt() != 0;
        if (referenceCellPaint) {
            p->setPen(right);
            p->drawLine(r.topRight(), r.bottomRight());
            if (under) {
                p->setPen(QColor(150, 150, 150));
                p->drawLine(r.bottomLeft(), r.bottomRight());
            }
        } else {
            // The same pixels as a one-pixel pen along the cell's edges, at a
            // fraction of a stroked line's cost: a grid draws two per cell.
            p->fillRect(QRect(r.right(), r.top(), 1, r.height()), right);
            if (under) p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(150, 150, 150));
        }
        if (highlight_ && tint_ && (opt.state & QStyle::State_Selected)) {
            QColor hl = opt.palette.color(QPalette::Highlight);
            hl.setAlpha(70);
            p->fillRect(r, hl);
        }
        const auto *view = highlight_ ? qobject_cast<const QAbstractItemView *>(opt.widget) : nullptr;
        if (view && view->currentIndex() == idx) {
            p->setPen(QPen(opt.palette.color(QPalette::Highlight), 2));
            p->drawRect(r.adjusted(1, 1, -1, -1));
        }
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &idx) const override {
        auto *edit = new QLineEdit(parent);
        Ctrl *c = findCtrl(panel_, control_);
        const int col = idx.column();
        if (c && col < static_cast<int>(c->columns.size()) && c->columns[static_cast<std::size_t>(col)].maxLength > 0)
            edit->setMaxLength(c->columns[static_cast<std::size_t>(col)].maxLength);
        if (idx.data(RoleType).toInt() == VAL_CELL_NUMERIC) edit->setValidator(new QIntValidator(edit));
        return edit;
    }

private:
    // Leaves the pending list (the announcement came, or the table went).
    void forget() {
        if (!posted_) return;
        posted_ = false;
        std::vector<CellDelegate *> &pending = pendingDelegates();
        pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    }

    int panel_, control_;
    bool highlight_;
    bool tint_;
    mutable CellTextCache texts_;
    QHash<quint64, CellLook> before_;
    bool posted_ = false;

public:
    int announced_ = 0;  // cells announced so far, for tests
};

// Holds back the change signals of a programmatic change of one cell: the
// table's delegate announces the cells that changed later, all at once.
class CellChange {
public:
    CellChange(QTableWidget *t, Point cell) : blocker_(t->model()) {
        if (auto *d = dynamic_cast<CellDelegate *>(t->itemDelegate()))
            d->noteChange(cell.y - 1, cell.x - 1, t->item(cell.y - 1, cell.x - 1));
    }

private:
    ProgramChange change_;
    QSignalBlocker blocker_;
};

int tableLookup(int panel, int control, Ctrl *&c, QTableWidget *&t) {
    c = findCtrl(panel, control);
    if (!c || !c->widget)
        return fail(findPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_HANDLE,
                    "panel " + std::to_string(panel) + ", control " + std::to_string(control));
    t = tableOf(*c);
    if (!t) return fail(UIE_BAD_TYPE, c->name + " is not a table");
    return 0;
}

int cellLookup(int panel, int control, Point cell, Ctrl *&c, QTableWidgetItem *&item) {
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (cell.x < 1 || cell.y < 1 || cell.x > t->columnCount() || cell.y > t->rowCount())
        return fail(UIE_BAD_INDEX, c->name + ": no cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")");
    item = t->item(cell.y - 1, cell.x - 1);
    if (!item) {
        const std::size_t col = static_cast<std::size_t>(cell.x - 1);
        item = newCell(col < c->columns.size() ? c->columns[col] : Column());
        t->setItem(cell.y - 1, cell.x - 1, item);
    }
    return 0;
}

// The cells of new rows: one made per column, then copied into each row. A
// copy shares its roles with its model until either changes, where a cell
// made role by role costs ten settings, most of what building the rows of
// a big grid cost.
class NewRowCells {
public:
    NewRowCells(const Ctrl &c, int columns) {
        for (int col = 0; col < columns; ++col)
            models_.emplace_back(newCell(static_cast<std::size_t>(col) < c.columns.size() ? c.columns[static_cast<std::size_t>(col)] : Column()));
    }
    void fill(QTableWidget *t, int row) const {
        for (std::size_t col = 0; col < models_.size(); ++col)
            t->setItem(row, static_cast<int>(col), new QTableWidgetItem(*models_[col]));
    }

private:
    std::vector<std::unique_ptr<QTableWidgetItem>> models_;
};

// A grid is rebuilt whole on every change, and most of its cells come out as
// they were: a cell left as it is costs no change signal and no repaint.
void setIfChanged(QTableWidgetItem *item, int role, int value) {
    const QVariant now = item->data(role);
    if (!now.isValid() || now.toInt() != value) item->setData(role, value);
}

int setCellAttr(Ctrl &c, QTableWidgetItem *item, int attribute, int value) {
    switch (attribute) {
    case ATTR_TEXT_BGCOLOR: setIfChanged(item, RoleBg, value); return 0;
    case ATTR_TEXT_COLOR: setIfChanged(item, RoleFg, value); return 0;
    case ATTR_CELL_TYPE:
        if (value < VAL_CELL_STRING || value > VAL_CELL_PICTURE) return fail(UIE_BAD_TYPE);
        if (item->data(RoleType).toInt() == value) return 0;
        item->setData(RoleType, value);
        // A cell that stops being a picture cell loses its picture, so a
        // refilled grid never shows a mark left by the object shown before.
        if (value != VAL_CELL_PICTURE) item->setData(RoleBitmap, 0);
        updateFlags(item);
        return 0;
    case ATTR_CELL_MODE:
        if (value < VAL_NORMAL || value > VAL_HOT) return fail(UIE_BAD_TYPE);
        if (item->data(RoleMode).toInt() == value) return 0;
        item->setData(RoleMode, value);
        updateFlags(item);
        return 0;
    case ATTR_CELL_JUSTIFY: setIfChanged(item, RoleJustify, value); return 0;
    case ATTR_CELL_LINE_UNDER: setIfChanged(item, RoleLineUnder, value ? 1 : 0); return 0;
    case ATTR_CELL_LINE_RIGHT: setIfChanged(item, RoleLineRight, value ? 1 : 0); return 0;
    default: return fail(UIE_BAD_ATTRIBUTE, c.name + ": cell attribute " + std::to_string(attribute));
    }
}

int getCellAttr(QTableWidgetItem *item, int attribute, int &value) {
    switch (attribute) {
    case ATTR_TEXT_BGCOLOR: value = item->data(RoleBg).toInt(); return 0;
    case ATTR_TEXT_COLOR: value = item->data(RoleFg).toInt() < 0 ? VAL_BLACK : item->data(RoleFg).toInt(); return 0;
    case ATTR_CELL_TYPE: value = item->data(RoleType).toInt(); return 0;
    case ATTR_CELL_MODE: value = item->data(RoleMode).toInt(); return 0;
    case ATTR_CELL_JUSTIFY: value = item->data(RoleJustify).toInt(); return 0;
    case ATTR_CELL_LINE_UNDER: value = item->data(RoleLineUnder).toInt(); return 0;
    case ATTR_CELL_LINE_RIGHT: value = item->data(RoleLineRight).toInt(); return 0;
    default: return fail(UIE_BAD_ATTRIBUTE);
    }
}

bool isCellAttr(int attribute) {
    return attribute == ATTR_TEXT_BGCOLOR || attribute == ATTR_TEXT_COLOR || attribute == ATTR_CELL_TYPE ||
           attribute == ATTR_CELL_MODE || attribute == ATTR_CELL_JUSTIFY || attribute == ATTR_CELL_LINE_UNDER ||
           attribute == ATTR_CELL_LINE_RIGHT;
}

} // namespace

namespace ui {

QTableWidget *makeTable(Ctrl &c, const paneldef::ControlDef &def, QWidget *parent) {
    auto *t = new QTableWidget(parent);
    t->setShowGrid(false);
    t->setWordWrap(true);
    t->setSelectionMode(QAbstractItemView::ContiguousSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    t->setContextMenuPolicy(Qt::NoContextMenu);
    t->horizontalHeader()->setStretchLastSection(false);
    t->horizontalHeader()->setHighlightSections(false);
    // Narrow columns (one per half hour) keep the width the program asks for.
    t->horizontalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setVisible(def.columnLabels);
    t->verticalHeader()->setHighlightSections(false);
    t->verticalHeader()->setMinimumSectionSize(1);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(def.rowHeight > 0 ? def.rowHeight : 22);
    t->verticalHeader()->setVisible(def.rowLabels);
    if (def.rowLabels) t->verticalHeader()->setFixedWidth(def.rowLabelWidth);
    t->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    c.highlight = def.highlight;
    c.tint = def.tint;
    c.columns.clear();
    t->setColumnCount(static_cast<int>(def.columns.size()));
    for (std::size_t i = 0; i < def.columns.size(); ++i) {
        const paneldef::ColumnDef &cd = def.columns[i];
        Column col;
        col.cellType = cd.cellType;
        col.mode = cd.mode;
        col.justify = cd.justify;
        col.maxLength = cd.maxLength;
        col.lineRight = cd.lineRight;
        c.columns.push_back(col);
        t->setHorizontalHeaderItem(static_cast<int>(i), new QTableWidgetItem(QString::fromUtf8(cd.label)));
        t->setColumnWidth(static_cast<int>(i), cd.width);
        if (!cd.visible || cd.width == 0) t->setColumnHidden(static_cast<int>(i), true);
    }
    // The columns' widths in the file are then only where they start from.
    if (def.fitColumns) t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setRowCount(def.rows);
    const NewRowCells cells(c, t->columnCount());
    for (int r = 0; r < def.rows; ++r) {
        cells.fill(t, r);
        t->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    }
    return t;
}

void connectTable(Panel &p, Ctrl &c) {
    const int panel = p.handle, control = c.id;
    auto *t = static_cast<QTableWidget *>(c.widget.data());
    t->setItemDelegate(new CellDelegate(panel, control, c.highlight, c.tint, t));
    QObject::connect(t, &QTableWidget::currentCellChanged, t, [=](int row, int col, int, int) {
        if (programChanging() || row < 0 || col < 0) return;
        fireCtrl(panel, control, EVENT_ACTIVE_CELL_CHANGE, row + 1, col + 1);
    });
    QObject::connect(t, &QTableWidget::itemChanged, t, [=](QTableWidgetItem *item) {
        if (programChanging()) return;
        // The person typed into a hot cell: keep the program's view of it.
        // An editor left without a change is no change.
        const QString text = item->data(Qt::DisplayRole).toString();
        const QByteArray cp = QByteArray::fromStdString(fromQ(text));
        if (cp == item->data(RoleCp).toByteArray()) return;
        {
            ProgramChange change;
            item->setData(RoleCp, cp);
            if (item->data(RoleType).toInt() == VAL_CELL_NUMERIC) item->setData(RoleValue, qint64(text.toLongLong()));
        }
        const int row = item->row() + 1, col = item->column() + 1;
        fireCtrl(panel, control, EVENT_VAL_CHANGED, row, col);
        if (findCtrl(panel, control)) fireCtrl(panel, control, EVENT_COMMIT, row, col);
    });
}

} // namespace ui

namespace ui {

void announceCellChanges() {
    // Each announcement takes its delegate off the list, as does a table
    // discarded meanwhile, so the list is read afresh every time.
    std::vector<CellDelegate *> &pending = pendingDelegates();
    while (!pending.empty()) pending.front()->announceChanges();
}

int pendingCellTables() { return static_cast<int>(pendingDelegates().size()); }

int announcedCellCount(QTableWidget *t) {
    auto *d = dynamic_cast<CellDelegate *>(t->itemDelegate());
    return d ? d->announced_ : -1;
}

std::vector<QString> cellTextLines(QTableWidget *t, int row, int column, int &lineSpacing, int &height) {
    QTableWidgetItem *item = t->item(row, column);
    const QRect box = t->visualRect(t->model()->index(row, column)).adjusted(3, 1, -3, -1);
    const CellLines laid = CellTextCache::layOut(item ? item->data(Qt::DisplayRole).toString() : QString(), t->font(),
                                                 box.width(), box.height());
    lineSpacing = laid.lineSpacing;
    height = box.height();
    return std::vector<QString>(laid.lines.begin(), laid.lines.end());
}

} // namespace ui

// ===========================================================================
int InsertTableRows(int panel, int control, int index, int count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (count < 0 || index == 0 || index < -1 || index > t->rowCount() + 1) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    int at = index == -1 ? t->rowCount() : index - 1;
    if (count == 0) return 0;
    // All rows at once: the headers and the view take in one insertion,
    // which also has the view draw the new rows. Their cells go in without
    // a change signal each (the program's changes call no callback anyway).
    t->model()->insertRows(at, count);
    {
        const NewRowCells cells(*c, t->columnCount());
        const QSignalBlocker quiet(t->model());
        for (int i = 0; i < count; ++i) cells.fill(t, at + i);
    }
    for (int i = 0; i < count; ++i) t->setVerticalHeaderItem(at + i, new QTableWidgetItem(QString()));
    return 0;
}

int DeleteTableRows(int panel, int control, int index, int count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (t->rowCount() == 0 && count < 0) return 0;
    if (index < 1 || index > t->rowCount()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    int last = count < 0 ? t->rowCount() : std::min(t->rowCount(), index - 1 + count);
    for (int r = last - 1; r >= index - 1; --r) t->removeRow(r);
    return 0;
}

int GetNumTableRows(int panel, int control, int &count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    count = t->rowCount();
    return 0;
}

int InsertTableColumns(int panel, int control, int index, int count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (count < 0 || index == 0 || index < -1 || index > t->columnCount() + 1) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    int at = index == -1 ? t->columnCount() : index - 1;
    for (int i = 0; i < count; ++i) {
        // A new column looks like the one before it (or the first one).
        Column like = c->columns.empty() ? Column() : c->columns[static_cast<std::size_t>(std::max(0, std::min(at + i, static_cast<int>(c->columns.size())) - 1))];
        c->columns.insert(c->columns.begin() + (at + i), like);
        t->insertColumn(at + i);
        t->setHorizontalHeaderItem(at + i, new QTableWidgetItem(QString()));
        for (int r = 0; r < t->rowCount(); ++r) t->setItem(r, at + i, newCell(like));
    }
    return 0;
}

int DeleteTableColumns(int panel, int control, int index, int count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (t->columnCount() == 0 && count < 0) return 0;
    if (index < 1 || index > t->columnCount()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    int last = count < 0 ? t->columnCount() : std::min(t->columnCount(), index - 1 + count);
    for (int col = last - 1; col >= index - 1; --col) {
        t->removeColumn(col);
        if (col < static_cast<int>(c->columns.size())) c->columns.erase(c->columns.begin() + col);
    }
    return 0;
}

int GetNumTableColumns(int panel, int control, int &count) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    count = t->columnCount();
    return 0;
}

namespace {
int setCellValue(int panel, int control, Point cell, qint64 value, const std::string *text) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    CellChange change(tableOf(*c), cell);
    if (text) {
        // A text with marks (see GetTableCellShownVal) shows its letters;
        // the program reads back what it can store. The stored form alone
        // leaves a cell that holds it as the planner typed it.
        const QByteArray cp = QByteArray::fromStdString(shownToStored(*text));
        const bool marked = cp.size() != static_cast<qsizetype>(text->size());
        const QString shown = toQ(*text);
        if (item->data(RoleType).toInt() != VAL_CELL_STRING || item->data(RoleCp).toByteArray() != cp ||
            !item->data(Qt::DisplayRole).isValid() || (marked && item->data(Qt::DisplayRole).toString() != shown)) {
            item->setData(RoleCp, cp);
            item->setData(Qt::DisplayRole, shown);
        }
        if (item->data(RoleType).toInt() == VAL_CELL_NUMERIC) item->setData(RoleValue, qint64(std::atoll(text->c_str())));
    } else {
        item->setData(RoleValue, value);
        if (item->data(RoleType).toInt() == VAL_CELL_NUMERIC) {
            const std::string number = std::to_string(value);
            item->setData(RoleCp, QByteArray::fromStdString(number));
            item->setData(Qt::DisplayRole, QString::fromStdString(number));
        }
    }
    return 0;
}
} // namespace

int SetTableCellVal(int panel, int control, Point cell, int value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    if (item->data(RoleType).toInt() == VAL_CELL_STRING) {
        // A number into a text cell is shown as its digits.
        const std::string digits = std::to_string(value);
        int s = setCellValue(panel, control, cell, value, &digits);
        CellChange change(tableOf(*c), cell);
        item->setData(RoleValue, qint64(value));
        return s;
    }
    return setCellValue(panel, control, cell, value, nullptr);
}
int SetTableCellVal(int panel, int control, Point cell, const std::string &value) {
    return setCellValue(panel, control, cell, 0, &value);
}
int SetTableCellVal(int panel, int control, Point cell, const char *value) {
    const std::string text = value ? value : "";
    return setCellValue(panel, control, cell, 0, &text);
}
int SetTableCellVal(int panel, int control, Point cell, const void *value) {
    return setCellValue(panel, control, cell, static_cast<qint64>(reinterpret_cast<std::intptr_t>(value)), nullptr);
}

int GetTableCellVal(int panel, int control, Point cell, int &value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    if (item->data(RoleType).toInt() == VAL_CELL_STRING) {
        const QByteArray text = item->data(RoleCp).toByteArray();
        value = text.isEmpty() ? static_cast<int>(item->data(RoleValue).toLongLong()) : std::atoi(text.constData());
    } else {
        value = static_cast<int>(item->data(RoleValue).toLongLong());
    }
    return 0;
}
int GetTableCellVal(int panel, int control, Point cell, std::string &value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    value = item->data(RoleCp).toByteArray().toStdString();
    return 0;
}
int GetTableCellShownVal(int panel, int control, Point cell, std::string &shown) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    if (item->data(RoleType).toInt() != VAL_CELL_STRING) {
        shown = item->data(RoleCp).toByteArray().toStdString();
        return 0;
    }
    shown = utf8ForDisplay(item->data(Qt::DisplayRole).toString().toUtf8().toStdString());
    return 0;
}
int GetTableCellVal(int panel, int control, Point cell, void *&value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    value = reinterpret_cast<void *>(static_cast<std::intptr_t>(item->data(RoleValue).toLongLong()));
    return 0;
}
int GetTableCellVal(int panel, int control, Point cell, char *buffer, std::size_t bufferSize) {
    std::string text;
    int s = GetTableCellVal(panel, control, cell, text);
    if (s >= 0 && buffer && bufferSize) {
        std::size_t n = std::min(text.size(), bufferSize - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return s;
}

int SetTableCellPicture(int panel, int control, Point cell, int bitmap) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    if (bitmap != 0 && !bitmapOf(bitmap)) return fail(UIE_BAD_HANDLE, "no bitmap " + std::to_string(bitmap));
    CellChange change(tableOf(*c), cell);
    setIfChanged(item, RoleBitmap, bitmap);
    return 0;
}

int SetTableCellAttribute(int panel, int control, Point cell, int attribute, int value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    CellChange change(tableOf(*c), cell);
    return setCellAttr(*c, item, attribute, value);
}

int GetTableCellAttribute(int panel, int control, Point cell, int attribute, int &value) {
    Ctrl *c;
    QTableWidgetItem *item;
    if (int s = cellLookup(panel, control, cell, c, item); s < 0) return s;
    return getCellAttr(item, attribute, value);
}

int SetTableCellRangeAttribute(int panel, int control, Rect cells, int attribute, int value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (cells.top < 1 || cells.left < 1 || cells.height < 0 || cells.width < 0 ||
        cells.top - 1 + cells.height > t->rowCount() || cells.left - 1 + cells.width > t->columnCount())
        return fail(UIE_BAD_INDEX);
    for (int r = cells.top; r < cells.top + cells.height; ++r)
        for (int col = cells.left; col < cells.left + cells.width; ++col)
            if (int s = SetTableCellAttribute(panel, control, MakePoint(col, r), attribute, value); s < 0) return s;
    return 0;
}

int SetTableColumnAttribute(int panel, int control, int column, int attribute, int value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (column < 1 || column > t->columnCount()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    Column &col = c->columns[static_cast<std::size_t>(column - 1)];
    switch (attribute) {
    case ATTR_COLUMN_WIDTH: t->setColumnWidth(column - 1, std::max(0, value)); return 0;
    case ATTR_COLUMN_VISIBLE: t->setColumnHidden(column - 1, value == 0); return 0;
    case ATTR_MAX_ENTRY_LENGTH: col.maxLength = std::max(0, value); return 0;
    default: break;
    }
    if (!isCellAttr(attribute)) return fail(UIE_BAD_ATTRIBUTE, c->name + ": column attribute " + std::to_string(attribute));
    if (attribute == ATTR_CELL_TYPE) col.cellType = value;
    if (attribute == ATTR_CELL_MODE) col.mode = value;
    if (attribute == ATTR_CELL_JUSTIFY) col.justify = value;
    if (attribute == ATTR_CELL_LINE_RIGHT) col.lineRight = value != 0;
    for (int r = 1; r <= t->rowCount(); ++r) {
        QTableWidgetItem *item;
        cellLookup(panel, control, MakePoint(column, r), c, item);
        CellChange cellChange(t, MakePoint(column, r));
        if (int s = setCellAttr(*c, item, attribute, value); s < 0) return s;
    }
    return 0;
}

int SetTableColumnAttribute(int panel, int control, int column, int attribute, const std::string &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (column < 1 || column > t->columnCount()) return fail(UIE_BAD_INDEX);
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    t->setHorizontalHeaderItem(column - 1, new QTableWidgetItem(toQ(value)));
    return 0;
}

int GetTableColumnAttribute(int panel, int control, int column, int attribute, int &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (column < 1 || column > t->columnCount()) return fail(UIE_BAD_INDEX);
    const Column &col = c->columns[static_cast<std::size_t>(column - 1)];
    switch (attribute) {
    case ATTR_COLUMN_WIDTH: value = t->columnWidth(column - 1); return 0;
    case ATTR_COLUMN_VISIBLE: value = t->isColumnHidden(column - 1) ? 0 : 1; return 0;
    case ATTR_MAX_ENTRY_LENGTH: value = col.maxLength; return 0;
    case ATTR_CELL_TYPE: value = col.cellType; return 0;
    case ATTR_CELL_MODE: value = col.mode; return 0;
    case ATTR_CELL_JUSTIFY: value = col.justify; return 0;
    case ATTR_CELL_LINE_RIGHT: value = col.lineRight ? 1 : 0; return 0;
    default: return fail(UIE_BAD_ATTRIBUTE);
    }
}

int GetTableColumnAttribute(int panel, int control, int column, int attribute, std::string &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (column < 1 || column > t->columnCount()) return fail(UIE_BAD_INDEX);
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    QTableWidgetItem *h = t->horizontalHeaderItem(column - 1);
    value = h ? fromQ(h->text()) : std::string();
    return 0;
}

int SetTableRowAttribute(int panel, int control, int row, int attribute, int value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (row < 1 || row > t->rowCount()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    switch (attribute) {
    case ATTR_ROW_HEIGHT: {
        // A height given in the platform's small pixels would cut the
        // descenders of our font: a row is never lower than one line of it
        // with the cell's margins and the line under it.
        const int oneLine = QFontMetrics(t->font()).height() + 4;
        t->setRowHeight(row - 1, std::max({1, value, oneLine}));
        return 0;
    }
    case ATTR_SIZE_MODE:
        if (value == VAL_SIZE_TO_TEXT) t->resizeRowToContents(row - 1);
        return 0;
    default: break;
    }
    if (!isCellAttr(attribute)) return fail(UIE_BAD_ATTRIBUTE);
    for (int col = 1; col <= t->columnCount(); ++col)
        if (int s = SetTableCellAttribute(panel, control, MakePoint(col, row), attribute, value); s < 0) return s;
    return 0;
}

int SetTableRowAttribute(int panel, int control, int row, int attribute, const std::string &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (row < 1 || row > t->rowCount()) return fail(UIE_BAD_INDEX);
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    auto *h = new QTableWidgetItem(toQ(value));
    h->setData(RoleCp, QByteArray::fromStdString(value));
    t->setVerticalHeaderItem(row - 1, h);
    return 0;
}

int GetTableRowAttribute(int panel, int control, int row, int attribute, int &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (row < 1 || row > t->rowCount()) return fail(UIE_BAD_INDEX);
    if (attribute != ATTR_ROW_HEIGHT) return fail(UIE_BAD_ATTRIBUTE);
    value = t->rowHeight(row - 1);
    return 0;
}

int GetTableRowAttribute(int panel, int control, int row, int attribute, std::string &value) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (row < 1 || row > t->rowCount()) return fail(UIE_BAD_INDEX);
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    QTableWidgetItem *h = t->verticalHeaderItem(row - 1);
    value = h ? h->data(RoleCp).toByteArray().toStdString() : std::string();
    return 0;
}

int GetActiveTableCell(int panel, int control, Point &cell) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    cell = t->currentRow() < 0 || t->currentColumn() < 0 ? MakePoint(0, 0)
                                                          : MakePoint(t->currentColumn() + 1, t->currentRow() + 1);
    return 0;
}

int SetActiveTableCell(int panel, int control, Point cell) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    if (cell.x < 1 || cell.y < 1 || cell.x > t->columnCount() || cell.y > t->rowCount()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    t->setCurrentCell(cell.y - 1, cell.x - 1, QItemSelectionModel::NoUpdate);
    t->scrollToItem(t->item(cell.y - 1, cell.x - 1));
    return 0;
}

int GetTableSelection(int panel, int control, Rect &selection) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    const auto ranges = t->selectedRanges();
    if (ranges.isEmpty()) {
        selection = Rect{};
        return 0;
    }
    const QTableWidgetSelectionRange &r = ranges.first();
    selection = MakeRect(r.topRow() + 1, r.leftColumn() + 1, r.rowCount(), r.columnCount());
    return 0;
}

int SetTableSelection(int panel, int control, Rect selection) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    ProgramChange change;
    t->clearSelection();
    if (selection.height <= 0 || selection.width <= 0) return 0;
    if (selection.top < 1 || selection.left < 1 || selection.top - 1 + selection.height > t->rowCount() ||
        selection.left - 1 + selection.width > t->columnCount())
        return fail(UIE_BAD_INDEX);
    t->setRangeSelected(QTableWidgetSelectionRange(selection.top - 1, selection.left - 1,
                                                   selection.top - 2 + selection.height,
                                                   selection.left - 2 + selection.width),
                        true);
    return 0;
}

int GetTableCellFromPoint(int panel, int control, Point point, Point &cell) {
    Ctrl *c;
    QTableWidget *t;
    if (int s = tableLookup(panel, control, c, t); s < 0) return s;
    Panel *p = findPanel(panel);
    cell = MakePoint(0, 0);
    if (!p || !p->area) return fail(UIE_BAD_HANDLE);
    const QPoint inView = t->viewport()->mapFrom(p->area, QPoint(point.x, point.y));
    if (!t->viewport()->rect().contains(inView)) return 0;
    const QModelIndex idx = t->indexAt(inView);
    if (idx.isValid()) cell = MakePoint(idx.column() + 1, idx.row() + 1);
    return 0;
}
