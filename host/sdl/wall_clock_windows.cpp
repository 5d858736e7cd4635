#include <windows.h>

#include "host/sdl/wall_clock.h"

// Newer than mingw-w64's headers; older systems refuse it and get a plain timer.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace zwerk::sdl {

namespace {

constexpr WallNanos kSecond = 1'000'000'000;

WallNanos CounterFrequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace

WallNanos WallNow() {
  static const WallNanos frequency = CounterFrequency();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  // Split so the product never overflows, whatever the counter's rate.
  return count.QuadPart / frequency * kSecond + count.QuadPart % frequency * kSecond / frequency;
}

void SleepUntilWall(WallNanos moment) {
  // A high-resolution timer wakes within a fraction of a millisecond; where the
  // system has none, an ordinary one wakes at the scheduler's next tick.
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (!timer) timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  for (WallNanos left = moment - WallNow(); left > 0; left = moment - WallNow()) {
    // Relative, in 100 ns units, rounded up so it never wakes early.
    LARGE_INTEGER due;
    due.QuadPart = -((left + 99) / 100);
    if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      Sleep(static_cast<DWORD>((left + 999'999) / 1'000'000));
      continue;
    }
    WaitForSingleObject(timer, INFINITE);
  }
  if (timer) CloseHandle(timer);
}

}  // namespace zwerk::sdl
