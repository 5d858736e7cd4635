#pragma once
// Keeps the run of each level's attempt, so a high score keeps the run that
// made it (recording/run_keeper.h), and lets a kept run be played again up to
// its level end and no further.
#include <optional>
#include <string>

#include "game/game_state.h"

namespace zwerk {

class RunKeeper {
 public:
  virtual ~RunKeeper() = default;
  // The first screen of an attempt has started: cleared, before its first frame.
  virtual void AttemptStarted(const GameState& state) = 0;
  // The level has ended with state.score, before the level-end screen: the
  // run file of the attempt, or nothing when none was followed.
  virtual std::optional<std::string> LevelEnded(const GameState& state) = 0;
};

}  // namespace zwerk
