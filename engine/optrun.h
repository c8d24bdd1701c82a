// The optimiser's run over the school year: weeks 1 to 52 one after the
// other, each built into items, placed with two competing solutions and
// collected into a result buffer that replaces the stored lessons when the
// run completes. Locked lessons are kept where they are.
//
// The run has no window of its own. It takes its random source, where its
// progress goes and the abort flag from the caller: the settings panel's
// start callback passes the clock-seeded source, the progress panel (whose
// calls process pending events, so the planner can reach the abort button)
// and the flag the abort question sets; tests and benchmarks pass a fixed
// seed, a recorder and a flag of their own.
#pragma once

#include "engine/optprogress.h"
#include "engine/optrandom.h"

#include <vector>

// Unlocked lessons that a completed run removes without a new lesson in
// their stead: no week of the lesson gets a new lesson of its turn part to
// place. That is the case for a lesson of a modular course (its lessons are
// kept only when locked), one whose turn part or course is gone, and one
// whose hours plan, less the locked lessons, asks for nothing in its weeks.
// Lessons made anew and then left without a place are not counted: those
// depend on the run, these do not.
struct OptDroppedLessons {
    int lessons = 0;
    std::vector<int> courseIds;  // their courses, each once, in lesson-array order
};

// What the hours plans ask for that has no place in the year as it stands,
// for whatever reason (no room or time was found, the lesson was removed,
// the plan changed): the turn parts the not-allocated report lists, their
// missing hours as the report gives them, and the lessons missing. A week
// of a semester course counts the lessons its hours text asks for beyond
// the lessons there (at least one when its hours are not covered); a
// modular course counts its plan's lessons over the year the same way.
// Every turn part counted has at least one lesson counted.
struct OptUnplacedLessons {
    int lessons = 0;
    int hours = 0;
    int turnParts = 0;
};
// Recounts the scheduled units first, as the report does.
OptUnplacedLessons countUnplacedLessons();

enum OptRunStatus {
    OPT_RUN_COMPLETED = 0,    // the results replaced the stored lessons
    OPT_RUN_ABORTED = 1,      // the planner stopped it: the stored lessons stay
    OPT_RUN_BUFFER_FULL = 2,  // more lessons than the lesson array holds: the stored lessons stay
};

struct OptRunResult {
    int status = OPT_RUN_COMPLETED;
    int groupGapHours = 0;  // of the first week that had items (0 when none had)
    int tutorGapHours = 0;
    int lessonCount = 0;    // lessons the run found (also when they were not taken over)
    int lastWeek = 0;       // the last week worked on
    OptDroppedLessons dropped;  // what the run removed without a new place (completed runs only)
    OptUnplacedLessons unplaced;  // what has no place after the run (completed runs only)
};

// Before a run: the lessons a completed run over the year as it stands
// would remove without a new place. Asks, week by week, which turn parts
// would get new lessons by the rule the run builds its items with, without
// building them; places nothing, prints nothing and changes nothing.
OptDroppedLessons predictDroppedLessons();

// Runs weeks 1 to 52 while *abortRequested stays 0 (null: cannot be aborted);
// progress may be null. The caller marks the document modified, redraws and
// shows the finished message (or, for OPT_RUN_BUFFER_FULL, says why nothing
// changed). Returns the status.
int runOptimizer(OptRandomSource &random, OptProgressSink *progress, const volatile int *abortRequested,
                 OptRunResult *result);
