// The obligations reports: for one tutor every turn the tutor teaches with
// its planned and placed hours and the totals, for one group every turn part
// it attends; rows whose teaching is fully placed are highlighted. Both are
// modal: the opener waits in a nested loop until the planner closes them.
#pragma once

extern int tutorObligationsPanel;  // "obveznosti.uir" OBL_TUTOR while open, else 0
extern int groupObligationsPanel;  // "obv_skup.uir" OBL_GROUP while open, else 0

// Each shows its report and returns when it is closed: 1. -1 when the panel
// cannot be loaded or the id names no tutor / group (nothing is shown then).
// The caller recounts the placed units first.
int showTutorObligations(int tutorId);
int showGroupObligations(int groupId);
// Fill an open report's name, table (and the tutor's totals).
void fillTutorObligations(int panel, int tutorId);
void fillGroupObligations(int panel, int groupId);

void registerObligationCallbacks();
int ObligationsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int TutorObligationCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ObligationScreenQuitCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int ObveznostiCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int ObvSkupCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
