// The select screen's portrait busts: one shaded head lit from the upper left,
// given each character's face, hair, clothes and mood from a small table.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/art/figure.h"
#include "tools/art/pictures.h"
#include "tools/art/sprites.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

using std_colour::Grey;
constexpr std::uint8_t kInk = Grey(1);
constexpr std::uint8_t kWhite = std_colour::kWhite;

enum class Mouth { kGrin, kSmirk, kOpenSmile, kScowl, kSmallSmile, kSerene };

struct Bust {
  Ramp skin, hair, top, trim;  // dark .. light
  std::uint8_t iris;
  Mouth mouth;
  double brow;         // + frowning (inner ends down), - raised
  double rx, ry, jaw;  // head half-width, half-height, and how much the jaw narrows
  bool freckles = false, earring = false, stubble = false;
};

const Ramp& LightSkin() {
  static const Ramp r = PickedRamp(
      {{28, 14, 0}, {42, 21, 0}, {63, 39, 31}, {63, 47, 31}, {63, 54, 45}, {63, 58, 45}});
  return r;
}

const Bust& BustOf(int character) {
  static const Bust busts[6] = {
      // Kyrel: backwards red cap, freckles, a cocky grin; white ringer tee.
      {LightSkin(), PickedRamp({{28, 0, 0}, {42, 0, 0}, {63, 0, 0}, {63, 21, 21}, {63, 39, 31}}),
       PickedRamp({{28, 28, 28}, {36, 36, 36}, {45, 45, 45}, {56, 56, 56}, {63, 63, 63}}),
       PickedRamp({{28, 0, 0}, {42, 0, 0}, {63, 0, 0}, {63, 21, 21}}), Std(0, 31, 63), Mouth::kGrin,
       -0.5, 11.5, 13.5, 0.25, true},
      // Wex: bleached spikes with dark roots, half-lidded smirk, an earring; orange tank.
      {LightSkin(),
       PickedRamp({{28, 21, 14}, {63, 47, 0}, {63, 63, 21}, {63, 63, 31}, {63, 63, 45}}),
       PickedRamp({{28, 14, 0}, {42, 21, 0}, {63, 31, 0}, {63, 47, 0}, {63, 47, 31}}),
       PickedRamp({{28, 28, 0}, {63, 63, 0}, {63, 63, 31}}), Std(0, 42, 0), Mouth::kSmirk, 0.6,
       10.5, 14.0, 0.35, false, true},
      // Nev: the youngest; green beanie, big eyes, an open smile; purple hoodie.
      {PickedRamp({{16, 8, 0}, {28, 14, 0}, {42, 21, 0}, {63, 39, 31}}),
       PickedRamp({{0, 16, 0}, {0, 28, 0}, {0, 42, 0}, {21, 63, 21}, {31, 63, 31}}),
       PickedRamp({{16, 0, 16}, {28, 0, 28}, {42, 0, 42}, {47, 0, 63}, {55, 31, 63}}),
       PickedRamp({{31, 31, 63}, {45, 45, 63}, {58, 58, 63}}), Std(28, 14, 0), Mouth::kOpenSmile,
       -0.9, 12.0, 12.5, 0.15},
      // Jelk: stocky, long black hair, stubble and a scowl; black band tee.
      {LightSkin(), PickedRamp({{5, 5, 5}, {8, 8, 8}, {11, 11, 16}, {14, 14, 28}, {21, 21, 42}}),
       PickedRamp({{5, 5, 5}, {8, 8, 8}, {11, 11, 11}, {17, 17, 17}, {24, 24, 24}}),
       PickedRamp({{42, 21, 0}, {63, 63, 0}, {63, 63, 45}}), Std(28, 14, 0), Mouth::kScowl, 1.0,
       12.5, 13.0, 0.1, false, false, true},
      // The Yoxel: a green cranium, almond eyes, antennae; silver suit with a glowing collar.
      {PickedRamp({{0, 16, 0}, {0, 28, 0}, {0, 42, 0}, {21, 63, 21}, {31, 63, 31}, {45, 63, 45}}),
       PickedRamp({{0, 16, 0}, {0, 28, 0}, {0, 42, 0}, {21, 63, 21}}),
       PickedRamp({{14, 14, 28}, {28, 28, 28}, {36, 36, 40}, {45, 45, 50}, {56, 56, 63}}),
       PickedRamp({{0, 28, 28}, {0, 63, 63}, {45, 63, 63}}), kInk, Mouth::kSmallSmile, 0.0, 14.5,
       16.5, 0.55},
      // The Skating Monk: bald and wrinkled, bushy white brows and beard, eyes shut in calm.
      {LightSkin(), GreyRamp(8, 15),
       PickedRamp({{42, 21, 0}, {63, 31, 0}, {63, 47, 0}, {63, 47, 31}, {63, 55, 31}}),
       PickedRamp({{16, 0, 0}, {28, 0, 0}, {42, 0, 0}}), kInk, Mouth::kSerene, -0.4, 11.5, 13.5,
       0.2},
  };
  return busts[character - 1];
}

