// The main window as a planner meets it: keys on the dialogs and the splash,
// where dialogs open, the window's layout at several sizes, the text of the
// lesson grid, cells with more lessons than they can list, and the time
// labels screen.
#include <algorithm>
#include <string>
#include <vector>

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "mainwinfixture.h"
#include "panelbox.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "panels/misc_screen.h"
#include "panels/time_labels.h"
#include "panels/urnik.h"
#include "platform/msgformat.h"
#include "platform/textconv.h"
#include "ui/filecommands.h"
#include "ui/langtexts.h"
#include "ui/miscscreen.h"
#include "ui/timelabels.h"
#include "ui/workspace.h"

namespace {

int visible(int panel, int control)
{
    int shown = 0;
    GetCtrlAttribute(panel, control, ATTR_VISIBLE, shown);
    return shown;
}

class MainWindow : public MainWindowTest {
protected:
    int choose(int item) { return uitest::chooseMenuItem(menuBar(), item); }
    void showView(int view) { ASSERT_EQ(uitest::chooseItem(workspacePanel, WORKSPACE_RING, view), 0); }
    static int drawnCount()
    {
        int drawn = 0;
        for (int i = 0; i < scheduleEntityCount; i++)
            drawn += scheduleEntityArray[i].drawn;
        return drawn;
    }
};

// The controls of the main window's top rows and its button column.
const int topControls[] = {WORKSPACE_RING,    WORKSPACE_ROOM,   WORKSPACE_TUTOR,  WORKSPACE_PROGRAM,
                           WORKSPACE_YEAR_2,  WORKSPACE_BRANCH, WORKSPACE_GROUP,  WORKSPACE_COURSE,
                           WORKSPACE_STUDENT, WORKSPACE_WEEKSLIDE, WORKSPACE_WEEK, WORKSPACE_DATE};
const int columnControls[] = {WORKSPACE_TOGGLEBUTTON, WORKSPACE_OBLIGATIONS, WORKSPACE_OPTIMIZE, WORKSPACE_SAVE,
                              WORKSPACE_LEGEND,       WORKSPACE_TEXTMSG,     WORKSPACE_QUIT};

}  // namespace

// At every width from the smallest the window allows to a wide screen, in
// every view mode: nothing overlaps, the day columns share the grid's width
// and the button column keeps its place at the right edge.
TEST_F(MainWindow, LayoutFollowsTheWindowsWidthWithoutOverlaps)
{
    struct Case {
        int width, height;
        const char *picture;  // nullptr: no picture
    } cases[] = {
        {900, 700, "main_window_900"},
        {1024, 768, nullptr},
        {1600, 1000, "main_window_1600"},
        {700, 400, nullptr},  // smaller than the window allows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        bool allowed = c.width >= 900 && c.height >= 520;
        EXPECT_EQ(uitest::resizeWindow(workspacePanel, c.width, c.height) == 0, allowed);
        Box area = panelBox(workspacePanel);
        EXPECT_GE(area.width, std::max(c.width, 900));
        EXPECT_GE(area.height, std::min(c.height, 520));
        for (int view = VIEW_ROOM; view <= VIEW_STUDENT; view++) {
            SCOPED_TRACE(view);
            showView(view);
            for (int top : topControls) {
                if (!visible(workspacePanel, top))
                    continue;
                Box a = ctrlBox(workspacePanel, top);
                EXPECT_LE(a.left + a.width, area.width);
                for (int column : columnControls)
                    EXPECT_FALSE(a.overlaps(ctrlBox(workspacePanel, column))) << top << " under " << column;
                for (int other : topControls)
                    if (other != top && visible(workspacePanel, other)) {
                        EXPECT_FALSE(a.overlaps(ctrlBox(workspacePanel, other))) << top << " and " << other;
                    }
            }
        }
        for (int column : columnControls) {
            Box a = ctrlBox(workspacePanel, column);
            EXPECT_LE(a.top + a.height, area.height) << column;
            for (int other : columnControls)
                if (other != column) {
                    EXPECT_FALSE(a.overlaps(ctrlBox(workspacePanel, other))) << column << " and " << other;
                }
        }
        Box grid = ctrlBox(workspacePanel, WORKSPACE_TABLE);
        Box toggle = ctrlBox(workspacePanel, WORKSPACE_TOGGLEBUTTON);
        EXPECT_EQ(area.width - (toggle.left + toggle.width), 10);  // the column keeps to the right edge
        Box quit = ctrlBox(workspacePanel, WORKSPACE_QUIT);
        EXPECT_EQ(area.height - (quit.top + quit.height), 10);      // and Exit to the bottom
        EXPECT_LT(grid.left + grid.width, toggle.left);
        int labels = 0, first = 0, widths = 0;
        GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_ROW_LABELS_WIDTH, labels);
        GetTableColumnAttribute(workspacePanel, WORKSPACE_TABLE, 1, ATTR_COLUMN_WIDTH, first);
        for (int day = 1; day <= GRID_DAYS; day++) {
            int width = 0;
            GetTableColumnAttribute(workspacePanel, WORKSPACE_TABLE, day, ATTR_COLUMN_WIDTH, width);
            EXPECT_NEAR(width, first, 1) << "day " << day;
            widths += width;
        }
        // No white band beside Saturday: the days take the grid's width
        // (less the frame and the vertical scroll bar).
        EXPECT_GT(labels + widths, grid.width - 30);
        EXPECT_LE(labels + widths, grid.width);
        if (c.picture != nullptr) {
            showView(VIEW_GROUP);
            EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot(c.picture)));
        }
    }
}

