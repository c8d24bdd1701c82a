// Text forms of the timetable document's attributes, shared by the writer
// and the reader: id lists, week ranges, unit windows, semesters, week-grid
// strings (and the 180-digit form older documents used), and the edge
// between the program's Windows-1250 texts and the document's UTF-8.
//
// Writers append to a std::string so that long id lists and hours plans are
// written whole. Readers never trust the text: every parse checks its shape
// and reports failure instead of leaving a value unset.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/intlist.h"
#include "model/properties.h"
#include "model/weekgrid.h"
#include "platform/textconv.h"

// --- texts
// A Windows-1250 text as UTF-8 for the document. Control characters other
// than tab, line feed and carriage return (0x01-0x08, 0x0B, 0x0C, 0x0E-0x1F)
// are dropped: XML 1.0 cannot carry them, not even as character references,
// and one of them would make the whole saved year unreadable.
void appendXmlText(std::string &out, std::string_view cp1250);
std::string xmlText(std::string_view cp1250);
// A UTF-8 document text as Windows-1250, with the same control characters
// dropped (a hand-edited file may carry them as character references).
// `loss` receives what had to be replaced by '?'.
std::string textFromXml(std::string_view utf8, TextConvLoss *loss = nullptr);
// The same into a fixed record field of `size` bytes (terminator included):
// a longer text is cut at the field's width. Returns 1 when it was cut.
int copyTextFromXml(char *field, std::size_t size, std::string_view utf8, TextConvLoss *loss = nullptr);
// The same from a zero-terminated text (null reads as empty).
int copyTextFromXml(char *field, std::size_t size, const char *utf8, TextConvLoss *loss = nullptr);

// --- id lists: decimal ids joined by "," (the empty list is the empty text)
void formatIntList(std::string &out, const int *ids, int count);
void formatIntList(std::string &out, const IntList *list);
// The list is emptied, then each piece between commas is read as a decimal
// integer: leading and trailing blanks skipped, an optional sign; an empty
// piece is 0 ("1,,3" gives 1, 0, 3 and a trailing comma adds a 0). A piece
// that is neither a whole number in the int range nor empty ("a", "1;2",
// "3.5", "8x") names no record and is left out; the result is how many were.
int parseIntList(std::string_view text, IntList *list);
// The same pieces, keeping only ids that the property list holds, in text
// order, duplicates included; the result is how many numbers were left out,
// and `unreadable` (when given) how many pieces were not numbers. A null
// property list keeps nothing (and counts nothing: there was no list to
// hold the ids against).
int parsePropertyIds(const PropertyList *properties, std::string_view text, IntList *list,
                     int *unreadable = nullptr);

// --- ranges
// "%d-%d" of two integers (week ranges, unit windows).
void formatRange(std::string &out, int first, int last);
// Reads "%d-%d" (blanks before each number allowed, text after the second
// number ignored). 0, or -1 when the text has not that shape.
int parseRange(std::string_view text, int *first, int *last);
// A range of weeks: "%d-%d" as parseRange reads it, or one number alone
// (first = last, as the hours input takes a single week). `moreText` is set
// when text other than blanks follows the range ("1-2-3"): the range read
// is not all the text says. 0, or -1 when the text has neither shape.
int parseWeekRange(std::string_view text, int *first, int *last, bool *moreText);
// Week numbers run 1..52; anything outside is pulled to the nearer end.
inline int clipWeek(int week)
{
    return week < 1 ? 1 : (week > WEEKS_IN_YEAR ? WEEKS_IN_YEAR : week);
}

// "%d.%d. - %d.%d." of a semester.
void formatSemester(std::string &out, int fromDay, int fromMonth, int toDay, int toMonth);
// 0 when the text has that shape and both dates have a day 1..31 and a
// month 1..12, else -1 with the outputs untouched.
int parseSemester(std::string_view text, int *fromDay, int *fromMonth, int *toDay, int *toMonth);
// "%d.%d" (day.month) of the older course-part dates; 0 or -1 as above.
int parseDayMonthText(std::string_view text, int *day, int *month);

// --- week grids
// Six day texts joined by ","; a day's text holds the digits of units 29
// down to its lowest unit with a code, so an empty day is the empty text.
void encodeWeekGrid(std::string &out, const WeekGrid *grid);
std::string encodeWeekGrid(const WeekGrid *grid);
// The codes of `grid` from a week-grid string: each day's text fills units
// 29, 28, ... ("/" is code 0), "," moves to the next day. Every cell that
// reads is kept; a character that is not a code digit 0..5 or "/" leaves its
// cell 0 (and still takes its place), cells past 30 in a day and days past
// six are passed over; any of these makes the result -1. Notes are not
// touched.
int decodeWeekGrid(std::string_view text, WeekGrid *grid);
// The older form: 180 digits, cell (day, unit) at 30 x day + unit; the empty
// text is a grid with nothing set. The cells that read are kept where they
// stand; another length or another character gives -1.
int decodeLegacyWeekGrid(std::string_view text, WeekGrid *grid);
