#pragma once
// The 64 KiB frame of palette indexes and the palette it is shown in.
#include <array>
#include <cstdint>

#include "device/palette.h"

namespace zwerk {

struct Frame {
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kVisibleBytes = kWidth * kHeight;  // 64,000
  static constexpr int kTotalBytes = 65536;
  static constexpr int kPaletteOffset = kVisibleBytes;  // where picture palettes land

  std::array<std::uint8_t, kTotalBytes> bytes{};
  Palette palette = DefaultPalette();

  std::uint8_t& At(int x, int y) { return bytes[static_cast<std::size_t>(y * kWidth + x)]; }
  std::uint8_t At(int x, int y) const { return bytes[static_cast<std::size_t>(y * kWidth + x)]; }
};

}  // namespace zwerk
