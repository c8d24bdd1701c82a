// How far the teaching of one tutor or one group has been placed: the rows of
// the obligations reports and the tutor's totals. The turn parts' scheduled
// units must be recounted first (recountScheduledUnits): these read them.
//
// Rows follow the course tree: courses by id, their parts by execution type,
// turns and turn parts in the order they were added. A turn that lists the
// tutor twice (or a turn part the group twice) gives two rows, as the tree
// says it twice.
#pragma once

#include <string>
#include <vector>

struct TutorObligationRow {
    std::string course;      // the course's name
    std::string type;        // the execution type of the course part
    int turnParts = 0;       // turn parts of the turn
    std::string plan;        // the part's hours plan in its text form
    int plannedHours = 0;    // required units of the turn / 2
    int scheduledHours = 0;  // scheduled units of the turn / 2
    bool fullyScheduled = false;  // every turn part placed (a turn without parts counts as placed)
};

struct TutorObligations {
    std::vector<TutorObligationRow> rows;
    int plannedTotal = 0;
    int scheduledTotal = 0;
};

struct GroupObligationRow {
    std::string course;
    std::string type;
    std::string plan;
    bool fullyScheduled = false;  // the turn part's placed units reach its required ones (above 0)
};

// 0, or -1 for an id that names no tutor / group (the result is left empty).
int collectTutorObligations(int tutorId, TutorObligations &obligations);
int collectGroupObligations(int groupId, std::vector<GroupObligationRow> &rows);
