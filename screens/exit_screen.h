#pragma once
#include "game/game.h"

namespace zwerk {

// Shows the closing picture in its own colours, waits for any key and ends
// the program normally.
[[noreturn]] void ExitScreen(Game& game);

}  // namespace zwerk
