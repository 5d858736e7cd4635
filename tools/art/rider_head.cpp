#include "tools/art/rider_head.h"

#include <algorithm>
#include <cmath>

#include "tools/art/colours.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;
constexpr std::uint8_t kInk = Grey(1);

// Head-relative painting on whole pixels, so the tiny features land exactly.
struct HeadPen {
  Canvas& c;
  int ix, iy;
  void Px(int dx, int dy, std::uint8_t colour) const { c.Set(ix + dx, iy + dy, colour); }
  void Row(int dx1, int dx2, int dy, std::uint8_t colour) const {
    c.HLine(ix + dx1, ix + dx2, iy + dy, colour);
  }
};

// Lit from above and in front: the forehead and cheek catch the light, the jaw
// and the back of the skull fall into shadow. Flat tones, no dither.
void Skull(Canvas& c, double hx, double hy, double rx, double ry, const Material& skin) {
  c.ForEllipse(hx, hy, rx, ry, [&](int x, int y) {
    const double nx = (x + 0.5 - hx) / rx, ny = (y + 0.5 - hy) / ry;
    const double side = ny * 0.85 - nx * 0.45;
    c.Set(x, y, side < -0.45 ? skin.shade[2] : side > 0.42 ? skin.shade[0] : skin.shade[1]);
  });
}

// The features of a human face in profile, looking right.
// `brow` < 0 when a hat or fringe hides the brow; long hair hides the ear.
void HumanFeatures(const HeadPen& p, const Material& skin, int brow, bool shut, bool ear = true) {
  if (ear) {
    p.Px(-1, 0, skin.shade[0]);
    p.Px(-1, 1, skin.shade[0]);
  }
  if (shut) {
    p.Row(1, 2, 0, skin.shade[0]);
  } else {
    p.Px(1, 0, std_colour::kWhite);
    p.Px(2, 0, kInk);
  }
  if (brow >= 0) p.Row(1, 2, -1, static_cast<std::uint8_t>(brow));
  p.Px(4, 1, skin.shade[1]);    // nose
  p.Px(3, 1, skin.shade[0]);    // its shadow
  p.Px(3, 2, Std(42, 14, 14));  // mouth
}

void Cap(const HeadPen& p, double hx, double hy, double r) {
  const Material cap{{Std(42, 0, 0), Std(63, 0, 0), Std(63, 21, 21)}};
  // A red dome pulled down to the brows, its brim turned to the back and
  // showing edge-on behind the head, the strap gap over the forehead.
  p.c.ForEllipse(hx, hy - 0.6, r + 0.5, r + 0.3, [&](int x, int y) {
    if (y + 0.5 >= hy - 0.6) return;
    const double u = (x + 0.5 - hx) / r;
    p.c.Set(x, y, u < -0.35 ? cap.shade[2] : u > 0.55 ? cap.shade[0] : cap.shade[1]);
  });
  p.Row(-1, 1, -3, cap.shade[2]);  // light across the crown
  const int back = static_cast<int>(std::floor(hx - r)) - p.ix;
  p.Row(back - 3, back, -1, cap.shade[1]);  // the brim sticking out behind
  p.Row(back - 3, back - 1, 0, cap.shade[0]);
  p.Px(back - 3, -2, cap.shade[2]);
  p.Row(1, 2, -2, Std(42, 21, 0));  // hair in the strap gap
  p.Px(-2, 1, Std(42, 21, 0));      // tufts under the cap
  p.Px(-2, 2, Std(28, 14, 0));
}

void Spikes(const HeadPen& p, double hx, double hy, double r, const Material& hair) {
  // A bleached crop with dark roots, spikes blown back by the ride.
  const std::uint8_t roots = Std(28, 21, 14);
  p.c.ForEllipse(hx - 0.3, hy - 1.3, r + 0.3, r * 0.8, [&](int x, int y) {
    if (y + 0.5 < hy - 0.5 || x + 0.5 < hx - r * 0.5) p.c.Set(x, y, hair.shade[1]);
  });
  for (int k = -2; k <= 2; ++k) {
    const double bx = hx + k * 1.7 - 0.5;
    p.c.Polygon(
        {{bx - 1.2, hy - r + 0.5}, {bx + 1.2, hy - r + 0.5}, {bx - 1.4 - k * 0.5, hy - r - 3.4}},
        k < 0 ? hair.shade[2] : hair.shade[1]);
  }
  p.Row(-1, 3, -2, roots);  // the hairline, roots growing through
  p.Px(0, -1, roots);       // sideburn in front of the ear
  p.Px(0, 0, roots);
  p.Row(-3, -2, 0, roots);
}

void Beanie(const HeadPen& p, double hx, double hy, double r, const Material& knit) {
  p.c.ForEllipse(hx, hy - 0.8, r + 0.6, r + 0.4, [&](int x, int y) {
    if (y + 0.5 >= hy - 1.6) return;
    const double u = (x + 0.5 - hx) / r;
    p.c.Set(x, y, u < -0.3 ? knit.shade[2] : u > 0.6 ? knit.shade[0] : knit.shade[1]);
  });
  // The ribbed cuff, and a pom-pom on top.
  const int x1 = static_cast<int>(std::floor(hx - r - 0.5)) - p.ix;
  const int x2 = static_cast<int>(std::floor(hx + r)) - p.ix;
  for (int dx = x1; dx <= x2; ++dx) p.Px(dx, -1, dx % 2 ? knit.shade[1] : knit.shade[0]);
  const int top = static_cast<int>(std::floor(hy - r - 1.2)) - p.iy;
  p.Row(-1, 0, top, knit.shade[2]);
  p.Row(-1, 0, top - 1, knit.shade[1]);
  // Dark curls peeking out at the nape.
  const std::uint8_t curl = Std(11, 11, 11);
  p.Px(-3, 0, curl);
  p.Px(-3, 1, Grey(4));
  p.Px(-2, 2, curl);
}

