// File > Send: mails the timetable of the tutor shown.
//
// The tutor's timetable is written into a file in the working folder
// (storage/mailhandover.h) and Mailpost is started beside the running
// program with the file's full path and an empty subject and body; Quorel
// does not wait for it and learns nothing of how the mail went. A file that
// cannot be written, or a Mailpost that cannot be started, is told to the
// planner, and nothing is started after a failed write.
#pragma once

#include <string>

#include "platform/toolbox.h"

// The folder Mailpost is started from; "" (the default) is the folder of the
// running program. Tests point it at a stub.
extern std::string mailpostFolder;

// The full path of the mailed file in the working folder.
std::string getDuzudoderTempFilePath();
// The title line for the view shown: the room's name, the tutor's first
// name and surname, the group word and the group's name, or the course's
// name; "" for any other view or when the view's list holds nothing.
std::string getDuzudoderTitleText();
// Writes the file for the tutor selected in the main window. 0, or -1 with
// the reason in `error`.
int writeDuzudoderCsvFile(std::string *error);
// Starts Mailpost; 0 when it was started. `ended` hears its exit status.
int launchMailpost(const std::string &path, const std::string &subject, const std::string &body,
                   ProgramEnded ended = {});

void MailpostCallback(int menuBar, int menuItem, void *callbackData, int panel);

void registerMailCallbacks();