std::uint8_t Tone(const Ramp& r, int i) {
  return r[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(r.size()) - 1))];
}

// A fixed-seed hash for strands and spots: the same picture every run.
unsigned Hash(int a, int b) {
  unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// Light falling on a surface with normal (nx, ny, nz): from the upper left, in front.
double Lit(double nx, double ny, double nz) {
  return std::clamp(0.12 + 0.88 * (-0.5 * nx - 0.45 * ny + 0.74 * nz), 0.0, 1.0);
}

// An egg- or jaw-shaped head: an ellipse whose lower half narrows.
struct Head {
  double cx, cy, rx, ry, jaw;
  double HalfWidth(double y) const {
    const double v = (y - cy) / ry;
    if (std::abs(v) >= 1) return 0;
    double w = rx * std::sqrt(1 - v * v);
    if (v > 0) w *= 1 - jaw * v;
    return w;
  }
  bool Inside(int x, int y) const { return std::abs(x + 0.5 - cx) <= HalfWidth(y + 0.5); }
  // The surface normal's brightness at a pixel.
  double Light(int x, int y) const {
    const double half = std::max(1.0, HalfWidth(y + 0.5));
    const double nx = (x + 0.5 - cx) / half * 0.92, ny = (y + 0.5 - cy) / ry;
    return Lit(nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - 0.6 * ny * ny)));
  }
};

using Shader = std::uint8_t (*)(const Ramp&, double, int, int);

// A shaded ellipse, lit like the head.
void Ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& ramp, double bias = 0,
          Shader shade = BandShade) {
  c.ForEllipse(cx, cy, rx, ry, [&](int x, int y) {
    const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    c.Set(x, y, shade(ramp, Lit(nx, ny, nz) + bias, x, y));
  });
}

void PaintIf(Canvas& c, int x1, int y1, int x2, int y2, const std::function<int(int, int)>& pick) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      const int v = pick(x, y);
      if (v >= 0) c.Set(x, y, static_cast<std::uint8_t>(v));
    }
}

// ---- Clothes: the chest and shoulders, cut off by the bottom edge ----

void Shoulders(Canvas& c, const Bust& b, double sw, double top) {
  const double cx = 26;
  c.ForPolygon({{cx - sw, 57},
                {cx - sw + 1, top + 6},
                {cx - sw + 6, top + 1},
                {cx - 7, top - 1},
                {cx + 7, top - 1},
                {cx + sw - 6, top + 1},
                {cx + sw - 1, top + 6},
                {cx + sw, 57}},
               [&](int x, int y) {
                 // Rounded across: lit on the left, a fold of shadow under each arm.
                 const double u = (x + 0.5 - cx) / sw;
                 double t = 0.72 - 0.45 * u - 0.25 * u * u - (y - top) * 0.006;
                 if (std::abs(std::abs(u) - 0.72) < 0.05 && y > top + 8) t -= 0.25;  // sleeve seam
                 c.Set(x, y, BandShade(b.top, t, x, y));
               });
}

void Neck(Canvas& c, const Bust& b, double half, double y1, double y2) {
  c.ForPolygon({{26 - half, y2}, {26 - half, y1}, {26 + half, y1}, {26 + half, y2}},
               [&](int x, int y) {
                 const double u = (x + 0.5 - 26) / half;
                 // In the chin's shadow at the top.
                 const double t = 0.42 - 0.25 * u - (y < y1 + 3 ? 0.2 : 0.0);
                 c.Set(x, y, SkinShade(b.skin, t, x, y));
               });
}

