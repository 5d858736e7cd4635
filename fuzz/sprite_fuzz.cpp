// A sprite file into its slot, then drawn at the edges of the frame: inside
// them it is drawn whole, one pixel past any edge is "Illegal function call".
#include "device/sprite_slot.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zwerk;

// The largest slot the catalogue sizes, and one too small for most files.
constexpr std::size_t kLargeSlotWords = 1501;
constexpr std::size_t kSmallSlotWords = 8;
constexpr std::uint8_t kBackground = 0x3C;

bool DrawsWhole(const SpriteSlot& slot, int x, int y) {
  const int w = slot.Width(), h = slot.Height();
  return x >= 0 && y >= 0 && x + w <= Frame::kWidth && y + h <= Frame::kHeight &&
         slot.Pixels().size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
}

void CheckDrawn(const Device& device, const SpriteSlot& slot, int x, int y, DrawAction action) {
  const int w = slot.Width();
  const auto pixels = slot.Pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int col = static_cast<int>(i) % w, row = static_cast<int>(i) / w;
    const std::uint8_t p = pixels[i];
    ZWERK_FUZZ_CHECK(device.frame().At(x + col, y + row) ==
                     (action == DrawAction::kCopy ? p : (p ^ kBackground)));
  }
}

void CheckRefused(const SpriteSlot& slot, int x, int y) {
  static const Frame expected = [] {
    Frame frame;
    frame.bytes.fill(kBackground);
    fuzz::FatalOverlay("Illegal function call", "sprite SPRITE.PUT outside the screen")
        .PrintOver(frame);
    return frame;
  }();
  fuzz::Machine m;
  m.device.mutableFrame().bytes.fill(kBackground);
  ZWERK_FUZZ_CHECK(m.Run([&] { m.device.DrawSprite(slot, x, y, DrawAction::kCopy); }) == 255);
  ZWERK_FUZZ_CHECK(fuzz::SameScreen(m.device.frame(), expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratch("SPRITE.PUT", data, size);
  {
    // A file longer than its slot is refused, never written past the slot.
    SpriteSlot small(kSmallSlotWords);
    fuzz::Machine m;
    const int status = m.Run([&] { m.device.LoadSprite("SPRITE.PUT", small); });
    ZWERK_FUZZ_CHECK(status == -1 || status == 255);
    ZWERK_FUZZ_CHECK(small.CapacityWords() == kSmallSlotWords);
  }
  SpriteSlot slot(kLargeSlotWords);
  fuzz::Machine load;
  if (load.Run([&] { load.device.LoadSprite("SPRITE.PUT", slot); }) != -1) return 0;

  const int w = slot.Width(), h = slot.Height();
  const int right = Frame::kWidth - w, bottom = Frame::kHeight - h;
  const std::pair<int, int> corners[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
  fuzz::Machine draw;
  draw.device.mutableFrame().bytes.fill(kBackground);
  for (const auto& corner : corners) {
    const int x = corner.first, y = corner.second;
    if (!DrawsWhole(slot, x, y)) continue;
    for (const DrawAction action : {DrawAction::kCopy, DrawAction::kXor}) {
      draw.device.mutableFrame().bytes.fill(kBackground);
      ZWERK_FUZZ_CHECK(draw.Run([&] { draw.device.DrawSprite(slot, x, y, action); }) == -1);
      CheckDrawn(draw.device, slot, x, y, action);
    }
  }
  // One pixel past each edge.
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {right + 1, 0}, {0, bottom + 1}};
  for (const auto& [x, y] : outside)
    if (!DrawsWhole(slot, x, y)) CheckRefused(slot, x, y);
  return 0;
}
