// Obstacles of the run. Each one is drawn over a crop of the street at its draw
// point, so its rectangle blends into the sidewalk wherever the game puts it.
#include <cmath>
#include <stdexcept>

#include "tools/art/catalogue.h"
#include "tools/art/figure.h"
#include "tools/art/pictures.h"
#include "tools/art/sprites.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;

struct Size {
  int w, h;
};

// The first draw point of a slot in the layouts.
Draw FirstDraw(int slot) {
  for (const LevelScreen& s : LevelScreens())
    for (const Draw& d : s.obstacles)
      if (d.slot == slot) return d;
  throw std::logic_error("slot is never drawn");
}

Canvas StreetUnder(int slot, Size size) {
  const Draw d = FirstDraw(slot);
  static const Canvas street = StreetPicture();
  return street.Crop(d.x, d.y, size.w, size.h);
}

const Material kSteel = MaterialOf({40, 42, 46});
const Material kDarkSteel = MaterialOf({22, 24, 28});
const Material kConcrete = MaterialOf({46, 44, 40});

// Outlines what was drawn on `layer` (pixels other than kUnpainted) and lays it
// over the street crop.
Canvas Finish(Canvas layer, Canvas under) {
  layer.OutlineAround(kUnpainted, Grey(1));
  under.Blit(layer, 0, 0, kUnpainted);
  return under;
}

// A soft shadow on the sidewalk under an object, in the bottom rows.
void Shadow(Canvas& layer, int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) layer.Set(x, y, Grey(7));
}

Canvas Rail() {  // 115 x 19: a long round grind rail on two posts
  Canvas l(115, 19, kUnpainted);
  Shadow(l, 3, 111, 18);
  for (int px : {6, 56, 106}) {
    ShadedCapsule(l, {px + 1.5, 4}, {px + 1.5, 17}, 1.6, kDarkSteel);
    l.FillRect(px - 1, 17, px + 4, 18, Grey(5));  // base plate
  }
  ShadedCapsule(l, {2.5, 2.5}, {112.5, 2.5}, 2.0, kSteel);
  l.HLine(3, 111, 1, Grey(15));
  return Finish(l, StreetUnder(52, {115, 19}));
}

Canvas Bench() {  // 100 x 19: a park bench with a slatted seat
  Canvas l(100, 19, kUnpainted);
  const Material wood = MaterialOf({46, 26, 10});
  Shadow(l, 2, 97, 18);
  for (int lx : {6, 89}) {
    l.FillRect(lx, 5, lx + 3, 17, Grey(4));
    l.VLine(lx, 5, 17, Grey(8));
    l.FillRect(lx - 2, 17, lx + 5, 18, Grey(3));
  }
  for (int y = 0; y < 5; ++y) {
    const std::uint8_t c = y == 0 ? wood.shade[2] : (y == 4 ? wood.shade[0] : wood.shade[1]);
    l.HLine(1, 98, y, c);
  }
  for (int x = 12; x < 98; x += 12) l.VLine(x, 1, 3, wood.shade[0]);  // slat joints
  l.HLine(1, 98, 2, wood.shade[0]);
  return Finish(l, StreetUnder(53, {100, 19}));
}

Canvas Trash() {  // 20 x 19: a dented metal trash can with a lid
  Canvas l(20, 19, kUnpainted);
  const Ramp body = StdRamp({10, 20, 14}, {20, 38, 26}, {40, 56, 44}, 5);
  for (int y = 3; y <= 18; ++y)
    for (int x = 2; x <= 17; ++x) {
      const double u = (x - 2) / 15.0;
      double t = 0.9 - std::abs(u - 0.3) * 1.3;
      if ((y - 3) % 5 == 0) t -= 0.35;  // ribs
      l.Set(x, y, Shade(body, t, x, y));
    }
  for (int x = 0; x <= 19; ++x) {
    l.Set(x, 1, Grey(x < 8 ? 13 : 10));
    l.Set(x, 2, Grey(x < 8 ? 10 : 7));
  }
  l.FillRect(8, 0, 11, 0, Grey(12));  // handle
  l.HLine(3, 16, 18, Grey(3));
  return Finish(l, StreetUnder(54, {20, 19}));
}

Canvas SmallRamp() {  // 44 x 9: a plywood kicker rising to the right
  Canvas l(44, 9, kUnpainted);
  const Material ply = MaterialOf({52, 40, 20});
  for (int x = 0; x < 44; ++x) {
    const int top = 8 - static_cast<int>(std::lround(x * 8.0 / 43.0));
    for (int y = top; y <= 8; ++y) {
      std::uint8_t c = ply.shade[1];
      if (y == top) c = ply.shade[2];
      if ((x + 2 * y) % 11 == 0 && y > top) c = ply.shade[0];  // side bracing
      l.Set(x, y, c);
    }
  }
  l.VLine(43, 0, 8, ply.shade[0]);
  return Finish(l, StreetUnder(55, {44, 9}));
}

