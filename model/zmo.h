// Collation of names for the Slovenian alphabet in Windows-1250, and a few
// small text helpers.
//
// Lists are ordered by these functions, never by byte value or the
// platform's locale: lower-case letters sort before upper-case ones, č
// between c and d, š between s and t, ž after z, digits before letters, and a
// shorter text before a longer one that begins with it. Characters outside
// the alphabet all rank -1, below the space, and equal to each other.
#pragma once

#include <cstddef>

// Both alphabets have this many characters.
constexpr int ZMO_ALPHABET_LENGTH = 81;
extern const char zmoAlphabet[];       // collation order
extern const char zmoUpperAlphabet[];  // parallel upper-case letters

// Index of the first occurrence of c in text, or -1. The terminating zero is
// never found.
int strCharIndex(const char *text, char c);
// Rank of a minus rank of b in the collation alphabet.
int zmoChrCmp(char a, char b);
// The upper-case counterpart; a character outside the alphabet gives '\0'.
char zmoChrUpper(char c);
// Case-insensitive rank difference.
int zmoChrICmp(char a, char b);
// Order of two texts: the first non-zero character difference (callers test
// only its sign), else -1/0/1 by length. NULL reads as the empty text.
int zmoStrCmp(const char *a, const char *b);
int zmoStrICmp(const char *a, const char *b);
// zmoStrICmp over at most the first n characters.
int zmoStrNICmp(const char *a, const char *b, int n);
// Occurrences of c in text; 0 for NULL.
int countChrsInStr(const char *text, char c);
// Replaces every occurrence of `searched` in text, in place, and returns text.
// The replacement must not be longer than the searched text (the text only
// shrinks, so it never overruns its buffer); a longer one, or an empty
// searched text, leaves the text unchanged.
char *strreplstr(char *text, const char *searched, const char *replacement);
