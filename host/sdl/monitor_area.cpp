/*
 * Works out how much of a monitor the desktop's panels leave free, and which monitor a window
 * belongs to. Each strut becomes four rectangles in desktop coordinates, and those that overlap
 * the monitor move its edges inward. A window is placed by its centre.
 */
#include "host/sdl/monitor_area.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zwerk::sdl {
namespace {

// Struts come from any program on the desktop, with any numbers in them:
// reckoned wide enough that no sum overflows.
using Wide = std::int64_t;

struct Span {
  Wide x, y, w, h;
};

bool Overlap(const Span& a, const Span& b) {
  // A strut edge of no depth reserves nothing, and rectangles that just touch do not overlap.
  return a.w > 0 && a.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

}  // namespace

host::Rect UsableOnMonitor(const Desktop& desktop, const host::Rect& monitor) {
  const Span m{monitor.x, monitor.y, monitor.w, monitor.h};
  const Wide width = desktop.width, height = desktop.height;
  Wide left = m.x, top = m.y, right = m.x + m.w, bottom = m.y + m.h;
  for (const Strut& s : desktop.struts) {
    // The last pixel is inclusive, hence the + 1: 0 to 1079 is 1080 rows.
    const Span takenLeft{0, s.leftFrom, s.left, Wide{s.leftTo} - s.leftFrom + 1};
    const Span takenRight{width - s.right, s.rightFrom, s.right, Wide{s.rightTo} - s.rightFrom + 1};
    const Span takenTop{s.topFrom, 0, Wide{s.topTo} - s.topFrom + 1, s.top};
    const Span takenBottom{s.bottomFrom, height - s.bottom, Wide{s.bottomTo} - s.bottomFrom + 1,
                           s.bottom};
    Wide l = left, r = right, u = top, d = bottom;
    if (Overlap(takenLeft, m)) l = std::max(l, Wide{s.left});
    if (Overlap(takenRight, m)) r = std::min(r, width - s.right);
    // The deepest panel wins, depths do not add up: struts of 30 and 50 leave rows from 50.
    if (Overlap(takenTop, m)) u = std::max(u, Wide{s.top});
    if (Overlap(takenBottom, m)) d = std::min(d, height - s.bottom);
    // Drops all four edges of this strut together; bounds set by earlier struts stand.
    if (l >= r || u >= d) continue;
    left = l, right = r, top = u, bottom = d;
  }
  // Inside the monitor, so each number fits as the monitor's did.
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

std::optional<host::Rect> MonitorOf(const Desktop& desktop,
                                    const std::optional<host::Rect>& window) {
  if (desktop.monitors.empty()) return std::nullopt;
  if (window) {
    const Wide cx = Wide{window->x} + window->w / 2, cy = Wide{window->y} + window->h / 2;
    for (const host::Rect& m : desktop.monitors)
      if (cx >= m.x && cx < Wide{m.x} + m.w && cy >= m.y && cy < Wide{m.y} + m.h) return m;
  }
  // A negative index becomes a huge one here and so falls back to monitor 0.
  const std::size_t primary = static_cast<std::size_t>(desktop.primary);
  return desktop.monitors[primary < desktop.monitors.size() ? primary : 0];
}

}  // namespace zwerk::sdl
