#pragma once
// Lets the replay driver (or a test) follow a run frame by frame without
// touching the game's logic.
#include "game/game_state.h"

namespace zwerk {

enum class FrameEnd { kFrame, kScreenEnd, kEsc, kGameOver };

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // After the screen start's steps, before its first frame.
  virtual void ScreenStarted(const GameState& state) = 0;
  // When a frame ends (see FrameEnd); `bailed` is true when Bail ran in it.
  virtual void FrameEnded(const GameState& state, FrameEnd how, bool bailed) = 0;
};

}  // namespace zwerk
