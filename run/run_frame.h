#pragma once
// One frame of the run, split where the waits begin, so the frame's own work
// can be timed without them.
#include "game/game.h"

namespace zwerk {

enum class FrameStop {
  kNone,      // the frame went on to the obstacles; the waits come next
  kEsc,       // Esc was read: the run is left at once
  kGameOver,  // no lives were left at the lives test
};

struct FrameWork {
  FrameStop stop = FrameStop::kNone;
  bool bailed = false;  // Bail ran in the obstacle step
};

// Steps 1 to 9: street, skater, key, tricks, Esc, pause, lives, obstacles.
FrameWork RunFrameWork(Game& game);

// Steps 10 and 11: one retrace wait, then the extra waits of the game speed,
// each of which waits for a new refresh so the speed choice takes effect.
void PaceFrame(Game& game);

}  // namespace zwerk
