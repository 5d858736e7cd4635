#include "tools/replay/attempt_replay.h"

#include "shell/play_attempt.h"

namespace zwerk {

// The headless host with a wall-clock deadline, looked at where game time
// moves, so no loop of the game outruns it.
class AttemptReplay::Host : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void SleepUntil(Nanos deadline) override {
    Check();
    HeadlessHost::SleepUntil(deadline);
  }
  void WaitForInput(Nanos deadline) override {
    Check();
    HeadlessHost::WaitForInput(deadline);
  }
  void KeyboardPolled() override {
    // A poll is cheap; the clock is read every so many.
    if (++polls_ % 64 == 0) Check();
    HeadlessHost::KeyboardPolled();
  }

  std::optional<Clock::time_point> giveUpAt;
  bool gaveUp = false;

 private:
  void Check() {
    if (!giveUpAt || Clock::now() < *giveUpAt) return;
    gaveUp = true;
    throw host::ProgramExit{kStoppedStatus};
  }
  unsigned polls_ = 0;
};

AttemptReplay::AttemptReplay(const recording::RunFile& run, const std::filesystem::path& dataDir)
    : run_(run), host_(std::make_unique<Host>(run.keys)), device_(*host_, dataDir) {
  host_->StartAt(run.start);
  host_->StopAt(GiveUpMoment(run));
}

AttemptReplay::~AttemptReplay() = default;

void AttemptReplay::GiveUpAt(Clock::time_point deadline) { host_->giveUpAt = deadline; }

HeadlessHost& AttemptReplay::host() { return *host_; }

bool AttemptReplay::GaveUp() const { return host_->gaveUp; }

std::optional<GameState> AttemptReplay::Play(RunObserver* observer) {
  try {
    return PlayAttempt(device_, run_, observer);
  } catch (const host::ProgramExit&) {
    // A fatal error (told on stderr), or the run given up: no level end.
    return std::nullopt;
  }
}

}  // namespace zwerk
