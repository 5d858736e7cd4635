#include "host/sdl/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace zwerk::sdl {
namespace {

// Wayland's client library prints its own error when it has no runtime
// folder to find the compositor in, before the game could say anything.
bool WaylandCanConnect() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display && display[0] == '/') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] != '\0';
}

}  // namespace

void PrepareVideo(const char* appId) {
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId, /*overwrite=*/0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId, /*overwrite=*/0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Zwerk Day");
  // As the Windows manifest declares: sizes in the screen's real pixels on
  // every monitor (Windows alone reads these; no other system has them).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  if (std::getenv("SDL_VIDEODRIVER") || WaylandCanConnect()) return;
  // Every driver but the ones that cannot work here; none left is no display.
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "wayland" || name == "offscreen" || name == "dummy") continue;
    drivers += (drivers.empty() ? "" : ",") + std::string(name);
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

}  // namespace zwerk::sdl
