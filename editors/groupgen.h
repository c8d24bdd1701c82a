// The group proposal of the group editor (GROUPS PROPOSE, GROUPS_GEN OK).
#pragma once

void registerGroupGenCallbacks();

int ProposeGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GroupGenConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GenSkupCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
