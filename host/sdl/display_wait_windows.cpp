#include "host/sdl/display_wait.h"
#include "host/sdl/wall_clock.h"

namespace zwerk::sdl {

// Windows has no connection to wait on: the window's messages arrive in this
// thread's queue, and SDL's own wait serves.
DisplayWait::DisplayWait(SDL_Window* window) { (void)window; }

void DisplayWait::WaitUntil(std::int64_t moment) const { SleepUntilWall(moment); }

}  // namespace zwerk::sdl