void Clothes(Canvas& c, const Bust& b, int character) {
  const double cx = 26;
  switch (character) {
    case 1: {  // ringer tee: red collar band and a chest stripe
      Shoulders(c, b, 22, 43);
      Neck(c, b, 5, 34, 45);
      c.ForEllipse(cx, 42, 7.5, 4.0, [&](int x, int y) {
        if (y >= 42) c.Set(x, y, Tone(b.trim, y == 42 ? 3 : 2));
      });
      c.ForEllipse(cx, 42, 5.5, 2.5, [&](int x, int y) {
        if (y >= 42) c.Set(x, y, SkinShade(b.skin, 0.3, x, y));
      });
      PaintIf(c, 4, 50, 47, 52, [&](int x, int y) {
        return c.At(x, y) == kUnpainted ? -1 : Tone(b.trim, y == 50 ? 3 : (x < 26 ? 2 : 1));
      });
      break;
    }
    case 2: {  // tank top on bare shoulders, straps and a scooped neckline
      Shoulders(c, b, 20, 44);
      PaintIf(c, 0, 40, 51, 56, [&](int x, int y) {
        if (c.At(x, y) == kUnpainted) return -1;
        const double u = (x + 0.5 - cx) / 20;
        const bool strap = std::abs(std::abs(x + 0.5 - cx) - 9.5) < 2.0;
        const bool body = std::abs(x + 0.5 - cx) < 11.5 && y > 47 + 6 * (1 - std::abs(u) * 1.8);
        if (strap || body) return -1;
        return static_cast<int>(SkinShade(b.skin, 0.7 - 0.5 * u - (y - 44) * 0.01, x, y));
      });
      Neck(c, b, 4.5, 34, 46);
      c.ForEllipse(cx, 45, 8, 5, [&](int x, int y) {
        if (y >= 45) c.Set(x, y, SkinShade(b.skin, 0.5 - (x - cx) * 0.03, x, y));
      });
      c.Line(19, 47, 23, 48, Tone(b.skin, 2));  // collarbones
      c.Line(29, 48, 33, 47, Tone(b.skin, 1));
      PaintIf(c, 15, 53, 37, 54, [&](int x, int y) {
        return c.At(x, y) == kUnpainted ? -1 : Tone(b.trim, y == 53 ? 2 : 1);
      });
      break;
    }
    case 3: {  // hoodie: the hood bunched round the neck, drawstrings, a zip
      Shoulders(c, b, 23, 43);
      Neck(c, b, 5, 34, 44);
      for (int s : {-1, 1}) Ball(c, cx + s * 8.5, 43, 5.5, 4.0, b.top, -0.05);
      c.ForEllipse(cx, 44, 5, 3, [&](int x, int y) {
        if (y >= 44) c.Set(x, y, Tone(b.top, 0));
      });
      c.VLine(26, 47, 56, Tone(b.trim, 0));  // zip
      c.Line(22, 46, 21, 54, Tone(b.trim, 2));
      c.Line(30, 46, 31, 54, Tone(b.trim, 1));
      c.Set(21, 55, Grey(11));
      c.Set(31, 55, Grey(9));
      break;
    }
    case 4: {  // band tee with a lightning logo; the hair falls over the shoulders
      Shoulders(c, b, 25, 44);
      Neck(c, b, 5.5, 34, 45);
      c.ForEllipse(cx, 43, 7, 3.5, [&](int x, int y) {
        if (y >= 43) c.Set(x, y, Tone(b.top, 3));
      });
      c.ForEllipse(cx, 43, 5.5, 2.2, [&](int x, int y) {
        if (y >= 43) c.Set(x, y, SkinShade(b.skin, 0.3, x, y));
      });
      c.Polygon({{28, 48}, {22, 53}, {26, 53}, {23, 57}, {31, 51}, {27, 51}}, Tone(b.trim, 1));
      c.Line(28, 48, 22, 53, Tone(b.trim, 2));
      break;
    }
    case 5: {  // suit with a ringed, glowing collar and a chest badge
      Shoulders(c, b, 21, 45);
      Neck(c, b, 4, 34, 46);
      c.ForEllipse(cx, 45, 9, 3.5, [&](int x, int y) {
        const double d = std::hypot((x + 0.5 - cx) / 9, (y + 0.5 - 45) / 3.5);
        c.Set(x, y, d > 0.6 ? Tone(b.trim, y < 45 ? 2 : 1) : Tone(b.trim, 0));
      });
      Ball(c, 34, 51, 2.6, 2.6, b.trim, 0.2);
      c.Set(33, 50, kWhite);
      c.Line(12, 49, 20, 57, Tone(b.top, 1));  // suit panel seams
      c.Line(40, 49, 38, 57, Tone(b.top, 0));
      break;
    }
    case 6: {  // robe over the left shoulder, the right bare; a red sash and beads
      Shoulders(c, b, 22, 44);
      Neck(c, b, 5, 34, 46);
      PaintIf(c, 26, 40, 51, 56, [&](int x, int y) {
        if (c.At(x, y) == kUnpainted) return -1;
        if (x + 0.5 < 26 + (y - 40) * 0.55) return -1;  // the robe's edge runs down
        return static_cast<int>(SkinShade(b.skin, 0.55 - (x - 26) * 0.02, x, y));
      });
      c.ForCapsule({37, 44}, {15, 57}, 2.2,
                   [&](int x, int y, double s) { c.Set(x, y, Tone(b.trim, s < -0.3 ? 2 : 1)); });
      for (int i = 0; i < 8; ++i) {  // prayer beads
        const double a = 0.25 + i * 0.36;
        const int bx = static_cast<int>(std::lround(26 + 7.5 * std::cos(a)));
        const int by = static_cast<int>(std::lround(43 + 5.0 * std::sin(a)));
        c.Set(bx, by, Std(42, 21, 0));
        c.Set(bx - 1, by, Std(28, 14, 0));
      }
      // Folds in the robe.
      c.Line(8, 50, 12, 57, Tone(b.top, 1));
      c.Line(4, 54, 6, 57, Tone(b.top, 1));
      break;
    }
  }
}