// Straight black hair hanging down the back, drawn before the head.
void HairDownTheBack(Canvas& c, double hx, double hy, const Material& hair) {
  c.ForCapsule({hx - 1.5, hy - 1}, {hx - 3.0, hy + 5.5}, 2.2, [&](int x, int y, double s) {
    c.Set(x, y, s > 0.3 ? hair.shade[0] : hair.shade[1]);
  });
}

// Over the crown to a fringe at the brow.
void LongHair(const HeadPen& p, double hx, double hy, double r, const Material& hair) {
  p.c.ForEllipse(hx - 0.3, hy - 1, r + 0.4, r * 0.85, [&](int x, int y) {
    if (y + 0.5 < hy - 1.2 || x + 0.5 < hx - 0.4) p.c.Set(x, y, hair.shade[1]);
  });
  const std::uint8_t sheen = Std(21, 21, 42);
  p.Row(-2, 0, -3, sheen);  // the blue sheen on black hair
  p.Px(-3, 1, sheen);
  p.Px(3, -1, hair.shade[1]);  // fringe over the brow
}

void AlienFeatures(const HeadPen& p, double hx, double hy, double r, const Material& skin,
                   const Material& glow) {
  // Antennae with glowing tips.
  p.c.Line(static_cast<int>(hx - 2), static_cast<int>(hy - r), static_cast<int>(hx - 4),
           static_cast<int>(hy - r - 4), skin.shade[0]);
  p.c.Line(static_cast<int>(hx + 1), static_cast<int>(hy - r), static_cast<int>(hx + 2),
           static_cast<int>(hy - r - 4), skin.shade[0]);
  p.c.Set(static_cast<int>(hx - 4), static_cast<int>(hy - r - 5), glow.shade[2]);
  p.c.Set(static_cast<int>(hx + 2), static_cast<int>(hy - r - 5), glow.shade[2]);
  // A spot on the dome, one huge almond eye slanting up and back, a small mouth.
  p.Px(-2, -3, skin.shade[0]);
  p.Row(1, 3, 0, kInk);
  p.Row(2, 4, -1, kInk);
  p.Px(3, 1, kInk);
  p.Px(2, -1, std_colour::kWhite);
  p.Px(4, 3, skin.shade[0]);
}

void MonkFeatures(const HeadPen& p, double hx, double hy, double r, const Material& skin,
                  const Material& beard) {
  p.Px(-1, -3, std_colour::kWhite);  // the shine on his scalp
  p.Px(0, -2, skin.shade[2]);
  // Bushy white brows and a long beard from the cheek to the chest.
  p.c.Polygon({{hx - 0.5, hy + 2}, {hx + r, hy + 1.5}, {hx + 1.5, hy + 6.5}}, beard.shade[2]);
  p.Px(3, 2, beard.shade[1]);  // moustache
  p.Px(2, 3, beard.shade[1]);
}

}  // namespace

Material SkinOf(const Look& look) {
  if (look.hair_style == HairStyle::kAlien) return MaterialOf(look.skin);
  // The portraits' skin ramps: warm browns, never the olive a computed shade lands on.
  if (look.skin.r + look.skin.g + look.skin.b < 100)
    return {{Std(28, 14, 0), Std(42, 21, 0), Std(63, 39, 31)}};
  return {{Std(63, 39, 31), Std(63, 47, 31), Std(63, 54, 45)}};
}

void DrawRiderHead(Canvas& c, const Look& look, Point head, Point neck) {
  const Material skin = SkinOf(look), hair = MaterialOf(look.hair);
  const Material trim = MaterialOf(look.trim);
  const double r = 3.6 * look.head;
  const double hx = head.x, hy = head.y;
  ShadedCapsule(c, neck, {hx - 0.5, hy + 1}, 1.3, skin);
  if (look.hair_style == HairStyle::kLong)  // behind the head
    HairDownTheBack(c, hx, hy, hair);
  const bool alien = look.hair_style == HairStyle::kAlien;
  Skull(c, hx, hy, r, r * (alien ? 1.1 : 1.0), skin);
  const HeadPen p{c, static_cast<int>(std::floor(hx)), static_cast<int>(std::floor(hy))};
  switch (look.hair_style) {
    case HairStyle::kAlien:
      AlienFeatures(p, hx, hy, r, skin, trim);
      break;
    case HairStyle::kBald:
      HumanFeatures(p, skin, Grey(14), true);
      MonkFeatures(p, hx, hy, r, skin, hair);
      break;
    case HairStyle::kCapBackwards:
      Cap(p, hx, hy, r);
      HumanFeatures(p, skin, Std(28, 14, 0), false);
      break;
    case HairStyle::kSpiky:
      Spikes(p, hx, hy, r, hair);
      HumanFeatures(p, skin, Std(28, 21, 14), false);
      break;
    case HairStyle::kBeanie:
      Beanie(p, hx, hy, r, hair);
      HumanFeatures(p, skin, -1, false);
      break;
    case HairStyle::kLong:
      LongHair(p, hx, hy, r, hair);
      HumanFeatures(p, skin, hair.shade[1], false, false);
      for (int dx : {2, 3}) p.Px(dx, 3, skin.shade[0]);  // stubble on the jaw
      break;
  }
}

}  // namespace zwerk::art
