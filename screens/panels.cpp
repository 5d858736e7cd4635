// Placeholder until the panels land.
#include "screens/panels.h"
namespace zwerk {
void ShowHelp(Game& game) { game.device.WaitForKey(); }
void ShowStory(Game& game) { game.device.WaitForKey(); }
void PauseGame(Game&) {}
}  // namespace zwerk
