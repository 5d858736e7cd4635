/*
 * Looks up one character's eight bitmap rows in the device font.
 */
#include "tools/art/glyphs.h"

#include "device/font8x8.h"

namespace zwerk::art {

std::array<std::uint8_t, 8> GlyphRows(unsigned char code) { return Font8x8()[code]; }

}  // namespace zwerk::art
