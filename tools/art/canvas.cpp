/*
 * Draws shapes into a row-major buffer of one palette index per pixel, clipping everything to the
 * canvas. The For walkers find the pixels whose centres, at x + 0.5 and y + 0.5, lie in a shape
 * and pass them to a callback without painting anything themselves. Disc and Polygon are such
 * walks with a callback that sets one colour, while other callers can shade per pixel. Straight
 * edges go through FillRect, which clips once up front; the rest clip pixel by pixel through
 * Inside or Set.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zwerk::art {

void Canvas::Fill(std::uint8_t c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::FillRect(int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Corners may come in either order, but they must be sorted before clipping. After that, a
  // rectangle wholly outside ends up reversed and paints nothing: x 12..15 on a canvas 10 wide
  // becomes 12..9.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, w_ - 1);
  y2 = std::min(y2, h_ - 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) px_[static_cast<std::size_t>(y * w_ + x)] = c;
}

void Canvas::Line(int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Bresenham's line with dy held negative, so one error term serves all directions. From (0,0) to
  // (3,1), err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x1, y1, c);
    // Tested after painting, so both end points are drawn and a line of no length still gives one
    // pixel.
    if (x1 == x2 && y1 == y2) break;
    // Taken before err changes, so both tests judge the same error and may both pass, which makes
    // a diagonal step.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void Canvas::Frame(int x1, int y1, int x2, int y2, std::uint8_t c) {
  HLine(x1, x2, y1, c);
  HLine(x1, x2, y2, c);
  VLine(x1, y1, y2, c);
  VLine(x2, y1, y2, c);
}

void Canvas::ForDisc(double cx, double cy, double r,
                     const std::function<void(int, int)>& paint) const {
  ForEllipse(cx, cy, r, r, paint);
}

void Canvas::ForEllipse(double cx, double cy, double rx, double ry,
                        const std::function<void(int, int)>& paint) const {
  const int y1 = static_cast<int>(std::floor(cy - ry)), y2 = static_cast<int>(std::ceil(cy + ry));
  const int x1 = static_cast<int>(std::floor(cx - rx)), x2 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      // A radius of 0 divides to infinity or NaN, the test below fails and nothing is painted. A
      // disc of radius 1 about (1,1) covers the 2x2 pixels from (0,0).
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      if (nx * nx + ny * ny <= 1.0 && Inside(x, y)) paint(x, y);
    }
}

void Canvas::ForPolygon(const std::vector<Point>& poly,
                        const std::function<void(int, int)>& paint) const {
  if (poly.size() < 3) return;
  double ymin = poly[0].y, ymax = poly[0].y;
  for (const Point& p : poly) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  for (int y = std::max(0, static_cast<int>(std::floor(ymin)));
       y <= std::min(h_ - 1, static_cast<int>(std::ceil(ymax))); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Point& a = poly[i];
      const Point& b = poly[(i + 1) % poly.size()];
      // Each edge owns its upper end but not its lower one, so a corner exactly on the scan line
      // is not counted twice as the outline passes through it. Level edges never match, which also
      // rules out a division by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as enter and leave, so areas the outline covers twice stay empty.
    // Crossings at 2.0 and 5.0 paint x = 2, 3 and 4.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
        if (Inside(x, y)) paint(x, y);
  }
}

void Canvas::ForCapsule(Point a, Point b, double r,
                        const std::function<void(int, int, double)>& paint) const {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  const int x1 = static_cast<int>(std::floor(std::min(a.x, b.x) - r));
  const int x2 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
  const int y1 = static_cast<int>(std::floor(std::min(a.y, b.y) - r));
  const int y2 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      if (!Inside(x, y)) continue;
      const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
      // With both ends at one point there is no axis to project on; t stays 0 and the shape is a
      // disc about a.
      double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
      // Holding t to the segment measures pixels beyond an end from that end point, which makes
      // the round caps.
      t = std::clamp(t, 0.0, 1.0);
      const double qx = px - t * dx, qy = py - t * dy;
      const double d2 = qx * qx + qy * qy;
      if (d2 > r * r) continue;
      // Signed side: which way the pixel sits from the axis, as seen from the
      // upper left (negative = lit side).
      double nx = qx, ny = qy;
      const double d = std::sqrt(d2);
      double side = 0;
      // On the axis there is no direction to normalise, so side stays 0.
      if (d > 1e-9) {
        nx /= d;
        ny /= d;
        // The direction (0.6, 0.8) has length 1, so side stays within -1..1. A pixel half a radius
        // straight above the axis gets -0.4.
        side = (nx * 0.6 + ny * 0.8) * d / r;
      }
      paint(x, y, side);
    }
}

void Canvas::Disc(double cx, double cy, double r, std::uint8_t c) {
  ForDisc(cx, cy, r, [&](int x, int y) { Set(x, y, c); });
}

void Canvas::Polygon(const std::vector<Point>& poly, std::uint8_t c) {
  ForPolygon(poly, [&](int x, int y) { Set(x, y, c); });
}

void Canvas::Blit(const Canvas& src, int x, int y, int transparent) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) {
      const std::uint8_t c = src.At(sx, sy);
      if (transparent >= 0 && c == transparent) continue;
      Set(x + sx, y + sy, c);
    }
}

// Parts of the crop that lie outside this canvas keep the new canvas's fill of 0.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx)
      if (Inside(x + sx, y + sy)) out.Set(sx, sy, At(x + sx, y + sy));
  return out;
}

void Canvas::OutlineAround(std::uint8_t background, std::uint8_t outline) {
  // Neighbours are judged on a copy, since outline pixels written during the scan would otherwise
  // count as solid and spread across the background.
  std::vector<std::uint8_t> copy = px_;
  auto solid = [&](int x, int y) {
    return Inside(x, y) && copy[static_cast<std::size_t>(y * w_ + x)] != background;
  };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (copy[static_cast<std::size_t>(y * w_ + x)] != background) continue;
      if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))
        px_[static_cast<std::size_t>(y * w_ + x)] = outline;
    }
}

}  // namespace zwerk::art
