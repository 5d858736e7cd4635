// Placeholder until the level end lands.
#include "screens/level_end.h"
namespace zwerk {
void LevelEnd(Game& game) { game.state.quitToMenu = 1; }
}  // namespace zwerk
