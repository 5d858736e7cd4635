// The street every run is played on, and the shop front of the intro.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art/lettering.h"
#include "tools/art/pictures.h"
#include "tools/art/scenery.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;

// The kerb and the road's edge. Obstacles are drawn at x positions that are all
// multiples of 5, so these rows repeat every 5 pixels and every crop matches.
void Kerb(Canvas& c) {
  for (int x = 0; x < kScreenW; ++x) {
    const int k = x % 5;
    c.Set(x, 195, Grey(13));
    c.Set(x, 196, k == 2 ? Grey(10) : Grey(11));
    c.Set(x, 197, Grey(8));
    c.Set(x, 198, k == 0 ? Grey(5) : Grey(3));
    c.Set(x, 199, k == 3 ? Grey(4) : Grey(2));
  }
}

// Where the shop fronts meet the sidewalk: a stone plinth, its shadow, then
// the far edge of the paving, its slab joints leaning in perspective.
void Plinth(Canvas& c) {
  c.FillRect(0, 109, kScreenW - 1, 110, Grey(8));
  c.HLine(0, kScreenW - 1, 109, Grey(12));
  c.HLine(0, kScreenW - 1, 111, Grey(5));
  for (int y = 112; y <= 114; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const int lean = (x - 160) * (y - 111) / 160;  // joints fan out towards us
      const bool joint = (x + lean + 400) % 24 == 0 || y == 112;
      c.Set(x, y, joint ? Grey(7) : (y == 113 ? Grey(9) : Grey(10)));
    }
}

// A street lamp standing on the far half of the sidewalk, right of where the
// skaters go (x 301 on) and above the rows obstacles are drawn into (y 166 on).
void LampPost(Canvas& c, int x, int base) {
  const Ramp iron = PickedRamp({{5, 5, 5}, {11, 11, 11}, {17, 17, 17}, {24, 24, 24}});
  c.FillRect(x - 3, base - 5, x + 3, base, iron[1]);  // the foot
  c.HLine(x - 3, x + 3, base - 5, iron[3]);
  c.VLine(x - 3, base - 5, base, iron[2]);
  c.HLine(x - 4, x + 4, base, iron[0]);
  for (int y = 24; y < base - 5; ++y) {  // the pole, lit from the left
    c.Set(x - 1, y, iron[3]);
    c.Set(x, y, iron[2]);
    c.Set(x + 1, y, iron[1]);
  }
  for (int y : {60, 62}) c.HLine(x - 2, x + 2, y, iron[2]);  // collars
  // The arm and the lantern, glowing.
  c.HLine(x - 8, x + 1, 24, iron[1]);
  c.HLine(x - 8, x - 1, 23, iron[2]);
  c.FillRect(x - 11, 25, x - 5, 27, iron[1]);
  c.ForPolygon({{x - 11.0, 28}, {x - 4.0, 28}, {x - 5.0, 35}, {x - 10.0, 35}}, [&](int px, int py) {
    c.Set(
        px, py,
        Shade(StdRamp({63, 47, 0}, {63, 63, 21}, {63, 63, 45}, 3), 1.0 - (py - 28) / 8.0, px, py));
  });
  c.HLine(x - 10, x - 5, 36, iron[0]);
  // Its shadow falls along the sidewalk's far edge.
  for (int dx = 4; dx <= 9; ++dx) c.Set(x + dx, base, Grey(8));
}

