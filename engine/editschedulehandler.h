// Placing one lesson by hand: the editing state behind the lesson dialog and
// the path that checks and stores it.
//
// The dialog (ui/scheduledialog) shows and edits the working copy; the
// occupancy panel's quick insert stores a prepared lesson without showing
// it. Both end in commitScheduleEntity, which runs the checks in a fixed
// order, asks or tells the planner through the installed hooks, and stores
// the lesson in one of three ways:
//   mode 1  a new lesson;
//   mode 2  over the edited lesson;
//   mode 3  for the main window's week only, cutting that week out of the
//           edited lesson's weeks.
//
// The edited lesson is held by its id, not by a pointer or slot: the course
// screen can be opened from the dialog and delete lessons, which moves the
// later ones down the array. The id is resolved when the lesson is stored.
#pragma once

#include <optional>
#include <string>

#include "model/lessons.h"

struct TurnPart;

enum ScheduleEditMode {
    SCHEDULE_MODE_NEW = 1,
    SCHEDULE_MODE_EDIT = 2,
    SCHEDULE_MODE_EDIT_THIS_WEEK = 3,
};

enum OccupancyInsertMode {
    OCCUPANCY_INSERT_WHOLE = 1,    // a new lesson takes its course part's weeks
    OCCUPANCY_INSERT_PARTIAL = 2,  // a new lesson takes partialInsertFromWeek..partialInsertToWeek
};

// The working copy the dialog edits. Its id is the id the lesson carries
// (edit: the stored lesson's id; new: the next free id, taken again when
// the lesson is stored in case lessons were added meanwhile).
extern ScheduleEntity editedScheduleEntity;
extern int scheduleEditMode;
// Modes 2 and 3: id of the stored lesson being edited; mode 1: 0.
extern int scheduleEditTargetId;
// Mode 3: the main window's week when the edit began, the week cut out.
extern int scheduleEditWeek;
// The display name to give the turn part on storing; none leaves the turn
// part's own name alone (the quick insert has no name field).
extern std::optional<std::string> editedDisplayName;

// Sticky: set by whoever opens the occupancy panel or the not-allocated
// report's insert; it stays after the dialog closes. 0 (never set) acts as 1.
extern int occupancyInsertMode;
extern int partialInsertFromWeek;
extern int partialInsertToWeek;
void disableSchedulePartiallyInsertMode();
void enableSchedulePartiallyInsertMode(int fromWeek, int toWeek);

// How the engine talks to the planner and tells the window that the lessons
// changed. Keys are message-table keys ("WARNING_TITLE", "ESC_ROOM_RESERVED");
// the user-interface layer turns them into texts. Without hooks installed a
// question is answered "no" and a message is printed to standard output, so
// nothing is ever stored behind the planner's back.
struct ScheduleEditHooks {
    int (*askYesNo)(const char *titleKey, const char *messageKey) = nullptr;     // 1 yes, 0 no
    void (*showMessage)(const char *titleKey, const char *messageKey) = nullptr;
    // After a store: mark the document modified, wait cursor off, redraw.
    void (*lessonsChanged)() = nullptr;
};
// NULL restores the defaults.
void setScheduleEditHooks(const ScheduleEditHooks *hooks);

// Message keys of refusals the message table may not carry yet; the
// user-interface layer has a fall-back text for each.
inline constexpr const char *ESC_SCHEDULE_GONE_KEY = "ESC_SCHEDULE_GONE";
inline constexpr const char *ESC_TOO_MANY_SCHEDULES_KEY = "ESC_TOO_MANY_SCHEDULES";

// A new lesson (mode 1): a fresh working copy with the next free id, the
// arguments, and weeks and lock from the insert mode and the turn part
// (0 for course and turn part when none is known). The weeks: the partial
// range in partial-insert mode, else the turn part's course part's weeks,
// else 1 to 15. Locked when the turn part's course is modular, so that the
// optimiser keeps hand-placed lessons of modular courses.
void prepareScheduleEntityForNew(int courseId, int turnPartId, int roomId, int day, int startUnit, int duration);

// Editing the stored lesson `lessonId` in mode 2 or 3, mainWeek being the
// main window's week. -1 (nothing prepared) when the lesson does not exist,
// the mode is neither, or in mode 3 the week is not one of the lesson's.
int prepareScheduleEntityForEdit(int lessonId, int mode, int mainWeek);

// The planner chose a turn part: course and turn part follow it, the weeks
// and duration come from its hours plan entry covering mainWeek, and
// the lock from its course's type. A plan without an entry for that week
// (a modular course's single week-0 entry) leaves the duration as it was and
// gives the course part's weeks. Editing a stored lesson, choosing the turn
// part it already has changes nothing. -1 when no turn part has the id.
int chooseScheduleTurnPart(int turnPartId, int mainWeek);

// The conflict checks for the working copy's lesson moved to the given run:
// a run outside the day is told ("ESC_OUT_OF_BOUNDS") and refused; each
// other finding is asked, and the first "no" refuses. 1 accepted, 0 refused.
int checkScheduleConflicts(int day, int startUnit, int duration, int fromWeek, int toWeek);

// 1 when the turn part can take duration x (toWeek - fromWeek + 1) more
// units: its scheduled units (as last recounted) plus those stay within its
// required units, plus what the edited lesson already holds (mode 2: all its
// weeks; mode 3: the one week cut out). Else "ESC_TOO_MANY_HOURS" is told and
// 0 returned. No turn part: 1.
int checkTurnPartHours(const TurnPart *turnPart, int duration, int fromWeek, int toWeek);

// Checks and stores the working copy (the dialog has written its controls
// into it first; in mode 3 the last week is taken equal to the first).
// 1 when the dialog may close: the lesson was stored, or nothing but the
// week would change (mode 3) or nothing changed at all (mode 2), so there is
// nothing to store and the document is not marked modified (the conflict
// checks still run in mode 2, so OK on a lesson that clashes still asks).
// 0 when refused: nothing changed and the planner was told why.
int commitScheduleEntity();

// Delete-this-week on the grid: the lesson loses `week`. A one-week lesson
// is deleted; the first or last week is cut off; a week inside splits the
// lesson: it keeps its id and weeks up to week - 1, and a new lesson with
// the next id takes the weeks after. 0 done; -1 no such lesson or the week
// is not one of its weeks; -2 the split found the lesson array full
// (nothing changed).
int deleteScheduleThisWeek(int lessonId, int week);
