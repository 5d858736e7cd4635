/*
 * Paints parts of a scene straight into a Canvas as palette indices, keeping no state between
 * calls. Some functions take inclusive corners, others a top-left point with width and height.
 * Depth comes from paint order: bases go down first, then glass, edges and shadows over them.
 * Dithered areas pass canvas coordinates to Shade, not positions within the object.
 */
#include "tools/art/scenery.h"

#include <algorithm>
#include <cmath>

namespace zwerk::art {

using std_colour::Grey;

void VerticalGradient(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      // Runs from 0 on the first row to 1 on the last; a single-row gradient would otherwise
      // divide by zero.
      const double t = y2 == y1 ? 0 : static_cast<double>(y - y1) / (y2 - y1);
      c.Set(x, y, Shade(ramp, t, x, y));
    }
}

void BrickWall(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp, std::uint8_t mortar) {
  const int n = static_cast<int>(ramp.size());
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      // A brick cell is 8 by 4 pixels, its last column and row being mortar, so the face is 7 by
      // 3. Odd rows shift by half a brick.
      const int row = (y - y1) / 4, in_y = (y - y1) % 4;
      const int off = (row & 1) ? 4 : 0;
      const int in_x = (x - x1 + off) % 8;
      if (in_y == 3 || in_x == 7) {
        c.Set(x, y, mortar);
        continue;
      }
      // Each brick a slightly different tone, lit along its top edge.
      const int brick = (x - x1 + off) / 8 + row * 13;
      // A fixed hash keeps the wall identical on each run. Brick 1 gives 7919 >> 3 = 989, tone 2;
      // with six ramp entries that is level 3, or 4 along the top edge.
      const int tone = ((brick * 7919) >> 3) % 3;
      int level = n / 2 - 1 + tone - 1;
      if (in_y == 0) level += 1;
      if (in_y == 2 && in_x >= 5) level -= 1;
      // Short ramps need the clamp: with two entries the level can fall to -2. The ramp must not
      // be empty.
      c.Set(x, y, ramp[static_cast<std::size_t>(std::clamp(level, 0, n - 1))]);
    }
}

void Siding(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp) {
  const int n = static_cast<int>(ramp.size());
  for (int y = y1; y <= y2; ++y) {
    const int in_y = (y - y1) % 5;
    // With five entries a board's rows use levels 4, 2, 2, 1, 0. The ramp needs at least two
    // entries, as one would give level -1 in the fourth row.
    const int level = in_y == 0 ? n - 1 : in_y == 4 ? 0 : n / 2 - (in_y == 3 ? 1 : 0);
    c.HLine(x1, x2, y, ramp[static_cast<std::size_t>(level)]);
  }
}

void Window(Canvas& c, int x, int y, int w, int h, bool lit) {
  const Ramp glass = lit ? StdRamp({40, 26, 4}, {63, 50, 16}, {63, 63, 40}, 5)
                         : StdRamp({4, 8, 24}, {14, 26, 44}, {40, 52, 63}, 6);
  c.FillRect(x - 1, y - 1, x + w, y + h, Grey(13));              // frame
  c.FillRect(x - 2, y + h + 1, x + w + 1, y + h + 2, Grey(14));  // sill
  c.HLine(x - 2, x + w + 1, y + h + 2, Grey(8));
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      double t = 1.0 - static_cast<double>(yy) / h;
      // A diagonal sheen across the glass.
      const int d = xx + yy;
      // The sheen is two pixels wide: for w = 12 it covers the pixels where xx + yy is 7 or 8.
      if (!lit && d > w / 2 && d < w / 2 + 3) t = 1.0;
      c.Set(x + xx, y + yy, Shade(glass, lit ? 0.4 + 0.5 * t : t * 0.8, x + xx, y + yy));
    }
  // The bars go over the finished glass, and the lintel shadow comes last so that it darkens the
  // mullion's top as well.
  c.VLine(x + w / 2, y, y + h - 1, Grey(12));  // mullion
  c.HLine(x, x + w - 1, y + h / 2, Grey(12));
  c.HLine(x, x + w - 1, y, Grey(7));  // shadow under the lintel
}

