#pragma once
#include "game/game.h"

namespace zwerk {

// The run: speed choice, then screen after screen. Returns the state to
// transfer to (main menu or character select).
TopState PlayRun(Game& game);
// The same from the screen the state stands at, the speed chosen.
TopState RideOn(Game& game);

}  // namespace zwerk
