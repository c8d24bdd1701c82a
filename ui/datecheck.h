// The typed week or date fields: a week number 1..52, or day.month of the
// school year. A wrong entry is told to the planner and the focus goes back
// to the field, so the planner can correct it at once.
#pragma once

#include <string>

// Checks the text of `control`: 0 when it is a week or a date that exists,
// -1 after the message was shown. `text` receives what was typed.
int checkDateInput(int panel, int control, std::string &text);

// The week a checked text stands for: the number itself, or the week of the
// date (-1 for a date outside the school year's 52 weeks).
int weekOfDateInput(const std::string &text);

// Bound to the date and week fields of the editors; changes no data.
int CheckDateCallback(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

void registerDateCheckCallbacks();
