/*
 * Paints a rider by fitting a shared pose to one character's build and laying shaded shapes over
 * each other from back to front. RenderRider runs the whole path, from the board through the far
 * arm, legs, torso and head to the near arm, then adds the outline and background. Nothing tracks
 * depth: a later shape covers an earlier one, so the call order decides what is seen.
 */
#include "tools/art/figure.h"

#include <algorithm>
#include <cmath>

#include "tools/art/board.h"
#include "tools/art/colours.h"
#include "tools/art/rider_head.h"
#include "tools/art/street_band.h"

namespace zwerk::art {

// A channel of 63 becomes 35 in the dark shade and 63 in the light one (40.95 + 22, rounded); 0
// becomes 0 and 22. Channels within 0..63 therefore stay in that range.
Material MaterialOf(Rgb6 c) {
  auto mix = [](int v, double k, double toward) {
    return static_cast<int>(std::lround(v * k + toward));
  };
  Material m{};
  m.shade[0] = Std(mix(c.r, 0.55, 0), mix(c.g, 0.55, 0), mix(c.b, 0.55, 0));
  m.shade[1] = Std(c.r, c.g, c.b);
  m.shade[2] = Std(mix(c.r, 0.65, 22), mix(c.g, 0.65, 22), mix(c.b, 0.65, 22));
  return m;
}

namespace {

// Negative sides face the light; the mid tone covers -0.3 to 0.45.
std::uint8_t Pick(const Material& m, double side) {
  if (side < -0.3) return m.shade[2];
  if (side > 0.45) return m.shade[0];
  return m.shade[1];
}

}  // namespace

void ShadedCapsule(Canvas& c, Point a, Point b, double r, const Material& m) {
  c.ForCapsule(a, b, r, [&](int x, int y, double side) { c.Set(x, y, Pick(m, side)); });
}

void ShadedEllipse(Canvas& c, double cx, double cy, double rx, double ry, const Material& m) {
  c.ForEllipse(cx, cy, rx, ry, [&](int x, int y) {
    // Offsets from the centre become fractions of the radii. The centre gives 0 and the mid tone,
    // the lower right rim at (0.6, 0.8) gives 1.1 and the dark tone, and the opposite rim gives
    // -1.1 and the light tone.
    const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    c.Set(x, y, Pick(m, (nx * 0.6 + ny * 0.8) * 1.1));
  });
}

namespace {

Point Mid(Point a, Point b, double t = 0.5) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Fits the shared skeleton to a character's build: taller or shorter above the
// board, broader or narrower across the shoulders and hips.
Pose Fit(const Pose& p, const Look& look) {
  Pose q = p;
  // Row 44 is the fixed line: with height 1.1 a joint at y 14 moves to 44 - 30 * 1.1 = 11, while
  // one at 44 stays.
  auto stretch = [&](Point& pt) { pt.y = 44.0 - (44.0 - pt.y) * look.height; };
  auto widen = [&](std::array<Point, 2>& pair) {
    const double cx = (pair[0].x + pair[1].x) / 2;
    for (Point& pt : pair) pt.x = cx + (pt.x - cx) * look.width;
  };
  for (Point* pt : {&q.head, &q.neck}) stretch(*pt);
  for (auto* pair : {&q.shoulder, &q.elbow, &q.hand, &q.hip, &q.knee, &q.foot})
    for (Point& pt : *pair) stretch(pt);
  // Shoulders and hips spread about their own midpoint; the other joints keep their x, and the
  // limbs slant to meet them.
  widen(q.shoulder);
  widen(q.hip);
  return q;
}

struct Paints {
  Material skin, hair, top, trim, legs, shoes;
};

void DrawLeg(Canvas& c, const Look& look, const Paints& p, const Pose& q, int side) {
  const double thigh = (look.leg_style == LegStyle::kBaggy ? 2.3 : 1.9) * look.limb;
  const double shin = (look.leg_style == LegStyle::kBaggy ? 2.1 : 1.6) * look.limb;
  const Point hip = q.hip[side], knee = q.knee[side], foot = q.foot[side];
  // The shin goes first so that the upper leg covers the knee. Shorts run to 1.15 of the way from
  // hip to knee, a little past the joint. The robe style draws just the lower 70% of the shin,
  // since DrawTorso's robe hangs over the knees.
  switch (look.leg_style) {
    case LegStyle::kShorts:
      ShadedCapsule(c, knee, foot, 1.3 * look.limb, p.skin);
      ShadedCapsule(c, hip, Mid(hip, knee, 1.15), thigh, p.legs);
      break;
    case LegStyle::kRobe:
      ShadedCapsule(c, Mid(knee, foot, 0.3), foot, 1.2, p.skin);
      break;
    default:
      ShadedCapsule(c, knee, foot, shin, p.legs);
      ShadedCapsule(c, hip, knee, thigh, p.legs);
      break;
  }
  // Shoe: pointing along the board, sole a shade darker.
  ShadedEllipse(c, foot.x + 0.8, foot.y + 0.6, 2.7, 1.6, p.shoes);
}

void DrawTorso(Canvas& c, const Look& look, const Paints& p, const Pose& q) {
  const Point sb = q.shoulder[0], sf = q.shoulder[1], hb = q.hip[0], hf = q.hip[1];
  std::vector<Point> body = {{sb.x - 1.2, sb.y - 1},
                             {sf.x + 1.2, sf.y - 1},
                             {hf.x + 1.2, hf.y + 1},
                             {hb.x - 1.2, hb.y + 1}};
  if (look.top_style == TopStyle::kRobe) {
    // The robe falls to just below the knees.
    const Point kb = q.knee[0], kf = q.knee[1];
    body = {{sb.x - 1.2, sb.y - 1},
            {sf.x + 1.2, sf.y - 1},
            {kf.x + 2.5, kf.y + 3},
            {kb.x - 2.5, kb.y + 3}};
  }
  double xmin = 99, xmax = -99;
  for (const Point& pt : body) {
    xmin = std::min(xmin, pt.x);
    xmax = std::max(xmax, pt.x);
  }
  const Material& cloth = p.top;
  // Below u = 0.25 the cloth is light, above 0.625 dark. The floor of 1.0 keeps a body of no width
  // from dividing by zero.
  c.ForPolygon(body, [&](int x, int y) {
    const double u = ((x + 0.5) - xmin) / std::max(1.0, xmax - xmin);  // 0 left .. 1 right
    c.Set(x, y, Pick(cloth, (u - 0.4) * 2.0));
  });
  const double chest = sb.y + (hb.y - sb.y) * 0.4;
  // The stripes and the belt refill the body polygon and keep just the rows near one height, which
  // clips them to its slanted sides.
  switch (look.top_style) {
    case TopStyle::kTee:
      // A stripe across the chest.
      c.ForPolygon(body, [&](int x, int y) {
        if (std::abs(y + 0.5 - chest) < 1.0) c.Set(x, y, p.trim.shade[1]);
      });
      break;
    case TopStyle::kHoodie:
      // Hood bunched behind the neck and a front pocket.
      ShadedEllipse(c, q.neck.x - 2.5, q.neck.y + 1.5, 2.6, 2.0, p.top);
      c.HLine(static_cast<int>(hb.x + 1), static_cast<int>(hf.x - 1), static_cast<int>(hb.y - 2),
              p.top.shade[0]);
      break;
    case TopStyle::kTank:
      c.ForPolygon(body, [&](int x, int y) {
        if (std::abs(y + 0.5 - chest) < 0.6) c.Set(x, y, p.trim.shade[2]);
      });
      break;
    case TopStyle::kSuit:
      // A glowing belt.
      c.ForPolygon(body, [&](int x, int y) {
        if (std::abs(y + 0.5 - (hb.y - 1)) < 0.6) c.Set(x, y, p.trim.shade[1]);
      });
      break;
    case TopStyle::kRobe:
      // The sash over one shoulder.
      c.ForCapsule({sf.x, sf.y}, {hb.x, hb.y + 1}, 0.8,
                   [&](int x, int y, double) { c.Set(x, y, p.trim.shade[1]); });
      break;
  }
}

void DrawArm(Canvas& c, const Look& look, const Paints& p, const Pose& q, int side) {
  const double r = 1.3 * look.limb;
  const Point s = q.shoulder[side], e = q.elbow[side], h = q.hand[side];
  const bool bare_upper = look.top_style == TopStyle::kTank;
  const bool long_sleeve = look.top_style == TopStyle::kHoodie ||
                           look.top_style == TopStyle::kSuit || look.top_style == TopStyle::kRobe;
  ShadedCapsule(c, e, h, r * 0.9, long_sleeve ? p.top : p.skin);
  ShadedCapsule(c, s, e, r, bare_upper ? p.skin : p.top);
  // The sleeve above reached the elbow; skin from 55% of the way down cuts it short.
  if (look.top_style == TopStyle::kTee) ShadedCapsule(c, Mid(s, e, 0.55), e, r * 0.95, p.skin);
  ShadedEllipse(c, h.x, h.y, 1.4, 1.4, p.skin);
}

}  // namespace

Canvas RenderRider(const Look& look, const Pose& pose, std::uint8_t background) {
  Canvas c(kRiderWidth, kRiderHeight, kUnpainted);
  DrawBoard(c, pose.board, BoardColoursFor(look));
  const Pose q = Fit(pose, look);
  const Paints p{SkinOf(look),          MaterialOf(look.hair), MaterialOf(look.top),
                 MaterialOf(look.trim), MaterialOf(look.legs), MaterialOf(look.shoes)};
  DrawArm(c, look, p, q, 0);
  DrawLeg(c, look, p, q, 0);
  DrawLeg(c, look, p, q, 1);
  DrawTorso(c, look, p, q);
  DrawRiderHead(c, look, q.head, q.neck);
  DrawArm(c, look, p, q, 1);
  // The outline needs bare pixels still marked kUnpainted, so the background goes in last. A
  // caller passing kUnpainted as background keeps the marks and can overlay the figure, as
  // DrawMaster does.
  c.OutlineAround(kUnpainted, std_colour::Grey(1));
  for (std::uint8_t& px : c.Pixels())
    if (px == kUnpainted) px = background;
  return c;
}

}  // namespace zwerk::art
