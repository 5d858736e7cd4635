#pragma once
// The moments of the game's time at which a real host hands the player's keys
// to the game, chosen so that a recording of them plays back in a replay to
// the very polls that took them: a key is stamped with the look that takes
// it, and a look at the same moment as the one before takes nothing, since a
// replay's first look at that moment would already have taken it.
#include <optional>

#include "device/host.h"

namespace zwerk::host {

class KeyMoments {
 public:
  // A wait that began at game time `t` for `deadline` was ended by a key when
  // the host's clock read `woke`: the game's time after it, which the keys
  // that came are stamped with. Never at or before the last look, so that no
  // earlier look of a replay takes them.
  Nanos Woken(Nanos t, Nanos deadline, Nanos woke);
  // A look for keys at game time `now`: the moment the keys waiting are taken
  // at, or nullopt when they wait for the next look.
  std::optional<Nanos> Look(Nanos now);

 private:
  Nanos lastLook_ = -1;
  std::optional<Nanos> wakeStamp_;
};

}  // namespace zwerk::host
