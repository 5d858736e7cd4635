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

SharpScaler::SharpScaler(const Placement& placement)
    : placement_(placement),
      columns_(Taps(placement.dest.w, Frame::kWidth, placement.wholeX)),
      rows_(Taps(placement.dest.h, Frame::kHeight, placement.wholeY)) {}

std::vector<SharpScaler::Tap> SharpScaler::Taps(int outputSize, int frameSize, int whole) {
  // The whole-factor picture is `whole * frameSize` wide; each output pixel
  // samples it at its centre, linearly between its two nearest pixels.
  const std::int64_t big = std::int64_t{whole} * frameSize;
  std::vector<Tap> taps(static_cast<std::size_t>(outputSize));
  for (int x = 0; x < outputSize; ++x) {
    // In 256ths of a pixel of the big picture: (x + 0.5) * big / outputSize - 0.5.
    const std::int64_t u = ((2 * x + 1) * big * 256 / outputSize - 256) / 2;
    const std::int64_t i = std::clamp<std::int64_t>(u >> 8, 0, big - 1);
    const std::int64_t j = std::min(i + 1, big - 1);
    const int weight = u < 0 ? 0 : static_cast<int>(u & 255);
    taps[static_cast<std::size_t>(x)] = {static_cast<int>(i / whole), static_cast<int>(j / whole),
                                         weight};
  }
  return taps;
}

std::pair<int, int> SharpScaler::Span(const std::vector<Tap>& taps, int first, int last) {
  int from = 0, to = static_cast<int>(taps.size()) - 1;
  while (from <= to && taps[static_cast<std::size_t>(from)].second < first) ++from;
  while (to >= from && taps[static_cast<std::size_t>(to)].first > last) --to;
  return {from, to};
}

namespace {

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (a == b || weight == 0) return a;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>(a >> shift & 255), cb = static_cast<int>(b >> shift & 255);
    out |= static_cast<std::uint32_t>(ca + ((cb - ca) * weight + 128) / 256) << shift;
  }
  return out;
}

}  // namespace

Rect SharpScaler::Draw(const Frame& frame, const std::array<std::uint32_t, 256>& colours,
                       Rect source, PixelTarget target) const {
  const auto [x0, x1] = Span(columns_, source.x, source.x + source.w - 1);
  const auto [y0, y1] = Span(rows_, source.y, source.y + source.h - 1);
  if (x0 > x1 || y0 > y1) return {};
  const auto colour = [&](int x, int y) { return colours[frame.At(x, y)]; };
  for (int y = y0; y <= y1; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = target.pixels +
                         static_cast<std::ptrdiff_t>(placement_.dest.y + y) * target.pitch +
                         placement_.dest.x;
    for (int x = x0; x <= x1; ++x) {
      const Tap& tx = columns_[static_cast<std::size_t>(x)];
      const std::uint32_t top =
          Blend(colour(tx.first, ty.first), colour(tx.second, ty.first), tx.weight);
      const std::uint32_t bottom =
          ty.second == ty.first
              ? top
              : Blend(colour(tx.first, ty.second), colour(tx.second, ty.second), tx.weight);
      out[x] = Blend(top, bottom, ty.weight);
    }
  }
  return {placement_.dest.x + x0, placement_.dest.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace zwerk::host
