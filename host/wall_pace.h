#pragma once
// The game's time on a host with a wall clock (the window, the page). The
// game's time moves by host/game_time.h alone; the wall clock only has to
// have come up to it where that can be seen: before a look at the keys (to
// know which had come by that moment of the game's time), before a new
// picture is shown (to show it on time) and at the program's end. A wait
// with none of those before the next one only moves the game's time, so a
// run at speed 1 wakes once a frame rather than at every refresh.
//
// A polling loop whose picture stays as it is (a menu waiting for a key) may
// rest on the wall up to kRestLook at once. What the rest saw is known ahead
// of the game's time: a key that came is held until the game's time reaches
// the moment it came, and the polls of the time in between run at once. So
// the game's time and each key's moment are those of a host that woke at
// every refresh, and a recording replays the same.
#include <functional>
#include <optional>

#include "host/game_time.h"
#include "host/key_moments.h"

namespace zwerk::host {

class WallPace {
 public:
  // The wall clock (any epoch), and a sleep to a moment on it.
  using WallClock = std::function<Nanos()>;
  using WallSleep = std::function<void(Nanos)>;
  // Waits on the wall until a key is waiting or the wall reaches a moment of
  // the game's time; true when a key is waiting.
  using InputWait = std::function<bool(Nanos)>;

  // A host this far behind the game (a stalled machine, a window being
  // dragged, a hidden page) lets the game's time go on from where it is
  // rather than racing through the frames it missed.
  static constexpr Nanos kMaxLag = 100'000'000;
  // The longest a resting loop goes without a look at the clock: a second of
  // the game's polls costs well under a millisecond to run after it.
  static constexpr Nanos kRestLook = 1'000'000'000;

  WallPace(WallClock clock, WallSleep sleep);

  // The wall clock's reading now is game time 0, before the game's time has
  // moved (a host that took long to open).
  void Start() { epoch_ = clock_(); }

  Nanos game() const { return game_; }
  // The game's time reads `t` from now on, as a kept attempt's did when it
  // began (recording/run_file.h); only before the program starts.
  void StartAt(Nanos t) {
    epoch_ = clock_() - t;
    game_ = due_ = t;
  }
  // The wall clock counted like the game's time.
  Nanos Wall() const { return clock_() - epoch_; }
  // The wall clock's reading when the game's time `t` comes.
  Nanos WallAt(Nanos t) const { return epoch_ + t; }

  // A wait for `deadline` that nothing is seen in.
  void Waited(Nanos deadline);
  // A keyboard poll's cost.
  void Polled() { game_ = game_time::AfterPoll(game_, game_time::kPollCost); }

  // Brings the wall clock up to the game's last waited-for moment, before
  // anything can be seen.
  void CatchUp();
  // Input is known ahead of the game's time after a rest: the host has
  // nothing to look at until the game's time gets there.
  bool ahead() const { return ahead_ && due_ < *ahead_; }
  // A look for keys: the moment of the game's time the keys found now are
  // taken at, or nothing when they wait for a later look (they came after a
  // look at this same moment, or later than the game's time).
  std::optional<Nanos> Look();

  // A wait for a key until `until`. `keyWaiting` tells whether the host
  // holds one now; `wait` waits on the wall. With `restUntil` the wait may go
  // on past `until`, to that moment, for a loop that shows nothing new.
  void WaitForInput(Nanos until, std::optional<Nanos> restUntil,
                    const std::function<bool()>& keyWaiting, const InputWait& wait);

 private:
  void Woke(Nanos until, Nanos at);

  WallClock clock_;
  WallSleep sleep_;
  Nanos epoch_;                 // the wall clock's reading at game time 0
  Nanos game_ = 0;              // the game's time
  Nanos due_ = 0;               // the moment the wall must come up to
  KeyMoments moments_;          // the moments the keys are taken at
  std::optional<Nanos> ahead_;  // input is known up to here
};

}  // namespace zwerk::host
