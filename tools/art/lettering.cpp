/*
 * Paints text in fixed square cells from font bitmaps, enlarged up to four times. DrawText gathers
 * the whole string in one mask and makes up to three passes over it, for shadow, outline and fill,
 * so touching letters share one outline. A negative shadow, outline or highlight turns that part
 * off.
 */
#include "tools/art/lettering.h"

#include <array>
#include <vector>

#include "tools/art/glyphs.h"

namespace zwerk::art {
namespace {

using Mask = std::vector<std::vector<bool>>;

Mask GlyphMask(unsigned char code) {
  const std::array<std::uint8_t, 8> rows = GlyphRows(code);
  Mask m(8, std::vector<bool>(8));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) m[y][x] = (rows[y] >> (7 - x)) & 1;
  return m;
}

// Scale2x: doubles a bitmap and rounds its diagonal steps off.
Mask Scale2x(const Mask& m) {
  const int h = static_cast<int>(m.size()), w = static_cast<int>(m[0].size());
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[y][x]; };
  Mask out(2 * h, std::vector<bool>(2 * w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A quarter takes the value of its two adjoining neighbours where they agree, but only if up
      // differs from down and left from right, so straight edges and single dots stay square. With
      // up and left set and the rest clear, just the top-left quarter is filled. Beyond the bitmap
      // counts as clear.
      const bool e = at(x, y), b = at(x, y - 1), d = at(x - 1, y), f = at(x + 1, y),
                 hh = at(x, y + 1);
      bool e0 = e, e1 = e, e2 = e, e3 = e;
      if (b != hh && d != f) {
        e0 = d == b ? d : e;
        e1 = b == f ? f : e;
        e2 = d == hh ? d : e;
        e3 = hh == f ? f : e;
      }
      out[2 * y][2 * x] = e0;
      out[2 * y][2 * x + 1] = e1;
      out[2 * y + 1][2 * x] = e2;
      out[2 * y + 1][2 * x + 1] = e3;
    }
  return out;
}

Mask Blocky(const Mask& m, int k) {
  Mask out(m.size() * k, std::vector<bool>(m[0].size() * k));
  for (std::size_t y = 0; y < out.size(); ++y)
    for (std::size_t x = 0; x < out[0].size(); ++x) out[y][x] = m[y / k][x / k];
  return out;
}

// DrawText reads 8 * scale rows and columns from the result, so scale must be 1 to 4.
Mask ScaledGlyph(unsigned char code, int scale) {
  Mask m = GlyphMask(code);
  switch (scale) {
    case 2:
      return Scale2x(m);
    case 3:
      return Blocky(m, 3);
    case 4:
      return Scale2x(Scale2x(m));
    default:
      return m;
  }
}

}  // namespace

int TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * 8 * scale;
}

void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) {
  const int cell = 8 * style.scale;
  const int w = TextWidth(text, style.scale);
  // The letters as one mask with a one-pixel margin for the outline.
  Mask mask(cell + 2, std::vector<bool>(w + 2));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Mask g = ScaledGlyph(static_cast<unsigned char>(text[i]), style.scale);
    for (int gy = 0; gy < cell; ++gy)
      for (int gx = 0; gx < cell; ++gx)
        if (g[gy][gx]) mask[gy + 1][static_cast<int>(i) * cell + gx + 1] = true;
  }
  auto on = [&](int mx, int my) {
    return mx >= 0 && my >= 0 && my < cell + 2 && mx < w + 2 && mask[my][mx];
  };
  // Letters must go over the outline and the outline over the shadow, hence this order. Mask cell
  // (1, 1) lands on (x, y), which is why each pass subtracts 1.
  if (style.shadow >= 0)
    for (int my = 0; my < cell + 2; ++my)
      for (int mx = 0; mx < w + 2; ++mx)
        if (on(mx, my))
          canvas.Set(x + mx - 1 + style.shadow_dx, y + my - 1 + style.shadow_dy,
                     static_cast<std::uint8_t>(style.shadow));
  if (style.outline >= 0)
    for (int my = 0; my < cell + 2; ++my)
      for (int mx = 0; mx < w + 2; ++mx)
        if (!on(mx, my) &&
            (on(mx - 1, my) || on(mx + 1, my) || on(mx, my - 1) || on(mx, my + 1) ||
             on(mx - 1, my - 1) || on(mx + 1, my + 1) || on(mx + 1, my - 1) || on(mx - 1, my + 1)))
          canvas.Set(x + mx - 1, y + my - 1, static_cast<std::uint8_t>(style.outline));
  // The letters' ink lies in the glyph rows 0..6; spread the ramp over those.
  const double ink = 7.0 * style.scale;
  for (int my = 1; my <= cell; ++my)
    for (int mx = 1; mx <= w; ++mx) {
      if (!on(mx, my)) continue;
      std::uint8_t c;
      // The margin row is clear, so ink in a cell's top row also counts as an upper edge.
      if (style.highlight >= 0 && !on(mx, my - 1)) {
        c = static_cast<std::uint8_t>(style.highlight);
      } else {
        // At scale 1, row 1 gives t = 1, the light end of the ramp, and row 7 gives 1 - 6/7 =
        // 0.14. Row 8, below the usual ink, is held at 0.
        const double t = 1.0 - std::min(1.0, (my - 1) / ink);
        c = Shade(style.fill, t, x + mx, y + my, style.scale > 1);
      }
      canvas.Set(x + mx - 1, y + my - 1, c);
    }
}

void DrawTextCentred(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style) {
  // Three letters at scale 2 are 48 wide, so a centre of 160 starts them at 136.
  DrawText(canvas, cx - TextWidth(text, style.scale) / 2, y, text, style);
}

}  // namespace zwerk::art