// A click leaves no current-cell frame or selection tint on the grid: its
// colours are the timetable's own.
TEST_F(MainWindow, ClickingTheGridLeavesNoHighlight)
{
    // Saturday 07:00 is empty in the sample's first room and week.
    ASSERT_EQ(cellColor(WORKSPACE_TABLE, 6, 1), VAL_TRANSPARENT);
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 6, 1), 0);
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 6, 2), 0);
    std::string picture = mainWindowScreenshot("main_window_after_click");
    ASSERT_TRUE(uitest::savePanelPng(workspacePanel, picture));
    QImage shot(QString::fromStdString(picture));
    ASSERT_FALSE(shot.isNull());

    Box grid = ctrlBox(workspacePanel, WORKSPACE_TABLE);
    int labels = 0, rowLabels = 0, left = 0, width = 0, height = 0;
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_COLUMN_LABELS_HEIGHT, labels);
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_ROW_LABELS_WIDTH, rowLabels);
    for (int day = 1; day < 6; day++) {
        GetTableColumnAttribute(workspacePanel, WORKSPACE_TABLE, day, ATTR_COLUMN_WIDTH, width);
        left += width;
    }
    GetTableColumnAttribute(workspacePanel, WORKSPACE_TABLE, 6, ATTR_COLUMN_WIDTH, width);
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 1, ATTR_ROW_HEIGHT, height);
    // The picture includes the menu bar above the panel's area.
    int menu = shot.height() - panelBox(workspacePanel).height;
    for (int row = 0; row < 2; row++) {
        SCOPED_TRACE(row);
        int x = grid.left + rowLabels + left + 4;  // inside the cell, clear of its frame and text
        int y = menu + grid.top + labels + row * height + 4;
        QColor seen = shot.pixelColor(x, y);
        EXPECT_EQ(seen, QColor(Qt::white)) << seen.name().toStdString();
        seen = shot.pixelColor(x + width / 2, y + height / 2 - 4);
        EXPECT_EQ(seen, QColor(Qt::white)) << seen.name().toStdString();
    }
}

// The window opens large enough to show the day from 07:00 to 16:00 in the
// detailed grid.
TEST_F(MainWindow, DefaultSizeShowsSevenToFour)
{
    int labels = 0, height = 0, rows = 0;
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_COLUMN_LABELS_HEIGHT, labels);
    GetCtrlAttribute(workspacePanel, WORKSPACE_TABLE, ATTR_HEIGHT, height);
    for (int row = 1; row <= 18; row++) {  // 07:00 to 16:00
        int rowHeight = 0;
        GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, row, ATTR_ROW_HEIGHT, rowHeight);
        rows += rowHeight;
    }
    EXPECT_LE(labels + rows, height);
    std::string last;
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 18, ATTR_LABEL_TEXT, last);
    EXPECT_EQ(last, "15:30 - 16:00");
}

