// Students into groups: the add-students dialog "dodaj_student.uir"
// (ADD_STUD), which chooses the members of one group by hand, and the group
// editor's four buttons that deal students out into groups or release them.
// Both change the student records at once and mark the document modified.
#pragma once

#include "model/intlist.h"

// Ids of the students chosen for the dialog's group while it is open.
extern IntList selectedStudents;
// The group whose members the dialog edits.
extern int currentGroupId;

// Start-up and shut-down of the dialog's list.
void createStudentSelection();
void discardStudentSelection();

// Both lists and the three numbers of the dialog for the group.
int refreshStudentSelList(int groupId);

// What the add-students dialog did to the students since the group editor
// opened or last confirmed: forgotten at those points (and when students are
// released, which acts at once); undone, as the rest of the editor's work,
// when the editor is cancelled. Returns the students restored.
void forgetMembershipUndo();
int undoMembershipChanges();

void registerStudentsInGroupsCallbacks();

int MapStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GroupSelectStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int ShowOnlyUnallocatedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int SelectStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeselectStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int SelectStudentsPopupCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int AddStudnetsConfirmCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int GroupAllStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int GroupBranchStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int ReleaseAllGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ReleaseBranchGroupsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
