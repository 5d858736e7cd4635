#include "run/play_run.h"

#include <optional>

#include "run/play_again_menu.h"
#include "run/run_frame.h"
#include "run/tricks.h"
#include "screens/choose_speed.h"
#include "screens/level_end.h"

namespace zwerk {

namespace {

constexpr std::int16_t kStartX = 1;
constexpr int kStepX = 2;
constexpr int kLastX = 270;  // the screen ends once skaterX exceeds it
constexpr int kLevelEndScreen = 6;

void StartScreen(Game& game) {
  GameState& s = game.state;
  s.skaterY = kGroundY;
  // Only the ollie is cut off; every other trick runs on into the new screen.
  s.ollieActive = 0;
  s.trickCooldown = 0;
  s.quitToMenu = 0;
  game.device.ClearScreen();
  s.skaterX = kStartX;
  // Every attempt starts on screen 1, and only an attempt does.
  if (game.keeper && s.screenNumber == 1) game.keeper->AttemptStarted(s);
  if (game.observer) game.observer->ScreenStarted(s);
}

void FrameEnded(Game& game, FrameEnd how, bool bailed) {
  if (game.observer) game.observer->FrameEnded(game.state, how, bailed);
}

enum class ScreenResult { kCrossed, kEsc, kGameOver };

ScreenResult PlayScreen(Game& game) {
  GameState& s = game.state;
  while (s.skaterX <= kLastX) {
    const FrameWork work = RunFrameWork(game);
    if (work.stop == FrameStop::kEsc) {
      FrameEnded(game, FrameEnd::kEsc, false);
      return ScreenResult::kEsc;
    }
    if (work.stop == FrameStop::kGameOver) {
      FrameEnded(game, FrameEnd::kGameOver, false);
      return ScreenResult::kGameOver;
    }
    PaceFrame(game);
    s.skaterX = Add16(s.skaterX, kStepX);
    FrameEnded(game, s.skaterX > kLastX ? FrameEnd::kScreenEnd : FrameEnd::kFrame, work.bailed);
  }
  return ScreenResult::kCrossed;
}

// Returns where to go when the run is over, or nothing to start the next screen.
std::optional<TopState> EndScreen(Game& game) {
  GameState& s = game.state;
  game.device.ClearScreen();
  s.screenNumber = Add16(s.screenNumber, 1);
  if (s.screenNumber == kLevelEndScreen) LevelEnd(game);
  // Both tests follow every screen, not only the fifth.
  if (s.quitToMenu == 1) {
    s.quitToMenu = 0;
    return TopState::kMainMenu;
  }
  if (s.gameComplete == 1) {
    s.gameComplete = 0;
    return PlayAgainMenu(game);
  }
  return std::nullopt;
}

std::optional<TopState> GameOver(Game& game) {
  GameState& s = game.state;
  s.lives = 3;
  LevelEnd(game);
  if (s.quitToMenu == 1) {
    s.quitToMenu = 0;
    return TopState::kMainMenu;
  }
  // gameComplete is left for the end of the screen to act on.
  return std::nullopt;
}

}  // namespace

TopState PlayRun(Game& game) {
  // The speed is asked once per run; retries and next levels keep it.
  ChooseSpeed(game);
  return RideOn(game);
}

TopState RideOn(Game& game) {
  for (;;) {
    StartScreen(game);
    std::optional<TopState> next;
    switch (PlayScreen(game)) {
      case ScreenResult::kEsc:
        return TopState::kMainMenu;
      case ScreenResult::kGameOver:
        next = GameOver(game);
        break;
      case ScreenResult::kCrossed:
        next = EndScreen(game);
        break;
    }
    if (next) return *next;
  }
}

}  // namespace zwerk
