// Editing the turn parts of one turn of the course screen's working copy:
// the state behind the turn editor (editors/turneditor) and every change it
// makes, without a window.
//
// The editor works on `editedTurn`, a copy of `sourceTurn` (ids included).
// confirmTurnEdit writes it back into the working copy; endTurnEdit without
// it drops every change, except that turn-part ids taken from the course
// screen's counter are not given back.
//
// A moved turn part leaves editedTurn at once and waits, with its edits, in
// the editor's move list until confirm puts it into its target turn, so a
// part edited before the move, or added while the editor is open, arrives as
// the planner left it. Its id stays, and its lessons follow it.
#pragma once

#include <vector>

#include "model/intlist.h"

struct CoursePart;
struct Group;
struct ScheduleEntity;
struct Turn;
struct TurnPart;

extern Turn *sourceTurn;
extern Turn *editedTurn;
// Id of the turn part chosen in the editor's list; -1 when none.
extern int selectedTurnPartId;
// The course screen's nextTurnPartId and deletedTurnPartIds.
extern int *turnPartIdCounter;
extern IntList *callerDeletedTurnPartIds;
// Turn parts deleted since the editor opened, each once.
extern IntList editorDeletedTurnPartIds;
// The turn parts moved since the editor opened and, at the same position,
// the id of the turn each goes to.
extern IntList movedTurnPartIds;
extern IntList moveTargetTurnIds;

// Starts editing a turn of the working copy. -1 for a NULL turn, counter or
// list, or a turn that belongs to no course part.
int beginTurnEdit(Turn *turn, int *counter, IntList *deletedIds);
// Frees the copy and the turn parts still waiting to move; lists emptied.
void endTurnEdit();
// Writes the editor's work back: the moved turn parts into their targets,
// the edited turn over the source turn, the deleted ids to the caller's list.
void confirmTurnEdit();
// The moves alone (step one of confirmTurnEdit).
void addGroupsToTurnParts();

TurnPart *getEditedTurnPart(int turnPartId);
// The turn with that id in the part, or NULL.
Turn *getTurnOfCoursePart(const CoursePart *part, int turnId);

// --- which groups the chosen turn part may teach
int isGroupUsedInOtherTurn(const CoursePart *part, int turnId, int groupId);
int isGroupUsedInOtherTurnPart(const Turn *turn, int turnPartId, int groupId);
// A group of one of the course's branches that no other turn of the part and
// no other turn part of this turn teaches.
int isGroupSelectable(const Group *group);

// --- changes to the chosen turn part (each -1 when none is chosen)
int selectGroupForTurnPart(int groupId);
int deselectGroupFromTurnPart(int groupId);
int deselectAllGroupsFromTurnPart();
int setTurnPartDisplayName(const char *name);  // an empty name clears it (the group names show)
int setTurnPartCustomStudents(int useCustom);
int setTurnPartActualStudents(int students);

// A new turn part with the counter's id at the end of the edited turn; NULL
// when the turn is full (MAX_TURN_PARTS_PER_TURN) or the id is taken.
TurnPart *addEditedTurnPart();
// Deletes the turn part from the edited turn and lists its id. -1 when absent.
int deleteEditedTurnPart(int turnPartId);

// --- moving a turn part to another turn of the same course part
// Every other turn of the source turn's part, in its order.
std::vector<const Turn *> otherTurnsOfPart();
// 1 when no tutor of the list is blocked then and none teaches another
// lesson at that time; the lessons of `movedTurnPartId` itself do not count.
int canMoveTurnPart(const ScheduleEntity *lesson, const IntList *tutorIds, int movedTurnPartId);
// canMoveTurnPart for every lesson of the turn part (of the edited course).
int canMoveTurnPartToTurn(int turnPartId, const IntList *tutorIds);
// Takes the turn part out of the edited turn and lists it for the target.
// -1 when either is unknown or the target is the edited turn.
int moveEditedTurnPart(int turnPartId, int targetTurnId);
