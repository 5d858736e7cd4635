#pragma once
// A host with a virtual clock and a script of timed key presses, for tests,
// tools and replays. Time moves only inside host calls, by the game's own
// rules (host/game_time.h): sleeps jump to their deadline, a wait for input
// jumps to the next scripted key, and every keyboard poll costs a fixed
// step, so busy-polling loops move forward and the same script always gives
// the same frames, here and in the window.
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "device/frame.h"
#include "device/host.h"
#include "host/close_request.h"
#include "host/game_time.h"

namespace zwerk {

class HeadlessHost : public host::Host {
 public:
  using Nanos = host::Nanos;
  static constexpr Nanos kPollCost = host::game_time::kPollCost;
  // Exit status when the time limit stops the program.
  static constexpr int kStoppedStatus = 3;

  using ScriptedKey = host::TimedKey;
  using FrameObserver = std::function<void(const Frame& frame, Nanos at)>;

  HeadlessHost() = default;
  explicit HeadlessHost(std::vector<ScriptedKey> script);

  // Keys are kept in time order; presses at the same time keep their order.
  void Press(Nanos at, std::string keyString);
  void PressModifier(Nanos at) { Press(at, ""); }
  // Called with the frame as shown when virtual time reaches `at`.
  void At(Nanos at, FrameObserver observer);
  // The clock reads `at` from here on, as a kept attempt's did when it began
  // (recording/run_file.h); only before the program starts.
  void StartAt(Nanos at) { now_ = at; }
  // Past this time the program is stopped with kStoppedStatus.
  void StopAt(Nanos until) { until_ = until; }
  // At `at` the player asks the program to end, as closing the window does
  // (host/close_request.h).
  void CloseAt(Nanos at) { closeAt_ = at; }
  // What a keyboard poll costs here. Tests vary it to play a faster or
  // slower machine than the window's; the window always uses kPollCost.
  void SetPollCost(Nanos cost) { pollCost_ = cost; }

  Nanos Now() override { return now_; }
  void SleepUntil(Nanos deadline) override { Advance(deadline); }
  void WaitForInput(Nanos deadline) override;
  void TakeKeys(std::vector<host::KeyEvent>& out) override;
  void Present(const Frame& frame) override { shown_ = &frame; }
  void KeyboardPolled() override;
  bool Closing() const override { return close_.handed(); }

  std::size_t pendingKeys() const { return script_.size(); }

 private:
  void Advance(Nanos to);
  void FireObserversBefore(Nanos limit, bool inclusive);

  Nanos now_ = 0;
  Nanos until_ = std::numeric_limits<Nanos>::max();
  Nanos pollCost_ = kPollCost;
  Nanos closeAt_ = std::numeric_limits<Nanos>::max();
  host::CloseRequest close_;
  std::deque<ScriptedKey> script_;
  std::vector<std::pair<Nanos, FrameObserver>> observers_;  // sorted by time
  const Frame* shown_ = nullptr;
  Frame blank_;
};

}  // namespace zwerk
