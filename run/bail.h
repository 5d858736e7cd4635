#pragma once
// The crash: a blue frame and the "BAILED!" panel until Space, then one life
// less and back to the left edge of the same screen.
#include "game/game.h"

namespace zwerk {

void Bail(Game& game);

}  // namespace zwerk
