// Drawing the lessons of the current view into the two grids of WORKSPACE:
// the cell lists, the lesson blocks with their colours and lines, and the
// lesson texts.
#include <algorithm>
#include <cstdio>

#include "panels/workspace.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/options.h"
#include "model/records.h"
#include "platform/msgformat.h"
#include "platform/userint.h"
#include "ui/langtexts.h"
#include "ui/resources.h"
#include "ui/panelhandles.h"
#include "ui/workspace.h"

// Filled by addToCellSchedules and read when drawing. Only the first cellScheduleCount entries of
// each cell are valid.
ScheduleEntity *cellSchedules[GRID_DAYS][GRID_UNITS][MAX_CELL_SCHEDULES];
int cellScheduleCount[GRID_DAYS][GRID_UNITS];
// Lessons that a full cell list turned away. Reset together with the counts by
// clearCellScheduleCounts.
int cellHiddenCount[GRID_DAYS][GRID_UNITS];
// 0 means no lock picture is loaded, so locked lessons get no mark.
int lockBitmap = 0;

namespace {

// Checks only the start cell. A lesson whose duration runs past the last unit still counts as in
// the grid and is cut off when drawn.
bool lessonInGrid(const ScheduleEntity *lesson)
{
    return lesson->day >= 0 && lesson->day < GRID_DAYS && lesson->units_in_day >= 0 &&
           lesson->units_in_day < GRID_UNITS;
}

// Taken by value, so the caller's string is unchanged. Longer lines keep their first
// MAX_LESSON_LINE_LENGTH characters.
std::string cutLine(std::string line)
{
    if (line.size() > static_cast<size_t>(MAX_LESSON_LINE_LENGTH))
        line.resize(MAX_LESSON_LINE_LENGTH);
    return line;
}

// Writes a lesson's lines centred into its cells, one line per cell from the
// first cell down; cells beyond the grid's last row are left out.
void writeLinesToCells(int table, int column, int firstRow, const std::vector<std::string> &lines)
{
    for (size_t k = 0; k < lines.size(); k++) {
        int row = firstRow + static_cast<int>(k);
        // For example, a 12-line text starting at row 25 of a 30-row grid writes rows 25 to 30 and
        // drops the rest.
        if (row > GRID_UNITS)
            break;
        Point cell = MakePoint(column, row);
        SetTableCellAttribute(workspacePanel, table, cell, ATTR_CELL_JUSTIFY, VAL_CENTER_JUSTIFIED);
        SetTableCellVal(workspacePanel, table, cell, cutLine(lines[k]));
    }
}

}  // namespace

void clearCellScheduleCounts()
{
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            cellScheduleCount[day][unit] = 0;
            cellHiddenCount[day][unit] = 0;
        }
}

int addToCellSchedules(ScheduleEntity *lesson)
{
    // Null or off-grid lessons are refused before any array index is formed.
    if (lesson == nullptr || !lessonInGrid(lesson))
        return -1;
    int &count = cellScheduleCount[lesson->day][lesson->units_in_day];
    // A full list counts the lesson as hidden instead, so markHiddenLessons can report it in the
    // cell.
    if (count >= MAX_CELL_SCHEDULES) {
        std::printf("--- error: too many concurentschedules\n");
        cellHiddenCount[lesson->day][lesson->units_in_day]++;
        return -1;
    }
    cellSchedules[lesson->day][lesson->units_in_day][count++] = lesson;
    return 0;
}

void addIfInWeek(ScheduleEntity *lesson, int week)
{
    // Inclusive at both ends: a lesson of weeks 3 to 5 is listed for weeks 3, 4 and 5.
    if (lesson->fromWeek <= week && week <= lesson->toWeek)
        addToCellSchedules(lesson);
}

void drawCellSchedules()
{
    // Lessons are drawn in cell order, day by day and then unit by unit. A later lesson over the
    // same cells darkens them in drawScheduleEntity.
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++)
            for (int i = 0; i < cellScheduleCount[day][unit]; i++)
                drawScheduleEntity(cellSchedules[day][unit][i]);
    // Hidden marks come after all lessons so that they sit above the lesson texts already written.
    markHiddenLessons();
}

