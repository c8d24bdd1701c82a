// "config.ini" in the working directory keeps the path of the last document
// and the interface language between runs, as exactly two lines:
//   last_file=<path>
//   language=<number>
// Lines are taken by position; the keys are written but not compared.
#pragma once

#include <string>

// The language used when none can be read.
constexpr int CONFIG_DEFAULT_LANGUAGE = 2;

// Reads the two lines into the destinations (either may be NULL).
// A file that cannot be opened: language 2, path unchanged, result the
// negative error of the open. Otherwise 1 when a file exists at the path
// read, else 0. A damaged file never fails the read: a missing or too short
// first line leaves the path unchanged, a second line without a usable
// number gives language 2.
int readConfig(const std::string &fileName, std::string *path, int *language);
// Creates or empties the file and writes the two lines. 0, or a negative
// error when the file cannot be created or written.
int writeConfig(const std::string &fileName, const std::string &path, int language);
