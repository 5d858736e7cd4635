#pragma once
#include "game/game.h"

namespace zwerk {

// After a level (or a game over): score and high score, a new high score
// saved, the Skating Monk unlocked above 3,500, the unlock flags saved. Level
// 5 then sets `gameComplete`; levels 1 to 4 offer retry or next level, and Esc
// there sets `quitToMenu`.
void LevelEnd(Game& game);
// The same screen for a ride watched again (`s` as it stood at its level
// end): the score against the player's saved high score and unlocks, with
// nothing saved or unlocked and no key waited for.
void ShowLevelEnd(Device& device, const GameState& s);

}  // namespace zwerk
