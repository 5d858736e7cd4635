// The intro's policeman and the select screen's portrait busts.
#include <algorithm>
#include <cmath>

#include "tools/art/figure.h"
#include "tools/art/pictures.h"
#include "tools/art/sprites.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;

// A shaded blob lit from the upper left, through a ramp, dithered.
void Ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& ramp,
          double bias = 0.0) {
  c.ForEllipse(cx, cy, rx, ry, [&](int x, int y) {
    const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    const double t = std::clamp(0.25 + 0.75 * (-0.5 * nx - 0.5 * ny + 0.7 * nz) + bias, 0.0, 1.0);
    c.Set(x, y, Shade(ramp, t, x, y, false));
  });
}

// Entry i of a ramp, or its lightest one: ramps of pale colours come out short.
std::uint8_t Tone(const Ramp& ramp, std::size_t i) { return ramp[std::min(i, ramp.size() - 1)]; }

Ramp RampOf(Rgb6 c) {
  auto scale = [](Rgb6 v, double k, double add) {
    auto f = [&](int u) {
      return static_cast<std::uint8_t>(
          std::clamp(static_cast<int>(std::lround(u * k + add)), 0, 63));
    };
    return Rgb6{f(v.r), f(v.g), f(v.b)};
  };
  return StdRamp(scale(c, 0.35, 0), c, scale(c, 0.6, 25), 6);
}

}  // namespace

Canvas CopSprite() {
  Canvas c(44, 50, kUnpainted);
  const Material blue = MaterialOf({8, 12, 34});
  const Material skin = MaterialOf({60, 44, 34});
  const Material shoe = MaterialOf({8, 8, 8});
  // Legs and shoes.
  ShadedCapsule(c, {19, 33}, {18, 45}, 3.0, blue);
  ShadedCapsule(c, {27, 33}, {29, 45}, 3.0, blue);
  ShadedEllipse(c, 17, 47, 4.0, 2.0, shoe);
  ShadedEllipse(c, 30, 47, 4.0, 2.0, shoe);
  // The belly.
  Ball(c, 23, 26, 11.5, 11, RampOf({10, 16, 40}));
  c.HLine(12, 34, 31, Grey(2));  // belt
  c.FillRect(21, 30, 24, 32, Std(60, 52, 10));
  c.Set(15, 18, Std(63, 58, 20));  // badge
  c.Set(16, 18, Std(63, 63, 40));
  c.Set(15, 19, Std(44, 40, 8));
  for (int y = 17; y <= 33; y += 4) c.Set(24, y, Grey(12));  // buttons
  // Back arm on the hip, front arm pointing up at the sign.
  ShadedCapsule(c, {32, 18}, {36, 26}, 2.4, blue);
  ShadedCapsule(c, {36, 26}, {32, 30}, 2.0, blue);
  ShadedCapsule(c, {14, 17}, {7, 9}, 2.4, blue);
  ShadedCapsule(c, {7, 9}, {3, 2}, 2.0, blue);
  ShadedEllipse(c, 3, 2, 1.8, 1.8, skin);
  c.Set(2, 0, skin.shade[1]);  // pointing finger
  // Head: jowls, moustache, and the peaked cap.
  ShadedEllipse(c, 23, 11, 5.5, 5.5, skin);
  c.HLine(18, 25, 13, Std(28, 16, 8));
  c.Set(19, 9, Grey(1));
  c.Set(23, 9, Grey(1));
  ShadedEllipse(c, 23, 5.5, 6.5, 3.0, blue);
  c.HLine(16, 30, 7, Grey(2));    // peak
  c.Set(23, 4, Std(63, 56, 10));  // cap badge
  c.OutlineAround(kUnpainted, Grey(1));
  for (std::uint8_t& p : c.Pixels())
    if (p == kUnpainted) p = kBand;
  return c;
}