Canvas Spike() {  // 32 x 9: a board bristling with nails (drawn by exclusive-or)
  Canvas l(32, 9, kUnpainted);
  const Material plank = MaterialOf({36, 24, 12});
  l.FillRect(0, 6, 31, 8, plank.shade[1]);
  l.HLine(0, 31, 6, plank.shade[2]);
  l.HLine(0, 31, 8, plank.shade[0]);
  for (int x = 2; x < 32; x += 4) {
    l.Polygon({{x - 1.0, 6.0}, {x + 2.0, 6.0}, {x + 0.5, 0.0}}, Grey(12));
    l.Set(x, 3, Grey(15));
  }
  Canvas under = StreetUnder(56, {32, 9});
  // The game combines this sprite with the street; store wanted ^ street,
  // and 0 where the street should show through.
  Canvas out(32, 9, 0);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 32; ++x)
      if (l.At(x, y) != kUnpainted) out.Set(x, y, l.At(x, y) ^ under.At(x, y));
  return out;
}

Canvas Beer() {  // 10 x 10: a beer can; the bottom row is its rim and shadow
  Canvas l(10, 10, kUnpainted);
  const Ramp tin = StdRamp({30, 20, 0}, {56, 44, 8}, {63, 63, 40}, 5);
  for (int y = 1; y <= 8; ++y)
    for (int x = 1; x <= 8; ++x) {
      const double t = 1.0 - std::abs((x - 3.0) / 5.0);
      l.Set(x, y, Shade(tin, t, x, y, false));
    }
  l.HLine(1, 8, 4, Std(50, 0, 0));  // label band
  l.HLine(1, 8, 5, Std(34, 0, 0));
  l.Set(3, 4, std_colour::kWhite);
  l.HLine(2, 7, 0, Grey(12));  // lid
  l.HLine(0, 9, 9, Grey(4));
  return Finish(l, StreetUnder(57, {10, 10}));
}

Canvas GrindBlock() {  // 115 x 19: a painted concrete ledge with a steel edge
  Canvas l(115, 19, kUnpainted);
  const Ramp face = StdRamp({22, 22, 24}, {36, 36, 38}, {50, 50, 52}, 5);
  for (int y = 2; y <= 18; ++y)
    for (int x = 0; x <= 114; ++x) {
      double t = 0.55 - (y - 2) * 0.02;
      if ((x + y * 3) % 23 == 0) t -= 0.25;  // worn spots
      l.Set(x, y, Shade(face, t, x, y));
    }
  for (int x = 0; x < 115; x += 38) l.VLine(x, 3, 18, Grey(5));  // joints
  l.HLine(0, 114, 0, Grey(15));
  l.HLine(0, 114, 1, Grey(11));
  l.HLine(0, 114, 2, Grey(6));
  for (int x = 4; x < 112; x += 7) l.Set(x, 7 + (x % 5), Std(50, 10, 40));  // graffiti tag
  return Finish(l, StreetUnder(58, {115, 19}));
}

Canvas LargeRamp() {  // 35 x 19: a launch ramp leading up to the grind block
  Canvas l(35, 19, kUnpainted);
  const Material ply = MaterialOf({48, 36, 18});
  for (int x = 0; x < 35; ++x) {
    const int top = 18 - static_cast<int>(std::lround(x * 18.0 / 34.0));
    for (int y = top; y <= 18; ++y) {
      std::uint8_t c = ply.shade[1];
      if (y <= top + 1)
        c = ply.shade[2];
      else if ((x % 9) == 0)
        c = ply.shade[0];
      l.Set(x, y, c);
    }
  }
  l.HLine(30, 34, 0, Grey(14));  // steel lip
  return Finish(l, StreetUnder(59, {35, 19}));
}