// ---- The face ----

void Eye(Canvas& c, const Bust& b, int ex, int ey, int side, bool big) {
  const int outer = ex + side * 3;
  if (big) {  // a taller eye for the youngest
    c.HLine(ex - 2, ex + 2, ey - 1, kWhite);
    c.Set(ex, ey - 1, b.iris);
  }
  c.HLine(ex - 2, ex + 2, ey, kWhite);
  c.HLine(ex - 1, ex + 1, ey, b.iris);
  c.Set(ex, ey, kInk);
  c.HLine(ex - 1, ex + 1, ey + 1, b.iris);
  c.Set(ex - side, ey + 1, Tone(b.skin, 3));
  c.Set(ex + 2 * side, ey + 1, Tone(b.skin, 2));
  c.Set(ex - 2 * side, ey + 1, Tone(b.skin, 3));
  c.Set(ex - 1, ey, kWhite);  // catch-light
  c.Set(ex - 1, ey + 1, b.iris);
  const int lash = big ? ey - 2 : ey - 1;
  c.HLine(ex - 2, ex + 2, lash, kInk);
  c.Set(outer, lash + 1, kInk);
  c.Set(ex, ey + 2, Tone(b.skin, 2));  // the lower lid
}

void Brow(Canvas& c, const Bust& b, int ex, int y, int side, std::uint8_t colour, int thick) {
  // Inner end (towards the nose) dips when frowning, lifts when surprised.
  const int inner = ex - side * 2, outer = ex + side * 3;
  const int dy = static_cast<int>(std::lround(b.brow * 1.5));
  for (int k = 0; k < thick; ++k) c.Line(outer, y - k, inner, y + dy - k, colour);
}

void Mouth(Canvas& c, const Bust& b, int cx, int my) {
  const std::uint8_t lip = Tone(b.skin, 1), shadow = Tone(b.skin, 2), light = Tone(b.skin, 4);
  switch (b.mouth) {
    case Mouth::kGrin:
      c.HLine(cx - 4, cx + 4, my - 1, kInk);
      c.Set(cx - 5, my - 2, kInk);
      c.Set(cx + 5, my - 2, kInk);
      c.HLine(cx - 3, cx + 3, my, kWhite);
      c.Set(cx - 4, my, kInk);
      c.Set(cx + 4, my, kInk);
      c.HLine(cx - 3, cx + 3, my + 1, kInk);
      c.HLine(cx - 2, cx + 2, my + 2, lip);
      c.HLine(cx - 1, cx + 1, my + 3, light);
      break;
    case Mouth::kSmirk:
      c.HLine(cx - 3, cx + 2, my, kInk);
      c.Set(cx + 3, my - 1, kInk);
      c.Set(cx + 4, my - 2, kInk);
      c.Set(cx + 5, my - 1, shadow);  // dimple
      c.HLine(cx - 2, cx + 1, my + 1, lip);
      c.HLine(cx - 1, cx, my + 2, light);
      break;
    case Mouth::kOpenSmile:
      c.HLine(cx - 4, cx + 4, my - 1, kInk);
      c.Set(cx - 5, my - 2, kInk);
      c.Set(cx + 5, my - 2, kInk);
      c.HLine(cx - 3, cx + 3, my, kWhite);
      c.HLine(cx - 3, cx + 3, my + 1, Grey(2));
      c.HLine(cx - 1, cx + 1, my + 1, Std(42, 0, 0));  // tongue
      c.Set(cx - 4, my, kInk);
      c.Set(cx + 4, my, kInk);
      c.HLine(cx - 2, cx + 2, my + 2, kInk);
      c.HLine(cx - 1, cx + 1, my + 3, light);
      break;
    case Mouth::kScowl:
      c.HLine(cx - 3, cx + 3, my, kInk);
      c.Set(cx - 4, my + 1, kInk);
      c.Set(cx + 4, my + 1, kInk);
      c.HLine(cx - 2, cx + 2, my + 1, lip);
      c.HLine(cx - 1, cx + 1, my + 2, shadow);
      break;
    case Mouth::kSmallSmile:
      c.HLine(cx - 2, cx + 2, my, Tone(b.skin, 0));
      c.Set(cx - 3, my - 1, Tone(b.skin, 0));
      c.Set(cx + 3, my - 1, Tone(b.skin, 0));
      break;
    case Mouth::kSerene:
      c.HLine(cx - 2, cx + 2, my, lip);
      c.Set(cx - 3, my - 1, lip);
      c.Set(cx + 3, my - 1, lip);
      break;
  }
}

