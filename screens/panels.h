#pragma once
#include "game/game.h"

namespace zwerk {

// Full-screen help and story panels; each returns after any key.
void ShowHelp(Game& game);
void ShowStory(Game& game);
// The "PAUSED" box over the running game until Space; other keys are dropped.
void PauseGame(Game& game);

}  // namespace zwerk
