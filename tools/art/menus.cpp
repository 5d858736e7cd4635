// The menu and score pictures. The game prints its marks and texts into these
// as opaque black cells, so every place it prints into is a black panel here.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "tools/art/figure.h"
#include "tools/art/lettering.h"
#include "tools/art/pictures.h"
#include "tools/art/scenery.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;

// Pixel edges of text cells: row r starts at y 8(r-1), column c at x 8(c-1).
constexpr int RowY(int row) { return 8 * (row - 1); }
constexpr int ColX(int col) { return 8 * (col - 1); }

// The menus are one night out in the town, a different spot on each screen:
// the same sky ramp and silhouette colours, different ground and light.
const Ramp& NightRamp() {
  static const Ramp r = StdRamp({0, 0, 8}, {6, 4, 22}, {16, 8, 34}, 6);
  return r;
}

unsigned Scatter(int a, int b) {
  unsigned h = static_cast<unsigned>(a) * 2654435761u ^ static_cast<unsigned>(b) * 2246822519u;
  return h ^ (h >> 16);
}

// Sky from y 0 to `bottom`: night at the top, `glow` near the horizon, with stars.
void Sky(Canvas& c, int bottom, const Ramp& ramp) {
  VerticalGradient(c, 0, 0, kScreenW - 1, bottom, ramp);
  for (int k = 0; k < 90; ++k) {
    const int x = static_cast<int>(Scatter(k, 1) % kScreenW);
    const int y = static_cast<int>(Scatter(k, 2) % static_cast<unsigned>(bottom * 2 / 3 + 1));
    c.Set(x, y, k % 7 == 0 ? Grey(15) : (k % 3 ? Grey(9) : Grey(12)));
    if (k % 11 == 0) {  // a few twinkle
      c.Set(x - 1, y, Grey(7));
      c.Set(x + 1, y, Grey(7));
      c.Set(x, y - 1, Grey(7));
      c.Set(x, y + 1, Grey(7));
    }
  }
}

void Moon(Canvas& c, double cx, double cy, double r) {
  const Ramp glow = StdRamp({20, 16, 40}, {40, 40, 54}, {63, 63, 56}, 5);
  c.ForDisc(cx, cy, r + 3, [&](int x, int y) {
    if (Bayer(x, y) < 0.5) c.Set(x, y, glow[1]);
  });
  c.ForDisc(cx, cy, r, [&](int x, int y) {
    const double t = 1.0 - 0.35 * std::hypot(x + 0.5 - cx + r * 0.3, y + 0.5 - cy + r * 0.3) / r;
    c.Set(x, y, Shade(glow, t, x, y));
  });
  for (const auto& [dx, dy, cr] : {std::tuple{-3.0, 2.0, 2.0}, {4.0, -3.0, 1.5}, {2.0, 5.0, 1.2}})
    c.Disc(cx + dx, cy + dy, cr, glow[3]);
}

// Skyline silhouette standing on `base`, with lit windows.
void Skyline(Canvas& c, int base, std::uint8_t body = Std(4, 2, 12)) {
  const int tops[] = {40, 28, 46, 20, 34, 50, 26, 38, 18, 44, 30, 36};
  int x = 0;
  for (int i = 0; x < kScreenW; ++i) {
    const int w = 20 + (i * 7) % 14;
    const int top = base - tops[i % 12];
    c.FillRect(x, top, x + w - 1, base, body);
    if (i % 4 == 1) c.VLine(x + w / 2, top - 8, top - 1, body);  // an aerial
    for (int wy = top + 4; wy < base - 4; wy += 6)
      for (int wx = x + 3; wx < x + w - 3; wx += 5)
        if (((wx * 31 + wy * 17) >> 2) % 5 == 0)
          c.FillRect(wx, wy, wx + 1, wy + 2, Std(50, 40, 10));
    x += w + 1;
  }
}

