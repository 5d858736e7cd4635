// The menu and score pictures. The game prints its marks and texts into these
// as opaque black cells, so every place it prints into is a black panel here.
#include <string>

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

// A dark night-blue backdrop with a faint diagonal grid, like a skate park floor.
void Backdrop(Canvas& c) {
  const Ramp night = StdRamp({0, 0, 8}, {6, 4, 22}, {16, 8, 34}, 6);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      double t = 0.2 + 0.6 * y / kScreenH;
      if ((x + y) % 24 == 0 || (x - y + 480) % 24 == 0) t += 0.25;
      c.Set(x, y, Shade(night, t, x, y));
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

// Skyline silhouette along the bottom for the menu pictures.
void Skyline(Canvas& c, int base) {
  const int tops[] = {40, 28, 46, 20, 34, 50, 26, 38, 18, 44, 30, 36};
  int x = 0;
  for (int i = 0; x < kScreenW; ++i) {
    const int w = 20 + (i * 7) % 14;
    const int top = base - tops[i % 12];
    c.FillRect(x, top, x + w - 1, kScreenH - 1, Std(4, 2, 12));
    for (int wy = top + 4; wy < kScreenH - 4; wy += 6)
      for (int wx = x + 3; wx < x + w - 3; wx += 5)
        if (((wx * 31 + wy * 17) >> 2) % 5 == 0)
          c.FillRect(wx, wy, wx + 1, wy + 2, Std(50, 40, 10));
    x += w + 1;
  }
}

void Rider(Canvas& c, int character, int pose, int x, int y, std::uint8_t backdrop) {
  c.Blit(RenderRider(CharacterLook(character), RiderPose(pose), backdrop), x, y, backdrop);
}

}  // namespace

Canvas MainMenuPicture() {
  Canvas c(kScreenW, kScreenH);
  Backdrop(c);
  Skyline(c, 196);
  DrawTextCentred(c, 160, 8, "ZWERK DAY", TitleStyle(4));
  // Rows 9..15 hold the entries, the mark at column 17 and the unlock message
  // at row 10 from column 10.
  TextPanel(c, 9, 10, 15, 29);
  Entry(c, 9, 19, "PLAY");
  Entry(c, 11, 19, "STORY");
  Entry(c, 13, 19, "HELP");
  Entry(c, 15, 19, "EXIT");
  Rider(c, 1, 5, 24, 70, kUnpainted);
  Rider(c, 2, 2, 262, 78, kUnpainted);
  TextStyle small;
  small.fill = {Grey(10)};
  DrawTextCentred(c, 160, 46, "A yOxEl Sk8Boarding GAME", small);
  return c;
}

Canvas SelectPicture() {
  Canvas c(kScreenW, kScreenH);
  Backdrop(c);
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
  Skyline(c, 232);
  return c;
}

Canvas PlayAgainPicture() {
  Canvas c(kScreenW, kScreenH);
  Backdrop(c);
  Skyline(c, 200);
  DrawTextCentred(c, 160, 12, "THE END", TitleStyle(4));  // after level 5, won or lost
  TextPanel(c, 8, 16, 10, 30);
  Entry(c, 8, 19, "PLAY AGAIN");
  Entry(c, 10, 19, "MAIN MENU");
  Rider(c, 3, 0, 40, 100, kUnpainted);
  return c;
}

Canvas LevelEndPicture() {
  Canvas c(kScreenW, kScreenH);
  Backdrop(c);
  Skyline(c, 210);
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
  Rider(c, 4, 6, 40, 120, kUnpainted);
  Rider(c, 1, 3, 250, 110, kUnpainted);
  return c;
}

Canvas NextLevelPicture() {
  Canvas c(kScreenW, kScreenH);
  Backdrop(c);
  Skyline(c, 200);
  DrawTextCentred(c, 160, 8, "WHAT NEXT?", TitleStyle(2));
  TextPanel(c, 6, 12, 7, 35);
  Entry(c, 6, 15, "PLAY THE LEVEL AGAIN");
  Entry(c, 7, 15, "NEXT LEVEL");
  Rider(c, 2, 4, 60, 100, kUnpainted);
  Rider(c, 5, 7, 230, 100, kUnpainted);
  return c;
}

std::uint8_t PortraitBackdrop() { return Std(10, 22, 40); }

}  // namespace zwerk::art
