#include "screens/exit_screen.h"
namespace zwerk {
void ExitScreen(Game& game) {
  game.device.ClearScreen();
  game.device.LoadPictureWithPalette("endl._dt");
  game.device.WaitForKey();
  game.device.EndProgram();
}
}  // namespace zwerk
