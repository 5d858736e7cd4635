#pragma once
// The glyph bitmaps the lettering is made from: rows top to bottom, bit 7 leftmost.
#include <array>
#include <cstdint>

namespace zwerk::art {

std::array<std::uint8_t, 8> GlyphRows(unsigned char code);

}  // namespace zwerk::art
