// Screen services: display modes, text printing, rectangles, sprites, palette.
#include <algorithm>

#include "device/device.h"
#include "device/font8x8.h"
#include "device/integer_text.h"

namespace zwerk {

namespace {
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kZoneWidth = 14;
}  // namespace

Device::Device(host::Host& host, std::filesystem::path artDir, std::filesystem::path saveDir)
    : host_(host), artDir_(std::move(artDir)), saveDir_(std::move(saveDir)) {}

void Device::SetDisplayMode(int mode) {
  // Asking for the mode already set changes nothing, so the picture, palette and cursor stay.
  if (mode == mode_) return;
  mode_ = mode;
  std::fill_n(frame_.bytes.begin(), Frame::kVisibleBytes, std::uint8_t{0});
  frame_.palette = DefaultPalette();
  row_ = 1;
  column_ = 1;
  colour_ = 15;
}

void Device::ClearScreen() {
  std::fill_n(frame_.bytes.begin(), Frame::kVisibleBytes, std::uint8_t{0});
  row_ = 1;
  column_ = 1;
}

void Device::ResumeRide(const RideStart& start) {
  SetDisplayMode(13);
  // Needed when mode 13 was already set, as SetDisplayMode then returns without clearing. The
  // palette and colour follow because a real mode change resets both.
  ClearScreen();
  frame_.palette = start.palette;
  colour_ = start.textColour & 0xFF;
  emptyPollsSinceWait_ = start.idlePolls;
}

void Device::SetTextColour(int colour) { colour_ = colour & 0xFF; }

void Device::SetTextCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns)
    Fatal("Illegal function call", "text cursor off the screen");
  row_ = row;
  column_ = column;
}

void Device::DrawChar(std::uint8_t code) {
  // The wrap waits for the next character: after column 40 the cursor rests at 41, so a full line
  // followed by EndLine leaves no blank row.
  if (column_ > kColumns) EndLine();
  const Glyph& glyph = Font8x8()[code];
  const int x0 = 8 * (column_ - 1), y0 = 8 * (row_ - 1);
  const auto ink = static_cast<std::uint8_t>(colour_);
  // Bit 0x80 is the leftmost pixel; unset bits paint colour 0, so text covers what was under it.
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx)
      frame_.At(x0 + dx, y0 + dy) = (glyph[dy] & (0x80 >> dx)) ? ink : std::uint8_t{0};
  ++column_;
}

void Device::PrintItem(std::string_view text) {
  // An item too long for the rest of the row starts on the next one: at column 30, 11 characters
  // fit and 12 move down. From column 1 it stays and DrawChar wraps it.
  if (static_cast<int>(text.size()) > kColumns + 1 - column_ && column_ != 1) EndLine();
  for (char c : text) DrawChar(static_cast<std::uint8_t>(c));
}

void Device::EndLine() {
  if (row_ >= 24) {
    // Scroll the text window (rows 1..24); row 25 stays put.
    auto* px = frame_.bytes.data();
    std::copy(px + 8 * Frame::kWidth, px + 192 * Frame::kWidth, px);
    std::fill(px + 184 * Frame::kWidth, px + 192 * Frame::kWidth, std::uint8_t{0});
    row_ = 24;
  } else {
    ++row_;
  }
  column_ = 1;
}

void Device::PrintLine(std::string_view text) {
  PrintItem(text);
  EndLine();
}

void Device::PrintToNextZone(std::string_view text) {
  PrintItem(text);
  const int k = column_ - 1;
  const int s = kZoneWidth - k % kZoneWidth;
  // With k = 5, s is 9 and 35 >= 23, so nine spaces lead to column 15. From k = 14 on the test
  // fails and the line ends.
  if (kColumns - k >= s + kZoneWidth) {
    for (int i = 0; i < s; ++i) DrawChar(' ');
  } else {
    EndLine();
  }
}

void Device::PrintNumberLine(std::int16_t value) { PrintLine(IntegerText(value)); }

void Device::FillRect(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Must come before the clamping: x1 = 330, x2 = 340 would otherwise become a range that ends at
  // 319, before its start.
  if (x2 < 0 || y2 < 0 || x1 >= Frame::kWidth || y1 >= Frame::kHeight) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Frame::kWidth - 1);
  y2 = std::min(y2, Frame::kHeight - 1);
  for (int y = y1; y <= y2; ++y)
    std::fill(&frame_.At(x1, y), &frame_.At(x2, y) + 1, static_cast<std::uint8_t>(colour));
}

// Sprites are not clipped as rectangles are: one pixel over an edge, or a pixel count other than w
// * h, is fatal before anything is drawn.
void Device::DrawSprite(const SpriteSlot& slot, int x, int y, DrawAction action) {
  const int w = slot.Width(), h = slot.Height();
  const auto pixels = slot.Pixels();
  if (x < 0 || y < 0 || x + w > Frame::kWidth || y + h > Frame::kHeight ||
      pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    Fatal("Illegal function call", slot.file().empty()
                                       ? "sprite outside the screen"
                                       : "sprite " + slot.file() + " outside the screen");
  const std::uint8_t* src = pixels.data();
  for (int row = 0; row < h; ++row, src += w) {
    std::uint8_t* dst = &frame_.At(x, y + row);
    if (action == DrawAction::kCopy) {
      std::copy(src, src + w, dst);
    } else {
      // Drawing the same sprite twice at one place restores the picture; zero pixels change
      // nothing.
      for (int i = 0; i < w; ++i) dst[i] ^= src[i];
    }
  }
}

// Takes three bytes per colour from the frame's own memory, so the picture must be loaded first.
// The mask keeps each part within 0 to 63.
void Device::SetPaletteFromFrame() {
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* c = &frame_.bytes[static_cast<std::size_t>(Frame::kPaletteOffset + 3 * i)];
    frame_.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(c[0] & 63),
                                                   static_cast<std::uint8_t>(c[1] & 63),
                                                   static_cast<std::uint8_t>(c[2] & 63)};
  }
}

std::uint8_t Device::ReadFrameByte(int offset) const {
  // Offsets wrap at 64K: 65536 reads byte 0 and -1 reads byte 65535.
  return frame_.bytes[static_cast<std::size_t>(offset & 0xFFFF)];
}

}  // namespace zwerk
