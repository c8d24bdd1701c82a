// The tutors: the tutor list (TUTOR_SEL, "izberi_izvajalec.uir", opened
// from the main window's Edit menu) with adding, opening and deleting, and
// the tutor editor (TUTOR, "izvajalec.uir") that changes one working copy
// of a tutor and writes it back only when the planner confirms. Its week
// table of blocked and wanted periods is the shared one of
// editors/blockedperiods.h.
#pragma once

#include "model/blockedit.h"
#include "model/records.h"

// The editor's state: the working copy, whether it is a new tutor (mode 1)
// or an existing one (mode 2), its 52 week grids and notes mode.
extern Tutor editedTutor;
extern int tutorEditMode;
extern BlockWeekBuffer tutorWeekBuffer;
extern int tutorNotesMode;

enum { TUTOR_EDIT_NEW = 1, TUTOR_EDIT_EXISTING = 2 };

// --- the list (editors/tutorlist.cpp)
// EDIT, DELETE and OBLIGATION of the list dimmed (1) or enabled (0).
void dimTutorSelButtons(int dim);
void SelectTutorCallback(int menuBar, int menuItem, void *callbackData, int panel);
int AddTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

// --- the editor (editors/tutoreditor.cpp)
// A new, empty tutor in the working copy, shown. 0; -1 when the tutor
// array is full (the planner was told, nothing written).
int startNewTutor();
// The working copy becomes a copy of the tutor with the id, shown. 0, or
// -1 when no tutor has it.
int openTutor(int tutorId);
void fillTutorScreen();
// 0 when the tutor was stored; 1 when a check refused it (the planner was
// told and the editor keeps what was typed).
int storeTutorScreen();
void refreshTutorWeekTable();
void markTutorLessonsInWeek(int panel, int table, int week);

int ConfirmTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int IzvajalecCallback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int AddNextTutorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditTutorDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditTutorWeekslideCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int TutorTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int TutorsNotesCheckboxCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int TutorBlockDistributionTypeCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                       int eventData2);
int TutorDistributeBlocksCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);

void registerTutorEditorCallbacks();
