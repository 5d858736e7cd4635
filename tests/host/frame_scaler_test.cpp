// What changed in a frame, and how it is enlarged into the output's pixels.
#include "host/frame_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace zwerk::host {
namespace {

TEST(FrameScalerTest, TheChangedRectangleBoundsEveryChangedPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    std::optional<Rect> want;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{{0, 0}}, Rect{0, 0, 1, 1}},
      {{{319, 199}}, Rect{319, 199, 1, 1}},
      {{{10, 20}, {12, 25}}, Rect{10, 20, 3, 6}},
      {{{300, 5}, {4, 150}}, Rect{4, 5, 297, 146}},  // leftmost and rightmost in different rows
      {{{0, 100}, {319, 100}}, Rect{0, 100, 320, 1}},
  };
  for (const Case& c : cases) {
    Frame before, now;
    for (auto [x, y] : c.changed) now.At(x, y) = 7;
    now.bytes[Frame::kVisibleBytes + 3] = 9;  // past the picture: never shown
    EXPECT_EQ(ChangedRect(now, before), c.want) << c.changed.size() << " changed pixels";
  }
}

TEST(FrameScalerTest, PixelsTakeTheirPaletteColourEnlargedByWholeFactors) {
  Frame frame;
  frame.palette[1] = {63, 42, 21};
  frame.palette[200] = {0, 1, 32};
  frame.At(3, 4) = 1;
  frame.At(4, 4) = 200;
  const auto colours =
      OutputColours(frame.palette, [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return 0xFF000000u | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
      });
  EXPECT_EQ(colours[1], 0xFFFFAA55u) << "six bits widened to eight";
  EXPECT_EQ(colours[200], 0xFF000482u);

  constexpr int kPitch = 50, kRows = 40;
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> pixels(kPitch * kRows, kUntouched);
  // Frame pixels (3..4, 4) enlarged 5 across and 6 down, the frame's corner at (2, 1).
  const Rect written =
      ScaleRect(frame, colours, Rect{3, 4, 2, 1}, 5, 6, PixelTarget{pixels.data(), kPitch}, 2, 1);
  EXPECT_EQ(written, (Rect{17, 25, 10, 6}));
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kPitch; ++x) {
      std::uint32_t want = kUntouched;
      if (y >= 25 && y < 31 && x >= 17 && x < 22) want = colours[1];
      if (y >= 25 && y < 31 && x >= 22 && x < 27) want = colours[200];
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * kPitch + x)], want) << x << "," << y;
    }
}

}  // namespace
}  // namespace zwerk::host
