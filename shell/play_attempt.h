#pragma once
// A kept attempt played again: from its first screen's start to its level
// end, and no further, so nothing is saved.
#include <optional>

#include "device/device.h"
#include "game/run_observer.h"
#include "recording/run_file.h"

namespace zwerk {

// The host stands at run.start with the run's keys to come. Returns the
// record at the level end (its score the one reached), or nothing when the
// run was left before it.
std::optional<GameState> PlayAttempt(Device& device, const recording::RunFile& run,
                                     RunObserver* observer = nullptr);

// The moment of the game's time a host gives the attempt up at, with no
// level end: far longer after its last key than a level takes, soon enough
// that a ride paused for good ends.
host::Nanos GiveUpMoment(const recording::RunFile& run);

// PlayAttempt for the player to watch: at the level end the level-end screen
// shows the score against the player's saved high score, and nothing is
// saved or unlocked.
std::optional<GameState> WatchAttempt(Device& device, const recording::RunFile& run,
                                      RunObserver* observer = nullptr);

}  // namespace zwerk
