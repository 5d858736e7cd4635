// Placeholder until the intro lands.
#include "screens/intro.h"
namespace zwerk {
void PlayIntro(Game& game) { game.device.SetDisplayMode(13); }
}  // namespace zwerk
