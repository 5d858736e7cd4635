#pragma once
// Turning the indexed frame into the pixels a host shows: only the part that
// changed, looked up in the palette and enlarged by whole factors. A menu
// that waits changes nothing, and a run frame a few thousand pixels, so this
// is most of what showing a frame costs.
#include <array>
#include <cstdint>
#include <optional>

#include "device/frame.h"
#include "host/scaling.h"

namespace zwerk::host {

// The smallest rectangle of the visible frame (in frame pixels) outside which
// `now` and `before` are the same; nothing when they are the same.
std::optional<Rect> ChangedRect(const Frame& now, const Frame& before);

// One output pixel per palette entry, in the output's format: `pack` takes
// 8-bit red, green and blue.
template <typename Pack>
std::array<std::uint32_t, 256> OutputColours(const Palette& palette, Pack pack) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = pack(Expand6To8(palette[i].r), Expand6To8(palette[i].g), Expand6To8(palette[i].b));
  return colours;
}

// 32-bit output pixels; `pitch` counts pixels.
struct PixelTarget {
  std::uint32_t* pixels;
  int pitch;
};

// Draws the frame pixels of `source` enlarged `wholeX` by `wholeY` times, the
// frame's top-left corner at `origin` of the target. Returns the rectangle
// of the target it wrote.
Rect ScaleRect(const Frame& frame, const std::array<std::uint32_t, 256>& colours, Rect source,
               int wholeX, int wholeY, PixelTarget target, int originX, int originY);

}  // namespace zwerk::host
