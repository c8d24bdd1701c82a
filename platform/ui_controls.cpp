// Values and attributes of controls; lists, rings and trees.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>

#include <cstring>

using namespace ui;

namespace ui {

// Colour and canvas controls use only c.color as their window fill, and VAL_TRANSPARENT turns
// filling off so the parent shows through. All other kinds take textColor and textBgColor, where a
// negative value means unset and leaves the current palette entry as it is.
void setCtrlColors(Ctrl &c) {
    QWidget *w = c.widget;
    if (!w) return;
    QPalette pal = w->palette();
    if (c.kind == KIND_COLOR || c.kind == KIND_CANVAS) {
        if (c.color == VAL_TRANSPARENT) {
            w->setAutoFillBackground(false);
        } else {
            w->setAutoFillBackground(true);
            pal.setColor(QPalette::Window, toColor(c.color));
        }
        w->setPalette(pal);
        return;
    }
    // One text colour is written to the text, window-text and button-text roles, so line edits,
    // labels and buttons all use it.
    if (c.textColor >= 0 && c.textColor != VAL_TRANSPARENT) {
        pal.setColor(QPalette::Text, toColor(c.textColor));
        pal.setColor(QPalette::WindowText, toColor(c.textColor));
        pal.setColor(QPalette::ButtonText, toColor(c.textColor));
    }
    if (c.textBgColor >= 0) {
        // A transparent text background clears only the Base role. Text messages also stop filling
        // their background, so whatever lies behind them shows.
        if (c.textBgColor == VAL_TRANSPARENT) {
            pal.setColor(QPalette::Base, Qt::transparent);
            if (c.kind == KIND_TEXTMSG) w->setAutoFillBackground(false);
        } else {
            pal.setColor(QPalette::Base, toColor(c.textBgColor));
            pal.setColor(QPalette::Window, toColor(c.textBgColor));
            // A ring shows its text on a button face.
            if (c.kind == KIND_RING) pal.setColor(QPalette::Button, toColor(c.textBgColor));
            if (c.kind == KIND_TEXTMSG) w->setAutoFillBackground(true);
        }
    }
    w->setPalette(pal);
}

// Indicator mode leaves a control visible but takes away its input. The way this is done depends
// on the widget behind each kind; kinds not listed, such as text messages or progress bars, are
// left alone.
void applyCtrlMode(Ctrl &c) {
    QWidget *w = c.widget;
    if (!w) return;
    const bool indicator = c.mode == VAL_INDICATOR;
    switch (c.kind) {
    case KIND_STRING:
    case KIND_PASSWORD: static_cast<QLineEdit *>(w)->setReadOnly(indicator); break;
    case KIND_NUMERIC: {
        auto *s = static_cast<QSpinBox *>(w);
        s->setReadOnly(indicator);
        // Read-only alone would still show the arrows, so they are hidden too and the spin box
        // looks like a plain display.
        s->setButtonSymbols(indicator ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
        break;
    }
    case KIND_TEXTBOX: static_cast<QPlainTextEdit *>(w)->setReadOnly(indicator); break;
    case KIND_TABLE: break; // cells carry their own modes
    case KIND_RING:
    case KIND_LISTBOX:
    case KIND_TREE:
    case KIND_SLIDER:
    case KIND_CHECKBOX:
    case KIND_TOGGLE:
    case KIND_COMMAND:
        // Display only: shown as usual, but takes no input.
        w->setAttribute(Qt::WA_TransparentForMouseEvents, indicator);
        w->setFocusPolicy(indicator ? Qt::NoFocus : (c.kind == KIND_COMMAND ? Qt::StrongFocus : Qt::StrongFocus));
        break;
    default: break;
    }
}

namespace {

// Listboxes and trees both sit on a QListWidget, and rings on a QComboBox. Each helper returns
// null for any other kind, which lets callers branch on the result.
QListWidget *listOf(Ctrl &c) { return c.kind == KIND_LISTBOX || c.kind == KIND_TREE ? static_cast<QListWidget *>(c.widget.data()) : nullptr; }
QComboBox *ringOf(Ctrl &c) { return c.kind == KIND_RING ? static_cast<QComboBox *>(c.widget.data()) : nullptr; }
bool isList(const Ctrl &c) { return c.kind == KIND_RING || c.kind == KIND_LISTBOX || c.kind == KIND_TREE; }

// Gives 0 for any control that is not a list kind, so range checks on such controls reject every
// index.
int countOf(Ctrl &c) {
    if (auto *r = ringOf(c)) return r->count();
    if (auto *l = listOf(c)) return l->count();
    return 0;
}

// Brings one item's check box in line with the control: it is shown when check mode or single
// choice is on, and its state is cleared otherwise. An item that already has a state keeps it when
// the box is turned on.
void setItemMark(Ctrl &c, QListWidgetItem *item) {
    if (c.checkMode || c.singleChoice) item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    else item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    if ((c.checkMode || c.singleChoice) && !item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
    if (!(c.checkMode || c.singleChoice)) item->setData(Qt::CheckStateRole, QVariant());
}

// An index below 0 or past the end appends. For example, with 3 items, both -1 and 7 insert at 3.
// Always returns 0.
int insertItem(Ctrl &c, int index, const std::string &label, qint64 value) {
    const int n = countOf(c);
    if (index < 0 || index > n) index = n;
    const QString text = toQ(label);
    // The label's own bytes are kept beside the display text, so itemLabel returns exactly what
    // was given rather than a round trip through QString.
    const QByteArray cp = QByteArray::fromStdString(label);
    if (auto *r = ringOf(c)) {
        r->insertItem(index, text);
        r->setItemData(index, value, RoleValue);
        r->setItemData(index, cp, RoleCp);
        return 0;
    }
    auto *l = listOf(c);
    auto *item = new QListWidgetItem(text);
    item->setData(RoleValue, value);
    item->setData(RoleCp, cp);
    setItemMark(c, item);
    l->insertItem(index, item);
    // Ensures a list that has just gained its first item has a current row, so value and text
    // reads do not fail as empty.
    if (l->currentRow() < 0) l->setCurrentRow(0);
    return 0;
}

// Requires a list kind and an index in range; a non-ring kind is treated as a list without any
// check. Callers check the index first with checkIndex or a count loop.
qint64 itemValue(Ctrl &c, int index) {
    if (auto *r = ringOf(c)) return r->itemData(index, RoleValue).toLongLong();
    return listOf(c)->item(index)->data(RoleValue).toLongLong();
}

// Returns the stored code-page bytes from RoleCp, not the widget text, so labels set through
// ReplaceListItem or insertItem come back unchanged.
std::string itemLabel(Ctrl &c, int index) {
    QVariant v = ringOf(c) ? ringOf(c)->itemData(index, RoleCp) : listOf(c)->item(index)->data(RoleCp);
    return v.toByteArray().toStdString();
}

int currentIndex(Ctrl &c) {
    if (auto *r = ringOf(c)) return r->currentIndex();
    if (auto *l = listOf(c)) return l->currentRow();
    return -1;
}

// In single-choice mode, exactly the new current row is checked and every other row is unchecked.
// An index of -1 therefore leaves all of them unchecked.
void setCurrentIndex(Ctrl &c, int index) {
    if (auto *r = ringOf(c)) r->setCurrentIndex(index);
    else if (auto *l = listOf(c)) {
        l->setCurrentRow(index);
        if (c.singleChoice)
            for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(i == index ? Qt::Checked : Qt::Unchecked);
    }
}

// On success c points at a control with a live widget. Otherwise the error says whether the panel
// or only the control is unknown. Callers treat a negative result as failure.
int lookup(int panel, int control, Ctrl *&c) {
    c = findCtrl(panel, control);
    if (c && c->widget) return 0;
    return fail(findPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_HANDLE,
                "panel " + std::to_string(panel) + ", control " + std::to_string(control));
}

// Converts one number into each kind's own form. Text kinds are refused with a message that points
// to the text path.
int setValue(Ctrl &c, qint64 value) {
    QWidget *w = c.widget;
    switch (c.kind) {
    case KIND_TOGGLE:
    case KIND_CHECKBOX: static_cast<QAbstractButton *>(w)->setChecked(value != 0); return 0;
    case KIND_NUMERIC: static_cast<QSpinBox *>(w)->setValue(static_cast<int>(value)); return 0;
    case KIND_SLIDER: static_cast<QSlider *>(w)->setValue(static_cast<int>(value)); return 0;
    // The bar stores tenths, so 7 is stored as 70 and read back by getValue as 70 / 10 = 7.
    case KIND_PROGRESS: static_cast<QProgressBar *>(w)->setValue(static_cast<int>(value * 10)); return 0;
    case KIND_COLOR:
    case KIND_CANVAS:
        c.color = static_cast<int>(value);
        setCtrlColors(c);
        return 0;
    case KIND_RING:
    case KIND_LISTBOX:
    case KIND_TREE: {
        const int n = countOf(c);
        // The search is linear and stops at the first match, so with duplicate values the lowest
        // index wins.
        for (int i = 0; i < n; ++i)
            if (itemValue(c, i) == value) {
                setCurrentIndex(c, i);
                return 0;
            }
        // A value no item holds leaves the choice as it was.
        return fail(UIE_VALUE_NOT_FOUND, c.name + ": no item holds the value " + std::to_string(value));
    }
    case KIND_STRING:
    case KIND_PASSWORD:
    case KIND_TEXTMSG: return fail(UIE_BAD_TYPE, c.name + " takes a text");
    default: return fail(UIE_BAD_TYPE, c.name + " takes no number");
    }
}

int getValue(Ctrl &c, qint64 &value) {
    QWidget *w = c.widget;
    switch (c.kind) {
    case KIND_TOGGLE:
    // Checked reads as exactly 1 and unchecked as 0, whatever number was passed to setValue.
    case KIND_CHECKBOX: value = static_cast<QAbstractButton *>(w)->isChecked() ? 1 : 0; return 0;
    case KIND_NUMERIC: {
        auto *s = static_cast<QSpinBox *>(w);
        // What the person typed counts even before the field is left.
        s->interpretText();
        value = s->value();
        return 0;
    }
    case KIND_SLIDER: value = static_cast<QSlider *>(w)->value(); return 0;
    // Integer division drops the tenths: a stored 424 reads as 42 here, while the double
    // GetCtrlVal gives 42.4.
    case KIND_PROGRESS: value = static_cast<QProgressBar *>(w)->value() / 10; return 0;
    case KIND_COLOR:
    case KIND_CANVAS: value = c.color; return 0;
    case KIND_RING:
    case KIND_LISTBOX:
    case KIND_TREE: {
        int i = currentIndex(c);
        // A list with no current row, whether empty or with nothing chosen, fails instead of
        // returning a value.
        if (i < 0) return fail(UIE_BAD_INDEX, c.name + " is empty");
        value = itemValue(c, i);
        return 0;
    }
    default: return fail(UIE_BAD_TYPE, c.name + " holds no number");
    }
}

// A field the program writes back with what it read from it: when the
// field already holds that text, as the planner typed it, it stays so. The
// program keeps Windows-1250, so its copy has '?' for a letter Windows-1250
// lacks, and writing that copy back would show the '?' before the planner
// has been asked about the letter (as table cells do, ui_table.cpp).
bool holdsTypedForm(const QString &current, const std::string &text) {
    // Three tests must all pass: the text has no '\x81' byte; the widget's text differs from the
    // conversion of the given text; and converting the widget's text back gives exactly the given
    // bytes. The third test means the widget already shows the same content with letters the copy
    // has as '?'.
    return text.find('\x81') == std::string::npos && current != toQ(text) && fromQ(current) == text;
}

int setText(Ctrl &c, const std::string &text) {
    QWidget *w = c.widget;
    const QString q = toQ(text);
    switch (c.kind) {
    case KIND_STRING:
    case KIND_PASSWORD: {
        auto *e = static_cast<QLineEdit *>(w);
        if (!holdsTypedForm(e->text(), text)) e->setText(q);
        // The dirty mark is cleared whether or not the widget text was replaced, since the program
        // has now set the field's content.
        c.dirty = false;
        return 0;
    }
    case KIND_TEXTMSG: static_cast<QLabel *>(w)->setText(q); return 0;
    case KIND_TEXTBOX: {
        auto *e = static_cast<QPlainTextEdit *>(w);
        if (!holdsTypedForm(e->toPlainText(), text)) e->setPlainText(q);
        c.dirty = false;
        return 0;
    }
    case KIND_COMMAND:
    case KIND_TOGGLE:
    case KIND_CHECKBOX: static_cast<QAbstractButton *>(w)->setText(q); return 0;
    default: return fail(UIE_BAD_TYPE, c.name + " takes no text");
    }
}

// Button kinds report their caption, and list kinds report the stored label of the current item.
// Every result passes through fromQ, except list labels, which are already held as code-page
// bytes.
int getText(Ctrl &c, std::string &text) {
    QWidget *w = c.widget;
    switch (c.kind) {
    case KIND_STRING:
    case KIND_PASSWORD: text = fromQ(static_cast<QLineEdit *>(w)->text()); return 0;
    case KIND_TEXTMSG: text = fromQ(static_cast<QLabel *>(w)->text()); return 0;
    case KIND_TEXTBOX: text = fromQ(static_cast<QPlainTextEdit *>(w)->toPlainText()); return 0;
    case KIND_COMMAND:
    case KIND_TOGGLE:
    case KIND_CHECKBOX: text = fromQ(static_cast<QAbstractButton *>(w)->text()); return 0;
    case KIND_RING:
    case KIND_LISTBOX:
    case KIND_TREE: {
        int i = currentIndex(c);
        if (i < 0) return fail(UIE_BAD_INDEX, c.name + " is empty");
        text = itemLabel(c, i);
        return 0;
    }
    default: return fail(UIE_BAD_TYPE, c.name + " holds no text");
    }
}

// Copies at most size - 1 bytes and always ends with a terminator. For example, "abcdefg" into a
// buffer of 5 becomes "abcd". A null buffer or a size of 0 writes nothing, and the caller still
// gets success.
void copyToBuffer(const std::string &text, char *buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

// Item labels from the definition are converted from UTF-8 to the code page before insertion. A
// stated value is parsed with atoll, so text that is not a number gives 0.
void fillListItems(Ctrl &c, const paneldef::ControlDef &def) {
    for (const auto &item : def.items) insertItem(c, -1, utf8ToCp1250(item.label), item.value);
    if (def.hasValue) {
        qint64 v = std::atoll(def.value.c_str());
        // The loop does not stop at a match, so with duplicate values the last matching item
        // becomes current. If nothing matches, the current row set by insertItem stays.
        for (int i = 0; i < countOf(c); ++i)
            if (itemValue(c, i) == v) setCurrentIndex(c, i);
    } else if (countOf(c) > 0) {
        setCurrentIndex(c, 0);
    }
}

} // namespace ui

// ===========================================================================
// Values
// ===========================================================================
int SetCtrlVal(int panel, int control, int value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    // The ProgramChange object lives until the return, so the widget change below takes place
    // while it exists.
    ProgramChange change;
    return setValue(*c, value);
}

int SetCtrlVal(int panel, int control, double value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    ProgramChange change;
    if (c->kind == KIND_PROGRESS) {
        // Clamped to 0..100 and rounded to tenths, for example 42.35 gives 423.5 + 0.5, which is
        // stored as 424. Other kinds get the value cut toward zero, so 2.9 becomes 2.
        double v = value < 0 ? 0 : value > 100 ? 100 : value;
        static_cast<QProgressBar *>(c->widget.data())->setValue(static_cast<int>(v * 10 + 0.5));
        return 0;
    }
    return setValue(*c, static_cast<qint64>(value));
}

int SetCtrlVal(int panel, int control, const std::string &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    ProgramChange change;
    return setText(*c, value);
}

int SetCtrlVal(int panel, int control, const char *value) {
    return SetCtrlVal(panel, control, std::string(value ? value : ""));
}

// The pointer is stored as an integer item value, so only list kinds accept it, and it is matched
// against item values like any number.
int SetCtrlVal(int panel, int control, const void *value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (!isList(*c)) return fail(UIE_BAD_TYPE, c->name + " holds no record references");
    ProgramChange change;
    return setValue(*c, static_cast<qint64>(reinterpret_cast<std::intptr_t>(value)));
}

int GetCtrlVal(int panel, int control, int &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    qint64 v = 0;
    int s = getValue(*c, v);
    // The output is written only on success; on failure the caller's variable keeps its old
    // content. The 64-bit value is narrowed to int.
    if (s >= 0) value = static_cast<int>(v);
    return s;
}

int GetCtrlVal(int panel, int control, double &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind == KIND_PROGRESS) {
        // Read as a double, the bar gives its tenths: 424 reads as 42.4.
        value = static_cast<QProgressBar *>(c->widget.data())->value() / 10.0;
        return 0;
    }
    qint64 v = 0;
    int s = getValue(*c, v);
    if (s >= 0) value = static_cast<double>(v);
    return s;
}

int GetCtrlVal(int panel, int control, std::string &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    return getText(*c, value);
}

// Checks the kind before getValue, so non-list controls fail here even though getValue could
// return a number for them.
int GetCtrlVal(int panel, int control, void *&value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (!isList(*c)) return fail(UIE_BAD_TYPE, c->name + " holds no record references");
    qint64 v = 0;
    int s = getValue(*c, v);
    if (s >= 0) value = reinterpret_cast<void *>(static_cast<std::intptr_t>(v));
    return s;
}

// Truncation by copyToBuffer is not reported; the status of the text read is returned as is.
int GetCtrlVal(int panel, int control, char *buffer, std::size_t bufferSize) {
    std::string text;
    int s = GetCtrlVal(panel, control, text);
    if (s >= 0) copyToBuffer(text, buffer, bufferSize);
    return s;
}

// ===========================================================================
// Attributes
// ===========================================================================
int SetCtrlAttribute(int panel, int control, int attribute, int value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    ProgramChange change;
    QWidget *w = c->widget;
    switch (attribute) {
    case ATTR_DIMMED:
        // The control's own label is dimmed with it, so the pair stays in step.
        c->dimmed = value != 0;
        w->setEnabled(!c->dimmed);
        if (c->label) c->label->setEnabled(!c->dimmed);
        return 0;
    case ATTR_VISIBLE:
        c->visible = value != 0;
        w->setVisible(c->visible);
        // placeLabel is run after the visibility change, so the separate label is handled together
        // with the control.
        placeLabel(*c);
        return 0;
    case ATTR_TEXT_COLOR: c->textColor = value; setCtrlColors(*c); return 0;
    case ATTR_TEXT_BGCOLOR: c->textBgColor = value; setCtrlColors(*c); return 0;
    case ATTR_BACKCOLOR:
        if (c->kind != KIND_COLOR && c->kind != KIND_CANVAS) return fail(UIE_BAD_ATTRIBUTE);
        c->color = value;
        setCtrlColors(*c);
        return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        if (c->kind == KIND_STRING || c->kind == KIND_PASSWORD) {
            // Zero or a negative value is turned into 32767. GetCtrlAttribute reports 32767 back
            // as 0, so 0 round-trips.
            static_cast<QLineEdit *>(w)->setMaxLength(value > 0 ? value : 32767);
            return 0;
        }
        return fail(UIE_BAD_ATTRIBUTE);
    case ATTR_CTRL_MODE: c->mode = value; applyCtrlMode(*c); return 0;
    case ATTR_CHECK_MODE: {
        // Check mode applies only to listboxes. Trees get their check boxes through single choice
        // instead.
        auto *l = c->kind == KIND_LISTBOX ? static_cast<QListWidget *>(w) : nullptr;
        if (!l) return fail(UIE_BAD_ATTRIBUTE);
        c->checkMode = value != 0;
        for (int i = 0; i < l->count(); ++i) {
            QListWidgetItem *item = l->item(i);
            if (c->checkMode) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                if (!item->data(Qt::CheckStateRole).isValid()) item->setCheckState(Qt::Unchecked);
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
                item->setData(Qt::CheckStateRole, QVariant());
            }
        }
        return 0;
    }
    case ATTR_SINGLE_CHOICE: {
        if (c->kind != KIND_TREE) return fail(UIE_BAD_ATTRIBUTE);
        c->singleChoice = value != 0;
        auto *l = static_cast<QListWidget *>(w);
        for (int i = 0; i < l->count(); ++i) {
            QListWidgetItem *item = l->item(i);
            if (c->singleChoice) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Turning single choice on checks the current row and unchecks every other row,
                // the same rule setCurrentIndex keeps later.
                item->setCheckState(i == l->currentRow() ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setData(Qt::CheckStateRole, QVariant());
            }
        }
        return 0;
    }
    case ATTR_MIN_VALUE:
    case ATTR_MAX_VALUE: {
        // Both bounds are kept on the control, so setting one re-applies the pair with the other's
        // stored value. The bound is stored before the kind is checked.
        if (attribute == ATTR_MIN_VALUE) c->minValue = value; else c->maxValue = value;
        if (c->kind == KIND_NUMERIC) static_cast<QSpinBox *>(w)->setRange(c->minValue, c->maxValue);
        else if (c->kind == KIND_SLIDER) static_cast<QSlider *>(w)->setRange(c->minValue, c->maxValue);
        else return fail(UIE_BAD_ATTRIBUTE);
        return 0;
    }
    case ATTR_LEFT:
    case ATTR_TOP:
    case ATTR_WIDTH:
    case ATTR_HEIGHT: {
        QRect g = w->geometry();
        if (attribute == ATTR_LEFT) g.moveLeft(value);
        if (attribute == ATTR_TOP) g.moveTop(value);
        // Width and height are at least 1, so 0 or a negative value gives a one-pixel side.
        if (attribute == ATTR_WIDTH) g.setWidth(std::max(1, value));
        if (attribute == ATTR_HEIGHT) g.setHeight(std::max(1, value));
        w->setGeometry(g);
        // The new rectangle is recorded as the control's base together with the current size of
        // the panel area.
        c->baseRect = g;
        if (Panel *p = findPanel(panel); p && p->area) c->basePanelSize = p->area->size();
        placeLabel(*c);
        return 0;
    }
    case ATTR_ENABLE_POPUP_MENU:
        // Our tables have no menu of their own; right clicks always reach the
        // program. Accepted so the panel set-up reads as intended.
        if (c->kind != KIND_TABLE) return fail(UIE_BAD_ATTRIBUTE);
        return 0;
    default: break;
    }
    // Table-only attributes are tried only after the shared ones, so they never override a shared
    // attribute number.
    if (c->kind == KIND_TABLE) {
        auto *t = static_cast<QTableWidget *>(w);
        switch (attribute) {
        case ATTR_ROW_LABELS_VISIBLE: t->verticalHeader()->setVisible(value != 0); return 0;
        case ATTR_COLUMN_LABELS_VISIBLE: t->horizontalHeader()->setVisible(value != 0); return 0;
        case ATTR_ROW_LABELS_WIDTH: t->verticalHeader()->setFixedWidth(std::max(0, value)); return 0;
        default: break;
        }
    }
    return fail(UIE_BAD_ATTRIBUTE, c->name + ": attribute " + std::to_string(attribute));
}

int SetCtrlAttribute(int panel, int control, int attribute, const std::string &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE, c->name + ": attribute " + std::to_string(attribute));
    ProgramChange change;
    const QString q = toQ(value);
    switch (c->kind) {
    case KIND_COMMAND:
    case KIND_TOGGLE:
    case KIND_CHECKBOX: static_cast<QAbstractButton *>(c->widget.data())->setText(q); return 0;
    case KIND_TEXTMSG: static_cast<QLabel *>(c->widget.data())->setText(q); return 0;
    case KIND_FRAME: static_cast<QGroupBox *>(c->widget.data())->setTitle(q); return 0;
    default:
        // A control with no label gets one created on the panel's area the first time text
        // arrives, unless its label position is "none". In that case the text is dropped and the
        // call still succeeds.
        if (!c->label && c->labelPos != "none") {
            Panel *p = findPanel(panel);
            c->label = new QLabel(p->area);
        }
        if (c->label) {
            c->label->setText(q);
            placeLabel(*c);
        }
        return 0;
    }
}

int SetCtrlAttribute(int panel, int control, int attribute, const char *value) {
    return SetCtrlAttribute(panel, control, attribute, std::string(value ? value : ""));
}

// Only the callback data pointer is set here. It is stored as given, and no ProgramChange is made
// because no widget changes.
int SetCtrlAttribute(int panel, int control, int attribute, void *value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != ATTR_CALLBACK_DATA) return fail(UIE_BAD_ATTRIBUTE);
    c->callbackData = value;
    return 0;
}

