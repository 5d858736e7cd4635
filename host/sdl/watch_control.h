#pragma once
// The viewer's keys while a kept run is watched in the window: Space pauses
// and goes on, Right held goes four times as fast, Esc leaves; once the ride
// is over any key leaves. A controller's X or Start, right on its d-pad and B
// do the same. None of the viewer's keys reach the game, which takes only
// the run's; the window's own keys (fullscreen, screenshot) still work.
//
// The window paces the game's time on the viewer's clock (host/watch_pace.h)
// instead of the machine's.
#include <functional>
#include <optional>
#include <string>

#include "host/sdl/wall_clock.h"
#include "host/watch_pace.h"

// SDL's own header stays out: it renames the program's main on Windows.
union SDL_Event;

namespace zwerk::sdl {

class WatchControl {
 public:
  // With `pauseWhenAway` the watch pauses when the window loses the focus or
  // is minimised, as a ride does.
  explicit WatchControl(bool pauseWhenAway);

  enum class Heard {
    kNotMine,  // for the window: not a key, or one of the window's own
    kTaken,    // the viewer's, or a key the game must not see
    kLeave,    // the viewer leaves: the window closes as its close button does
  };
  Heard Take(const SDL_Event& event);

  // From here any key leaves, and the level-end screen shows at once;
  // `said`, when there is something to say of the ride, goes in the title.
  void RideOver(std::string said);

  // The viewer's clock, on the machine's clock's scale.
  WallNanos Now() const { return pace_.Now(WallNow()); }
  // When the machine's clock reaches the viewer's `moment`; while paused, a
  // moment soon, to look again.
  WallNanos WallAt(WallNanos moment) const;
  // Sleeps until the viewer's clock reaches `moment`. While paused the
  // window answers through `answer` (which handles its events, the viewer's
  // keys among them); true from it ends the sleep, the window closing.
  void SleepUntil(WallNanos moment, const std::function<bool()>& answer) const;
  // The machine's clock since the watch began.
  WallNanos RealSinceStart() const { return WallNow() - started_; }
  // What the watch does now and the keys for it, for the window's title.
  std::string Line() const;

 private:
  WallNanos started_;
  host::WatchPace pace_;
  bool pauseWhenAway_;
  bool over_ = false;
  std::string said_;
};

}  // namespace zwerk::sdl
