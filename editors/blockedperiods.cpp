#include "editors/blockedperiods.h"

#include <string>

#include "model/calendar.h"
#include "model/options.h"
#include "platform/msgformat.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "ui/closeguard.h"
#include "ui/datecheck.h"
#include "ui/dialogs.h"
#include "ui/langtexts.h"
#include "ui/letterloss.h"
#include "ui/resources.h"
#include "ui/weektable.h"
#include "ui/workspacecommands.h"

void updateDate(int panel, int dateControl, int weekLabelControl, int sliderControl, int day, int month)
{
    SetCtrlVal(panel, dateControl, formatDayMonth(day, month));
    // Today may be a day the school year's calendar does not hold (29.2.
    // when its February has 28 days); the slider then starts at week 1
    // rather than at no week at all.
    int week = getWeekOfDate(day, month);
    if (week < 1 || week > WEEKS_IN_YEAR)
        week = 1;
    updateWeekSlider(panel, weekLabelControl, sliderControl, week);
}

void markLessonCells(int panel, int table, const std::vector<LessonCells> &cells)
{
    for (const LessonCells &lesson : cells)
        paintEmptyCells(panel, table, lesson.day, lesson.firstUnit, lesson.count, occupiedColor);
}

void loadBlockEditor(const BlockEditorScreen &screen, const PeriodGridList *reservations,
                     const PeriodGridList *comments)
{
    loadBlockWeeks(screen.buffer, reservations, comments);
    int month = 0, day = 0, year = 0;
    GetTodayDate(month, day, year);
    const BlockPanelControls &c = screen.controls;
    updateDate(*screen.panel, c.date, c.weekLabel, c.weekSlider, day, month);
}

int shownBlockWeek(const BlockEditorScreen &screen)
{
    int week = 1;
    GetCtrlVal(*screen.panel, screen.controls.weekSlider, week);
    if (week < 1)
        return 1;
    return week > WEEKS_IN_YEAR ? WEEKS_IN_YEAR : week;
}

namespace {

WeekGrid *shownGrid(const BlockEditorScreen &screen)
{
    return blockWeek(screen.buffer, shownBlockWeek(screen));
}

// The table as it is now goes back into the shown week's grid.
void readShownWeek(const BlockEditorScreen &screen)
{
    readWeekGridFromTable(*screen.panel, screen.controls.table, shownGrid(screen));
}

LessonMask lessonsOfWeek(const BlockEditorScreen &screen, int week)
{
    return screen.lessonCells ? lessonMaskOf(screen.lessonCells(week)) : LessonMask{};
}

// The shown week's codes, notes and lesson marks in the table again.
void redrawShownWeek(const BlockEditorScreen &screen)
{
    const int week = shownBlockWeek(screen);
    showWeekGridInTable(*screen.panel, screen.controls.table, blockWeek(screen.buffer, week));
    if (screen.markLessons)
        screen.markLessons(*screen.panel, screen.controls.table, week);
}

// The week as it was when the mouse gesture began (its first click), so
// that going back from a rectangle or a double click undoes the whole
// gesture. Codes and held codes only: a paint changes no note.
struct GestureStart {
    const BlockWeekBuffer *buffer = nullptr;
    int week = 0;
    int codes[GRID_DAYS][GRID_UNITS] = {};
    BlockHeldCell held[GRID_DAYS][GRID_UNITS];
};
GestureStart gestureStart;

void rememberGestureStart(const BlockEditorScreen &screen, int week)
{
    gestureStart.buffer = screen.buffer;
    gestureStart.week = week;
    const WeekGrid *grid = blockWeek(screen.buffer, week);
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            gestureStart.codes[day][unit] = grid->codes[day][unit];
            gestureStart.held[day][unit] = screen.buffer->held[week - 1][day][unit];
        }
}

void undoGesture(const BlockEditorScreen &screen, int week)
{
    if (gestureStart.buffer != screen.buffer || gestureStart.week != week)
        return;
    WeekGrid *grid = blockWeek(screen.buffer, week);
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            grid->codes[day][unit] = gestureStart.codes[day][unit];
            screen.buffer->held[week - 1][day][unit] = gestureStart.held[day][unit];
        }
}

// The cells left open, a line for each day's run of units in a run of
// weeks; the first ones tell enough to find the rest.
std::string openCellLines(const std::vector<BlockOpenCell> &cells)
{
    std::vector<BlockOpenCell> closing;
    for (const BlockOpenCell &cell : cells)
        if (closesCell(cell.code))
            closing.push_back(cell);
    const std::vector<BlockOpenRun> runs = openRunsOf(closing);
    constexpr std::size_t NAMED = 12;
    std::string lines;
    for (std::size_t i = 0; i < runs.size() && i < NAMED; i++) {
        const BlockOpenRun &run = runs[i];
        const std::string &day = MAIN_FULL_DOW[run.day];
        const char *from = startTimeLabels[run.firstUnit];
        const char *to = endTimeLabels[run.firstUnit + run.unitCount - 1];
        const std::string line = run.firstWeek == run.lastWeek
                                     ? formatMessage(BLK_OPEN_IN_WEEK, run.firstWeek, day, from, to)
                                     : formatMessage(BLK_OPEN_IN_WEEKS, run.firstWeek, run.lastWeek, day, from, to);
        lines += (lines.empty() ? "" : "\n") + line;
    }
    if (runs.size() > NAMED)
        lines += "\n" + formatMessage(BLK_OPEN_MORE, static_cast<int>(runs.size() - NAMED));
    return lines;
}

