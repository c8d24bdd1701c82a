// Adding existing courses to the branch chosen in the course list:
// SMPLCRSSEL of "simplecoursesel.uir", opened by the list's ADDBRANCH. The
// planner ticks the courses; OK gives each the branch.
#pragma once

void registerBranchCourseDialogCallbacks();
int AddCourseAddToBranchCallback(int panel, int control, int event, void *callbackData, int eventData1,
                                 int eventData2);
int AddCoursesSelectCallback(int panel, int control, int event, void *callbackData, int eventData1,
                             int eventData2);
