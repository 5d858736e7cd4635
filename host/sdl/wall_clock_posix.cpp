#include "host/sdl/wall_clock.h"

#include <time.h>

#include <cerrno>

namespace zwerk::sdl {

namespace {
constexpr WallNanos kSecond = 1'000'000'000;
}

WallNanos WallNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return WallNanos{ts.tv_sec} * kSecond + ts.tv_nsec;
}

void SleepUntilWall(WallNanos moment) {
  const timespec until{static_cast<time_t>(moment / kSecond), static_cast<long>(moment % kSecond)};
  // Absolute, so a signal that cuts the sleep short just sleeps again.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace zwerk::sdl