void markHiddenLessons()
{
    for (int day = 0; day < GRID_DAYS; day++)
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            if (cellHiddenCount[day][unit] == 0)
                continue;
            // The cell's own text stays below the mark: the planner sees
            // that more lessons start here than the grid can show.
            std::string mark = formatMessage(MAIN_HIDDEN_LESSONS, cellHiddenCount[day][unit]);
            Point cell = MakePoint(day + 1, unit + 1);
            // Both grids get the mark. A lock picture is turned back into a string cell first so
            // that it can take text.
            for (int table : {WORKSPACE_TABLE, WORKSPACE_TABLE_2}) {
                int type = VAL_CELL_STRING;
                GetTableCellAttribute(workspacePanel, table, cell, ATTR_CELL_TYPE, type);
                if (type == VAL_CELL_PICTURE)
                    SetTableCellAttribute(workspacePanel, table, cell, ATTR_CELL_TYPE, VAL_CELL_STRING);
                std::string text;
                GetTableCellVal(workspacePanel, table, cell, text);
                // An empty cell gets the mark alone; otherwise the combined text is cut to the
                // line limit.
                SetTableCellVal(workspacePanel, table, cell, text.empty() ? mark : cutLine(mark + "\n" + text));
            }
        }
}

void wrapGroupNames(const TurnPart *turnPart, std::vector<std::string> &lines, int firstLine, int width,
                    int extraLines, int chunksPerLineLess1)
{
    if (turnPart == nullptr || firstLine < 0)
        return;
    // Never more lines than a lesson can show, whatever the caller asks.
    int lastAllowed = std::min(firstLine + extraLines, MAX_LESSON_LINES);
    if (firstLine >= lastAllowed)
        return;
    // lineAt grows lines on demand, so firstLine may lie past the vector's end; any lines skipped
    // over become empty strings.
    auto lineAt = [&lines](int n) -> std::string & {
        if (static_cast<int>(lines.size()) <= n)
            lines.resize(n + 1);
        return lines[n];
    };
    int n = firstLine;
    lineAt(n).clear();
    std::string chunk;
    int joined = 0;
    // A non-empty display name replaces the group list. It goes in with a trailing newline, and
    // chunk stays empty.
    if (turnPart->display_name.has_value() && !turnPart->display_name->empty()) {
        lineAt(n) += *turnPart->display_name;
        lineAt(n) += '\n';
    } else {
        // Ids that name no group (left over by an import) are passed over.
        std::vector<const Group *> groups;
        for (int i = 0; i < turnPart->groups.count; i++) {
            const Group *group = getGroupById(turnPart->groups.items[i]);
            if (group != nullptr)
                groups.push_back(group);
        }
        for (size_t i = 0; i < groups.size(); i++) {
            std::string name = groups[i]->name;
            // A name longer than the width on its own starts its chunk
            // rather than leaving an empty line before it.
            if (!chunk.empty() && chunk.size() + name.size() > static_cast<size_t>(width)) {
                lineAt(n) += chunk;
                joined++;
                // After chunksPerLineLess1 + 1 chunks the line is full and a new line begins;
                // before that, chunks are separated by newlines inside one line. With 2, chunks
                // one and two end in a newline and chunk three closes the line.
                if (joined > chunksPerLineLess1) {
                    n++;
                    if (n >= lastAllowed)
                        break;  // nothing more can be shown
                    lineAt(n).clear();
                    joined = 0;
                } else {
                    lineAt(n) += '\n';
                }
                chunk.clear();
            }
            chunk += name;
            if (i + 1 < groups.size())
                chunk += ", ";
        }
    }
    // The last unfinished chunk goes on the current line unless the limit was reached. n then
    // counts the lines in use, and lines is cut to that count, dropping any later entries.
    if (n < lastAllowed) {
        lineAt(n) += chunk;
        n++;
    }
    if (n > lastAllowed)
        n = lastAllowed;
    lines.resize(n);
}

std::vector<std::string> formatScheduleLines(const ScheduleEntity *lesson)
{
    std::vector<std::string> lines;
    if (lesson == nullptr)
        return lines;
    const Course *course = getCourseById(lesson->course_id);
    const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
    const Turn *turn = turnPart != nullptr ? turnPart->turn : nullptr;
    const Room *room = getRoomById(roomArray, roomCount, lesson->room_id);

    // A lookup that finds nothing leaves its field empty between the commas, so the fields keep
    // their places. A lesson without a room, for example, ends in ", ".
    std::string header = course != nullptr ? course->name.value_or("") : std::string();
    header += ", ";
    if (turn != nullptr && turn->coursePart != nullptr)
        header += getExecutionTypeName(turn->coursePart->type);
    header += ", ";
    if (turn != nullptr)
        header += newTutorNamesText(turn->tutors.items, turn->tutors.count, lecturerMode == 1 ? 1 : 0);
    header += ", ";
    if (room != nullptr)
        header += room->name;
    lines.push_back(cutLine(header));
    // Group names take the lines after the header, one for each further cell of the lesson. A
    // 3-unit lesson gets at most 2 group lines, in chunks of up to 24 characters, three chunks per
    // line.
    wrapGroupNames(turnPart, lines, 1, 24, lesson->duration - 1, 2);
    for (std::string &line : lines)
        line = cutLine(line);
    return lines;
}

