// The turn parts whose lessons do not yet cover their hours plan, and the
// weeks in which hours are missing: what the not-allocated report lists and
// where its insert starts. Hours here are units divided by 2.
#pragma once

#include <string>
#include <vector>

struct TurnPart;

// Hours the turn part's hours-plan entry holding the week asks for; 0 when
// no entry holds it (so a modular course's single week-0 entry plans 0 in
// every week 1 to 52).
int getPlannedHours(const TurnPart *turnPart, int week);
// The turn part's lessons whose weeks hold the week, each counted with its
// duration rounded up to an even number of units; the sum in hours.
int countScheduledHours(const TurnPart *turnPart, int week);

// The next run of missing hours from startWeek on: its start is the first
// week at which the planned hours, summed from startWeek, exceed the
// scheduled hours summed the same way (so a surplus of earlier weeks makes up
// for later ones); it goes on through the following weeks whose own
// planned-minus-scheduled hours equal that deficit, to week 52 at the latest.
// The deficit with *first and *last set, or 0 with both set to 0.
int findUnallocatedRun(const TurnPart *turnPart, int startWeek, int *first, int *last);
int findFirstUnallocatedRun(const TurnPart *turnPart, int *first, int *last);

// "1 - 10 (1), 11 - 15 (2)": every run with its deficit, a one-week run as
// "3 (1)"; empty when no week lacks hours.
std::string formatUnallocatedWeeks(const TurnPart *turnPart);
// "course, execution type, tutors" (tutors with first names in that tutor
// mode).
std::string formatTurnPartLabel(const TurnPart *turnPart);

struct UnallocatedRow {
    int turnPartId = 0;
    std::string label;
    int requiredHours = 0;
    int scheduledHours = 0;
    std::string weeks;  // "-" for a modular course
};
// Every turn part (course, part, turn and turn part order) whose scheduled
// units, as last recounted, are below its required units.
std::vector<UnallocatedRow> collectUnallocatedTurnParts();

// The weeks an insert of the turn part starts with: its first run of missing
// hours; without one, the main window's week for a modular course, else the
// course part's weeks. Always 1 <= *first <= *last <= 52. -1 for no turn part.
int getUnallocatedInsertWeeks(const TurnPart *turnPart, int mainWeek, int *first, int *last);
