#pragma once
// The machine's monotonic clock, and sleeping to a moment on it. One clock for
// both, so a sleep to an absolute moment never drifts.
#include <cstdint>

namespace zwerk::sdl {

using WallNanos = std::int64_t;

WallNanos WallNow();
// Returns at `moment` or after it (the system decides how late), never before.
void SleepUntilWall(WallNanos moment);

}  // namespace zwerk::sdl