Canvas Car() {  // 100 x 29: a parked sedan, side on, facing right
  Canvas l(100, 29, kUnpainted);
  const Ramp paint = StdRamp({20, 0, 0}, {44, 4, 4}, {63, 40, 36}, 6);
  // Body: roof, windows, hood and boot, as one outline.
  const std::vector<Point> body = {{2, 14},  {20, 12}, {30, 2},  {66, 2}, {78, 12},
                                   {97, 14}, {99, 18}, {99, 24}, {1, 24}, {0, 18}};
  l.ForPolygon(body, [&](int x, int y) {
    const double t = y < 12 ? 0.85 - y * 0.02 : 0.75 - (y - 12) * 0.05;
    l.Set(x, y, Shade(paint, t, x, y));
  });
  // Windows with a pillar.
  const Ramp glass = StdRamp({6, 10, 20}, {20, 30, 44}, {46, 56, 63}, 5);
  l.ForPolygon({{24, 12}, {32, 4}, {46, 4}, {46, 12}},
               [&](int x, int y) { l.Set(x, y, Shade(glass, 0.3 + (x - y) * 0.02, x, y)); });
  l.ForPolygon({{50, 12}, {50, 4}, {64, 4}, {74, 12}},
               [&](int x, int y) { l.Set(x, y, Shade(glass, 0.3 + (x - y) * 0.02, x, y)); });
  l.HLine(3, 97, 16, paint[5]);   // chrome trim line
  l.VLine(48, 13, 23, paint[1]);  // door gap
  l.VLine(22, 14, 23, paint[1]);
  l.FillRect(95, 15, 98, 17, Std(63, 63, 40));  // head lamp
  l.FillRect(0, 15, 2, 17, Std(56, 0, 0));      // tail lamp
  l.HLine(0, 99, 24, Grey(10));                 // bumper line
  // Wheels with hub caps, standing on row 28.
  for (int wx : {20, 78}) {
    l.Disc(wx, 23.5, 5.5, Grey(2));
    l.Disc(wx, 23.5, 2.6, Grey(12));
    l.Set(wx - 1, 22, Grey(15));
  }
  Shadow(l, 8, 92, 28);
  return Finish(l, StreetUnder(60, {100, 29}));
}

Canvas Spill() {  // 32 x 9: an oily puddle, flat on the sidewalk
  Canvas l(32, 9, kUnpainted);
  const Ramp slick = StdRamp({4, 4, 8}, {14, 12, 22}, {40, 20, 50}, 5);
  l.ForEllipse(16, 6.5, 15.5, 2.5, [&](int x, int y) {
    l.Set(x, y, Shade(slick, 0.3 + 0.5 * std::sin(x * 0.5 + y), x, y));
  });
  l.ForEllipse(6, 7.2, 4, 1.3, [&](int x, int y) { l.Set(x, y, Std(30, 50, 60)); });
  // A tipped-over bottle that leaked it.
  ShadedCapsule(l, {25, 3.5}, {30, 3.5}, 1.6, MaterialOf({10, 40, 10}));
  l.Set(31, 3, Grey(12));
  return Finish(l, StreetUnder(61, {32, 9}));
}

Canvas Hydrant() {  // 18 x 14: a fire hydrant on the kerb, its base on the bottom row
  Canvas l(18, 14, kUnpainted);
  const Material red = MaterialOf({58, 4, 4});
  ShadedCapsule(l, {9, 4}, {9, 11}, 3.6, red);
  ShadedEllipse(l, 9, 3.2, 3.2, 2.4, red);
  ShadedCapsule(l, {3, 7}, {15, 7}, 1.4, red);  // side outlets
  l.FillRect(4, 11, 14, 12, red.shade[0]);      // flange
  l.Set(9, 0, Grey(12));
  l.Set(8, 2, std_colour::kWhite);
  return Finish(l, StreetUnder(62, {18, 14}));
}

Canvas Bracket() {  // 100 x 19: a stone ledge on iron brackets
  Canvas l(100, 19, kUnpainted);
  const Ramp stone = StdRamp({30, 28, 24}, {44, 42, 36}, {58, 56, 50}, 5);
  for (int y = 0; y <= 5; ++y)
    for (int x = 0; x <= 99; ++x) l.Set(x, y, Shade(stone, y == 0 ? 1.0 : 0.65 - y * 0.08, x, y));
  for (int bx : {10, 48, 86}) {
    // Triangular iron bracket under the slab.
    l.Polygon({{bx - 1.0, 6}, {bx + 3.0, 6}, {bx + 3.0, 18}, {bx - 1.0, 18}}, Grey(4));
    l.Polygon({{bx + 3.0, 6}, {bx + 9.0, 6}, {bx + 3.0, 13}}, Grey(6));
    l.VLine(bx - 1, 6, 18, Grey(8));
  }
  Shadow(l, 4, 96, 18);
  return Finish(l, StreetUnder(63, {100, 19}));
}

}  // namespace

Canvas ObstacleSprite(int slot) {
  switch (slot) {
    case 52:
      return Rail();
    case 53:
      return Bench();
    case 54:
      return Trash();
    case 55:
      return SmallRamp();
    case 56:
      return Spike();
    case 57:
      return Beer();
    case 58:
      return GrindBlock();
    case 59:
      return LargeRamp();
    case 60:
      return Car();
    case 61:
      return Spill();
    case 62:
      return Hydrant();
    case 63:
      return Bracket();
    default:
      throw std::out_of_range("no obstacle in slot " + std::to_string(slot));
  }
}

}  // namespace zwerk::art
