#pragma once
// Plays PlayRun on the headless host and records it frame by frame. Keys are
// scripted per frame: a key for the frame's own poll, or a Space that answers
// a bail in that frame.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/run_observer.h"
#include "tests/support/test_support.h"

namespace zwerk::test {

struct FrameRecord {
  int index = 0;  // frames of the run counted from 0
  FrameEnd how = FrameEnd::kFrame;
  bool bailed = false;
  GameState state;  // as the frame left it
  host::Nanos at = 0;
};

// The frame of the first crossing of a screen in which the skater is at x.
constexpr int FrameAtX(int x) { return (x - 1) / 2; }

// A rig with the fixture sprites loaded, character 1 and three lives on `level`, `screen`.
struct RunRig : Rig {
  RunRig(int level, int screen, int gameSpeed = 3);
};

class RunDriver : public RunObserver {
 public:
  explicit RunDriver(Rig& rig);
  ~RunDriver() override;

  // The poll of frame `frame` reads `key`.
  void KeyInFrame(int frame, std::string key) { keys_[frame].push_back(std::move(key)); }
  // The bail of frame `frame` reads a Space (after the frame's own poll).
  void AnswerBailInFrame(int frame) { bailAnswers_[frame] = true; }
  // A key `afterMs` from now, for the screens the run calls (level end, menus).
  void PressAfter(double afterMs, std::string key);

  // Presses Enter for the speed panel and plays the run; a run that hangs
  // (an unanswered bail, a menu left waiting) fails the test at the time limit.
  TopState Play();

  // Called at every frame end, after the frame has been recorded.
  std::function<void(const FrameRecord&)> onFrameEnd;

  const std::vector<FrameRecord>& frames() const { return frames_; }
  const std::vector<GameState>& screenStarts() const { return screenStarts_; }
  // Frame index at which each screen start happened.
  const std::vector<int>& screenStartFrames() const { return screenStartFrames_; }
  // Score gained in frame i (against the frame before it, or the run's start).
  int ScoreGainedIn(int frame) const;

  void ScreenStarted(const GameState& state) override;
  void FrameEnded(const GameState& state, FrameEnd how, bool bailed) override;

 private:
  void ScriptFrame(int frame);

  Rig& rig_;
  std::map<int, std::vector<std::string>> keys_;
  std::map<int, bool> bailAnswers_;
  std::vector<FrameRecord> frames_;
  std::vector<GameState> screenStarts_;
  std::vector<int> screenStartFrames_;
  int startScore_ = 0;
};

}  // namespace zwerk::test
