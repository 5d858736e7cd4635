#pragma once
// Every variable of the game, in one record. All are signed 16-bit integers
// except the two key strings; flags hold 0 or 1.
#include <cstdint>
#include <string>

namespace zwerk {

struct GameState {
  std::int16_t skaterX = 0;
  std::int16_t skaterY = 0;
  std::int16_t selectCursor = 0;
  std::int16_t gameComplete = 0;
  std::int16_t quitToMenu = 0;
  std::int16_t menuRow = 0;
  std::int16_t screenNumber = 0;
  std::int16_t trickCooldown = 0;
  std::int16_t lives = 0;
  std::int16_t level = 0;
  std::int16_t score = 0;
  std::int16_t ollieActive = 0;
  std::int16_t yoxelUnlocked = 0;
  std::int16_t monkUnlocked = 0;
  std::int16_t gameSpeed = 0;
  std::int16_t mainMenuRow = 0;
  std::int16_t menuDrawn = 0;
  std::string lastKey;
  std::int16_t portraitDrawn = 0;
  std::int16_t character = 0;
  std::int16_t indyActive = 0;
  std::int16_t kickflipActive = 0;
  std::int16_t impossibleActive = 0;
  std::int16_t ollieCounter = 0;
  std::int16_t kickflipCounter = 0;
  std::int16_t shuvActive = 0;
  std::int16_t shuvCounter = 0;
  std::int16_t indyCounter = 0;
  std::int16_t impossibleCounter = 0;
  std::int16_t pacingCounter = 0;
  std::string menuKey;
};

// 16-bit arithmetic as the game does it: results wrap like the old integers.
inline std::int16_t Add16(std::int16_t a, int b) { return static_cast<std::int16_t>(a + b); }

}  // namespace zwerk
