// The blocked periods of one group, "skupina_zas.uir" (GROUPBLOCK): the
// group editor opens it for the group of its active row and hands over its
// own working record, so the periods reach the document only with the group
// editor's OK. Loaded at each opening and discarded at each closing.
#pragma once

#include "editors/blockedperiods.h"
#include "model/records.h"

extern Group editedGroup;
extern BlockWeekBuffer groupWeekBuffer;
extern int groupNotesMode;
extern int groupBlockPanel;  // valid while the editor is open, else 0

// 0 when the popup is shown, -1 when the panel could not be loaded (the
// loader has told the planner). Only the record's period lists change, and
// only on OK.
int openGroupBlocksEditor(Group *group);
void closeGroupBlocksEditor();

// The shown week of the buffer in the table (no lesson marks).
void showGroupWeek();

void registerGroupBlocksCallbacks();

int ConfirmGroupBlockCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GroupBlockCancelCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GroupBlockTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditGroupDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditGroupWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int GroupsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int GroupBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2);
int GroupDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