// A carriage lantern on a wall bracket, its glass lit, warming the bricks
// around it: each brick pixel near the glass steps up the wall's ramp, the
// pool of light flat with a thin checkered rim.
void WallLantern(Canvas& c, int x, int top, const Ramp& wall) {
  const double gx = x + 0.5, gy = top + 8.0;
  for (int y = top - 14; y <= top + 30; ++y)
    for (int px = x - 22; px <= x + 22; ++px) {
      const auto it = std::find(wall.begin(), wall.end(), c.At(px, y));
      if (it == wall.end() || it + 1 == wall.end()) continue;
      const double d = std::hypot((px + 0.5 - gx) / 1.3, y + 0.5 - gy) / 14.0;
      if (d < 0.8 || (d < 0.92 && ((px + y) & 1))) c.Set(px, y, *(it + 1));
    }
  const Ramp iron = PickedRamp({{5, 5, 5}, {11, 11, 11}, {17, 17, 17}, {28, 28, 28}});
  // The pointed roof and its finial.
  c.Set(x, top - 1, iron[2]);
  c.ForPolygon({{x - 4.0, top + 3.0}, {x + 5.0, top + 3.0}, {x + 0.5, top - 0.5}},
               [&](int px, int py) { c.Set(px, py, px < x ? iron[3] : iron[1]); });
  c.HLine(x - 4, x + 4, top + 3, iron[0]);
  // The glass, brightest round the flame, in a dark frame.
  const Ramp glow = PickedRamp({{63, 31, 0}, {63, 47, 0}, {63, 63, 21}, {63, 63, 45}});
  for (int py = top + 4; py <= top + 11; ++py)
    for (int px = x - 2; px <= x + 2; ++px) {
      const double d = std::hypot(px - x, (py - top - 8) * 0.7) / 3.2;
      c.Set(px, py, glow[static_cast<std::size_t>(std::clamp(3 - static_cast<int>(d * 3), 0, 3))]);
    }
  c.VLine(x - 3, top + 4, top + 11, iron[2]);
  c.VLine(x + 3, top + 4, top + 11, iron[0]);
  c.Set(x, top + 8, std_colour::kWhite);
  c.HLine(x - 4, x + 4, top + 12, iron[2]);
  c.HLine(x - 2, x + 2, top + 13, iron[1]);
  // The bracket curling down into a plate on the wall.
  c.VLine(x, top + 14, top + 17, iron[1]);
  c.Set(x - 1, top + 17, iron[1]);
  c.Set(x - 2, top + 16, iron[2]);
  c.Set(x + 1, top + 17, iron[0]);
  c.Set(x + 2, top + 16, iron[0]);
  c.FillRect(x - 2, top + 18, x + 2, top + 22, iron[1]);
  c.HLine(x - 2, x + 2, top + 18, iron[3]);
  c.Set(x, top + 20, iron[0]);  // its bolt
}

void Sky(Canvas& c, int bottom) {
  VerticalGradient(c, 0, 0, kScreenW - 1, bottom,
                   StdRamp({8, 16, 44}, {24, 36, 60}, {48, 56, 63}, 7));
  Cloud(c, 40, 14, 16);
  Cloud(c, 170, 8, 12);
  Cloud(c, 280, 18, 18);
}

TextStyle SignStyle(std::uint8_t ink, std::uint8_t shadow) {
  TextStyle s;
  s.fill = {ink};
  s.shadow = shadow;
  return s;
}

struct Building {
  int x1, x2, top;
  Ramp wall;
  bool brick;
  std::uint8_t awning_a, awning_b;
  const char* sign;
  std::uint8_t sign_face, sign_ink;
};

void DrawBuilding(Canvas& c, const Building& b) {
  if (b.brick)
    BrickWall(c, b.x1, b.top, b.x2, 108, b.wall, Grey(9));
  else
    Siding(c, b.x1, b.top, b.x2, 108, b.wall);
  // Cornice along the roof line.
  c.FillRect(b.x1 - 2, b.top - 3, b.x2 + 2, b.top, Grey(12));
  c.HLine(b.x1 - 2, b.x2 + 2, b.top - 3, Grey(14));
  c.HLine(b.x1 - 2, b.x2 + 2, b.top + 1, Grey(5));
  // Upper floors: a row of windows per 26 pixels of height.
  const int w = b.x2 - b.x1 + 1;
  const int cols = std::max(1, w / 22);
  const int step = w / cols;
  for (int row_y = b.top + 8; row_y + 16 < 62; row_y += 26)
    for (int i = 0; i < cols; ++i)
      Window(c, b.x1 + i * step + step / 2 - 5, row_y, 10, 14,
             ((i + row_y / 26) * 5 + b.x1) % 7 == 1);
  // Shop front: sign board, awning, window and door.
  const int sign_w = w - 10;
  BevelBox(c, b.x1 + 5, 64, b.x1 + 5 + sign_w - 1, 73, b.sign_face, Grey(14), Grey(3));
  DrawTextCentred(c, b.x1 + 5 + sign_w / 2, 65, b.sign, SignStyle(b.sign_ink, Grey(2)));
  Awning(c, b.x1 + 2, 76, w - 4, 6, b.awning_a, b.awning_b);
  ShopWindow(c, b.x1 + 6, 87, w - 30, 17);
  Door(c, b.x2 - 17, 84, 12, 25, StdRamp({16, 8, 2}, {34, 18, 6}, {50, 32, 14}, 4));
}

}  // namespace

