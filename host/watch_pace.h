#pragma once
// A kept run watched: the viewer's clock, on which the game's time is paced
// in place of the wall clock (host/wall_pace.h). It stands while the watch is
// paused and runs four times as fast while the viewer holds the fast key. The
// game's time, and so every frame and key, stays what the run holds whatever
// the viewer does: only when each frame is shown changes.
#include <optional>

#include "device/host.h"

namespace zwerk::host {

class WatchPace {
 public:
  static constexpr int kFast = 4;

  // The viewer's clock reads the real clock's `real` now.
  explicit WatchPace(Nanos real) : real_(real), watch_(real) {}

  // The viewer's clock when the real one reads `real` (never earlier than
  // the last change).
  Nanos Now(Nanos real) const;
  // When the real clock reaches the viewer's `moment`: now or later, or
  // nothing while paused.
  std::optional<Nanos> RealAt(Nanos moment, Nanos real) const;

  void TogglePause(Nanos real) { Change(real, !paused_, fast_); }
  void SetFast(bool fast, Nanos real) { Change(real, paused_, fast); }
  bool paused() const { return paused_; }
  bool fast() const { return fast_; }

 private:
  int Rate() const { return paused_ ? 0 : fast_ ? kFast : 1; }
  void Change(Nanos real, bool paused, bool fast);

  // The two clocks' readings at the last change of rate.
  Nanos real_, watch_;
  bool paused_ = false, fast_ = false;
};

}  // namespace zwerk::host