// Enter and Escape both go back: nothing changes unless the planner
// chooses to go on.
bool goOnWithCellsOpen(const std::string &text)
{
    return GenericMessagePopup(WARNING_TITLE, text, BLK_GO_ON, BLK_GO_BACK, "", nullptr, 0, 2, 2) == 1;
}

}  // namespace

void showBlockWeek(const BlockEditorScreen &screen)
{
    const int panel = *screen.panel;
    const BlockPanelControls &c = screen.controls;
    const int week = shownBlockWeek(screen);
    showWeekGridInTable(panel, c.table, blockWeek(screen.buffer, week));
    if (screen.markLessons)
        screen.markLessons(panel, c.table, week);

    const int notes = *screen.notesMode ? 1 : 0;
    for (int control : c.dimmedInNotesMode)
        SetCtrlAttribute(panel, control, ATTR_DIMMED, notes);
    // Our tables carry the mode per cell: hot cells take typed notes,
    // normal ones leave the clicks to the painting.
    SetTableCellRangeAttribute(panel, c.table, MakeRect(1, 1, GRID_UNITS, GRID_DAYS), ATTR_CELL_MODE,
                               notes ? VAL_HOT : VAL_NORMAL);
    if (screen.afterShow)
        screen.afterShow();
    ProcessDrawEvents();
}

int confirmCellsLeftOpen(const BlockEditorScreen &screen)
{
    const std::vector<BlockOpenCell> untold = untoldOpenCells(screen.buffer);
    if (untold.empty())
        return 0;
    if (!goOnWithCellsOpen(formatMessage(BLK_LEFT_OPEN_STORE, closingCellCount(untold), openCellLines(untold))))
        return 1;
    markOpenCellsTold(screen.buffer);
    return 0;
}

int storeBlockEditor(const BlockEditorScreen &screen, PeriodGridList *reservations, PeriodGridList *comments)
{
    if (storeBlockWeeks(screen.buffer, reservations, comments) == 0)
        return 0;
    showMessage(ERROR_TITLE, RSV_CANNOT_INSERT);
    return -1;
}

int blockDateCallback(const BlockEditorScreen &screen, int event)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int panel = *screen.panel;
    const BlockPanelControls &c = screen.controls;
    std::string text;
    if (checkDateInput(panel, c.date, text) != 0)
        return 0;
    int week = weekOfDateInput(text);
    if (week < 1 || week > WEEKS_IN_YEAR) {
        showMessage(ERROR_TITLE, DTU_WRONG_WEEK);
        SetActiveCtrl(panel, c.date);
        return 0;
    }
    // The week left keeps what the table shows now.
    readShownWeek(screen);
    updateWeekSlider(panel, c.weekLabel, c.weekSlider, week);
    showBlockWeek(screen);
    return 0;
}

int blockWeekslideCallback(const BlockEditorScreen &screen, int event)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    const int panel = *screen.panel;
    const BlockPanelControls &c = screen.controls;
    // Every change of the table is already in the buffer: nothing to read.
    updateWeekSlider(panel, c.weekLabel, c.weekSlider, shownBlockWeek(screen));
    SetCtrlVal(panel, c.date, "");
    showBlockWeek(screen);
    return 0;
}

int blockTableCallback(const BlockEditorScreen &screen, int event, int eventData1, int eventData2)
{
    const bool click = event == EVENT_LEFT_CLICK || event == EVENT_LEFT_DOUBLE_CLICK || event == EVENT_RIGHT_CLICK ||
                       event == EVENT_RIGHT_DOUBLE_CLICK;
    if (event != EVENT_VAL_CHANGED && !click)
        return 0;
    // In notes mode a click only chooses the cell to type into.
    if (click && *screen.notesMode)
        return 0;
    const int panel = *screen.panel;
    // A note goes into the week's buffer as it is typed, and the week shown
    // may change long before OK: letters it cannot keep are told now, while
    // the note is still on screen to be changed.
    if (event == EVENT_VAL_CHANGED && *screen.notesMode && confirmTypedLetters(panel) != 0)
        return 0;
    if (event == EVENT_VAL_CHANGED) {
        readShownWeek(screen);
        noteUnconfirmedChange(panel);
        return 0;
    }
    const int code = screen.paintCode ? screen.paintCode() : GRID_BLOCKED;
    const WeekTableStroke stroke =
        planWeekTableMouse(panel, screen.controls.table, event, eventData1, eventData2, gridCodeToColor(code));
    if (stroke.cells.empty())
        return 0;
    const int week = shownBlockWeek(screen);
    if (stroke.startsGesture)
        rememberGestureStart(screen, week);
    std::vector<BlockCell> cells;
    for (const Point &cell : stroke.cells)
        cells.push_back(BlockCell{cell.x - 1, cell.y - 1});
    const BlockPaintPlan plan =
        planBlockPaint(screen.buffer, week, cells, colorToGridCode(stroke.color), lessonsOfWeek(screen, week));
    // A plain click may be the first of a double click, which a question
    // would swallow: what it left open is told when the gesture completes,
    // or at the latest when the editor stores.
    const int open = closingCellCount(plan.leftOpen);
    bool told = false;
    if (open > 0 && stroke.completesGesture) {
        if (!goOnWithCellsOpen(formatMessage(BLK_LEFT_OPEN_PAINT, open, openCellLines(plan.leftOpen)))) {
            undoGesture(screen, week);
            redrawShownWeek(screen);
            return 0;
        }
        told = true;
    }
    applyBlockPaint(screen.buffer, plan, told);
    redrawShownWeek(screen);
    noteUnconfirmedChange(panel);
    return 0;
}