int GetCtrlAttribute(int panel, int control, int attribute, int &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    QWidget *w = c->widget;
    switch (attribute) {
    case ATTR_DIMMED: value = c->dimmed ? 1 : 0; return 0;
    case ATTR_VISIBLE: value = c->visible ? 1 : 0; return 0;
    // Unset colours are reported as the defaults the palette was left at: black text on white.
    case ATTR_TEXT_COLOR: value = c->textColor < 0 ? VAL_BLACK : c->textColor; return 0;
    case ATTR_TEXT_BGCOLOR: value = c->textBgColor < 0 ? VAL_WHITE : c->textBgColor; return 0;
    case ATTR_BACKCOLOR: value = c->color; return 0;
    case ATTR_MAX_ENTRY_LENGTH:
        if (c->kind != KIND_STRING && c->kind != KIND_PASSWORD) return fail(UIE_BAD_ATTRIBUTE);
        value = static_cast<QLineEdit *>(w)->maxLength();
        if (value == 32767) value = 0;
        return 0;
    case ATTR_CTRL_MODE: value = c->mode; return 0;
    case ATTR_CHECK_MODE: value = c->checkMode ? 1 : 0; return 0;
    case ATTR_SINGLE_CHOICE: value = c->singleChoice ? 1 : 0; return 0;
    case ATTR_MIN_VALUE: value = c->minValue; return 0;
    case ATTR_MAX_VALUE: value = c->maxValue; return 0;
    // Position and size are read from the live widget, not from baseRect.
    case ATTR_LEFT: value = w->x(); return 0;
    case ATTR_TOP: value = w->y(); return 0;
    case ATTR_WIDTH: value = w->width(); return 0;
    case ATTR_HEIGHT: value = w->height(); return 0;
    case ATTR_CTRL_KIND: value = c->kind; return 0;
    case ATTR_ENABLE_POPUP_MENU: value = 0; return 0;
    default: break;
    }
    if (c->kind == KIND_TABLE) {
        auto *t = static_cast<QTableWidget *>(w);
        switch (attribute) {
        case ATTR_ROW_LABELS_VISIBLE: value = t->verticalHeader()->isVisibleTo(t) ? 1 : 0; return 0;
        case ATTR_COLUMN_LABELS_VISIBLE: value = t->horizontalHeader()->isVisibleTo(t) ? 1 : 0; return 0;
        case ATTR_ROW_LABELS_WIDTH: value = t->verticalHeader()->width(); return 0;
        case ATTR_COLUMN_LABELS_HEIGHT: {
            const QHeaderView *labels = t->horizontalHeader();
            // A visible header counts as the larger of its current height and its size hint, and a
            // hidden one counts as 0. The frame is added on both sides. For example, a height of
            // 20, a hint of 22 and a frame of 1 give 24.
            const int shown = labels->isVisibleTo(t) ? std::max(labels->height(), labels->sizeHint().height()) : 0;
            value = shown + 2 * t->frameWidth();
            return 0;
        }
        default: break;
        }
    }
    return fail(UIE_BAD_ATTRIBUTE, c->name + ": attribute " + std::to_string(attribute));
}