void Nose(Canvas& c, const Bust& b, int cx, int ey) {
  c.VLine(cx + 1, ey + 1, ey + 4, Tone(b.skin, 2));
  c.Set(cx, ey + 5, Tone(b.skin, 5));
  c.Set(cx - 1, ey + 6, Tone(b.skin, 1));
  c.Set(cx + 2, ey + 6, Tone(b.skin, 1));
  c.HLine(cx, cx + 1, ey + 6, Tone(b.skin, 2));
  c.HLine(cx - 1, cx + 2, ey + 7, Tone(b.skin, 3));
}

void HumanFace(Canvas& c, const Bust& b, const Head& h, int character) {
  const int cx = 26, ey = static_cast<int>(h.cy) + 1;
  // Ears, shaded darker on the side away from the light.
  Ball(c, h.cx - h.rx - 0.5, ey + 1.5, 2.3, 3.8, b.skin, 0.05, SkinShade);
  Ball(c, h.cx + h.rx + 0.5, ey + 1.5, 2.3, 3.8, b.skin, -0.2, SkinShade);
  c.Set(static_cast<int>(h.cx - h.rx - 1), ey + 1, Tone(b.skin, 1));
  c.Set(static_cast<int>(h.cx + h.rx), ey + 1, Tone(b.skin, 1));
  PaintIf(c, 0, 0, 51, 56, [&](int x, int y) {
    return h.Inside(x, y) ? static_cast<int>(SkinShade(b.skin, h.Light(x, y), x, y)) : -1;
  });
  if (b.earring) {
    c.Set(static_cast<int>(h.cx + h.rx + 1), ey + 5, Std(63, 63, 21));
    c.Set(static_cast<int>(h.cx + h.rx + 1), ey + 6, Std(63, 47, 0));
  }
  if (b.stubble)
    PaintIf(c, 14, ey + 6, 38, ey + 14, [&](int x, int y) {
      const double dy = y - ey;
      if (!h.Inside(x, y) || std::abs(x + 0.5 - cx) < 9 - dy * 0.9) return -1;
      return ((x * 3 + y * 5) % 4 == 0 || (Hash(x, y) & 3) == 0) ? Tone(b.skin, 1) : -1;
    });
  const bool shut = b.mouth == Mouth::kSerene;
  for (int side : {-1, 1}) {
    const int ex = cx + side * 5;
    if (shut) {  // closed in calm: a lid curve with lashes below
      c.HLine(ex - 2, ex + 2, ey, Tone(b.skin, 1));
      c.HLine(ex - 1, ex + 1, ey + 1, kInk);
      c.Set(ex - 2, ey, kInk);
      c.Set(ex + 2, ey, kInk);
      c.HLine(ex - 2, ex + 2, ey - 1, Tone(b.skin, 2));
    } else {
      Eye(c, b, ex, ey, side, character == 3);
    }
  }
  Nose(c, b, cx, ey);
  Mouth(c, b, cx, ey + 10);
  if (b.freckles)
    for (int side : {-1, 1})
      for (const auto& [dx, dy] : {std::pair{6, 4}, {8, 5}, {5, 6}, {7, 3}})
        c.Set(cx + side * dx, ey + dy, Tone(b.skin, 2));
  if (character == 3)  // a warm flush on the lit cheek; the shaded one stays smooth
    c.HLine(cx - 8, cx - 7, ey + 5, Std(47, 16, 16));
}

