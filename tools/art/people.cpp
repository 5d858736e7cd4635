// The intro's policeman, pointing at the shop's sign.
#include <algorithm>
#include <cmath>

#include "tools/art/figure.h"
#include "tools/art/pictures.h"
#include "tools/art/sprites.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;

// A shaded blob lit from the upper left: flat bands of the ramp, checkered
// only where two bands meet, so the belly reads as one smooth round shape.
void Ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& ramp,
          double bias = 0.0) {
  c.ForEllipse(cx, cy, rx, ry, [&](int x, int y) {
    const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    const double t = std::clamp(0.1 + 0.9 * (-0.5 * nx - 0.45 * ny + 0.74 * nz) + bias, 0.0, 1.0);
    c.Set(x, y, BandShade(ramp, t, x, y));
  });
}

}  // namespace

Canvas CopSprite() {
  Canvas c(44, 50, kUnpainted);
  // One blue for the whole uniform, so the belly and the limbs match.
  const Ramp navy = PickedRamp({{0, 0, 16}, {0, 0, 28}, {0, 0, 42}, {21, 21, 63}, {31, 31, 63}});
  const Material blue{{navy[1], navy[2], navy[3]}};
  const Material skin{{Std(42, 21, 0), Std(63, 39, 31), Std(63, 54, 45)}};
  const Material shoe = MaterialOf({8, 8, 8});
  // Legs and shoes.
  ShadedCapsule(c, {19, 33}, {18, 45}, 3.0, blue);
  ShadedCapsule(c, {27, 33}, {29, 45}, 3.0, blue);
  ShadedEllipse(c, 17, 47, 4.0, 2.0, shoe);
  ShadedEllipse(c, 30, 47, 4.0, 2.0, shoe);
  c.HLine(14, 18, 46, Grey(9));  // polished toecaps
  c.HLine(27, 31, 46, Grey(7));
  // The belly, straining at its buttons.
  Ball(c, 23, 26, 11.5, 11, navy);
  c.HLine(12, 34, 31, Grey(2));  // belt
  c.HLine(13, 33, 32, Grey(3));
  c.FillRect(21, 30, 24, 32, Std(63, 47, 0));
  c.HLine(21, 24, 30, Std(63, 63, 21));
  c.Set(15, 18, Std(63, 63, 21));  // badge
  c.Set(16, 18, Std(63, 63, 45));
  c.Set(15, 19, Std(63, 47, 0));
  c.Set(16, 19, Std(42, 21, 0));
  for (int y = 17; y <= 29; y += 4) {  // buttons, each pulling a crease
    c.Set(24, y, Grey(13));
    c.Set(25, y + 1, navy[0]);
  }
  // Back arm on the hip, front arm pointing up at the sign.
  ShadedCapsule(c, {32, 18}, {36, 26}, 2.4, blue);
  ShadedCapsule(c, {36, 26}, {32, 30}, 2.0, blue);
  ShadedCapsule(c, {14, 17}, {7, 9}, 2.4, blue);
  ShadedCapsule(c, {7, 9}, {3, 2}, 2.0, blue);
  ShadedEllipse(c, 3, 2, 1.8, 1.8, skin);
  c.Set(2, 0, skin.shade[1]);  // pointing finger
  // Head: jowls, a red nose, a bushy moustache and a shouting mouth.
  ShadedEllipse(c, 23, 11, 5.5, 5.5, skin);
  ShadedEllipse(c, 23, 14, 5.0, 2.2, skin);  // double chin
  c.HLine(19, 22, 8, Std(28, 14, 0));        // scowling brows
  c.Set(24, 9, Std(28, 14, 0));
  c.Set(20, 9, Grey(1));
  c.Set(24, 10, Grey(1));
  c.Set(26, 10, Std(63, 21, 21));  // red nose
  c.Set(26, 11, Std(42, 0, 0));
  c.HLine(20, 27, 12, Std(28, 14, 0));  // moustache
  c.HLine(21, 26, 13, Std(42, 21, 0));
  c.HLine(23, 25, 14, Std(42, 0, 0));  // shouting
  ShadedEllipse(c, 23, 5.5, 6.5, 3.0, blue);
  c.HLine(18, 28, 3, navy[4]);
  c.HLine(16, 30, 7, Grey(2));  // peak
  c.HLine(18, 29, 6, Grey(4));
  c.Set(23, 4, Std(63, 63, 21));  // cap badge
  c.OutlineAround(kUnpainted, Grey(1));
  for (std::uint8_t& p : c.Pixels())
    if (p == kUnpainted) p = kBand;
  return c;
}

}  // namespace zwerk::art