int GetCtrlAttribute(int panel, int control, int attribute, std::string &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != ATTR_LABEL_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    switch (c->kind) {
    case KIND_COMMAND:
    case KIND_TOGGLE:
    case KIND_CHECKBOX: value = fromQ(static_cast<QAbstractButton *>(c->widget.data())->text()); return 0;
    case KIND_TEXTMSG: value = fromQ(static_cast<QLabel *>(c->widget.data())->text()); return 0;
    case KIND_FRAME: value = fromQ(static_cast<QGroupBox *>(c->widget.data())->title()); return 0;
    // Controls without a label report an empty string and still succeed.
    default: value = c->label ? fromQ(c->label->text()) : std::string(); return 0;
    }
}

int GetCtrlAttribute(int panel, int control, int attribute, void *&value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != ATTR_CALLBACK_DATA) return fail(UIE_BAD_ATTRIBUTE);
    value = c->callbackData;
    return 0;
}

int SetActiveCtrl(int panel, int control) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    ProgramChange change;
    // Qt remembers the focus of a hidden or inactive window for when it is
    // shown or activated again.
    c->widget->setFocus(Qt::OtherFocusReason);
    // A text field the program hands the keys to shows its text chosen, as
    // a dialog's field does: typing replaces it rather than adding to it.
    if (auto *edit = qobject_cast<QLineEdit *>(c->widget.data())) edit->selectAll();
    else if (auto *spin = qobject_cast<QSpinBox *>(c->widget.data())) spin->selectAll();
    return 0;
}

