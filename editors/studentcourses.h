// The courses of one student ("student_courses.uir"): the student's courses
// beside the courses that can still be added, narrowed by programme, year
// and branch. It edits a copy of the student's course list; OK hands the
// copy to the student (the students editor's working copy, so the year
// changes only when that editor is confirmed), Cancel drops it. Served by
// the students editor's loop, above it.
#pragma once

struct Student;

extern int studentCoursesPanel;

// 0, or -1 when the panel cannot be loaded (the loader has told the
// planner) or the dialog is open already.
int showStudentCoursesPanel(Student *student, int programId, int year, int branchId);
void fillStudentCoursesLists();
void closeStudentCoursesPanel();

void registerStudentCoursesCallbacks();

int StudentCoursesSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                   int eventData2);
int SelectStudentCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int RemoveStudentCourseCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
int ConfirmStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
int QuitStudentCoursesCallback(int panel, int control, int event, void *callbackData, int eventData1,
                               int eventData2);
