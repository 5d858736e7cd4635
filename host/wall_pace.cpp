#include "host/wall_pace.h"

#include <algorithm>
#include <utility>

namespace zwerk::host {

WallPace::WallPace(WallClock clock, WallSleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)), epoch_(clock_()) {}

void WallPace::Waited(Nanos deadline) {
  game_ = game_time::AfterWait(game_, deadline);
  due_ = std::max(due_, game_);
}

void WallPace::CatchUp() {
  // Ahead after a rest, the wall is past the game's time on purpose.
  if (ahead()) return;
  const Nanos lag = Wall() - due_;
  if (lag > kMaxLag) {
    epoch_ += lag;
    return;
  }
  // One sleep to the absolute moment: how late it wakes does not move the
  // next deadline, so lateness never adds up.
  if (lag < 0) sleep_(epoch_ + due_);
}

std::optional<Nanos> WallPace::Look() {
  // Ahead of the wall's moment, the keys the rest saw came later: they wait.
  const bool held = ahead();
  const std::optional<Nanos> at = moments_.Look(game_);
  if (held) return std::nullopt;
  ahead_.reset();
  return at;
}

void WallPace::Woke(Nanos until, Nanos at) {
  // Where a replay's wait for a key scripted at this moment wakes too.
  game_ = moments_.Woken(game_, until, at);
  due_ = std::max(due_, game_);
}

void WallPace::WaitForInput(Nanos until, std::optional<Nanos> restUntil,
                            const std::function<bool()>& keyWaiting, const InputWait& wait) {
  if (until <= game_) return;
  if (ahead_) {
    // What the rest saw: its keys came at *ahead_, or nothing came until then.
    if (keyWaiting()) {
      if (*ahead_ <= until) return Woke(until, *ahead_);
      return Waited(until);
    }
    if (until <= *ahead_) return Waited(until);
    ahead_.reset();
  }
  if (keyWaiting()) return Woke(until, Wall());
  const Nanos lag = Wall() - until;
  if (lag > kMaxLag) epoch_ += lag;
  const Nanos limit = restUntil ? std::max(until, *restUntil) : until;
  if (!wait(limit)) {
    if (limit > until) ahead_ = limit;
    return Waited(until);
  }
  const Nanos woke = Wall();
  if (woke > until && limit > until) {
    ahead_ = woke;
    return Waited(until);
  }
  Woke(until, woke);
}

}  // namespace zwerk::host