// Walks up from the window's focus widget through its parents to the first widget tagged with a
// nonzero control id for this panel. The result is 0 when nothing qualifies, and the call still
// succeeds.
int GetActiveCtrl(int panel, int &control) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    QWidget *focus = p->window->focusWidget();
    control = 0;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        QVariant v = w->property("quorelCtrl");
        if (v.isValid() && v.toInt() && w->property("quorelPanel").toInt() == panel) {
            control = v.toInt();
            break;
        }
    }
    return 0;
}

int SetCtrlToolTipAttribute(int panel, int control, int attribute, int value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != CTRL_TOOLTIP_ATTR_ENABLE) return fail(UIE_BAD_ATTRIBUTE);
    // The text is kept apart from the enabled flag, so turning tips off and on again restores the
    // same text.
    c->toolTipOn = value != 0;
    c->widget->setToolTip(c->toolTipOn ? toQ(c->toolTip) : QString());
    return 0;
}

int SetCtrlToolTipAttribute(int panel, int control, int attribute, const std::string &value) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (attribute != CTRL_TOOLTIP_ATTR_TEXT) return fail(UIE_BAD_ATTRIBUTE);
    c->toolTip = value;
    c->widget->setToolTip(c->toolTipOn ? toQ(c->toolTip) : QString());
    return 0;
}

