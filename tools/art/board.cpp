#include "tools/art/board.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "tools/art/colours.h"

namespace zwerk::art {
namespace {

// G grip tape, g a fleck in it, D deck ply, d its shadow, S the deck's stripe,
// T truck metal, W wheel, w its shadow side.
using Grid = std::vector<std::string_view>;

const Grid kSide = {
    "G............................G", "dGGGGgGGGGGGGGGGGGGGGGgGGGGGGd",
    ".dDDDDDDDDDDDDDDDDDDDDDDDDDDd.", "....TTTT..............TTTT....",
    "....WWw................WWw....", "....wWw................wWw....",
};
const Grid kGripFace = {
    " gGGGGGGGGGGGGGGGGGGGGGGg ", "GGgGGGGGGGgGGGGGGGGgGGGGGG", "GGGGGGgGGGGGGGGgGGGGGGGgGG",
    "GGGGgGGGGGGGGgGGGGGGgGGGGG", "GGGGGGGGGgGGGGGGGGGGGGGGgG", " GGGGGGGGGGGGGGGGGGGGGGGG ",
    "  dDDDDDDDDDDDDDDDDDDDDd  ",
};
const Grid kUnderFace = {
    "    WW              WW    ", " DDDTTDDDDDDDDDDDDDDTTDDD ", "DDDDTTDDDSSSSSSSSDDDTTDDDD",
    "DDDDTTDDSSSDDDDSSSDDTTDDDD", "DDDDTTDDDSSSSSSSSDDDTTDDDD", " dddTTddddddddddddddTTddd ",
    "    Ww              Ww    ",
};
std::uint8_t ColourOf(char k, const BoardColours& c) {
  switch (k) {
    case 'G':
      return c.grip;
    case 'g':
      return c.grip_fleck;
    case 'D':
      return c.deck;
    case 'd':
      return c.deck_dark;
    case 'S':
      return c.stripe;
    case 'T':
      return c.truck;
    case 'W':
      return c.wheel;
    default:
      return c.wheel_dark;
  }
}

void Stamp(Canvas& s, const Grid& g, int x0, int y0, const BoardColours& c) {
  for (int y = 0; y < static_cast<int>(g.size()); ++y)
    for (int x = 0; x < static_cast<int>(g[y].size()); ++x)
      if (g[y][x] != '.' && g[y][x] != ' ') s.Set(x0 + x, y0 + y, ColourOf(g[y][x], c));
}

// The side view turned by `degrees` (negative lifts the nose) about the grid
// point (px, py), which lands on sprite point (sx, sy).
void StampTurned(Canvas& s, const Grid& g, double px, double py, double sx, double sy,
                 double degrees, const BoardColours& c) {
  const double a = degrees * 3.14159265358979 / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
      // Inverse rotation back into the grid.
      const double gx = ca * dx + sa * dy + px, gy = -sa * dx + ca * dy + py;
      const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
      if (iy < 0 || iy >= static_cast<int>(g.size()) || ix < 0 ||
          ix >= static_cast<int>(g[iy].size()))
        continue;
      const char k = g[iy][ix];
      if (k != '.' && k != ' ') s.Set(x, y, ColourOf(k, c));
    }
}

unsigned Fleck(int x, int y) { return (static_cast<unsigned>(x) * 2654435761u ^ y * 40503u) >> 7; }

// The board standing on its tail, rolled a little so the grip faces us and
// its edge, trucks and wheels show down the right side: 10 x `len`.
void StampUpright(Canvas& s, int x0, int y0, int len, const BoardColours& c) {
  for (int i = 0; i < len; ++i) {
    const int y = y0 + i;
    const int from_end = std::min(i, len - 1 - i);
    const int inset = from_end == 0 ? 1 : 0;  // rounded nose and tail
    for (int x = x0 + inset; x <= x0 + 4 - inset; ++x)
      s.Set(x, y, Fleck(x, y) % 7 == 0 ? c.grip_fleck : c.grip);
    s.Set(x0 + 5 - inset, y, c.deck);
    s.Set(x0 + 6 - inset, y, from_end == 0 ? c.deck : c.deck_dark);
    s.Set(x0 + 5, y0 + len / 2, c.stripe);
  }
  for (int truck : {4, len - 6}) {
    s.VLine(x0 + 7, y0 + truck - 1, y0 + truck + 1, c.truck);
    s.FillRect(x0 + 8, y0 + truck - 2, x0 + 9, y0 + truck + 2, c.wheel);
    s.VLine(x0 + 9, y0 + truck, y0 + truck + 2, c.wheel_dark);
  }
}

// The board spun flat by `degrees` about its centre and seen from a little
// above, so its grip shows as a foreshortened shape; the nearest wheel rests
// on row 49. A swoosh on the sidewalk trails each end to show the spin.
void StampSpun(Canvas& s, double degrees, double cx, const BoardColours& c) {
  constexpr double kTilt = 0.3;  // how much depth shows as height
  constexpr double kHalfLen = 15, kHalfWid = 4, kDeckHeight = 4;
  const double a = degrees * 3.14159265358979 / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  const double nearest = 11 * std::abs(sa) + 3 * std::abs(ca);
  const double ground = 49.5 - nearest * kTilt;  // screen row of the ground at depth 0
  auto at = [&](double u, double v, double height) {
    return Point{cx + u * ca - v * sa, ground + (u * sa + v * ca) * kTilt - height};
  };
  // Swoosh first, so the board covers it.
  for (int end : {1, -1})
    for (int k = 0; k < 40; ++k) {
      const double phi = a + (end > 0 ? 0 : 3.14159265358979) - 0.3 - k * 0.03;
      const Point p = at(16.5 * std::cos(phi - a), 16.5 * std::sin(phi - a), 1.5);
      s.Set(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
            k < 18 ? std_colour::Grey(14) : std_colour::Grey(12));
    }
  // Wheels and trucks, under the deck.
  for (double u : {-11.0, 11.0}) {
    const Point t1 = at(u, -3, 2.5), t2 = at(u, 3, 2.5);
    s.Line(static_cast<int>(t1.x), static_cast<int>(t1.y), static_cast<int>(t2.x),
           static_cast<int>(t2.y), c.truck);
    for (double v : {-3.0, 3.0}) {
      const Point w = at(u, v, 1.0);
      const int wx = static_cast<int>(std::floor(w.x)), wy = static_cast<int>(std::floor(w.y));
      s.FillRect(wx - 1, wy - 1, wx, wy, c.wheel);
      s.Set(wx, wy, c.wheel_dark);
    }
  }
  // The deck: its edge in ply, then the grip on top, sampled finely.
  for (int layer = 0; layer < 3; ++layer)
    for (double u = -kHalfLen; u <= kHalfLen; u += 0.25)
      for (double v = -kHalfWid; v <= kHalfWid; v += 0.25) {
        const double over = std::abs(u) - (kHalfLen - kHalfWid);
        if (over > 0 && over * over + v * v > kHalfWid * kHalfWid) continue;  // round ends
        const Point p = at(u, v, kDeckHeight - (2 - layer) * 0.0 + (layer == 2 ? 1.5 : 0));
        const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
        if (layer == 0) {
          s.Set(x, y + 1, c.deck_dark);
        } else if (layer == 1) {
          s.Set(x, y, c.deck);
        } else {
          const bool rim = std::abs(v) > kHalfWid - 0.6;
          s.Set(x, y, rim && v < 0 ? c.grip_fleck : (Fleck(x, y) % 6 == 0 ? c.grip_fleck : c.grip));
        }
      }
}

}  // namespace

