/*
 * Does one frame's drawing, key reading and state changes, then, unless that work stopped the run,
 * holds the frame for the chosen speed.
 */
#include "run/run_frame.h"

#include "device/key_string.h"
#include "run/level_layouts.h"
#include "run/tricks.h"
#include "screens/panels.h"

namespace zwerk {

namespace {

constexpr const char* kStreetPicture = "bg._dt";

struct Pacing {
  int gameSpeed;
  int extraWaits;
};
// 1 is the slowest speed.
constexpr Pacing kPacing[] = {{1, 3}, {2, 2}, {3, 0}};

int ExtraWaits(int gameSpeed) {
  for (const Pacing& p : kPacing)
    if (p.gameSpeed == gameSpeed) return p.extraWaits;
  // A speed outside the table waits no longer than speed 3.
  return 0;
}

}  // namespace

FrameWork RunFrameWork(Game& game) {
  GameState& s = game.state;
  Device& device = game.device;
  device.LoadPicture(kStreetPicture);
  // Drawn before the key is read, so a trick started now first shows on the next frame.
  DrawSkater(game);
  s.lastKey = device.PollKey();
  StartTricks(s);
  if (s.lastKey == keys::kEsc) return {FrameStop::kEsc, false};
  if (s.lastKey == keys::kSpace) PauseGame(game);
  AdvanceTricks(s);
  // A last life lost in the obstacle step below ends the run here one frame later.
  if (s.lives == 0) return {FrameStop::kGameOver, false};
  return {FrameStop::kNone, DrawLevelObstacles(game)};
}

void PaceFrame(Game& game) {
  GameState& s = game.state;
  game.device.RunFrameDrawn();
  game.device.WaitRetrace();
  const int extra = ExtraWaits(s.gameSpeed);
  for (int i = 1; i <= extra; ++i) {
    s.pacingCounter = static_cast<std::int16_t>(i);
    game.device.WaitNextRetrace();
  }
}

}  // namespace zwerk
