// The branch editor "smeri.uir" (BRANCHES): the branches of one programme
// and year in a table, over a working copy of every branch that only the
// editor's OK writes back; and its programme chooser "izberi_program.uir"
// (PROGRAMSEL, editors/programchooser.cpp), which moves or copies the chosen
// branches to another programme and year.
#pragma once

#include <vector>

#include "model/branchstaging.h"

// The working copy, filled at each opening of the editor.
extern BranchStaging branchStaging;
// 0: the chooser moves the chosen branches; 1: it copies them.
extern int branchCopyMode;

// The table for the programme and year the rings show, and the buttons that
// only make sense for one real programme.
void refreshBranchTable();
// Every row of the table read back into its staged branch (by the id in
// column 6).
void storeBranchTable();
// Copies of `sourceIds` (ids above `highestIdBefore`) were just staged:
// they show the sources' names and codes as typed.
void branchesCopied(const std::vector<int> &sourceIds, int highestIdBefore);

// Tells the planner why branches could not be added (a BRANCH_ refusal of
// model/branchstaging.h); nothing for BRANCH_ROOM_OK.
void tellBranchRoomRefusal(int result);

// The chooser's programme list (programmes from entry 1) and the year list
// of the programme chosen in it.
void fillProgramSelList();
void fillProgramYearList();

// Start-up and shut-down of the working copy and its list of deleted ids.
void prepareBranchStaging();
void releaseBranchStaging();

void registerBranchEditorCallbacks();
void registerProgramChooserCallbacks();

void SelectBranchesCallback(int menuBar, int menuItem, void *callbackData, int panel);
int BranchSelectYearCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int BranchTableValueChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);
int NewBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int MoveCourseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SetNewProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CopyToProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ConfirmBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ProgramSelChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int ChooseProgramCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
