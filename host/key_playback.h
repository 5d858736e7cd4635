#pragma once
// Keys played back into a real host at their moments of the game's time, so
// that each reaches the same poll as in a replay. While they last the
// player's own keys are dropped, except that Esc twice stops the playback;
// then the player has the keyboard again.
#include <deque>
#include <optional>
#include <vector>

#include "device/host.h"

namespace zwerk::host {

class KeyPlayback {
 public:
  KeyPlayback() = default;
  explicit KeyPlayback(std::vector<TimedKey> keys);  // in time order

  bool active() const { return !keys_.empty(); }
  // When the next key is due, if any is left.
  std::optional<Nanos> next() const;
  // Takes the player's keys out of `keys`, watching for the Esc that stops.
  void DropPlayerKeys(std::vector<KeyEvent>& keys);
  // Appends the keys due by `now`, oldest first.
  void TakeDue(Nanos now, std::vector<KeyEvent>& out);

 private:
  std::deque<TimedKey> keys_;
  int escPressed_ = 0;
};

}  // namespace zwerk::host
