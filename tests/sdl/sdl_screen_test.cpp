// Scaling and colours of the game's window.
#include "host/sdl/sdl_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace zwerk::sdl {
namespace {

TEST(SdlScreenTest, TheScaleIsTheLargestWholeFactorThatFitsButAtLeastThree) {
  struct Case {
    int width, height, want;
  };
  const Case cases[] = {
      {1920, 1080, 5},  // 1600x1000
      {1920, 1040, 5}, {1920, 999, 4},  {2560, 1440, 7}, {3840, 2160, 10}, {1280, 1024, 4},
      {1280, 799, 3},  {1279, 1024, 3}, {800, 600, 3},   {640, 400, 3},  // too small: still 3
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeScale(c.width, c.height), c.want) << c.width << "x" << c.height;
}

TEST(SdlScreenTest, PixelsTakeTheirPaletteColourWithSixBitsWidenedToEight) {
  Frame frame;
  frame.palette[1] = {63, 42, 21};
  frame.palette[200] = {0, 1, 32};
  frame.At(0, 0) = 1;
  frame.At(319, 0) = 200;
  frame.At(5, 199) = 1;
  // Bytes past the visible picture are never shown.
  frame.bytes[Frame::kVisibleBytes] = 1;

  constexpr int kPitch = Frame::kWidth + 7;  // rows may be padded
  std::vector<std::uint32_t> pixels(kPitch * Frame::kHeight, 0x12345678);
  FrameToArgb(frame, pixels.data(), kPitch);

  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * kPitch + x)]; };
  EXPECT_EQ(at(0, 0), 0xFFFFAA55u);
  EXPECT_EQ(at(319, 0), 0xFF000482u);
  EXPECT_EQ(at(5, 199), 0xFFFFAA55u);
  EXPECT_EQ(at(1, 0), 0xFF000000u) << "colour 0 of the default palette is black";
  EXPECT_EQ(at(320, 0), 0x12345678u) << "padding is left alone";
  EXPECT_EQ(at(0, 1), 0xFF000000u);
}

}  // namespace
}  // namespace zwerk::sdl