int SetCtrlToolTipAttribute(int panel, int control, int attribute, const char *value) {
    return SetCtrlToolTipAttribute(panel, control, attribute, std::string(value ? value : ""));
}

// ===========================================================================
// Lists, rings and trees
// ===========================================================================
namespace {
// Adds the list-kind check to lookup. Every list entry point below goes through it before touching
// items.
int listLookup(int panel, int control, Ctrl *&c) {
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (!isList(*c)) return fail(UIE_BAD_TYPE, c->name + " is not a list");
    return 0;
}
// Valid indexes are 0..count-1, so any index fails on an empty list.
int checkIndex(Ctrl &c, int index) {
    if (index < 0 || index >= countOf(c))
        return fail(UIE_BAD_INDEX, c.name + ": item " + std::to_string(index) + " of " + std::to_string(countOf(c)));
    return 0;
}
} // namespace

int ClearListCtrl(int panel, int control) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    ProgramChange change;
    // No current row is set afterwards. Value and text reads then fail as empty until an item is
    // added.
    if (auto *r = ringOf(*c)) r->clear();
    else listOf(*c)->clear();
    return 0;
}

int InsertListItem(int panel, int control, int index, const std::string &label, int value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    // Here -1 and count both mean append, and anything outside -1..count fails instead of being
    // turned into an append as insertItem would.
    if (index < -1 || index > countOf(*c)) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    return insertItem(*c, index, label, value);
}