// A rooftop parapet from `top` to the bottom edge, capped with stone.
void Rooftop(Canvas& c, int top) {
  BrickWall(c, 0, top + 3, kScreenW - 1, kScreenH - 1,
            StdRamp({10, 4, 6}, {22, 10, 12}, {34, 18, 18}, 5), Grey(3));
  c.FillRect(0, top, kScreenW - 1, top + 2, Grey(8));
  c.HLine(0, kScreenW - 1, top, Grey(12));
  c.HLine(0, kScreenW - 1, top + 3, Grey(2));
}

// A skate park's concrete floor in perspective from `top` down, floodlit.
void ParkFloor(Canvas& c, int top) {
  const Ramp concrete = GreyRamp(3, 9);
  for (int y = top; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const double t = 0.2 + 0.7 * (y - top) / double(kScreenH - top);
      // Expansion joints running to a vanishing point over the middle.
      const double depth = y - top + 6.0;
      const double spread = (x - 160.0) / depth;
      const double rows = 60.0 / depth;  // slab rows close up towards the horizon
      const bool joint = std::abs(spread - std::round(spread / 1.2) * 1.2) < 0.05 ||
                         std::abs(rows - std::round(rows)) < 0.02 * rows;
      c.Set(x, y, joint ? Grey(2) : Shade(concrete, t, x, y));
    }
  c.HLine(0, kScreenW - 1, top, Grey(10));
}

// A quarter pipe seen from the side, on the right: plywood side panels with
// their seams and screws, the riding surface's lit edge along the curve, the
// steel coping, and a railed deck over a braced frame.
void QuarterPipe(Canvas& c, int x1, int top, int bottom) {
  const Ramp ply = PickedRamp({{8, 8, 16}, {12, 12, 16}, {16, 16, 28}, {21, 21, 42}});
  const double r = bottom - top;
  const int lip = x1 + static_cast<int>(r);
  auto depth = [&](int x, int y) {  // how far inside the curve a pixel lies
    const double dx = x + 0.5 - x1, dy = y + 0.5 - top;
    return dx >= r ? 99.0 : std::hypot(dx, dy) - r;
  };
  for (int y = top; y <= bottom; ++y)
    for (int x = x1; x < kScreenW; ++x) {
      const double d = depth(x, y);
      if (d < 0) continue;
      if (d < 2) {
        c.Set(x, y, d < 1 ? Grey(12) : Grey(8));  // the riding surface, edge-on
        continue;
      }
      const bool seam = x < lip && (x - x1) % 24 == 23;
      const bool screw = d >= 3.5 && d < 4.5 && (x + y) % 7 == 0;
      // Flat tones: lit near the curve, darker under the deck, which shades it.
      const std::uint8_t panel = x >= lip ? ply[1] : d < 7 ? ply[3] : ply[2];
      c.Set(x, y, seam ? ply[0] : screw ? Grey(7) : panel);
    }
  // Under the deck: posts and a cross brace in the dark.
  const std::uint8_t beam = Std(14, 10, 8);
  for (int x = lip + 2; x < kScreenW; x += 38) c.FillRect(x, top + 1, x + 2, bottom, beam);
  for (int x = lip + 2; x + 38 < kScreenW + 38; x += 38) {
    c.Line(x + 2, top + 4, x + 38, bottom - 2, ply[0]);
    c.Line(x + 2, bottom - 2, x + 38, top + 4, ply[0]);
  }
  // Deck boards and a railing along the back.
  c.FillRect(lip, top - 2, kScreenW - 1, top, Grey(9));
  c.HLine(lip, kScreenW - 1, top - 2, Grey(13));
  for (int x = lip + 14; x < kScreenW; x += 26) c.VLine(x, top - 16, top - 3, Grey(6));
  c.HLine(lip + 12, kScreenW - 1, top - 16, Grey(11));
  c.HLine(lip + 12, kScreenW - 1, top - 15, Grey(5));
  c.HLine(lip + 12, kScreenW - 1, top - 9, Grey(7));
  // The coping: a steel pipe end at the lip, catching the floodlight.
  c.Disc(lip + 0.5, top - 0.5, 2.2, Grey(8));
  c.Set(lip - 1, top - 2, Grey(15));
  c.Set(lip, top - 2, Grey(13));
  c.Set(lip - 1, top - 1, Grey(12));
}

