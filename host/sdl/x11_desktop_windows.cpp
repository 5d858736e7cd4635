#include "host/sdl/x11_desktop.h"

namespace zwerk::sdl {

// Windows tells each monitor's own work area, and SDL hands it on.
std::optional<Desktop> ReadX11Desktop() { return std::nullopt; }

}  // namespace zwerk::sdl
