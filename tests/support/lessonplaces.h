// Where every stored lesson stands, as the move and swap tests compare it.
#pragma once

#include <vector>

#include "model/lessons.h"

// id, first week, last week, day, start of every stored lesson.
inline std::vector<std::vector<int>> lessonPlaces()
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < scheduleEntityCount; ++i) {
        const ScheduleEntity &s = scheduleEntityArray[i];
        rows.push_back({s.id, s.fromWeek, s.toWeek, s.day, s.units_in_day});
    }
    return rows;
}