// A road running off to the horizon at `horizon`, its centre line dashed.
void Road(Canvas& c, int horizon) {
  const Ramp tarmac = GreyRamp(1, 6);
  for (int y = horizon; y < kScreenH; ++y) {
    const double d = (y - horizon + 1.0) / (kScreenH - horizon);  // 0 far .. 1 near
    const double half = 8 + d * 200;
    for (int x = 0; x < kScreenW; ++x) {
      const double off = std::abs(x + 0.5 - 160);
      if (off > half + 2) {
        c.Set(x, y, Shade(StdRamp({2, 8, 2}, {6, 16, 6}, {10, 24, 10}, 4), d, x, y));  // verges
      } else if (off > half) {
        c.Set(x, y, Grey(11));  // kerb lines
      } else {
        const bool dash = off < 0.6 + d * 2.5 && static_cast<int>(40.0 / (d + 0.15)) % 6 < 3;
        c.Set(x, y, dash ? Std(63, 63, 21) : Shade(tarmac, 0.3 + 0.6 * d, x, y));
      }
    }
  }
}

// A black panel for printed text, framed in bevelled steel, covering the
// given text rows and columns with a margin of `pad` pixels.
void TextPanel(Canvas& c, int row1, int col1, int row2, int col2, int pad = 4) {
  const int x1 = ColX(col1) - pad, y1 = RowY(row1) - pad;
  const int x2 = ColX(col2 + 1) - 1 + pad, y2 = RowY(row2 + 1) - 1 + pad;
  c.Frame(x1 - 3, y1 - 3, x2 + 3, y2 + 3, Grey(2));
  c.Frame(x1 - 2, y1 - 2, x2 + 2, y2 + 2, Grey(13));
  c.HLine(x1 - 2, x2 + 2, y2 + 2, Grey(7));
  c.VLine(x2 + 2, y1 - 2, y2 + 2, Grey(7));
  c.Frame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, Grey(9));
  c.FillRect(x1, y1, x2, y2, std_colour::kBlack);
}

TextStyle TitleStyle(int scale) {
  TextStyle s;
  s.scale = scale;
  s.fill = StdRamp({63, 63, 40}, {63, 44, 0}, {44, 10, 0}, 6);
  s.outline = Grey(1);
  s.shadow = Std(20, 0, 30);
  s.shadow_dx = 2;
  s.shadow_dy = 2;
  s.highlight = Std(63, 63, 56);
  return s;
}

TextStyle EntryStyle() {
  TextStyle s;
  s.fill = StdRamp({63, 63, 50}, {40, 63, 63}, {10, 40, 63}, 4);
  return s;
}

// A menu entry printed in the picture at a text row, from a column.
void Entry(Canvas& c, int row, int col, const std::string& text) {
  DrawText(c, ColX(col), RowY(row), text, EntryStyle());
}

void Rider(Canvas& c, int character, int pose, int x, int y, std::uint8_t backdrop) {
  c.Blit(RenderRider(CharacterLook(character), RiderPose(pose), backdrop), x, y, backdrop);
}

// Decks hanging on the skate shop's wall, nose up.
void DeckOnWall(Canvas& c, int x, int y, std::uint8_t dark, std::uint8_t mid, std::uint8_t light) {
  c.ForCapsule({x + 5.5, y + 5.5}, {x + 5.5, y + 38.5}, 5.5, [&](int px, int py, double side) {
    c.Set(px, py, side < -0.5 ? light : (side > 0.55 ? dark : mid));
  });
  c.FillRect(x + 3, y + 17, x + 8, y + 24, light);  // the graphic
  c.FillRect(x + 4, y + 18, x + 7, y + 23, dark);
  c.Set(x + 5, y - 1, Grey(12));  // the peg
  c.Set(x + 5, y - 2, Grey(8));
}

}  // namespace

