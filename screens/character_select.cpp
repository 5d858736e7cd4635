// Placeholder until the select screen lands.
#include "screens/character_select.h"
namespace zwerk {
TopState CharacterSelect(Game& game) {
  game.state.character = 1;
  return TopState::kPlayRun;
}
}  // namespace zwerk
