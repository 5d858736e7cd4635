#include "screens/level_end.h"

#include <optional>
#include <string>

#include "device/key_string.h"
#include "save/saved_files.h"
#include "screens/panel_texts.h"
#include "screens/print_panel.h"

namespace zwerk {

namespace {

constexpr int kLabelColumn = 3;
constexpr int kScoreRow = 5, kHighRow = 6, kNewHighRow = 8, kMonkRow = 10;
constexpr int kMonkScore = 3500;  // a score above this unlocks the Skating Monk
constexpr int kLastLevel = 5;

// The continuation menu: the mark stands at row 6 (play again) or 7 (next level).
constexpr int kRetryRow = 6, kNextRow = 7, kMarkColumn = 13;

void DrawContinuationMenu(Device& device, const GameState& s) {
  device.LoadPicture("ta._dt");
  device.SetTextColour(kTextColour);
  device.SetTextCursor(s.menuRow, kMarkColumn);
  PrintText(device, kMarkRight);
}

void EraseMark(Device& device, int row) {
  device.SetTextCursor(row, kMarkColumn);
  device.PrintLine(" ");
}

void StartAttempt(GameState& s) {
  s.lives = 3;
  s.screenNumber = 1;
  s.score = 0;
}

void ContinuationMenu(Device& device, GameState& s) {
  device.ClearScreen();
  s.menuRow = kRetryRow;
  DrawContinuationMenu(device, s);
  for (;;) {
    const std::string key = device.PollKey();  // its own key: lastKey is left alone
    if (key == keys::kDown && s.menuRow == kRetryRow) {
      EraseMark(device, kRetryRow);
      s.menuRow = kNextRow;
      DrawContinuationMenu(device, s);
    } else if (key == keys::kUp && s.menuRow == kNextRow) {
      EraseMark(device, kNextRow);
      s.menuRow = kRetryRow;
      DrawContinuationMenu(device, s);
    } else if (key == keys::kEnter && s.menuRow == kRetryRow) {
      StartAttempt(s);
      return;
    } else if (key == keys::kEnter && s.menuRow == kNextRow) {
      s.level = Add16(s.level, 1);
      StartAttempt(s);
      return;
    } else if (key == keys::kEsc) {
      s.quitToMenu = 1;
      return;
    }
  }
}

// Steps shared by the level end and a watched one: the score, the level's
// saved high score, and "NEW HIGH!" when the score beats it. Returns the
// high scores read.
HighScores DrawScores(Device& device, const GameState& s) {
  device.LoadPicture("el._dt");  // covers the screen: no clear first
  device.SetTextCursor(kScoreRow, kLabelColumn);
  device.PrintToNextZone("SCORE:");
  device.PrintNumberLine(s.score);

  HighScores scores = ReadHighScores(device);
  const std::int16_t high = scores.at(static_cast<std::size_t>(s.level - 1));
  device.SetTextCursor(kHighRow, kLabelColumn);
  device.PrintToNextZone("HIGH :");
  device.PrintNumberLine(high);

  // Only a strictly greater score is a new high score.
  if (high < s.score) {
    device.SetTextCursor(kNewHighRow, kLabelColumn);
    PrintText(device, "NEW HIGH!");
  }
  return scores;
}

bool EarnsTheMonk(const GameState& s) { return s.score > kMonkScore && s.monkUnlocked == 0; }

void DrawMonkUnlocked(Device& device) {
  device.SetTextCursor(kMonkRow, kLabelColumn);
  PrintText(device, "UNLOCKED THE SKATING MONK!");
}

}  // namespace

void LevelEnd(Game& game) {
  Device& device = game.device;
  GameState& s = game.state;
  const std::optional<std::string> ride = game.keeper ? game.keeper->LevelEnded(s) : std::nullopt;
  HighScores scores = DrawScores(device, s);
  std::int16_t& high = scores.at(static_cast<std::size_t>(s.level - 1));
  if (high < s.score) {
    high = s.score;
    std::optional<KeptRun> run;
    if (ride) run = KeptRun{s.level, s.score, *ride};
    WriteHighScores(device, scores, run);
  }
  if (EarnsTheMonk(s)) {
    DrawMonkUnlocked(device);
    s.monkUnlocked = 1;
  }
  device.WaitForKey();
  WriteUnlockFlags(device, s);  // at every level end, changed or not

  // Finished or lost, level 5 ends the game: no menu and nothing reset.
  if (s.level == kLastLevel && s.lives > 0) {
    s.gameComplete = 1;
    return;
  }
  ContinuationMenu(device, s);
}

void ShowLevelEnd(Device& device, const GameState& s) {
  DrawScores(device, s);
  // The Monk as the player's own saves have it.
  GameState saved = s;
  ReadUnlockFlags(device, saved);
  if (EarnsTheMonk(saved)) DrawMonkUnlocked(device);
}

}  // namespace zwerk
