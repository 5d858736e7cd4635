#pragma once
#include "game/game.h"

namespace zwerk {

// Starts a new game (level 1, score 0, three lives) and lets the player pick a
// skater among those unlocked. Returns kPlayRun on Enter (with `character`
// set) or kMainMenu on Esc.
TopState CharacterSelect(Game& game);

}  // namespace zwerk
