/*
 * Fills the riding slots with solid square sprites and reads back from a frame which of them were
 * drawn. The standing square is the larger one, so PosesAt needs two pixels: the top-left one
 * gives the pose drawn last, the far corner a standing pose beneath it. InstallPoseSprites has to
 * run before the drawing that PosesAt examines.
 */
#include "tests/run/trick_fixture.h"

#include <algorithm>
#include <array>

#include "tests/support/test_support.h"

namespace zwerk::test {

namespace {

constexpr std::array<const char*, kPoseCount> kPoseNames = {
    "stand", "oll1", "oll2", "flip1", "flip2", "indy", "imposs", "shuv1", "shuv2"};

// Sizes are in words: two for the header, then the pixels rounded up, so 3x3 takes 2 + 5 = 7. The
// width is stored in bits, hence size * 8.
SpriteSlot SquareSprite(int size, std::uint8_t colour) {
  SpriteSlot slot(static_cast<std::size_t>(2 + (size * size + 1) / 2));
  auto bytes = slot.Bytes();
  bytes[0] = static_cast<std::uint8_t>(size * 8);
  bytes[2] = static_cast<std::uint8_t>(size);
  std::fill_n(bytes.begin() + 4, size * size, colour);
  return slot;
}

std::string PoseOfColour(int character, std::uint8_t colour) {
  for (int p = 0; p < kPoseCount; ++p)
    if (FixtureSpriteColour(PoseSlot(character, static_cast<Pose>(p))) == colour)
      return kPoseNames[static_cast<std::size_t>(p)];
  return "?";
}

}  // namespace

void InstallPoseSprites(SpriteSlots& slots) {
  for (int character = 1; character <= 6; ++character)
    for (int p = 0; p < kPoseCount; ++p) {
      const int slot = PoseSlot(character, static_cast<Pose>(p));
      const int size = p == 0 ? kStandingSize : kPoseSize;
      slots[static_cast<std::size_t>(slot)] = SquareSprite(size, FixtureSpriteColour(slot));
    }
}

std::string PosesAt(const Frame& frame, int character, int x, int y) {
  const std::uint8_t top = frame.At(x, y);
  const std::uint8_t corner = frame.At(x + kStandingSize - 1, y + kStandingSize - 1);
  if (top == 0) return corner == 0 ? "" : "?";
  const std::string over = PoseOfColour(character, top);
  if (over == "stand" || corner == 0) return over;
  return PoseOfColour(character, corner) + "+" + over;
}

int InkedPixels(const Frame& frame) {
  return static_cast<int>(std::count_if(frame.bytes.begin(),
                                        frame.bytes.begin() + Frame::kVisibleBytes,
                                        [](std::uint8_t b) { return b != 0; }));
}

}  // namespace zwerk::test
