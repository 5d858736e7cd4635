#pragma once
// The monitors and panels of an X11 desktop, read from the display server
// (RandR's monitors, which the window manager places windows by, and the
// panels' struts), for the window's first size. SDL tells neither: its
// displays are the video outputs, its usable area the window manager's one
// work area for all monitors.
#include <optional>

#include "host/sdl/monitor_area.h"

namespace zwerk::sdl {

// Empty where SDL's video is not X11's or the server cannot tell.
std::optional<Desktop> ReadX11Desktop();

}  // namespace zwerk::sdl
