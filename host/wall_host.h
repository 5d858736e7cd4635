#pragma once
// What the hosts with a wall clock (the window, the page) share: the game's
// time kept on the wall (host/wall_pace.h), the keys handed at their moments
// (host/key_moments.h), keys played back (host/key_playback.h), the close
// request, and the rule of when a frame is shown. Each host gives only its own
// wait on the wall, where its input comes from and how a picture is drawn.
//
// The frame is shown when the game stops to wait (a retrace wait, a timed
// wait, an idle poll), at most once per refresh and only once its moment has
// come on the wall clock: that is when the old display's next refresh caught
// a finished picture. A game that works for a whole refresh without waiting
// is shown at its next Present.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "device/frame.h"
#include "device/host.h"
#include "host/close_request.h"
#include "host/key_playback.h"
#include "host/key_wait.h"
#include "host/wall_pace.h"

namespace zwerk::host {

class WallHost : public Host {
 public:
  Nanos Now() override { return pace_.game(); }
  void SleepUntil(Nanos deadline) override;
  void WaitForInput(Nanos deadline) override { WaitFor(deadline, /*resting=*/false); }
  void RestForInput(Nanos deadline) override { WaitFor(deadline, /*resting=*/true); }
  void TakeKeys(std::vector<KeyEvent>& out) override;
  void Present(const Frame& frame) override;
  void KeyboardPolled() override;
  bool Closing() const override { return close_.handed(); }

  // Plays `keys` (in time order) into the game at their moments of the game's
  // time; the player's keys are ignored until they are over, but Esc twice.
  void PlayKeys(std::vector<TimedKey> keys) { playback_ = KeyPlayback(std::move(keys)); }
  // Tells `record` every key the game takes, before the key taps, with the
  // moment of the game's time a key script must give it to reach the same
  // poll in a replay.
  void RecordKeys(KeyTap record) { record_ = std::move(record); }
  // Past this moment of the game's time the program ends with `status`, the
  // game's time at that moment: a watched run that never reaches its level
  // end is given up, and a page told where to stop stops there.
  void StopAt(Nanos until, int status) {
    stopAt_ = until;
    stopStatus_ = status;
  }

 protected:
  WallHost(WallPace::WallClock clock, WallPace::WallSleep sleep)
      : pace_(std::move(clock), std::move(sleep)) {}

  // The host's own parts.
  // Brings the input that came into keys(); the wall has come up to the
  // game's time.
  virtual void TakeEvents() = 0;
  // Waits on the wall until a key of the player's is waiting
  // (PlayerKeyWaiting) or the wall reaches `until`; true when a key is.
  virtual bool WaitOnWall(Nanos until) = 0;
  // Draws `frame`, whatever of it differs from shown(); false when nothing
  // was drawn.
  virtual bool Draw(const Frame& frame) = 0;
  // A look at the picture found nothing new to show.
  virtual void Unchanged() {}
  // A wait for a key until `until` begins; `rest`, how far a loop that shows
  // nothing new may wait on the wall, may be cut short or taken away.
  virtual void WaitBegins(Nanos /*until*/, std::optional<Nanos>& /*rest*/) {}
  // The player's waiting keys were handed to the game.
  virtual void KeysHanded() {}
  // The game began or ended waiting for a key (host/key_wait.h): the host
  // says what to press where the player looks.
  virtual void KeyWaitChanged(bool /*waiting*/) {}

  // The game sleeps: it plays on its own, waiting for no key. For a host's
  // own SleepUntil; WallHost's calls it.
  void Slept();
  // Ends the program when the game's time would pass the stop moment by
  // going on to `to`. For a host's own SleepUntil; WallHost's calls it.
  void CheckStop(Nanos to);

  // Shows the latest frame unless this refresh has had its look already; a
  // new picture waits for its moment on the wall clock. Ahead after a rest,
  // the polls of time gone by show nothing.
  void Flush();
  // Draws `frame` at once; shown() is then what it drew.
  void Show(const Frame& frame);
  // A picture that the output does not show yet.
  bool IsNew(const Frame& frame) const;
  // What the output shows is not known: the next picture is new, whole.
  void ForgetShown() { shownKnown_ = false; }
  bool shownKnown() const { return shownKnown_; }
  const Frame& shown() const { return shown_; }
  const Frame* latest() const { return latest_; }
  // True when the player's keys are for the game (keys played back come in
  // their place) or the close key is due.
  bool PlayerKeyWaiting();

  WallPace& pace() { return pace_; }
  const WallPace& pace() const { return pace_; }
  Nanos Wall() const { return pace_.Wall(); }
  // The player's keys not yet handed to the game, oldest first.
  std::vector<KeyEvent>& keys() { return keys_; }
  // The player asked the program to end: its key is on its way to the game,
  // and the next poll after the game took it ends the program.
  CloseRequest& close() { return close_; }
  const CloseRequest& close() const { return close_; }
  // The refresh that had the last look at the picture.
  std::int64_t lastLook() const { return lastLook_; }

 private:
  void WaitFor(Nanos deadline, bool resting);
  void Deliver(TimedKey key, std::vector<KeyEvent>& out);
  void TellKeyWait();

  // The game's time, the wall clock it is kept on, and the moments of the
  // keys it takes.
  WallPace pace_;
  std::vector<KeyEvent> keys_;
  KeyPlayback playback_;
  CloseRequest close_;
  KeyTap record_;
  Nanos stopAt_ = std::numeric_limits<Nanos>::max();
  int stopStatus_ = 0;
  KeyWaitWatch keyWait_;
  bool toldKeyWait_ = false;
  const Frame* latest_ = nullptr;
  std::int64_t lastLook_ = std::numeric_limits<std::int64_t>::min();
  Frame shown_;  // the picture the output shows
  bool shownKnown_ = true;
};

}  // namespace zwerk::host
