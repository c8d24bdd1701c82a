// Letters the planner typed that the year cannot keep.
//
// Texts inside the program are Windows-1250: a Cyrillic or Greek letter
// typed into a field would be stored as '?'. Every editor and settings
// screen asks this before it reads its fields back on OK, so the planner
// learns which field would lose which letters while the text on screen is
// still whole, and chooses to change it or to keep it with '?'.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/typedtexts.h"
#include "platform/userint.h"

// Looks at every text the planner can type into on `panel` (and its tab
// pages). Returns 0 when nothing would be lost, or the planner chose to
// keep the texts with '?'; 1 when the planner chose to change them: the
// focus is then on the first such field and nothing may be stored.
int confirmTypedLetters(int panel);
// The same, also naming `elsewhere`: texts the working copy holds as typed
// that the screen does not show now (see typedElsewhere).
int confirmTypedLetters(int panel, const std::vector<TypedLetterLoss> &elsewhere);

// Rows of a working copy that a redraw may replace. A row read back keeps
// what the planner typed in `typed` (keyed by record id and column) while
// the record's field takes what it can store; a redraw shows it as typed.
// `width`: the field keeps at most that many bytes (0: no limit).
void readTypedCell(int panel, int table, Point cell, TypedTexts &typed, int record, std::string &field,
                   std::size_t width = 0);
template <std::size_t N>
void readTypedCell(int panel, int table, Point cell, TypedTexts &typed, int record, char (&field)[N])
{
    std::string stored;
    readTypedCell(panel, table, cell, typed, record, stored, N - 1);
    stored.copy(field, N - 1);
    field[stored.size()] = '\0';
}
void showTypedCell(int panel, int table, Point cell, const TypedTexts &typed, int record, const std::string &stored);

// What field `column` of `record` holds now, or nullptr when the record is gone.
using StoredField = std::function<const char *(int record, int column)>;
// The texts held as typed for rows `table` does not show now (records not
// in `shown`), named by their column's caption, for confirmTypedLetters.
std::vector<TypedLetterLoss> typedElsewhere(int panel, int table, const TypedTexts &typed, const StoredField &storedOf,
                                            const std::set<int> &shown);

// The same for the answer of a text prompt, which comes back with such
// letters kept as marks (see utf8ForDisplay): `field` names what was asked.
// 0 when nothing would be lost or the planner keeps the '?'; 1 when the
// planner chose to change the text.
int confirmPromptLetters(const std::string &field, const std::string &typed);
