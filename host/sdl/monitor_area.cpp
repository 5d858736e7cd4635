#include "host/sdl/monitor_area.h"

#include <algorithm>
#include <cstddef>

namespace zwerk::sdl {
namespace {

bool Overlap(const host::Rect& a, const host::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The four rectangles one strut takes from the desktop.
struct Taken {
  host::Rect left, right, top, bottom;
};

Taken TakenBy(const Strut& s, int width, int height) {
  return {{0, s.leftFrom, s.left, s.leftTo - s.leftFrom + 1},
          {width - s.right, s.rightFrom, s.right, s.rightTo - s.rightFrom + 1},
          {s.topFrom, 0, s.topTo - s.topFrom + 1, s.top},
          {s.bottomFrom, height - s.bottom, s.bottomTo - s.bottomFrom + 1, s.bottom}};
}

}  // namespace

host::Rect UsableOnMonitor(const Desktop& desktop, const host::Rect& monitor) {
  int left = monitor.x, top = monitor.y;
  int right = monitor.x + monitor.w, bottom = monitor.y + monitor.h;
  for (const Strut& s : desktop.struts) {
    const Taken t = TakenBy(s, desktop.width, desktop.height);
    int l = left, r = right, u = top, d = bottom;
    if (s.left > 0 && Overlap(t.left, monitor)) l = std::max(l, s.left);
    if (s.right > 0 && Overlap(t.right, monitor)) r = std::min(r, desktop.width - s.right);
    if (s.top > 0 && Overlap(t.top, monitor)) u = std::max(u, s.top);
    if (s.bottom > 0 && Overlap(t.bottom, monitor)) d = std::min(d, desktop.height - s.bottom);
    if (l >= r || u >= d) continue;
    left = l, right = r, top = u, bottom = d;
  }
  return {left, top, right - left, bottom - top};
}

std::optional<host::Rect> MonitorOf(const Desktop& desktop,
                                    const std::optional<host::Rect>& window) {
  if (desktop.monitors.empty()) return std::nullopt;
  if (window) {
    const int cx = window->x + window->w / 2, cy = window->y + window->h / 2;
    for (const host::Rect& m : desktop.monitors)
      if (cx >= m.x && cx < m.x + m.w && cy >= m.y && cy < m.y + m.h) return m;
  }
  const std::size_t primary = static_cast<std::size_t>(desktop.primary);
  return desktop.monitors[primary < desktop.monitors.size() ? primary : 0];
}

}  // namespace zwerk::sdl
