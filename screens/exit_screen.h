#pragma once
#include "shell/game.h"

namespace zwerk {

// Shows the closing picture, waits for a key and ends the program.
[[noreturn]] void ExitScreen(Game& game);

}  // namespace zwerk
