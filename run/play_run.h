#pragma once
#include "game/game.h"

namespace zwerk {

// The run: speed choice, then screen after screen. Returns the state to
// transfer to (main menu or character select).
TopState PlayRun(Game& game);

}  // namespace zwerk