int InsertListItem(int panel, int control, int index, const std::string &label, const void *value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (index < -1 || index > countOf(*c)) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    return insertItem(*c, index, label, static_cast<qint64>(reinterpret_cast<std::intptr_t>(value)));
}

int DeleteListItem(int panel, int control, int index, int count) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    ProgramChange change;
    int n = countOf(*c);
    // A negative count deletes through the end, and a count past the end is cut at the end. For
    // example, with 5 items, index 1 and count 2 give last = 3, which removes items 2 and then 1.
    int last = count < 0 ? n : std::min(n, index + count);
    // Items are removed from the highest index down, so removing one does not shift the indexes
    // still to be removed.
    for (int i = last - 1; i >= index; --i) {
        if (auto *r = ringOf(*c)) r->removeItem(i);
        else delete listOf(*c)->takeItem(i);
    }
    return 0;
}

// The int is widened through intptr_t, so a negative value is kept as the same number and still
// matches items inserted with ints.
int ReplaceListItem(int panel, int control, int index, const std::string &label, int value) {
    return ReplaceListItem(panel, control, index, label,
                           reinterpret_cast<const void *>(static_cast<std::intptr_t>(value)));
}

int ReplaceListItem(int panel, int control, int index, const std::string &label, const void *value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    ProgramChange change;
    const qint64 v = static_cast<qint64>(reinterpret_cast<std::intptr_t>(value));
    // Only the text, the value and the stored bytes change. The check state, colour and icon of
    // the item stay as they were.
    if (auto *r = ringOf(*c)) {
        r->setItemText(index, toQ(label));
        r->setItemData(index, v, RoleValue);
        r->setItemData(index, QByteArray::fromStdString(label), RoleCp);
    } else {
        QListWidgetItem *item = listOf(*c)->item(index);
        item->setText(toQ(label));
        item->setData(RoleValue, v);
        item->setData(RoleCp, QByteArray::fromStdString(label));
    }
    return 0;
}

