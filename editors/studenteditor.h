// The students editor "edit_stud.uir": the students of one year (or one
// branch of it) in a table, on a working copy of all students. Rows can be
// added, deleted (after a question), typed into and imported from a text
// file; the courses of a student open in their own dialog. OK writes the
// copy back and marks the document modified; Cancel leaves the year as it
// was. The editor runs in a nested loop and is loaded for each use.
#pragma once

extern int editStudentsPanel;

// 0 after the editor closed, -1 when the panel could not be loaded (the
// loader has told the planner) or the editor is open already.
int runStudentEditor();

void registerStudentEditorCallbacks();

void SelectStudentsCallback(int menuBar, int menuItem, void *callbackData, int panel);
int EditStudentSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int AddStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteStudentCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
int CSVImportStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
int ConfirmEditStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int StudentTableChangedCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int CloseEditStudentsCallback(int panel, int control, int event, void *callbackData, int eventData1,
                              int eventData2);