void AlienFace(Canvas& c, const Bust& b, const Head& h) {
  PaintIf(c, 0, 0, 51, 56, [&](int x, int y) {
    if (!h.Inside(x, y)) return -1;
    double t = h.Light(x, y);
    if ((Hash(x / 3, y / 3) % 11) == 0 && y < h.cy - 3) t -= 0.25;  // spots on the dome
    return static_cast<int>(BandShade(b.skin, t, x, y));
  });
  const int cx = 26, ey = static_cast<int>(h.cy) + 3;
  // Big almond eyes slanting up and out, with two catch-lights each.
  for (int side : {-1, 1}) {
    const double ex = cx + side * 6.5;
    c.ForEllipse(ex, ey, 5.0, 3.0, [&](int x, int y) {
      const double u = (x + 0.5 - ex) * side, v = y + 0.5 - ey + u * 0.45;
      if (u * u / 25.0 + v * v / 7.0 > 1) return;
      c.Set(x, y, v < -0.8 ? Std(14, 14, 28) : kInk);
    });
    c.Set(static_cast<int>(ex) - 2, ey - 1, kWhite);
    c.Set(static_cast<int>(ex) + 1, ey + 1, Std(31, 31, 63));
  }
  c.Set(cx - 1, ey + 5, Tone(b.skin, 0));  // nostril slits
  c.Set(cx + 1, ey + 5, Tone(b.skin, 0));
  Mouth(c, b, cx, ey + 9);
  // Antennae with glowing tips.
  for (int side : {-1, 1}) {
    const int bx = cx + side * 5, tx = cx + side * 10;
    const int top = static_cast<int>(h.cy - h.ry);
    c.Line(bx, top + 2, tx, top - 5, Tone(b.skin, 1));
    c.Line(bx + side, top + 2, tx + side, top - 5, Tone(b.skin, 3));
    Ball(c, tx + side * 0.5, top - 6.5, 2.3, 2.3, b.trim, 0.1);
  }
}

// ---- Hair and hats, over the head ----

