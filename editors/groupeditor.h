// The group editor "skupine.uir" (GROUPS): the groups of one branch in a
// table, over a working copy of every group that only the editor's OK (or
// the buttons that deal students out, which confirm first) writes back. The
// group proposal "gen_skup.uir" (editors/groupgen.cpp), the students of a
// group (editors/studentsingroups.cpp) and the group's blocked periods
// (editors/groupblocks.cpp) open from it.
#pragma once

#include "model/groupstaging.h"

// The working copy, filled at each opening of the editor.
extern GroupStaging groupStaging;

// The branch chosen in the editor's rings when it is one real branch with
// staging slots; NULL for all branches (or a branch that is gone).
Branch *chosenGroupBranch();
// The staged group of the table's active row, with one branch chosen; NULL
// without.
Group *activeStagedGroup();

// The table for the rings' choice: editable rows of one branch, or a
// read-only list of the groups of every branch the ring lists.
void refreshGroupTable();
// STUDENTS and NOT_ALLOCATED for the chosen branch; dimmed with 0 without.
void updateGroupCounters();

// Tells the planner why groups could not be added (a GROUP_ refusal of
// model/groupstaging.h); nothing for GROUP_ROOM_OK.
void tellGroupRoomRefusal(int result);

// Writes the staging back after the question about letters the year cannot
// keep and the wrong-number warning (declining either changes nothing). 1
// when written, 0 when the planner declined.
int applyGroupChanges();

// Start-up and shut-down of the working copy and its list of deleted ids.
void prepareGroupStaging();
void releaseGroupStaging();

void registerGroupEditorCallbacks();

void SelectGroupsCallback(int menuBar, int menuItem, void *callbackData, int panel);
int GroupSelectBranchCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int GroupTableValueChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2);
int AddGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditGroupBlockCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ConfirmGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
