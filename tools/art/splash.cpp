// The pictures that bring their own palettes: the two splash logos, the title
// and the closing picture. Each builds rich colour ramps for its own scene.
#include <algorithm>
#include <cmath>

#include "tools/art/lettering.h"
#include "tools/art/pictures.h"

namespace zwerk::art {
namespace {

// Collects palette entries; ramps are runs of entries that blend two colours.
class PaletteBuilder {
 public:
  PaletteBuilder() {
    // The first 16 entries stay as the game's default ones.
    for (int i = 0; i < 16; ++i) pal_[i] = DefaultPalette()[i];
  }
  Ramp Add(Rgb6 a, Rgb6 b, int n) {
    Ramp ramp;
    for (int i = 0; i < n; ++i) {
      const double t = n == 1 ? 0 : static_cast<double>(i) / (n - 1);
      auto mix = [&](int u, int v) {
        return static_cast<std::uint8_t>(std::lround(u + (v - u) * t));
      };
      pal_[next_] = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
      ramp.push_back(static_cast<std::uint8_t>(next_++));
    }
    return ramp;
  }
  // Several colours in a row, n entries between each pair.
  Ramp Add(std::initializer_list<Rgb6> stops, int n) {
    Ramp ramp;
    const Rgb6* s = stops.begin();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
      Ramp part = Add(s[i], s[i + 1], n);
      ramp.insert(ramp.end(), part.begin() + (i == 0 ? 0 : 1), part.end());
    }
    return ramp;
  }
  std::array<std::uint8_t, 768> Bytes() const {
    std::array<std::uint8_t, 768> out{};
    for (int i = 0; i < 256; ++i) {
      out[3 * i] = pal_[i].r;
      out[3 * i + 1] = pal_[i].g;
      out[3 * i + 2] = pal_[i].b;
    }
    return out;
  }

 private:
  Palette pal_{};
  int next_ = 16;
};

void Gradient(Canvas& c, const Ramp& ramp, int y1, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < kScreenW; ++x)
      c.Set(x, y, Shade(ramp, static_cast<double>(y - y1) / std::max(1, y2 - y1), x, y));
}

// Eight-times letters: each font pixel becomes a shaded, bevelled block, so
// the big lettering looks carved rather than blocky.
void BigText(Canvas& c, int cx, int y, std::string_view text, int scale, const Ramp& face,
             std::uint8_t edge_light, std::uint8_t edge_dark, std::uint8_t shadow) {
  TextStyle shade;
  shade.scale = 4;
  shade.fill = face;
  (void)edge_light;
  (void)edge_dark;
  // Draw at 4x into a scratch canvas, then enlarge by scale/4 with smoothing.
  const int w = TextWidth(text, 4) + 4, h = 36;
  Canvas scratch(w, h, 255);
  TextStyle mask;
  mask.scale = 4;
  mask.fill = {1};
  DrawText(scratch, 2, 2, text, mask);
  const double k = scale / 4.0;
  const int ox = cx - static_cast<int>(w * k / 2);
  auto on = [&](double sx, double sy) {
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    return scratch.Inside(ix, iy) && scratch.At(ix, iy) == 1;
  };
  for (int py = 0; py < h * k; ++py)
    for (int px = 0; px < w * k; ++px) {
      const double sx = px / k, sy = py / k;
      if (!on(sx, sy)) {
        // Drop shadow down and right.
        if (on(sx - 3 / k, sy - 3 / k)) c.Set(ox + px, y + py, shadow);
        continue;
      }
      const bool top_edge = !on(sx, sy - 1.5 / k), bottom_edge = !on(sx, sy + 1.5 / k);
      std::uint8_t col;
      if (top_edge)
        col = edge_light;
      else if (bottom_edge)
        col = edge_dark;
      else
        col = Shade(face, 1.0 - sy / (h - 4), ox + px, y + py);
      c.Set(ox + px, y + py, col);
    }
}

}  // namespace

