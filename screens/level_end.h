#pragma once
#include "shell/game.h"

namespace zwerk {

void LevelEnd(Game& game);

}  // namespace zwerk
