#include "host/watch_pace.h"

#include <algorithm>

namespace zwerk::host {

Nanos WatchPace::Now(Nanos real) const {
  return watch_ + std::max<Nanos>(0, real - real_) * Rate();
}

std::optional<Nanos> WatchPace::RealAt(Nanos moment, Nanos real) const {
  const Nanos now = Now(real);
  if (moment <= now) return real;
  if (paused_) return std::nullopt;
  // Rounded up, so that the viewer's clock has reached the moment then.
  const Nanos rate = Rate();
  return std::max(real, real_) + (moment - now + rate - 1) / rate;
}

void WatchPace::Change(Nanos real, bool paused, bool fast) {
  watch_ = Now(real);
  real_ = std::max(real, real_);
  paused_ = paused;
  fast_ = fast;
}

}  // namespace zwerk::host
