#pragma once
// High-DPI screens: a window's size counts the desktop's units, its pixels
// are the screen's own (2 per unit at scale 2, 1.5 at 150 %). The window is
// planned on the real pixels, so whole factors and sharpness are the
// screen's, and asked for in units. Plain arithmetic.
#include <optional>

#include "host/scaling.h"

namespace zwerk::sdl {

// host::PlanWindow on real pixels: the usable area, the window's frame and a
// saved window, all in units, `pixelsPerUnit` real pixels each; `scale`
// counts real pixels. The plan's window is in units, its size rounded up so
// that its pixels hold the picture chosen on them.
host::WindowPlan PlanOnPixels(const host::Rect& usable, const host::Borders& borders,
                              settings::Aspect aspect, int scale,
                              const std::optional<host::Rect>& saved, settings::Scaling fill,
                              double pixelsPerUnit);

}  // namespace zwerk::sdl