Canvas StreetPicture() {
  Canvas c(kScreenW, kScreenH, kBand);
  Sky(c, 108);
  const Building row[] = {
      {0, 63, 22, StdRamp({26, 8, 4}, {44, 16, 8}, {56, 30, 20}, 5), true, Std(63, 63, 63),
       Std(56, 0, 0), "DONUTS", Std(63, 58, 44), Std(52, 0, 24)},
      {68, 143, 34, StdRamp({30, 26, 16}, {48, 42, 28}, {60, 56, 42}, 4), false, Std(0, 40, 10),
       Std(60, 60, 50), "GENERAL", Std(20, 40, 20), Std(63, 63, 40)},
      {148, 219, 14, StdRamp({14, 18, 30}, {24, 30, 44}, {36, 44, 56}, 5), true, Std(63, 50, 0),
       Std(20, 20, 24), "SK8 SHOP", Std(10, 10, 14), Std(63, 50, 0)},
      {224, 319, 28, StdRamp({34, 14, 4}, {50, 26, 10}, {60, 42, 24}, 5), true, Std(0, 20, 50),
       Std(60, 60, 60), "ARCADE", Std(40, 0, 40), Std(63, 40, 63)},
  };
  for (const Building& b : row) DrawBuilding(c, b);
  // Alleys between the buildings.
  for (int x : {64, 144, 220}) VerticalGradient(c, x, 30, x + 3, 108, GreyRamp(3, 6));
  Plinth(c);
  c.FillRect(0, kBandTop, kScreenW - 1, kBandBottom, kBand);
  LampPost(c, 310, 160);
  Kerb(c);
  return c;
}

Canvas ShopPicture() {
  Canvas c(kScreenW, kScreenH, kBand);
  Sky(c, 108);
  // One wide shop: the skaters' spot.
  const Ramp wall = StdRamp({24, 10, 6}, {42, 20, 12}, {56, 34, 24}, 5);
  BrickWall(c, 10, 12, 309, 108, wall, Grey(9));
  c.FillRect(8, 9, 311, 12, Grey(12));
  c.HLine(8, 311, 9, Grey(14));
  c.HLine(8, 311, 13, Grey(5));
  for (int i = 0; i < 7; ++i) Window(c, 22 + i * 42, 20, 14, 18, i == 2 || i == 5);
  BevelBox(c, 20, 46, 160, 58, Std(8, 20, 40), Grey(14), Grey(3));
  DrawTextCentred(c, 90, 48, "CORNER MART", SignStyle(Std(63, 60, 20), Grey(1)));
  Awning(c, 14, 62, 160, 7, Std(60, 60, 60), Std(0, 32, 12));
  ShopWindow(c, 22, 76, 100, 28);
  Door(c, 132, 78, 16, 31, StdRamp({16, 8, 2}, {34, 18, 6}, {50, 32, 14}, 4));
  WallLantern(c, 162, 73, wall);
  // The sign the policeman points at, kept below the dialogue boxes.
  BevelBox(c, 178, 76, 301, 105, std_colour::kWhite, Grey(15), Grey(8));
  c.Frame(180, 78, 299, 103, Std(56, 0, 0));
  c.Frame(181, 79, 298, 102, Std(56, 0, 0));
  DrawTextCentred(c, 240, 82, "NO", SignStyle(Std(56, 0, 0), Grey(11)));
  DrawTextCentred(c, 240, 92, "SKATEBOARDING", SignStyle(Std(56, 0, 0), Grey(11)));
  // Bolts.
  for (int x : {183, 296})
    for (int y : {81, 100}) c.Set(x, y, Grey(8));
  Plinth(c);
  c.FillRect(0, kBandTop, kScreenW - 1, kBandBottom, kBand);
  Kerb(c);
  return c;
}

}  // namespace zwerk::art
