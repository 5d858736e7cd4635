#pragma once
// The menu on "pa._dt" after the last level: a new game or the main menu.
#include "game/game.h"

namespace zwerk {

// Returns kCharacterSelect (upper entry) or kMainMenu (lower entry).
TopState PlayAgainMenu(Game& game);

}  // namespace zwerk
