/*
 * Waits on the X11 connection's descriptor with a timeout; under another video system the
 * descriptor stays -1.
 */
#include "host/sdl/display_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <ctime>

#include "host/sdl/wall_clock.h"

namespace zwerk::sdl {

DisplayWait::DisplayWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    fd_ = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

void DisplayWait::WaitUntil(std::int64_t moment) const {
  const std::int64_t nanos = moment - WallNow();
  // A moment already past must not reach ppoll, which rejects negative timeouts.
  if (nanos <= 0) return;
  pollfd server{fd_, POLLIN, 0};
  const timespec timeout{static_cast<std::time_t>(nanos / 1'000'000'000),
                         static_cast<long>(nanos % 1'000'000'000)};
  ppoll(&server, 1, &timeout, nullptr);
}

}  // namespace zwerk::sdl
