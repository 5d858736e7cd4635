#pragma once
// The 256-entry colour table: 6-bit red, green and blue per entry.
#include <array>
#include <cstdint>

namespace zwerk {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb6&) const = default;
};

using Palette = std::array<Rgb6, 256>;

// The mode-13h power-on palette, built from its published rule.
const Palette& DefaultPalette();

// 6-bit intensity to 8-bit: replicate the top bits so 63 becomes 255.
constexpr std::uint8_t Expand6To8(std::uint8_t v) {
  v &= 63;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace zwerk
