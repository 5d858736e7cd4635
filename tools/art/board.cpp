#include "tools/art/board.h"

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
const Grid kQuarter = {
    "  gGGGGGGGGGGGGGGG  ", " dGGGGGgGGGGGGGGGGd ", "  dDDDDDDDDDDDDDDd  ",
    "   TTTT      TTTT   ", "  Ww WW     Ww WW   ", "  ww Ww     ww Ww   ",
};
const Grid kEndOn = {
    "G........G", "dGGGGGGGGd", ".dDDDDDDd.", "....TT....", "WwTTTTTTWw", "ww......ww",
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
      // Nearly upright beside the back foot, the tail on row 49.
      StampTurned(s, kSide, 1.0, 3.0, 6.5, 49.0, -78.0, c);
      break;
    case BoardView::kQuarter:
      Stamp(s, kQuarter, 6, 44, c);
      break;
    case BoardView::kEndOn:
      Stamp(s, kEndOn, 11, 44, c);
      break;
  }
}

}  // namespace zwerk::art
