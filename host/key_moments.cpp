/*
 * Woken leaves a stamp that the next Look takes its keys at; without one, Look takes keys only
 * when time has moved past the last look.
 */
#include "host/key_moments.h"

#include <algorithm>

#include "host/game_time.h"

namespace zwerk::host {

Nanos KeyMoments::Woken(Nanos t, Nanos deadline, Nanos woke) {
  // With the last look, `t` and `woke` all at 10 and a deadline of 50, this gives 11.
  const Nanos at = game_time::AfterWake(t, deadline, std::max(woke, lastLook_ + 1));
  if (!wakeStamp_) wakeStamp_ = at;
  return at;
}

std::optional<Nanos> KeyMoments::Look(Nanos now) {
  const std::optional<Nanos> at = wakeStamp_        ? wakeStamp_
                                  : now > lastLook_ ? std::optional(now)
                                                    : std::nullopt;
  wakeStamp_.reset();
  lastLook_ = now;
  return at;
}

}  // namespace zwerk::host
