#pragma once
// The 70 Hz refresh of mode 13h, modelled on the host's clock: the retrace
// status is set for a short interval at the start of each refresh period.
#include <cstdint>

#include "device/host.h"

namespace zwerk::retrace {

inline constexpr std::int64_t kRefreshMilliHz = 70086;   // 70.086 Hz
inline constexpr host::Nanos kRetraceInterval = 64'000;  // two of 449 scan lines

// Start of refresh number k.
// 70,086 refreshes take exactly 1,000 s; splitting on that keeps the
// arithmetic inside 64 bits.
inline constexpr host::Nanos kThousandSeconds = 1'000'000'000'000;

constexpr host::Nanos RefreshStart(std::int64_t k) {
  return (k / kRefreshMilliHz) * kThousandSeconds +
         (k % kRefreshMilliHz) * kThousandSeconds / kRefreshMilliHz;
}

// Number of the refresh period that contains time t.
constexpr std::int64_t RefreshIndex(host::Nanos t) {
  std::int64_t k = (t / kThousandSeconds) * kRefreshMilliHz +
                   (t % kThousandSeconds) * kRefreshMilliHz / kThousandSeconds;
  while (RefreshStart(k + 1) <= t) ++k;
  while (RefreshStart(k) > t) --k;
  return k;
}

constexpr bool InRetrace(host::Nanos t) {
  return t - RefreshStart(RefreshIndex(t)) < kRetraceInterval;
}

constexpr host::Nanos NextRefreshStart(host::Nanos t) { return RefreshStart(RefreshIndex(t) + 1); }

}  // namespace zwerk::retrace
