#include "engine/obligationsums.h"

#include "model/coursetree.h"
#include "model/records.h"

namespace {

// Calls visit(course, part, turn) for every turn of the tree, in tree order.
template <typename Visit>
void forEachTurn(Visit visit)
{
    for (int c = 0; c < courseMap.count; c++) {
        const Course *course = static_cast<const Course *>(courseMap.elements[c]);
        if (course == nullptr)
            continue;
        for (int p = 0; p < course->courseParts.count; p++) {
            const CoursePart *part = static_cast<const CoursePart *>(course->courseParts.elements[p]);
            if (part == nullptr)
                continue;
            for (int t = 0; t < part->turns.count; t++) {
                const Turn *turn = static_cast<const Turn *>(part->turns.elements[t]);
                if (turn != nullptr)
                    visit(*course, *part, *turn);
            }
        }
    }
}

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
    obligations = TutorObligations();
    if (getTutorById(tutorId) == nullptr)
        return -1;
    forEachTurn([&](const Course &course, const CoursePart &part, const Turn &turn) {
        int times = occurrences(turn.tutors, tutorId);
        if (times == 0)
            return;
        TutorObligationRow row;
        row.course = course.name.value_or("");
        row.type = getExecutionTypeName(part.type);
        row.turnParts = turn.turnParts.count;
        row.plan = formatDurStr(&part.dur_str);
        row.plannedHours = getTurnRequiredUnits(&turn) / 2;
        row.scheduledHours = getTurnScheduledUnits(&turn) / 2;
        row.fullyScheduled = countScheduledTurnParts(&turn) == turn.turnParts.count;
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
    forEachTurn([&](const Course &course, const CoursePart &part, const Turn &turn) {
        for (int i = 0; i < turn.turnParts.count; i++) {
            const TurnPart *turnPart = static_cast<const TurnPart *>(turn.turnParts.elements[i]);
            if (turnPart == nullptr)
                continue;
            int times = occurrences(turnPart->groups, groupId);
            for (int k = 0; k < times; k++) {
                GroupObligationRow row;
                row.course = course.name.value_or("");
                row.type = getExecutionTypeName(part.type);
                row.plan = formatDurStr(&part.dur_str);
                row.fullyScheduled = isTurnPartScheduled(turnPart) == 1;
                rows.push_back(row);
            }
        }
    });
    return 0;
}
