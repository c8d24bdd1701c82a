// The branches of the edited course, ADD_BRANCH of "dodaj_smer.uir", opened
// by the course screen's EDIT_BRANCHES. It edits a pending list only; OK
// writes it into the working copy, Cancel drops it.
#pragma once

#include <vector>

// The branch ids chosen so far, in order.
extern std::vector<int> pendingBranchIds;

// Refills both lists from the pending ids and the programme and year rings.
void fillBranchSelectList();

void registerCourseBranchDialogCallbacks();
int EditBranchesCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddBranchSelectCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int RemoveBranchCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddBranchConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
