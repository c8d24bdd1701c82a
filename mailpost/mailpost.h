// Mailpost: hands one file to the user's mail composer as an attachment.
//
// Command line: Mailpost <attachment path> <subject> <body>. The composer
// opens with the file attached (and the subject and body, when given); the
// user addresses and sends the message there. Quorel starts this program for
// its send command with the path of the tutor's timetable and an empty
// subject and body; it can be run by hand as well.
//
// Exit status:
//   0   the composer was opened, or the user cancelled it, or the command
//       line did not hold exactly three arguments (the usage text is shown)
//   255 no composer launcher (xdg-email) could be started; "LoadLibrary
//       failed" is printed, as the program has always said of a missing
//       mail service
//   11  the attachment does not exist
//   12  the attachment cannot be read
//   2   any other failure of the launcher (bad arguments, no composer
//       configured, the launcher killed by a signal)
#pragma once

#include <string>

// Launcher exit codes (xdg-utils) and the program's statuses for them.
inline constexpr int MAILPOST_OK = 0;
inline constexpr int MAILPOST_NOT_AVAILABLE = -1;     // leaves the process as 255
inline constexpr int MAILPOST_FAILURE = 2;
inline constexpr int MAILPOST_ATTACHMENT_NOT_FOUND = 11;
inline constexpr int MAILPOST_ATTACHMENT_OPEN_FAILURE = 12;

// The program: the usage text and 0 unless argc is 4 (program + three
// arguments); else the result of sendWithMapi.
int mailpostMain(int argc, char **argv);

// Prints the usage text to standard output.
void printMailpostUsage();

// Opens the composer through xdg-email with the file attached; waits for the
// launcher and turns its exit code into a status above. An empty subject or
// body is left off the launcher's command line (it refuses empty options).
int sendWithMapi(const std::string &path, const std::string &subject, const std::string &body);

