// Text conversion at the program's edges.
//
// Inside the program every text is Windows-1250 bytes: the collation, the
// fixed-width record fields and the exports depend on it. The XML document,
// the Qt widgets, the database and the language files speak UTF-8, so every
// edge converts through these functions and nowhere else.
//
// Windows-1250 is one byte per character, so both directions go through a
// table of its 256 characters: a full year's document holds millions of
// texts and a call into iconv for each cost a sixth of a load. The results
// are those of iconv's WINDOWS-1250 converter, byte for byte (a test holds
// the two side by side over every character).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a conversion to Windows-1250 could not keep, each replaced by '?'.
struct TextConvLoss {
    int invalid = 0;     // broken UTF-8: each byte or malformed sequence
    int unmappable = 0;  // characters Windows-1250 has no place for
    bool any() const { return invalid > 0 || unmappable > 0; }
};

// UTF-8 -> Windows-1250. A character Windows-1250 cannot hold, and every byte
// that is not valid UTF-8, becomes '?'. When `replaced` is given it receives
// how many characters were replaced; `loss` receives the two kinds apart.
std::string utf8ToCp1250(std::string_view utf8, int *replaced = nullptr);
std::string utf8ToCp1250(std::string_view utf8, TextConvLoss *loss);
// The same into `out`, which must have room for utf8.size() bytes (the
// result is never longer); returns how many bytes were written.
std::size_t utf8ToCp1250(std::string_view utf8, char *out, TextConvLoss *loss);

// Windows-1250 -> UTF-8. The five byte values Windows-1250 leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) become '?'.
std::string cp1250ToUtf8(std::string_view cp1250);

// The letters of a UTF-8 text that Windows-1250 cannot hold, each once, in
// the order they first appear (UTF-8); a broken byte counts as U+FFFD.
// Empty when the text converts whole.
std::string lettersOutsideCp1250(std::string_view utf8);

// The whole UTF-8 text with each run of letters Windows-1250 cannot hold in
// brackets ("[Иванова]", "Jan [Ж]ák"), so a question names the text the
// planner typed and shows which letters would become '?'. A byte that is not
// valid UTF-8 is shown as the Windows-1250 letter it stands for (a stray
// byte of an older file), or as U+FFFD where that byte has none.
std::string markLostLetters(std::string_view utf8);

// A UTF-8 text to be shown inside a text of the program (a message, a
// window title), keeping every letter: what Windows-1250 holds becomes its
// byte; any other character travels as a mark (byte 0x81, its code in hex,
// byte 0x98; both bytes are undefined in Windows-1250, so no stored text
// holds them) that only shownToUtf8 turns back. Never store the result:
// it is for the screen.
std::string utf8ForDisplay(std::string_view utf8);
// Windows-1250 -> UTF-8 for the screen: as cp1250ToUtf8, and each mark of
// utf8ForDisplay becomes its character again.
std::string shownToUtf8(std::string_view cp1250);
// What the program keeps of such a text: each mark becomes '?', every
// other byte stays as it is (the Windows-1250 form a field would store).
std::string shownToStored(std::string_view shown);
// The first `length` bytes of such a text at most, never half a mark.
std::string cutShownText(std::string_view shown, std::size_t length);

// Paths are never Windows-1250: they are the file system's own bytes (UTF-8
// on the desktops the program runs on) from the file chooser to fopen, so a
// name Windows-1250 cannot hold (Cyrillic, Greek) still opens and saves.
// Where a path is shown inside a text of the program it goes through
// utf8ForDisplay, so the planner reads the name as the file system has it.
std::string pathForDisplay(std::string_view path);

// Any character set iconv knows (a document's declared encoding) -> UTF-8.
// 0, or -1 when the set is unknown or the text does not convert, with
// `error` saying why.
int convertToUtf8(std::string_view text, const char *fromCharset, std::string &out, std::string &error);
