/*
 * Reads a frame back as text by matching pixels against the font. TextDump visits the cells row by
 * row; CellText packs each into a 64-bit ink pattern and looks it up in a table made from the
 * glyphs on first use.
 */
#include "tools/replay/text_dump.h"

#include <cstdint>
#include <unordered_map>

#include "device/cp437.h"
#include "device/font8x8.h"

namespace zwerk::replay {

namespace {

constexpr int kRows = 25, kColumns = 40, kCell = 8;

using Mask = std::uint64_t;

// The first row ends up in the highest byte, the same order in which CellText packs its pixels;
// change both together.
Mask MaskOf(const Glyph& glyph) {
  Mask mask = 0;
  for (std::uint8_t row : glyph) mask = (mask << 8) | row;
  return mask;
}

// Ink pattern to code. Where two codes share a pattern, printable ASCII wins,
// then the lower code.
const std::unordered_map<Mask, std::uint8_t>& CodesByMask() {
  static const auto table = [] {
    std::unordered_map<Mask, std::uint8_t> codes;
    const auto& font = Font8x8();
    // emplace leaves an existing entry alone, so the order of these two loops decides which code
    // wins.
    for (int code = 0x20; code < 0x7F; ++code) codes.emplace(MaskOf(font[code]), code);
    for (int code = 0; code < 256; ++code) codes.emplace(MaskOf(font[code]), code);
    return codes;
  }();
  return table;
}

std::string CellText(const Frame& frame, int row, int column) {
  static const std::string kUnreadable = "\u00B7";
  Mask mask = 0;
  std::uint8_t ink = 0;
  for (int dy = 0; dy < kCell; ++dy)
    for (int dx = 0; dx < kCell; ++dx) {
      const std::uint8_t pixel = frame.At(column * kCell + dx, row * kCell + dy);
      // Shifting before the colour test gives a colour 0 pixel its own 0 bit.
      mask <<= 1;
      if (pixel == 0) continue;
      if (ink != 0 && pixel != ink) return kUnreadable;
      ink = pixel;
      mask |= 1;
    }
  if (mask == 0) return " ";
  const auto& codes = CodesByMask();
  const auto found = codes.find(mask);
  if (found == codes.end()) return kUnreadable;
  // The explicit length of 1 lets code 0 through as a character, not a terminator.
  const char code = static_cast<char>(found->second);
  return Cp437ToUtf8(std::string_view(&code, 1));
}

}  // namespace

std::string TextDump(const Frame& frame) {
  std::string text;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) text += CellText(frame, row, column);
    text += '\n';
  }
  return text;
}

}  // namespace zwerk::replay
