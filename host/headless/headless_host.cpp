/*
 * Sleeps, waits and polls all move the virtual clock through Advance, which shows observers the
 * current frame for each moment passed and throws ProgramExit when the stop time would be
 * exceeded. Keys stay queued until TakeKeys runs at or after their moment, so a wait only brings
 * the clock to them.
 */
#include "host/headless/headless_host.h"

#include <algorithm>

namespace zwerk {

HeadlessHost::HeadlessHost(std::vector<ScriptedKey> script) {
  for (ScriptedKey& key : script) Press(key.at, std::move(key.event.keyString));
}

void HeadlessHost::Press(Nanos at, std::string keyString) {
  // upper_bound lands after equal times, so with keys at 5 and 9, another 5 goes between them.
  auto pos = std::upper_bound(script_.begin(), script_.end(), at,
                              [](Nanos t, const ScriptedKey& k) { return t < k.at; });
  script_.insert(pos, ScriptedKey{at, host::KeyEvent{std::move(keyString)}});
}

void HeadlessHost::At(Nanos at, FrameObserver observer) {
  auto pos = std::upper_bound(observers_.begin(), observers_.end(), at,
                              [](Nanos t, const auto& o) { return t < o.first; });
  observers_.insert(pos, {at, std::move(observer)});
}

void HeadlessHost::WaitForInput(Nanos deadline) {
  // The close wakes a wait as a key does, until its key has been handed.
  const bool closeToCome = !close_.handed();
  // A close or key already due but not yet taken ends the wait without moving the clock.
  if (closeToCome && closeAt_ <= now_) return;
  if (!script_.empty() && script_.front().at <= now_) return;
  Nanos next = script_.empty() ? deadline : std::min(deadline, script_.front().at);
  if (closeToCome) next = std::min(next, closeAt_);
  Advance(next);
}

void HeadlessHost::KeyboardPolled() {
  close_.AtPoll();
  Advance(host::game_time::AfterPoll(now_, pollCost_));
}

void HeadlessHost::TakeKeys(std::vector<host::KeyEvent>& out) {
  if (closeAt_ <= now_) close_.Ask();
  while (!script_.empty() && script_.front().at <= now_) {
    Handed(script_.front());
    out.push_back(std::move(script_.front().event));
    script_.pop_front();
  }
  close_.HandKey(out);
}

void HeadlessHost::FireObserversBefore(Nanos limit, bool inclusive) {
  while (!observers_.empty() &&
         (observers_.front().first < limit || (inclusive && observers_.front().first == limit))) {
    auto [at, observer] = std::move(observers_.front());
    // Removed before the call, so an observer may itself call At without upsetting this loop.
    observers_.erase(observers_.begin());
    observer(shown_ ? *shown_ : blank_, at);
  }
}

void HeadlessHost::Advance(Nanos to) {
  if (to <= now_) return;
  // Reaching until_ exactly is allowed; with until_ at 100, a move to 101 stops the clock at 100
  // and throws.
  if (to > until_) {
    FireObserversBefore(until_, /*inclusive=*/true);
    now_ = until_;
    throw host::ProgramExit{kStoppedStatus};
  }
  // The frame on show now is the one seen at every moment before `to`.
  FireObserversBefore(to, /*inclusive=*/false);
  now_ = to;
}

}  // namespace zwerk