PalettePicture StudioSplash() {
  PaletteBuilder pb;
  const Ramp sky = pb.Add({{0, 0, 4}, {10, 0, 20}, {30, 4, 30}}, 24);
  const Ramp chrome =
      pb.Add({{63, 63, 63}, {30, 40, 63}, {4, 8, 30}, {50, 30, 10}, {63, 56, 40}}, 12);
  const Ramp grid = pb.Add({{10, 0, 20}, {63, 20, 50}}, 16);
  const Ramp sun = pb.Add({{63, 60, 20}, {63, 20, 30}}, 24);
  Canvas c(kScreenW, kScreenH, 0);
  Gradient(c, sky, 0, 119);
  // A striped sun sinking behind the horizon.
  c.ForDisc(160, 104, 58, [&](int x, int y) {
    if (y > 119) return;
    if (y > 80 && (y / 3) % 3 == 0) return;
    c.Set(x, y, Shade(sun, (y - 46) / 74.0, x, y));
  });
  // A perspective floor grid to the horizon.
  for (int y = 120; y < kScreenH; ++y) {
    const double depth = (y - 119.0) / 80.0;
    for (int x = 0; x < kScreenW; ++x) {
      const double gx = (x - 160) / depth;
      const bool line =
          std::fmod(std::abs(gx) + 4, 40.0) < 2.5 / std::max(depth, 0.2) * 0.6 + 1.2 ||
          static_cast<int>(std::sqrt(depth) * 40) % 6 == 0;
      c.Set(x, y, line ? Shade(grid, depth, x, y) : sky[0]);
    }
  }
  // One statement each: the order a call's arguments are worked out in is the
  // compiler's choice, and the palette must not depend on it.
  const std::uint8_t shadow = pb.Add({4, 2, 16}, {4, 2, 16}, 1)[0];
  const std::uint8_t shine = pb.Add({63, 63, 63}, {63, 63, 63}, 1)[0];
  BigText(c, 160, 40, "QEL", 12, chrome, shine, shadow, 0);
  TextStyle sub;
  sub.scale = 2;
  sub.fill = {15};
  sub.outline = 0;
  DrawTextCentred(c, 160, 154, "S O F T W O R K S", sub);
  TextStyle small;
  small.fill = {7};
  DrawTextCentred(c, 160, 182, "PRESENTS", small);
  return {c, pb.Bytes()};
}

PalettePicture CrewSplash() {
  PaletteBuilder pb;
  const Ramp wall = pb.Add({{14, 14, 16}, {30, 30, 32}, {40, 40, 42}}, 10);
  const Ramp spray = pb.Add({{63, 63, 0}, {20, 63, 10}, {0, 40, 40}}, 12);
  const Ramp pink = pb.Add({{63, 30, 63}, {40, 0, 50}}, 10);
  const Ramp drip = pb.Add({{10, 40, 10}, {0, 20, 10}}, 4);
  Canvas c(kScreenW, kScreenH, 0);
  // A concrete wall with cinder blocks.
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const int row = y / 20, bx = (x + (row & 1) * 20) % 40, by = y % 20;
      double t = 0.55 + 0.1 * std::sin(x * 0.7 + y * 1.3) * std::sin(y * 0.4);
      if (by == 0 || bx == 0)
        t = 0.1;
      else if (by == 1 || bx == 1)
        t = 0.9;
      c.Set(x, y, Shade(wall, t, x, y));
    }
  // A pink spray cloud behind the tag.
  c.ForEllipse(160, 86, 150, 54, [&](int x, int y) {
    const double nx = (x - 160) / 150.0, ny = (y - 86) / 54.0;
    const double d = nx * nx + ny * ny;
    if (d < 1 && Bayer(x, y) > d * d) c.Set(x, y, Shade(pink, d, x, y));
  });
  BigText(c, 160, 46, "yOxEl", 8, spray, 15, drip[3], 0);
  // Drips from the letters.
  for (int x = 60; x < 260; x += 17) {
    const int len = 6 + (x * 13) % 19;
    for (int y = 110; y < 110 + len; ++y) c.Set(x, y, drip[std::min(3, (y - 110) / 5)]);
  }
  TextStyle crew;
  crew.scale = 2;
  crew.fill = {15, 14};
  crew.outline = 0;
  crew.shadow = pink[9];
  crew.shadow_dx = 2;
  crew.shadow_dy = 2;
  DrawTextCentred(c, 160, 146, "Sk8Boarding", crew);
  TextStyle small;
  small.fill = {15};
  small.outline = 0;
  DrawTextCentred(c, 160, 180, "SKATE THE TOWN", small);
  return {c, pb.Bytes()};
}