void ShopWindow(Canvas& c, int x, int y, int w, int h) {
  const Ramp glass = StdRamp({2, 6, 16}, {12, 22, 38}, {36, 48, 60}, 6);
  c.FillRect(x - 2, y - 2, x + w + 1, y + h + 1, Grey(4));
  c.Frame(x - 2, y - 2, x + w + 1, y + h + 1, Grey(2));
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      double t = 0.25 + 0.5 * (1.0 - static_cast<double>(yy) / h);
      // Gives a streak five pixels wide (11 to 15) and a thin one at 21, both moving two pixels
      // left per row. The modulus brings them round again in tall windows.
      const int d = (xx + yy * 2) % (w + 40);
      if ((d > 10 && d < 16) || (d > 20 && d < 22)) t = 0.95;
      c.Set(x + xx, y + yy, Shade(glass, t, x + xx, y + yy));
    }
  c.HLine(x - 3, x + w + 2, y + h + 2, Grey(13));
  c.HLine(x - 3, x + w + 2, y + h + 3, Grey(9));
}

void Awning(Canvas& c, int x, int y, int w, int h, std::uint8_t a, std::uint8_t b) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // Stripes lean outwards as the awning slopes towards us.
      const int stripe = ((xx - yy / 3 + 64) / 6) & 1;
      // Adding 64 keeps the stripe's dividend from going negative down to yy = 194; division
      // rounding towards zero would otherwise widen the stripe around 0.
      c.Set(x + xx, y + yy, stripe ? a : b);
    }
  // Scalloped hem.
  for (int xx = 0; xx < w; ++xx) {
    // Of each six columns the middle four hang two pixels and the outer two hang one.
    const int drop = (xx % 6 >= 1 && xx % 6 <= 4) ? 2 : 1;
    for (int k = 0; k < drop; ++k) c.Set(x + xx, y + h + k, ((xx / 6) & 1) ? a : b);
  }
  c.HLine(x, x + w - 1, y, Grey(15));
  // Shadow it casts on the wall.
  for (int xx = 0; xx < w; ++xx) c.Set(x + xx, y + h + 3, Grey(3));
}

void Door(Canvas& c, int x, int y, int w, int h, const Ramp& wood) {
  const int n = static_cast<int>(wood.size());
  // The surround shows on the left, top and right but not below, so the door meets the ground.
  c.FillRect(x - 1, y - 1, x + w, y + h - 1, Grey(2));
  c.FillRect(x, y, x + w - 1, y + h - 1, wood[static_cast<std::size_t>(n / 2)]);
  // Two panels and a glass light at the top.
  c.FillRect(x + 2, y + 2, x + w - 3, y + h / 3, Std(20, 32, 44));
  c.HLine(x + 2, x + w - 3, y + 2, Std(40, 52, 60));
  BevelBox(c, x + 2, y + h / 3 + 3, x + w - 3, y + h - 4, wood[static_cast<std::size_t>(n / 2)],
           wood[static_cast<std::size_t>(n - 1)], wood[0]);
  // The knob lies in the column of the panel's right edge, so it has to follow BevelBox.
  c.Set(x + w - 3, y + h / 2 + 2, Std(63, 56, 16));
}

void BevelBox(Canvas& c, int x1, int y1, int x2, int y2, std::uint8_t face, std::uint8_t light,
              std::uint8_t dark) {
  c.FillRect(x1, y1, x2, y2, face);
  c.HLine(x1, x2, y1, light);
  c.VLine(x1, y1, y2, light);
  // Dark edges follow the light ones and so take the top-right and bottom-left corners.
  c.HLine(x1, x2, y2, dark);
  c.VLine(x2, y1, y2, dark);
}

void Cloud(Canvas& c, int cx, int cy, int size) {
  const Ramp puff = StdRamp({40, 44, 56}, {54, 56, 62}, {63, 63, 63}, 4);
  const double s = size;
  const double blobs[5][3] = {
      {-1.2, 0.2, 0.7}, {-0.4, -0.3, 0.9}, {0.5, -0.1, 0.8}, {1.2, 0.3, 0.6}, {0.0, 0.35, 0.7}};
  for (const auto& b : blobs) {
    // Offsets and radii scale with size: at size 10 the first blob sits at cx - 12, cy + 1.2 with
    // radius 4.2.
    const double bx = cx + b[0] * s, by = cy + b[1] * s * 0.6, r = b[2] * s * 0.6;
    c.ForEllipse(bx, by, r, r * 0.75, [&](int x, int y) {
      if (y > cy + s * 0.35) return;  // flat underside
      // Each blob is brightest at its own top and falls to about 0.06 at its bottom; later blobs
      // paint over earlier ones, which keeps the puffs distinct.
      const double t = 1.0 - (y - (by - r * 0.75)) / (r * 1.6);
      c.Set(x, y, Shade(puff, t, x, y));
    });
  }
}

}  // namespace zwerk::art