int blockNotesCallback(const BlockEditorScreen &screen, int event)
{
    if (event != EVENT_VAL_CHANGED)
        return 0;
    int on = 0;
    GetCtrlVal(*screen.panel, screen.controls.notesCheckbox, on);
    *screen.notesMode = on ? 1 : 0;
    showBlockWeek(screen);
    return 0;
}

int blockDistChoiceCallback(const BlockEditorScreen &screen, int event)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int panel = *screen.panel;
    const BlockPanelControls &c = screen.controls;
    int choice = 0;
    GetCtrlIndex(panel, c.distChoice, choice);
    const int dimmed = choice == BLOCK_DIST_CHOSEN ? 0 : 1;
    SetCtrlAttribute(panel, c.distFrom, ATTR_DIMMED, dimmed);
    SetCtrlAttribute(panel, c.distTo, ATTR_DIMMED, dimmed);
    return 0;
}

namespace {

// A wrong typed range field: the message, and the focus back to the field.
void tellWrongField(const BlockEditorScreen &screen, int control, const BlockRange &range)
{
    const std::string &title = screen.distributeTitle ? *screen.distributeTitle : ERROR_TITLE;
    if (range.dateCode == DATE_WRONG_MONTH)
        showMessage(ERROR_TITLE, DTU_WRONG_MONTH);
    else if (range.dateCode == DATE_WRONG_DAY)
        showMessage(ERROR_TITLE, formatMessage(DTU_WRONG_DAY, daysInSchoolMonth(range.month)));
    else
        showMessage(title, DTU_WRONG_WEEK);
    SetActiveCtrl(*screen.panel, control);
}

}  // namespace

int blockDistributeCallback(const BlockEditorScreen &screen, int event)
{
    if (event != EVENT_COMMIT)
        return 0;
    const int panel = *screen.panel;
    const BlockPanelControls &c = screen.controls;
    int choice = 0;
    GetCtrlIndex(panel, c.distChoice, choice);
    std::string from, to;
    GetCtrlVal(panel, c.distFrom, from);
    GetCtrlVal(panel, c.distTo, to);
    BlockRange range;
    switch (blockDistributionRange(choice, from.c_str(), to.c_str(), &range)) {
    case BLOCK_RANGE_OK:
        break;
    case BLOCK_RANGE_BAD_FROM:
        tellWrongField(screen, c.distFrom, range);
        return 0;
    case BLOCK_RANGE_BAD_TO:
        tellWrongField(screen, c.distTo, range);
        return 0;
    case BLOCK_RANGE_BAD_SETTINGS:
        showMessage(ERROR_TITLE, BLK_BAD_SEMESTER_DATES);
        return 0;
    default:
        return 0;
    }
    if (range.first > range.last) {
        // Nothing to copy into: the planner would otherwise believe the
        // weeks were blocked.
        showMessage(screen.distributeTitle ? *screen.distributeTitle : ERROR_TITLE,
                    formatMessage(BLK_NO_WEEKS, range.first, range.last));
        return 0;
    }
    // The table and the shown week's grid agree after every step; the copy
    // is planned from the buffer, where the cells lessons keep open hold
    // the code painted onto them.
    readShownWeek(screen);
    const int week = shownBlockWeek(screen);
    const BlockCopyPlan plan = planBlockCopy(
        screen.buffer, week, range.first, range.last,
        screen.lessonCells ? LessonCellsOfWeek(screen.lessonCells) : LessonCellsOfWeek());
    const int open = closingCellCount(plan.leftOpen);
    if (open > 0 &&
        !goOnWithCellsOpen(formatMessage(BLK_LEFT_OPEN_COPY, week, range.first, range.last, plan.blockedCells, open,
                                         openCellLines(plan.leftOpen))))
        return 0;
    applyBlockCopy(screen.buffer, plan, true);
    // The shown week, when inside the range, shows what it received.
    redrawShownWeek(screen);
    noteUnconfirmedChange(panel);
    return 0;
}
