#pragma once
// The usable part of each monitor on a desktop of several. X11 window
// managers publish one work area for the whole desktop, the part every
// monitor has free: beside a shorter monitor with a panel, a taller one
// loses the rows the panel takes from the other. Each monitor's own area is
// its rectangle less the panels that lie on it, as the panels declare them
// (struts, measured from the edges of the whole desktop). Plain arithmetic.
#include <optional>
#include <vector>

#include "host/scaling.h"

namespace zwerk::sdl {

// A panel's reserved edges: how far each reaches in from the desktop's edge,
// and along which stretch of that edge (first and last pixel, inclusive).
struct Strut {
  int left = 0, right = 0, top = 0, bottom = 0;
  int leftFrom = 0, leftTo = 0, rightFrom = 0, rightTo = 0;
  int topFrom = 0, topTo = 0, bottomFrom = 0, bottomTo = 0;
};

// The monitors and panels of one desktop `width` x `height`.
struct Desktop {
  int width = 0, height = 0;
  std::vector<host::Rect> monitors;
  int primary = 0;  // the one new windows open on
  std::vector<Strut> struts;
};

// `monitor` less the panels on it. A strut that would leave nothing of the
// monitor is not its panel's (struts cannot say a panel lies between two
// monitors) and is passed over.
host::Rect UsableOnMonitor(const Desktop& desktop, const host::Rect& monitor);

// The monitor `window` has its centre on, else the primary (also for none).
// Empty when there are no monitors.
std::optional<host::Rect> MonitorOf(const Desktop& desktop,
                                    const std::optional<host::Rect>& window);

}  // namespace zwerk::sdl
