#pragma once
// A kept attempt played again on the headless host, writing nothing: how
// zwerk-replay --verify and the board both tell whether a run file reaches
// the score it claims.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "device/device.h"
#include "game/run_observer.h"
#include "host/headless/headless_host.h"
#include "recording/run_file.h"

namespace zwerk {

class AttemptReplay {
 public:
  using Clock = std::chrono::steady_clock;

  AttemptReplay(const recording::RunFile& run, const std::filesystem::path& dataDir);
  ~AttemptReplay();

  // Gives the replay up when the wall clock passes `deadline`: a run whose
  // keys lie years apart plays no longer than its owner allows.
  void GiveUpAt(Clock::time_point deadline);

  // Moments to watch and the frame are the caller's; play once.
  HeadlessHost& host();
  Device& device() { return device_; }

  // The record at the level end, its score the one reached; nothing when the
  // run ended before (left with Esc, given up, a fatal error told on stderr).
  std::optional<GameState> Play(RunObserver* observer = nullptr);
  // Whether Play ended at the wall clock's deadline.
  bool GaveUp() const;

 private:
  class Host;
  const recording::RunFile& run_;
  std::unique_ptr<Host> host_;
  Device device_;
};

}  // namespace zwerk