// Every line of a lesson's text is shown whole from the top of its cell;
// what does not fit ends with an ellipsis. The sample's group view in week 1
// has headers that wrap beyond their cell.
TEST_F(MainWindow, LessonTextIsNeverCutMidLine)
{
    showView(VIEW_GROUP);
    ASSERT_GT(drawnCount(), 0);
    int cut = 0;
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lesson.drawn)
            continue;
        for (int k = 0; k < lesson.duration && lesson.units_in_day + k < GRID_UNITS; k++) {
            SCOPED_TRACE(std::to_string(lesson.id) + " cell " + std::to_string(k));
            std::string text = cp1250ToUtf8(cellText(WORKSPACE_TABLE, lesson.day + 1, lesson.units_in_day + 1 + k));
            uitest::CellTextShown shown = uitest::cellTextShown(workspacePanel, WORKSPACE_TABLE, lesson.day + 1,
                                                                lesson.units_in_day + 1 + k);
            if (text.empty())
                continue;
            ASSERT_FALSE(shown.lines.empty());
            EXPECT_LE(static_cast<int>(shown.lines.size()) * shown.lineSpacing,
                      std::max(shown.height, shown.lineSpacing));
            // The lines shown are the text's beginning, word for word.
            std::string joined;
            for (const std::string &line : shown.lines)
                joined += line;
            const std::string ellipsis = "\xE2\x80\xA6";
            bool elided = joined.size() >= 3 && joined.compare(joined.size() - 3, 3, ellipsis) == 0;
            if (elided) {
                joined.resize(joined.size() - 3);
                cut++;
            }
            auto squeeze = [](std::string s) {
                s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return ch == ' ' || ch == '\n'; }),
                        s.end());
                return s;
            };
            std::string all = squeeze(text), head = squeeze(joined);
            EXPECT_EQ(all.compare(0, head.size(), head), 0) << joined;
            if (!elided) {
                EXPECT_EQ(head, all);
            }
        }
    }
    EXPECT_TRUE(uitest::savePanelPng(workspacePanel, mainWindowScreenshot("main_window_group_week1")));
    RecordProperty("cells_with_ellipsis", cut);
}

// A cell whose list is full still shows that more lessons start there.
TEST_F(MainWindow, ACellWithMoreLessonsThanItListsSaysHowManyAreHidden)
{
    int room = 0;
    ASSERT_GE(GetCtrlVal(workspacePanel, WORKSPACE_ROOM, room), 0);
    const ScheduleEntity *model = nullptr;
    for (int i = 0; i < scheduleEntityCount && model == nullptr; i++)
        if (scheduleEntityArray[i].drawn)
            model = &scheduleEntityArray[i];
    ASSERT_NE(model, nullptr);
    const ScheduleEntity original = *model;
    for (int k = 0; k < MAX_CELL_SCHEDULES + 2; k++) {
        ScheduleEntity *copy = appendSchedule(scheduleEntityArray, scheduleEntityCount);
        ASSERT_NE(copy, nullptr);
        int id = copy->id;
        copyScheduleEntityData(copy, &original);
        copy->id = id;
        copy->room_id = room;
        copy->day = 5;
        copy->units_in_day = 26;
        copy->fromWeek = copy->toWeek = 1;
        copy->locked = 0;
    }
    refreshWorkspace();
    EXPECT_EQ(cellScheduleCount[5][26], MAX_CELL_SCHEDULES);
    EXPECT_EQ(cellHiddenCount[5][26], 2);
    std::string mark = formatMessage(MAIN_HIDDEN_LESSONS, 2);
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 27).compare(0, mark.size(), mark), 0);
    EXPECT_EQ(cellText(WORKSPACE_TABLE_2, 6, 27).compare(0, mark.size(), mark), 0);

    // Gone again with the lessons.
    scheduleEntityCount -= MAX_CELL_SCHEDULES + 2;
    refreshWorkspace();
    EXPECT_EQ(cellHiddenCount[5][26], 0);
    EXPECT_EQ(cellText(WORKSPACE_TABLE, 6, 27).find(mark), std::string::npos);
}

