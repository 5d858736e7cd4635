/*
 * Control never comes back from here: the last call ends the program.
 */
#include "screens/exit_screen.h"

namespace zwerk {

void ExitScreen(Game& game) {
  Device& device = game.device;
  device.ClearScreen();
  device.LoadPictureWithPalette("endl._dt");
  device.WaitForKey();
  device.EndProgram();
}

}  // namespace zwerk