void Hair(Canvas& c, const Bust& b, const Head& h, int character) {
  const double cx = h.cx, cy = h.cy;
  const int top = static_cast<int>(cy - h.ry);
  const int brow_y = static_cast<int>(cy) - 3;
  switch (character) {
    case 1: {  // backwards cap: a shaded dome, panel seams, the strap gap at the front
      // Brown tufts at the temples.
      for (int side : {-1, 1})
        c.Polygon({{cx + side * 12.0, cy - 6}, {cx + side * 9.0, cy - 6}, {cx + side * 11.5, cy}},
                  Std(42, 21, 0));
      const double dome = cy - 5.5;
      // The brim, turned to the back, peeks out past both sides of the crown:
      // further on the left, where the cap sits a little askew.
      c.ForPolygon(
          {{cx - 17, dome - 4}, {cx - 6, dome - 1}, {cx - 6, dome + 1.5}, {cx - 16, dome - 2}},
          [&](int x, int y) {
            c.Set(x, y,
                  y + 0.5 < dome - 4 + (x + 0.5 - cx + 17) * 0.27 + 1.2 ? Tone(b.hair, 3)
                                                                        : Tone(b.hair, 1));
          });
      c.ForPolygon(
          {{cx + 6, dome - 1}, {cx + 15, dome - 2.5}, {cx + 15, dome - 1}, {cx + 6, dome + 1.5}},
          [&](int x, int y) { c.Set(x, y, Tone(b.hair, 0)); });
      c.ForEllipse(cx, dome, h.rx + 1.0, h.ry - 2.0, [&](int x, int y) {
        if (y + 0.5 > dome + 0.5) return;
        const double nx = (x + 0.5 - cx) / (h.rx + 1), ny = (y + 0.5 - dome) / (h.ry - 2);
        double t = Lit(nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny)));
        if (std::abs(std::abs(x + 0.5 - cx) - 5.5 * std::sqrt(std::max(0.0, 1 - ny * ny))) < 0.5)
          t -= 0.15;  // the seams between the panels
        c.Set(x, y, BandShade(b.hair, t, x, y));
      });
      c.HLine(static_cast<int>(cx - h.rx), static_cast<int>(cx + h.rx), static_cast<int>(dome),
              Tone(b.hair, 1));
      // The strap opening shows hair and the plastic strap.
      c.ForEllipse(cx, dome, 4.0, 4.0, [&](int x, int y) {
        if (y + 0.5 < dome) c.Set(x, y, (Hash(x, y) & 1) ? Std(42, 21, 0) : Std(28, 14, 0));
      });
      c.HLine(static_cast<int>(cx - 3), static_cast<int>(cx + 3), static_cast<int>(dome) - 3,
              Grey(12));
      c.Set(static_cast<int>(cx), top - 2, Tone(b.hair, 3));  // button on top
      break;
    }
    case 2: {  // bleached spikes with dark roots
      // Uneven spikes swept back and to the right by the wind.
      constexpr double kRise[9] = {2, 5, 4, 8, 6, 9, 5, 7, 3};
      constexpr double kLean[9] = {-3, -2, 0, 1, 2, 3, 4, 5, 6};
      for (int k = -4; k <= 4; ++k) {
        const double bx = cx + k * 3.0;
        const double tip_y = top - kRise[k + 4] + std::abs(k) * 0.6;
        const double tip_x = bx + kLean[k + 4];
        c.ForPolygon({{bx - 3.2, cy - 7}, {bx + 3.2, cy - 7}, {tip_x, tip_y}}, [&](int x, int y) {
          const double along = (y + 0.5 - tip_y) / (cy - 7 - tip_y);  // 0 tip .. 1 root
          const double across = (x + 0.5 - (tip_x + (bx - tip_x) * along)) / 3.2;
          c.Set(x, y, BandShade(b.hair, 0.95 - along * 0.45 - across * 0.3, x, y));
        });
      }
      // The crop under the spikes, its hairline curving down to the temples,
      // the dark roots growing through at the bottom.
      PaintIf(c, 0, 0, 51, static_cast<int>(cy), [&](int x, int y) {
        const double u = (x + 0.5 - cx) / h.rx;
        const double line = cy - 6 + u * u * 3.5;
        if (!h.Inside(x, y) || y + 0.5 > line || y + 0.5 < cy - 9) return -1;
        return static_cast<int>(y + 1.5 > line ? Tone(b.hair, 0)
                                               : BandShade(b.hair, 0.55 - u * 0.3, x, y));
      });
      for (int side : {-1, 1})  // sideburns
        c.FillRect(static_cast<int>(cx + side * 10.5) - (side > 0 ? 1 : 0), brow_y,
                   static_cast<int>(cx + side * 10.5) + (side > 0 ? 0 : 1), brow_y + 5,
                   Tone(b.hair, 0));
      break;
    }
    case 3: {  // beanie: knitted dome, ribbed cuff, a pom-pom; curls below
      for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k)
          Ball(c, cx + side * (11.0 - k * 0.5), cy - 3 + k * 2.5, 1.8, 1.5,
               PickedRamp({{5, 5, 5}, {11, 11, 11}, {17, 17, 17}}));
      const double cuff = cy - 5;
      c.ForEllipse(cx, cuff, h.rx + 1.5, h.ry - 0.5, [&](int x, int y) {
        if (y + 0.5 > cuff) return;
        const double nx = (x + 0.5 - cx) / (h.rx + 1.5), ny = (y + 0.5 - cuff) / (h.ry - 0.5);
        double t = Lit(nx, ny, std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny)));
        if ((x + (y / 2)) % 3 == 0) t -= 0.15;  // the knit
        c.Set(x, y, BandShade(b.hair, t, x, y));
      });
      for (int y = static_cast<int>(cuff) - 3; y <= static_cast<int>(cuff) + 1; ++y)
        for (int x = static_cast<int>(cx - h.rx - 1.5); x <= cx + h.rx + 1.5; ++x)
          c.Set(x, y, (x % 2) ? Tone(b.hair, x < cx ? 3 : 2) : Tone(b.hair, x < cx ? 2 : 1));
      // The pom-pom, fluffy at its edge.
      const double py = cy - h.ry - 2.5;
      c.ForDisc(cx, py, 4.2, [&](int x, int y) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - py);
        if (d > 3.2 && (Hash(x, y) & 1)) return;
        c.Set(x, y, BandShade(b.hair, 1.1 - (y - py + 4) * 0.1 - (x - cx) * 0.06, x, y));
      });
      break;
    }
    case 4: {  // long straight hair: centre parting, falling past the shoulders
      auto strands = [&](int x, int y, double base) {
        double t = base + ((Hash(x, 7) % 5) == 0 ? 0.25 : 0.0) - ((Hash(x, 3) % 4) == 0 ? 0.2 : 0);
        return static_cast<int>(BandShade(b.hair, t, x, y));
      };
      // The top of the head with a sheen, and the fringe swept to both sides.
      c.ForEllipse(cx, cy - 2, h.rx + 1.5, h.ry, [&](int x, int y) {
        const double ax = std::abs(x + 0.5 - cx);
        const bool crown = y + 0.5 < cy - 7 + ax * 0.35;
        const bool sides = ax > h.rx - 2.5 - std::max(0.0, (y - cy) * 0.3) && y < cy + 3;
        if (!crown && !sides) return;
        const double sheen = std::abs(y + 0.5 - (cy - 10 + ax * 0.2)) < 1.0 ? 0.35 : 0.0;
        c.Set(x, y, static_cast<std::uint8_t>(strands(x, y, 0.35 + sheen - (x - cx) * 0.02)));
      });
      c.Line(static_cast<int>(cx), top, static_cast<int>(cx) - 1, static_cast<int>(cy) - 7,
             Tone(b.hair, 0));  // the parting
      break;
    }
    case 5:
      break;   // nothing on the dome but spots
    case 6: {  // bald: a shine, wrinkles, bushy brows drooping, a long beard
      c.HLine(static_cast<int>(cx - 6), static_cast<int>(cx - 4), top + 3, kWhite);
      c.HLine(static_cast<int>(cx - 7), static_cast<int>(cx - 6), top + 4, kWhite);
      for (int k = 0; k < 3; ++k)
        c.HLine(static_cast<int>(cx - 4 + k), static_cast<int>(cx + 4 - k), top + 7 + k * 2,
                Tone(b.skin, 2));
      break;
    }
  }
}

