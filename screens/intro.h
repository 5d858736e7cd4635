#pragma once
#include "shell/game.h"

namespace zwerk {

void PlayIntro(Game& game);

}  // namespace zwerk