int GetNumListItems(int panel, int control, int &count) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    count = countOf(*c);
    return 0;
}

int GetCtrlIndex(int panel, int control, int &index) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    // An empty list gives -1 with success, unlike GetCtrlVal, which fails.
    index = currentIndex(*c);
    return 0;
}

int SetCtrlIndex(int panel, int control, int index) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    ProgramChange change;
    setCurrentIndex(*c, index);
    return 0;
}

int GetLabelFromIndex(int panel, int control, int index, std::string &label) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    label = itemLabel(*c, index);
    return 0;
}

int GetLabelLengthFromIndex(int panel, int control, int index, int &length) {
    std::string label;
    int s = GetLabelFromIndex(panel, control, index, label);
    // The length is counted in bytes of the stored code-page label.
    if (s >= 0) length = static_cast<int>(label.size());
    return s;
}

int GetValueFromIndex(int panel, int control, int index, int &value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    value = static_cast<int>(itemValue(*c, index));
    return 0;
}

int GetValueFromIndex(int panel, int control, int index, void *&value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    value = reinterpret_cast<void *>(static_cast<std::intptr_t>(itemValue(*c, index)));
    return 0;
}

int GetIndexFromValue(int panel, int control, int &index, int value) {
    return GetIndexFromValue(panel, control, index, reinterpret_cast<const void *>(static_cast<std::intptr_t>(value)));
}

