// What changed in a frame, and how it is enlarged into the output's pixels.
#include "host/frame_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace zwerk::host {
namespace {

// Each test builds a small indexed Frame and checks what comes out of the scaling code.
// ChangedRect compares two frames and bounds their differences. OutputColours turns the palette
// into 256 ready pixel values through a packing callback, and ScaleRect or SharpScaler then looks
// frame bytes up in that table and writes the enlarged pixels, returning the output rectangle they
// covered. PlacePicture decides where a sharp-scaled picture lies, so the scaler and its output
// buffer must be built from the same Placement.
TEST(FrameScalerTest, TheChangedRectangleBoundsEveryChangedPixel) {
  struct Case {
    std::vector<std::pair<int, int>> changed;
    std::optional<Rect> want;
  };
  // Width and height count both end pixels: columns 10 to 12 and rows 20 to 25 give 3 by 6.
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
    // Set in every case, so even the case with no changed pixel compares two frames whose bytes
    // differ.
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
  // The expected values repeat a component's top two bits below it: 42 becomes 168 + 2 = 170 (AA),
  // and 21 becomes 84 + 1 = 85 (55).
  EXPECT_EQ(colours[1], 0xFFFFAA55u) << "six bits widened to eight";
  EXPECT_EQ(colours[200], 0xFF000482u);

  constexpr int kPitch = 50, kRows = 40;
  constexpr std::uint32_t kUntouched = 0x12345678;
  std::vector<std::uint32_t> pixels(kPitch * kRows, kUntouched);
  // Frame pixels (3..4, 4) enlarged 5 across and 6 down, the frame's corner at (2, 1).
  const Rect written =
      ScaleRect(frame, colours, Rect{3, 4, 2, 1}, 5, 6, PixelTarget{pixels.data(), kPitch}, 2, 1);
  // The corner is 2 + 3 * 5 = 17 across and 1 + 4 * 6 = 25 down; two pixels by one become 10 by 6.
  EXPECT_EQ(written, (Rect{17, 25, 10, 6}));
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kPitch; ++x) {
      std::uint32_t want = kUntouched;
      if (y >= 25 && y < 31 && x >= 17 && x < 22) want = colours[1];
      if (y >= 25 && y < 31 && x >= 22 && x < 27) want = colours[200];
      ASSERT_EQ(pixels[static_cast<std::size_t>(y * kPitch + x)], want) << x << "," << y;
    }
}

std::array<std::uint32_t, 256> Rgb(const Palette& palette) {
  return OutputColours(palette, [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
  });
}

// Rebuilds the output's size from a centred placement, taking equal margins on both sides: x 320
// and width 1920 give 2560.
struct Output {
  explicit Output(const Placement& p) : w(p.dest.x * 2 + p.dest.w), h(p.dest.y * 2 + p.dest.h) {}
  // Must stay declared before pixels, whose initializer reads both; members are initialised in
  // declaration order.
  int w, h;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(w * h));
  PixelTarget target() { return {pixels.data(), w}; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

TEST(SharpScalerTest, EachFramePixelKeepsItsColourAwayFromTheSeams) {
  for (const auto& [w, h] : {std::pair{1280, 1024}, std::pair{1920, 1080}, std::pair{1000, 750},
                             std::pair{3840, 2160}, std::pair{2560, 1440}}) {
    const Placement place = PlacePicture(w, h, settings::Aspect::kFourThree);
    // Whole factors, as 1600x1200 gives, would leave no uneven seams to test.
    ASSERT_FALSE(place.exact) << w << "x" << h;
    Frame frame;
    // Neighbours differ by 3 across and 7 down, so a sample from the wrong pixel has another
    // palette index.
    for (int y = 0; y < Frame::kHeight; ++y)
      for (int x = 0; x < Frame::kWidth; ++x)
        frame.At(x, y) = static_cast<std::uint8_t>((x * 3 + y * 7) % 256);
    const auto colours = Rgb(frame.palette);
    Output out(place);
    const SharpScaler scaler(place);
    EXPECT_EQ(scaler.Draw(frame, colours, {0, 0, Frame::kWidth, Frame::kHeight}, out.target()),
              place.dest);
    int wrong = 0;
    for (int y = 0; y < Frame::kHeight; ++y)
      for (int x = 0; x < Frame::kWidth; ++x) {
        // The centre of the frame pixel's footprint in the output.
        const int ox = place.dest.x + (2 * x + 1) * place.dest.w / (2 * Frame::kWidth);
        // Doubling keeps the half pixel in integers: at height 1440, row 0 samples 1440 / 400 = 3,
        // inside its 7.2 output rows.
        const int oy = place.dest.y + (2 * y + 1) * place.dest.h / (2 * Frame::kHeight);
        if (out.At(ox, oy) != colours[frame.At(x, y)]) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

TEST(SharpScalerTest, DrawingOnlyWhatChangedGivesTheWholeDrawing) {
  const Placement place = PlacePicture(1280, 1024, settings::Aspect::kFourThree);
  const SharpScaler scaler(place);
  Frame frame;
  // Values stay below 13, so writing 200 later is a real change and ChangedRect has a rectangle to
  // dereference.
  for (int i = 0; i < Frame::kVisibleBytes; ++i)
    frame.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 13);
  const auto colours = Rgb(frame.palette);
  Output partial(place), whole(place);
  scaler.Draw(frame, colours, {0, 0, Frame::kWidth, Frame::kHeight}, partial.target());
  const Frame before = frame;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{319, 199}, std::pair{100, 57}, std::pair{101, 57}})
    frame.At(x, y) = 200;
  const Rect changed = *ChangedRect(frame, before);
  scaler.Draw(frame, colours, changed, partial.target());
  // Drawn into a fresh buffer, so the reference holds nothing from the earlier frame.
  scaler.Draw(frame, colours, {0, 0, Frame::kWidth, Frame::kHeight}, whole.target());
  EXPECT_TRUE(partial.pixels == whole.pixels) << "the seams around a changed pixel are drawn too";
}

}  // namespace
}  // namespace zwerk::host