void drawScheduleEntity(ScheduleEntity *lesson)
{
    if (lesson == nullptr || !lessonInGrid(lesson))
        return;
    // drawn is set before any drawing, even for a lesson whose rows run past the grid.
    lesson->drawn = 1;
    int column = lesson->day + 1;
    int row = lesson->units_in_day + 1;
    // Rows past the grid are dropped: a 4-unit lesson starting at row 29 of 30 covers rows 29 and
    // 30.
    int lastRow = std::min(row + lesson->duration - 1, GRID_UNITS);

    // The line under the row above marks the block's top edge; row 1 has nothing above it.
    if (row > 1)
        SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, MakePoint(column, row - 1), ATTR_CELL_LINE_UNDER, 1);
    for (int r = row; r <= lastRow; r++) {
        Point cell = MakePoint(column, r);
        int color = VAL_TRANSPARENT;
        GetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, cell, ATTR_TEXT_BGCOLOR, color);
        // A second lesson over a cell darkens it; a lesson hides the
        // reservation colour underneath.
        int newColor = (color == occupiedColor || color == overOccupiedColor) ? overOccupiedColor : occupiedColor;
        SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, cell, ATTR_TEXT_BGCOLOR, newColor);
        // Only the block's last row keeps a line under it, which removes the half-hour lines
        // inside the block.
        SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE, cell, ATTR_CELL_LINE_UNDER, r == lastRow ? 1 : 0);
    }

    writeLinesToCells(WORKSPACE_TABLE, column, row, formatScheduleLines(lesson));

    // What the compact grid shows depends on viewMode. With 0, a locked lesson's start cell gets
    // the lock picture. With 1, it gets the group names from the first cell down. With 2, nothing
    // is added here. Any other value is reported on standard output.
    switch (viewMode) {
    case 0:
        if (lesson->locked && lockBitmap != 0) {
            Point cell = MakePoint(column, row);
            SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE_2, cell, ATTR_CELL_TYPE, VAL_CELL_PICTURE);
            SetTableCellPicture(workspacePanel, WORKSPACE_TABLE_2, cell, lockBitmap);
        }
        break;
    case 1: {
        std::vector<std::string> lines;
        const TurnPart *turnPart = getTurnPartOfCourse(lesson->course_id, lesson->turn_part_id);
        // There is no header here, so every unit of the duration can hold group names, one chunk
        // per line.
        wrapGroupNames(turnPart, lines, 0, 24, lesson->duration, 0);
        writeLinesToCells(WORKSPACE_TABLE_2, column, row, lines);
        break;
    }
    case 2:
        break;  // the notes are in the compact grid already
    default:
        std::printf("Internal error! Unknown view mode.");
        break;
    }
}

// A null grid does nothing. Absent or empty notes leave their cell as it was. A note first turns
// the cell back into a string cell, replacing any lock picture.
void showCellNotes(const WeekGrid *notes)
{
    if (notes == nullptr)
        return;
    for (int day = 0; day < GRID_DAYS; day++) {
        for (int unit = 0; unit < GRID_UNITS; unit++) {
            const GridNote &note = notes->notes[day][unit];
            if (!note.has_value() || note->empty())
                continue;
            Point cell = MakePoint(day + 1, unit + 1);
            SetTableCellAttribute(workspacePanel, WORKSPACE_TABLE_2, cell, ATTR_CELL_TYPE, VAL_CELL_STRING);
            SetTableCellVal(workspacePanel, WORKSPACE_TABLE_2, cell, cutLine(*note));
        }
    }
}

// Ids that name no group are passed over. Returns 1 as soon as one group of the branch is found,
// and 0 for a null or empty list.
int groupIdsHaveBranch(int branchId, const IntList *groupIds)
{
    if (groupIds == nullptr)
        return 0;
    for (int i = 0; i < groupIds->count; i++) {
        const Group *group = getGroupById(groupIds->items[i]);
        if (group != nullptr && group->branch_id == branchId)
            return 1;
    }
    return 0;
}