// Escape leaves a dialog as its Cancel does, never the main window. What
// was typed there is asked about first; "discard" then closes it.
TEST_F(MainWindow, EscapeClosesTheDialogsAsTheirCancel)
{
    int seats = defaultSeats;
    uitest::post([] {
        ASSERT_GT(miscPanel, 0);
        uitest::typeText(miscPanel, MISC_SCR_DEFAULT_NUM_SEATS, "77", false);
        uitest::answerNextGeneric(1);
        EXPECT_EQ(uitest::pressKey(miscPanel, MISC_SCR_DEFAULT_NUM_SEATS, KEY_ESCAPE), 0);
    });
    ASSERT_EQ(choose(MENUBAR_SETTINGS_MISC), 0);
    EXPECT_EQ(miscPanel, 0);
    EXPECT_EQ(defaultSeats, seats);

    ASSERT_EQ(choose(MENUBAR_SETTINGS_TIME_LABELS), 0);
    ASSERT_GT(timeLabelsPanel, 0);
    ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 1, 1, "x"), 0);
    uitest::answerNextGeneric(1);
    EXPECT_EQ(uitest::pressKey(timeLabelsPanel, 0, KEY_ESCAPE), 0);
    EXPECT_EQ(timeLabelsPanel, 0);
    EXPECT_STREQ(startTimeLabels[0], "07:00");
    int asked = 0;
    for (const uitest::PopupRecord &popup : uitest::popupLog())
        asked += popup.text == MAIN_DISCARD_CHANGES;
    EXPECT_EQ(asked, 2);
    uitest::clearPopupLog();

    // The lesson dialog, opened by a double click on an empty cell.
    int lessons = scheduleEntityCount;
    bool opened = false;
    uitest::post([&opened] {
        opened = schedulePanel > 0 && uitest::panelVisible(schedulePanel);
        EXPECT_EQ(uitest::pressKey(schedulePanel, 0, KEY_ESCAPE), 0);
    });
    ASSERT_EQ(uitest::clickCell(workspacePanel, WORKSPACE_TABLE, 6, 29, uitest::Button::Left, true), 0);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(uitest::panelVisible(schedulePanel));
    EXPECT_EQ(scheduleEntityCount, lessons);
    EXPECT_EQ(uitest::popupDepth(), 0);
    EXPECT_EQ(uitest::loopTimeouts(), 0);

    // The main window's close box is Exit: Escape there does nothing.
    setDocumentModified(1);
    EXPECT_EQ(uitest::pressKey(workspacePanel, 0, KEY_ESCAPE), 0);
    EXPECT_TRUE(uitest::popupLog().empty());
    EXPECT_TRUE(uitest::panelVisible(workspacePanel));
}

// Dialogs open over the main window, wherever it stands.
TEST_F(MainWindow, DialogsOpenOverTheMainWindow)
{
    SetPanelAttribute(workspacePanel, ATTR_LEFT, 200);
    SetPanelAttribute(workspacePanel, ATTR_TOP, 100);
    Box main = panelBox(workspacePanel);
    ASSERT_EQ(choose(MENUBAR_SETTINGS_TIME_LABELS), 0);
    ASSERT_GT(timeLabelsPanel, 0);
    Box dialog = panelBox(timeLabelsPanel);
    EXPECT_TRUE(dialog.overlaps(main));
    // Centred over the main window as far as the screen allows.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int expected = std::clamp(main.left + main.width / 2 - dialog.width / 2, screen.left(),
                              std::max(screen.left(), screen.right() + 1 - dialog.width));
    EXPECT_NEAR(dialog.left, expected, 20);
    uitest::commit(timeLabelsPanel, TIMELABELS_QUIT);
}

// The time labels screen shows all 30 units, and confirming it leaves the
// grid drawn with the new labels.
TEST_F(MainWindow, TimeLabelsShowEveryUnitAndTheGridStaysDrawn)
{
    int drawn = drawnCount();
    ASSERT_GT(drawn, 0);
    ASSERT_EQ(choose(MENUBAR_SETTINGS_TIME_LABELS), 0);
    ASSERT_GT(timeLabelsPanel, 0);
    int labels = 0, height = 0, rows = 0;
    GetCtrlAttribute(timeLabelsPanel, TIMELABELS_TABLE, ATTR_COLUMN_LABELS_HEIGHT, labels);
    GetCtrlAttribute(timeLabelsPanel, TIMELABELS_TABLE, ATTR_HEIGHT, height);
    for (int row = 1; row <= TIME_LABEL_UNITS; row++) {
        int rowHeight = 0;
        GetTableRowAttribute(timeLabelsPanel, TIMELABELS_TABLE, row, ATTR_ROW_HEIGHT, rowHeight);
        rows += rowHeight;
    }
    EXPECT_LE(labels + rows, height);
    Box table = ctrlBox(timeLabelsPanel, TIMELABELS_TABLE);
    Box panel = panelBox(timeLabelsPanel);
    for (int button : {TIMELABELS_DEFAULTS, TIMELABELS_CONFIRM, TIMELABELS_QUIT}) {
        Box b = ctrlBox(timeLabelsPanel, button);
        EXPECT_GE(b.top, table.top + table.height);
        EXPECT_LE(b.top + b.height, panel.height);
    }
    EXPECT_TRUE(uitest::savePanelPng(timeLabelsPanel, mainWindowScreenshot("time_labels_30_rows")));

    ASSERT_EQ(uitest::editCell(timeLabelsPanel, TIMELABELS_TABLE, 1, 3, "8h"), 0);
    ASSERT_EQ(uitest::commit(timeLabelsPanel, TIMELABELS_CONFIRM), 0);
    EXPECT_EQ(drawnCount(), drawn);
    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (lesson.drawn) {
            EXPECT_NE(cellColor(WORKSPACE_TABLE, lesson.day + 1, lesson.units_in_day + 1), VAL_TRANSPARENT);
        }
    }
    std::string row;
    GetTableRowAttribute(workspacePanel, WORKSPACE_TABLE, 3, ATTR_LABEL_TEXT, row);
    EXPECT_EQ(row, "8h - 08:30");
    setDefaultTimeLabels();
}

