#pragma once
// Whether the game waits for a key, for the page's line and the window's
// title that say what to press. Told by the host's own calls, not by the
// game: a splash, a menu or a panel polls the keyboard and waits for input a
// refresh at a time, while a run sleeps through each frame's retrace waits.
#include <optional>

#include "device/host.h"

namespace zwerk::host {

class KeyWaitWatch {
 public:
  // Waiting for input this long without a sleep between is a wait for a key:
  // longer than a run's pause between screens, short enough to be read.
  static constexpr Nanos kAfter = 300'000'000;

  // The game waits for input at `now` (the game's time).
  void InputWait(Nanos now);
  // The game sleeps: it plays on its own.
  void Slept();
  bool waiting() const { return waiting_; }
  // When the game, waiting for input on and on, becomes a wait for a key.
  std::optional<Nanos> turnsAt() const {
    if (!sinceSleep_ || waiting_) return std::nullopt;
    return since_ + kAfter;
  }

 private:
  bool sinceSleep_ = false;
  Nanos since_ = 0;  // the first input wait since the last sleep
  bool waiting_ = false;
};

}  // namespace zwerk::host
