// "config.ini" in the working directory keeps the path of the last document
// and the interface language between runs, as exactly two lines:
//   last_file=<path>
//   language=<number>
// Each line must begin with its key; what does not read keeps its default.
#pragma once

#include <string>

// The language used when none can be read.
constexpr int CONFIG_DEFAULT_LANGUAGE = 2;

// Reads the two lines into the destinations (either may be NULL).
// A file that cannot be opened: language 2, path unchanged, result the
// negative error of the open. Otherwise 1 when a file exists at the path
// read, else 0. A damaged file never fails the read: a first line that is
// missing, overlong or does not begin with "last_file=" leaves the path
// unchanged, a second line that is not "language=" and a usable number
// gives language 2; `damaged` (when given) is then 1, else 0.
int readConfig(const std::string &fileName, std::string *path, int *language, int *damaged = nullptr);
// Creates or empties the file and writes the two lines. 0, or a negative
// error when the file cannot be created or written.
int writeConfig(const std::string &fileName, const std::string &path, int language);
