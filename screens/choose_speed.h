#pragma once
#include "game/game.h"

namespace zwerk {

// The speed panel at the start of every run: Right lowers `gameSpeed`, Left
// raises it (1..3, no wrap), Enter returns with the value shown.
void ChooseSpeed(Game& game);

}  // namespace zwerk
