// Gives a turn part's course part another hours plan and weeks.
#pragma once

#include "model/coursetree.h"
#include "model/durationdetail.h"

inline void setPartPlan(TurnPart *tp, const char *hours, int fromWeek, int toWeek)
{
    CoursePart *part = tp->turn->coursePart;
    freeDurationDetail(&part->dur_str);
    initDurationDetail(&part->dur_str);
    parseDurStr(&part->dur_str, hours);
    part->fromWeek = fromWeek;
    part->toWeek = toWeek;
}
