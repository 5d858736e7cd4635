#include "host/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace zwerk::host {

namespace {

// Eight bytes at a time: a run frame's rows are compared out to the skater
// from both sides, and a byte at a time that is most of the look.
using Word = std::uint64_t;
constexpr int kWordBytes = sizeof(Word);
static_assert(Frame::kWidth % kWordBytes == 0);

Word Differs(const std::uint8_t* a, const std::uint8_t* b) {
  Word x, y;
  std::memcpy(&x, a, kWordBytes);
  std::memcpy(&y, b, kWordBytes);
  return x ^ y;
}

// The first (last) byte of a row that differs, looking no further than
// `limit` on from its start (back from its end); `limit` when none does.
int FirstDiffering(const std::uint8_t* a, const std::uint8_t* b, int limit) {
  int x = 0;
  while (x + kWordBytes <= limit && Differs(a + x, b + x) == 0) x += kWordBytes;
  while (x < limit && a[x] == b[x]) ++x;
  return x;
}

int LastDiffering(const std::uint8_t* a, const std::uint8_t* b, int limit) {
  int x = Frame::kWidth;
  while (x - kWordBytes >= limit && Differs(a + x - kWordBytes, b + x - kWordBytes) == 0)
    x -= kWordBytes;
  while (x > limit && a[x - 1] == b[x - 1]) --x;
  return x - 1;
}

}  // namespace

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
    left = FirstDiffering(ra, rb, left);
    right = LastDiffering(ra, rb, right + 1);
  }
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

// Nothing is clipped here, so the scaled rectangle must fit the target. The pitch counts pixels,
// not bytes, as it is added to a 32-bit pixel pointer.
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
  // With 320 frame pixels, whole 2 and 800 outputs, x = 2 gives u = 384: big pixels 1 and 2,
  // weight 128, so frame pixels 0 and 1 mix equally. At x = 1 both big pixels fall in frame pixel
  // 0, which stays sharp.
  for (int x = 0; x < outputSize; ++x) {
    // In 256ths of a pixel of the big picture: (x + 0.5) * big / outputSize - 0.5.
    const std::int64_t u = ((2 * x + 1) * big * 256 / outputSize - 256) / 2;
    const std::int64_t i = std::clamp<std::int64_t>(u >> 8, 0, big - 1);
    const std::int64_t j = std::min(i + 1, big - 1);
    // Left of the first centre u is negative, and its low bits would wrongly mix in the next
    // pixel.
    const int weight = u < 0 ? 0 : static_cast<int>(u & 255);
    taps[static_cast<std::size_t>(x)] = {static_cast<int>(i / whole), static_cast<int>(j / whole),
                                         weight};
  }
  return taps;
}

// Taps never decrease along the output, so trimming both ends is enough. If nothing touches
// first..last, from ends up above to.
std::pair<int, int> SharpScaler::Span(const std::vector<Tap>& taps, int first, int last) {
  int from = 0, to = static_cast<int>(taps.size()) - 1;
  while (from <= to && taps[static_cast<std::size_t>(from)].second < first) ++from;
  while (to >= from && taps[static_cast<std::size_t>(to)].first > last) --to;
  return {from, to};
}

namespace {

// Red and blue in one product, green in another: 0x00RRGGBB has room for both.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (a == b || weight == 0) return a;
  const auto w = static_cast<std::uint32_t>(weight), v = 256 - w;
  // The weights sum to 256, so even a full red product fits in 32 bits; the mask then drops the
  // fraction bits that spill between channels.
  const std::uint32_t rb = ((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
  const std::uint32_t g = ((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8 & 0x00FF00u;
  return rb | g;
}

}  // namespace

Rect SharpScaler::Draw(const Frame& frame, const std::array<std::uint32_t, 256>& colours,
                       Rect source, PixelTarget target) const {
  // Plain names rather than structured bindings: the lambda below uses them.
  const std::pair<int, int> across0 = Span(columns_, source.x, source.x + source.w - 1);
  const int x0 = across0.first, x1 = across0.second;
  const auto [y0, y1] = Span(rows_, source.y, source.y + source.h - 1);
  if (x0 > x1 || y0 > y1) return {};
  const std::size_t width = static_cast<std::size_t>(x1 - x0 + 1);
  // Each frame row scaled across once; output rows then copy one of them or
  // blend two, so a frame row costs its width, not its height.
  std::vector<std::uint32_t>* across = across_;
  for (int i = 0; i < 2; ++i) across[i].resize(width);
  // The buffers outlive the call but their contents must not be reused, since the frame or colours
  // may differ: -1 matches no row.
  int acrossRow[2] = {-1, -1};
  const auto rowAcross = [&](int frameRow) -> const std::vector<std::uint32_t>& {
    for (int i = 0; i < 2; ++i)
      if (acrossRow[i] == frameRow) return across[i];
    // Two taps are at most one frame row apart, so loading the lower row never overwrites the
    // upper one that `top` still refers to.
    const int slot = acrossRow[0] == frameRow - 1 ? 1 : 0;  // keep the row above
    const std::uint8_t* src = frame.bytes.data() + frameRow * Frame::kWidth;
    for (std::size_t i = 0; i < width; ++i) {
      const Tap& t = columns_[static_cast<std::size_t>(x0) + i];
      across[slot][i] = Blend(colours[src[t.first]], colours[src[t.second]], t.weight);
    }
    acrossRow[slot] = frameRow;
    return across[slot];
  };
  for (int y = y0; y <= y1; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = target.pixels +
                         static_cast<std::ptrdiff_t>(placement_.dest.y + y) * target.pitch +
                         placement_.dest.x + x0;
    const std::vector<std::uint32_t>& top = rowAcross(ty.first);
    if (ty.weight == 0 || ty.first == ty.second) {
      std::memcpy(out, top.data(), width * sizeof(std::uint32_t));
      continue;
    }
    const std::vector<std::uint32_t>& bottom = rowAcross(ty.second);
    for (std::size_t i = 0; i < width; ++i) out[i] = Blend(top[i], bottom[i], ty.weight);
  }
  // In target coordinates, and often wider than the source scaled alone, because neighbouring
  // output pixels blend with it.
  return {placement_.dest.x + x0, placement_.dest.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace zwerk::host
