#include "engine/occupancyrows.h"

#include <algorithm>
#include <unordered_map>

#include "model/calendar.h"
#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"
#include "model/zmo.h"

namespace {

void resetRows(OccupancyRows &rows, std::size_t count)
{
    rows.ids.clear();
    rows.ids.reserve(count);
    rows.cells.assign(count, std::array<int, GRID_UNITS>{});
    rows.skipped = 0;
}

// A lesson in a cell: the first makes it taught, any further one an overlap,
// whether or not the lessons share a week of the range.
void markLesson(std::array<int, GRID_UNITS> &cells, const ScheduleEntity &lesson)
{
    int first = std::max(lesson.units_in_day, 0);
    int last = std::min(lesson.units_in_day + lesson.duration - 1, GRID_UNITS - 1);
    for (int unit = first; unit <= last; unit++) {
        int &cell = cells[unit];
        cell = (cell == OCCUPANCY_LESSON || cell == OCCUPANCY_OVERLAP) ? OCCUPANCY_OVERLAP : OCCUPANCY_LESSON;
    }
}

bool lessonInRange(const ScheduleEntity &lesson, int day, int fromWeek, int toWeek)
{
    return lesson.day == day && rangesOverlap(lesson.fromWeek, lesson.toWeek, fromWeek, toWeek);
}

// Every period of the list that overlaps the weeks, in list order, lays its
// codes of the day over the cells: `overlay` gives a cell's new state from
// its state and the period's code.
template <typename Overlay>
void overlayPeriods(std::array<int, GRID_UNITS> &cells, const PeriodGridList &periods, int day, int fromWeek,
                    int toWeek, Overlay overlay)
{
    for (int p = 0; p < periods.count && p < static_cast<int>(periods.items.size()); p++) {
        const PeriodGrid &period = periods.items[p];
        if (!rangesOverlap(period.fromWeek, period.toWeek, fromWeek, toWeek))
            continue;
        for (int unit = 0; unit < GRID_UNITS; unit++)
            cells[unit] = overlay(cells[unit], period.grid.codes[day][unit]);
    }
}

}  // namespace

std::vector<int> sortTutorsForView()
{
    std::vector<int> order(static_cast<std::size_t>(std::max(tutorCount, 0)));
    for (std::size_t i = 0; i < order.size(); i++)
        order[i] = static_cast<int>(i);
    // A stable sort gives the same order as swapping neighbours only when the
    // first is greater, and stays fast for a full tutor array.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        const Tutor &ta = tutorArray[a];
        const Tutor &tb = tutorArray[b];
        int bySurname = zmoStrCmp(ta.surname, tb.surname);
        if (bySurname != 0)
            return bySurname < 0;
        return zmoStrCmp(ta.name, tb.name) < 0;
    });
    return order;
}

int findSortedTutorRow(const std::vector<int> &order, int tutorId)
{
    for (std::size_t row = 0; row < order.size(); row++)
        if (tutorArray[order[row]].id == tutorId)
            return static_cast<int>(row);
    return -1;
}

int findRoomRow(int roomId)
{
    return getRoomIndexFromId(roomArray, roomCount, roomId);
}

void computeTutorOccupancy(int day, int fromWeek, int toWeek, OccupancyRows &rows)
{
    std::vector<int> order = sortTutorsForView();
    resetRows(rows, order.size());
    std::unordered_map<int, int> rowOfTutor;
    for (std::size_t row = 0; row < order.size(); row++) {
        const Tutor &tutor = tutorArray[order[row]];
        rows.ids.push_back(tutor.id);
        rowOfTutor.emplace(tutor.id, static_cast<int>(row));  // a duplicate id keeps its first row
        if (day < 0 || day >= GRID_DAYS)
            continue;
        // Blocked wins over wanted wherever periods of the range overlap.
        overlayPeriods(rows.cells[row], tutor.reservations, day, fromWeek, toWeek, [](int cell, int code) -> int {
            if (code == GRID_BLOCKED)
                return GRID_BLOCKED;
            return code == GRID_WANTED && cell != GRID_BLOCKED ? GRID_WANTED : cell;
        });
    }

    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lessonInRange(lesson, day, fromWeek, toWeek))
            continue;
        const TurnPart *turnPart = getTurnPartOfCourse(lesson.course_id, lesson.turn_part_id);
        if (turnPart == nullptr || turnPart->turn == nullptr) {
            rows.skipped++;
            continue;
        }
        const IntList &tutors = turnPart->turn->tutors;
        for (int t = 0; t < tutors.count; t++) {
            auto found = rowOfTutor.find(tutors.items[t]);
            if (found != rowOfTutor.end())  // tutors not in the array are passed over
                markLesson(rows.cells[found->second], lesson);
        }
    }
}

void computeRoomOccupancy(int day, int fromWeek, int toWeek, OccupancyRows &rows)
{
    resetRows(rows, static_cast<std::size_t>(std::max(roomCount, 0)));
    std::unordered_map<int, int> rowOfRoom;
    for (int row = 0; row < roomCount; row++) {
        const Room &room = roomArray[row];
        rows.ids.push_back(room.id);
        rowOfRoom.emplace(room.id, row);
        if (day < 0 || day >= GRID_DAYS)
            continue;
        // Later periods over earlier ones.
        overlayPeriods(rows.cells[row], room.reservations, day, fromWeek, toWeek,
                       [](int cell, int code) -> int { return code != GRID_FREE ? code : cell; });
    }

    for (int i = 0; i < scheduleEntityCount; i++) {
        const ScheduleEntity &lesson = scheduleEntityArray[i];
        if (!lessonInRange(lesson, day, fromWeek, toWeek))
            continue;
        auto found = rowOfRoom.find(lesson.room_id);
        if (found == rowOfRoom.end()) {
            rows.skipped++;
            continue;
        }
        markLesson(rows.cells[found->second], lesson);
    }
}
