#pragma once
// Turning the indexed frame into the pixels a host shows: only the part that
// changed, looked up in the palette and enlarged by whole factors. A menu
// that waits changes nothing, and a run frame a few thousand pixels, so this
// is most of what showing a frame costs.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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

// The sharp scaling of a picture whose placement is not whole factors alone:
// each frame pixel enlarged by the whole factors, then the short rest of the
// way smoothed, so only the seams between frame pixels are blended and every
// row and column keeps its size within one output pixel. Colours are
// 0x00RRGGBB.
class SharpScaler {
 public:
  explicit SharpScaler(const Placement& placement);

  // Draws the output pixels that show any frame pixel of `source`, into the
  // target whose (0, 0) is the output's corner. Returns what it wrote.
  Rect Draw(const Frame& frame, const std::array<std::uint32_t, 256>& colours, Rect source,
            PixelTarget target) const;

  const Placement& placement() const { return placement_; }

 private:
  // For each output column (row): the two frame pixels it blends and how much
  // of the second, in 256ths.
  struct Tap {
    int first, second, weight;
  };
  static std::vector<Tap> Taps(int outputSize, int frameSize, int whole);
  static std::pair<int, int> Span(const std::vector<Tap>& taps, int first, int last);

  Placement placement_;
  std::vector<Tap> columns_, rows_;
  // Two frame rows scaled across, kept between draws: a run frame draws
  // 70 times a second and need not allocate for it.
  mutable std::vector<std::uint32_t> across_[2];
};

}  // namespace zwerk::host
