#include "recording/run_keeper.h"

namespace zwerk::recording {

AttemptRecorder::AttemptRecorder(host::Host& host, const Device& device)
    : host_(host), device_(device) {
  host_.TapKeys([this](const host::TimedKey& key) {
    if (!run_) return;
    // More keys than a run file holds: this attempt keeps no run.
    if (run_->keys.size() == kMaxRunKeys) {
      run_.reset();
      return;
    }
    run_->keys.push_back(key);
  });
}

void AttemptRecorder::AttemptStarted(const GameState& state) {
  RunFile run;
  run.program = ThisProgram();
  run.start = host_.Now();
  run.state = state;
  run.device = device_.RideStartNow();
  // Keys queued already are the first the run polls.
  for (const std::string& key : device_.queuedKeys()) run.keys.push_back({run.start, {key}});
  run_ = std::move(run);
}

std::optional<std::string> AttemptRecorder::LevelEnded(const GameState& state) {
  if (!run_) return std::nullopt;
  run_->score = state.score;
  std::string text = FormatRun(*run_);
  run_.reset();
  return text;
}

}  // namespace zwerk::recording