BoardColours BoardColoursFor(const Look& look) {
  const Material deck = MaterialOf(look.deck);
  const Material trim = MaterialOf(look.trim);
  const bool wooden = look.top_style == TopStyle::kRobe;
  BoardColours c{};
  // The monk rides a plain plank: no grip tape, wood on top as well.
  c.grip = wooden ? deck.shade[2] : std_colour::Grey(3);
  c.grip_fleck = wooden ? deck.shade[1] : std_colour::Grey(6);
  c.deck = deck.shade[1];
  c.deck_dark = deck.shade[0];
  c.stripe = trim.shade[2];
  c.truck = std_colour::Grey(11);
  c.wheel = Std(63, 60, 48);
  c.wheel_dark = Std(44, 40, 28);
  return c;
}

void DrawBoard(Canvas& s, BoardView view, const BoardColours& c) {
  switch (view) {
    case BoardView::kFlat:
      Stamp(s, kSide, 2, 44, c);
      break;
    case BoardView::kPopped:
      // Pivot on the tail wheel; the nose rises about 13 pixels.
      StampTurned(s, kSide, 5.5, 6.0, 7.0, 50.0, -27.0, c);
      break;
    case BoardView::kGripFace:
      Stamp(s, kGripFace, 4, 43, c);
      break;
    case BoardView::kUnderFace:
      Stamp(s, kUnderFace, 3, 43, c);
      break;
    case BoardView::kWrapped:
      // Upright round the back foot, the tail on row 49.
      StampUpright(s, 1, 23, 27, c);
      break;
    case BoardView::kQuarter:
      StampSpun(s, 40.0, 16.0, c);
      break;
    case BoardView::kEndOn:
      StampSpun(s, 72.0, 16.0, c);
      break;
  }
}

}  // namespace zwerk::art