Canvas PortraitSprite(int character) {
  const Look& look = CharacterLook(character);
  Canvas c(kPortraitW, kPortraitH, kUnpainted);
  const Ramp skin = RampOf(look.skin), hair = RampOf(look.hair), top = RampOf(look.top);
  const Ramp trim = RampOf(look.trim);
  const double cx = 26, cy = look.hair_style == HairStyle::kAlien ? 22 : 24;
  const double hr = look.hair_style == HairStyle::kAlien ? 15 : 12;
  // Shoulders and chest, cut off by the bottom edge.
  const double sw = 22 * std::min(1.15, look.width);
  c.ForPolygon({{cx - sw, 57},
                {cx - sw + 4, 44},
                {cx - 8, 40},
                {cx + 8, 40},
                {cx + sw - 4, 44},
                {cx + sw, 57}},
               [&](int x, int y) {
                 const double t = 0.85 - (x - (cx - sw)) / (2 * sw) * 0.7 - (y - 40) * 0.01;
                 c.Set(x, y, Shade(top, t, x, y, false));
               });
  switch (look.top_style) {
    case TopStyle::kTee:
      c.FillRect(static_cast<int>(cx - sw + 2), 50, static_cast<int>(cx + sw - 2), 52,
                 Tone(trim, 3));
      break;
    case TopStyle::kHoodie:
      Ball(c, cx, 42, 13, 4, top, -0.1);
      c.Line(20, 45, 19, 53, Tone(trim, 4));  // drawstrings
      c.Line(32, 45, 33, 53, Tone(trim, 4));
      break;
    case TopStyle::kTank:
      c.ForPolygon({{cx - 12, 57}, {cx - 10, 41}, {cx + 10, 41}, {cx + 12, 57}}, [&](int x, int y) {
        c.Set(x, y, Shade(top, 0.6 - (x - cx) * 0.02, x, y, false));
      });
      c.ForPolygon({{cx - sw, 57}, {cx - sw + 4, 44}, {cx - 12, 42}, {cx - 12, 57}},
                   [&](int x, int y) { c.Set(x, y, Shade(skin, 0.7, x, y, false)); });
      c.ForPolygon({{cx + 12, 57}, {cx + 12, 42}, {cx + sw - 4, 44}, {cx + sw, 57}},
                   [&](int x, int y) { c.Set(x, y, Shade(skin, 0.35, x, y, false)); });
      break;
    case TopStyle::kSuit:
      c.FillRect(static_cast<int>(cx - 3), 42, static_cast<int>(cx + 3), 56, Tone(trim, 3));
      c.FillRect(static_cast<int>(cx - 1), 44, static_cast<int>(cx + 1), 46, Tone(trim, 5));
      break;
    case TopStyle::kRobe:
      c.ForCapsule({cx + 14, 42}, {cx - 10, 57}, 2.5, [&](int x, int y, double s) {
        c.Set(x, y, Shade(trim, 0.6 - s * 0.3, x, y, false));
      });
      break;
  }
  // Neck and head.
  c.ForPolygon({{cx - 5, 44}, {cx - 5, 32}, {cx + 5, 32}, {cx + 5, 44}},
               [&](int x, int y) { c.Set(x, y, Shade(skin, 0.3 + (y - 32) * 0.0, x, y, false)); });
  if (look.hair_style == HairStyle::kLong) {
    c.ForPolygon(
        {{cx - 13, 46}, {cx - 13, 22}, {cx + 13, 22}, {cx + 13, 46}, {cx + 8, 44}, {cx - 8, 44}},
        [&](int x, int y) { c.Set(x, y, Shade(hair, 0.35 - (y - 22) * 0.01, x, y, false)); });
  }
  Ball(c, cx - 12, cy + 1, 2.5, 4, skin);  // ears
  Ball(c, cx + 12, cy + 1, 2.5, 4, skin, -0.2);
  Ball(c, cx, cy, hr - 1, hr + (look.hair_style == HairStyle::kAlien ? 1 : 0), skin);
  // Face: eyes, brows, nose and mouth.
  const std::uint8_t ink = Grey(1);
  if (look.hair_style == HairStyle::kAlien) {
    for (int s : {-1, 1}) {
      c.ForEllipse(cx + s * 6, cy + 2, 4.5, 3, [&](int x, int y) { c.Set(x, y, ink); });
      c.Set(static_cast<int>(cx + s * 6 - 2), static_cast<int>(cy + 1), std_colour::kWhite);
    }
    c.HLine(static_cast<int>(cx - 2), static_cast<int>(cx + 2), static_cast<int>(cy + 9),
            Tone(skin, 0));
    // Antennae.
    for (int s : {-1, 1}) {
      c.Line(static_cast<int>(cx + s * 5), static_cast<int>(cy - 13), static_cast<int>(cx + s * 10),
             static_cast<int>(cy - 20), Tone(skin, 1));
      Ball(c, cx + s * 10.5, cy - 20.5, 2.2, 2.2, trim);
    }
  } else {
    for (int s : {-1, 1}) {
      const int ex = static_cast<int>(cx + s * 5), ey = static_cast<int>(cy + 1);
      c.HLine(ex - 2, ex + 1, ey, std_colour::kWhite);
      c.Set(ex + (s > 0 ? 0 : -1), ey, ink);
      c.Set(ex + (s > 0 ? 0 : -1), ey - 1, ink);
      c.HLine(ex - 2, ex + 1, ey - 3,
              look.hair_style == HairStyle::kBald ? Tone(hair, 5) : Tone(hair, 1));
    }
    c.VLine(static_cast<int>(cx), static_cast<int>(cy + 2), static_cast<int>(cy + 5),
            Tone(skin, 1));
    c.Set(static_cast<int>(cx + 1), static_cast<int>(cy + 5), Tone(skin, 0));
    c.HLine(static_cast<int>(cx - 3), static_cast<int>(cx + 3), static_cast<int>(cy + 8),
            Tone(skin, 0));
    c.Set(static_cast<int>(cx + 3), static_cast<int>(cy + 7), Tone(skin, 0));
  }
  // Hair and hats.
  switch (look.hair_style) {
    case HairStyle::kCapBackwards:
      c.ForEllipse(cx, cy - 3, hr + 0.5, hr - 1, [&](int x, int y) {
        if (y < cy - 4) c.Set(x, y, Shade(hair, 0.8 - (x - cx + hr) / (2 * hr) * 0.6, x, y, false));
      });
      c.HLine(static_cast<int>(cx - hr), static_cast<int>(cx + hr), static_cast<int>(cy - 4),
              Tone(hair, 1));
      c.FillRect(static_cast<int>(cx - 3), static_cast<int>(cy - 8), static_cast<int>(cx + 3),
                 static_cast<int>(cy - 5), Grey(13));  // strap gap, it is on backwards
      break;
    case HairStyle::kSpiky:
      for (int k = -3; k <= 3; ++k) {
        const double bx = cx + k * 4.0;
        c.ForPolygon(
            {{bx - 3.5, cy - 5}, {bx + 3.5, cy - 5}, {bx + k * 1.2, cy - hr - 7}},
            [&](int x, int y) {
              c.Set(x, y,
                    Shade(hair, 0.9 - (y - (cy - hr - 7)) * 0.03 - (k > 0 ? 0.3 : 0), x, y, false));
            });
      }
      c.ForEllipse(cx, cy - 5, hr, 5, [&](int x, int y) {
        if (y < cy - 3) c.Set(x, y, Shade(hair, 0.6, x, y, false));
      });
      break;
    case HairStyle::kBeanie:
      c.ForEllipse(cx, cy - 3, hr + 1, hr, [&](int x, int y) {
        if (y < cy - 3) c.Set(x, y, Shade(hair, 0.8 - (x - cx + hr) / (2 * hr) * 0.5, x, y, false));
      });
      c.FillRect(static_cast<int>(cx - hr - 1), static_cast<int>(cy - 6),
                 static_cast<int>(cx + hr + 1), static_cast<int>(cy - 3), Tone(hair, 4));
      for (int x = static_cast<int>(cx - hr); x <= cx + hr; x += 2)
        c.VLine(x, static_cast<int>(cy - 6), static_cast<int>(cy - 3), Tone(hair, 2));
      Ball(c, cx, cy - hr - 2, 3, 3, trim);
      break;
    case HairStyle::kLong:
      c.ForEllipse(cx, cy - 3, hr + 1, hr, [&](int x, int y) {
        if (y < cy - 6 || (std::abs(x - cx) > hr - 1.5 && y < cy + 10))
          c.Set(x, y, Shade(hair, 0.6 - (x - cx) * 0.02, x, y, false));
      });
      c.Line(static_cast<int>(cx - 2), static_cast<int>(cy - hr + 1), static_cast<int>(cx - 6),
             static_cast<int>(cy - 3), Tone(hair, 3));  // parting
      break;
    case HairStyle::kBald:
      c.Set(static_cast<int>(cx - 5), static_cast<int>(cy - 8), std_colour::kWhite);
      c.Set(static_cast<int>(cx - 4), static_cast<int>(cy - 8), std_colour::kWhite);
      // The long white beard over the robe.
      c.ForPolygon(
          {{cx - 8, cy + 6}, {cx + 8, cy + 6}, {cx + 4, cy + 24}, {cx, cy + 28}, {cx - 4, cy + 24}},
          [&](int x, int y) { c.Set(x, y, Shade(hair, 0.9 - (y - cy) * 0.02, x, y, false)); });
      c.HLine(static_cast<int>(cx - 2), static_cast<int>(cx + 2), static_cast<int>(cy + 8),
              Grey(5));
      break;
    case HairStyle::kAlien:
      break;
  }
  c.OutlineAround(kUnpainted, Grey(1));
  for (std::uint8_t& p : c.Pixels())
    if (p == kUnpainted) p = PortraitBackdrop();
  return c;
}

}  // namespace zwerk::art
