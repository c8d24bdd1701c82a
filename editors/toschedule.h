// Inserting the turn parts of one turn of the course screen into the
// timetable: the course screen's INSERT applies the course (the document is
// changed from then on), then opens the occupancy panel for the turn's only
// turn part, or TO_SCH of "to_schedule.uir" to choose one of several.
// Lessons are stored through the occupancy panel and the lesson dialog.
#pragma once

// The turn whose turn parts TO_SCH lists: its id in the stored course's
// part shown (0 none), and its 0-based position there.
extern int toScheduleTurnId;
extern int toScheduleTurnIndex;
// 0-based position of the turn part to insert within the turn; -1 none.
extern int toScheduleTurnPartIndex;

// Prepares the occupancy panel for the chosen turn part in turn-part mode:
// whole-period inserts, its groups and tutors chosen, the turn's room, the
// part's weeks (the main window's week for a modular course). -1 when the
// turn part is gone.
int fillOccupancyForTurnPart();
// TO_SCH from the turn: tutors, course and execution type, one row per turn
// part coloured by whether it is fully scheduled; no row chosen.
void fillToScheduleTable();

void registerToScheduleCallbacks();
int ToScheduleCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int InsertTurnCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitToScheduleCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
