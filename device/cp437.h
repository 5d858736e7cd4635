#pragma once
// Code page 437, the character set of the game's texts, and its Unicode pictures.
#include <cstdint>
#include <string>
#include <string_view>

namespace zwerk {

// The graphical reading of every code: 1-31 and 127 are the pictures the
// text-mode font shows (1 is U+263A, 16 U+25BA, 24 U+2191, ...), 128-255 the
// standard high half. Code 0 shows nothing and reads as U+0020.
char32_t Cp437ToUnicode(std::uint8_t code);

// Each byte mapped and UTF-8 encoded.
std::string Cp437ToUtf8(std::string_view cp437);

// Text written in UTF-8 (e.g. "╔═══╗" or "║BAILED!║") to code page 437 bytes.
// Every code point must be one that Cp437ToUnicode produces; anything else,
// and malformed UTF-8, throws std::invalid_argument naming the problem.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace zwerk
