#pragma once
// Follows each level's attempt as the game plays it, on any host: at its
// first screen's start what it depends on, then every key the host hands the
// game with its moment, so that at the level end its run file
// (recording/run_file.h) plays it again exactly.
#include <optional>
#include <string>

#include "device/device.h"
#include "device/host.h"
#include "game/run_keeper.h"
#include "recording/run_file.h"

namespace zwerk::recording {

class AttemptRecorder : public RunKeeper {
 public:
  // Taps the host's keys for as long as the host lives: keep this as long.
  AttemptRecorder(host::Host& host, const Device& device);

  void AttemptStarted(const GameState& state) override;
  std::optional<std::string> LevelEnded(const GameState& state) override;

 private:
  host::Host& host_;
  const Device& device_;
  std::optional<RunFile> run_;  // the attempt under way
};

}  // namespace zwerk::recording
