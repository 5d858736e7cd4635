#pragma once
#include "game/game.h"

namespace zwerk {

// The letter that unlocks The Yoxel in the main menu (upper case only).
inline constexpr char kUnlockKey = 'Y';

// The hub: returns the state to transfer to (the character select); the story
// and help entries reopen the menu, the exit entry ends the program through
// the exit screen.
TopState MainMenu(Game& game);

}  // namespace zwerk
