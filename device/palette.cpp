#include "device/palette.h"

namespace zwerk {
namespace {

Palette BuildDefaultPalette() {
  Palette p{};
  constexpr std::uint8_t kEga[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) p[i] = {kEga[i][0], kEga[i][1], kEga[i][2]};

  constexpr std::uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};

  // Nine hue rings: three saturations at each of three brightnesses.
  constexpr std::uint8_t kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Each ring walks blue -> magenta -> red -> yellow -> green -> cyan -> blue,
  // as indexes into the ring's five levels (red, green, blue).
  constexpr std::uint8_t kRing[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int k = 0; k < 9; ++k)
    for (int e = 0; e < 24; ++e)
      p[32 + 24 * k + e] = {kLevels[k][kRing[e][0]], kLevels[k][kRing[e][1]],
                            kLevels[k][kRing[e][2]]};
  // Entries 248..255 stay black.
  return p;
}

}  // namespace

const Palette& DefaultPalette() {
  static const Palette palette = BuildDefaultPalette();
  return palette;
}

}  // namespace zwerk