PalettePicture TitlePicture() {
  PaletteBuilder pb;
  const Ramp dusk = pb.Add({{4, 0, 16}, {40, 10, 30}, {63, 36, 10}, {63, 58, 30}}, 14);
  const Ramp city = pb.Add({{2, 0, 8}, {10, 4, 20}}, 6);
  const Ramp lit = pb.Add({{63, 50, 10}, {63, 63, 40}}, 4);
  const Ramp fire = pb.Add({{63, 63, 40}, {63, 40, 0}, {50, 6, 0}, {24, 0, 10}}, 10);
  Canvas c(kScreenW, kScreenH, 0);
  Gradient(c, dusk, 0, 150);
  // The town's skyline against the sunset.
  int x = 0;
  for (int i = 0; x < kScreenW; ++i) {
    const int w = 18 + (i * 11) % 22, top = 100 + (i * 37) % 40;
    for (int y = top; y < kScreenH; ++y)
      for (int xx = x; xx < x + w && xx < kScreenW; ++xx)
        c.Set(xx, y, Shade(city, 1.0 - (y - top) / 100.0, xx, y));
    for (int wy = top + 5; wy < kScreenH - 6; wy += 7)
      for (int wx = x + 3; wx < x + w - 3; wx += 5)
        if (((wx * 7 + wy * 13) >> 1) % 4 == 0)
          c.FillRect(wx, wy, wx + 1, wy + 2, lit[(wx + wy) % 4]);
    x += w;
  }
  BigText(c, 160, 18, "ZWERK", 8, fire, 15, fire.back(), 0);
  BigText(c, 160, 84, "DAY", 8, fire, 15, fire.back(), 0);
  TextStyle press;
  press.fill = {15};
  press.outline = 0;
  DrawTextCentred(c, 160, 184, "PRESS ANY KEY", press);
  return {c, pb.Bytes()};
}

PalettePicture ClosingPicture() {
  PaletteBuilder pb;
  const Ramp night = pb.Add({{0, 0, 6}, {4, 6, 24}, {14, 20, 40}}, 16);
  const Ramp moon = pb.Add({{40, 40, 34}, {63, 63, 56}}, 8);
  const Ramp gold = pb.Add({{63, 63, 50}, {63, 48, 0}, {40, 16, 0}}, 8);
  const Ramp ground = pb.Add({{6, 6, 14}, {16, 16, 26}}, 6);
  Canvas c(kScreenW, kScreenH, 0);
  Gradient(c, night, 0, 159);
  // Stars from a fixed hash, so the sky is the same every build.
  for (int i = 0; i < 90; ++i) {
    const unsigned h = (i + 1) * 2654435761u;
    const int sx = static_cast<int>(h % 320), sy = static_cast<int>((h >> 12) % 130);
    c.Set(sx, sy, (h >> 20) % 3 == 0 ? 15 : 7);
  }
  c.ForDisc(272, 132, 14, [&](int x, int y) {
    const double t = 1.0 - ((x - 266) * (x - 266) + (y - 126) * (y - 126)) / 500.0;
    c.Set(x, y, Shade(moon, t, x, y));
  });
  Gradient(c, ground, 160, 199);
  c.HLine(0, 319, 160, 7);
  TextStyle thanks;
  thanks.scale = 2;
  thanks.fill = gold;
  thanks.outline = 0;
  thanks.highlight = 15;
  DrawTextCentred(c, 160, 78, "THANKS FOR PLAYING", thanks);
  BigText(c, 160, 20, "ZWERK DAY", 4, gold, 15, gold.back(), night[0]);
  TextStyle small;
  small.fill = {7};
  DrawTextCentred(c, 160, 110, "SEE YOU AT THE SPOT", small);
  DrawTextCentred(c, 160, 176, "QEL SOFTWORKS - yOxEl Sk8Boarding", small);
  return {c, pb.Bytes()};
}

}  // namespace zwerk::art
