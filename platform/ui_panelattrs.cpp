// Panel attributes; tab controls, text boxes and pictures.
#include "platform/textconv.h"
#include "platform/ui_internal.h"

#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>

using namespace ui;

namespace {
// Fails with a bad-handle error when the panel itself is missing and a bad-control error when only
// the control is, and also when the control's widget is gone.
int lookup(int panel, int control, Ctrl *&c) {
    c = findCtrl(panel, control);
    if (c && c->widget) return 0;
    return fail(findPanel(panel) ? UIE_BAD_CONTROL : UIE_BAD_HANDLE,
                "panel " + std::to_string(panel) + ", control " + std::to_string(control));
}
} // namespace

// ===========================================================================
// Tab control, text box, pictures
// ===========================================================================
int GetPanelHandleFromTabPage(int panel, int control, int pageIndex, int &pagePanel) {
    // pages holds one child panel handle per tab, in tab order.
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TAB) return fail(UIE_BAD_TYPE);
    if (pageIndex < 0 || pageIndex >= static_cast<int>(c->pages.size())) return fail(UIE_BAD_INDEX);
    pagePanel = c->pages[static_cast<std::size_t>(pageIndex)];
    return 0;
}

int GetActiveTabPage(int panel, int control, int &pageIndex) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TAB) return fail(UIE_BAD_TYPE);
    pageIndex = static_cast<QTabWidget *>(c->widget.data())->currentIndex();
    return 0;
}

// The switch is made as a program change, so handlers that check programChanging() ignore it.
int SetActiveTabPage(int panel, int control, int pageIndex) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TAB) return fail(UIE_BAD_TYPE);
    auto *tabs = static_cast<QTabWidget *>(c->widget.data());
    if (pageIndex < 0 || pageIndex >= tabs->count()) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    tabs->setCurrentIndex(pageIndex);
    return 0;
}

// An empty box still has one document block, so emptiness is tested first: "" gives 0 and "a\nb"
// gives 2.
int GetNumTextBoxLines(int panel, int control, int &count) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TEXTBOX) return fail(UIE_BAD_TYPE);
    auto *t = static_cast<QPlainTextEdit *>(c->widget.data());
    count = t->toPlainText().isEmpty() ? 0 : t->document()->blockCount();
    return 0;
}

// The line count is this file's own GetNumTextBoxLines, and lines are split on '\n' to match it;
// deleting index 1 of "a\nb\nc" rebuilds the text as "a\nc". The whole text is replaced and the
// cursor goes to the end.
int DeleteTextBoxLine(int panel, int control, int lineIndex) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TEXTBOX) return fail(UIE_BAD_TYPE);
    auto *t = static_cast<QPlainTextEdit *>(c->widget.data());
    int count = 0;
    GetNumTextBoxLines(panel, control, count);
    if (lineIndex < 0 || lineIndex >= count) return fail(UIE_BAD_INDEX);
    ProgramChange change;
    QStringList lines = t->toPlainText().split('\n');
    lines.removeAt(lineIndex);
    t->setPlainText(lines.join('\n'));
    t->moveCursor(QTextCursor::End);
    return 0;
}

// The text is inserted as given, with no line break added, so a caller that wants a new line must
// end the text with one.
int AppendTextBox(int panel, int control, const std::string &text) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_TEXTBOX) return fail(UIE_BAD_TYPE);
    ProgramChange change;
    auto *t = static_cast<QPlainTextEdit *>(c->widget.data());
    QTextCursor cursor(t->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toQ(text));
    t->moveCursor(QTextCursor::End);
    t->ensureCursorVisible();
    return 0;
}

