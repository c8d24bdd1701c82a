// What the hours plans ask for that has no place in the open year, counted
// from the course tree and the lessons alone, for tests that check the
// optimiser's own count against it.
#pragma once

#include <algorithm>
#include <vector>

#include "model/coursetree.h"
#include "model/durationdetail.h"
#include "model/lessons.h"

struct UnplacedCount {
    int lessons = 0, hours = 0, turnParts = 0;
};

inline int wholeHourUnits(const ScheduleEntity &lesson)
{
    return lesson.duration + lesson.duration % 2;  // a lesson takes whole hours
}

// Per turn part: the hours its plan asks for against the hours of its
// lessons (as the report of lessons not placed lists them), and the
// lessons missing: a week (for a modular course, the year) whose hours are
// not covered lacks the plan's lessons beyond those there, at least one.
inline UnplacedCount countUnplacedFromTheYear()
{
    UnplacedCount u;
    visitTurnParts([&](TurnPart *turnPart) {
        const CoursePart *part = turnPart->turn->coursePart;
        std::vector<const ScheduleEntity *> lessons;
        for (int i = 0; i < scheduleEntityCount; i++)
            if (scheduleEntityArray[i].turn_part_id == turnPart->id)
                lessons.push_back(&scheduleEntityArray[i]);
        int required = 0, scheduled = 0, missing = 0;
        for (const ScheduleEntity *l : lessons)
            scheduled += wholeHourUnits(*l) * (l->toWeek - l->fromWeek + 1);
        if (part->course->type == MODULAR_COURSE) {
            const char *hours = part->dur_str.count > 0 ? part->dur_str.entries[0].hours : "";
            required = 2 * getHoursValue(hours);
            int there = 0;
            for (const ScheduleEntity *l : lessons)
                there += l->toWeek - l->fromWeek + 1;
            if (scheduled < required)
                missing = std::max(1, static_cast<int>(splitHoursText(hours).size()) - there);
        } else {
            for (int week = 1; week <= 52; week++) {
                const char *hours = getHoursTextForWeek(&part->dur_str, week);
                const int planned = 2 * getHoursValue(hours);
                required += planned;
                int units = 0, there = 0;
                for (const ScheduleEntity *l : lessons)
                    if (l->fromWeek <= week && week <= l->toWeek) {
                        units += wholeHourUnits(*l);
                        there++;
                    }
                if (units < planned)
                    missing += std::max(1, static_cast<int>(splitHoursText(hours).size()) - there);
            }
        }
        if (scheduled >= required)
            return;
        u.turnParts++;
        u.hours += required / 2 - scheduled / 2;
        u.lessons += std::max(1, missing);
    });
    return u;
}
