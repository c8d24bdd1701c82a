/*
 * Builds the obligation report rows for one tutor or one group by walking the course tree with
 * visitors. Each turn naming the tutor, or each turn part naming the group, adds one row per
 * occurrence of the id. The tutor's rows are also summed into planned and scheduled totals. Both
 * functions clear their output first and return -1 for an unknown id.
 */
#include "engine/obligationsums.h"

#include "model/coursetree.h"
#include "model/records.h"

namespace {

// Counting repeats lets an id listed twice in a list give two rows.
int occurrences(const IntList &list, int value)
{
    int count = 0;
    for (int i = 0; i < list.count; i++)
        count += list.items[i] == value;
    return count;
}

}  // namespace

int collectTutorObligations(int tutorId, TutorObligations &obligations)
{
    // Reset even before the id check, so a failure leaves an empty result.
    obligations = TutorObligations();
    if (getTutorById(tutorId) == nullptr)
        return -1;
    visitTurns([&](const Turn *turn) {
        int times = occurrences(turn->tutors, tutorId);
        if (times == 0)
            return;
        const CoursePart *part = turn->coursePart;
        TutorObligationRow row;
        row.course = part->course->name.value_or("");
        row.type = getExecutionTypeName(part->type);
        row.turnParts = turn->turnParts.count;
        row.plan = formatDurStr(&part->dur_str);
        // Units are halved by integer division: 5 units give 2 hours.
        row.plannedHours = getTurnRequiredUnits(turn) / 2;
        row.scheduledHours = getTurnScheduledUnits(turn) / 2;
        row.fullyScheduled = countScheduledTurnParts(turn) == turn->turnParts.count;
        // Each occurrence adds the row again and adds to both totals again.
        for (int i = 0; i < times; i++) {
            obligations.rows.push_back(row);
            obligations.plannedTotal += row.plannedHours;
            obligations.scheduledTotal += row.scheduledHours;
        }
    });
    return 0;
}

int collectGroupObligations(int groupId, std::vector<GroupObligationRow> &rows)
{
    rows.clear();
    if (getGroupById(groupId) == nullptr)
        return -1;
    visitTurnParts([&](const TurnPart *turnPart) {
        const CoursePart *part = turnPart->turn->coursePart;
        int times = occurrences(turnPart->groups, groupId);
        for (int k = 0; k < times; k++) {
            GroupObligationRow row;
            row.course = part->course->name.value_or("");
            row.type = getExecutionTypeName(part->type);
            row.plan = formatDurStr(&part->dur_str);
            // The row is marked as fully placed only when isTurnPartScheduled returns exactly 1.
            row.fullyScheduled = isTurnPartScheduled(turnPart) == 1;
            rows.push_back(row);
        }
    });
    return 0;
}