// The path is read as UTF-8, and the picture is scaled once, to the label's current size, keeping
// its aspect ratio.
int DisplayImageFile(int panel, int control, const std::string &fileName) {
    Ctrl *c;
    if (int s = lookup(panel, control, c); s < 0) return s;
    if (c->kind != KIND_PICTURE) return fail(UIE_BAD_TYPE);
    QPixmap pix(QString::fromUtf8(fileName));
    if (pix.isNull()) return fail(UIE_IMAGE_FILE, pathForDisplay(fileName) + ": cannot read the image");
    auto *l = static_cast<QLabel *>(c->widget.data());
    l->setPixmap(pix.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return 0;
}

// ===========================================================================
// Panel attributes
// ===========================================================================
int SetPanelAttribute(int panel, int attribute, int value) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    ProgramChange change;
    QWidget *win = p->window;
    // Only a top-level panel has a bar widget, so for a child panel this height is 0.
    const int menuHeight = p->menuBarWidget ? p->menuBarWidget->sizeHint().height() : 0;
    switch (attribute) {
    case ATTR_LEFT:
    case ATTR_TOP: {
        QPoint at = win->pos();
        if (attribute == ATTR_LEFT) at.setX(value); else at.setY(value);
        win->move(at);
        p->positioned = true;
        return 0;
    }
    case ATTR_WIDTH:
    case ATTR_HEIGHT: {
        QSize size = p->area->size();
        // Sizes below 20 are raised to 20; only the area's named side changes.
        if (attribute == ATTR_WIDTH) size.setWidth(std::max(20, value)); else size.setHeight(std::max(20, value));
        // A child panel has only its area resized. A top-level window grows by the bar height: an
        // area of height 300 under a 22-pixel bar gives a window of 322, with the area starting at
        // 22.
        if (p->parent) {
            p->area->resize(size);
        } else {
            QSize windowSize(size.width(), size.height() + menuHeight);
            if (win->minimumSize() == win->maximumSize()) win->setFixedSize(windowSize);
            else win->resize(windowSize);
            p->area->setGeometry(0, menuHeight, size.width(), size.height());
        }
        // The new size is the one the controls' places are measured from.
        for (auto &[id, c] : p->ctrls) {
            if (!c.widget) continue;
            c.baseRect = c.widget->geometry();
            c.basePanelSize = size;
        }
        return 0;
    }
    case ATTR_VISIBLE:
        if (value) return DisplayPanel(panel);
        return HidePanel(panel);
    case ATTR_BACKCOLOR: {
        p->backColor = value;
        QPalette pal = p->area->palette();
        // VAL_TRANSPARENT takes the style's standard window colour; any other value is converted
        // as a colour.
        pal.setColor(QPalette::Window, value == VAL_TRANSPARENT ? win->style()->standardPalette().color(QPalette::Window)
                                                                : toColor(value));
        p->area->setPalette(pal);
        p->area->setAutoFillBackground(true);
        return 0;
    }
    default: return fail(UIE_BAD_ATTRIBUTE, "panel attribute " + std::to_string(attribute));
    }
}

// The title is stored for every panel, but only a top-level panel shows it in its window's title
// bar.
int SetPanelAttribute(int panel, int attribute, const std::string &value) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    if (attribute != ATTR_TITLE) return fail(UIE_BAD_ATTRIBUTE);
    p->title = value;
    if (!p->parent) p->window->setWindowTitle(toQ(value));
    return 0;
}

// A null pointer is taken as an empty title.
int SetPanelAttribute(int panel, int attribute, const char *value) {
    return SetPanelAttribute(panel, attribute, std::string(value ? value : ""));
}

// Left and top are the window's position, while width and height are the area's, so a menu bar's
// height is not counted.
int GetPanelAttribute(int panel, int attribute, int &value) {
    Panel *p = findPanel(panel);
    if (!p || !p->window) return fail(UIE_BAD_HANDLE);
    switch (attribute) {
    case ATTR_LEFT: value = p->window->x(); return 0;
    case ATTR_TOP: value = p->window->y(); return 0;
    case ATTR_WIDTH: value = p->area->width(); return 0;
    case ATTR_HEIGHT: value = p->area->height(); return 0;
    case ATTR_VISIBLE: value = p->window->isVisible() ? 1 : 0; return 0;
    // A negative stored colour is read back as VAL_TRANSPARENT.
    case ATTR_BACKCOLOR: value = p->backColor < 0 ? VAL_TRANSPARENT : p->backColor; return 0;
    case ATTR_MENU_BAR: value = p->menuBar; return 0;
    default: return fail(UIE_BAD_ATTRIBUTE);
    }
}

// Unlike the other panel getters, this needs no window: the title is read from the stored copy.
int GetPanelAttribute(int panel, int attribute, std::string &value) {
    Panel *p = findPanel(panel);
    if (!p) return fail(UIE_BAD_HANDLE);
    if (attribute != ATTR_TITLE) return fail(UIE_BAD_ATTRIBUTE);
    value = p->title;
    return 0;
}
