#pragma once
// The game's own 8x8 text-mode font: one glyph for each code of code page 437.
#include <array>
#include <cstdint>

namespace zwerk {

// One glyph: 8 rows from the top; in each row bit 7 (0x80) is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// All 256 glyphs, indexed by code page 437 code.
const std::array<Glyph, 256>& Font8x8();

}  // namespace zwerk
