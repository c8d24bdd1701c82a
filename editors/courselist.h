// The course list COURSE_SEL ("izberi_predmet.uir", handle courseSelPanel):
// the courses of the branch chosen in its programme, year and branch rings,
// in display order, with new, edit, delete, up and down. A popup served by
// the running loop; the course screen runs above it.
#pragma once

// Moves the course of the active row one row up (-1) or down (+1): the two
// courses swap their display order and the document is modified. Nothing at
// the top or the bottom.
void moveCourseRow(int direction);
// Deletes the course of the active row with all its lessons, after asking.
void deleteCourseRow();

void registerCourseListCallbacks();
void SelectCourseCallback(int menuBar, int menuItem, void *callbackData, int panel);
int CourseSelectorCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int AddCourseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int EditCourseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int CourseSelTableCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int MoveCourseCallback2(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int DeleteCourseCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