Canvas MainMenuPicture() {
  // On a rooftop at dusk, the city below.
  Canvas c(kScreenW, kScreenH);
  Sky(c, 170, StdRamp({0, 0, 8}, {10, 4, 26}, {40, 12, 36}, 7));
  Moon(c, 290, 72, 10);
  Skyline(c, 170);
  Rooftop(c, 170);
  DrawTextCentred(c, 160, 8, "ZWERK DAY", TitleStyle(4));
  // Rows 9..15 hold the entries, the mark at column 17 and the unlock message
  // at row 10 from column 10.
  TextPanel(c, 9, 10, 15, 29);
  Entry(c, 9, 19, "PLAY");
  Entry(c, 11, 19, "STORY");
  Entry(c, 13, 19, "HELP");
  Entry(c, 15, 19, "EXIT");
  Rider(c, 1, 0, 24, 120, kUnpainted);
  Rider(c, 2, 2, 262, 112, kUnpainted);
  TextStyle small;
  small.fill = {Grey(12)};
  small.shadow = Grey(1);
  DrawTextCentred(c, 160, 46, "A yOxEl Sk8Boarding GAME", small);
  return c;
}

Canvas SelectPicture() {
  // Inside the skate shop: decks on the brick wall, a plank floor.
  Canvas c(kScreenW, kScreenH);
  BrickWall(c, 0, 0, kScreenW - 1, 179, StdRamp({6, 2, 10}, {14, 6, 18}, {24, 12, 26}, 5),
            Std(2, 0, 6));
  for (int y = 180; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const bool seam = (x + (y / 5) * 23) % 40 == 0 || y % 5 == 0;
      c.Set(x, y,
            seam ? Std(16, 8, 0)
                 : Shade(StdRamp({16, 8, 0}, {28, 14, 0}, {42, 21, 0}, 4), 0.3 + (y - 180) * 0.03,
                         x, y));
    }
  c.HLine(0, kScreenW - 1, 179, Grey(2));
  struct Hung {
    int x;
    Rgb6 colour;
  };
  const Hung decks[] = {{30, {63, 0, 0}},   {48, {0, 42, 0}},   {66, {63, 47, 0}},
                        {84, {0, 31, 63}},  {200, {42, 0, 42}}, {218, {0, 42, 42}},
                        {236, {63, 31, 0}}, {254, {28, 28, 28}}};
  for (const Hung& d : decks) {
    const Material m = MaterialOf(d.colour);
    DeckOnWall(c, d.x, 50, m.shade[0], m.shade[1], m.shade[2]);
  }
  DrawTextCentred(c, 160, 10, "CHOOSE YOUR SKATER", TitleStyle(2));
  // The portrait window at (125, 50), flat so every portrait fits it.
  c.Frame(121, 46, 180, 110, Grey(2));
  BevelBox(c, 122, 47, 179, 109, Grey(9), Grey(14), Grey(5));
  c.FillRect(125, 50, 125 + kPortraitW - 1, 50 + kPortraitH - 1, PortraitBackdrop());
  // Round sockets for the two arrows at row 13, columns 2 and 39.
  for (int col : {2, 39}) {
    const double cx = ColX(col) + 4, cy = RowY(13) + 4;
    c.Disc(cx, cy, 9, Grey(13));
    c.Disc(cx, cy, 8, Grey(6));
    c.Disc(cx, cy, 7, std_colour::kBlack);
  }
  // The bio box at rows 16..22, columns 8..31.
  TextPanel(c, 16, 8, 22, 31, 2);
  return c;
}

