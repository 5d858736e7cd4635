#include "host/wall_host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "device/retrace.h"

namespace zwerk::host {

void WallHost::SleepUntil(Nanos deadline) {
  Flush();
  Slept();
  CheckStop(deadline);
  pace_.Waited(deadline);
}

void WallHost::CheckStop(Nanos to) {
  if (to <= stopAt_) return;
  pace_.Waited(stopAt_);
  throw ProgramExit{stopStatus_};
}

void WallHost::Slept() {
  keyWait_.Slept();
  TellKeyWait();
}

void WallHost::TellKeyWait() {
  if (keyWait_.waiting() == toldKeyWait_) return;
  toldKeyWait_ = keyWait_.waiting();
  KeyWaitChanged(toldKeyWait_);
}

void WallHost::WaitFor(Nanos deadline, bool resting) {
  Flush();
  // A key played back wakes the wait at its own moment, as in a replay.
  const std::optional<Nanos> played = playback_.next();
  if (played && *played <= pace_.game()) return;
  const Nanos until = played ? std::min(deadline, *played) : deadline;
  if (until <= pace_.game()) return;
  keyWait_.InputWait(pace_.game());
  TellKeyWait();
  // A loop that shows nothing new rests until a key, the next key played
  // back, its next look at the clock, the moment the wait becomes a wait for
  // a key, the stop moment, and whatever the host adds.
  std::optional<Nanos> rest;
  if (resting && latest_ && (pace_.ahead() || !IsNew(*latest_)))
    rest =
        std::min({played.value_or(std::numeric_limits<Nanos>::max()), Wall() + WallPace::kRestLook,
                  keyWait_.turnsAt().value_or(std::numeric_limits<Nanos>::max()), stopAt_});
  CheckStop(until);
  WaitBegins(until, rest);
  pace_.WaitForInput(
      until, rest, [this] { return PlayerKeyWaiting(); },
      [this](Nanos t) { return WaitOnWall(t); });
}

bool WallHost::PlayerKeyWaiting() {
  playback_.DropPlayerKeys(keys_);
  return !keys_.empty() || close_.KeyDue();
}

void WallHost::TakeKeys(std::vector<KeyEvent>& out) {
  // Ahead after a rest, what came is known already.
  if (!pace_.ahead()) {
    pace_.CatchUp();
    TakeEvents();
  }
  playback_.DropPlayerKeys(keys_);
  if (const std::optional<Nanos> at = pace_.Look()) {
    for (KeyEvent& key : keys_) Deliver(TimedKey{*at, std::move(key)}, out);
    keys_.clear();
    KeysHanded();
  }
  close_.HandKey(out);
  std::vector<KeyEvent> played;
  playback_.TakeDue(pace_.game(), played);
  for (KeyEvent& key : played) Deliver(TimedKey{pace_.game(), std::move(key)}, out);
}

void WallHost::Deliver(TimedKey key, std::vector<KeyEvent>& out) {
  if (record_) record_(key);
  Handed(key);
  out.push_back(std::move(key.event));
}

void WallHost::Present(const Frame& frame) {
  latest_ = &frame;
  // Busy for a whole refresh without waiting: show what there is.
  if (retrace::RefreshIndex(pace_.game()) > lastLook_ + 1) Flush();
}

void WallHost::KeyboardPolled() {
  CheckStop(game_time::AfterPoll(pace_.game(), game_time::kPollCost));
  close_.AtPoll();
  pace_.Polled();
}

void WallHost::Flush() {
  const std::int64_t refresh = retrace::RefreshIndex(pace_.game());
  if (!latest_ || refresh == lastLook_ || pace_.ahead()) return;
  lastLook_ = refresh;
  if (!IsNew(*latest_)) return Unchanged();
  pace_.CatchUp();
  Show(*latest_);
}

void WallHost::Show(const Frame& frame) {
  if (!Draw(frame)) return;
  std::memcpy(shown_.bytes.data(), frame.bytes.data(), Frame::kVisibleBytes);
  shown_.palette = frame.palette;
  shownKnown_ = true;
}

bool WallHost::IsNew(const Frame& frame) const {
  return !shownKnown_ || frame.palette != shown_.palette ||
         std::memcmp(frame.bytes.data(), shown_.bytes.data(), Frame::kVisibleBytes) != 0;
}

}  // namespace zwerk::host