// Brows and, for the monk, the beard: drawn last so they sit over hair and face.
void FinalTouches(Canvas& c, const Bust& b, const Head& h, int character) {
  const int cx = 26, ey = static_cast<int>(h.cy) + 1;
  if (character == 5) return;
  const std::uint8_t brow = character == 6   ? Grey(14)
                            : character == 2 ? Tone(b.hair, 0)
                            : character == 1 ? Std(28, 14, 0)
                                             : Tone(b.hair, 1);
  for (int side : {-1, 1}) Brow(c, b, cx + side * 5, ey - 4, side, brow, character == 6 ? 2 : 1);
  if (character == 6) {
    for (int side : {-1, 1}) c.Set(cx + side * 9, ey - 2, Grey(12));  // drooping tufts
    const double fx = cx, fy = ey;
    // The beard, from the cheeks to the chest, in strands.
    c.ForPolygon({{fx - 9.5, fy + 3},
                  {fx - 4, fy + 8},
                  {fx + 4, fy + 8},
                  {fx + 9.5, fy + 3},
                  {fx + 8, fy + 16},
                  {fx + 3, fy + 27},
                  {fx, fy + 30},
                  {fx - 3, fy + 27},
                  {fx - 8, fy + 16}},
                 [&](int x, int y) {
                   double t = 0.85 - (x - fx) * 0.03 - (y - fy) * 0.012;
                   if ((Hash(x, 11) % 3) == 0) t -= 0.3;
                   c.Set(x, y, BandShade(b.hair, t, x, y));
                 });
    // The moustache over the mouth.
    c.ForCapsule({fx - 5.5, fy + 10}, {fx + 5.5, fy + 10}, 1.4,
                 [&](int x, int y, double s) { c.Set(x, y, s < 0 ? Grey(15) : Grey(12)); });
    c.HLine(cx - 1, cx + 1, ey + 12, Tone(b.skin, 1));  // the smile under it
  }
}

}  // namespace

Canvas PortraitSprite(int character) {
  const Bust& b = BustOf(character);
  Canvas c(kPortraitW, kPortraitH, kUnpainted);
  const bool alien = character == 5;
  const Head head{26, alien ? 21.5 : 23.5, b.rx, b.ry, b.jaw};
  Clothes(c, b, character);
  if (character == 4) {  // the hair hanging behind the head and over the shoulders
    c.ForPolygon({{10, 53}, {11, 20}, {41, 20}, {42, 53}, {36, 50}, {33, 36}, {19, 36}, {16, 50}},
                 [&](int x, int y) {
                   double t = 0.3 - (x - 26) * 0.012 + ((Hash(x, 5) % 4) == 0 ? 0.25 : 0.0);
                   if (y > 47 && (Hash(x, 9) & 1)) t -= 0.2;
                   c.Set(x, y, BandShade(b.hair, t, x, y));
                 });
  }
  if (alien)
    AlienFace(c, b, head);
  else
    HumanFace(c, b, head, character);
  Hair(c, b, head, character);
  FinalTouches(c, b, head, character);
  c.OutlineAround(kUnpainted, kInk);
  for (std::uint8_t& p : c.Pixels())
    if (p == kUnpainted) p = PortraitBackdrop();
  return c;
}

}  // namespace zwerk::art