Canvas PlayAgainPicture() {
  // Dawn after the last level: the sun comes up behind the city.
  Canvas c(kScreenW, kScreenH);
  Sky(c, 172, StdRamp({4, 2, 20}, {40, 12, 30}, {63, 44, 10}, 8));
  c.ForDisc(160, 172, 26, [&](int x, int y) {
    c.Set(x, y,
          Shade(StdRamp({63, 31, 0}, {63, 50, 10}, {63, 63, 40}, 4), 1.0 - (172 - y) / 30.0, x, y));
  });
  Skyline(c, 172, Std(10, 2, 10));
  Rooftop(c, 172);
  DrawTextCentred(c, 160, 12, "THE END", TitleStyle(4));  // after level 5, won or lost
  TextPanel(c, 8, 16, 10, 30);
  Entry(c, 8, 19, "PLAY AGAIN");
  Entry(c, 10, 19, "MAIN MENU");
  Rider(c, 3, 0, 40, 122, kUnpainted);
  Rider(c, 4, 0, 250, 122, kUnpainted);
  return c;
}

Canvas LevelEndPicture() {
  // The floodlit skate park, a quarter pipe and the trophy.
  Canvas c(kScreenW, kScreenH);
  Sky(c, 150, NightRamp());
  Skyline(c, 150, Std(6, 4, 16));
  // A floodlight on a mast, its beam a dithered cone.
  c.FillRect(14, 96, 16, 150, Grey(5));
  c.FillRect(8, 90, 22, 95, Grey(9));
  c.HLine(9, 21, 95, Std(63, 63, 45));
  for (int y = 96; y < 150; ++y)
    for (int x = 0; x < 120; ++x) {
      const double spread = (x - 15.0) / (y - 90.0);
      if (spread > -0.4 && spread < 1.6 && Bayer(x, y) < 0.25) c.Set(x, y, Std(28, 24, 14));
    }
  ParkFloor(c, 150);
  QuarterPipe(c, 200, 104, 150);
  DrawText(c, 12, 2, "LEVEL OVER", TitleStyle(2));
  // SCORE and HIGH on rows 5 and 6, NEW HIGH! on 8, the monk's unlock on 10.
  TextPanel(c, 5, 3, 10, 29);
  // A trophy beside the panel.
  const Ramp gold = StdRamp({30, 18, 0}, {60, 44, 6}, {63, 63, 44}, 6);
  c.ForPolygon({{262, 40}, {298, 40}, {292, 64}, {268, 64}},
               [&](int x, int y) { c.Set(x, y, Shade(gold, 1.0 - (x - 262) / 36.0, x, y)); });
  c.FillRect(276, 64, 284, 76, gold[2]);
  c.FillRect(266, 76, 294, 82, gold[1]);
  c.HLine(266, 294, 76, gold[5]);
  c.Frame(255, 44, 262, 54, gold[3]);
  c.Frame(298, 44, 305, 54, gold[3]);
  Rider(c, 4, 6, 60, 122, kUnpainted);
  Rider(c, 1, 3, 226, 48, kUnpainted);
  return c;
}

Canvas NextLevelPicture() {
  // The road out of town to the next spot.
  Canvas c(kScreenW, kScreenH);
  Sky(c, 120, StdRamp({0, 0, 8}, {6, 6, 30}, {20, 20, 44}, 6));
  Skyline(c, 120, Std(4, 4, 14));
  Road(c, 121);
  DrawTextCentred(c, 160, 8, "WHAT NEXT?", TitleStyle(2));
  TextPanel(c, 6, 12, 7, 35);
  Entry(c, 6, 15, "PLAY THE LEVEL AGAIN");
  Entry(c, 7, 15, "NEXT LEVEL");
  Rider(c, 2, 0, 60, 140, kUnpainted);
  Rider(c, 5, 7, 228, 136, kUnpainted);
  return c;
}

std::uint8_t PortraitBackdrop() { return Std(10, 22, 40); }

}  // namespace zwerk::art
