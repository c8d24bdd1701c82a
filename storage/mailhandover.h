// The file handed to Mailpost: one tutor's timetable, written for mail.
//
// States of the file at its final name, and what moves it:
//   1. absent, or a complete file of an earlier send (which an earlier
//      Mailpost, or the composer it opened, may still be reading);
//   2. writeMailFile writes a temporary file beside it, checking every
//      write, the flush and the close: on any failure the temporary is
//      removed and the final name keeps state 1;
//   3. the temporary is renamed over the final name in one step: a reader
//      of the old file keeps the old contents, a new reader sees the whole
//      new file, and nobody ever sees half a file under the final name.
// The file is left in place after the hand-over (the composer reads it
// later).
//
// Its content: a title line, an empty line, then the tutor's timetable
// (exportTutorDuzudoder), as Windows-1250 bytes with line feeds.
#pragma once

#include <string>
#include <vector>

#include "storage/csvexport.h"

// The name used when the translated name is unfit for a file name.
inline constexpr const char *MAIL_FILE_DEFAULT_NAME = "timetable.csv";
// The program that sends the file, found in the folder of the running
// program.
inline constexpr const char *MAILPOST_PROGRAM = "Mailpost";

// The translated file name when it is a plain name in the working folder;
// MAIL_FILE_DEFAULT_NAME when it is empty, "." or "..", or holds a '/', so a
// translation can never send the file outside that folder.
std::string mailFileName(const std::string &translated);

// Writes the file as described above. 0 when the complete file stands at
// `path`; -1 when the tutor does not exist or a step failed (then `error`,
// when given, says why, and whatever stood at `path` is unchanged).
int writeMailFile(const std::string &path, const std::string &title, int tutorId, const CsvTexts &texts,
                  std::string *error);

// Mailpost's argument vector: its name, the file's path, the subject and
// the body, each one argument exactly as given (no shell reads them).
std::vector<std::string> mailpostArguments(const std::string &path, const std::string &subject,
                                           const std::string &body);
