// The turn editor ADD_GROUP ("dodaj_skupina.uir"): the turn parts of one turn
// of the course screen's working copy, their groups, display names and
// student numbers; adding, deleting and moving turn parts (the turn chooser
// SEL_TURN, "sel_turn.uir"). Both panels are loaded per use and run in nested
// loops; the model of the editor is engine/turnedit.h.
#pragma once

#include <string>

struct IntList;
struct Turn;

// The loaded ADD_GROUP and SEL_TURN while they are open, else 0.
extern int addGroupPanel;
extern int selTurnPanel;

// Runs the editor for the turn; CONFIRM writes into the turn, new turn parts
// take ids from *counter and deleted ids are added to *deletedIds. -1 when
// the panel cannot be loaded (the loader has told the planner), else 0 once
// the editor has closed.
int openTurnEditor(Turn *turn, const std::string &tutorsText, int *counter, IntList *deletedIds);

// The list of turn parts, keeping the choice where it was (after a deletion
// the last turn part), and the whole editor from the working turn.
void fillTurnPartList();
void refreshTurnEditor();

void registerTurnEditorCallbacks();
int SelectGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeselectGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SelectAllGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeselectAllGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddTurnpartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteTurnpartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SelectTurnPartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int UseCustomStudNumCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ActualStudNumCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int MoveTurnpartCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddGroupConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int QuitAddGroupCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SelectTurnCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CancelSelectTurnCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
