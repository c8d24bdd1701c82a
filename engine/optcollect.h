// The two comparisons between the competing solutions of a week: which slot
// to rebuild next, and which slot's lessons the week keeps; and the result
// buffer the run collects the weeks' lessons into.
#pragma once

#include "engine/optweek.h"
#include "model/lessons.h"
#include "model/newid.h"

#include <unordered_map>
#include <vector>

// The slot to rebuild: fewer placed, then more tutor gaps, then more group
// gaps; slot 0 unless slot 1 is strictly worse.
int pickWorseSolution();
void copySolutionScore(SolutionScore *destination, const SolutionScore *source);

// The lessons the run has found so far, merged week by week: a lesson equal
// to one already there (course, turn part, room, day, start, duration,
// locked) whose weeks touch it widens that lesson instead of adding one.
// Holds at most SCHEDULE_CAPACITY lessons, like the lesson array it replaces.
struct OptResultBuffer {
    std::vector<ScheduleEntity> lessons;
    int count = 0;
    OptResultBuffer();
    void clear();
    // addOrMergeSchedule with an index by placement; the index of the lesson
    // that took it, or -1 (nothing changed) when the buffer is full.
    int addOrMerge(const ScheduleEntity &lesson);

    struct Placement {
        int course, turnPart, room, day, unit, duration, locked;
        bool operator==(const Placement &) const = default;
    };
    struct PlacementHash {
        std::size_t operator()(const Placement &p) const;
    };

private:
    // Buffer indices of the lessons with one placement, ascending.
    std::unordered_map<Placement, std::vector<int>, PlacementHash> byPlacement;
    // The ids of the lessons in the buffer: a new lesson takes the next by
    // the one rule (model/newid.h), as addOrMergeSchedule does.
    IdClaims ids;
};

void itemToScheduleEntity(ScheduleEntity *lesson, int item, int slot, int week);

// The better slot: more placed, then fewer group gaps, then fewer tutor gaps;
// slot 0 when neither placed anything.
int bestSolutionSlot();

// Keeps the lessons of the better slot (bestSolutionSlot) for the week. Gives
// the chosen slot's gap hours. 0, or -1 when the buffer is full (the lessons
// merged before that point stay in it).
int collectBestSolution(OptResultBuffer *buffer, int week, int *groupGapHours, int *tutorGapHours);
