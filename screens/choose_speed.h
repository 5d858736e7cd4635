#pragma once
#include "shell/game.h"

namespace zwerk {

void ChooseSpeed(Game& game);

}  // namespace zwerk
