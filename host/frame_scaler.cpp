#include "host/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace zwerk::host {

std::optional<Rect> ChangedRect(const Frame& now, const Frame& before) {
  constexpr int kW = Frame::kWidth;
  const std::uint8_t* a = now.bytes.data();
  const std::uint8_t* b = before.bytes.data();
  int top = 0;
  while (top < Frame::kHeight && std::memcmp(a + top * kW, b + top * kW, kW) == 0) ++top;
  if (top == Frame::kHeight) return std::nullopt;
  int bottom = Frame::kHeight - 1;
  while (std::memcmp(a + bottom * kW, b + bottom * kW, kW) == 0) --bottom;
  int left = kW, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* ra = a + y * kW;
    const std::uint8_t* rb = b + y * kW;
    for (int x = 0; x < left; ++x)
      if (ra[x] != rb[x]) {
        left = x;
        break;
      }
    for (int x = kW - 1; x > right; --x)
      if (ra[x] != rb[x]) {
        right = x;
        break;
      }
  }
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

Rect ScaleRect(const Frame& frame, const std::array<std::uint32_t, 256>& colours, Rect source,
               int wholeX, int wholeY, PixelTarget target, int originX, int originY) {
  const Rect out{originX + source.x * wholeX, originY + source.y * wholeY, source.w * wholeX,
                 source.h * wholeY};
  for (int y = 0; y < source.h; ++y) {
    const std::uint8_t* src = frame.bytes.data() + (source.y + y) * Frame::kWidth + source.x;
    std::uint32_t* first =
        target.pixels + static_cast<std::ptrdiff_t>(out.y + y * wholeY) * target.pitch + out.x;
    std::uint32_t* px = first;
    for (int x = 0; x < source.w; ++x) px = std::fill_n(px, wholeX, colours[src[x]]);
    // The other rows of this frame row are copies of the first.
    for (int r = 1; r < wholeY; ++r)
      std::memcpy(first + static_cast<std::ptrdiff_t>(r) * target.pitch, first,
                  static_cast<std::size_t>(out.w) * sizeof(std::uint32_t));
  }
  return out;
}

}  // namespace zwerk::host
