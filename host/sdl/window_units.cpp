#include "host/sdl/window_units.h"

#include <cmath>

namespace zwerk::sdl {
namespace {

// Rounded up, so the window's real pixels hold the picture chosen on them.
int Units(int pixels, double pixelsPerUnit) {
  return static_cast<int>(std::ceil(pixels / pixelsPerUnit - 1e-9));
}

}  // namespace

host::Rect FirstWindowSize(int areaWidth, int areaHeight, host::Aspect aspect, int scale,
                           double pixelsPerUnit, int minWhole) {
  const host::Rect pixels =
      scale > 0
          ? host::WindowOfScale(scale, aspect)
          : host::LargestWindow(static_cast<int>(areaWidth * pixelsPerUnit),
                                static_cast<int>(areaHeight * pixelsPerUnit), aspect, minWhole);
  return {0, 0, Units(pixels.w, pixelsPerUnit), Units(pixels.h, pixelsPerUnit)};
}

}  // namespace zwerk::sdl