// The grids paint along a quick path (cached text layout, edges filled
// rather than stroked); what they show must be the plain path's pixels, in
// every view and compact-grid mode, for both grids.
TEST_F(MainWindow, TheGridsPaintTheSamePixelsAsThePlainPath)
{
    struct Case {
        int view, mode;
    };
    const Case cases[] = {{VIEW_GROUP, 0}, {VIEW_GROUP, 1}, {VIEW_ROOM, 0}, {VIEW_ROOM, 2}, {VIEW_TUTOR, 1}};
    const int savedMode = viewMode;
    int lessonViews = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view) + ", mode " + std::to_string(c.mode));
        viewMode = c.mode;
        showView(c.view);
        lessonViews += drawnCount() > 0;
        for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2}) {
            std::vector<unsigned> quick, plain;
            int quickWidth = 0, plainWidth = 0;
            // Twice along the quick path: the second paint comes from the caches.
            ASSERT_TRUE(uitest::renderControlPixels(workspacePanel, table, false, quick, quickWidth));
            ASSERT_TRUE(uitest::renderControlPixels(workspacePanel, table, false, quick, quickWidth));
            ASSERT_TRUE(uitest::renderControlPixels(workspacePanel, table, true, plain, plainWidth));
            ASSERT_EQ(quickWidth, plainWidth);
            ASSERT_EQ(quick.size(), plain.size());
            size_t differ = 0;
            for (size_t i = 0; i < quick.size(); i++)
                differ += quick[i] != plain[i];
            EXPECT_EQ(differ, 0u) << "table " << table;
        }
    }
    viewMode = savedMode;
    EXPECT_GT(lessonViews, 0);
}

// A change of the timetable shown repaints the grids' cells and leaves their
// headers and scroll bars alone: a redraw costs the cells' paint, which is
// what bench_refresh measures.
TEST_F(MainWindow, ANewWeekRepaintsTheCellsAndNotTheHeadersOrScrollBars)
{
    showView(VIEW_ROOM);
    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, 1), 0);
    ASSERT_GT(drawnCount(), 0);
    QCoreApplication::processEvents();
    for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2})
        uitest::countTablePaints(workspacePanel, table, true);

    ASSERT_EQ(uitest::setValueByUser(workspacePanel, WORKSPACE_WEEKSLIDE, 19), 0);
    ASSERT_EQ(drawnCount(), 0);
    QCoreApplication::processEvents();
    int shown = 0;
    for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2}) {
        SCOPED_TRACE(table);
        const uitest::TablePaints paints = uitest::countTablePaints(workspacePanel, table);
        if (visible(workspacePanel, table)) {  // one grid at a time: detailed or compact
            shown++;
            EXPECT_GT(paints.cells, 0);
        }
        EXPECT_EQ(paints.headers, 0);
        EXPECT_EQ(paints.scrollBars, 0);
    }
    EXPECT_EQ(shown, 1);
}

namespace {

class SplashKeys : public MainWindowTest {
protected:
    SplashKeys() { closeSplash = false; }
};

}  // namespace

// The splash goes on Escape, Enter, its close box or a click anywhere on it;
// other keys leave it.
TEST_F(SplashKeys, EscapeEnterCloseBoxAndClickSendItAway)
{
    struct Case {
        const char *name;
        std::function<int()> act;
        bool closes;
    } cases[] = {
        {"a letter", [] { return uitest::pressKey(splashPanel, 0, 'a'); }, false},
        {"Escape", [] { return uitest::pressKey(splashPanel, 0, KEY_ESCAPE); }, true},
        {"Enter", [] { return uitest::pressKey(splashPanel, 0, KEY_ENTER); }, true},
        {"close box", [] { return uitest::closeWindow(splashPanel); }, true},
        {"click", [] { return uitest::clickControl(splashPanel, SPLASH_PICTURE); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (splashPanel == 0) {
            ASSERT_EQ(showSplash(), 0);
        }
        ASSERT_GT(splashPanel, 0);
        EXPECT_EQ(c.act(), 0);
        EXPECT_EQ(splashPanel == 0, c.closes);
        EXPECT_EQ(uitest::popupDepth(), c.closes ? 0 : 1);
    }
    EXPECT_TRUE(uitest::panelVisible(workspacePanel));
}
