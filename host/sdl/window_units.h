#pragma once
// High-DPI screens: a window's size counts the desktop's units, its pixels
// are the screen's own (2 per unit at scale 2, 1.5 at 150 %). The picture is
// chosen on the real pixels, so whole factors and sharpness are the
// screen's, and the window asked for in units. Plain arithmetic.
#include "host/scaling.h"

namespace zwerk::sdl {

// The first window's size in units for a usable area in units: `scale`
// frame widths in real pixels, or (0) the largest that fits, as
// host::LargestWindow chooses it on the area's real pixels.
host::Rect FirstWindowSize(int areaWidth, int areaHeight, host::Aspect aspect, int scale,
                           double pixelsPerUnit, int minWhole);

}  // namespace zwerk::sdl
