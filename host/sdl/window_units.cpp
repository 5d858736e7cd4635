/*
 * Converts units to pixels, lets host::PlanWindow choose there and converts the plan's window
 * back, dividing by pixelsPerUnit, which must be above zero.
 */
#include "host/sdl/window_units.h"

#include <cmath>

namespace zwerk::sdl {

host::WindowPlan PlanOnPixels(const host::Rect& usable, const host::Borders& borders,
                              settings::Aspect aspect, int scale,
                              const std::optional<host::Rect>& saved, settings::Scaling fill,
                              double pixelsPerUnit) {
  const double r = pixelsPerUnit;
  const auto place = [r](int units) { return static_cast<int>(std::lround(units * r)); };
  // Rounded down, so no area counts pixels it lacks; the 1e-9 rescues products such as 100 * 1.15,
  // which lands just under 115.
  const auto size = [r](int units) { return static_cast<int>(std::floor(units * r + 1e-9)); };
  const auto toPixels = [&](const host::Rect& u) {
    return host::Rect{place(u.x), place(u.y), size(u.w), size(u.h)};
  };
  std::optional<host::Rect> savedPixels;
  if (saved) savedPixels = toPixels(*saved);
  const host::Borders frame{size(borders.top), size(borders.left), size(borders.bottom),
                            size(borders.right)};
  host::WindowPlan plan =
      host::PlanWindow(toPixels(usable), frame, aspect, scale, savedPixels, fill);
  const host::Rect& p = plan.window;
  // 961 pixels at 1.5 become 641 units, since 640 would hold only 960. The whole list is computed
  // before p, an alias of plan.window, is overwritten.
  plan.window = {static_cast<int>(std::lround(p.x / r)), static_cast<int>(std::lround(p.y / r)),
                 static_cast<int>(std::ceil(p.w / r - 1e-9)),
                 static_cast<int>(std::ceil(p.h / r - 1e-9))};
  return plan;
}

}  // namespace zwerk::sdl
