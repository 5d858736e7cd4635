#pragma once
#include "shell/game.h"

namespace zwerk {

// Returns kPlayRun on Enter (with `character` set) or kMainMenu on Esc.
TopState CharacterSelect(Game& game);

}  // namespace zwerk
