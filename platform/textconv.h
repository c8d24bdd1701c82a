// Text conversion at the program's edges.
//
// Inside the program every text is Windows-1250 bytes: the collation, the
// fixed-width record fields and the exports depend on it. The XML document,
// the Qt widgets, the database and the language files speak UTF-8, so every
// edge converts through these two functions and nowhere else.
#pragma once

#include <string>
#include <string_view>

// UTF-8 -> Windows-1250. A character Windows-1250 cannot hold, and every byte
// that is not valid UTF-8, becomes '?'. When `replaced` is given it receives
// how many characters were replaced.
std::string utf8ToCp1250(std::string_view utf8, int *replaced = nullptr);

// Windows-1250 -> UTF-8. The five byte values Windows-1250 leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) become '?'.
std::string cp1250ToUtf8(std::string_view cp1250);