int GetIndexFromValue(int panel, int control, int &index, const void *value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    const qint64 v = static_cast<qint64>(reinterpret_cast<std::intptr_t>(value));
    // The first matching item wins. On a miss, index is set to -1 before the failure is returned.
    for (int i = 0; i < countOf(*c); ++i)
        if (itemValue(*c, i) == v) {
            index = i;
            return 0;
        }
    index = -1;
    return fail(UIE_VALUE_NOT_FOUND);
}

int IsListItemChecked(int panel, int control, int index, int &checked) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    // Rings have no check boxes, so they are refused after the index check.
    if (!listOf(*c)) return fail(UIE_BAD_TYPE);
    checked = listOf(*c)->item(index)->checkState() == Qt::Checked ? 1 : 0;
    return 0;
}

int CheckListItem(int panel, int control, int index, int checked) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    auto *l = listOf(*c);
    if (!l) return fail(UIE_BAD_TYPE);
    ProgramChange change;
    // In single-choice mode, checking an item makes it the current row and unchecks every other
    // row. Unchecking falls through and clears just that item.
    if (c->singleChoice && checked) {
        setCurrentIndex(*c, index);
        return 0;
    }
    QListWidgetItem *item = l->item(index);
    // The checkable flag is added when a mode needs it and is never removed here. The state is set
    // either way.
    item->setFlags(item->flags() | (c->checkMode || c->singleChoice ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return 0;
}

int SetListItemAttribute(int panel, int control, int index, int attribute, int value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    ProgramChange change;
    if (attribute == ATTR_ITEM_COLOR || attribute == ATTR_TEXT_BGCOLOR) {
        // A coloured square in front of the label: legends show the colour
        // without hiding the highlight of the chosen item.
        QPixmap swatch(12, 12);
        // A 12 by 12 swatch filled with the colour, with a one-pixel black border drawn from 0 to
        // 11 so even a white swatch stays visible.
        swatch.fill(value == VAL_TRANSPARENT ? QColor(Qt::transparent) : toColor(value));
        if (value != VAL_TRANSPARENT) {
            QPainter painter(&swatch);
            painter.setPen(Qt::black);
            painter.drawRect(0, 0, 11, 11);
        }
        if (auto *r = ringOf(*c)) {
            // The colour number is stored beside the icon, because the icon alone cannot be read
            // back as a value. Transparent removes the icon but keeps the stored value.
            r->setItemData(index, value, RoleItemColor);
            r->setItemIcon(index, value == VAL_TRANSPARENT ? QIcon() : QIcon(swatch));
        } else {
            QListWidgetItem *item = listOf(*c)->item(index);
            item->setData(RoleItemColor, value);
            item->setIcon(value == VAL_TRANSPARENT ? QIcon() : QIcon(swatch));
        }
        return 0;
    }
    return fail(UIE_BAD_ATTRIBUTE);
}

int GetListItemAttribute(int panel, int control, int index, int attribute, int &value) {
    Ctrl *c;
    if (int s = listLookup(panel, control, c); s < 0) return s;
    if (int s = checkIndex(*c, index); s < 0) return s;
    if (attribute != ATTR_ITEM_COLOR && attribute != ATTR_TEXT_BGCOLOR) return fail(UIE_BAD_ATTRIBUTE);
    QVariant v = ringOf(*c) ? ringOf(*c)->itemData(index, RoleItemColor) : listOf(*c)->item(index)->data(RoleItemColor);
    // An item whose colour was never set reports VAL_TRANSPARENT.
    value = v.isValid() ? v.toInt() : VAL_TRANSPARENT;
    return 0;
}

