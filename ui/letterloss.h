// Letters the planner typed that the year cannot keep.
//
// Texts inside the program are Windows-1250: a Cyrillic or Greek letter
// typed into a field would be stored as '?'. Every editor and settings
// screen asks this before it reads its fields back on OK, so the planner
// learns which field would lose which letters while the text on screen is
// still whole, and chooses to change it or to keep it with '?'.
#pragma once

#include <string>

// Looks at every text the planner can type into on `panel` (and its tab
// pages). Returns 0 when nothing would be lost, or the planner chose to
// keep the texts with '?'; 1 when the planner chose to change them: the
// focus is then on the first such field and nothing may be stored.
int confirmTypedLetters(int panel);

// The same for the answer of a text prompt, which comes back with such
// letters kept as marks (see utf8ForDisplay): `field` names what was asked.
// 0 when nothing would be lost or the planner keeps the '?'; 1 when the
// planner chose to change the text.
int confirmPromptLetters(const std::string &field, const std::string &typed);
