#include "tests/run/run_driver.h"

#include <gtest/gtest.h>

#include "device/key_string.h"
#include "run/play_run.h"

namespace zwerk::test {

namespace {
// A frame's own poll is the first to look for keys after the frame starts,
// whatever a poll costs; a bail's poll follows it one poll step later.
constexpr host::Nanos kOwnPollAt = 0;
constexpr host::Nanos kBailPollAt = HeadlessHost::kPollCost * 3 / 2;
constexpr host::Nanos kTimeLimit = Ms(30 * 60 * 1000);
}  // namespace

RunRig::RunRig(int level, int screen, int gameSpeed) {
  LoadSprites();
  GameState& s = game.state;
  s.character = 1;
  s.lives = 3;
  s.level = static_cast<std::int16_t>(level);
  s.screenNumber = static_cast<std::int16_t>(screen);
  s.gameSpeed = static_cast<std::int16_t>(gameSpeed);
  s.menuRow = 8;
}

RunDriver::RunDriver(Rig& rig) : rig_(rig) {
  rig_.game.observer = this;
  rig_.host.StopAt(rig_.device.Now() + kTimeLimit);
}

RunDriver::~RunDriver() { rig_.game.observer = nullptr; }

void RunDriver::PressAfter(double afterMs, std::string key) {
  rig_.host.Press(rig_.device.Now() + static_cast<host::Nanos>(afterMs * 1e6), std::move(key));
}

TopState RunDriver::Play() {
  startScore_ = rig_.game.state.score;
  rig_.host.Press(rig_.device.Now(), keys::kEnter);
  try {
    return PlayRun(rig_.game);
  } catch (const host::ProgramExit& exit) {
    ADD_FAILURE() << "the run stopped with status " << exit.status << " after " << frames_.size()
                  << " frames";
    return TopState::kPlayRun;
  }
}

int RunDriver::ScoreGainedIn(int frame) const {
  const int before =
      frame == 0 ? startScore_ : frames_.at(static_cast<std::size_t>(frame - 1)).state.score;
  return frames_.at(static_cast<std::size_t>(frame)).state.score - before;
}

void RunDriver::ScriptFrame(int frame) {
  const host::Nanos now = rig_.device.Now();
  if (auto it = keys_.find(frame); it != keys_.end())
    for (const std::string& key : it->second) rig_.host.Press(now + kOwnPollAt, key);
  if (bailAnswers_.count(frame)) rig_.host.Press(now + kBailPollAt, keys::kSpace);
}

void RunDriver::ScreenStarted(const GameState& state) {
  screenStarts_.push_back(state);
  screenStartFrames_.push_back(static_cast<int>(frames_.size()));
  ScriptFrame(static_cast<int>(frames_.size()));
}

void RunDriver::FrameEnded(const GameState& state, FrameEnd how, bool bailed) {
  frames_.push_back({static_cast<int>(frames_.size()), how, bailed, state, rig_.device.Now()});
  if (onFrameEnd) onFrameEnd(frames_.back());
  // Only a frame that ends with the next frame following gets the next frame's keys;
  // after a screen end the next screen start scripts them.
  if (how == FrameEnd::kFrame) ScriptFrame(static_cast<int>(frames_.size()));
}

}  // namespace zwerk::test
