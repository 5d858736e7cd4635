/*
 * Plays a recorded attempt with the ordinary ride code and stops it at the level end. The stop is
 * an exception: StopAtLevelEnd throws the state out of RideOn, and PlayAttempt catches it and
 * returns it. WatchAttempt adds the level-end screen.
 */
#include "shell/play_attempt.h"

#include "run/play_run.h"
#include "screens/level_end.h"

namespace zwerk {

namespace {

struct LevelEndReached {
  // A copy, because the Game it comes from is local to PlayAttempt and is gone once that returns.
  GameState state;
};

// Ends the run where the level-end screen would start.
class StopAtLevelEnd : public RunKeeper {
 public:
  void AttemptStarted(const GameState&) override {}
  std::optional<std::string> LevelEnded(const GameState& state) override {
    throw LevelEndReached{state};
  }
};

}  // namespace

std::optional<GameState> PlayAttempt(Device& device, const recording::RunFile& run,
                                     RunObserver* observer) {
  Game game(device);
  game.observer = observer;
  StopAtLevelEnd stop;
  game.keeper = &stop;
  SizeAndLoadSprites(device, game.slots);
  device.ResumeRide(run.device);
  game.state = run.state;
  try {
    RideOn(game);
  } catch (const LevelEndReached& end) {
    return end.state;
  }
  return std::nullopt;
}

host::Nanos GiveUpMoment(const recording::RunFile& run) {
  // Ten minutes in nanoseconds, counted from run.start when the run has no keys.
  constexpr host::Nanos kAfterLastKey = 600'000'000'000;
  return (run.keys.empty() ? run.start : run.keys.back().at) + kAfterLastKey;
}

std::optional<GameState> WatchAttempt(Device& device, const recording::RunFile& run,
                                      RunObserver* observer) {
  std::optional<GameState> end = PlayAttempt(device, run, observer);
  if (end) ShowLevelEnd(device, *end);
  return end;
}

}  // namespace zwerk
